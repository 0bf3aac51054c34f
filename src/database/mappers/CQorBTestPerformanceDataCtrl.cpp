#include "database/mappers/CQorBTestPerformanceDataCtrl.h"

#include "core/CQorBProtocol.h"
#include "core/RecordBlobs.h"
#include "database/mappers/MapperSupport.h"

#include <algorithm>
#include <iterator>
#include <list>

const char CQorBTestPerformanceDataCtrl::kTableName[] = "BalanceTestPerformances";
const char CQorBTestPerformanceDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceTestPerformances ( TestID integer, ExecuteNumber integer, Name varchar(75), DataX blob, "
    "DataY blob, Info text, LeftDistribution double, RightDistribution double, ForceData blob, Status integer, "
    "StartTime double);";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceTestPerformances (TestID, ExecuteNumber, Name, DataX, DataY, Info, LeftDistribution, "
    "RightDistribution, ForceData, Status, StartTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kDeleteForTest[] = "DELETE FROM BalanceTestPerformances WHERE (TestID = ?)";
// Both loads name their columns in one order (the light one leaves the series out), so that the
// positions below serve both. The series columns stand last for the same reason.
const char kSelectFull[] =
    "SELECT TestID, ExecuteNumber, Name, Info, LeftDistribution, RightDistribution, Status, StartTime, DataX, "
    "DataY, ForceData FROM BalanceTestPerformances WHERE TestID = ?";
const char kSelectLight[] =
    "SELECT TestID, ExecuteNumber, Name, Info, LeftDistribution, RightDistribution, Status "
    "FROM BalanceTestPerformances WHERE TestID = ?";
const char kSelectSamples[] =
    "SELECT DataX, DataY FROM BalanceTestPerformances WHERE TestID = ? AND ExecuteNumber = ?";
// A test's performances are looked up by TestID, once per test of a comparison.
const char kTestIndex[] =
    "CREATE INDEX IF NOT EXISTS BalanceTestPerformances_TestID ON BalanceTestPerformances (TestID);";

enum Column { ExecuteNumber = 1, Name, Info, Left, Right, Status, StartTime, DataX, DataY, ForceData };

bool BindSeries(QorStatement& st, int position, const std::vector<double>& series)
{
    return series.empty() ? st.BindNull(position) : st.BindBlob(position, RecordBlobs::PackFloat32s(series));
}

// Gives DataX and DataY the blob's sample count (the other series keeps its first values, or
// gains zeros) and fills `target`, one of them, from the blob.
void ReadCoordinate(const QByteArray& blob, CQorBTestPerformance& performance, std::vector<double>& target)
{
    const std::vector<double> samples = RecordBlobs::UnpackFloat32s(blob);
    performance.ResizeData(samples.size());
    std::copy(samples.begin(), samples.end(), target.begin());
}

void ReadSeries(const QorStatement& st, int xColumn, CQorBTestPerformance& performance)
{
    ReadCoordinate(st.ColumnBlob(xColumn), performance, performance.GetDataX());
    ReadCoordinate(st.ColumnBlob(xColumn + 1), performance, performance.GetDataY());
}

// The step that `at` stands on, or null at the end. The list is only read here; the link is
// non-const because a loaded performance points at its step like any other.
CQorBPerformance* StepAt(std::list<CQorBPerformance>::const_iterator at, const std::list<CQorBPerformance>& steps)
{
    return at == steps.end() ? nullptr : const_cast<CQorBPerformance*>(&*at);
}

}  // namespace

CQorBTestPerformanceDataCtrl::CQorBTestPerformanceDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
    if (db)
        db->Execute(kTestIndex);
}

bool CQorBTestPerformanceDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBTestPerformanceDataCtrl::Insert(CQorBTestPerformance* performance)
{
    if (!performance || !performance->GetTest() || performance->GetDataX().size() != performance->GetDataY().size())
        return false;
    const CQorBTestPerformance& p = *performance;
    return RunWrite(kInsert, [&p](QorStatement& st) {
        return st.BindInt(1, p.GetTest()->GetID()) && st.BindInt(2, p.GetExecuteNumber()) &&
               st.BindText(3, p.GetName()) && BindSeries(st, 4, p.GetDataX()) && BindSeries(st, 5, p.GetDataY()) &&
               st.BindText(6, p.GetInfo()) && st.BindDouble(7, double(p.GetLeftDistribution())) &&
               st.BindDouble(8, double(p.GetRightDistribution())) && BindSeries(st, 9, p.GetForceData()) &&
               st.BindInt(10, p.GetStatus()) && st.BindDouble(11, p.GetStartTime());
    });
}

bool CQorBTestPerformanceDataCtrl::Delete(CQorBTestPerformance* /*performance*/)
{
    return true;
}

bool CQorBTestPerformanceDataCtrl::Update(CQorBTestPerformance* /*performance*/)
{
    return true;
}

bool CQorBTestPerformanceDataCtrl::LoadForTest(CQorBTest* test)
{
    if (!test || !test->GetProtocol())
        return false;
    QorStatement statement = Prepare(kSelectFull);
    if (!statement || !statement.BindInt(1, test->GetID()))
        return false;
    return ReadRows(statement, *test, true);
}

bool CQorBTestPerformanceDataCtrl::LoadForTestWithoutSeries(CQorBTest* test)
{
    if (!test || !test->GetProtocol() || !GetDatabase())
        return false;
    std::lock_guard lock(lightMutex_);
    const void* connection = GetDatabase()->GetHandle();
    if (!light_ || lightConnection_ != connection) {
        light_.reset();
        light_.emplace(Prepare(kSelectLight));
        lightConnection_ = connection;
    }
    if (!light_->IsPrepared()) {
        light_.reset();
        return false;
    }
    QorStatement& statement = *light_;
    // Reset on every way out, so that no read stays open on the file between calls.
    struct ResetAfterUse {
        QorStatement& statement;
        ~ResetAfterUse() { statement.Reset(); }
    } resetAfterUse{statement};
    if (!statement.BindInt(1, test->GetID()))
        return false;
    return ReadRows(statement, *test, false);
}

bool CQorBTestPerformanceDataCtrl::ReadRows(QorStatement& statement, CQorBTest& test, bool withSeries)
{
    // The n-th row follows the protocol's n-th step; without steps of its own only the first row
    // takes the protocol's first step, if any. The steps are read through the protocol's read-only
    // view: analysis threads load tests of one shared protocol at once, so its walking cursor must
    // not move here (and a walk of the caller's stays where it was).
    const CQorBProtocol& protocol = *test.GetProtocol();
    const std::list<CQorBPerformance>& steps = protocol.GetPerformances();
    auto step = steps.begin();
    const bool pairsEveryRow = protocol.GetHasBPerfs();
    while (statement.Next()) {
        CQorBTestPerformance row;
        row.SetExecuteNumber(statement.ColumnInt(ExecuteNumber));
        row.SetName(statement.ColumnText(Name));
        row.SetInfo(statement.ColumnText(Info));
        row.SetLeftDistribution(float(statement.ColumnDouble(Left)));
        row.SetRightDistribution(float(statement.ColumnDouble(Right)));
        row.SetStatus(statement.ColumnInt(Status));
        row.SetProtocolPerformance(StepAt(step, steps));
        step = (pairsEveryRow && step != steps.end()) ? std::next(step) : steps.end();
        if (!withSeries) {
            test.AddPerformance(row);
            continue;
        }
        row.SetStartTime(statement.ColumnDouble(StartTime));
        CQorBTestPerformance* stored = test.AddPerformance(row);
        ReadSeries(statement, DataX, *stored);
        stored->SetForceData(RecordBlobs::UnpackFloat32s(statement.ColumnBlob(ForceData)));
    }
    return !statement.Failed();
}

bool CQorBTestPerformanceDataCtrl::LoadSamples(CQorBTestPerformance* performance)
{
    if (!performance || !performance->GetTest())
        return false;
    QorStatement statement = Prepare(kSelectSamples);
    if (!statement || !statement.BindInt(1, performance->GetTest()->GetID()) ||
        !statement.BindInt(2, performance->GetExecuteNumber()))
        return false;
    while (statement.Next())
        ReadSeries(statement, 0, *performance);
    return !statement.Failed();
}

bool CQorBTestPerformanceDataCtrl::DeleteForTest(const CQorBTest* test)
{
    return test && RunWrite(kDeleteForTest, [test](QorStatement& st) { return st.BindInt(1, test->GetID()); });
}

bool CQorBTestPerformanceDataCtrl::AddColumnIfMissing(const QString& /*table*/, const QString& column,
                                                      const QString& type)
{
    return MapperSupport::AddColumnIfMissing(GetDatabase(), QString::fromLatin1(kTableName), column, type, true);
}

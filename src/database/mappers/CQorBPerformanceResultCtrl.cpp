#include "database/mappers/CQorBPerformanceResultCtrl.h"

#include "database/mappers/MapperSupport.h"

#include <memory>

const char CQorBPerformanceResultCtrl::kTableName[] = "BalanceTestResult";
const char CQorBPerformanceResultCtrl::kCreateTable[] =
    "CREATE TABLE BalanceTestResult ( TestID integer, ExecuteNumber integer, C95Area double, C95Angle double, "
    "STDVelocity double, C95Maj double, C95Min double, TraceLength double, CArea double, CLength double, "
    "RQ integer, XMin double, XMax double, XMean double, XStd double, YMin double, YMax double, YMean double, "
    "YStd double, ForwardLoS double, RearwardLoS double, LeftwardLoS double, RightwardLoS double);";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceTestResult (TestID, ExecuteNumber, C95Area, C95Angle, STDVelocity, C95Maj, C95Min, "
    "TraceLength, CArea, CLength, RQ, XMin, XMax, XMean, XStd, YMin, YMax, YMean, YStd, ForwardLoS, RearwardLoS, "
    "LeftwardLoS, RightwardLoS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kHasResults[] = "SELECT COUNT(*) FROM BalanceTestResult WHERE TestID = ?;";
// The columns are named: a table upgraded by older software gained the limits-of-stability
// columns in the order RearwardLoS, ForwardLoS, so their positions differ from a new table's.
const char kSelectForPerformance[] =
    "SELECT TestID, ExecuteNumber, C95Area, C95Angle, STDVelocity, C95Maj, C95Min, TraceLength, CArea, CLength, "
    "RQ, XMin, XMax, XMean, XStd, YMin, YMax, YMean, YStd, ForwardLoS, RearwardLoS, LeftwardLoS, RightwardLoS "
    "FROM BalanceTestResult WHERE TestID = ? AND ExecuteNumber = ?";
const char kDeleteForTest[] = "DELETE FROM BalanceTestResult WHERE (TestID = ?)";
const char kTestIndex[] = "CREATE INDEX IF NOT EXISTS BalanceTestResult_TestID ON BalanceTestResult (TestID);";

// The values from C95Area on, in column order: the fields stored as doubles, with RQ between.
using DoubleGetter = double (CQorBResult::*)() const;
using DoubleSetter = void (CQorBResult::*)(double);
struct DoubleColumn {
    DoubleGetter get;
    DoubleSetter set;
};
const DoubleColumn kBeforeRQ[] = {
    {&CQorBResult::GetC95Area, &CQorBResult::SetC95Area},
    {&CQorBResult::GetC95Angle, &CQorBResult::SetC95Angle},
    {&CQorBResult::GetSTDVelocity, &CQorBResult::SetSTDVelocity},
    {&CQorBResult::GetC95Maj, &CQorBResult::SetC95Maj},
    {&CQorBResult::GetC95Min, &CQorBResult::SetC95Min},
    {&CQorBResult::GetTraceLength, &CQorBResult::SetTraceLength},
    {&CQorBResult::GetCArea, &CQorBResult::SetCArea},
    {&CQorBResult::GetCLength, &CQorBResult::SetCLength},
};
const DoubleColumn kAfterRQ[] = {
    {&CQorBResult::GetXMin, &CQorBResult::SetXMin},
    {&CQorBResult::GetXMax, &CQorBResult::SetXMax},
    {&CQorBResult::GetXMean, &CQorBResult::SetXMean},
    {&CQorBResult::GetXStd, &CQorBResult::SetXStd},
    {&CQorBResult::GetYMin, &CQorBResult::SetYMin},
    {&CQorBResult::GetYMax, &CQorBResult::SetYMax},
    {&CQorBResult::GetYMean, &CQorBResult::SetYMean},
    {&CQorBResult::GetYStd, &CQorBResult::SetYStd},
    {&CQorBResult::GetForwardLoS, &CQorBResult::SetForwardLoS},
    {&CQorBResult::GetRearwardLoS, &CQorBResult::SetRearwardLoS},
    {&CQorBResult::GetLeftwardLoS, &CQorBResult::SetLeftwardLoS},
    {&CQorBResult::GetRightwardLoS, &CQorBResult::SetRightwardLoS},
};
constexpr int kFirstValue = 3;  // position of C95Area among the statement's values (from 1)

bool BindResult(QorStatement& st, const CQorBResult& result)
{
    if (!st.BindInt(1, result.GetTest()->GetID()) || !st.BindInt(2, result.GetExecuteNumber()))
        return false;
    int position = kFirstValue;
    for (const DoubleColumn& column : kBeforeRQ)
        if (!st.BindDouble(position++, (result.*column.get)()))
            return false;
    if (!st.BindInt(position++, result.GetRQ()))
        return false;
    for (const DoubleColumn& column : kAfterRQ)
        if (!st.BindDouble(position++, (result.*column.get)()))
            return false;
    return true;
}

// Columns read from 0: the statement's value position minus one.
void ReadResult(const QorStatement& st, CQorBResult& result)
{
    result.SetExecuteNumber(st.ColumnInt(1));
    int column = kFirstValue - 1;
    for (const DoubleColumn& value : kBeforeRQ)
        (result.*value.set)(st.ColumnDouble(column++));
    result.SetRQ(st.ColumnInt(column++));
    for (const DoubleColumn& value : kAfterRQ)
        (result.*value.set)(st.ColumnDouble(column++));
}

}  // namespace

CQorBPerformanceResultCtrl::CQorBPerformanceResultCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
    if (db)
        db->Execute(kTestIndex);
}

bool CQorBPerformanceResultCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBPerformanceResultCtrl::Insert(CQorBResult* result)
{
    return result && result->GetTest() &&
           RunWrite(kInsert, [result](QorStatement& st) { return BindResult(st, *result); });
}

bool CQorBPerformanceResultCtrl::Delete(CQorBResult* /*result*/)
{
    return true;
}

bool CQorBPerformanceResultCtrl::Update(CQorBResult* /*result*/)
{
    return true;
}

bool CQorBPerformanceResultCtrl::HasResults(int testID)
{
    QorStatement statement = Prepare(kHasResults);
    if (!statement)
        return Fail(statement);
    if (!statement.BindInt(1, testID) || !statement.Next())
        return false;
    return statement.ColumnInt(0) > 0;
}

bool CQorBPerformanceResultCtrl::LoadForPerformance(CQorBTestPerformance* performance)
{
    if (!performance || !performance->GetTest())
        return false;
    QorStatement statement = Prepare(kSelectForPerformance);
    if (!statement || !statement.BindInt(1, performance->GetTest()->GetID()) ||
        !statement.BindInt(2, performance->GetExecuteNumber()))
        return false;
    std::shared_ptr<CQorBResult> loaded;
    while (statement.Next()) {
        loaded = std::make_shared<CQorBResult>();
        loaded->SetTest(performance->GetTest());
        ReadResult(statement, *loaded);
    }
    if (statement.Failed())
        return false;
    if (loaded)
        performance->SetResult(std::move(loaded));
    return true;
}

bool CQorBPerformanceResultCtrl::DeleteForTest(const CQorBTest* test)
{
    return test && RunWrite(kDeleteForTest, [test](QorStatement& st) { return st.BindInt(1, test->GetID()); });
}

bool CQorBPerformanceResultCtrl::AddColumnIfMissing(const QString& /*table*/, const QString& column,
                                                    const QString& type)
{
    return MapperSupport::AddColumnIfMissing(GetDatabase(), QString::fromLatin1(kTableName), column, type, false);
}

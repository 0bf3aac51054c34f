#include "database/mappers/CQorBProtocolDataCtrl.h"

#include "database/mappers/MapperSupport.h"

const char CQorBProtocolDataCtrl::kTableName[] = "BalanceProtocols";
const char CQorBProtocolDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceProtocols ( ID integer primary key not null, Name varchar(75), Description text, "
    "SampleFrequency integer, MeasureTime integer, AverageFactor integer, Author varchar(50), Created double, "
    "HasBPerfs boolean, LimitData boolean, LimitDataBeginning integer, LimitDataEnd integer);";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceProtocols (ID, Name, Description, SampleFrequency, MeasureTime, AverageFactor, Author, "
    "Created, HasBPerfs, LimitData, LimitDataBeginning, LimitDataEnd) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kUpdate[] =
    "UPDATE BalanceProtocols SET Name = ?, Description = ?, SampleFrequency = ?, MeasureTime = ?, "
    "AverageFactor = ?, Author = ?, Created = ?, HasBPerfs = ?, LimitData = ?, LimitDataBeginning = ?, "
    "LimitDataEnd = ? WHERE ID = ?";
const char kDelete[] = "DELETE FROM BalanceProtocols WHERE ID = ?";
// Columns are named: a table upgraded by other software may hold the later ones in another order.
const char kSelectAll[] =
    "SELECT ID, Name, Description, SampleFrequency, MeasureTime, AverageFactor, Author, Created, HasBPerfs, "
    "LimitData, LimitDataBeginning, LimitDataEnd FROM BalanceProtocols";
const char kSelectByID[] =
    "SELECT ID, Name, Description, SampleFrequency, MeasureTime, AverageFactor, Author, Created, HasBPerfs, "
    "LimitData, LimitDataBeginning, LimitDataEnd FROM BalanceProtocols WHERE ID = ?";

// A fresh record per row, so that a value the record refuses (a sample frequency outside 50 to
// 400 Hz) never carries over from the row before.
CQorBProtocol ReadProtocol(const QorStatement& st)
{
    CQorBProtocol protocol;
    protocol.SetID(st.ColumnInt(0));
    protocol.SetName(st.ColumnText(1));
    protocol.SetDescription(st.ColumnText(2));
    protocol.SetSampleFrequency(st.ColumnInt(3));
    protocol.SetMeasureTime(st.ColumnInt(4));
    protocol.SetAverageFactor(st.ColumnInt(5));
    protocol.SetAuthor(st.ColumnText(6));
    protocol.SetCreated(st.ColumnDouble(7));
    protocol.SetHasBPerfs(st.ColumnInt(8) != 0);
    protocol.SetLimitData(st.ColumnInt(9) != 0);
    protocol.SetLimitDataBeginning(st.ColumnInt(10));
    protocol.SetLimitDataEnd(st.ColumnInt(11));
    return protocol;
}

}  // namespace

CQorBProtocolDataCtrl::CQorBProtocolDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    CreateOrWatchTable(QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBProtocolDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBProtocolDataCtrl::Insert(CQorBProtocol* protocol)
{
    if (!protocol)
        return false;
    const TDateTime created = CurrentDateTime();
    const CQorBProtocol& p = *protocol;
    const auto bindRow = [&p, created](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindText(2, p.GetName()) && st.BindText(3, p.GetDescription()) &&
               st.BindInt(4, p.GetSampleFrequency()) && st.BindInt(5, p.GetMeasureTime()) &&
               st.BindInt(6, p.GetAverageFactor()) && st.BindText(7, p.GetAuthor()) && st.BindDouble(8, created) &&
               st.BindInt(9, p.GetHasBPerfs() ? 1 : 0) && st.BindInt(10, p.GetLimitData() ? 1 : 0) &&
               st.BindInt(11, p.GetLimitDataBeginning()) && st.BindInt(12, p.GetLimitDataEnd());
    };
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, bindRow);
    if (id == 0)
        return false;
    protocol->SetID(id);
    protocol->SetCreated(created);
    return true;
}

bool CQorBProtocolDataCtrl::Update(CQorBProtocol* protocol)
{
    return protocol && RunWrite(kUpdate, [&p = *protocol](QorStatement& st) {
               return st.BindText(1, p.GetName()) && st.BindText(2, p.GetDescription()) &&
                      st.BindInt(3, p.GetSampleFrequency()) && st.BindInt(4, p.GetMeasureTime()) &&
                      st.BindInt(5, p.GetAverageFactor()) && st.BindText(6, p.GetAuthor()) &&
                      st.BindDouble(7, p.GetCreated()) && st.BindInt(8, p.GetHasBPerfs() ? 1 : 0) &&
                      st.BindInt(9, p.GetLimitData() ? 1 : 0) && st.BindInt(10, p.GetLimitDataBeginning()) &&
                      st.BindInt(11, p.GetLimitDataEnd()) && st.BindInt(12, p.GetID());
           });
}

bool CQorBProtocolDataCtrl::Delete(CQorBProtocol* protocol)
{
    return protocol && RunWrite(kDelete, [protocol](QorStatement& st) { return st.BindInt(1, protocol->GetID()); });
}

bool CQorBProtocolDataCtrl::LoadAll(ProtocolCache& cache)
{
    QorStatement statement = Prepare(kSelectAll);
    if (!statement)
        return false;
    while (statement.Next()) {
        const CQorBProtocol row = ReadProtocol(statement);
        // Assignment keeps the cached entry's address and replaces its steps by the row's (none).
        cache[row.GetID()] = row;
    }
    return !statement.Failed();
}

std::unique_ptr<CQorBProtocol> CQorBProtocolDataCtrl::Find(int id)
{
    QorStatement statement = Prepare(kSelectByID);
    if (!statement) {
        Fail(statement);
        return nullptr;
    }
    if (!statement.BindInt(1, id))
        return nullptr;
    std::unique_ptr<CQorBProtocol> found;
    while (statement.Next())
        found = std::make_unique<CQorBProtocol>(ReadProtocol(statement));
    return statement.Failed() ? nullptr : std::move(found);
}

bool CQorBProtocolDataCtrl::AddColumnIfMissing(const QString& /*table*/, const QString& column, const QString& type)
{
    return MapperSupport::AddColumnIfMissing(GetDatabase(), QString::fromLatin1(kTableName), column, type, true);
}

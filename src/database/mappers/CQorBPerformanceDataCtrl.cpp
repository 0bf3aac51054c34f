#include "database/mappers/CQorBPerformanceDataCtrl.h"

#include "database/mappers/MapperSupport.h"

const char CQorBPerformanceDataCtrl::kTableName[] = "BalanceProtocolPerformances";
const char CQorBPerformanceDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceProtocolPerformances ( ProtocolID integer, PerformanceTypeID integer, "
    "ExecuteNumber integer, Name varchar(75), Instructions varchar(255));";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceProtocolPerformances (ProtocolID, PerformanceTypeID, ExecuteNumber, Name, Instructions) "
    "VALUES (?, ?, ?, ?, ?)";
const char kUpdate[] =
    "UPDATE BalanceProtocolPerformances SET ProtocolID = ?,  PerformanceTypeID = ?, ExecuteNumber = ?, Name = ?, "
    "Instructions = ? WHERE ProtocolID = ? AND ExecuteNumber = ?";
const char kDelete[] = "DELETE FROM BalanceProtocolPerformances WHERE ProtocolID = ? AND ExecuteNumber = ?";
const char kSelectForProtocol[] =
    "SELECT ProtocolID, PerformanceTypeID, ExecuteNumber, Name, Instructions FROM BalanceProtocolPerformances "
    "WHERE ProtocolID = ?";

bool IsComplete(const CQorBPerformance* step)
{
    return step && step->GetProtocol() && step->GetPerformanceType();
}

bool BindRow(QorStatement& statement, const CQorBPerformance& step)
{
    return statement.BindInt(1, step.GetProtocol()->GetID()) &&
           statement.BindInt(2, step.GetPerformanceType()->GetID()) &&
           statement.BindInt(3, step.GetExecuteNumber()) && statement.BindText(4, step.GetName()) &&
           statement.BindText(5, step.GetInstructions());
}

}  // namespace

CQorBPerformanceDataCtrl::CQorBPerformanceDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBPerformanceDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBPerformanceDataCtrl::Insert(CQorBPerformance* step)
{
    return IsComplete(step) && RunWrite(kInsert, [step](QorStatement& st) { return BindRow(st, *step); });
}

bool CQorBPerformanceDataCtrl::Update(CQorBPerformance* step)
{
    return IsComplete(step) && RunWrite(kUpdate, [step](QorStatement& st) {
               return BindRow(st, *step) && st.BindInt(6, step->GetProtocol()->GetID()) &&
                      st.BindInt(7, step->GetExecuteNumber());
           });
}

bool CQorBPerformanceDataCtrl::Delete(CQorBPerformance* step)
{
    return step && step->GetProtocol() && RunWrite(kDelete, [step](QorStatement& st) {
               return st.BindInt(1, step->GetProtocol()->GetID()) && st.BindInt(2, step->GetExecuteNumber());
           });
}

bool CQorBPerformanceDataCtrl::LoadForProtocol(CQorBProtocol* protocol, TypeCache& types)
{
    if (!protocol)
        return false;
    QorStatement statement = Prepare(kSelectForProtocol);
    if (!statement || !statement.BindInt(1, protocol->GetID()))
        return false;
    while (statement.Next()) {
        CQorBPerformance step(protocol);
        // A type missing from the catalogue gets an empty entry, so every step has a type.
        step.SetPerformanceType(&types[statement.ColumnInt(1)]);
        step.SetExecuteNumber(statement.ColumnInt(2));
        step.SetName(statement.ColumnText(3));
        step.SetInstructions(statement.ColumnText(4));
        protocol->AddPerformance(step);
    }
    return !statement.Failed();
}

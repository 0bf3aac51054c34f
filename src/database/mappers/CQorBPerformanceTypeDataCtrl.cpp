#include "database/mappers/CQorBPerformanceTypeDataCtrl.h"

#include "database/mappers/MapperSupport.h"

const char CQorBPerformanceTypeDataCtrl::kTableName[] = "BalanceProtocolPerformanceTypes";
const char CQorBPerformanceTypeDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceProtocolPerformanceTypes ( ID integer, Name varchar(75), Instructions varchar(255));";

namespace {

const char kInsert[] = "INSERT INTO BalanceProtocolPerformanceTypes (ID, Name, Instructions) VALUES (?, ?, ?)";
const char kDelete[] = "DELETE FROM BalanceProtocolPerformanceTypes WHERE ID = ?";
const char kUpdate[] = "UPDATE BalanceProtocolPerformanceTypes SET ID = ?, Name = ?, Instructions = ? WHERE ID = ?";
const char kSelectAll[] = "SELECT ID, Name, Instructions FROM BalanceProtocolPerformanceTypes";

}  // namespace

CQorBPerformanceTypeDataCtrl::CQorBPerformanceTypeDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl(db)
{
    MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(kTableName), kCreateTable);
}

bool CQorBPerformanceTypeDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateTable);
}

bool CQorBPerformanceTypeDataCtrl::Insert(CQorBPerformanceType* type)
{
    if (!type)
        return false;
    const int id = InsertWithNextID(QString::fromLatin1(kTableName), kInsert, [type](QorStatement& st, int newID) {
        return st.BindInt(1, newID) && st.BindText(2, type->GetName()) && st.BindText(3, type->GetInstructions());
    });
    return id != 0 && type->SetID(id);
}

bool CQorBPerformanceTypeDataCtrl::Delete(CQorBPerformanceType* type)
{
    return type && RunWrite(kDelete, [type](QorStatement& st) { return st.BindInt(1, type->GetID()); });
}

bool CQorBPerformanceTypeDataCtrl::Update(CQorBPerformanceType* type)
{
    return type && RunWrite(kUpdate, [type](QorStatement& st) {
               return st.BindInt(1, type->GetID()) && st.BindText(2, type->GetName()) &&
                      st.BindText(3, type->GetInstructions()) && st.BindInt(4, type->GetID());
           });
}

bool CQorBPerformanceTypeDataCtrl::LoadAll(TypeCache& cache)
{
    QorStatement statement = Prepare(kSelectAll);
    if (!statement)
        return false;
    while (statement.Next()) {
        const int id = statement.ColumnInt(0);
        // Assigned in place: steps hold pointers to the cached entry.
        CQorBPerformanceType& entry = cache[id];
        entry.SetName(statement.ColumnText(1));
        entry.SetInstructions(statement.ColumnText(2));
        entry.SetID(id);
    }
    return !statement.Failed();
}

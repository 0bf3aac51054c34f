#include "database/CNormativeTypeDataCtrl.h"

namespace {

const QString kTable = QStringLiteral("BalanceNormativeTypes");
const char kCreateSql[] =
    "CREATE TABLE BalanceNormativeTypes ( ID integer primary key not null, Name varchar(100), Information text);";

}  // namespace

CNormativeTypeDataCtrl::CNormativeTypeDataCtrl(CQorDatabase_SQLite* database) : CaNormDataCtrl(database)
{
    CreateTable();
}

void CNormativeTypeDataCtrl::CreateTable()
{
    CreateOrWatchTable(kTable, kCreateSql);
}

bool CNormativeTypeDataCtrl::Insert(CQorNormativeType* type)
{
    if (!type)
        return false;
    const int id = InsertWithNextID(kTable, "INSERT INTO BalanceNormativeTypes (ID, Name, Information) VALUES (?, ?, ?)",
                                    [&](QorStatement& st, int newId) {
                                        return st.BindInt(1, newId) && st.BindText(2, type->GetName())
                                               && st.BindText(3, type->GetInformation());
                                    });
    if (id == 0)
        return false;
    type->SetID(id);
    return true;
}

bool CNormativeTypeDataCtrl::Delete(CQorNormativeType* type)
{
    return type && RunWrite("DELETE FROM BalanceNormativeTypes WHERE ID = ?",
                            [&](QorStatement& st) { return st.BindInt(1, type->GetID()); });
}

bool CNormativeTypeDataCtrl::Update(CQorNormativeType* type)
{
    return type && RunWrite("UPDATE BalanceNormativeTypes SET Name = ?, Information = ? WHERE ID = ?",
                            [&](QorStatement& st) {
                                return st.BindText(1, type->GetName()) && st.BindText(2, type->GetInformation())
                                       && st.BindInt(3, type->GetID());
                            });
}

bool CNormativeTypeDataCtrl::LoadAll(TypeCache& cache)
{
    QorStatement st = Prepare("SELECT * FROM BalanceNormativeTypes ORDER BY Name ASC");
    if (!st.IsPrepared())
        return Fail(st);
    while (st.Next()) {
        const int id = st.ColumnInt(0);
        CQorNormativeType& entry = cache[id];
        entry.SetName(st.ColumnText(1));
        entry.SetInformation(st.ColumnText(2));
        entry.SetID(id);
    }
    return ReadToEnd(st);
}

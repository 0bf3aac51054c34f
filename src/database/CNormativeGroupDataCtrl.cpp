#include "database/CNormativeGroupDataCtrl.h"

namespace {

const QString kTable = QStringLiteral("BalanceNormativeGroups");
const char kCreateSql[] =
    "CREATE TABLE BalanceNormativeGroups ( ID integer primary key not null, Name varchar(50), ContactName varchar(50), "
    "Organization varchar(25), ContactEmail varchar(50), Created double, AdditionalInfo text, TypeID integer);";

}  // namespace

CNormativeGroupDataCtrl::CNormativeGroupDataCtrl(CQorDatabase_SQLite* database) : CaNormDataCtrl(database)
{
    CreateTable();
}

void CNormativeGroupDataCtrl::CreateTable()
{
    CreateOrWatchTable(kTable, kCreateSql);
}

bool CNormativeGroupDataCtrl::Insert(CQorNormativeGroup* group)
{
    // The type is stored as the ID of the linked type: without a link there is nothing to store.
    if (!group || !group->GetType())
        return false;
    const TDateTime created = CurrentDateTime();
    const int id = InsertWithNextID(
        kTable,
        "INSERT INTO BalanceNormativeGroups (ID, Name, ContactName, Organization, ContactEmail, Created, "
        "AdditionalInfo, TypeID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        [&](QorStatement& st, int newId) {
            return st.BindInt(1, newId) && st.BindText(2, group->GetName()) && st.BindText(3, group->GetContactName())
                   && st.BindText(4, group->GetOrganization()) && st.BindText(5, group->GetContactEmail())
                   && st.BindDouble(6, created) && st.BindText(7, group->GetAdditionalInfo())
                   && st.BindInt(8, group->GetType()->GetID());
        });
    if (id == 0)
        return false;
    group->SetID(id);
    group->SetCreated(created);
    return true;
}

bool CNormativeGroupDataCtrl::Delete(CQorNormativeGroup* group)
{
    return group && RunWrite("DELETE FROM BalanceNormativeGroups WHERE ID = ?",
                             [&](QorStatement& st) { return st.BindInt(1, group->GetID()); });
}

bool CNormativeGroupDataCtrl::Update(CQorNormativeGroup* group)
{
    if (!group || !group->GetType())
        return false;
    return RunWrite(
        "UPDATE BalanceNormativeGroups SET Name = ?, ContactName = ?, Organization = ?, ContactEmail = ?, "
        "AdditionalInfo = ?, TypeID = ? WHERE ID = ?",
        [&](QorStatement& st) {
            return st.BindText(1, group->GetName()) && st.BindText(2, group->GetContactName())
                   && st.BindText(3, group->GetOrganization()) && st.BindText(4, group->GetContactEmail())
                   && st.BindText(5, group->GetAdditionalInfo()) && st.BindInt(6, group->GetType()->GetID())
                   && st.BindInt(7, group->GetID());
        });
}

bool CNormativeGroupDataCtrl::LoadAll(std::list<CQorNormativeGroup>& groups, CNormativeTypeDataCtrl::TypeCache& types)
{
    QorStatement st = Prepare("Select * FROM BalanceNormativeGroups ORDER BY Name ASC");
    if (!st.IsPrepared())
        return Fail(st);
    while (st.Next()) {
        CQorNormativeGroup group;
        group.SetID(st.ColumnInt(0));
        group.SetName(st.ColumnText(1));
        group.SetContactName(st.ColumnText(2));
        group.SetOrganization(st.ColumnText(3));
        group.SetContactEmail(st.ColumnText(4));
        group.SetCreated(st.ColumnDouble(5));
        group.SetAdditionalInfo(st.ColumnText(6));
        const int typeId = st.ColumnInt(7);
        auto entry = types.find(typeId);
        if (entry == types.end()) {
            // A type row that is gone still gets an entry, so the group keeps a type to compare by.
            entry = types.emplace(typeId, CQorNormativeType()).first;
            entry->second.SetID(typeId);
        }
        group.SetType(&entry->second);
        groups.push_back(group);
    }
    return ReadToEnd(st);
}

bool CNormativeGroupDataCtrl::DeleteAll()
{
    return RunWrite("DELETE FROM BalanceNormativeGroups", [](QorStatement&) { return true; });
}

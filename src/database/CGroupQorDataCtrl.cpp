#include "database/CGroupQorDataCtrl.h"

namespace {

const char kCreateSql[] =
    "CREATE TABLE Groups ( ID integer primary key not null, Name varchar(50), ContactLastName varchar(50), "
    "ContactFirstName varchar(25), ContactPhone varchar(20), ContactEmail varchar(50), Created double, "
    "AdditionalInfo text );";
const char kColumns[] = "ID, Name, ContactLastName, ContactFirstName, ContactPhone, ContactEmail, Created, AdditionalInfo";

}  // namespace

CGroupQorDataCtrl::CGroupQorDataCtrl(CQorDatabase_SQLite* db) : CaQorDataCtrl<CQorGroup>(db)
{
    CreateOrWatchTable(QStringLiteral("Groups"), kCreateSql);
}

bool CGroupQorDataCtrl::CreateTable()
{
    return GetDatabase() && GetDatabase()->Execute(kCreateSql);
}

bool CGroupQorDataCtrl::Insert(CQorGroup* group)
{
    const TDateTime created = CurrentDateTime();
    const int id = InsertWithNextID(
        QStringLiteral("Groups"),
        "INSERT INTO Groups (ID, Name, ContactLastName, ContactFirstName, ContactPhone, ContactEmail, Created, "
        "AdditionalInfo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        [&](QorStatement& st, int newID) {
            return st.BindInt(1, newID) && st.BindText(2, group->GetName()) && st.BindText(3, group->GetContactLastName())
                   && st.BindText(4, group->GetContactFirstName()) && st.BindText(5, group->GetContactPhone())
                   && st.BindText(6, group->GetContactEmail()) && st.BindDouble(7, created)
                   && st.BindText(8, group->GetAdditionalInfo());
        });
    if (id == 0)
        return false;
    group->SetID(id);
    group->SetCreated(created);
    return true;
}

bool CGroupQorDataCtrl::Delete(CQorGroup* group)
{
    return RunWrite("DELETE FROM Groups WHERE ID = ?", [&](QorStatement& st) { return st.BindInt(1, group->GetID()); });
}

bool CGroupQorDataCtrl::Update(CQorGroup* group)
{
    return RunWrite("UPDATE Groups SET Name = ?, ContactLastName = ?, ContactFirstName = ?, ContactPhone = ?, "
                    "ContactEmail = ?, AdditionalInfo = ?, Created = ? WHERE ID = ?",
                    [&](QorStatement& st) {
                        return st.BindText(1, group->GetName()) && st.BindText(2, group->GetContactLastName())
                               && st.BindText(3, group->GetContactFirstName())
                               && st.BindText(4, group->GetContactPhone()) && st.BindText(5, group->GetContactEmail())
                               && st.BindText(6, group->GetAdditionalInfo()) && st.BindDouble(7, group->GetCreated())
                               && st.BindInt(8, group->GetID());
                    });
}

void CGroupQorDataCtrl::ReadRow(const QorStatement& st, CQorGroup& group)
{
    group.SetID(st.ColumnInt(0));
    group.SetName(st.ColumnText(1));
    group.SetContactLastName(st.ColumnText(2));
    group.SetContactFirstName(st.ColumnText(3));
    group.SetContactPhone(st.ColumnText(4));
    group.SetContactEmail(st.ColumnText(5));
    group.SetCreated(st.ColumnDouble(6));
    group.SetAdditionalInfo(st.ColumnText(7));
}

bool CGroupQorDataCtrl::LoadAll(std::list<CQorGroup>& groups)
{
    QorStatement st = Prepare(QByteArray("SELECT ").append(kColumns).append(" FROM Groups ORDER BY Name ASC").constData());
    if (!st.IsPrepared())
        return Fail(st);
    while (st.Next()) {
        CQorGroup group;
        ReadRow(st, group);
        groups.push_back(group);
    }
    return !st.Failed();
}

std::unique_ptr<CQorGroup> CGroupQorDataCtrl::LoadGroup(int id)
{
    QorStatement st = Prepare(QByteArray("SELECT ").append(kColumns).append(" FROM Groups WHERE (ID = ?)").constData());
    if (!st.IsPrepared()) {
        Fail(st);
        return nullptr;
    }
    if (!st.BindInt(1, id) || !st.Next())
        return nullptr;
    auto group = std::make_unique<CQorGroup>();
    ReadRow(st, *group);
    return group;
}

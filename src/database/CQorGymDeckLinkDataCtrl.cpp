#include "database/CQorGymDeckLinkDataCtrl.h"

namespace {

const QString kTable = QStringLiteral("QorGymDeckLinks");
const char kCreateSql[] =
    "CREATE TABLE QorGymDeckLinks(ID INTEGER PRIMARY KEY AUTOINCREMENT, LocalID INTEGER NOT NULL, "
    "GymDeckID INTEGER NOT NULL);";

CQorGymDeckLink ReadLink(const QorStatement& st)
{
    CQorGymDeckLink link;
    link.SetID(st.ColumnInt(0));
    link.SetLocalID(st.ColumnInt(1));
    link.SetGymDeckID(st.ColumnInt(2));
    return link;
}

}  // namespace

CQorGymDeckLinkDataCtrl::CQorGymDeckLinkDataCtrl(CQorDatabase_SQLite* database) : CaQorDataCtrl(database)
{
    CreateTable();
}

void CQorGymDeckLinkDataCtrl::CreateTable()
{
    CQorDatabase_SQLite* db = GetDatabase();
    if (!db)
        return;
    if (db->IsTableMissing(kTable) == 1)
        db->Execute(kCreateSql);
    // Unlike the other tables, a table made just now is watched at once.
    db->InstallChangeCounter(kTable);
}

bool CQorGymDeckLinkDataCtrl::Insert(CQorGymDeckLink* link)
{
    return link && RunWrite("INSERT INTO QorGymDeckLinks(LocalID, GymDeckID) VALUES (?, ?);", [&](QorStatement& st) {
               return st.BindInt(1, link->GetLocalID()) && st.BindInt(2, link->GetGymDeckID());
           });
}

bool CQorGymDeckLinkDataCtrl::Delete(CQorGymDeckLink* link)
{
    return link && RunWrite("DELETE FROM QorGymDeckLinks WHERE ID = ?;",
                            [&](QorStatement& st) { return st.BindInt(1, link->GetID()); });
}

bool CQorGymDeckLinkDataCtrl::Update(CQorGymDeckLink*)
{
    return false;
}

bool CQorGymDeckLinkDataCtrl::LoadAll(LinkMap& links)
{
    links.clear();
    QorStatement st = Prepare("SELECT * FROM QorGymDeckLinks;");
    if (!st.IsPrepared())
        return false;
    while (st.Next()) {
        const CQorGymDeckLink link = ReadLink(st);
        links[link.GetGymDeckID()] = link;
    }
    return !st.Failed();
}

std::unique_ptr<CQorGymDeckLink> CQorGymDeckLinkDataCtrl::Find(int id)
{
    QorStatement st = Prepare("SELECT * FROM QorGymDeckLinks WHERE ID = ?;");
    if (!st.IsPrepared()) {
        Fail(st);
        return nullptr;
    }
    if (!st.BindInt(1, id) || !st.Next())
        return nullptr;
    return std::make_unique<CQorGymDeckLink>(ReadLink(st));
}

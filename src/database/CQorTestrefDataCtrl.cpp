#include "database/CQorTestrefDataCtrl.h"

#include "core/CQorPerson.h"
#include "database/CaQorDataCtrl.h"
#include "platform/Prompts.h"

CQorTestrefDataCtrl::CQorTestrefDataCtrl(CQorDatabase_SQLite* db) : db_(db)
{
    if (db_ && db_->IsTableMissing(QStringLiteral("TestReferences")) == 1)
        CreateTable();
}

bool CQorTestrefDataCtrl::CreateTable()
{
    return db_ && db_->Execute("CREATE TABLE TestReferences ( ID integer primary key not null, Created double, "
                               "Software varchar(100), TableName varchar(100));");
}

bool CQorTestrefDataCtrl::Insert(CQorTestref& reference)
{
    if (!db_)
        return false;
    QorTransaction transaction(*db_);
    const int id = transaction.IsActive() ? db_->GetNextID(QStringLiteral("TestReferences")) : 0;
    if (id == 0) {
        GetPrompts().messageText(db_->LastError());
        return false;
    }
    const TDateTime created = reference.Created == 0.0 ? CurrentDateTime() : reference.Created;
    QorStatement st(db_->GetHandle(),
                    "INSERT INTO TestReferences (ID, Created, Software, TableName) values (?, ?, ?, ?)");
    if (!st.BindInt(1, id) || !st.BindDouble(2, created) || !st.BindText(3, reference.Software)
        || !st.BindText(4, reference.TableName) || !st.Execute()) {
        st.ShowError();
        return false;
    }
    if (!transaction.Commit()) {
        GetPrompts().messageText(db_->LastError());
        return false;
    }
    reference.SetID(id);
    reference.SetCreated(created);
    return true;
}

bool CQorTestrefDataCtrl::Delete(const CQorTestref& reference)
{
    QorStatement st(db_ ? db_->GetHandle() : nullptr, "DELETE FROM TestReferences WHERE ID = ?");
    if (!st.BindInt(1, reference.ID) || !st.Execute()) {
        st.ShowError();
        return false;
    }
    return true;
}

bool CQorTestrefDataCtrl::LoadAll(std::vector<CQorTestref>& references)
{
    QorStatement st(db_ ? db_->GetHandle() : nullptr, "SELECT ID, Created, Software, TableName FROM TestReferences");
    if (!st.IsPrepared())
        return false;
    while (st.Next()) {
        CQorTestref reference;
        reference.SetID(st.ColumnInt(0));
        reference.SetCreated(st.ColumnDouble(1));
        reference.SetSoftware(st.ColumnText(2));
        reference.SetTableName(st.ColumnText(3));
        references.push_back(std::move(reference));
    }
    return !st.Failed();
}

bool CQorTestrefDataCtrl::PersonHasRows(const CQorTestref& reference, const CQorPerson& person)
{
    if (!db_)
        return true;
    const int missing = db_->IsTableMissing(reference.TableName);
    if (missing == 1)
        return false;
    const QString table = CQorDatabase_SQLite::QuoteIdentifier(reference.TableName);
    if (missing != 0 || table.isEmpty())
        return true;
    QorStatement st(db_->GetHandle(), QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE PersonID = ?"));
    if (!st.BindInt(1, person.GetID()))
        return true;
    return st.Next() || st.Failed();
}

bool CQorTestrefDataCtrl::PruneReferences(std::vector<CQorTestref>& references)
{
    std::vector<CQorTestref> kept;
    kept.reserve(references.size());
    for (const CQorTestref& reference : references) {
        const int missing = db_ ? db_->IsTableMissing(reference.TableName) : -1;
        if (missing == 0)
            kept.push_back(reference);
        else if (missing == 1)
            Delete(reference);
    }
    references = std::move(kept);
    return true;
}

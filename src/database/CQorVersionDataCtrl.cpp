#include "database/CQorVersionDataCtrl.h"

#include "database/CaQorDataCtrl.h"

CQorVersionDataCtrl::CQorVersionDataCtrl(CQorDatabase_SQLite* db) : db_(db)
{
    if (db_ && db_->IsTableMissing(QStringLiteral("SoftwareVersion")) == 1)
        CreateTable();
}

bool CQorVersionDataCtrl::CreateTable()
{
    return db_ && db_->Execute("CREATE TABLE SoftwareVersion ( Software varchar(100), Version varchar(50), "
                               "Created double, LastChange double);");
}

bool CQorVersionDataCtrl::Insert(const QString& software, const QString& version)
{
    QorStatement st(db_ ? db_->GetHandle() : nullptr,
                    "INSERT INTO SoftwareVersion (Software, Version, Created, LastChange) values (?, ?, ?, ?)");
    const TDateTime now = CurrentDateTime();
    if (!st.BindText(1, software) || !st.BindText(2, version) || !st.BindDouble(3, now) || !st.BindDouble(4, now)
        || !st.Execute()) {
        st.ShowError();
        return false;
    }
    return true;
}

bool CQorVersionDataCtrl::Update(const QString& software, const QString& version)
{
    QorStatement st(db_ ? db_->GetHandle() : nullptr,
                    "UPDATE SoftwareVersion SET Version = ?, LastChange = ? WHERE Software = ?");
    if (!st.BindText(1, version) || !st.BindDouble(2, CurrentDateTime()) || !st.BindText(3, software)
        || !st.Execute()) {
        st.ShowError();
        return false;
    }
    return true;
}

bool CQorVersionDataCtrl::GetVersion(const QString& software, QString& version)
{
    QorStatement st(db_ ? db_->GetHandle() : nullptr, "SELECT * FROM SoftwareVersion WHERE Software = ?");
    if (!st.BindText(1, software))
        return false;
    while (st.Next())
        version = st.ColumnText(1);
    return !st.Failed();
}

bool CQorVersionDataCtrl::LoadAll(QStringList& software, QStringList& versions, std::vector<TDateTime>& created,
                                  std::vector<TDateTime>& lastChange)
{
    QorStatement st(db_ ? db_->GetHandle() : nullptr, "SELECT * FROM SoftwareVersion");
    if (!st.IsPrepared())
        return false;
    while (st.Next()) {
        software.append(st.ColumnText(0));
        versions.append(st.ColumnText(1));
        created.push_back(st.ColumnDouble(2));
        lastChange.push_back(st.ColumnDouble(3));
    }
    return !st.Failed();
}

QString CQorVersionDataCtrl::ReadText(sqlite3_stmt* stmt, int column)
{
    return QorStatement::ReadText(stmt, column);
}

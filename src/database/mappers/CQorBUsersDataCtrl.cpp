#include "database/mappers/CQorBUsersDataCtrl.h"

#include "database/CQorDatabase_SQLite.h"
#include "database/CaQorDataCtrl.h"
#include "database/QorStatement.h"
#include "database/QorTransaction.h"
#include "database/mappers/PasswordHash.h"
#include "platform/Prompts.h"

#include <sqlcipher/sqlite3.h>

const char CQorBUsersDataCtrl::kTableName[] = "BalanceUsers";
const char CQorBUsersDataCtrl::kCreateTable[] =
    "CREATE TABLE BalanceUsers ( ID integer primary key not null, UserName varchar(75), UserPassword varchar(75), "
    "AccessLevel integer, LastLogin double, AutomaticLogin boolean);";

namespace {

const char kInsert[] =
    "INSERT INTO BalanceUsers (UserName, UserPassword, AutomaticLogin, AccessLevel, LastLogin, ID) "
    "VALUES (?, ?, ?, ?, ?, ?)";
const char kUpdateByID[] =
    "UPDATE BalanceUsers SET UserName = ?, UserPassword = ?, AutomaticLogin = ? WHERE (ID = ?)";
const char kSelectByName[] =
    "SELECT ID, UserName, UserPassword, AccessLevel, LastLogin, AutomaticLogin FROM BalanceUsers "
    "WHERE (UserName = ?)";
const char kSelectByID[] =
    "SELECT ID, UserName, UserPassword, AccessLevel, LastLogin, AutomaticLogin FROM BalanceUsers WHERE (ID = ?)";
const char kUpdateLastLogin[] = "UPDATE BalanceUsers SET LastLogin = ? WHERE (UserName = ?)";
const char kUpdatePassword[] = "UPDATE BalanceUsers SET UserPassword = ? WHERE (ID = ?)";

bool Fail(const QString& text)
{
    GetPrompts().messageText(text);
    return false;
}

bool RunWrite(QorStatement& statement)
{
    return statement.Execute() || Fail(statement.Error());
}

// Reads every row of a lookup into `user`, the last one winning; the number of rows read.
int ReadUsers(QorStatement& statement, User& user)
{
    int rows = 0;
    while (statement.Next()) {
        user.ID = statement.ColumnInt(0);
        user.UserName = statement.ColumnText(1);
        user.UserPassword = statement.ColumnText(2);
        user.AccessLevel = statement.ColumnInt(3);
        user.LastLogin = statement.ColumnDouble(4);
        user.AutomaticLogin = statement.ColumnInt(5) != 0;
        ++rows;
    }
    return statement.Failed() ? -1 : rows;
}

}  // namespace

CQorBUsersDataCtrl::CQorBUsersDataCtrl(CQorDatabase_SQLite* db) : db_(db)
{
    if (!db_ || db_->IsTableMissing(QString::fromLatin1(kTableName)) != 1 || !CreateTable())
        return;
    User administrator;
    administrator.UserName = QStringLiteral("Administrator");
    administrator.AccessLevel = 0;
    administrator.LastLogin = 0.0;
    administrator.AutomaticLogin = true;
    Insert(&administrator);
}

bool CQorBUsersDataCtrl::CreateTable()
{
    return db_ && db_->Execute(kCreateTable);
}

QString CQorBUsersDataCtrl::StoredForm(const QString& password)
{
    return PasswordHash::IsHashed(password) ? password : PasswordHash::Make(password);
}

bool CQorBUsersDataCtrl::Insert(User* user)
{
    if (!user || !db_)
        return false;
    const QString stored = StoredForm(user->UserPassword);
    if (stored.isEmpty())
        return false;
    const TDateTime now = CurrentDateTime();
    QorTransaction transaction(*db_);
    if (!transaction.IsActive())
        return Fail(db_->LastError());
    const int id = db_->GetNextID(QString::fromLatin1(kTableName));
    if (id == 0)
        return Fail(db_->LastError());
    {
        QorStatement statement(db_->GetHandle(), kInsert);
        if (!statement || !statement.BindText(1, user->UserName) || !statement.BindText(2, stored) ||
            !statement.BindInt(3, user->AutomaticLogin ? 1 : 0) || !statement.BindInt(4, user->AccessLevel) ||
            !statement.BindDouble(5, now) || !statement.BindInt(6, id) || !statement.Execute())
            return Fail(statement.Error());
    }
    if (!transaction.Commit())
        return Fail(db_->LastError());
    user->ID = id;
    user->LastLogin = now;
    user->UserPassword = stored;
    return true;
}

bool CQorBUsersDataCtrl::UpdateByID(int id, User* user)
{
    if (!user || !db_)
        return false;
    const QString stored = StoredForm(user->UserPassword);
    if (stored.isEmpty())
        return false;
    QorStatement statement(db_->GetHandle(), kUpdateByID);
    if (!statement || !statement.BindText(1, user->UserName) || !statement.BindText(2, stored) ||
        !statement.BindInt(3, user->AutomaticLogin ? 1 : 0) || !statement.BindInt(4, id))
        return Fail(statement.Error());
    if (!RunWrite(statement))
        return false;
    // A missing row is no error of the engine, but the account was not saved: say so.
    return sqlite3_changes(db_->GetHandle()) > 0;
}

bool CQorBUsersDataCtrl::FindByName(const QString& name, User* user)
{
    if (!user || !db_)
        return false;
    QorStatement statement(db_->GetHandle(), kSelectByName);
    if (!statement || !statement.BindText(1, name))
        return false;
    User found = *user;
    if (ReadUsers(statement, found) <= 0)
        return false;
    *user = found;
    return true;
}

bool CQorBUsersDataCtrl::FindByID(const QString& idText, User* user)
{
    if (!user || !db_)
        return false;
    QorStatement statement(db_->GetHandle(), kSelectByID);
    // Bound as text: the integer column compares it by its number.
    if (!statement || !statement.BindText(1, idText))
        return false;
    User found = *user;
    if (ReadUsers(statement, found) < 0)
        return false;
    *user = found;
    return true;
}

bool CQorBUsersDataCtrl::UpdateLastLogin(const User* user)
{
    if (!user || !db_)
        return false;
    QorStatement statement(db_->GetHandle(), kUpdateLastLogin);
    if (!statement || !statement.BindDouble(1, CurrentDateTime()) || !statement.BindText(2, user->UserName))
        return Fail(statement.Error());
    return RunWrite(statement);
}

bool CQorBUsersDataCtrl::StorePasswordHash(int id, const QString& hash)
{
    QorStatement statement(db_->GetHandle(), kUpdatePassword);
    if (!statement || !statement.BindText(1, hash) || !statement.BindInt(2, id))
        return Fail(statement.Error());
    return RunWrite(statement);
}

bool CQorBUsersDataCtrl::CheckLogin(const QString& name, const QString& password, User* loggedIn)
{
    User user;
    if (!FindByName(name, &user) || !PasswordHash::Verify(password, user.UserPassword))
        return false;
    if (!PasswordHash::IsHashed(user.UserPassword)) {
        const QString hash = PasswordHash::Make(password);
        if (hash.isEmpty() || !StorePasswordHash(user.ID, hash))
            return false;
        user.UserPassword = hash;
    }
    if (!UpdateLastLogin(&user))
        return false;
    if (loggedIn)
        *loggedIn = user;
    return true;
}

#pragma once

#include "core/User.h"

#include <QString>

class CQorDatabase_SQLite;

// Mapper of table BalanceUsers: the program's local accounts. A new table gets the account
// "Administrator" with an empty password and automatic login.
//
// Passwords are kept as salted hashes (PasswordHash): Insert and UpdateByID hash a clear
// password and keep one that is already hashed as it is, so a user read from the table can be
// written back unchanged. A row written by older software may still hold its password in clear
// text; CheckLogin replaces it by its hash at the first successful login.
class CQorBUsersDataCtrl {
public:
    static const char kTableName[];
    static const char kCreateTable[];
    // The account that a new table starts with, and that the settings read and save.
    static constexpr int kAdministratorID = 1;

    // Creates the table when it is missing and stores the default account in it.
    explicit CQorBUsersDataCtrl(CQorDatabase_SQLite* db);
    CQorBUsersDataCtrl(const CQorBUsersDataCtrl&) = delete;
    CQorBUsersDataCtrl& operator=(const CQorBUsersDataCtrl&) = delete;

    bool CreateTable();
    // Stores a new user under the next free ID with the current time as LastLogin; both are given
    // to the record when the row is stored, and its password is replaced by the stored hash.
    bool Insert(User* user);
    // Writes name, password and automatic-login flag into the row with this ID (the record's own
    // ID is not used). False when no row has the ID, so that a save that changed nothing is not
    // taken for one that did. A clear password is stored as its hash, as in Insert.
    bool UpdateByID(int id, User* user);
    // The last row with exactly this name (case-sensitive), into `user`; false when none.
    bool FindByName(const QString& name, User* user);
    // The row whose ID equals the number in `idText`, into `user` (left as it was when none).
    // True when the lookup ran, whether or not a row matched.
    bool FindByID(const QString& idText, User* user);
    // Stamps the current time as LastLogin on every row with the user's name.
    bool UpdateLastLogin(const User* user);

    // Logs a user in: true when a row has this name and its password matches; LastLogin is then
    // stamped and a clear-text password replaced by its hash. `loggedIn`, when given, receives the
    // user's row (with its AccessLevel).
    bool CheckLogin(const QString& name, const QString& password, User* loggedIn = nullptr);

    CQorDatabase_SQLite* GetDatabase() const { return db_; }

private:
    bool StorePasswordHash(int id, const QString& hash);
    // `password` as it is stored: its hash, unless it already is one. Empty when hashing failed.
    static QString StoredForm(const QString& password);

    CQorDatabase_SQLite* db_;
};

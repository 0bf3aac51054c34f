#pragma once

#include "database/QorTransaction.h"

#include <optional>

class CQorDatabase_SQLite;

// Makes several writes one: everything written while the scope is open is kept only when Commit
// succeeds, and undone otherwise. Outside a transaction it opens one that takes the file's write
// lock at once (BEGIN IMMEDIATE); inside a transaction the caller opened (a bulk copy) it marks a
// savepoint, so that a failing record is undone alone and the caller's earlier writes stay.
class BalanceWriteScope {
public:
    explicit BalanceWriteScope(CQorDatabase_SQLite& db);
    BalanceWriteScope(const BalanceWriteScope&) = delete;
    BalanceWriteScope& operator=(const BalanceWriteScope&) = delete;
    ~BalanceWriteScope();

    // False when the scope could not be opened (the database's LastError() tells why).
    bool IsActive() const { return active_; }
    bool Commit();

private:
    CQorDatabase_SQLite& db_;
    std::optional<QorTransaction> transaction_;
    bool savepoint_ = false;
    bool active_ = false;
};

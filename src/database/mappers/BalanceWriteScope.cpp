#include "database/mappers/BalanceWriteScope.h"

#include "database/CQorDatabase_SQLite.h"

BalanceWriteScope::BalanceWriteScope(CQorDatabase_SQLite& db) : db_(db)
{
    if (db_.InTransaction()) {
        savepoint_ = db_.Execute("SAVEPOINT balance_write;");
        active_ = savepoint_;
        return;
    }
    transaction_.emplace(db_);
    active_ = transaction_->IsActive();
}

BalanceWriteScope::~BalanceWriteScope()
{
    if (savepoint_) {
        db_.Execute("ROLLBACK TO balance_write;");
        db_.Execute("RELEASE balance_write;");
    }
}

bool BalanceWriteScope::Commit()
{
    if (!active_)
        return false;
    if (savepoint_) {
        if (!db_.Execute("RELEASE balance_write;"))
            return false;
        savepoint_ = false;
        return true;
    }
    return transaction_->Commit();
}

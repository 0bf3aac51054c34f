#include "database/QorTransaction.h"

#include "database/CQorDatabase_SQLite.h"

QorTransaction::QorTransaction(CQorDatabase_SQLite& db) : db_(db)
{
    if (db_.InTransaction()) {
        active_ = true;
        return;
    }
    owned_ = db_.Execute("BEGIN IMMEDIATE;");
    active_ = owned_;
}

QorTransaction::~QorTransaction()
{
    if (owned_)
        db_.Execute("ROLLBACK;");
}

bool QorTransaction::Commit()
{
    if (!active_)
        return false;
    if (!owned_)
        return true;
    if (!db_.Execute("COMMIT;"))
        return false;
    owned_ = false;
    return true;
}

#pragma once

class CQorDatabase_SQLite;

// A write transaction that takes the file's write lock at once (BEGIN IMMEDIATE), so that a
// row's ID chosen from the table (GetNextID) cannot be taken by another writer of the shared
// file before the row is inserted. Rolled back unless committed. Inside a transaction the caller
// already opened it does nothing and leaves commit or rollback to that caller.
class QorTransaction {
public:
    explicit QorTransaction(CQorDatabase_SQLite& db);
    QorTransaction(const QorTransaction&) = delete;
    QorTransaction& operator=(const QorTransaction&) = delete;
    ~QorTransaction();

    // False when the write lock could not be taken (the database's LastError() tells why).
    bool IsActive() const { return active_; }
    bool Commit();

private:
    CQorDatabase_SQLite& db_;
    bool owned_ = false;
    bool active_ = false;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct sqlite3;

// The abstract database object: the program's only gateway to one database file. Table mappers
// hold a non-owning pointer to it and run their own statements on GetHandle().
//
// Texts (paths, table names, aliases) are QStrings; a key is a byte string of a given length and
// is never treated as text. Nothing here throws: failures are reported by the results (false,
// -1, 0 or an empty/null value) and LastError() holds the engine's text of the last failure.
class CaQorDatabase {
public:
    explicit CaQorDatabase(QByteArray name);
    CaQorDatabase(const CaQorDatabase&) = delete;
    CaQorDatabase& operator=(const CaQorDatabase&) = delete;
    virtual ~CaQorDatabase();

    // Opens (creating when missing) the file at `path`; a stored key is applied to the new
    // connection. A wrong or missing key is not an open failure: see IsReadable().
    virtual bool Open(const QString& path) = 0;
    virtual void Close() = 0;

    virtual QString GetPath() const { return {}; }
    // 1 when no table of exactly that name exists, 0 when it exists, -1 when the check failed.
    virtual int IsTableMissing(const QString& /*table*/) { return 0; }
    // The open connection for the mappers' own statements; null when none is open.
    virtual sqlite3* GetHandle() const { return nullptr; }
    // One more than the largest ID of the table (1 when empty); 0 when it cannot be read.
    // Callers that insert with this ID run both in one BEGIN IMMEDIATE transaction.
    virtual int GetNextID(const QString& /*table*/) { return 0; }
    virtual int InstallChangeCounter(const QString& /*table*/) { return 0; }
    virtual int DropChangeCounter() { return 0; }
    virtual int ReadChangeCounter(int& /*value*/) { return 0; }
    virtual bool SyncChangeCounter() { return false; }
    // A null QString when no connection is open.
    virtual QString GetEngineVersion() const { return {}; }
    // Appends one line per row of the engine's answer to `report`.
    virtual bool CheckIntegrity(QString& /*report*/) { return false; }
    virtual bool Vacuum() { return false; }
    // A null QString when no connection is open or the value cannot be read.
    virtual QString GetUserVersion() { return {}; }
    virtual bool Attach(const QString& /*fileName*/, const QString& /*alias*/) { return false; }
    virtual bool Detach(const QString& /*alias*/) { return false; }

    // Transactions do not nest ("BEGIN TRANSACTION", "COMMIT", "ROLLBACK"). Writes that choose
    // their ID with GetNextID() use QorTransaction instead, which takes the write lock at once.
    virtual bool BeginTransaction() = 0;
    virtual bool Commit() = 0;
    virtual bool Rollback() = 0;

    // Key handling. The stored key takes effect at the next Open(); Rekey() rewrites the open file.
    virtual bool ClearKey() = 0;
    // Null `key` leaves the stored key as it is.
    virtual bool SetKey(const void* key, int length) = 0;
    // Null `key` rewrites the file without encryption.
    virtual bool Rekey(const void* key, int length) = 0;
    // A copy of the stored key; no value when no key is stored.
    virtual std::optional<QByteArray> CopyKey() const = 0;
    virtual bool HasKey() const = 0;
    virtual bool IsReadable() = 0;
    virtual bool SetCacheSize() = 0;
    virtual int InstallChangeLog(const QString& table) = 0;

    const QByteArray& GetName() const { return name_; }
    // The engine's text of the last failed operation of this object (empty after a success
    // that reset it; operations that only read leave it as it was on success).
    const QString& LastError() const { return lastError_; }

protected:
    void SetLastError(const QString& text) { lastError_ = text; }

private:
    QByteArray name_;
    QString lastError_;
};

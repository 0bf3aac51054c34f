#pragma once

#include "database/CaQorDatabase.h"

#include <QStringList>
#include <atomic>
#include <optional>

// The SQLite (SQLCipher) database object: one connection to one file, optionally encrypted page
// by page. Every operation runs on the main thread; threads that read the database open their own
// object on the same file with CopyKey().
class CQorDatabase_SQLite : public CaQorDatabase {
public:
    explicit CQorDatabase_SQLite(QByteArray name);
    ~CQorDatabase_SQLite() override;

    bool Open(const QString& path) override;
    // Closes the connection. When statements are still open, the engine releases the connection
    // as soon as the last of them is finalized, so it is never leaked and they stay valid.
    void Close() override;

    QString GetPath() const override { return path_; }
    int IsTableMissing(const QString& table) override;
    sqlite3* GetHandle() const override { return db_; }
    int GetNextID(const QString& table) override;
    int InstallChangeCounter(const QString& table) override;
    int DropChangeCounter() override;
    int ReadChangeCounter(int& value) override;
    bool SyncChangeCounter() override;
    QString GetEngineVersion() const override;
    bool CheckIntegrity(QString& report) override;
    bool Vacuum() override;
    QString GetUserVersion() override;
    bool Attach(const QString& fileName, const QString& alias) override;
    bool Detach(const QString& alias) override;
    bool BeginTransaction() override;
    bool Commit() override;
    bool Rollback() override;
    bool ClearKey() override;
    bool SetKey(const void* key, int length) override;
    bool Rekey(const void* key, int length) override;
    std::optional<QByteArray> CopyKey() const override;
    bool HasKey() const override;
    bool IsReadable() override;
    bool SetCacheSize() override;
    int InstallChangeLog(const QString& table) override;

    bool IsOpen() const { return db_ != nullptr; }
    // True while a transaction is open on the connection.
    bool InTransaction() const;
    // Runs SQL text without parameters; false with LastError() set on failure.
    bool Execute(const char* sql);

    // A quoted SQL identifier ("name", inner quotes doubled); empty when the name is empty or
    // holds characters that no table of ours uses (control characters).
    static QString QuoteIdentifier(const QString& name);

    // Row changes of the watched tables seen by any connection of this process since the last
    // Open() resynchronised the count with the file's change counter.
    static int TableChangeCount();

private:
    static QString ExpandPath(const QString& path);
    bool OpenConnection();
    bool ExportTo(const QString& target, const void* key, int length);
    bool SwapInRewrittenFile(const QString& rewritten, std::optional<QByteArray> newKey);

    sqlite3* db_ = nullptr;
    QString path_;
    std::optional<QByteArray> key_;
    // Tables whose per-connection counter triggers were installed, to restore them when a rekey
    // reopens the file.
    QStringList counterTables_;
};

#include "database/CQorDatabase_SQLite.h"

#include "database/QorStatement.h"
#include "platform/AppFolders.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// The engine's memory statistics take one process-wide lock on every allocation, which serialises the
// reading threads of a comparison. They must be switched off before the engine starts.
void ConfigureEngineOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

std::atomic<int> g_tableChangeCount{0};

constexpr int kBusyRetryLimit = 120000;
const char kAllUsersToken[] = "%ALLUSERSPROFILE%";
const char kRekeyAlias[] = "rekey_target";

// Counts row changes of the tables whose changes the program tracks, on any connection.
void CountTableChanges(void*, int, const char*, const char* table, sqlite3_int64)
{
    static const char* const watched[] = {"Groups", "Persons", "BalanceProtocols", "BalanceTests",
                                          "BalanceTrainings"};
    for (const char* name : watched) {
        if (std::strcmp(table, name) == 0) {
            g_tableChangeCount.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
}

// Waits for another writer's lock in 1 ms steps, for at least two minutes.
int WaitWhenBusy(void*, int attempts)
{
    if (attempts > kBusyRetryLimit)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

QString QuoteLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool SyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void RemoveFileAndJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

}  // namespace

CQorDatabase_SQLite::CQorDatabase_SQLite(QByteArray name) : CaQorDatabase(std::move(name)) {}

CQorDatabase_SQLite::~CQorDatabase_SQLite()
{
    // The counter table is shared with every other connection to the file: it stays.
    DropChangeCounter();
    Close();
}

int CQorDatabase_SQLite::TableChangeCount()
{
    return g_tableChangeCount.load(std::memory_order_relaxed);
}

QString CQorDatabase_SQLite::QuoteIdentifier(const QString& name)
{
    if (name.isEmpty())
        return {};
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return {};
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CQorDatabase_SQLite::ExpandPath(const QString& path)
{
    const QString token = QString::fromLatin1(kAllUsersToken);
    if (!path.contains(token))
        return path;
    QString folder = qEnvironmentVariable("ALLUSERSPROFILE");
    if (folder.isEmpty())
        folder = AppFolders::commonDocumentsFolder();
    QString expanded = path;
    expanded.replace(token, folder);
    return expanded;
}

bool CQorDatabase_SQLite::Open(const QString& path)
{
    g_tableChangeCount.store(0, std::memory_order_relaxed);
    Close();
    path_ = ExpandPath(path);
    counterTables_.clear();
    return OpenConnection();
}

bool CQorDatabase_SQLite::OpenConnection()
{
    ConfigureEngineOnce();
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path_);
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        SetLastError(QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    if (key_)
        sqlite3_key(db_, key_->constData(), int(key_->size()));
    SetCacheSize();
    sqlite3_update_hook(db_, CountTableChanges, nullptr);
    sqlite3_busy_handler(db_, WaitWhenBusy, nullptr);
    SyncChangeCounter();
    return true;
}

void CQorDatabase_SQLite::Close()
{
    if (!db_)
        return;
    // With statements still open the engine keeps the connection until the last is finalized
    // and then frees it, so nothing leaks and the statements stay usable.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool CQorDatabase_SQLite::Execute(const char* sql)
{
    if (!db_) {
        SetLastError(QStringLiteral("no database connection"));
        return false;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        SetLastError(QString::fromUtf8(error ? error : sqlite3_errstr(rc)));
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool CQorDatabase_SQLite::InTransaction() const
{
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

int CQorDatabase_SQLite::IsTableMissing(const QString& table)
{
    QorStatement st(db_, "select * from sqlite_master where type='table' and name=?");
    if (!st.BindText(1, table)) {
        SetLastError(st.Error());
        return -1;
    }
    if (st.Next())
        return 0;
    if (st.Failed()) {
        SetLastError(st.Error());
        return -1;
    }
    return 1;
}

int CQorDatabase_SQLite::GetNextID(const QString& table)
{
    const QString quoted = QuoteIdentifier(table);
    if (quoted.isEmpty())
        return 0;
    QorStatement st(db_, QStringLiteral("SELECT MAX(ID) AS NEXTID FROM ") + quoted);
    if (!st.Next()) {
        SetLastError(st.Error());
        return 0;
    }
    return st.ColumnInt(0) + 1;
}

int CQorDatabase_SQLite::InstallChangeCounter(const QString& table)
{
    const QString quotedTable = QuoteIdentifier(table);
    if (quotedTable.isEmpty())
        return -1;
    if (IsTableMissing(QStringLiteral("counter_table")) == 1
        && !Execute("CREATE TABLE counter_table(n INTEGER);INSERT INTO counter_table VALUES(0);"))
        return -1;
    static const char* const kinds[][2] = {
        {"_counter_trigger_insert", " AFTER INSERT ON "},
        {"_counter_trigger_update", " AFTER UPDATE ON "},
        {"_counter_trigger_delete", " AFTER DELETE ON "},
    };
    for (const auto& kind : kinds) {
        const QString sql = QStringLiteral("CREATE TEMP TRIGGER ") + QuoteIdentifier(table + QLatin1String(kind[0]))
                            + QLatin1String(kind[1]) + quotedTable
                            + QStringLiteral(" FOR EACH ROW BEGIN UPDATE counter_table SET n = n + 1; END;");
        if (!Execute(sql.toUtf8().constData()))
            return -1;
    }
    if (!counterTables_.contains(table))
        counterTables_.append(table);
    return 0;
}

int CQorDatabase_SQLite::DropChangeCounter()
{
    // Deliberately not a valid statement: the counter table belongs to every connection of the
    // file, so the object never removes it.
    return Execute("DROP counter_table;") ? 0 : -1;
}

int CQorDatabase_SQLite::ReadChangeCounter(int& value)
{
    QorStatement st(db_, "SELECT * FROM counter_table");
    if (!st.IsPrepared())
        return 0;
    value = 0;
    while (st.Next())
        value = st.ColumnInt(0);
    return 0;
}

bool CQorDatabase_SQLite::SyncChangeCounter()
{
    int stored = 0;
    ReadChangeCounter(stored);
    if (g_tableChangeCount.load(std::memory_order_relaxed) == stored)
        return true;
    g_tableChangeCount.store(stored, std::memory_order_relaxed);
    return false;
}

int CQorDatabase_SQLite::InstallChangeLog(const QString& table)
{
    const QString quotedTable = QuoteIdentifier(table);
    if (quotedTable.isEmpty())
        return 1;
    if (IsTableMissing(QStringLiteral("Change_Log")) == 1
        && !Execute("CREATE TABLE Change_Log(ID INTEGER PRIMARY KEY, TableName TEXT, TableID INTEGER, "
                    "Event TEXT, TimeStamp REAL);"))
        return 1;
    static const char* const kinds[][3] = {
        {"_trigger_insert", " AFTER INSERT ON ", "NEW.ID, 'I'"},
        {"_trigger_update", " AFTER UPDATE ON ", "NEW.ID, 'U'"},
        {"_trigger_delete", " AFTER DELETE ON ", "OLD.ID, 'D'"},
    };
    for (const auto& kind : kinds) {
        const QString sql = QStringLiteral("CREATE TRIGGER IF NOT EXISTS ")
                            + QuoteIdentifier(table + QLatin1String(kind[0])) + QLatin1String(kind[1]) + quotedTable
                            + QStringLiteral(" FOR EACH ROW BEGIN INSERT INTO Change_Log  (TableName, TableID, "
                                             "Event, TimeStamp) VALUES(")
                            + QuoteLiteral(table) + QStringLiteral(", ") + QLatin1String(kind[2])
                            + QStringLiteral(", julianday('now')); END;");
        if (!Execute(sql.toUtf8().constData()))
            return 1;
    }
    if (!Execute("CREATE TRIGGER IF NOT EXISTS Change_Log_cleanup_trigger AFTER INSERT ON Change_Log FOR EACH "
                 "ROW BEGIN DELETE FROM Change_Log  WHERE TimeStamp < julianday('now','-1 days'); END;"))
        return 1;
    return 0;
}

QString CQorDatabase_SQLite::GetEngineVersion() const
{
    return db_ ? QString::fromLatin1(sqlite3_libversion()) : QString();
}

bool CQorDatabase_SQLite::CheckIntegrity(QString& report)
{
    if (!db_)
        return false;
    QorStatement st(db_, "PRAGMA integrity_check;");
    if (!st.IsPrepared()) {
        SetLastError(st.Error());
        st.ShowError();
        return false;
    }
    while (st.Next())
        report += st.ColumnText(0) + QLatin1Char('\n');
    if (st.Failed()) {
        // A check that could not run to its end must not read as a sound file.
        SetLastError(st.Error());
        st.ShowError();
        return false;
    }
    return true;
}

bool CQorDatabase_SQLite::Vacuum()
{
    return db_ && Execute("VACUUM;");
}

QString CQorDatabase_SQLite::GetUserVersion()
{
    if (!db_)
        return {};
    QorStatement st(db_, "PRAGMA user_version;");
    if (!st.IsPrepared()) {
        SetLastError(st.Error());
        st.ShowError();
        return {};
    }
    if (!st.Next())
        return {};
    return QString::fromLatin1(st.ColumnBytes(0));
}

bool CQorDatabase_SQLite::Attach(const QString& fileName, const QString& alias)
{
    const QString quotedAlias = QuoteIdentifier(alias);
    if (quotedAlias.isEmpty()) {
        SetLastError(QStringLiteral("invalid database alias"));
        return false;
    }
    QorStatement st(db_, QStringLiteral("ATTACH DATABASE ? AS ") + quotedAlias);
    if (!st.BindText(1, fileName) || !st.Execute()) {
        SetLastError(st.Error());
        return false;
    }
    return true;
}

bool CQorDatabase_SQLite::Detach(const QString& alias)
{
    const QString quotedAlias = QuoteIdentifier(alias);
    if (quotedAlias.isEmpty()) {
        SetLastError(QStringLiteral("invalid database alias"));
        return false;
    }
    QorStatement st(db_, QStringLiteral("DETACH DATABASE ") + quotedAlias);
    if (!st.Execute()) {
        SetLastError(st.Error());
        return false;
    }
    return true;
}

bool CQorDatabase_SQLite::SetCacheSize()
{
    return db_ && Execute("PRAGMA cache_size = 128000");
}

bool CQorDatabase_SQLite::BeginTransaction()
{
    return db_ && Execute("BEGIN TRANSACTION;");
}

bool CQorDatabase_SQLite::Commit()
{
    return db_ && Execute("COMMIT;");
}

bool CQorDatabase_SQLite::Rollback()
{
    return db_ && Execute("ROLLBACK;");
}

bool CQorDatabase_SQLite::ClearKey()
{
    key_.reset();
    return true;
}

bool CQorDatabase_SQLite::SetKey(const void* key, int length)
{
    if (!key)
        return true;
    key_ = QByteArray(static_cast<const char*>(key), std::max(length, 0));
    return true;
}

std::optional<QByteArray> CQorDatabase_SQLite::CopyKey() const
{
    return key_;
}

bool CQorDatabase_SQLite::HasKey() const
{
    return key_ && !key_->isEmpty();
}

bool CQorDatabase_SQLite::IsReadable()
{
    if (!db_)
        return false;
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, "select * from sqlite_master;", nullptr, nullptr, &error);
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

// The engine's own rekey leaves a plain file plain, so every change of key writes a complete
// copy of the database under the new key beside the file and then puts it in the file's place
// in one rename: the file is either wholly old or wholly new, whatever happens on the way.
bool CQorDatabase_SQLite::Rekey(const void* key, int length)
{
    if (!db_ || InTransaction()) {
        SetLastError(QStringLiteral("no database connection or a transaction is open"));
        return false;
    }
    if (key && length < 0)
        length = 0;
    const QString rewritten = path_ + QStringLiteral(".rekey");
    RemoveFileAndJournal(rewritten);
    if (!ExportTo(rewritten, key, length)) {
        RemoveFileAndJournal(rewritten);
        return false;
    }
    std::optional<QByteArray> newKey;
    if (key)
        newKey = QByteArray(static_cast<const char*>(key), length);
    return SwapInRewrittenFile(rewritten, std::move(newKey));
}

bool CQorDatabase_SQLite::ExportTo(const QString& target, const void* key, int length)
{
    {
        QorStatement attach(db_, QStringLiteral("ATTACH DATABASE ? AS ") + QLatin1String(kRekeyAlias)
                                     + QStringLiteral(" KEY ?"));
        const QByteArray keyBytes = key ? QByteArray(static_cast<const char*>(key), length) : QByteArray();
        if (!attach.BindText(1, target) || !attach.BindBytes(2, keyBytes) || !attach.Execute()) {
            SetLastError(attach.Error());
            return false;
        }
    }
    bool exported = false;
    {
        QorStatement version(db_, "PRAGMA main.user_version;");
        const int userVersion = version.Next() ? version.ColumnInt(0) : 0;
        QorStatement exporter(db_, QStringLiteral("SELECT sqlcipher_export('") + QLatin1String(kRekeyAlias)
                                       + QStringLiteral("');"));
        exported = exporter.Execute();
        if (!exported)
            SetLastError(exporter.Error());
        else
            exported = Execute(QByteArray("PRAGMA ").append(kRekeyAlias).append(".user_version = ")
                                   .append(QByteArray::number(userVersion))
                                   .constData());
    }
    const bool detached = Detach(QLatin1String(kRekeyAlias));
    return exported && detached;
}

bool CQorDatabase_SQLite::SwapInRewrittenFile(const QString& rewritten, std::optional<QByteArray> newKey)
{
    if (!SyncFile(rewritten)) {
        SetLastError(QStringLiteral("cannot write the rewritten database to disk"));
        RemoveFileAndJournal(rewritten);
        return false;
    }
    const QStringList counters = counterTables_;
    Close();
    if (std::rename(QFile::encodeName(rewritten).constData(), QFile::encodeName(path_).constData()) != 0) {
        SetLastError(QStringLiteral("cannot replace the database file"));
        RemoveFileAndJournal(rewritten);
        OpenConnection();
        for (const QString& table : counters)
            InstallChangeCounter(table);
        return false;
    }
    SyncFile(QFileInfo(path_).absolutePath());
    key_ = std::move(newKey);
    g_tableChangeCount.store(0, std::memory_order_relaxed);
    if (!OpenConnection())
        return false;
    for (const QString& table : counters)
        InstallChangeCounter(table);
    return true;
}

#include "database/CQorDatabase_SQLite.h"
#include "database/QorStatement.h"
#include "database/QorTransaction.h"

#include "DatabaseTestSupport.h"
#include "support/TempDir.h"

#include <QFile>

namespace {

const QByteArray kStandardKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
const QByteArray kPassword = QByteArray("s3cr\xe9t pass", 11);

void FillSample(CQorDatabase_SQLite& db)
{
    ASSERT_TRUE(ExecSql(db, "CREATE TABLE Sample(ID integer primary key not null, Name text);"));
    for (int id = 1; id <= 50; ++id) {
        QorStatement st(db.GetHandle(), "INSERT INTO Sample (ID, Name) VALUES (?, ?)");
        ASSERT_TRUE(st.BindInt(1, id) && st.BindText(2, QStringLiteral("row '%1' \"x\"; DROP").arg(id)) && st.Execute());
    }
    ASSERT_TRUE(ExecSql(db, "PRAGMA user_version = 7;"));
}

void ExpectSampleIntact(CQorDatabase_SQLite& db)
{
    ASSERT_TRUE(db.IsReadable());
    QorStatement st(db.GetHandle(), "SELECT ID, Name FROM Sample ORDER BY ID");
    int expected = 1;
    while (st.Next()) {
        EXPECT_EQ(st.ColumnInt(0), expected);
        EXPECT_EQ(st.ColumnText(1), QStringLiteral("row '%1' \"x\"; DROP").arg(expected));
        ++expected;
    }
    EXPECT_EQ(expected, 51);
    EXPECT_EQ(db.GetUserVersion(), QStringLiteral("7"));
}

bool FileLooksPlain(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16).startsWith("SQLite format 3");
}

}  // namespace

TEST(CQorDatabase_SQLite, NewFileIsCreatedReadableAndCountsNothing)
{
    TempDir dir;
    CQorDatabase_SQLite db("Qor Database v.3.0");
    EXPECT_TRUE(db.GetEngineVersion().isNull());
    EXPECT_FALSE(db.IsReadable());
    ASSERT_TRUE(db.Open(dir.file("new.s3db")));
    EXPECT_TRUE(QFile::exists(dir.file("new.s3db")));
    EXPECT_TRUE(db.IsReadable());
    EXPECT_EQ(CQorDatabase_SQLite::TableChangeCount(), 0);
    EXPECT_FALSE(db.GetEngineVersion().isEmpty());
    EXPECT_EQ(db.GetName(), QByteArray("Qor Database v.3.0"));

    ASSERT_TRUE(ExecSql(db, "CREATE TABLE TestReferences(ID integer primary key not null);"));
    EXPECT_EQ(db.GetNextID("TestReferences"), 1);
    ASSERT_TRUE(ExecSql(db, "INSERT INTO TestReferences VALUES (41); INSERT INTO TestReferences VALUES (3);"));
    EXPECT_EQ(db.GetNextID("TestReferences"), 42);
    EXPECT_EQ(db.GetNextID("NoSuchTable"), 0);
    EXPECT_EQ(db.GetNextID("x\" ; DROP TABLE TestReferences; --"), 0);
    EXPECT_EQ(db.IsTableMissing("TestReferences"), 0);
}

TEST(CQorDatabase_SQLite, TableNamesAreComparedExactly)
{
    TempDir dir;
    auto db = OpenTestDatabase(dir.file("a.s3db"));
    ASSERT_TRUE(ExecSql(*db, "CREATE TABLE TestReferences(ID integer);"));
    const struct {
        const char* name;
        int missing;
    } cases[] = {{"TestReferences", 0}, {"testreferences", 1}, {"TESTREFERENCES", 1}, {"Test'References", 1}, {"", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(db->IsTableMissing(c.name), c.missing) << c.name;
}

TEST(CQorDatabase_SQLite, PathTokenForCommonFolderIsExpanded)
{
    TempDir dir;
    const QByteArray previous = qgetenv("ALLUSERSPROFILE");
    qputenv("ALLUSERSPROFILE", dir.path().toUtf8());
    CQorDatabase_SQLite db("Temp Qor Database");
    EXPECT_TRUE(db.Open(QStringLiteral("%ALLUSERSPROFILE%/x.s3db")));
    EXPECT_EQ(db.GetPath(), dir.path() + QStringLiteral("/x.s3db"));
    EXPECT_TRUE(QFile::exists(dir.file("x.s3db")));
    if (previous.isEmpty())
        qunsetenv("ALLUSERSPROFILE");
    else
        qputenv("ALLUSERSPROFILE", previous);
}

TEST(CQorDatabase_SQLite, OpenFailsForAFolderThatDoesNotExist)
{
    TempDir dir;
    CQorDatabase_SQLite db("Temp Qor Database");
    EXPECT_FALSE(db.Open(dir.file("missing/folder/x.s3db")));
    EXPECT_EQ(db.GetHandle(), nullptr);
    EXPECT_FALSE(db.LastError().isEmpty());
}

TEST(CQorDatabase_SQLite, KeyIsStoredCopiedAndCleared)
{
    CQorDatabase_SQLite db("Temp Qor Database");
    EXPECT_FALSE(db.HasKey());
    EXPECT_FALSE(db.CopyKey().has_value());
    EXPECT_TRUE(db.SetKey(kStandardKey.constData(), int(kStandardKey.size())));
    EXPECT_TRUE(db.HasKey());
    EXPECT_TRUE(db.SetKey(nullptr, 5));
    EXPECT_TRUE(db.HasKey());
    EXPECT_EQ(db.CopyKey(), kStandardKey);
    EXPECT_TRUE(db.SetKey("", 0));
    EXPECT_FALSE(db.HasKey());
    EXPECT_TRUE(db.CopyKey().has_value());
    EXPECT_TRUE(db.ClearKey());
    EXPECT_FALSE(db.CopyKey().has_value());
}

TEST(CQorDatabase_SQLite, EncryptionRoundTripKeepsEveryRow)
{
    TempDir dir;
    const QString path = dir.file("qor.s3db");
    {
        auto db = OpenTestDatabase(path);
        FillSample(*db);
    }
    ASSERT_TRUE(FileLooksPlain(path));

    struct Step {
        const char* label;
        const QByteArray* key;
    };
    const Step steps[] = {{"standard key", &kStandardKey}, {"custom password", &kPassword}, {"plain", nullptr}};
    const QByteArray* previousKey = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        auto db = OpenTestDatabase(path, previousKey);
        ASSERT_TRUE(db->IsReadable());
        ASSERT_TRUE(db->Rekey(step.key ? step.key->constData() : nullptr, step.key ? int(step.key->size()) : 0))
            << qPrintable(db->LastError());
        // The same object goes on with the new key.
        ExpectSampleIntact(*db);
        EXPECT_EQ(db->HasKey(), step.key != nullptr);
        db.reset();

        EXPECT_EQ(FileLooksPlain(path), step.key == nullptr);
        auto fresh = OpenTestDatabase(path, step.key);
        ExpectSampleIntact(*fresh);
        if (step.key) {
            auto keyless = OpenTestDatabase(path);
            EXPECT_FALSE(keyless->IsReadable());
            const QByteArray wrong("wrong key");
            auto wrongKey = OpenTestDatabase(path, &wrong);
            EXPECT_FALSE(wrongKey->IsReadable());
        }
        previousKey = step.key;
    }
    EXPECT_FALSE(QFile::exists(path + ".rekey"));
}

TEST(CQorDatabase_SQLite, ReopeningWithTheRightKeyAfterAFailedAttemptReads)
{
    TempDir dir;
    const QString path = dir.file("enc.s3db");
    {
        auto db = OpenTestDatabase(path);
        FillSample(*db);
        ASSERT_TRUE(db->Rekey(kStandardKey.constData(), int(kStandardKey.size())));
    }
    CQorDatabase_SQLite db("Qor Database v.3.0");
    ASSERT_TRUE(db.Open(path));
    EXPECT_FALSE(db.IsReadable());
    db.SetKey(kStandardKey.constData(), int(kStandardKey.size()));
    ASSERT_TRUE(db.Open(path));
    ExpectSampleIntact(db);
}

TEST(CQorDatabase_SQLite, RekeyOfAnUnreadableFileFailsAndKeepsTheFile)
{
    TempDir dir;
    const QString path = dir.file("enc.s3db");
    {
        auto db = OpenTestDatabase(path, &kPassword);
        FillSample(*db);
    }
    auto db = OpenTestDatabase(path);
    EXPECT_FALSE(db->Rekey(nullptr, 0));
    EXPECT_FALSE(db->HasKey());
    auto keyed = OpenTestDatabase(path, &kPassword);
    ExpectSampleIntact(*keyed);
    EXPECT_FALSE(QFile::exists(path + ".rekey"));
}

TEST(CQorDatabase_SQLite, RekeyKeepsTheConnectionsChangeCounters)
{
    TempDir dir;
    auto db = OpenTestDatabase(dir.file("c.s3db"));
    ASSERT_TRUE(ExecSql(*db, "CREATE TABLE Groups(ID integer primary key not null, Name text);"));
    ASSERT_EQ(db->InstallChangeCounter("Groups"), 0);
    ASSERT_EQ(db->InstallChangeLog("Groups"), 0);
    ASSERT_TRUE(db->Rekey(kStandardKey.constData(), int(kStandardKey.size())));
    ASSERT_TRUE(ExecSql(*db, "INSERT INTO Groups VALUES (1, 'a');"));
    int n = -1;
    db->ReadChangeCounter(n);
    EXPECT_EQ(n, 1);
    // The persistent change-log triggers travel with the rewritten file.
    EXPECT_EQ(QueryInt(*db, "SELECT COUNT(*) FROM Change_Log WHERE TableID = 1 AND Event = 'I'"), 1);
}

TEST(CQorDatabase_SQLite, ChangeCounterCountsEveryRowOnceAndStaysInTheFile)
{
    TempDir dir;
    const QString path = dir.file("c.s3db");
    {
        auto db = OpenTestDatabase(path);
        ASSERT_TRUE(ExecSql(*db, "CREATE TABLE Persons(ID integer primary key not null, LastName text);"));
        EXPECT_EQ(db->InstallChangeCounter("Persons"), 0);
        EXPECT_EQ(db->InstallChangeCounter("Persons"), -1);
        ASSERT_TRUE(ExecSql(*db, "INSERT INTO Persons VALUES (1, 'a'); INSERT INTO Persons VALUES (2, 'b');"));
        ASSERT_TRUE(ExecSql(*db, "UPDATE Persons SET LastName = 'c';"));
        ASSERT_TRUE(ExecSql(*db, "DELETE FROM Persons WHERE ID = 1;"));
        int n = -1;
        EXPECT_EQ(db->ReadChangeCounter(n), 0);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(CQorDatabase_SQLite::TableChangeCount(), 5);
        EXPECT_EQ(db->DropChangeCounter(), -1);
    }
    auto db = OpenTestDatabase(path);
    EXPECT_EQ(CQorDatabase_SQLite::TableChangeCount(), 5);
    EXPECT_EQ(db->InstallChangeCounter("Persons"), 0);
    ASSERT_TRUE(ExecSql(*db, "INSERT INTO Persons VALUES (3, 'd');"));
    EXPECT_EQ(QueryInt(*db, "SELECT n FROM counter_table"), 6);
}

TEST(CQorDatabase_SQLite, ChangeLogRecordsInsertsUpdatesAndDeletes)
{
    TempDir dir;
    auto db = OpenTestDatabase(dir.file("log.s3db"));
    ASSERT_TRUE(ExecSql(*db, "CREATE TABLE Groups(ID integer primary key not null, Name text);"));
    EXPECT_EQ(db->InstallChangeLog("Groups"), 0);
    EXPECT_EQ(db->InstallChangeLog("Groups"), 0);
    EXPECT_EQ(db->InstallChangeLog("NoSuchTable"), 1);
    ASSERT_TRUE(ExecSql(*db, "INSERT INTO Groups VALUES (17, 'a'); UPDATE Groups SET Name = 'b'; DELETE FROM Groups;"));
    QorStatement st(db->GetHandle(), "SELECT TableName, TableID, Event FROM Change_Log ORDER BY ID");
    const char* events[] = {"I", "U", "D"};
    for (const char* event : events) {
        ASSERT_TRUE(st.Next());
        EXPECT_EQ(st.ColumnText(0), QStringLiteral("Groups"));
        EXPECT_EQ(st.ColumnInt(1), 17);
        EXPECT_EQ(st.ColumnText(2), QString::fromLatin1(event));
    }
    EXPECT_FALSE(st.Next());
}

TEST(CQorDatabase_SQLite, ChangeLogForgetsRowsOlderThanOneDay)
{
    TempDir dir;
    auto db = OpenTestDatabase(dir.file("log.s3db"));
    ASSERT_TRUE(ExecSql(*db, "CREATE TABLE Groups(ID integer primary key not null, Name text);"));
    ASSERT_EQ(db->InstallChangeLog("Groups"), 0);
    ASSERT_TRUE(ExecSql(*db, "DROP TRIGGER Change_Log_cleanup_trigger;"
                             "INSERT INTO Change_Log (TableName, TableID, Event, TimeStamp) "
                             "VALUES ('Groups', 1, 'I', julianday('now', '-2 days'));"
                             "INSERT INTO Change_Log (TableName, TableID, Event, TimeStamp) "
                             "VALUES ('Groups', 2, 'I', julianday('now', '-12 hours'));"));
    ASSERT_EQ(db->InstallChangeLog("Groups"), 0);
    ASSERT_TRUE(ExecSql(*db, "INSERT INTO Groups VALUES (3, 'c');"));
    QorStatement st(db->GetHandle(), "SELECT TableID FROM Change_Log ORDER BY ID");
    std::vector<int> ids;
    while (st.Next())
        ids.push_back(st.ColumnInt(0));
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
}

TEST(CQorDatabase_SQLite, MaintenanceOperations)
{
    TempDir dir;
    CQorDatabase_SQLite db("Temp Qor Database");
    QString report = QStringLiteral("before\n");
    EXPECT_FALSE(db.CheckIntegrity(report));
    EXPECT_FALSE(db.Vacuum());
    EXPECT_TRUE(db.GetUserVersion().isNull());
    EXPECT_FALSE(db.BeginTransaction());
    ASSERT_TRUE(db.Open(dir.file("m.s3db")));
    EXPECT_TRUE(db.CheckIntegrity(report));
    EXPECT_EQ(report, QStringLiteral("before\nok\n"));
    EXPECT_TRUE(db.Vacuum());
    EXPECT_EQ(db.GetUserVersion(), QStringLiteral("0"));
    EXPECT_TRUE(db.SetCacheSize());

    EXPECT_TRUE(db.BeginTransaction());
    EXPECT_TRUE(db.InTransaction());
    EXPECT_FALSE(db.BeginTransaction());
    EXPECT_TRUE(ExecSql(db, "CREATE TABLE t(ID integer);"));
    EXPECT_TRUE(db.Rollback());
    EXPECT_EQ(db.IsTableMissing("t"), 1);
    EXPECT_TRUE(db.BeginTransaction());
    EXPECT_TRUE(ExecSql(db, "CREATE TABLE t(ID integer);"));
    EXPECT_TRUE(db.Commit());
    EXPECT_EQ(db.IsTableMissing("t"), 0);
    EXPECT_FALSE(db.Commit());
}

TEST(CQorDatabase_SQLite, AttachBindsTheFileNameAndChecksTheAlias)
{
    TempDir dir;
    auto db = OpenTestDatabase(dir.file("main.s3db"));
    const QString odd = dir.file("it's; DETACH x.s3db");
    {
        auto other = OpenTestDatabase(odd);
        ASSERT_TRUE(ExecSql(*other, "CREATE TABLE Other(ID integer); INSERT INTO Other VALUES (5);"));
    }
    ASSERT_TRUE(db->Attach(odd, "partner")) << qPrintable(db->LastError());
    EXPECT_EQ(QueryInt(*db, "SELECT ID FROM partner.Other"), 5);
    EXPECT_TRUE(db->Detach("partner"));
    EXPECT_FALSE(db->Detach("partner"));
    EXPECT_FALSE(db->Attach(odd, ""));
    EXPECT_TRUE(db->Attach(odd, "odd \"alias\""));
    EXPECT_TRUE(db->Detach("odd \"alias\""));
}

TEST(CQorDatabase_SQLite, CloseWithAStatementStillOpenReleasesTheConnectionLater)
{
    TempDir dir;
    CQorDatabase_SQLite db("Temp Qor Database");
    ASSERT_TRUE(db.Open(dir.file("s.s3db")));
    ASSERT_TRUE(ExecSql(db, "CREATE TABLE t(ID integer); INSERT INTO t VALUES (1);"));
    {
        QorStatement open(db.GetHandle(), "SELECT ID FROM t");
        ASSERT_TRUE(open.Next());
        db.Close();
        EXPECT_EQ(db.GetHandle(), nullptr);
        EXPECT_EQ(open.ColumnInt(0), 1);
    }
    ASSERT_TRUE(db.Open(dir.file("s.s3db")));
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM t"), 1);
}

TEST(QorTransaction, RollsBackUnlessCommittedAndJoinsAnOpenTransaction)
{
    TempDir dir;
    auto db = OpenTestDatabase(dir.file("t.s3db"));
    ASSERT_TRUE(ExecSql(*db, "CREATE TABLE t(ID integer);"));
    {
        QorTransaction tx(*db);
        ASSERT_TRUE(tx.IsActive());
        ASSERT_TRUE(ExecSql(*db, "INSERT INTO t VALUES (1);"));
    }
    EXPECT_EQ(QueryInt(*db, "SELECT COUNT(*) FROM t"), 0);
    {
        QorTransaction tx(*db);
        ASSERT_TRUE(ExecSql(*db, "INSERT INTO t VALUES (1);"));
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_EQ(QueryInt(*db, "SELECT COUNT(*) FROM t"), 1);
    ASSERT_TRUE(db->BeginTransaction());
    {
        QorTransaction inner(*db);
        ASSERT_TRUE(ExecSql(*db, "INSERT INTO t VALUES (2);"));
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(db->InTransaction());
    EXPECT_TRUE(db->Rollback());
    EXPECT_EQ(QueryInt(*db, "SELECT COUNT(*) FROM t"), 1);
}

#include "database/CQorNormativeManager.h"

#include "DatabaseTestSupport.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <sqlcipher/sqlite3.h>

#include <set>

namespace {

// Everything the manager answers through its walks, one line per record, with a check that every
// link names the cached record that holds it (groups: an entry of the type walk).
QStringList Snapshot(CQorNormativeManager& manager)
{
    QStringList lines;
    std::set<const CQorNormativeType*> typeEntries;
    for (CQorNormativeType* type = manager.FirstType(); type; type = manager.NextType()) {
        typeEntries.insert(type);
        lines << QStringLiteral("type %1 %2 %3").arg(type->GetID()).arg(type->GetName(), type->GetInformation());
    }
    for (CQorNormativeGroup* group = manager.FirstGroup(); group; group = manager.NextGroup()) {
        const bool typeCached = typeEntries.count(group->GetType()) == 1;
        lines << QStringLiteral("group %1 %2 %3 %4 %5 %6 %7 type %8 %9")
                     .arg(group->GetID())
                     .arg(group->GetName(), group->GetContactName(), group->GetOrganization(),
                          group->GetContactEmail(), group->GetAdditionalInfo())
                     .arg(group->GetCreated(), 0, 'f', 6)
                     .arg(group->GetType() ? group->GetType()->GetID() : -999)
                     .arg(QLatin1String(typeCached ? "cached" : "foreign"));
        for (CQorNormativePerson* person = group->GetFirstPerson(); person; person = group->GetNextPerson()) {
            lines << QStringLiteral("  person %1 %2 %3 %4 %5 %6 %7")
                         .arg(person->GetID())
                         .arg(person->GetSex())
                         .arg(person->GetDateOfBirth(), 0, 'f', 6)
                         .arg(person->GetHeight())
                         .arg(person->GetWeight())
                         .arg(person->GetAdditionalInfo())
                         .arg(QLatin1String(person->GetGroup() == group ? "linked" : "unlinked"));
            for (CQorNormativePerformance* p = person->GetFirstPerformance(); p; p = person->GetNextPerformance())
                lines << QStringLiteral("    performance %1 %2 %3 %4 %5 %6 %7")
                             .arg(p->GetID())
                             .arg(p->GetPerformanceType())
                             .arg(p->GetC95Area())
                             .arg(p->GetRQ())
                             .arg(p->GetPersonAge())
                             .arg(p->GetExecuteNumber())
                             .arg(QLatin1String(p->GetOwner() == person ? "linked" : "unlinked"));
        }
    }
    return lines;
}

class CQorNormativeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompts_ = SetPrompts(std::unique_ptr<Prompts>(prompts_ = new ScriptedPrompts));
        previousClock_ = SetClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 1), QTime(12, 0))));
        db_ = OpenTestDatabase(dir_.file("qor.s3db"));
    }
    void TearDown() override
    {
        db_.reset();
        SetClock(std::move(previousClock_));
        SetPrompts(std::move(previousPrompts_));
    }

    // A normative set built the way the program builds one: a type, then for every group its
    // persons (linked to the cached group) and their performances (linked to the cached person).
    static void Fill(CQorNormativeManager& manager, const QString& prefix, int groups, int personsPerGroup)
    {
        CQorNormativeType type;
        type.SetName(prefix + QStringLiteral(" type"));
        type.SetInformation(QStringLiteral("reference"));
        ASSERT_TRUE(manager.AddType(&type));
        CQorNormativeType* cachedType = nullptr;
        for (CQorNormativeType* t = manager.FirstType(); t; t = manager.NextType())
            if (t->GetID() == type.GetID())
                cachedType = t;
        ASSERT_TRUE(cachedType);
        for (int g = 0; g < groups; ++g) {
            CQorNormativeGroup group;
            group.SetName(QStringLiteral("%1 group %2").arg(prefix).arg(g));
            group.SetType(cachedType);
            CQorNormativeGroup* cachedGroup = manager.AddGroup(&group);
            ASSERT_TRUE(cachedGroup);
            for (int i = 0; i < personsPerGroup; ++i) {
                CQorNormativePerson person(cachedGroup);
                person.SetSex(i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
                person.SetDateOfBirth(20000.0 + i);
                person.SetHeight(160 + i);
                person.SetWeight(60000 + 1000 * i);
                CQorNormativePerson* cachedPerson = manager.AddPerson(&person);
                ASSERT_TRUE(cachedPerson);
                for (int e = 0; e < 2; ++e) {
                    CQorNormativePerformance performance(cachedPerson);
                    performance.SetExecuteNumber(e);
                    performance.SetPerformanceType(e ? QStringLiteral("EYES CLOSED") : QStringLiteral("EYES OPEN"));
                    performance.SetC95Area(100.0 + 10 * e + i);
                    performance.SetRQ(e ? 110 : 0);
                    performance.SetPersonAge(30 + i);
                    ASSERT_TRUE(manager.AddPerformance(&performance));
                }
            }
        }
    }

    int Rows(const char* table)
    {
        return QueryInt(*db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)).toUtf8().constData());
    }

    TempDir dir_;
    ScriptedPrompts* prompts_ = nullptr;
    std::unique_ptr<Prompts> previousPrompts_;
    std::unique_ptr<Clock> previousClock_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
};

}  // namespace

TEST_F(CQorNormativeManagerTest, EmptyDatabaseGetsTheTablesAndEmptyCaches)
{
    CQorNormativeManager manager(db_.get());
    for (const char* table : {"BalanceNormativeTypes", "BalanceNormativeGroups", "BalanceNormativePersons",
                              "BalanceNormativePerformances"})
        EXPECT_EQ(db_->IsTableMissing(table), 0) << table;
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(manager.FirstGroup(), nullptr);
    EXPECT_EQ(manager.FirstType(), nullptr);
    EXPECT_EQ(manager.GetGroupCount(), 0u);
    EXPECT_TRUE(manager.DeleteAll());
}

TEST_F(CQorNormativeManagerTest, TypesAreWalkedByIdAndCachedApartFromTheArgument)
{
    CQorNormativeManager manager(db_.get());
    CQorNormativeType beta;
    beta.SetName(QStringLiteral("beta"));
    CQorNormativeType alpha;
    alpha.SetName(QStringLiteral("Alpha"));
    ASSERT_TRUE(manager.AddType(&beta));
    ASSERT_TRUE(manager.AddType(&alpha));
    EXPECT_EQ(beta.GetID(), 1);
    EXPECT_EQ(alpha.GetID(), 2);

    for (int pass = 0; pass < 2; ++pass) {
        CQorNormativeType* first = manager.FirstType();
        ASSERT_TRUE(first);
        EXPECT_NE(first, &beta);
        EXPECT_EQ(first->GetName(), QStringLiteral("beta"));
        CQorNormativeType* second = manager.NextType();
        ASSERT_TRUE(second);
        EXPECT_EQ(second->GetName(), QStringLiteral("Alpha"));
        EXPECT_EQ(manager.NextType(), nullptr);
        EXPECT_EQ(manager.NextType(), nullptr);
        ASSERT_TRUE(manager.Reload());
    }
}

TEST_F(CQorNormativeManagerTest, PersonsLandInTheGroupTheirLinkNames)
{
    CQorNormativeManager manager(db_.get());
    CQorNormativeType type;
    ASSERT_TRUE(manager.AddType(&type));
    CQorNormativeGroup callers;
    callers.SetName(QStringLiteral("Elderly"));
    callers.SetType(manager.FirstType());
    CQorNormativeGroup* cached = manager.AddGroup(&callers);
    ASSERT_TRUE(cached);
    EXPECT_NE(cached, &callers);
    EXPECT_EQ(callers.GetID(), 1);
    EXPECT_EQ(cached->GetID(), 1);
    EXPECT_DOUBLE_EQ(callers.GetCreated(), 45352.5);
    EXPECT_DOUBLE_EQ(cached->GetCreated(), 45352.5);

    CQorNormativePerson person(&callers);
    CQorNormativePerson* stored = manager.AddPerson(&person);
    ASSERT_TRUE(stored);
    EXPECT_EQ(callers.GetPersonCount(), 1u);
    EXPECT_EQ(stored, &callers.GetPersons().front());
    EXPECT_EQ(cached->GetPersonCount(), 0u);

    ASSERT_TRUE(manager.Reload());
    ASSERT_TRUE(manager.FirstGroup());
    EXPECT_EQ(manager.FirstGroup()->GetPersonCount(), 1u);
}

TEST_F(CQorNormativeManagerTest, PerformanceOfACachedPersonShowsAtOnce)
{
    CQorNormativeManager manager(db_.get());
    Fill(manager, QStringLiteral("A"), 1, 1);
    CQorNormativePerson* person = manager.FirstGroup()->GetFirstPerson();
    ASSERT_TRUE(person);
    ASSERT_EQ(person->GetPerformanceCount(), 2u);
    EXPECT_EQ(person->GetFirstPerformance()->GetPerformanceType(), QStringLiteral("EYES OPEN"));
    EXPECT_EQ(person->GetNextPerformance()->GetRQ(), 110);
}

TEST_F(CQorNormativeManagerTest, AnswersTheSameAfterAReloadAndAfterARestart)
{
    QStringList before;
    {
        CQorNormativeManager manager(db_.get());
        Fill(manager, QStringLiteral("Adults"), 2, 3);
        Fill(manager, QStringLiteral("Children"), 1, 2);
        before = Snapshot(manager);
        ASSERT_TRUE(manager.Reload());
        EXPECT_EQ(Snapshot(manager), before);
    }
    EXPECT_EQ(before.filter(QStringLiteral("unlinked")), QStringList());
    EXPECT_EQ(before.filter(QStringLiteral("foreign")), QStringList());
    EXPECT_EQ(before.filter(QStringLiteral("performance ")).size(), 16);

    db_ = OpenTestDatabase(dir_.file("qor.s3db"));
    CQorNormativeManager restarted(db_.get());
    EXPECT_EQ(Snapshot(restarted), before);
}

TEST_F(CQorNormativeManagerTest, DeleteAllEmptiesTablesAndCachesAndIdsStartAgain)
{
    CQorNormativeManager manager(db_.get());
    Fill(manager, QStringLiteral("A"), 2, 2);
    ASSERT_TRUE(manager.DeleteAll());
    EXPECT_EQ(manager.FirstGroup(), nullptr);
    EXPECT_EQ(manager.FirstType(), nullptr);
    for (const char* table : {"BalanceNormativeTypes", "BalanceNormativeGroups", "BalanceNormativePersons",
                              "BalanceNormativePerformances"})
        EXPECT_EQ(Rows(table), 0) << table;
    ASSERT_TRUE(manager.Reload());
    EXPECT_TRUE(Snapshot(manager).isEmpty());
    CQorNormativeType type;
    ASSERT_TRUE(manager.AddType(&type));
    EXPECT_EQ(type.GetID(), 1);
}

TEST_F(CQorNormativeManagerTest, DeleteAllStopsWhenATypeCannotBeDeleted)
{
    CQorNormativeManager manager(db_.get());
    Fill(manager, QStringLiteral("A"), 1, 1);
    ASSERT_TRUE(ExecSql(*db_, "CREATE TRIGGER keep_types BEFORE DELETE ON BalanceNormativeTypes "
                              "BEGIN SELECT RAISE(ABORT, 'types are kept'); END;"));
    EXPECT_FALSE(manager.DeleteAll());
    EXPECT_EQ(manager.FirstGroup(), nullptr);
    ASSERT_TRUE(manager.FirstType());
    EXPECT_EQ(Rows("BalanceNormativeTypes"), 1);
    ASSERT_EQ(prompts_->shown().size(), 1u);
    EXPECT_TRUE(prompts_->shown().front().text.contains("types are kept"));
}

TEST_F(CQorNormativeManagerTest, DeletedTypeIsNoLongerNamedByGroups)
{
    CQorNormativeManager manager(db_.get());
    Fill(manager, QStringLiteral("A"), 1, 0);
    ASSERT_TRUE(manager.DeleteType(manager.FirstType()));
    EXPECT_EQ(manager.FirstType(), nullptr);
    EXPECT_EQ(manager.FirstGroup()->GetType(), nullptr);
}

TEST_F(CQorNormativeManagerTest, FailedInsertIsNotCached)
{
    CQorNormativeManager manager(db_.get());
    CQorNormativeGroup untyped;
    EXPECT_EQ(manager.AddGroup(&untyped), nullptr);
    EXPECT_EQ(manager.GetGroupCount(), 0u);
    CQorNormativePerson orphan;
    EXPECT_EQ(manager.AddPerson(&orphan), nullptr);
    CQorNormativePerformance ownerless;
    EXPECT_FALSE(manager.AddPerformance(&ownerless));
}

TEST_F(CQorNormativeManagerTest, PersonAgeUpgradeIsReportedOnce)
{
    ASSERT_TRUE(ExecSql(*db_, "CREATE TABLE BalanceNormativePerformances ( ID integer primary key not null, "
                              "PersonID integer, MeasurementTime integer, ExecuteNumber integer, ExecuteCount integer, "
                              "SamplingRate integer, TraceLength double, C95Area double, STDVelocity double, "
                              "LWeightDist double, RWeightDist double, XMin double, XMax double, XMean double, "
                              "XSTDev double, YMin double, YMax double, YMean double, YSTDev double, "
                              "PerformanceType text, RQ integer);"));
    CQorNormativeManager manager(db_.get());
    EXPECT_FALSE(manager.UpgradePerformanceTable());
    EXPECT_TRUE(manager.UpgradePerformanceTable());
}

TEST_F(CQorNormativeManagerTest, TransactionBracketReportsTheEngineCodes)
{
    CQorNormativeManager manager(db_.get());
    EXPECT_EQ(manager.BeginTransaction(), SQLITE_OK);
    EXPECT_EQ(manager.BeginTransaction(), SQLITE_ERROR);
    Fill(manager, QStringLiteral("A"), 1, 1);
    EXPECT_TRUE(db_->InTransaction());
    EXPECT_EQ(manager.EndTransaction(), SQLITE_OK);
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(Rows("BalanceNormativePerformances"), 2);
}

class CQorNormativeManagerReplaceTest : public CQorNormativeManagerTest {
protected:
    void SetUp() override
    {
        CQorNormativeManagerTest::SetUp();
        manager_ = std::make_unique<CQorNormativeManager>(db_.get());
        Fill(*manager_, QStringLiteral("Old"), 3, 1);
        old_ = Snapshot(*manager_);
    }
    void TearDown() override
    {
        manager_.reset();
        CQorNormativeManagerTest::TearDown();
    }

    // The old data is still what the manager answers, and what the tables hold.
    void ExpectOldDataKept()
    {
        EXPECT_EQ(Snapshot(*manager_), old_);
        CQorNormativeManager fresh(db_.get());
        EXPECT_EQ(Snapshot(fresh), old_);
    }

    std::unique_ptr<CQorNormativeManager> manager_;
    QStringList old_;
};

TEST_F(CQorNormativeManagerReplaceTest, ShippedSetReplacesTheOldOne)
{
    auto shippedDb = OpenTestDatabase(dir_.file("default.s3db"));
    CQorNormativeManager shipped(shippedDb.get());
    Fill(shipped, QStringLiteral("New"), 2, 2);
    ASSERT_TRUE(shipped.Reload());
    const QStringList shippedBefore = Snapshot(shipped);

    ASSERT_TRUE(manager_->ReplaceWith(shipped));
    EXPECT_EQ(Snapshot(shipped), shippedBefore);
    const QStringList now = Snapshot(*manager_);
    EXPECT_EQ(now.filter(QStringLiteral("Old")), QStringList());
    EXPECT_EQ(now.filter(QStringLiteral("group ")).size(), 2);
    EXPECT_EQ(now.filter(QStringLiteral("person ")).size(), 4);
    EXPECT_EQ(now.filter(QStringLiteral("performance ")).size(), 8);
    EXPECT_EQ(now.filter(QStringLiteral("unlinked")), QStringList());
    EXPECT_EQ(now.filter(QStringLiteral("foreign")), QStringList());
    EXPECT_EQ(Rows("BalanceNormativeTypes"), 1);
    EXPECT_EQ(Rows("BalanceNormativeGroups"), 2);
    EXPECT_EQ(Rows("BalanceNormativePersons"), 4);
    EXPECT_EQ(Rows("BalanceNormativePerformances"), 8);
    // Every performance row names a stored person, every person a stored group.
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativePerformances WHERE PersonID NOT IN "
                             "(SELECT ID FROM BalanceNormativePersons)"),
              0);
    EXPECT_EQ(QueryInt(*db_, "SELECT COUNT(*) FROM BalanceNormativePersons WHERE GroupID NOT IN "
                             "(SELECT ID FROM BalanceNormativeGroups)"),
              0);
}

TEST_F(CQorNormativeManagerReplaceTest, EmptyOrUnreadableShippedSetKeepsTheOldOne)
{
    auto emptyDb = OpenTestDatabase(dir_.file("empty.s3db"));
    CQorNormativeManager empty(emptyDb.get());
    EXPECT_FALSE(manager_->ReplaceWith(empty));
    ExpectOldDataKept();

    // A shipped set whose groups read but whose persons cannot be read.
    auto brokenDb = OpenTestDatabase(dir_.file("broken.s3db"));
    {
        CQorNormativeManager writer(brokenDb.get());
        Fill(writer, QStringLiteral("New"), 1, 1);
    }
    ASSERT_TRUE(ExecSql(*brokenDb, "DROP TABLE BalanceNormativePersons;"));
    ASSERT_TRUE(ExecSql(*brokenDb, "CREATE VIEW BalanceNormativePersons AS SELECT 1 AS ID, 1 AS GroupID, 'F' AS Sex, "
                                   "0.0 AS DateOfBirth, 170 AS Height, abs(-9223372036854775807 - 1) AS Weight, "
                                   "0.0 AS Created, '' AS AdditionalInfo;"));
    CQorNormativeManager broken(brokenDb.get());
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_EQ(broken.GetGroupCount(), 1u);
    EXPECT_FALSE(manager_->ReplaceWith(broken));
    ExpectOldDataKept();
}

TEST_F(CQorNormativeManagerReplaceTest, FailedWriteRollsTheWholeReplacementBack)
{
    auto shippedDb = OpenTestDatabase(dir_.file("default.s3db"));
    CQorNormativeManager shipped(shippedDb.get());
    Fill(shipped, QStringLiteral("New"), 2, 2);
    ASSERT_TRUE(ExecSql(*db_, "CREATE TRIGGER full_disk BEFORE INSERT ON BalanceNormativePerformances "
                              "WHEN (SELECT COUNT(*) FROM BalanceNormativePerformances) >= 3 "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    EXPECT_FALSE(manager_->ReplaceWith(shipped));
    EXPECT_FALSE(db_->InTransaction());
    ExpectOldDataKept();
}

TEST_F(CQorNormativeManagerReplaceTest, FailedReplacementInsideTheCallersTransactionUndoesOnlyItself)
{
    auto shippedDb = OpenTestDatabase(dir_.file("default.s3db"));
    CQorNormativeManager shipped(shippedDb.get());
    Fill(shipped, QStringLiteral("New"), 1, 1);
    ASSERT_TRUE(ExecSql(*db_, "CREATE TRIGGER full_disk BEFORE INSERT ON BalanceNormativePerformances "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    ASSERT_EQ(manager_->BeginTransaction(), SQLITE_OK);
    EXPECT_FALSE(manager_->ReplaceWith(shipped));
    EXPECT_TRUE(db_->InTransaction());
    EXPECT_EQ(manager_->EndTransaction(), SQLITE_OK);
    ExpectOldDataKept();
}

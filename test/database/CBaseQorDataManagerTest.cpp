#include "database/BaseQorEventListener.h"
#include "database/CBaseQorDataManager.h"
#include "database/DataChangeObserver.h"
#include "database/DatabaseEvents.h"

#include "DataManagerTestSupport.h"
#include "DatabaseTestSupport.h"
#include "support/TempDir.h"

namespace {

// Also notes whom it lets go, by last name.
class TestDataManager : public StubDataManager {
public:
    using StubDataManager::StubDataManager;

    QStringList released;

protected:
    void BeforePersonReleased(CQorPerson* person) override { released << person->GetLastName(); }
};

class RecordingObserver : public DataChangeObserver {
public:
    void OnGroupAdded(CQorGroup* g) override { calls << "group added " + g->GetName(); }
    void OnGroupDeleted(CQorGroup* g) override
    {
        calls << QStringLiteral("group deleted %1 with %2").arg(g->GetName()).arg(g->GetPersonCount());
    }
    void OnGroupChanged(CQorGroup* g) override { calls << "group changed " + g->GetName(); }
    void OnPersonAdded(CQorPerson* p) override { calls << "person added " + p->GetLastName() + " in " + p->GetGroup()->GetName(); }
    void OnPersonDeleted(CQorPerson* p) override { calls << "person deleted " + p->GetLastName(); }
    void OnPersonChanged(CQorPerson* p) override { calls << "person changed " + p->GetLastName() + " in " + p->GetGroup()->GetName(); }
    QStringList calls;
};

class CBaseQorDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    void TearDown() override { manager_.reset(); }

    void Build(bool listen = true)
    {
        manager_.reset();
        auto db = OpenTestDatabase(path());
        CQorDatabase_SQLite* raw = db.get();
        manager_ = std::make_unique<TestDataManager>(&observer_, std::move(db), listen);
        if (listen)
            DatabaseEvents::Instance().Start(raw);
    }
    QString path() const { return dir_.file("qor.s3db"); }
    CQorDatabase_SQLite& db() { return *manager_->GetDatabase(); }

    CQorGroup* AddGroup(const QString& name) { return AddNamedGroup(*manager_, name); }
    CQorPerson* AddPerson(CQorGroup* group, const QString& lastName)
    {
        return AddNamedPerson(*manager_, group, lastName);
    }
    std::unique_ptr<CQorDatabase_SQLite> OtherWriter() { return OpenTestDatabase(path()); }
    static void Pump() { DatabaseEvents::Instance().ProcessEvents(); }

    TempDir dir_;
    PromptRecorder prompts_;
    RecordingObserver observer_;
    std::unique_ptr<TestDataManager> manager_;
};

}  // namespace

TEST_F(CBaseQorDataManagerTest, ANewDatabaseGivesAnEmptyCache)
{
    EXPECT_EQ(db().IsTableMissing("Groups"), 0);
    EXPECT_EQ(db().IsTableMissing("Persons"), 0);
    EXPECT_EQ(manager_->FirstGroup(), nullptr);
    EXPECT_EQ(manager_->CountPersons(nullptr), 0);
    EXPECT_EQ(DatabaseEvents::Instance().CountRegistrations(manager_->GetListener()), 6u);
}

TEST_F(CBaseQorDataManagerTest, OwnInsertsAreCachedOnceDespiteTheirEvents)
{
    CQorGroup* group = AddGroup(QStringLiteral("g"));
    ASSERT_TRUE(group);
    ASSERT_TRUE(AddPerson(group, QStringLiteral("p")));
    Pump();
    EXPECT_EQ(manager_->GetGroups().size(), 1u);
    EXPECT_EQ(manager_->CountPersons(nullptr), 1);
    EXPECT_TRUE(observer_.calls.isEmpty());
}

TEST_F(CBaseQorDataManagerTest, TheCacheFollowsAnotherWriter)
{
    CQorGroup* a = AddGroup(QStringLiteral("A"));
    CQorGroup* b = AddGroup(QStringLiteral("B"));
    auto other = OtherWriter();
    ExecSql(*other, QStringLiteral("INSERT INTO Groups (ID, Name) VALUES (50, 'C');"
                                   "INSERT INTO Persons (ID, LastName, GroupID) VALUES (60, 'new', %1);"
                                   "INSERT INTO Persons (ID, LastName, GroupID) VALUES (61, 'stray', 999);")
                        .arg(a->GetID())
                        .toUtf8()
                        .constData());
    Pump();
    ASSERT_TRUE(manager_->FindGroup(50));
    ASSERT_TRUE(manager_->FindPerson(60));
    EXPECT_EQ(manager_->FindPerson(60)->GetGroup(), a);
    EXPECT_FALSE(manager_->FindPerson(61));
    EXPECT_EQ(observer_.calls, (QStringList{"group added C", "person added new in A"}));

    observer_.calls.clear();
    ExecSql(*other, QStringLiteral("UPDATE Persons SET GroupID = %1, LastName = 'moved' WHERE ID = 60;"
                                   "UPDATE Groups SET Name = 'C2' WHERE ID = 50;")
                        .arg(b->GetID())
                        .toUtf8()
                        .constData());
    Pump();
    EXPECT_EQ(a->GetPersonCount(), 0u);
    ASSERT_EQ(b->GetPersonCount(), 1u);
    EXPECT_EQ(manager_->FindPerson(60)->GetGroup(), b);
    EXPECT_EQ(observer_.calls, (QStringList{"person changed moved in B", "group changed C2"}));

    observer_.calls.clear();
    ExecSql(*other, "DELETE FROM Persons WHERE ID = 60;");
    Pump();
    EXPECT_FALSE(manager_->FindPerson(60));
    EXPECT_EQ(observer_.calls, (QStringList{"person deleted moved"}));
    EXPECT_EQ(manager_->released, (QStringList{"moved"}));
}

TEST_F(CBaseQorDataManagerTest, AGroupDeletedElsewhereTellsAboutItsPersonsBeforeReleasingThem)
{
    CQorGroup* group = AddGroup(QStringLiteral("G"));
    AddPerson(group, QStringLiteral("one"));
    AddPerson(group, QStringLiteral("two"));
    const int id = group->GetID();
    auto other = OtherWriter();
    // The other program deletes only the group row; its persons' rows stay behind.
    ExecSql(*other, QStringLiteral("DELETE FROM Groups WHERE ID = %1;").arg(id).toUtf8().constData());
    Pump();
    EXPECT_FALSE(manager_->FindGroup(id));
    EXPECT_EQ(observer_.calls, (QStringList{"person deleted one", "person deleted two", "group deleted G with 0"}));
    EXPECT_EQ(manager_->released, (QStringList{"one", "two"}));
}

TEST_F(CBaseQorDataManagerTest, DeletingAGroupDeletesItsPersonsFirst)
{
    CQorGroup* group = AddGroup(QStringLiteral("G"));
    for (const char* name : {"a", "b", "c"})
        AddPerson(group, QString::fromLatin1(name));
    AddGroup(QStringLiteral("keep"));
    ASSERT_TRUE(manager_->DeleteGroup(group));
    EXPECT_EQ(manager_->GetGroups().size(), 1u);
    EXPECT_EQ(manager_->CountPersons(nullptr), 0);
    EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Persons"), 0);
    EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Groups"), 1);
    EXPECT_EQ(manager_->released.size(), 3);
}

TEST_F(CBaseQorDataManagerTest, AGroupWhosePersonKeepsTestsIsKeptWhole)
{
    CQorGroup* group = AddGroup(QStringLiteral("G"));
    AddPerson(group, QStringLiteral("a"));
    AddPerson(group, QStringLiteral("b"));
    manager_->testsDeletable = false;
    EXPECT_FALSE(manager_->DeleteGroup(group));
    EXPECT_EQ(prompts_.texts(), (QStringList{"Some person's tests were unable to remove.\nRemoving person aborted!"}));
    EXPECT_EQ(group->GetPersonCount(), 2u);
    EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Persons"), 2);
    EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Groups"), 1);
}

TEST_F(CBaseQorDataManagerTest, FailedWritesLeaveCacheAndFileUnchanged)
{
    CQorGroup* group = AddGroup(QStringLiteral("G"));
    CQorPerson* person = AddPerson(group, QStringLiteral("p"));
    ASSERT_TRUE(person);
    ExecSql(db(), "CREATE UNIQUE INDEX CustomIDs ON Persons(CustomID);");

    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    std::unique_ptr<CQorDatabase_SQLite> other;
    const Case cases[] = {
        {"read-only", [&] { ExecSql(db(), "PRAGMA query_only = 1;"); }, [&] { ExecSql(db(), "PRAGMA query_only = 0;"); }},
        {"locked",
         [&] {
             other = OtherWriter();
             ExecSql(*other, "BEGIN EXCLUSIVE;");
             ShortenBusyWait(db());
         },
         [&] {
             ExecSql(*other, "ROLLBACK;");
             other.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prompts_.clear();
        c.arrange();
        CQorGroup newGroup;
        newGroup.SetName(QStringLiteral("new"));
        EXPECT_EQ(manager_->AddGroup(&newGroup), nullptr);
        EXPECT_EQ(newGroup.GetID(), -1);
        CQorPerson newPerson(group);
        newPerson.SetLastName(QStringLiteral("new"));
        EXPECT_EQ(manager_->AddPerson(&newPerson), nullptr);
        EXPECT_EQ(newPerson.GetID(), -1);
        person->SetLastName(QStringLiteral("changed"));
        EXPECT_FALSE(manager_->UpdatePerson(person));
        EXPECT_FALSE(manager_->DeletePerson(person));
        EXPECT_FALSE(manager_->DeleteGroup(group));
        EXPECT_FALSE(prompts_.texts().isEmpty());
        c.undo();
        person->SetLastName(QStringLiteral("p"));
        EXPECT_EQ(manager_->GetGroups().size(), 1u);
        EXPECT_EQ(group->GetPersonCount(), 1u);
        EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Groups"), 1);
        EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Persons WHERE LastName = 'p'"), 1);
        EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Persons"), 1);
    }

    // A duplicate in a unique column: the engine refuses, nothing is cached.
    CQorPerson first(group);
    first.SetCustomID(QStringLiteral("dup"));
    ASSERT_TRUE(manager_->AddPerson(&first));
    prompts_.clear();
    CQorPerson second(group);
    second.SetCustomID(QStringLiteral("dup"));
    EXPECT_EQ(manager_->AddPerson(&second), nullptr);
    ASSERT_EQ(prompts_.texts().size(), 1);
    EXPECT_TRUE(prompts_.texts().front().contains(QStringLiteral("UNIQUE")));
    EXPECT_EQ(group->GetPersonCount(), 2u);
    EXPECT_EQ(QueryInt(db(), "SELECT COUNT(*) FROM Persons"), 2);
}

TEST_F(CBaseQorDataManagerTest, MatchingIgnoresCreatedImportIDAndCustomID)
{
    CQorGroup* group = AddGroup(QStringLiteral("G"));
    group->SetContactPhone(QStringLiteral("123"));
    CQorPerson person(group);
    person.SetLastName(QStringLiteral("Same"));
    person.SetHeight(180);
    person.SetCustomID(QStringLiteral("A"));
    CQorPerson* stored = manager_->AddPerson(&person);

    CQorPerson twin(group);
    twin.SetLastName(QStringLiteral("Same"));
    twin.SetHeight(180);
    twin.SetCustomID(QStringLiteral("B"));
    twin.SetImportID(QStringLiteral("7"));
    twin.SetCreated(5.0);
    EXPECT_EQ(manager_->FindMatchingPerson(&twin), stored);
    EXPECT_EQ(twin.GetID(), stored->GetID());
    twin.SetHeight(181);
    EXPECT_EQ(manager_->FindMatchingPerson(&twin), nullptr);

    CQorGroup lookalike;
    lookalike.SetName(QStringLiteral("G"));
    EXPECT_FALSE(manager_->FindMatchingGroup(&lookalike));
    lookalike.SetContactPhone(QStringLiteral("123"));
    lookalike.SetCreated(9.0);
    EXPECT_TRUE(manager_->FindMatchingGroup(&lookalike));
    EXPECT_EQ(lookalike.GetID(), group->GetID());
}

TEST_F(CBaseQorDataManagerTest, ReloadReplacesTheListenerAndReadsTheFileAgain)
{
    CQorGroup* group = AddGroup(QStringLiteral("O'Hara \"x\"; DROP TABLE Groups"));
    AddPerson(group, QStringLiteral("Smith'); --"));
    const BaseQorEventListener* old = manager_->GetListener();
    ASSERT_TRUE(manager_->ReloadGroups());
    EXPECT_EQ(DatabaseEvents::Instance().CountRegistrations(old == manager_->GetListener() ? nullptr : old), 0u);
    EXPECT_EQ(DatabaseEvents::Instance().CountRegistrations(manager_->GetListener()), 6u);
    CQorGroup* reloaded = manager_->FirstGroup();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetName(), QStringLiteral("O'Hara \"x\"; DROP TABLE Groups"));
    ASSERT_EQ(reloaded->GetPersonCount(), 1u);
    EXPECT_EQ(reloaded->GetFirstPerson()->GetLastName(), QStringLiteral("Smith'); --"));
    EXPECT_EQ(manager_->NextGroup(), nullptr);
    EXPECT_EQ(manager_->CountCustomID(QString()), 1);
}

TEST_F(CBaseQorDataManagerTest, AManagerThatDoesNotListenRegistersNothing)
{
    Build(false);
    EXPECT_FALSE(manager_->IsListening());
    EXPECT_EQ(manager_->GetListener(), nullptr);
}

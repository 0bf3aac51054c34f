#include "database/mappers/CQorBDataManagerTest.h"

namespace {

class DataManagerRecordsTest : public DataManagerTest {
protected:
    void SetUp() override
    {
        DataManagerTest::SetUp();
        Start();
        group_ = AddGroup(QStringLiteral("Clinic"));
        anna_ = AddPerson(group_, QStringLiteral("Aalto"));
    }

    CQorTraining* AddTraining(const QString& name)
    {
        CQorTraining training(anna_);
        training.SetTrainingName(name);
        training.SetResult(5.0);
        training.SetDuration(60);
        return manager_->AddTraining(training);
    }

    CQorGroup* group_ = nullptr;
    CQorPerson* anna_ = nullptr;
};

// --- Web-service links and network caches ------------------------------------------------------

TEST_F(DataManagerRecordsTest, NewLinkCarriesItsRowIDAndCanBeDeletedAtOnce)
{
    ASSERT_TRUE(Exec("INSERT INTO QorGymDeckLinks (LocalID, GymDeckID) VALUES (900, 1)"));
    ASSERT_TRUE(Exec("DELETE FROM QorGymDeckLinks"));  // the engine never gives row 1 again
    CQorGymDeckLink link;
    link.SetLocalID(anna_->GetID());
    link.SetGymDeckID(4711);
    ASSERT_TRUE(manager_->AddGymDeckLink(link));
    const int rowID = QueryInt(QStringLiteral("SELECT ID FROM QorGymDeckLinks"));
    EXPECT_EQ(link.GetID(), rowID);
    EXPECT_NE(rowID, 1);
    CQorGymDeckLink found;
    ASSERT_TRUE(manager_->GetGymDeckLinkOfPerson(anna_->GetID(), found));
    EXPECT_EQ(found.GetID(), rowID);
    EXPECT_TRUE(manager_->FindGymDeckLink(4711));

    // Before the insert event arrives, deleting the person removes that very row.
    ASSERT_TRUE(manager_->DeletePersonGymDeckLink(anna_));
    EXPECT_EQ(Count("QorGymDeckLinks"), 0);
    EXPECT_FALSE(manager_->FindGymDeckLink(4711));
    EXPECT_TRUE(manager_->DeletePersonGymDeckLink(anna_)) << "a person without a link";
}

TEST_F(DataManagerRecordsTest, LinkThatCannotBeDeletedStaysCachedAndKeepsThePerson)
{
    CQorGymDeckLink link;
    link.SetLocalID(anna_->GetID());
    link.SetGymDeckID(12);
    ASSERT_TRUE(manager_->AddGymDeckLink(link));
    ASSERT_TRUE(Exec("CREATE TRIGGER keep BEFORE DELETE ON QorGymDeckLinks BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    EXPECT_FALSE(manager_->DeletePersonGymDeckLink(anna_));
    EXPECT_TRUE(manager_->FindGymDeckLink(12));
    EXPECT_FALSE(manager_->DeletePerson(anna_));
    EXPECT_EQ(Count("Persons"), 1);
}

TEST_F(DataManagerRecordsTest, ReceivedItemUnderAStoredKeyReplacesValueButKeepsTheStoredTimestamp)
{
    NetworkCacheItem first;
    first.SetKey("equipment");
    first.SetValue("{\"a\":1}");
    first.SetTimestamp(100.0);
    ASSERT_TRUE(manager_->PutReceivedCacheItem(first));
    NetworkCacheItem second(first);
    second.SetValue("{\"a\":2}");
    second.SetTimestamp(200.0);
    ASSERT_TRUE(manager_->PutReceivedCacheItem(second));

    EXPECT_EQ(Count("NetworkCache"), 1);
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT Value FROM NetworkCache")), QByteArray("{\"a\":2}"));
    EXPECT_EQ(QueryBytes(QStringLiteral("SELECT Timestamp FROM NetworkCache")).toDouble(), 100.0);
    NetworkCacheItem read;
    ASSERT_TRUE(manager_->GetReceivedCacheItem("equipment", read));
    EXPECT_EQ(read.GetValue(), QByteArray("{\"a\":2}"));
    EXPECT_EQ(read.GetTimestamp(), 200.0);

    NetworkCacheItem untouched;
    untouched.SetValue("kept");
    EXPECT_FALSE(manager_->GetReceivedCacheItem("never", untouched));
    EXPECT_EQ(untouched.GetValue(), QByteArray("kept"));
}

TEST_F(DataManagerRecordsTest, SendItemsMirrorTheirTable)
{
    NetworkCacheItem request;
    request.SetKey("visit:1");
    request.SetValue("{}");
    ASSERT_TRUE(manager_->PutSendCacheItem(request));
    NetworkCacheItem again(request);
    again.SetFlag(true);
    ASSERT_TRUE(manager_->PutSendCacheItem(again));
    // Every request kept as written: the cache holds what the table holds.
    EXPECT_EQ(int(manager_->GetSendCache().size()), Count("NetworkSendCache"));
    for (const auto& [key, item] : manager_->SnapshotSendCache())
        ASSERT_TRUE(manager_->RemoveSendCacheItem(item)) << key.constData();
    EXPECT_EQ(Count("NetworkSendCache"), 0);
    EXPECT_TRUE(manager_->GetSendCache().empty());

    ASSERT_TRUE(Exec("INSERT INTO NetworkSendCache (Key, Value, Timestamp) VALUES ('stray', '{}', '1')"));
    NetworkCacheItem stray;
    stray.SetKey("stray");
    EXPECT_FALSE(manager_->RemoveSendCacheItem(stray)) << "not cached";
    EXPECT_EQ(Count("NetworkSendCache"), 0) << "but its row is deleted";
}

// --- Default protocol ----------------------------------------------------------------------------

TEST_F(DataManagerRecordsTest, DefaultProtocolIsCreatedOnceWithItsFourTypes)
{
    ASSERT_TRUE(manager_->EnsureDefaultProtocol());
    ASSERT_TRUE(manager_->EnsureDefaultProtocol());
    const QStringList names{QStringLiteral("Eyes Open"), QStringLiteral("Eyes Closed"), QStringLiteral("EO OLS"),
                            QStringLiteral("EC OLS")};
    int id = 1;
    for (CQorBPerformanceType* type = manager_->FirstPerformanceType(); type; type = manager_->NextPerformanceType()) {
        EXPECT_EQ(type->GetID(), id);
        EXPECT_EQ(type->GetName(), names.value(id - 1));
        ++id;
    }
    EXPECT_EQ(id, 5);
    EXPECT_EQ(manager_->FindPerformanceTypeByName(QStringLiteral("Eyes Open"))->GetInstructions(),
              QStringLiteral("Stay stil with your eyes open."));
    EXPECT_EQ(Count("BalanceProtocols"), 1);
    CQorBProtocol* work = manager_->FirstProtocol();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->GetName(), QStringLiteral("Work"));
    EXPECT_EQ(work->GetAuthor(), QStringLiteral("Sarnok"));
    EXPECT_EQ(work->GetDescription(), QStringLiteral("Work protocol for working adults"));
    EXPECT_EQ(work->GetMeasureTime(), 45);
    EXPECT_EQ(work->GetSampleFrequency(), 200);
    EXPECT_TRUE(work->GetHasBPerfs());
    int number = 0;
    for (CQorBPerformance* step = work->GetFirstPerformance(); step; step = work->GetNextPerformance(), ++number) {
        EXPECT_EQ(step->GetExecuteNumber(), number);
        EXPECT_EQ(step->GetName(), names.value(number));
        EXPECT_EQ(step->GetPerformanceType(), manager_->FindPerformanceTypeByName(names.value(number)));
    }
    EXPECT_EQ(number, 4);
    EXPECT_EQ(Count("BalanceProtocolPerformances"), 4);

    // The next start finds everything in place.
    manager_.reset();
    ASSERT_TRUE(Start().EnsureDefaultProtocol());
    EXPECT_EQ(Count("BalanceProtocols"), 1);
    EXPECT_EQ(Count("BalanceProtocolPerformanceTypes"), 4);
}

TEST_F(DataManagerRecordsTest, DefaultProtocolUsesExistingTypesAndIgnoresOtherAuthors)
{
    CQorBPerformanceType open;
    open.SetName(QStringLiteral("Eyes Open"));
    open.SetInstructions(QStringLiteral("Look ahead."));
    ASSERT_NE(manager_->AddPerformanceType(open), nullptr);
    CQorBProtocol theirs;
    theirs.SetName(QStringLiteral("Work"));
    theirs.SetAuthor(QStringLiteral("Someone"));
    ASSERT_NE(manager_->AddProtocol(theirs), nullptr);

    ASSERT_TRUE(manager_->EnsureDefaultProtocol());
    EXPECT_EQ(Count("BalanceProtocols"), 2);
    EXPECT_EQ(Count("BalanceProtocolPerformanceTypes"), 4);
    CQorBProtocol* work = manager_->FindProtocol(2);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->GetFirstPerformance()->GetInstructions(), QStringLiteral("Look ahead."));
}

TEST_F(DataManagerRecordsTest, DefaultProtocolIsNotCreatedWithoutItsTypes)
{
    ASSERT_TRUE(Exec("CREATE TRIGGER no_types BEFORE INSERT ON BalanceProtocolPerformanceTypes "
                     "WHEN NEW.Name = 'EO OLS' BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    EXPECT_FALSE(manager_->EnsureDefaultProtocol());
    EXPECT_EQ(Count("BalanceProtocols"), 0);
}

// --- Lookups, counts, login ----------------------------------------------------------------

TEST_F(DataManagerRecordsTest, PersonIsFoundByTheTextOfItsID)
{
    for (int i = 0; i < 12; ++i)
        AddPerson(group_, QStringLiteral("P%1").arg(i));
    const struct {
        QString text;
        bool found;
    } cases[] = {{QStringLiteral("12"), true}, {QStringLiteral(" 12 "), true}, {QStringLiteral("abc"), false},
                 {QString(), false},           {QStringLiteral("12x"), false}, {QStringLiteral("99"), false}};
    for (const auto& c : cases) {
        CQorPerson* person = manager_->FindPersonByIDText(c.text);
        EXPECT_EQ(person != nullptr, c.found) << qPrintable(c.text);
        if (person) {
            EXPECT_EQ(person->GetID(), 12);
        }
    }
}

TEST_F(DataManagerRecordsTest, TestAndTrainingNamesMatchExactly)
{
    CQorBProtocol* protocol = AddProtocol(QStringLiteral("P"));
    StoreTest(anna_, protocol, QStringLiteral("Morning"));
    AddTraining(QStringLiteral("Chase"));
    EXPECT_TRUE(manager_->PersonHasTestNamed(anna_, QStringLiteral("Morning")));
    EXPECT_FALSE(manager_->PersonHasTestNamed(anna_, QStringLiteral("morning")));
    EXPECT_TRUE(manager_->PersonHasTrainingNamed(anna_, QStringLiteral("Chase")));
    EXPECT_FALSE(manager_->PersonHasTrainingNamed(anna_, QStringLiteral("CHASE")));
    CQorPerson* bert = AddPerson(group_, QStringLiteral("Berg"));
    EXPECT_FALSE(manager_->PersonHasTestNamed(bert, QStringLiteral("Morning")));
    EXPECT_EQ(manager_->CountTests(nullptr, bert), 0);
    EXPECT_EQ(manager_->CountTests(group_, nullptr), 1);
    EXPECT_EQ(manager_->CountTrainings(nullptr, nullptr), 1);
    EXPECT_EQ(manager_->CountTestsOfProtocol(protocol), 1);
}

TEST_F(DataManagerRecordsTest, LoginComparesThePasswordExactly)
{
    User admin;
    ASSERT_TRUE(manager_->GetFirstUser(admin));
    EXPECT_EQ(admin.UserName, QStringLiteral("Administrator"));
    admin.UserPassword = QStringLiteral("Secret");
    ASSERT_TRUE(manager_->UpdateAdministrator(admin));
    ASSERT_TRUE(Exec("UPDATE BalanceUsers SET LastLogin = 1.0"));
    EXPECT_FALSE(manager_->CheckLogin(QStringLiteral("Administrator"), QStringLiteral("secret")));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT LastLogin FROM BalanceUsers")), 1) << "no stamp on a failed login";
    EXPECT_TRUE(manager_->CheckLogin(QStringLiteral("Administrator"), QStringLiteral("Secret")));
    EXPECT_NE(QueryInt(QStringLiteral("SELECT LastLogin FROM BalanceUsers")), 1);
}

TEST_F(DataManagerRecordsTest, ARenamedAdministratorStillReceivesLaterSaves)
{
    User admin;
    ASSERT_TRUE(manager_->GetFirstUser(admin));
    admin.UserName = QStringLiteral("Boss");
    ASSERT_TRUE(manager_->UpdateAdministrator(admin));
    admin.UserPassword = QStringLiteral("new");
    ASSERT_TRUE(manager_->UpdateAdministrator(admin));
    EXPECT_TRUE(manager_->CheckLogin(QStringLiteral("Boss"), QStringLiteral("new")));

    User reread;
    ASSERT_TRUE(manager_->GetFirstUser(reread));
    EXPECT_EQ(reread.UserName, QStringLiteral("Boss"));
}

TEST_F(DataManagerRecordsTest, SavingTheAdministratorWithoutItsRowReportsThatNothingChanged)
{
    ASSERT_TRUE(Exec("UPDATE BalanceUsers SET ID = 7"));
    User admin;
    admin.UserName = QStringLiteral("Administrator");
    EXPECT_FALSE(manager_->UpdateAdministrator(admin));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceUsers")), 1);
}

// --- Trainings, mazes, questionnaires --------------------------------------------------------

TEST_F(DataManagerRecordsTest, TrainingsAreKeptInTheOrderStoredAndDeletedOneByOne)
{
    EXPECT_EQ(manager_->FirstTrainingOfPerson(anna_), nullptr);
    CQorTraining* first = AddTraining(QStringLiteral("B"));
    CQorTraining* second = AddTraining(QStringLiteral("A"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager_->FirstTrainingOfPerson(anna_), first);
    EXPECT_EQ(manager_->NextTrainingOfPerson(), second);
    EXPECT_EQ(manager_->NextTrainingOfPerson(), nullptr);

    ASSERT_TRUE(manager_->DeleteTraining(*first));
    ASSERT_TRUE(manager_->DeleteTraining(*second));
    EXPECT_EQ(Count("BalanceTrainings"), 0);
    EXPECT_EQ(manager_->FirstTrainingOfPerson(anna_), nullptr);
    EXPECT_EQ(manager_->CountTrainings(nullptr, anna_), 0);
    EXPECT_TRUE(manager_->DeletePersonTrainings(anna_));
}

TEST_F(DataManagerRecordsTest, OneCachedMazeWalksOnce)
{
    CQorMaze maze;
    maze.SetName(QStringLiteral("Spiral"));
    maze.SetRows(2);
    maze.SetColumns(2);
    ASSERT_TRUE(manager_->AddMaze(maze));
    CQorMaze* cached = manager_->FirstMaze();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetID(), maze.GetID());
    EXPECT_EQ(manager_->NextMaze(), nullptr);
    ASSERT_TRUE(manager_->DeleteMaze(*cached));
    EXPECT_EQ(manager_->FirstMaze(), nullptr);
    EXPECT_EQ(Count("BalanceMazes"), 0);
}

TEST_F(DataManagerRecordsTest, QuestionnaireReadsAndSaves)
{
    CQorMedical medical(nullptr);
    EXPECT_FALSE(manager_->GetMedical(medical, anna_));
    EXPECT_EQ(medical.GetPerson(), nullptr);
    medical.SetPerson(anna_);
    ASSERT_TRUE(manager_->AddMedical(medical));
    CQorMedical read(nullptr);
    ASSERT_TRUE(manager_->GetMedical(read, anna_));
    EXPECT_EQ(read.GetID(), medical.GetID());

    CQorVestibular first(anna_);
    first.SetOccupation(QStringLiteral("Nurse"));
    ASSERT_TRUE(manager_->AddVestibular(first));
    CQorVestibular second(anna_);
    second.SetOccupation(QStringLiteral("Teacher"));
    ASSERT_TRUE(manager_->AddVestibular(second));
    CQorVestibular cached;
    ASSERT_TRUE(manager_->GetVestibular(cached, anna_));
    EXPECT_EQ(cached.GetOccupation(), QStringLiteral("Teacher"));
    EXPECT_EQ(Count("PersonVestibular"), 2);
    EXPECT_TRUE(manager_->HasVestibular(anna_));
    EXPECT_FALSE(manager_->HasDizziness(anna_));
}

TEST_F(DataManagerRecordsTest, WorkerGetsAnIndependentCopyOfAPersonsTests)
{
    CQorBProtocol* protocol = AddProtocol(QStringLiteral("P"));
    StoreTest(anna_, protocol, QStringLiteral("One"));
    std::vector<TestStub> snapshot = manager_->SnapshotTestsOfPerson(anna_);
    StoreTest(anna_, protocol, QStringLiteral("Two"));
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot.front().GetTestName(), QStringLiteral("One"));
    EXPECT_EQ(manager_->SnapshotTestsOfPerson(anna_).size(), 2u);
    EXPECT_TRUE(manager_->SnapshotTestsOfPerson(nullptr).empty());
}

}  // namespace

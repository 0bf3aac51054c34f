#include "database/mappers/CQorBDataManagerTest.h"

namespace {

class DataManagerStoreTest : public DataManagerTest {
protected:
    void SetUp() override
    {
        DataManagerTest::SetUp();
        Start();
        group_ = AddGroup(QStringLiteral("Clinic"));
        anna_ = AddPerson(group_, QStringLiteral("Aalto"));
        bert_ = AddPerson(group_, QStringLiteral("Berg"));
        protocol_ = AddProtocol(QStringLiteral("Romberg"));
        ASSERT_NE(protocol_, nullptr);
    }

    // Makes every insert into `table` that belongs to a test named "Broken" fail, as a full disk
    // or a broken file would.
    void BreakInsertsInto(const QString& table)
    {
        const QString broken =
            table == QLatin1String("BalanceTests")
                ? QStringLiteral("NEW.TestName = 'Broken'")
                : QStringLiteral("(SELECT TestName FROM BalanceTests WHERE ID = NEW.TestID) = 'Broken'");
        ASSERT_TRUE(db_->Execute(QStringLiteral("CREATE TRIGGER break_%1 BEFORE INSERT ON %1 WHEN %2 BEGIN "
                                                "SELECT RAISE(ABORT, 'injected failure'); END;")
                                     .arg(table, broken)
                                     .toUtf8()
                                     .constData()));
    }

    void RepairInsertsInto(const QString& table)
    {
        ASSERT_TRUE(db_->Execute(QStringLiteral("DROP TRIGGER break_%1").arg(table).toUtf8().constData()));
    }

    int StoredRows()
    {
        return Count("BalanceTests") + Count("BalanceTestPerformances") + Count("BalanceTestResult");
    }

    CQorGroup* group_ = nullptr;
    CQorPerson* anna_ = nullptr;
    CQorPerson* bert_ = nullptr;
    CQorBProtocol* protocol_ = nullptr;
};

TEST_F(DataManagerStoreTest, TestIsStoredWithPerformancesAndResultsAndCachedLast)
{
    TestStub* first = StoreTest(anna_, protocol_, QStringLiteral("First"));
    CQorBTest second = MakeTest(anna_, protocol_, QStringLiteral("Second"), 3, false);
    TestStub* cached = manager_->AddTest(second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetID(), second.GetID());
    EXPECT_EQ(cached->GetCreated(), kNow);
    EXPECT_EQ(Count("BalanceTestPerformances", QStringLiteral("TestID = %1").arg(second.GetID())), 3);
    EXPECT_EQ(Count("BalanceTestResult", QStringLiteral("TestID = %1").arg(first->GetID())), 2);
    EXPECT_EQ(Count("BalanceTestResult", QStringLiteral("TestID = %1").arg(second.GetID())), 0);
    EXPECT_EQ(manager_->FirstTestOfPerson(anna_), first);
    EXPECT_EQ(manager_->NextTestOfPerson(), cached);
    EXPECT_EQ(manager_->NextTestOfPerson(), nullptr);
    EXPECT_EQ(manager_->FirstTestOfPerson(bert_), nullptr);
    EXPECT_EQ(manager_->CountTests(nullptr, nullptr), 2);

    CQorBTest loaded(*first);
    ASSERT_TRUE(manager_->LoadTestData(loaded));
    ASSERT_EQ(loaded.GetPerformanceCount(), 2u);
    ASSERT_NE(loaded.GetPerformance(1).GetResult(), nullptr);
    EXPECT_EQ(loaded.GetPerformance(1).GetResult()->GetC95Area(), 11.0);
    EXPECT_TRUE(manager_->HasTestResults(loaded));
}

TEST_F(DataManagerStoreTest, TestWithoutPerformancesStoresOnlyItsRow)
{
    CQorBTest test = MakeTest(bert_, protocol_, QStringLiteral("Empty"), 0);
    ASSERT_NE(manager_->AddTest(test), nullptr);
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_FALSE(manager_->HasTestResults(test));
}

// A failure anywhere in storing a test leaves the file, the caches and the caller's record as
// they were, also inside a bulk copy's transaction, where the tests stored before stay.
TEST_F(DataManagerStoreTest, FailureWhileStoringLeavesNothingBehind)
{
    for (const char* table : {"BalanceTests", "BalanceTestPerformances", "BalanceTestResult"}) {
        for (const bool inBulkCopy : {false, true}) {
            SCOPED_TRACE(std::string(table) + (inBulkCopy ? " in a bulk copy" : ""));
            BreakInsertsInto(QString::fromLatin1(table));
            if (inBulkCopy) {
                ASSERT_EQ(manager_->BeginTransaction(), 0);
            }
            TestStub* kept = inBulkCopy ? StoreTest(bert_, protocol_, QStringLiteral("Kept")) : nullptr;
            CQorBTest test = MakeTest(anna_, protocol_, QStringLiteral("Broken"));
            EXPECT_EQ(manager_->AddTest(test), nullptr);
            EXPECT_EQ(test.GetID(), -1);
            EXPECT_EQ(test.GetCreated(), 0.0);
            if (inBulkCopy) {
                EXPECT_EQ(manager_->EndTransaction(), 0);
            }
            RepairInsertsInto(QString::fromLatin1(table));

            EXPECT_EQ(StoredRows(), inBulkCopy ? 5 : 0);
            EXPECT_EQ(manager_->FirstTestOfPerson(anna_), nullptr);
            EXPECT_EQ(manager_->CountTests(nullptr, nullptr), inBulkCopy ? 1 : 0);
            if (inBulkCopy) {
                ASSERT_NE(kept, nullptr);
                ASSERT_TRUE(manager_->DeleteTest(*kept));
            }
        }
    }
}

TEST_F(DataManagerStoreTest, DeletingTheLastTestRemovesEveryRowAndThePersonsEntry)
{
    TestStub* first = StoreTest(anna_, protocol_, QStringLiteral("One"));
    TestStub* second = StoreTest(anna_, protocol_, QStringLiteral("Two"));
    ASSERT_TRUE(manager_->DeleteTest(*first));
    EXPECT_EQ(manager_->FirstTestOfPerson(anna_), second);
    ASSERT_TRUE(manager_->DeleteTest(*second));
    EXPECT_EQ(manager_->GetTestCache().count(anna_), 0u);
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_TRUE(manager_->DeletePersonTests(anna_)) << "no tests left: nothing to do";
}

TEST_F(DataManagerStoreTest, DeletingAProtocolDeletesItsTestsWithTheirResultsForEveryPerson)
{
    CQorBProtocol* other = AddProtocol(QStringLiteral("Other"));
    const int protocolID = protocol_->GetID();
    StoreTest(anna_, protocol_, QStringLiteral("A1"));
    TestStub* annaOther = StoreTest(anna_, other, QStringLiteral("A2"));
    StoreTest(bert_, protocol_, QStringLiteral("B1"));
    const int otherTestID = annaOther->GetID();

    EXPECT_EQ(manager_->DeleteProtocol(*protocol_), 1);
    EXPECT_EQ(manager_->FindProtocol(protocolID), nullptr);
    EXPECT_EQ(Count("BalanceProtocols", QStringLiteral("ID = %1").arg(protocolID)), 0);
    EXPECT_EQ(Count("BalanceProtocolPerformances", QStringLiteral("ProtocolID = %1").arg(protocolID)), 0);
    EXPECT_EQ(Count("BalanceTests"), 1);
    EXPECT_EQ(Count("BalanceTestPerformances"), 2);
    EXPECT_EQ(Count("BalanceTestResult"), 2) << "results of the deleted tests must go too";
    EXPECT_EQ(manager_->GetTestCache().count(bert_), 0u);
    ASSERT_NE(manager_->FirstTestOfPerson(anna_), nullptr);
    EXPECT_EQ(manager_->FirstTestOfPerson(anna_)->GetID(), otherTestID);
    EXPECT_EQ(manager_->NextTestOfPerson(), nullptr);
}

TEST_F(DataManagerStoreTest, ProtocolThatIsNotCachedIsNotDeletedAtAll)
{
    StoreTest(anna_, protocol_, QStringLiteral("A1"));
    CQorBProtocol stranger(*protocol_);
    stranger.SetID(protocol_->GetID() + 100);
    EXPECT_EQ(manager_->DeleteProtocol(stranger), -1);
    EXPECT_EQ(StoredRows(), 5);
}

TEST_F(DataManagerStoreTest, FailedProtocolDeletionKeepsEverything)
{
    StoreTest(anna_, protocol_, QStringLiteral("A1"));
    ASSERT_TRUE(Exec("CREATE TRIGGER keep BEFORE DELETE ON BalanceProtocols BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    EXPECT_EQ(manager_->DeleteProtocol(*protocol_), -1);
    EXPECT_EQ(StoredRows(), 5);
    EXPECT_EQ(Count("BalanceProtocolPerformances"), 2);
    EXPECT_NE(manager_->FirstTestOfPerson(anna_), nullptr);
    EXPECT_NE(manager_->FindProtocol(protocol_->GetID()), nullptr);
}

TEST_F(DataManagerStoreTest, ProtocolWithoutOwnStepsIsStoredWithoutStepRowsButCachedWithThem)
{
    CQorBProtocol protocol;
    protocol.SetName(QStringLiteral("Loose"));
    CQorBPerformance step;
    step.SetName(QStringLiteral("Step"));
    protocol.AddPerformance(step);
    const int rowsBefore = Count("BalanceProtocolPerformances");
    CQorBProtocol* cached = manager_->AddProtocol(protocol);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetID(), protocol.GetID());
    EXPECT_EQ(Count("BalanceProtocolPerformances"), rowsBefore);
    ASSERT_EQ(cached->GetPerformanceCount(), 1u);
    EXPECT_EQ(cached->GetFirstPerformance()->GetProtocol(), cached);
}

TEST_F(DataManagerStoreTest, FailingStepLeavesNoProtocolRow)
{
    CQorBProtocol protocol;
    protocol.SetName(QStringLiteral("Broken"));
    protocol.SetHasBPerfs(true);
    protocol.AddPerformance(CQorBPerformance());  // a step without a type is refused
    const int protocolsBefore = Count("BalanceProtocols");
    EXPECT_EQ(manager_->AddProtocol(protocol), nullptr);
    EXPECT_EQ(protocol.GetID(), -1);
    EXPECT_EQ(Count("BalanceProtocols"), protocolsBefore);
}

TEST_F(DataManagerStoreTest, PersonWithRowsInAnotherProgramsTableIsKept)
{
    StoreTest(anna_, protocol_, QStringLiteral("A1"));
    ASSERT_TRUE(Exec("CREATE TABLE OtherTests (ID integer, PersonID integer)"));
    ASSERT_TRUE(db_->Execute(
        QStringLiteral("INSERT INTO OtherTests VALUES (1, %1)").arg(anna_->GetID()).toUtf8().constData()));
    ASSERT_TRUE(Exec("INSERT INTO TestReferences (ID, Software, TableName, Created) "
                     "VALUES (99, 'Other Program', 'OtherTests', 1.0)"));
    prompts_->clear();
    EXPECT_FALSE(manager_->DeletePerson(anna_));
    const QStringList texts = prompts_->shownTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("Person 'Anna Aalto'\nhas test(s) in the 'Other Program'.\n\n"
                                            "Please first remove test(s) from the other software."));
    EXPECT_EQ(Count("BalanceTests"), 1);
    EXPECT_NE(manager_->FirstTestOfPerson(anna_), nullptr);
}

TEST_F(DataManagerStoreTest, DeletedPersonTakesItsTestsTrainingsAndQuestionnairesAlong)
{
    StoreTest(anna_, protocol_, QStringLiteral("A1"));
    CQorTraining training(anna_);
    training.SetResult(1.0);
    training.SetDuration(30);
    ASSERT_NE(manager_->AddTraining(training), nullptr);
    CQorMedical medical(anna_);
    ASSERT_TRUE(manager_->AddMedical(medical));
    const int annaID = anna_->GetID();
    ASSERT_TRUE(manager_->DeletePerson(anna_));
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_EQ(Count("BalanceTrainings"), 0);
    EXPECT_TRUE(manager_->GetTestCache().empty());
    EXPECT_TRUE(manager_->GetTrainingCache().empty());
    // A new person may take the freed record's place; it must start without the old entries.
    CQorPerson* carl = AddPerson(group_, QStringLiteral("Carlsson"));
    EXPECT_NE(carl->GetID(), annaID);
    EXPECT_FALSE(manager_->HasMedical(carl));
}

}  // namespace

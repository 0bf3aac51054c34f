#include "database/mappers/CQorBDataManagerTest.h"

#include "database/mappers/CQorBProtocolDataCtrl.h"
#include "database/mappers/CQorBTestDataCtrl.h"

namespace {

// Changes written by another program through its own connection reach the caches and the
// browser through the change events.
class DataManagerEventsTest : public DataManagerTest {
protected:
    void SetUp() override
    {
        DataManagerTest::SetUp();
        Start();
        group_ = AddGroup(QStringLiteral("Clinic"));
        anna_ = AddPerson(group_, QStringLiteral("Aalto"));
        bert_ = AddPerson(group_, QStringLiteral("Berg"));
        protocol_ = AddProtocol(QStringLiteral("Romberg"));
        ProcessEvents();
        observer_.calls.clear();
    }

    // A test row written by the other program.
    int OtherProgramAddsTest(CQorPerson* person, const QString& name)
    {
        CQorBTestDataCtrl other(db_.get());
        CQorBTest test(person);
        test.SetProtocol(protocol_);
        test.SetName(name);
        EXPECT_TRUE(other.Insert(&test));
        return test.GetID();
    }

    bool OtherProgramRuns(const QString& sql) { return db_->Execute(sql.toUtf8().constData()); }

    CQorGroup* group_ = nullptr;
    CQorPerson* anna_ = nullptr;
    CQorPerson* bert_ = nullptr;
    CQorBProtocol* protocol_ = nullptr;
};

TEST_F(DataManagerEventsTest, OwnTestInsertLeavesCacheAndBrowserAlone)
{
    TestStub* stored = StoreTest(anna_, protocol_, QStringLiteral("Own"));
    ProcessEvents();
    EXPECT_TRUE(observer_.calls.isEmpty()) << qPrintable(observer_.calls.join(QLatin1Char(',')));
    EXPECT_EQ(manager_->FirstTestOfPerson(anna_), stored);
    EXPECT_EQ(manager_->NextTestOfPerson(), nullptr);
}

TEST_F(DataManagerEventsTest, TestAddedByAnotherProgramIsCachedAndShown)
{
    const int id = OtherProgramAddsTest(bert_, QStringLiteral("Theirs"));
    ProcessEvents();
    TestStub* cached = manager_->FirstTestOfPerson(bert_);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetID(), id);
    EXPECT_EQ(cached->GetPerson(), bert_);
    EXPECT_EQ(cached->GetProtocol(), protocol_);
    EXPECT_EQ(observer_.calls, QStringList{QStringLiteral("testAdded %1").arg(id)});
}

TEST_F(DataManagerEventsTest, TestOfAPersonNotCachedIsIgnored)
{
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("INSERT INTO BalanceTests (ID, PersonID, ProtocolID, TestName) "
                                                "VALUES (77, 999, %1, 'Stranger')")
                                     .arg(protocol_->GetID())));
    ProcessEvents();
    EXPECT_EQ(manager_->FindTestByID(77), nullptr);
    EXPECT_TRUE(observer_.calls.isEmpty());
}

TEST_F(DataManagerEventsTest, TestOfAProtocolNotCachedIsIgnored)
{
    const std::size_t protocols = manager_->GetProtocolCache().size();
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("INSERT INTO BalanceTests (ID, PersonID, ProtocolID, TestName) "
                                                "VALUES (78, %1, 999, 'No protocol')")
                                     .arg(bert_->GetID())));
    ProcessEvents();
    EXPECT_EQ(manager_->FindTestByID(78), nullptr);
    EXPECT_EQ(manager_->GetProtocolCache().size(), protocols);
    EXPECT_TRUE(observer_.calls.isEmpty());
}

TEST_F(DataManagerEventsTest, TestMovedToAnotherPersonFollowsIt)
{
    StoreTest(anna_, protocol_, QStringLiteral("Bert's first"));
    StoreTest(bert_, protocol_, QStringLiteral("Bert's own"));
    const int moved = manager_->FirstTestOfPerson(anna_)->GetID();
    ASSERT_TRUE(OtherProgramRuns(
        QStringLiteral("UPDATE BalanceTests SET PersonID = %1 WHERE ID = %2").arg(bert_->GetID()).arg(moved)));
    ProcessEvents();
    EXPECT_EQ(manager_->GetTestCache().count(anna_), 0u) << "the only test left Anna";
    ASSERT_NE(manager_->FirstTestOfPerson(bert_), nullptr);
    TestStub* last = manager_->NextTestOfPerson();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetID(), moved);
    EXPECT_EQ(last->GetPerson(), bert_);
    EXPECT_EQ(observer_.calls, QStringList{QStringLiteral("testChanged %1").arg(moved)});
}

TEST_F(DataManagerEventsTest, RenamedTestKeepsItsCachedNameUntilReload)
{
    TestStub* test = StoreTest(anna_, protocol_, QStringLiteral("Old"));
    ASSERT_TRUE(
        OtherProgramRuns(QStringLiteral("UPDATE BalanceTests SET TestName = 'New' WHERE ID = %1").arg(test->GetID())));
    ProcessEvents();
    EXPECT_EQ(test->GetTestName(), QStringLiteral("Old"));
    EXPECT_EQ(observer_.calls, QStringList{QStringLiteral("testChanged %1").arg(test->GetID())});
}

TEST_F(DataManagerEventsTest, TestDeletedByAnotherProgramLeavesTheCache)
{
    const int id = StoreTest(anna_, protocol_, QStringLiteral("Gone"))->GetID();
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("DELETE FROM BalanceTests WHERE ID = %1").arg(id)));
    ProcessEvents();
    EXPECT_EQ(manager_->FindTestByID(id), nullptr);
    EXPECT_EQ(manager_->GetTestCache().count(anna_), 0u);
    EXPECT_EQ(observer_.calls, QStringList{QStringLiteral("testDeleted %1").arg(id)});
}

TEST_F(DataManagerEventsTest, ProtocolChangedByAnotherProgramKeepsItsAddress)
{
    const int id = protocol_->GetID();
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("UPDATE BalanceProtocols SET Name = 'Renamed', MeasureTime = 60 "
                                                "WHERE ID = %1")
                                     .arg(id)));
    ASSERT_TRUE(OtherProgramRuns(
        QStringLiteral("DELETE FROM BalanceProtocolPerformances WHERE ProtocolID = %1 AND ExecuteNumber = 1").arg(id)));
    ProcessEvents();
    ASSERT_EQ(manager_->FindProtocol(id), protocol_);
    EXPECT_EQ(protocol_->GetName(), QStringLiteral("Renamed"));
    EXPECT_EQ(protocol_->GetMeasureTime(), 60);
    ASSERT_EQ(protocol_->GetPerformanceCount(), 1u);
    EXPECT_EQ(protocol_->GetFirstPerformance()->GetProtocol(), protocol_);
    EXPECT_NE(protocol_->GetFirstPerformance()->GetPerformanceType(), nullptr);
}

TEST_F(DataManagerEventsTest, ProtocolAddedByAnotherProgramIsCachedWithItsSteps)
{
    CQorBProtocolDataCtrl other(db_.get());
    CQorBProtocol protocol;
    protocol.SetName(QStringLiteral("Theirs"));
    ASSERT_TRUE(other.Insert(&protocol));
    ProcessEvents();
    CQorBProtocol* cached = manager_->FindProtocol(protocol.GetID());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetName(), QStringLiteral("Theirs"));
    EXPECT_TRUE(observer_.calls.isEmpty());
}

TEST_F(DataManagerEventsTest, ProtocolDeletedByAnotherProgramTakesItsCachedTestsAlong)
{
    const int id = protocol_->GetID();
    const int testID = StoreTest(anna_, protocol_, QStringLiteral("Orphan"))->GetID();
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("DELETE FROM BalanceProtocols WHERE ID = %1").arg(id)));
    ProcessEvents();
    EXPECT_EQ(manager_->FindProtocol(id), nullptr);
    EXPECT_EQ(manager_->FindTestByID(testID), nullptr) << "a cached test would point at the freed protocol";
    EXPECT_EQ(observer_.calls, QStringList{QStringLiteral("testDeleted %1").arg(testID)});
}

TEST_F(DataManagerEventsTest, DeletionsOfRowsNotCachedChangeNothing)
{
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("INSERT INTO BalanceProtocols (ID, Name) VALUES (500, 'X')")));
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("INSERT INTO QorGymDeckLinks (LocalID, GymDeckID) VALUES (1, 2)")));
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("DELETE FROM BalanceProtocols WHERE ID = 500")));
    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("DELETE FROM QorGymDeckLinks")));
    const std::size_t protocols = manager_->GetProtocolCache().size();
    ProcessEvents();
    EXPECT_EQ(manager_->GetProtocolCache().size(), protocols);
    EXPECT_TRUE(manager_->GetGymDeckLinkCache().empty());
    EXPECT_TRUE(observer_.calls.isEmpty());
}

TEST_F(DataManagerEventsTest, LinksFollowTheOtherProgram)
{
    ASSERT_TRUE(OtherProgramRuns(
        QStringLiteral("INSERT INTO QorGymDeckLinks (LocalID, GymDeckID) VALUES (%1, 4711)").arg(anna_->GetID())));
    ProcessEvents();
    ASSERT_TRUE(manager_->FindGymDeckLink(4711));
    const int rowID = manager_->GetGymDeckLinkCache().at(4711).GetID();
    EXPECT_EQ(rowID, QueryInt(QStringLiteral("SELECT ID FROM QorGymDeckLinks")));

    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("UPDATE QorGymDeckLinks SET GymDeckID = 4712")));
    ProcessEvents();
    EXPECT_FALSE(manager_->FindGymDeckLink(4711));
    ASSERT_TRUE(manager_->FindGymDeckLink(4712));
    EXPECT_EQ(manager_->GetGymDeckLinkCache().at(4712).GetLocalID(), anna_->GetID());

    ASSERT_TRUE(OtherProgramRuns(QStringLiteral("DELETE FROM QorGymDeckLinks")));
    ProcessEvents();
    EXPECT_TRUE(manager_->GetGymDeckLinkCache().empty());
}

}  // namespace

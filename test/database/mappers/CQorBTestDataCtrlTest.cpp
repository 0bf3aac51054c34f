#include "MapperTestSupport.h"

#include "database/mappers/CQorBTestDataCtrl.h"

namespace {

class CQorBTestDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        tests_ = std::make_unique<CQorBTestDataCtrl>(db_.get());
        person_.SetID(12);
        other_.SetID(13);
        protocols_[3].SetID(3);
    }
    void TearDown() override
    {
        tests_.reset();
        MapperTest::TearDown();
    }

    CQorBTest MakeTest(const QString& name, double created = 0.0)
    {
        CQorBTest test(&person_);
        test.SetProtocol(&protocols_[3]);
        test.SetName(name);
        test.SetCreated(created);
        test.SetSupervisor(QStringLiteral("Dr. Ääkkönen"));
        test.SetInfo(QStringLiteral("notes"));
        test.SetSensorCount(4);
        return test;
    }

    std::unique_ptr<CQorBTestDataCtrl> tests_;
    CQorPerson person_;
    CQorPerson other_;
    ProtocolCache protocols_;
};

TEST_F(CQorBTestDataCtrlTest, InsertStampsAnUnsetCreatedAndLoadsBackForThePerson)
{
    CQorBTest fresh = MakeTest(QStringLiteral("First"));
    CQorBTest dated = MakeTest(QStringLiteral("Second"), 40000.25);
    ASSERT_TRUE(tests_->Insert(&fresh));
    ASSERT_TRUE(tests_->Insert(&dated));
    EXPECT_EQ(fresh.GetID(), 1);
    EXPECT_EQ(dated.GetID(), 2);
    EXPECT_DOUBLE_EQ(fresh.GetCreated(), kNow);
    EXPECT_DOUBLE_EQ(dated.GetCreated(), 40000.25);

    TestCache cache;
    ASSERT_TRUE(tests_->LoadForPerson(&person_, protocols_, cache));
    ASSERT_EQ(cache[&person_].size(), 2u);
    const TestStub& first = cache[&person_].front();
    EXPECT_EQ(first.GetID(), 1);
    EXPECT_EQ(first.GetPersonID(), 12);
    EXPECT_EQ(first.GetPerson(), &person_);
    EXPECT_EQ(first.GetProtocol(), &protocols_[3]);
    EXPECT_EQ(first.GetTestName(), QStringLiteral("First"));
    EXPECT_EQ(first.GetSupervisor(), QStringLiteral("Dr. Ääkkönen"));
    EXPECT_EQ(first.GetTestInfo(), QStringLiteral("notes"));
    EXPECT_EQ(first.GetSensorCount(), 4);
    EXPECT_DOUBLE_EQ(cache[&person_].back().GetCreated(), 40000.25);
}

TEST_F(CQorBTestDataCtrlTest, EmptyTextsAreStoredAsEmptyTextNotNull)
{
    CQorBTest test(&person_);
    test.SetProtocol(&protocols_[3]);
    ASSERT_TRUE(tests_->Insert(&test));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTests WHERE TestName = '' AND TestInfo = '' "
                                      "AND Supervisor = ''")),
              1);
}

TEST_F(CQorBTestDataCtrlTest, ATestWithoutPersonOrProtocolIsRefused)
{
    CQorBTest noPerson = MakeTest(QStringLiteral("x"));
    noPerson.SetPerson(nullptr);
    CQorBTest noProtocol = MakeTest(QStringLiteral("y"));
    noProtocol.SetProtocol(nullptr);
    EXPECT_FALSE(tests_->Insert(&noPerson));
    EXPECT_FALSE(tests_->Insert(&noProtocol));
    EXPECT_EQ(noPerson.GetID(), -1);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTests")), 0);
    TestCache cache;
    EXPECT_FALSE(tests_->LoadForPerson(nullptr, protocols_, cache));
}

TEST_F(CQorBTestDataCtrlTest, TextsReadBackAsWrittenOrAsLegacyAnsi)
{
    const QString outsideBmp = QString::fromUtf8("Tes\xF0\x9F\x98\x80t \xE2\x82\xAC \xC3\xA4");
    CQorBTest test = MakeTest(outsideBmp);
    ASSERT_TRUE(tests_->Insert(&test));
    // Older software wrote its texts in the ANSI code page: 0xE4 is a with diaeresis there.
    ASSERT_TRUE(Exec("INSERT INTO BalanceTests (ID, PersonID, ProtocolID, TestName, TestInfo, Supervisor) VALUES "
                     "(5, 12, 3, CAST(X'4AE46B69' AS TEXT), '', '')"));
    TestCache cache;
    ASSERT_TRUE(tests_->LoadForPerson(&person_, protocols_, cache));
    ASSERT_EQ(cache[&person_].size(), 2u);
    EXPECT_EQ(cache[&person_].front().GetTestName(), outsideBmp);
    EXPECT_EQ(cache[&person_].back().GetTestName(), QString::fromUtf8("J\xC3\xA4ki"));
}

TEST_F(CQorBTestDataCtrlTest, APersonWithoutTestsKeepsWhatTheCacheHeld)
{
    TestCache cache;
    cache[&person_].push_back(TestStub(&person_));
    ASSERT_TRUE(tests_->LoadForPerson(&person_, protocols_, cache));
    EXPECT_EQ(cache[&person_].size(), 1u);
    EXPECT_TRUE(tests_->LoadForPerson(&other_, protocols_, cache));
    EXPECT_EQ(cache.count(&other_), 0u);
}

TEST_F(CQorBTestDataCtrlTest, ATestWhoseProtocolIsNotCachedIsRefusedWithoutACacheEntry)
{
    ASSERT_TRUE(Exec("INSERT INTO BalanceTests (ID, PersonID, ProtocolID, TestName) VALUES "
                     "(8, 12, 55, 'orphan'), (9, 12, 3, 'kept'), (10, 12, 55, 'orphan too'), "
                     "(11, 13, 56, 'only orphan')"));
    TestCache cache;
    ASSERT_TRUE(tests_->LoadForPerson(&person_, protocols_, cache));
    ASSERT_EQ(cache[&person_].size(), 1u) << "the rest of the person's tests still load";
    EXPECT_EQ(cache[&person_].front().GetID(), 9);
    EXPECT_EQ(cache[&person_].front().GetProtocol(), &protocols_.at(3));
    ASSERT_TRUE(tests_->LoadForPerson(&other_, protocols_, cache));
    EXPECT_EQ(cache.count(&other_), 0u);

    const struct {
        int id;
        bool loads;
    } lookups[] = {{8, false}, {9, true}, {10, false}, {11, false}};
    for (const auto& lookup : lookups) {
        const auto found = tests_->LoadByID(lookup.id, protocols_);
        EXPECT_EQ(found != nullptr, lookup.loads) << lookup.id;
        if (found) {
            EXPECT_EQ(found->GetProtocol(), &protocols_.at(3)) << lookup.id;
        }
    }
    EXPECT_EQ(protocols_.size(), 1u) << "no blank protocol entry was made";
    EXPECT_TRUE(prompts_->shown().empty());
}

TEST_F(CQorBTestDataCtrlTest, LoadByIdReadsThePersonIdAndNoLink)
{
    CQorBTest test = MakeTest(QStringLiteral("ById"));
    ASSERT_TRUE(tests_->Insert(&test));
    const auto found = tests_->LoadByID(test.GetID(), protocols_);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetPersonID(), 12);
    EXPECT_EQ(found->GetPerson(), nullptr);
    EXPECT_EQ(found->GetTestName(), QStringLiteral("ById"));
    EXPECT_FALSE(tests_->LoadByID(test.GetID() + 1, protocols_));
}

TEST_F(CQorBTestDataCtrlTest, MoveCountUpdateAndDelete)
{
    CQorBTest test = MakeTest(QStringLiteral("Moved"));
    ASSERT_TRUE(tests_->Insert(&test));
    CQorBProtocol unused;
    unused.SetID(77);
    EXPECT_EQ(tests_->CountForProtocol(&protocols_[3]), 1);
    EXPECT_EQ(tests_->CountForProtocol(&unused), 0);

    test.SetName(QStringLiteral("not written"));
    EXPECT_TRUE(tests_->Update(&test));
    test.SetPerson(&other_);
    ASSERT_TRUE(tests_->MoveToPerson(&test));
    TestCache cache;
    ASSERT_TRUE(tests_->LoadForPerson(&other_, protocols_, cache));
    ASSERT_EQ(cache[&other_].size(), 1u);
    EXPECT_EQ(cache[&other_].front().GetTestName(), QStringLiteral("Moved"));

    ASSERT_TRUE(tests_->Delete(&test));
    EXPECT_EQ(tests_->CountForProtocol(&protocols_[3]), 0);
}

TEST_F(CQorBTestDataCtrlTest, TheChangeCounterIsInstalledFromTheSecondStartOn)
{
    EXPECT_EQ(db_->IsTableMissing(QStringLiteral("counter_table")), 1);
    tests_.reset();
    Reopen();
    tests_ = std::make_unique<CQorBTestDataCtrl>(db_.get());
    CQorBTest test = MakeTest(QStringLiteral("Counted"));
    ASSERT_TRUE(tests_->Insert(&test));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT n FROM counter_table")), 1);
}

TEST_F(CQorBTestDataCtrlTest, AFailedInsertShowsTheEngineTextAndKeepsTheRecord)
{
    MakeReadOnly();
    CQorBTest test = MakeTest(QStringLiteral("Refused"));
    EXPECT_FALSE(tests_->Insert(&test));
    EXPECT_EQ(test.GetID(), -1);
    EXPECT_DOUBLE_EQ(test.GetCreated(), 0.0);
    ASSERT_EQ(prompts_->shown().size(), 1u);
    EXPECT_FALSE(prompts_->shown()[0].text.isEmpty());
}

}  // namespace

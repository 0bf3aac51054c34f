// A test is stored as its header, its performances and their results inside one write
// transaction: when any write fails, nothing of the test remains.
#include "MapperTestSupport.h"

#include "database/QorTransaction.h"
#include "database/mappers/CQorBPerformanceResultCtrl.h"
#include "database/mappers/CQorBTestDataCtrl.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"

#include <memory>

namespace {

class StoringATestTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        tests_ = std::make_unique<CQorBTestDataCtrl>(db_.get());
        performances_ = std::make_unique<CQorBTestPerformanceDataCtrl>(db_.get());
        results_ = std::make_unique<CQorBPerformanceResultCtrl>(db_.get());
        person_.SetID(1);
        protocol_.SetID(1);
    }
    void TearDown() override
    {
        results_.reset();
        performances_.reset();
        tests_.reset();
        MapperTest::TearDown();
    }

    std::unique_ptr<CQorBTest> MakeTest(int performances, int repeatedNumber = -1)
    {
        auto test = std::make_unique<CQorBTest>(&person_);
        test->SetProtocol(&protocol_);
        test->SetName(QStringLiteral("Stored whole"));
        test->SetSensorCount(4);
        for (int i = 0; i < performances; ++i) {
            CQorBTestPerformance performance;
            performance.SetExecuteNumber(i == performances - 1 && repeatedNumber >= 0 ? repeatedNumber : i);
            performance.SetDataX({1.0, 2.0});
            performance.SetDataY({3.0, 4.0});
            auto result = std::make_shared<CQorBResult>();
            result->SetExecuteNumber(performance.GetExecuteNumber());
            performance.SetResult(result);
            test->AddPerformance(performance);
        }
        return test;
    }

    bool Store(CQorBTest& test)
    {
        QorTransaction transaction(*db_);
        if (!transaction.IsActive() || !tests_->Insert(&test))
            return false;
        for (std::size_t i = 0; i < test.GetPerformanceCount(); ++i) {
            CQorBTestPerformance& performance = test.GetPerformance(i);
            if (!performances_->Insert(&performance))
                return false;
            performance.GetResult()->SetTest(&test);
            if (!results_->Insert(performance.GetResult()))
                return false;
        }
        return transaction.Commit();
    }

    int Rows(const char* table) { return QueryInt(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }

    std::unique_ptr<CQorBTestDataCtrl> tests_;
    std::unique_ptr<CQorBTestPerformanceDataCtrl> performances_;
    std::unique_ptr<CQorBPerformanceResultCtrl> results_;
    CQorPerson person_;
    CQorBProtocol protocol_;
};

TEST_F(StoringATestTest, AStoredTestLoadsBackWhole)
{
    auto test = MakeTest(3);
    ASSERT_TRUE(Store(*test));
    EXPECT_EQ(Rows("BalanceTests"), 1);
    EXPECT_EQ(Rows("BalanceTestPerformances"), 3);
    EXPECT_EQ(Rows("BalanceTestResult"), 3);

    CQorBTest loaded(static_cast<const CQorTestStub<CQorBProtocol>&>(*test));
    ASSERT_TRUE(performances_->LoadForTest(&loaded));
    ASSERT_EQ(loaded.GetPerformanceCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        CQorBTestPerformance& performance = loaded.GetPerformance(i);
        ASSERT_TRUE(results_->LoadForPerformance(&performance));
        ASSERT_TRUE(performance.GetResult());
        EXPECT_EQ(performance.GetResult()->GetExecuteNumber(), int(i));
    }
}

TEST_F(StoringATestTest, ADuplicateKeyLeavesNoPartOfTheTest)
{
    ASSERT_TRUE(Exec("CREATE UNIQUE INDEX OnePerNumber ON BalanceTestPerformances (TestID, ExecuteNumber)"));
    auto test = MakeTest(3, 0);
    EXPECT_FALSE(Store(*test));
    EXPECT_EQ(Rows("BalanceTests"), 0);
    EXPECT_EQ(Rows("BalanceTestPerformances"), 0);
    EXPECT_EQ(Rows("BalanceTestResult"), 0);
    EXPECT_EQ(prompts_->shown().size(), 1u);
}

TEST_F(StoringATestTest, AReadOnlyFileStoresNothing)
{
    MakeReadOnly();
    auto test = MakeTest(2);
    EXPECT_FALSE(Store(*test));
    EXPECT_EQ(test->GetID(), -1);
    EXPECT_EQ(Rows("BalanceTests"), 0);
    EXPECT_EQ(Rows("BalanceTestPerformances"), 0);
}

}  // namespace

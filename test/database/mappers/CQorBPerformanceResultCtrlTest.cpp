#include "MapperTestSupport.h"

#include "database/mappers/CQorBPerformanceResultCtrl.h"

#include <memory>

namespace {

class CQorBPerformanceResultCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        results_ = std::make_unique<CQorBPerformanceResultCtrl>(db_.get());
        test_.SetID(21);
    }
    void TearDown() override
    {
        results_.reset();
        MapperTest::TearDown();
    }

    // Every stored value distinct, so that a swapped column shows.
    CQorBResult MakeResult(int number)
    {
        CQorBResult result;
        result.SetTest(&test_);
        result.SetExecuteNumber(number);
        result.SetPerformanceType(QStringLiteral("EYES OPEN"));
        result.SetMeasureTime(30);
        result.SetLeftDistribution(40.0f);
        result.SetC95Area(1.25 + number);
        result.SetC95Angle(2.5);
        result.SetSTDVelocity(3.5);
        result.SetC95Maj(4.5);
        result.SetC95Min(5.5);
        result.SetTraceLength(6.5);
        result.SetCArea(7.5);
        result.SetCLength(8.5);
        result.SetRQ(87);
        result.SetXMin(-9.5);
        result.SetXMax(10.5);
        result.SetXMean(11.5);
        result.SetXStd(12.5);
        result.SetYMin(-13.5);
        result.SetYMax(14.5);
        result.SetYMean(15.5);
        result.SetYStd(16.5);
        result.SetForwardLoS(17.5);
        result.SetRearwardLoS(18.5);
        result.SetLeftwardLoS(19.5);
        result.SetRightwardLoS(20.5);
        return result;
    }

    const CQorBResult* LoadFor(int number)
    {
        performance_ = CQorBTestPerformance();
        performance_.SetTest(&test_);
        performance_.SetExecuteNumber(number);
        EXPECT_TRUE(results_->LoadForPerformance(&performance_));
        return performance_.GetResult();
    }

    std::unique_ptr<CQorBPerformanceResultCtrl> results_;
    CQorBTest test_;
    CQorBTestPerformance performance_;
};

TEST_F(CQorBPerformanceResultCtrlTest, EveryStoredValueLoadsBackInItsField)
{
    for (int number = 0; number < 3; ++number) {
        CQorBResult result = MakeResult(number);
        ASSERT_TRUE(results_->Insert(&result));
    }
    const CQorBResult* loaded = LoadFor(1);
    ASSERT_TRUE(loaded);
    const CQorBResult expected = MakeResult(1);
    EXPECT_EQ(loaded->GetTest(), &test_);
    EXPECT_EQ(loaded->GetExecuteNumber(), 1);
    EXPECT_DOUBLE_EQ(loaded->GetC95Area(), 2.25);
    EXPECT_EQ(loaded->GetRQ(), 87);
    const struct {
        double (CQorBResult::*get)() const;
        const char* name;
    } values[] = {
        {&CQorBResult::GetC95Angle, "C95Angle"},     {&CQorBResult::GetSTDVelocity, "STDVelocity"},
        {&CQorBResult::GetC95Maj, "C95Maj"},         {&CQorBResult::GetC95Min, "C95Min"},
        {&CQorBResult::GetTraceLength, "TraceLength"}, {&CQorBResult::GetCArea, "CArea"},
        {&CQorBResult::GetCLength, "CLength"},       {&CQorBResult::GetXMin, "XMin"},
        {&CQorBResult::GetXMax, "XMax"},             {&CQorBResult::GetXMean, "XMean"},
        {&CQorBResult::GetXStd, "XStd"},             {&CQorBResult::GetYMin, "YMin"},
        {&CQorBResult::GetYMax, "YMax"},             {&CQorBResult::GetYMean, "YMean"},
        {&CQorBResult::GetYStd, "YStd"},             {&CQorBResult::GetForwardLoS, "ForwardLoS"},
        {&CQorBResult::GetRearwardLoS, "RearwardLoS"}, {&CQorBResult::GetLeftwardLoS, "LeftwardLoS"},
        {&CQorBResult::GetRightwardLoS, "RightwardLoS"},
    };
    for (const auto& value : values)
        EXPECT_DOUBLE_EQ((loaded->*value.get)(), (expected.*value.get)()) << value.name;
    // What the table does not hold comes back empty.
    EXPECT_TRUE(loaded->GetPerformanceType().isEmpty());
    EXPECT_EQ(loaded->GetMeasureTime(), 0);
    EXPECT_EQ(loaded->GetLeftDistribution(), 0.0f);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT typeof(RQ) = 'integer' FROM BalanceTestResult LIMIT 1")), 1);
}

TEST_F(CQorBPerformanceResultCtrlTest, APerformanceWithoutRowKeepsItsResultLink)
{
    EXPECT_EQ(LoadFor(0), nullptr);
    performance_.SetResult(std::make_shared<CQorBResult>());
    const CQorBResult* kept = performance_.GetResult();
    EXPECT_TRUE(results_->LoadForPerformance(&performance_));
    EXPECT_EQ(performance_.GetResult(), kept);
}

TEST_F(CQorBPerformanceResultCtrlTest, TheLaterOfTwoRowsWins)
{
    CQorBResult first = MakeResult(0);
    CQorBResult second = MakeResult(0);
    second.SetRQ(12);
    ASSERT_TRUE(results_->Insert(&first) && results_->Insert(&second));
    ASSERT_TRUE(LoadFor(0));
    EXPECT_EQ(LoadFor(0)->GetRQ(), 12);
}

TEST_F(CQorBPerformanceResultCtrlTest, HasResultsAndDeleteForTest)
{
    EXPECT_FALSE(results_->HasResults(21));
    CQorBResult result = MakeResult(0);
    ASSERT_TRUE(results_->Insert(&result));
    CQorBResult another = MakeResult(1);
    ASSERT_TRUE(results_->Insert(&another));
    EXPECT_TRUE(results_->HasResults(21));
    EXPECT_FALSE(results_->HasResults(22));

    EXPECT_TRUE(results_->Delete(&result));
    EXPECT_TRUE(results_->Update(&result));
    EXPECT_TRUE(results_->HasResults(21));
    ASSERT_TRUE(results_->DeleteForTest(&test_));
    EXPECT_FALSE(results_->HasResults(21));
}

TEST_F(CQorBPerformanceResultCtrlTest, AResultWithoutTestIsRefused)
{
    CQorBResult result = MakeResult(0);
    result.SetTest(nullptr);
    EXPECT_FALSE(results_->Insert(&result));
    CQorBTestPerformance orphan;
    EXPECT_FALSE(results_->LoadForPerformance(&orphan));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceTestResult")), 0);
}

// Older software added the limits-of-stability columns in the order RearwardLoS, ForwardLoS,
// LeftwardLoS, RightwardLoS: an upgraded table must still give each value its own field.
TEST_F(CQorBPerformanceResultCtrlTest, AnUpgradedTableKeepsForwardAndRearwardApart)
{
    results_.reset();
    ASSERT_TRUE(Exec("DROP TABLE BalanceTestResult"));
    ASSERT_TRUE(Exec("CREATE TABLE BalanceTestResult ( TestID integer, ExecuteNumber integer, C95Area double, "
                     "C95Angle double, STDVelocity double, C95Maj double, C95Min double, TraceLength double, CArea "
                     "double, CLength double, RQ integer, XMin double, XMax double, XMean double, XStd double, YMin "
                     "double, YMax double, YMean double, YStd double);"));
    ASSERT_TRUE(Exec("INSERT INTO BalanceTestResult (TestID, ExecuteNumber, C95Area, RQ) VALUES (21, 5, 3.0, 4)"));
    results_ = std::make_unique<CQorBPerformanceResultCtrl>(db_.get());
    for (const char* column : {"RearwardLoS", "ForwardLoS", "LeftwardLoS", "RightwardLoS"})
        ASSERT_TRUE(results_->AddColumnIfMissing(QStringLiteral("BalanceTestResult"), QString::fromLatin1(column),
                                                 QStringLiteral("double")));

    const CQorBResult* old = LoadFor(5);
    ASSERT_TRUE(old);
    EXPECT_DOUBLE_EQ(old->GetC95Area(), 3.0);
    EXPECT_EQ(old->GetRQ(), 4);
    EXPECT_DOUBLE_EQ(old->GetForwardLoS(), 0.0);
    EXPECT_DOUBLE_EQ(old->GetRightwardLoS(), 0.0);
    EXPECT_TRUE(IsNull(QStringLiteral("SELECT ForwardLoS FROM BalanceTestResult")));

    CQorBResult lean = MakeResult(0);
    ASSERT_TRUE(results_->Insert(&lean));
    const CQorBResult* loaded = LoadFor(0);
    ASSERT_TRUE(loaded);
    EXPECT_DOUBLE_EQ(loaded->GetForwardLoS(), 17.5);
    EXPECT_DOUBLE_EQ(loaded->GetRearwardLoS(), 18.5);
    EXPECT_DOUBLE_EQ(loaded->GetLeftwardLoS(), 19.5);
    EXPECT_DOUBLE_EQ(loaded->GetRightwardLoS(), 20.5);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT ForwardLoS FROM BalanceTestResult WHERE ExecuteNumber = 0")), 17);
}

TEST_F(CQorBPerformanceResultCtrlTest, AFailingWriteReturnsFalseWithTheEngineText)
{
    MakeReadOnly();
    CQorBResult result = MakeResult(0);
    EXPECT_FALSE(results_->Insert(&result));
    EXPECT_FALSE(results_->DeleteForTest(&test_));
    EXPECT_EQ(prompts_->shown().size(), 2u);
}

}  // namespace

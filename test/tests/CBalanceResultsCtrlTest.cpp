#include "tests/CBalanceResultsCtrl.h"

#include "core/CQorBSettings.h"
#include "core/CQorBTest.h"
#include "core/CQorNormativePerformance.h"
#include "tests/IComparisonReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Puts the comparison settings back after each test.
class ResultsHolderTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = GetBSettings(); }
    void TearDown() override { GetBSettings() = saved_; }

    // A population whose trace lengths are 100, 101, ... in shuffled order (normative results keep
    // their trace length when recorded as long as the analysed protocol).
    static void FillTraceLengths(CBalanceResultsCtrl& holder, int count)
    {
        std::vector<int> order(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            order[static_cast<std::size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (int i : order) {
            CQorNormativePerformance p;
            p.SetMeasurementTime(30);
            p.SetTraceLength(100.0 + i);
            holder.AddNormativeResult(p, 30);
        }
    }

private:
    CQorBSettings saved_;
};

struct LimitCase {
    int count;
    int positions[4];  // -1: the column keeps 0
};

class LimitPositionTest : public ResultsHolderTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitPositionTest, DefaultFractionsPickTheseSortedValues)
{
    const LimitCase& c = GetParam();
    GetBSettings().Units = true;
    CBalanceResultsCtrl holder;
    holder.Clear();
    FillTraceLengths(holder, c.count);
    holder.ComputeStatistics();
    EXPECT_TRUE(holder.IsComputed());
    for (int k = 0; k < 4; ++k) {
        const double expected = c.positions[k] < 0 ? 0.0 : 100.0 + c.positions[k];
        EXPECT_DOUBLE_EQ(static_cast<double>(holder.GetLimits(k, 1)), expected) << "column " << k;
        EXPECT_EQ(CBalanceResultsCtrl::LimitPosition(c.count, holder.GetFraction(k)), c.positions[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LimitPositionTest,
                         ::testing::Values(LimitCase{4, {-1, -1, 3, 3}}, LimitCase{10, {-1, 1, 9, 9}},
                                           LimitCase{20, {1, 2, 18, 18}}, LimitCase{21, {1, 2, 18, 19}},
                                           LimitCase{40, {2, 4, 36, 37}}, LimitCase{100, {5, 10, 90, 94}}));

TEST_F(ResultsHolderTest, ThreeResultsOrFewerLeaveTheLimitsAtZero)
{
    GetBSettings().Units = true;
    CBalanceResultsCtrl holder;
    holder.Clear();
    FillTraceLengths(holder, 3);
    holder.ComputeStatistics();
    EXPECT_TRUE(holder.IsComputed());
    EXPECT_EQ(holder.GetPopulationCount(), 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(holder.GetLimits(k, 1), 0.0L);
}

TEST_F(ResultsHolderTest, DefaultFractionsAreTheNearestDoublesAlsoFromDefaultSettings)
{
    for (bool custom : {false, true}) {
        GetBSettings().CustomLimits = custom;
        CBalanceResultsCtrl holder;
        EXPECT_EQ(holder.GetFraction(0), 0.05);
        EXPECT_EQ(holder.GetFraction(1), 0.1);
        EXPECT_EQ(holder.GetFraction(2), 0.9);
        EXPECT_EQ(holder.GetFraction(3), 0.95);
    }
}

TEST_F(ResultsHolderTest, CustomLimitsTakeTheirFractionsFromTheSettings)
{
    GetBSettings().Units = true;
    GetBSettings().CustomLimits = true;
    GetBSettings().MeanLimit = 10;
    GetBSettings().HighLimit = 80;
    GetBSettings().OverLimit = 99;
    CBalanceResultsCtrl holder;
    GetBSettings().MeanLimit = 20;  // reaches only holders made later
    holder.Clear();
    FillTraceLengths(holder, 100);
    holder.ComputeStatistics();
    const double expected[4] = {110, 110, 180, 198};
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(static_cast<double>(holder.GetLimits(k, 1)), expected[k]) << "column " << k;
}

TEST_F(ResultsHolderTest, QuotientRowCountsOnlyNonZeroQuotients)
{
    GetBSettings().Units = false;
    CBalanceResultsCtrl holder;
    holder.Clear();
    for (int i = 0; i < 40; ++i) {
        CQorNormativePerformance p;
        p.SetRQ(i < 20 ? 0 : 100 + i);  // 20 non-zero values: 120 ... 139
        p.SetLWeightDist(i < 30 ? 0.0 : 40.0 + i);  // only the last 10 have both distributions
        p.SetRWeightDist(55.0 + i);
        holder.AddNormativeResult(p, 30);
    }
    holder.ComputeStatistics();
    EXPECT_EQ(holder.GetPopulationCount(), 40);
    // 20 values: positions 1, 2, 18, 18; never converted, whatever the units.
    EXPECT_EQ(holder.GetLimits(0, 3), 121.0L);
    EXPECT_EQ(holder.GetLimits(2, 3), 138.0L);
    // 10 pairs: columns 1 to 3 take positions 1, 9, 9; column 0 keeps 0.
    EXPECT_EQ(holder.GetLimits(0, 12), 0.0L);
    EXPECT_EQ(holder.GetLimits(1, 12), 71.0L);
    EXPECT_EQ(holder.GetLimits(3, 13), 94.0L);
}

TEST_F(ResultsHolderTest, PopulationWithoutQuotientsLeavesTheQuotientRowAtZero)
{
    CBalanceResultsCtrl holder;
    holder.Clear();
    FillTraceLengths(holder, 30);
    holder.ComputeStatistics();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(holder.GetLimits(k, 3), 0.0L);
}

TEST_F(ResultsHolderTest, ImperialUnitsConvertLengthsAndTheArea)
{
    CBalanceResultsCtrl holder;
    holder.Clear();
    for (int i = 0; i < 20; ++i) {
        CQorNormativePerformance p;
        p.SetMeasurementTime(30);
        p.SetC95Area(645.16);
        p.SetTraceLength(25.4);
        p.SetXSTDev(25.4);
        p.SetRQ(120);
        p.SetLWeightDist(45.0);
        p.SetRWeightDist(55.0);
        holder.AddNormativeResult(p, 30);
    }
    holder.ComputeStatistics();
    GetBSettings().Units = true;
    EXPECT_DOUBLE_EQ(static_cast<double>(holder.GetLimits(2, 1)), 25.4);
    EXPECT_DOUBLE_EQ(static_cast<double>(holder.GetLimits(2, 0)), 645.16);
    GetBSettings().Units = false;
    // An inch is 25.4 mm: 645.16 mm2 is one square inch.
    EXPECT_NEAR(static_cast<double>(holder.GetLimits(2, 0)), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(holder.GetLimits(2, 1)), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(holder.GetLimits(3, 7)), 1.0, 1e-12);
    EXPECT_EQ(holder.GetLimits(2, 3), 120.0L);
    EXPECT_EQ(holder.GetLimits(2, 12), 45.0L);
    EXPECT_EQ(holder.GetLimits(2, 13), 55.0L);
    // Out of range: 0.
    EXPECT_EQ(holder.GetLimits(4, 1), 0.0L);
    EXPECT_EQ(holder.GetLimits(0, 14), 0.0L);
}

TEST_F(ResultsHolderTest, NormativeTraceLengthIsScaledToTheAnalysedDuration)
{
    CBalanceResultsCtrl holder;
    holder.Clear();
    CQorNormativePerformance p;
    p.SetMeasurementTime(30);
    p.SetTraceLength(600.0);
    p.SetC95Area(80.0);
    p.SetXMin(-3.0);
    p.SetYSTDev(2.5);
    p.SetLWeightDist(47.5);
    holder.AddNormativeResult(p, 60);
    p.SetMeasurementTime(0);
    holder.AddNormativeResult(p, 60);
    ASSERT_EQ(holder.GetResults().size(), 2u);
    const CQorBResult& scaled = holder.GetResults()[0];
    EXPECT_DOUBLE_EQ(scaled.GetTraceLength(), 1200.0);
    EXPECT_DOUBLE_EQ(scaled.GetC95Area(), 80.0);
    EXPECT_DOUBLE_EQ(scaled.GetXMin(), -3.0);
    EXPECT_DOUBLE_EQ(scaled.GetYStd(), 2.5);
    EXPECT_FLOAT_EQ(scaled.GetLeftDistribution(), 47.5f);
    EXPECT_DOUBLE_EQ(holder.GetResults()[1].GetTraceLength(), 600.0);
}

TEST_F(ResultsHolderTest, ClearEmptiesAndStatisticsAddUpTheCount)
{
    CBalanceResultsCtrl holder;
    holder.Clear();
    FillTraceLengths(holder, 10);
    holder.ComputeStatistics();
    holder.ComputeStatistics();
    EXPECT_EQ(holder.GetPopulationCount(), 20);
    holder.Clear();
    EXPECT_TRUE(holder.GetResults().empty());
    EXPECT_EQ(holder.GetPopulationCount(), 0);
    EXPECT_FALSE(holder.IsComputed());
    EXPECT_EQ(holder.GetLimits(1, 1), 0.0L);
}

// --- Results of recorded performances ------------------------------------------------------------

std::vector<double> Swing(double amplitude, double offset)
{
    std::vector<double> v;
    for (int i = 0; i < 100; ++i)
        v.insert(v.end(), {offset + amplitude, offset - amplitude, offset, offset});
    return v;
}

std::vector<double> Cross(double amplitude, double offset)
{
    std::vector<double> v;
    for (int i = 0; i < 100; ++i)
        v.insert(v.end(), {offset, offset, offset + amplitude, offset - amplitude});
    return v;
}

// Hands out samples kept aside, as a database would, and counts what it was asked.
class StoredSamples : public IComparisonReader {
public:
    bool LoadTestPerformancesXY(CQorBTest&) override { return false; }
    bool LoadPerformanceSamples(CQorBTestPerformance& performance) override
    {
        ++loads;
        if (fail)
            return false;
        performance.SetDataX(x);
        performance.SetDataY(y);
        return true;
    }
    std::vector<double> x, y;
    bool fail = false;
    int loads = 0;
};

class RecordedResultsTest : public ResultsHolderTest {
protected:
    RecordedResultsTest()
    {
        protocol.SetSampleFrequency(50);
        protocol.SetMeasureTime(20);
        person.SetFirstName(QStringLiteral("Anna"));
        person.SetLastName(QStringLiteral("Berg"));
        test.SetPerson(&person);
        test.SetProtocol(&protocol);
        test.SetName(QStringLiteral("Morning"));
    }

    void Add(double xAmplitude, int status = 0, bool withSamples = true)
    {
        CQorBTestPerformance p;
        p.SetExecuteNumber(static_cast<int>(test.GetPerformanceCount()));
        if (withSamples) {
            p.SetDataX(Swing(xAmplitude, 5.0));
            p.SetDataY(Cross(2.0, -3.0));
        }
        p.SetStatus(status);
        p.SetLeftDistribution(49.0f);
        test.AddPerformance(p);
    }

    CQorBProtocol protocol;
    CQorPerson person;
    CQorBTest test;
    CBalanceResultsCtrl holder;
};

TEST_F(RecordedResultsTest, BothPerformancesOfAPairGetTheQuotient)
{
    holder.Clear();
    Add(8.0);  // eyes open: twice the area of the eyes-closed performance
    Add(4.0);
    const QString open = QStringLiteral("EYES OPEN"), closed = QStringLiteral("EYES CLOSED");
    EXPECT_EQ(holder.ComputeResults(test, 0, open, QString(), closed, nullptr), CBalanceResultsCtrl::Outcome::Added);
    EXPECT_EQ(holder.ComputeResults(test, 1, closed, open, QString(), nullptr), CBalanceResultsCtrl::Outcome::Added);
    ASSERT_EQ(holder.GetResults().size(), 2u);
    for (const CQorBResult& r : holder.GetResults())
        EXPECT_EQ(r.GetRQ(), 50);
    const CQorBResult& first = holder.GetResults()[0];
    EXPECT_EQ(first.GetExecuteNumber(), 0);
    EXPECT_EQ(first.GetMeasureTime(), 20);
    EXPECT_EQ(first.GetPerformanceType(), open);
    EXPECT_DOUBLE_EQ(first.GetXMean(), 5.0);
    EXPECT_FLOAT_EQ(first.GetLeftDistribution(), 49.0f);
    EXPECT_GT(first.GetC95Area(), 0.0);
    EXPECT_EQ(first.GetC95Maj(), 0.0);
    // The performance's own series stay as stored.
    EXPECT_EQ(test.GetPerformance(0).GetDataX(), Swing(8.0, 5.0));
}

TEST_F(RecordedResultsTest, NamesArePairedOnlyWhenTheyMatchWhole)
{
    holder.Clear();
    Add(8.0);
    Add(4.0);
    EXPECT_EQ(holder.ComputeResults(test, 0, QStringLiteral("EYES OPEN FOAM"), QString(), QStringLiteral("EYES CLOSED"),
                                    nullptr),
              CBalanceResultsCtrl::Outcome::Added);
    EXPECT_EQ(holder.ComputeResults(test, 1, QStringLiteral("SILMÄT KIINNI"), QStringLiteral("SILMÄT AUKI"), QString(),
                                    nullptr),
              CBalanceResultsCtrl::Outcome::Added);
    EXPECT_EQ(holder.GetResults()[0].GetRQ(), 0);
    EXPECT_EQ(holder.GetResults()[1].GetRQ(), 50);
}

TEST_F(RecordedResultsTest, PartnerWithZeroAreaOrSkippedGivesZero)
{
    holder.Clear();
    Add(0.0);  // flat along X: no ellipse area
    Add(4.0);
    Add(4.0, CQorBTestPerformance::StatusSkipped);
    const QString open = QStringLiteral("EYES OPEN"), closed = QStringLiteral("EYES CLOSED");
    holder.ComputeResults(test, 0, open, QString(), closed, nullptr);
    holder.ComputeResults(test, 1, closed, open, open, nullptr);
    holder.ComputeResults(test, 1, open, QString(), closed, nullptr);
    ASSERT_EQ(holder.GetResults().size(), 3u);
    for (const CQorBResult& r : holder.GetResults())
        EXPECT_EQ(r.GetRQ(), 0);
}

TEST_F(RecordedResultsTest, PartnerSamplesAreReadWhenNotInMemory)
{
    holder.Clear();
    Add(8.0);
    Add(0.0, 0, false);
    StoredSamples stored;
    stored.x = Swing(4.0, 1.0);
    stored.y = Cross(2.0, 1.0);
    const QString open = QStringLiteral("EYES OPEN"), closed = QStringLiteral("EYES CLOSED");
    EXPECT_EQ(holder.ComputeResults(test, 0, open, QString(), closed, &stored), CBalanceResultsCtrl::Outcome::Added);
    EXPECT_EQ(stored.loads, 1);
    EXPECT_EQ(holder.GetResults()[0].GetRQ(), 50);

    test.GetPerformance(1).SetDataX({});
    stored.fail = true;
    const auto outcome = holder.ComputeResults(test, 0, open, QString(), closed, &stored);
    EXPECT_EQ(outcome, CBalanceResultsCtrl::Outcome::SamplesUnavailable);
    EXPECT_EQ(CBalanceResultsCtrl::MessageFor(outcome, test), QStringLiteral("Error calculating comparison data!"));
    EXPECT_EQ(holder.GetResults().size(), 1u);
}

TEST_F(RecordedResultsTest, MissingPartnerIsACorruptedTest)
{
    holder.Clear();
    Add(8.0);
    const auto outcome = holder.ComputeResults(test, 0, QStringLiteral("EYES OPEN"), QString(),
                                               QStringLiteral("EYES CLOSED"), nullptr);
    EXPECT_EQ(outcome, CBalanceResultsCtrl::Outcome::CorruptedTest);
    EXPECT_EQ(CBalanceResultsCtrl::MessageFor(outcome, test),
              QStringLiteral("Corrupted test!\r\nTest \"Morning\"\r\nPerson \"Anna Berg\""));
    EXPECT_EQ(holder.ComputeResults(test, 0, QStringLiteral("EYES CLOSED"), QStringLiteral("EYES OPEN"), QString(),
                                    nullptr),
              CBalanceResultsCtrl::Outcome::CorruptedTest);
    EXPECT_TRUE(holder.GetResults().empty());
}

TEST_F(RecordedResultsTest, NothingIsAddedOutsideTheTestOrWithoutSamples)
{
    holder.Clear();
    Add(0.0, 0, false);
    EXPECT_EQ(holder.ComputeResults(test, 1, QString(), QString(), QString(), nullptr),
              CBalanceResultsCtrl::Outcome::NoSuchPerformance);
    EXPECT_EQ(holder.ComputeResults(test, 0, QString(), QString(), QString(), nullptr),
              CBalanceResultsCtrl::Outcome::NoSamples);
    EXPECT_TRUE(CBalanceResultsCtrl::MessageFor(CBalanceResultsCtrl::Outcome::NoSamples, test).isEmpty());
    EXPECT_TRUE(holder.GetResults().empty());
}

}  // namespace

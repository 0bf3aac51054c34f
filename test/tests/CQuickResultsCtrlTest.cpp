#include "tests/CQuickResultsCtrl.h"

#include "core/CQorBTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A trace whose ellipse lies along the axes: X swings by a, Y by b, around (x0, y0). Its scatter has
// no cross term, so scaling X by a power of two scales the ellipse area by exactly that factor.
struct Trace {
    std::vector<double> x, y;
};

Trace Cross(double a, double b, int repeats = 100, double x0 = 10.0, double y0 = -20.0)
{
    Trace t;
    for (int i = 0; i < repeats; ++i) {
        t.x.insert(t.x.end(), {x0 + a, x0 - a, x0, x0});
        t.y.insert(t.y.end(), {y0, y0, y0 + b, y0 - b});
    }
    return t;
}

class QuickTest {
public:
    QuickTest()
    {
        protocol.SetSampleFrequency(50);
        protocol.SetMeasureTime(30);
        person.SetHeight(175);
        test.SetProtocol(&protocol);
        test.SetPerson(&person);
    }

    CQorBTestPerformance* Add(const Trace& trace, int status = CQorBTestPerformance::StatusPassed)
    {
        CQorBTestPerformance p;
        p.SetExecuteNumber(static_cast<int>(test.GetPerformanceCount()));
        p.SetDataX(trace.x);
        p.SetDataY(trace.y);
        p.SetLeftDistribution(48.0f);
        p.SetRightDistribution(52.0f);
        p.SetStatus(status);
        return test.AddPerformance(p);
    }

    CQorBProtocol protocol;
    CQorPerson person;
    CQorBTest test;
};

std::unique_ptr<CQorBResult> Sway(QuickTest& q, unsigned position, const QString& current, const QString& previous,
                                  const QString& next)
{
    return GetQuickResultsCtrl()->ComputeSwayResults(&q.test, position, current, previous, next);
}

TEST(CQuickResultsCtrl, IsOneObjectForTheProcess)
{
    EXPECT_EQ(GetQuickResultsCtrl(), GetQuickResultsCtrl());
}

TEST(CQuickResultsCtrl, SwayMeasuresOfOnePerformance)
{
    QuickTest q;
    q.Add(Cross(4.0, 2.0));
    const Trace stored = Cross(4.0, 2.0);
    const auto result = Sway(q, 0, QStringLiteral("Eyes Open Unstable"), QString(), QString());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetExecuteNumber(), 0);
    EXPECT_EQ(result->GetMeasureTime(), 30);
    EXPECT_FLOAT_EQ(result->GetLeftDistribution(), 48.0f);
    EXPECT_FLOAT_EQ(result->GetRightDistribution(), 52.0f);
    EXPECT_EQ(result->GetPerformanceType(), QStringLiteral("EYES OPEN UNSTABLE"));
    EXPECT_DOUBLE_EQ(result->GetXMin(), 6.0);
    EXPECT_DOUBLE_EQ(result->GetXMax(), 14.0);
    EXPECT_DOUBLE_EQ(result->GetXMean(), 10.0);
    // Population deviations: sqrt(2 x 16 / 4) and sqrt(2 x 4 / 4).
    EXPECT_NEAR(result->GetXStd(), std::sqrt(8.0), 1e-12);
    EXPECT_NEAR(result->GetYStd(), std::sqrt(2.0), 1e-12);
    EXPECT_DOUBLE_EQ(result->GetYMean(), -20.0);
    EXPECT_GT(result->GetC95Area(), 0.0);
    EXPECT_GT(result->GetTraceLength(), 0.0);
    EXPECT_EQ(result->GetRQ(), 0);
    EXPECT_EQ(result->GetC95Maj(), 0.0);
    EXPECT_EQ(result->GetForwardLoS(), 0.0);
    // The stored series are not centred by the call.
    EXPECT_EQ(q.test.GetPerformance(0).GetDataX(), stored.x);
    EXPECT_EQ(q.test.GetPerformance(0).GetDataY(), stored.y);
}

struct PairCase {
    const char* open;
    const char* closed;
    int expectedRQ;
};

class RombergPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(RombergPairTest, BothPerformancesOfAPairGetTheSameQuotient)
{
    const PairCase& c = GetParam();
    QuickTest q;
    q.Add(Cross(4.0, 2.0));
    q.Add(Cross(8.0, 2.0));  // twice the eyes-open area
    const QString open = QString::fromUtf8(c.open);
    const QString closed = QString::fromUtf8(c.closed);
    const auto first = Sway(q, 0, open, QString(), closed);
    const auto second = Sway(q, 1, closed, open, QString());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetRQ(), c.expectedRQ);
    EXPECT_EQ(second->GetRQ(), c.expectedRQ);
    EXPECT_GT(second->GetTraceLength(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Names, RombergPairTest,
                         ::testing::Values(PairCase{"EYES OPEN", "EYES CLOSED", 200},
                                           PairCase{"SILMÄT AUKI", "SILMÄT KIINNI", 200},
                                           PairCase{"EYES OPEN", "FOAM EYES CLOSED 2", 200},
                                           PairCase{"Eyes Open", "Eyes Closed", 0},
                                           PairCase{"EYES OPEN", "Eyes Closed", 0}));

TEST(CQuickResultsCtrl, VelocityDeviationOfAnUnevenSway)
{
    QuickTest q;
    Trace t;
    for (int i = 0; i < 1500; ++i) {
        t.x.push_back(5 * std::sin(i / 40.0) + 0.3 * std::sin(i / 3.0));
        t.y.push_back(2 * std::cos(i / 25.0));
    }
    q.Add(t);
    const auto result = Sway(q, 0, QStringLiteral("EYES OPEN"), QString(), QString());
    ASSERT_TRUE(result);
    EXPECT_GT(result->GetSTDVelocity(), 0.0);
}

TEST(CQuickResultsCtrl, QuotientIsTruncated)
{
    QuickTest q;
    q.Add(Cross(4.0, 2.0));
    q.Add(Cross(4.0 * 0.9997, 2.0));
    const auto closed = Sway(q, 1, QStringLiteral("EYES CLOSED"), QStringLiteral("EYES OPEN"), QString());
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->GetRQ(), 99);
}

TEST(CQuickResultsCtrl, EyesClosedPairsOnlyWithTheStepBefore)
{
    QuickTest q;
    q.Add(Cross(4.0, 2.0));
    q.Add(Cross(8.0, 2.0));
    const auto result = Sway(q, 0, QStringLiteral("EYES CLOSED"), QString(), QStringLiteral("EYES OPEN"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetRQ(), 0);
}

TEST(CQuickResultsCtrl, SkippedPartnerOrZeroAreaGivesNoQuotient)
{
    QuickTest skipped;
    skipped.Add(Cross(4.0, 2.0));
    skipped.Add(Cross(8.0, 2.0), CQorBTestPerformance::StatusSkipped);
    auto result = Sway(skipped, 0, QStringLiteral("EYES OPEN"), QString(), QStringLiteral("EYES CLOSED"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetRQ(), 0);

    QuickTest flat;
    flat.Add(Trace{std::vector<double>(400, 1.0), std::vector<double>(400, 2.0)});
    flat.Add(Cross(8.0, 2.0));
    result = Sway(flat, 1, QStringLiteral("EYES CLOSED"), QStringLiteral("EYES OPEN"), QString());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetRQ(), 0);
}

TEST(CQuickResultsCtrl, PartnerWithoutSamplesGivesNoResult)
{
    QuickTest q;
    q.Add(Cross(4.0, 2.0));
    q.Add(Trace{});
    EXPECT_FALSE(Sway(q, 0, QStringLiteral("EYES OPEN"), QString(), QStringLiteral("EYES CLOSED")));
}

TEST(CQuickResultsCtrl, PartnerMissingFromTheTestGivesQuotientZero)
{
    QuickTest q;
    q.Add(Cross(4.0, 2.0));
    const auto result = Sway(q, 0, QStringLiteral("EYES OPEN"), QString(), QStringLiteral("EYES CLOSED"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetRQ(), 0);
    EXPECT_GT(result->GetC95Area(), 0.0);
}

TEST(CQuickResultsCtrl, EmptyPerformanceGetsZeroMeasures)
{
    QuickTest q;
    q.Add(Trace{});
    q.Add(Cross(4.0, 2.0));
    const auto result = Sway(q, 0, QStringLiteral("EYES OPEN"), QString(), QStringLiteral("EYES CLOSED"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetExecuteNumber(), 0);
    EXPECT_EQ(result->GetC95Area(), 0.0);
    EXPECT_EQ(result->GetTraceLength(), 0.0);
    EXPECT_EQ(result->GetXStd(), 0.0);
    EXPECT_EQ(result->GetRQ(), 0);
}

TEST(CQuickResultsCtrl, PositionOutsideTheTestGivesNoResult)
{
    QuickTest q;
    q.Add(Cross(4.0, 2.0));
    EXPECT_FALSE(Sway(q, 1, QStringLiteral("EYES OPEN"), QString(), QString()));
    EXPECT_FALSE(GetQuickResultsCtrl()->ComputeLoSResults(&q.test, 1, QString()));
}

TEST(CQuickResultsCtrl, TraceParametersCentreTheSeries)
{
    Trace t = Cross(4.0, 2.0);
    double area = -1.0, length = 0.0, xs = 0, xM = 0, xm = 0, xmean = 0, ys = 0, yM = 0, ym = 0, ymean = 0;
    EXPECT_EQ(GetQuickResultsCtrl()->ComputeTraceParameters(area, length, xs, xM, xm, xmean, ys, yM, ym, ymean, t.x, t.y),
              0);
    EXPECT_DOUBLE_EQ(t.x[0], 4.0);
    EXPECT_DOUBLE_EQ(t.y[2], 2.0);
    EXPECT_GT(area, 0.0);

    // No ellipse from one sample: the area keeps what it had.
    std::vector<double> x{1.0}, y{2.0};
    area = -1.0;
    EXPECT_NE(GetQuickResultsCtrl()->ComputeTraceParameters(area, length, xs, xM, xm, xmean, ys, yM, ym, ymean, x, y),
              0);
    EXPECT_EQ(area, -1.0);
}

// --- Limits-of-stability angles ----------------------------------------------------------------

struct LeanCase {
    unsigned position;
    std::vector<double> x, y;
    double forward, rearward, leftward, rightward;
};

class LeanAngleTest : public ::testing::TestWithParam<LeanCase> {};

TEST_P(LeanAngleTest, DirectionComesFromThePosition)
{
    const LeanCase& c = GetParam();
    QuickTest q;
    for (unsigned i = 0; i <= c.position; ++i)
        q.Add(Trace{c.x, c.y});
    const auto result = GetQuickResultsCtrl()->ComputeLoSResults(&q.test, c.position, QStringLiteral("Lean Forward"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetExecuteNumber(), static_cast<int>(c.position));
    EXPECT_EQ(result->GetMeasureTime(), 30);
    EXPECT_NEAR(result->GetForwardLoS(), c.forward, 1e-6);
    EXPECT_NEAR(result->GetRearwardLoS(), c.rearward, 1e-6);
    EXPECT_NEAR(result->GetLeftwardLoS(), c.leftward, 1e-6);
    EXPECT_NEAR(result->GetRightwardLoS(), c.rightward, 1e-6);
    EXPECT_TRUE(result->GetPerformanceType().isEmpty());
    EXPECT_EQ(result->GetC95Area(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    FourDirections, LeanAngleTest,
    ::testing::Values(
        // 100 mm forward for 175 cm: asin(10 / 96.25) with pi as 3.141592.
        LeanCase{0, {0, 1, 2}, {-5, 100, 20}, 5.963571, 0, 0, 0},
        LeanCase{1, {0, 1, 2}, {-120, 100, 20}, 0, 7.162008, 0, 0},
        LeanCase{2, {-120, 10, 3}, {0, 1, 2}, 0, 0, 7.162008, 0},
        LeanCase{3, {-120, 120, 3}, {0, 1, 2}, 0, 0, 0, 7.162008},
        // Never reaching the lean's side gives 0.
        LeanCase{0, {0, 1, 2}, {-5, -1, -20}, 0, 0, 0, 0},
        LeanCase{1, {0, 1, 2}, {5, 1, 20}, 0, 0, 0, 0},
        // 0.55 x height or more gives 0, never 90.
        LeanCase{0, {0, 1, 2}, {0, 962.5, 1}, 0, 0, 0, 0},
        LeanCase{1, {0, 1, 2}, {0, -962.5, 1}, 0, 0, 0, 0},
        LeanCase{3, {0, 1500, 2}, {0, 1, 2}, 0, 0, 0, 0},
        // Two values are the angles themselves.
        LeanCase{0, {2, 7}, {3.5, 9}, 3.5, 0, 0, 0},
        LeanCase{1, {2, 7}, {3.5, -9}, 0, -9, 0, 0},
        LeanCase{2, {2, 7}, {3.5, 9}, 0, 0, 2, 0},
        LeanCase{3, {2, 7}, {3.5, 9}, 0, 0, 0, 7},
        // An empty series and a fifth leaning step give no angle.
        LeanCase{0, {}, {}, 0, 0, 0, 0},
        LeanCase{4, {0, 1, 2}, {0, 100, 2}, 0, 0, 0, 0}));

TEST(CQuickResultsCtrl, LeanAngleNeedsABodyHeight)
{
    QuickTest q;
    q.person.SetHeight(0);
    q.Add(Trace{{0, 1, 2}, {0, 100, 2}});
    auto result = GetQuickResultsCtrl()->ComputeLoSResults(&q.test, 0, QString());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetForwardLoS(), 0.0);

    q.test.SetPerson(nullptr);
    result = GetQuickResultsCtrl()->ComputeLoSResults(&q.test, 0, QString());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetForwardLoS(), 0.0);
}

TEST(CQuickResultsCtrl, LeanAngleReadsTheHeightAtTheCall)
{
    QuickTest q;
    q.Add(Trace{{0, 1, 2}, {0, 100, 2}});
    const auto before = GetQuickResultsCtrl()->ComputeLoSResults(&q.test, 0, QString());
    q.person.SetHeight(190);
    const auto after = GetQuickResultsCtrl()->ComputeLoSResults(&q.test, 0, QString());
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(before->GetForwardLoS(), 5.963571, 1e-6);
    EXPECT_LT(after->GetForwardLoS(), before->GetForwardLoS());
}

}  // namespace

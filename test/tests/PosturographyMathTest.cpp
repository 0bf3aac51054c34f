#include "tests/PosturographyMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace posturography;

std::vector<double> Ramp(int n)
{
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[i] = i;
    return values;
}

TEST(RoundToInt, RoundsHalvesUpAndGivesTheResamplingSteps)
{
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {{2.5, 3}, {2.4, 2}, {0.0, 0}, {52 * 0.2, 10}, {53 * 0.2, 11}, {200 * 0.2, 40}, {0.49, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(ComputeSwayEllipse, TraceLengthUsesWholeStepsOnly)
{
    struct Case {
        std::int16_t rate;
        int n;
        double expected;  // X = sample index, so each segment is one step long
    };
    const Case cases[] = {
        {50, 95, 80.0},    // samples 0, 10, ..., 80; 81 to 94 do not count
        {52, 95, 80.0},    // step 10
        {53, 95, 77.0},    // step 11: samples 0 .. 77
        {200, 200, 160.0}, // step 40
        {1, 5, 4.0},       // a step below one sample becomes 1
        {50, 9, 0.0},      // no whole block beyond the first
    };
    for (const auto& c : cases) {
        const std::vector<double> x = Ramp(c.n);
        const std::vector<double> y(static_cast<std::size_t>(c.n), 0.0);
        double major = 0, minor = 0, angle = 0, length = -1, area = 0;
        ComputeSwayEllipse(x.data(), y.data(), c.n, major, minor, angle, length, area, c.rate);
        EXPECT_DOUBLE_EQ(length, c.expected) << c.rate << " Hz, n = " << c.n;
    }
}

TEST(ComputeSwayEllipse, UncorrelatedTraceGivesNinetyDegreesAndTheAxisDeviations)
{
    // Sxy is exactly 0; X spreads more than Y.
    const std::vector<double> x = {3, -3, 0, 0};
    const std::vector<double> y = {0, 0, 1, -1};
    double major = 0, minor = 0, angle = 0, length = 0, area = 0;
    ASSERT_EQ(ComputeSwayEllipse(x.data(), y.data(), 4, major, minor, angle, length, area, 50), kStatusOk);
    const double sdX = std::sqrt(18.0 / 3.0);
    const double sdY = std::sqrt(2.0 / 3.0);
    EXPECT_EQ(angle, 90.0);
    EXPECT_NEAR(major, sdX * std::sqrt(4.605), 1e-12);
    EXPECT_NEAR(minor, sdY * std::sqrt(4.605), 1e-12);
    EXPECT_NEAR(area, 14.46703116 * sdX * sdY, 1e-12);
}

TEST(ComputeSwayEllipse, AngleFollowsTheMajorAxisWithTheProgramsPi)
{
    // The trace lies around the line y = slope x.
    for (const double slope : {1.0, -1.0, 0.5, -3.0}) {
        std::vector<double> x, y;
        for (int i = -20; i <= 20; ++i) {
            x.push_back(i);
            y.push_back(slope * i + ((i % 3 == 0) ? 0.25 : -0.125));
        }
        double major = 0, minor = 0, angle = 0, length = 0, area = 0;
        ASSERT_EQ(ComputeSwayEllipse(x.data(), y.data(), static_cast<int>(x.size()), major, minor, angle, length,
                                     area, 50),
                  kStatusOk);
        // Reference: eigenvector of the scatter matrix in double precision.
        double mx = 0, my = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            mx += x[i], my += y[i];
        mx /= x.size(), my /= y.size();
        double sxx = 0, syy = 0, sxy = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
            sxy += (x[i] - mx) * (y[i] - my);
        }
        const double l2 = (sxx + syy) / 2 + std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
        const double direction = std::atan(-(sxx - l2) / sxy);
        EXPECT_NEAR(angle, direction * 180.0 / 3.141592, 1e-9) << slope;
        EXPECT_GT(major, minor);
    }
}

TEST(ComputeSwayEllipse, FewerThanTwoSamplesAreRefusedWithoutTouchingTheEllipse)
{
    const double x[] = {4.0};
    const double y[] = {2.0};
    for (int n : {0, 1}) {
        double major = 7, minor = 7, angle = 7, length = 7, area = 7;
        EXPECT_EQ(ComputeSwayEllipse(x, y, n, major, minor, angle, length, area, 200), kStatusRefused);
        EXPECT_EQ(length, 0.0);
        EXPECT_EQ(major, 7.0);
        EXPECT_EQ(area, 7.0);
    }
}

TEST(ComputeSwayEllipse, ConstantTraceHasZeroAxesAndArea)
{
    const std::vector<double> x(100, 12.5), y(100, -3.25);
    double major = 7, minor = 7, angle = 7, length = 7, area = 7;
    EXPECT_EQ(ComputeSwayEllipse(x.data(), y.data(), 100, major, minor, angle, length, area, 100), kStatusOk);
    EXPECT_EQ(major, 0.0);
    EXPECT_EQ(minor, 0.0);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(length, 0.0);
}

TEST(ComputeEllipseArea, SumsEveryConsecutivePairAndMatchesTheSwayEllipseArea)
{
    std::vector<double> x = Ramp(95), y(95);
    for (int i = 0; i < 95; ++i)
        y[i] = (i % 7) * 0.5;
    double length = 0, area = 0;
    ASSERT_EQ(ComputeEllipseArea(x.data(), y.data(), 95, length, area), kStatusOk);
    double expectedLength = 0;
    for (int i = 0; i + 1 < 95; ++i)
        expectedLength += std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
    EXPECT_NEAR(length, expectedLength, 1e-9);
    double major = 0, minor = 0, angle = 0, swayLength = 0, swayArea = 0;
    ComputeSwayEllipse(x.data(), y.data(), 95, major, minor, angle, swayLength, swayArea, 50);
    EXPECT_EQ(area, swayArea);
    EXPECT_EQ(ComputeEllipseArea(x.data(), y.data(), 1, length, area), kStatusRefused);
    EXPECT_EQ(length, 0.0);
}

TEST(ComputeSectorArea, EvenlyFilledCircleGivesThePolygonOfItsRadii)
{
    const double r = 4.0;
    for (int sectors : {10, 16, 50}) {
        std::vector<double> x, y;
        for (int k = 0; k < sectors / 2; ++k) {
            // Pairs of opposite points keep the mean at exactly 0; every sector gets one point.
            const double angle = -M_PI + (k + 0.5) * 2 * M_PI / sectors;
            x.push_back(r * std::cos(angle));
            y.push_back(r * std::sin(angle));
            x.push_back(-x.back());
            y.push_back(-y.back());
        }
        std::vector<double> sx(sectors), sy(sectors);
        double area = 0, perimeter = 0;
        ASSERT_EQ(ComputeSectorArea(x.data(), y.data(), sectors, sectors, sx.data(), sy.data(), area, perimeter),
                  kStatusOk);
        const double width = 6.283184 / sectors;
        EXPECT_NEAR(area, sectors * r * r * std::sin(width) / 2, 1e-9) << sectors;
        EXPECT_NEAR(perimeter, sectors * r * std::sqrt(2 - 2 * std::cos(width)), 1e-9) << sectors;
        for (int k = 0; k < sectors; ++k)
            EXPECT_NEAR(std::hypot(sx[k], sy[k]), r, 1e-9);
    }
}

TEST(ComputeSectorArea, RefusalsZeroAreaAndPerimeterAndLeaveTheSectors)
{
    const std::vector<double> x = Ramp(20), y = Ramp(20);
    struct Case {
        int sectors;
        int n;
        int status;
    };
    const Case cases[] = {{9, 20, kStatusRefused}, {21, 20, kStatusTooManySectors}, {10, 0, kStatusTooManySectors}};
    for (const auto& c : cases) {
        std::vector<double> sx(30, 5.0), sy(30, 5.0);
        double area = 5, perimeter = 5;
        EXPECT_EQ(ComputeSectorArea(x.data(), y.data(), c.n, c.sectors, sx.data(), sy.data(), area, perimeter),
                  c.status);
        EXPECT_EQ(area, 0.0);
        EXPECT_EQ(perimeter, 0.0);
        EXPECT_EQ(sx[0], 5.0);
    }
}

// A sample exactly at the mean has direction 0 and so belongs to sector floor(S / 2): it turns that
// sector's point to direction 0 without raising its radius. With a double-precision reciprocal of
// 2 pi it would land one sector lower for some S.
TEST(ComputeSectorArea, SampleAtTheMeanGoesToTheMiddleSectorForEverySectorCount)
{
    const double r = 2.0;
    const double tilt = 0.01;  // just above direction 0: inside sector floor(S / 2)
    for (int sectors = 10; sectors <= 60; ++sectors) {
        std::vector<double> x, y;
        x.push_back(r * std::cos(tilt)), y.push_back(r * std::sin(tilt));
        x.push_back(-x.back()), y.push_back(-y.back());
        while (static_cast<int>(x.size()) < sectors) {
            x.push_back(0.0), y.push_back(1.0);
            x.push_back(0.0), y.push_back(-1.0);
        }
        x.push_back(0.0), y.push_back(0.0);  // at the mean, last
        std::vector<double> sx(sectors), sy(sectors);
        double area = 0, perimeter = 0;
        ASSERT_EQ(ComputeSectorArea(x.data(), y.data(), static_cast<int>(x.size()), sectors, sx.data(), sy.data(),
                                    area, perimeter),
                  kStatusOk);
        const int middle = sectors / 2;
        EXPECT_EQ(sy[middle], 0.0) << "S = " << sectors;
        EXPECT_DOUBLE_EQ(sx[middle], r) << "S = " << sectors;
    }
}

// The sector contour written out step by step in extended precision, one sample after the other.
void ReferenceSectors(const std::vector<double>& x, const std::vector<double>& y, int sectors,
                      std::vector<double>& sx, std::vector<double>& sy, double& area, double& perimeter)
{
    const int n = static_cast<int>(x.size());
    long double sumX = 0, sumY = 0;
    for (int i = 0; i < n; ++i)
        sumX += x[i], sumY += y[i];
    const double mx = static_cast<double>(sumX / n), my = static_cast<double>(sumY / n);
    std::vector<double> r(sectors, 0.0);
    sx.assign(sectors, 0.0);
    sy.assign(sectors, 0.0);
    const long double inverse = 1.0L / 6.283184;
    for (int i = 0; i < n; ++i) {
        const long double dx = static_cast<long double>(x[i]) - mx, dy = static_cast<long double>(y[i]) - my;
        const long double d = std::sqrt(dx * dx + dy * dy);
        const long double angle = d > 0 ? std::atan2(dy, dx) : 0.0L;
        int k = static_cast<int>(std::floor((angle + 3.141592) * sectors * inverse));
        k = std::clamp(k, 0, sectors - 1);
        r[k] = static_cast<double>(std::max(static_cast<long double>(r[k]), d));
        sx[k] = static_cast<double>(std::cos(angle) * r[k]);
        sy[k] = static_cast<double>(std::sin(angle) * r[k]);
    }
    const long double c = std::cos(static_cast<long double>(6.283184) / sectors);
    long double a = 0, p = 0;
    auto add = [&](long double r0, long double r1) {
        a += r0 * r1;
        p += std::sqrt(r0 * r0 + r1 * r1 - 2.0L * r0 * r1 * c);
    };
    for (int k = 0; k + 1 < sectors; ++k)
        add(r[k], r[k + 1]);
    add(r[0], r[sectors - 1]);
    area = static_cast<double>(a * std::sin(static_cast<long double>(6.283184) / sectors) * 0.5L);
    perimeter = static_cast<double>(p);
}

TEST(ComputeSectorArea, AgreesBitForBitWithTheStepByStepContour)
{
    std::mt19937 generator(11);
    std::normal_distribution<double> sway(0.0, 4.0);
    for (int sectors : {10, 50, 73}) {
        std::vector<double> x(3000), y(3000);
        for (int i = 0; i < 3000; ++i) {
            x[i] = 20.0 + sway(generator);
            y[i] = -5.0 + 0.5 * sway(generator);
        }
        std::vector<double> sx(sectors), sy(sectors), ex, ey;
        double area = 0, perimeter = 0, expectedArea = 0, expectedPerimeter = 0;
        ASSERT_EQ(ComputeSectorArea(x.data(), y.data(), 3000, sectors, sx.data(), sy.data(), area, perimeter),
                  kStatusOk);
        ReferenceSectors(x, y, sectors, ex, ey, expectedArea, expectedPerimeter);
        EXPECT_EQ(sx, ex) << sectors;
        EXPECT_EQ(sy, ey) << sectors;
        EXPECT_EQ(area, expectedArea) << sectors;
        EXPECT_EQ(perimeter, expectedPerimeter) << sectors;
    }
}

// Directions on the sector borders, a hair to either side of them, and along the axes (with both signs
// of zero) are where a fast sector lookup could go wrong: they must land where the step-by-step contour
// puts them.
TEST(ComputeSectorArea, SamplesOnAndBesideSectorBordersAgreeWithTheStepByStepContour)
{
    const double offsets[] = {0.0, 1e-15, -1e-15, 1e-12, -1e-12, 1e-9, -1e-9, 1e-7, -1e-7, 3e-6, -3e-6, 1e-3};
    for (int sectors : {10, 50, 64}) {
        std::vector<double> x, y;
        for (int k = 0; k <= sectors; ++k) {
            const double border = k * 6.283184 / sectors - 3.141592;
            for (double offset : offsets) {
                const double radius = 1.0 + 0.001 * static_cast<double>(x.size() % 97);
                x.push_back(radius * std::cos(border + offset));
                y.push_back(radius * std::sin(border + offset));
            }
        }
        for (double zero : {0.0, -0.0}) {
            x.insert(x.end(), {2.5, -2.5, zero, zero});
            y.insert(y.end(), {zero, zero, 2.5, -2.5});
        }
        const int n = static_cast<int>(x.size());
        std::vector<double> sx(sectors), sy(sectors), ex, ey;
        double area = 0, perimeter = 0, expectedArea = 0, expectedPerimeter = 0;
        ASSERT_EQ(ComputeSectorArea(x.data(), y.data(), n, sectors, sx.data(), sy.data(), area, perimeter),
                  kStatusOk);
        ReferenceSectors(x, y, sectors, ex, ey, expectedArea, expectedPerimeter);
        EXPECT_EQ(sx, ex) << sectors;
        EXPECT_EQ(sy, ey) << sectors;
        EXPECT_EQ(area, expectedArea) << sectors;
        EXPECT_EQ(perimeter, expectedPerimeter) << sectors;
    }
}

TEST(ComputeSignalStats, PopulationDeviationAndExtremes)
{
    const double values[] = {1, 2, 3};
    double sd = 0, max = 0, min = 0, mean = 0;
    EXPECT_EQ(ComputeSignalStats(values, 3, sd, max, min, mean), kStatusOk);
    EXPECT_DOUBLE_EQ(mean, 2.0);
    EXPECT_EQ(min, 1.0);
    EXPECT_EQ(max, 3.0);
    EXPECT_NEAR(sd, std::sqrt(14.0 / 3.0 - 4.0), 1e-15);
}

TEST(ComputeSignalStats, ConstantAndEmptySignalsGiveDefinedZeros)
{
    const std::vector<double> constant(1000, 0.1);
    double sd = 9, max = 9, min = 9, mean = 9;
    EXPECT_EQ(ComputeSignalStats(constant.data(), 1000, sd, max, min, mean), kStatusOk);
    EXPECT_EQ(sd, 0.0);
    EXPECT_EQ(max, 0.1);
    EXPECT_EQ(ComputeSignalStats(constant.data(), 0, sd, max, min, mean), kStatusRefused);
    EXPECT_EQ(sd, 0.0);
    EXPECT_EQ(max, 0.0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(mean, 0.0);
}

TEST(MakeEllipsePoints, StartsOnTheRotatedAAxisAndRefusesTooFewPoints)
{
    std::vector<double> x(10, 7.0), y(10, 7.0);
    EXPECT_EQ(MakeEllipsePoints(2, 1, 0, 9, x.data(), y.data()), kStatusRefused);
    EXPECT_EQ(x[0], 7.0);
    ASSERT_EQ(MakeEllipsePoints(2, 1, 0, 10, x.data(), y.data()), kStatusOk);
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    EXPECT_DOUBLE_EQ(y[0], 0.0);
    // The last point is one step before the start, not the start again.
    EXPECT_NEAR(x[9], 2 * std::cos(9 * 6.283184 / 10), 1e-12);
    ASSERT_EQ(MakeEllipsePoints(2, 1, 90, 10, x.data(), y.data()), kStatusOk);
    EXPECT_NEAR(x[0], 0.0, 1e-5);
    EXPECT_NEAR(y[0], 2.0, 1e-9);
}

TEST(GaussianCurve, NormalCurveOverTheBinsAndItsRefusals)
{
    const double positions[] = {-1.0, -0.5, 0.0, 0.5, 1.0};
    double curve[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(GaussianCurve(0.0, positions, 5, 100, curve), kStatusRefused);
    EXPECT_EQ(GaussianCurve(-1.0, positions, 5, 100, curve), kStatusRefused);
    EXPECT_EQ(GaussianCurve(1.0, positions, 1, 100, curve), kStatusRefused);
    EXPECT_EQ(curve[0], 7.0);
    ASSERT_EQ(GaussianCurve(0.5, positions, 5, 100, curve), kStatusOk);
    for (int i = 0; i < 5; ++i) {
        const double p = positions[i];
        const double expected = 100 * 0.5 / std::sqrt(6.283184) / 0.5 * std::exp(-p * p * 0.5 / 0.25);
        EXPECT_NEAR(curve[i], expected, 1e-12);
    }
}

// The resampled speed deviation written out directly, for comparison.
double ReferenceSpeedDeviation(const std::vector<double>& x, const std::vector<double>& y, int rate)
{
    const int n = static_cast<int>(x.size());
    const int m = (n / rate) * 5;
    std::vector<double> v;
    for (int i = 0; i + 1 < m; ++i) {
        const long long a = static_cast<long long>(i) * n / m, b = static_cast<long long>(i + 1) * n / m;
        v.push_back(std::hypot((x[b] - x[a]) / 0.2, (y[b] - y[a]) / 0.2));
    }
    double mean = 0;
    for (double s : v)
        mean += s;
    mean /= v.size();
    double squares = 0;
    for (double s : v)
        squares += (s - mean) * (s - mean);
    return std::sqrt(squares / (m - 2));
}

TEST(ComputeVelocitySD, ResamplesOnlyWholeSeconds)
{
    std::vector<double> x(999), y(999);
    for (int i = 0; i < 999; ++i) {
        x[i] = 0.001 * i * i;
        y[i] = std::sin(i * 0.05);
    }
    double speed = 0, vx = 0, vy = 0;
    EXPECT_EQ(ComputeVelocitySD(x.data(), y.data(), 999, 200, speed, vx, vy), kStatusOk);
    EXPECT_NEAR(speed, ReferenceSpeedDeviation(x, y, 200), 1e-9);  // 4 whole seconds: 20 points
    EXPECT_GT(vx, 0.0);
}

TEST(ComputeVelocitySD, ShortRecordingsAndMissingRates)
{
    struct Case {
        int n;
        int rate;
        double speed;
        double axis;
    };
    const Case cases[] = {
        {199, 200, 0.0, 0.0},   // under a second: no speeds; axis: 4 points of 40 samples, constant velocity
        {50, 200, 0.0, -3.0},   // fewer than two 0.2 s points
        {2, 3, 0.0, -1.0},      // a step under one sample
        {100, 0, 0.0, 0.0},     // no rate: nothing to measure
    };
    for (const auto& c : cases) {
        const std::vector<double> x = Ramp(c.n), y = Ramp(c.n);
        double speed = 9, vx = 9, vy = 9;
        EXPECT_EQ(ComputeVelocitySD(x.data(), y.data(), c.n, c.rate, speed, vx, vy), kStatusOk);
        EXPECT_EQ(speed, c.speed) << c.n << " at " << c.rate;
        EXPECT_NEAR(vx, c.axis, 1e-4) << c.n << " at " << c.rate;
        EXPECT_NEAR(vy, c.axis, 1e-4) << c.n << " at " << c.rate;
    }
}

TEST(AxisVelocitySD, StepIsAFifthOfTheRateRoundedDown)
{
    struct Case {
        float rate;
        int step;
    };
    const Case cases[] = {{200, 40}, {52, 10}, {53, 10}, {50, 10}, {100, 20}};
    for (const auto& c : cases) {
        const int n = 400;
        std::vector<double> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = 0.01 * i * i;
        const float dt = static_cast<float>(c.step) / c.rate;
        std::vector<double> velocity;
        for (int i = 0; i + 1 < n / c.step; ++i)
            velocity.push_back((values[(i + 1) * c.step] - values[i * c.step]) / dt);
        const float expected = StdDevSingle(velocity.data(), static_cast<int>(velocity.size()));
        EXPECT_FLOAT_EQ(AxisVelocitySD(values.data(), c.rate, 0.2f, n), expected) << c.rate;
    }
}

TEST(SinglePrecision, MeanAndSampleDeviation)
{
    const double values[] = {1, 2, 3, 4};
    EXPECT_EQ(MeanSingle(values, 4), 2.5f);
    EXPECT_FLOAT_EQ(StdDevSingle(values, 4), std::sqrt(5.0f / 3.0f));
    EXPECT_EQ(StdDevSingle(values, 1), 0.0f);  // no deviation of a single value
    EXPECT_EQ(MeanSingle(values, 0), 0.0f);
    // The sum is rounded to single precision after every addition.
    const double small[] = {16777216.0, 1.0, 1.0};
    EXPECT_EQ(MeanSingle(small, 3), static_cast<float>(16777216.0 / 3));
}

TEST(CutTimeWindow, KeepsTheInclusiveWindowWithExtendedPrecisionTimes)
{
    struct Case {
        int rate;
        int n;
        int start;
        int end;
        int first;  // first kept sample, -1 when none
        int count;
    };
    const Case cases[] = {
        {200, 6000, 1000, 2000, 200, 201},
        {100, 3000, 5000, 25000, 500, 2001},
        {50, 1000, 4020, 4020, 201, 1},    // 201 / 50 x 1000 is 4020 in extended precision (4019 in double)
        {50, 1000, 16059, 16059, 803, 1},  // 803 / 50 x 1000 falls to 16059
        {50, 1000, 16060, 16060, -1, 0},
        {200, 100, 1000, 2000, -1, 0},     // the window starts after the recording
        {0, 100, 0, 2000, -1, 0},          // no rate, no times
    };
    for (const auto& c : cases) {
        std::vector<double> x = Ramp(c.n), y = Ramp(c.n);
        CutTimeWindow(x, y, c.rate, c.start, c.end);
        ASSERT_EQ(static_cast<int>(x.size()), c.count) << c.rate << " Hz " << c.start << ".." << c.end;
        EXPECT_EQ(x.size(), y.size());
        if (c.count > 0) {
            EXPECT_EQ(x.front(), c.first);
            EXPECT_EQ(y.back(), c.first + c.count - 1);
        }
    }
}

TEST(CutTimeWindow, UnequalSeriesAreCutToTheShorter)
{
    std::vector<double> x = Ramp(100), y = Ramp(60);
    CutTimeWindow(x, y, 100, 0, 100000);
    EXPECT_EQ(x.size(), 60u);
    EXPECT_EQ(y.size(), 60u);
}

}  // namespace

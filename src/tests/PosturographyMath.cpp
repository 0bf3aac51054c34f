#include "tests/PosturographyMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace posturography;

namespace {

using Extended = long double;

// Reciprocals folded once in extended precision: the sector index and the degree conversion of the
// stored results were computed with these products, and a double reciprocal moves some discrete results.
const Extended kInverseTwoPi = 1.0L / static_cast<Extended>(kTwoPi);
const Extended kInversePi = 1.0L / static_cast<Extended>(kPi);

struct Means {
    double x = 0.0;
    double y = 0.0;
};

Means MeansOf(const double* x, const double* y, int n)
{
    Extended sumX = 0.0L;
    Extended sumY = 0.0L;
    for (int i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    return {static_cast<double>(sumX / n), static_cast<double>(sumY / n)};
}

struct Scatter {
    Extended xx = 0.0L;
    Extended yy = 0.0L;
    Extended xy = 0.0L;
};

Scatter ScatterAround(const double* x, const double* y, int n, const Means& means)
{
    Scatter s;
    for (int i = 0; i < n; ++i) {
        const Extended dx = static_cast<Extended>(x[i]) - means.x;
        const Extended dy = static_cast<Extended>(y[i]) - means.y;
        s.xx += dx * dx;
        s.yy += dy * dy;
        s.xy += dx * dy;
    }
    return s;
}

Extended Distance(double x0, double y0, double x1, double y1)
{
    const Extended dx = static_cast<Extended>(x1) - x0;
    const Extended dy = static_cast<Extended>(y1) - y0;
    return std::sqrt(dx * dx + dy * dy);
}

struct Eigenvalues {
    Extended smaller = 0.0L;
    Extended larger = 0.0L;
};

Eigenvalues EigenvaluesOf(const Scatter& s)
{
    const Extended difference = s.xx - s.yy;
    const Extended d = std::sqrt(difference * difference * 0.25L + s.xy * s.xy);
    const Extended half = (s.xx + s.yy) * 0.5L;
    return {half - d, half + d};
}

// Direction of the major axis from the X axis in degrees, -90 to 90; 90 without correlation.
Extended MajorAxisAngle(const Scatter& s, const Eigenvalues& e)
{
    if (s.xy == 0.0L)
        return 90.0L;
    const Extended slope = -(s.xx - e.larger) / s.xy;
    const Extended majorY = slope / std::sqrt(1.0L + slope * slope);
    return std::asin(majorY) * 180.0L * kInversePi;
}

// Standard deviations along the two axes (divisor n - 1); n >= 2.
Eigenvalues AxisDeviations(const Eigenvalues& e, int n)
{
    return {std::sqrt(e.smaller / (n - 1)), std::sqrt(e.larger / (n - 1))};
}

bool IsNegative(const Eigenvalues& e)
{
    return e.smaller < 0.0L || e.larger < 0.0L;
}

// Sector of a direction: floor((angle + pi) x S / 2pi), kept within 0 .. S - 1. A direction a hair below
// -pi would give -1; it is put into sector 0, mirroring the upper limit.
int SectorOf(Extended angle, int sectors)
{
    const Extended position = std::floor((angle + kPi) * sectors * kInverseTwoPi);
    if (!(position >= 0.0L))  // also a direction that is not a number
        return 0;
    if (position >= sectors)
        return sectors - 1;
    return static_cast<int>(position);
}

// The sector index from a double-precision direction, which decides it unless the quotient lies within
// a hair of a sector border; there the extended-precision direction decides.
int FastSectorOf(double dx, double dy, int sectors, Extended dxExact, Extended dyExact)
{
    const double q = (std::atan2(dy, dx) + kPi) * sectors * (1.0 / kTwoPi);
    if (q > 0.0 && q < sectors) {
        const int whole = static_cast<int>(q);
        const double fraction = q - whole;
        if (fraction > 1e-9 && fraction < 1.0 - 1e-9)
            return whole;
    }
    return SectorOf(std::atan2(dyExact, dxExact), sectors);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // vectors never cross a call: the templates below are inlined

// The angle of (x, y) as atan2 gives it, to within 1e-10 rad, for finite values not both zero (anything
// else may give a value that is not a number). Octant reduction, a turn by pi/4 above tan(pi/8), and the
// Taylor series of atan up to t^21, whose first omitted term is below 7e-11 for |t| <= tan(pi/8).
// V is double or a vector of doubles (GCC vector extensions: the conditions select per lane).
template <typename V>
__attribute__((always_inline)) inline void ApproximateAngle(const V& y, const V& x, V& result)
{
    constexpr double kQuarterTurn = 1.5707963267948966;
    constexpr double kEighthTurn = 0.7853981633974483;
    constexpr double kHalfTurn = 3.141592653589793;
    constexpr double kTanEighthOfHalfTurn = 0.41421356237309503;
    constexpr double kInverseOdd[] = {1.0,       1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9, 1.0 / 11,
                                      1.0 / 13, 1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21};
    const V zero = x - x + 0.0;  // a zero of the type of x (a vector when x is one)
    const V ax = x < zero ? -x : x;
    const V ay = y < zero ? -y : y;
    const V smaller = ay < ax ? ay : ax;
    const V larger = ax < ay ? ay : ax;
    const V ratio = smaller / larger;
    const V turned = (ratio - 1.0) / (ratio + 1.0);
    const V t = ratio > kTanEighthOfHalfTurn ? turned : ratio;
    const V base = ratio > kTanEighthOfHalfTurn ? zero + kEighthTurn : zero;
    const V t2 = t * t;
    V series = zero + kInverseOdd[10];
    for (int k = 9; k >= 0; --k)
        series = kInverseOdd[k] - t2 * series;
    V angle = base + t * series;
    angle = ay > ax ? kQuarterTurn - angle : angle;
    angle = x < zero ? kHalfTurn - angle : angle;
    result = y < zero ? -angle : angle;
}

// The sector quotient (angle + pi) x S / 2pi of FastSectorOf with the approximate angle.
template <typename V>
__attribute__((always_inline)) inline void ApproximateQuotient(const V& dx, const V& dy, double sectors, V& q)
{
    V angle;
    ApproximateAngle(dy, dx, angle);
    q = (angle + kPi) * sectors * (1.0 / kTwoPi);
}

typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));

// The approximate quotients of n samples around the means, `width` samples at a time.
template <typename V>
__attribute__((always_inline)) inline void ApproximateQuotientsOver(const double* x, const double* y, int n,
                                                                    const Means& means, int sectors, double* q)
{
    constexpr int width = sizeof(V) / sizeof(double);
    const V zero = {};
    const V mx = zero + means.x, my = zero + means.y;
    int i = 0;
    for (; i + width <= n; i += width) {
        V vx, vy;
        __builtin_memcpy(&vx, x + i, sizeof vx);
        __builtin_memcpy(&vy, y + i, sizeof vy);
        const V dx = vx - mx, dy = vy - my;
        V quotient;
        ApproximateQuotient(dx, dy, static_cast<double>(sectors), quotient);
        __builtin_memcpy(q + i, &quotient, sizeof quotient);
    }
    for (; i < n; ++i)
        ApproximateQuotient(x[i] - means.x, y[i] - means.y, static_cast<double>(sectors), q[i]);
}
#pragma GCC diagnostic pop

void ApproximateQuotientsPair(const double* x, const double* y, int n, const Means& means, int sectors, double* q)
{
    ApproximateQuotientsOver<Pair>(x, y, n, means, sectors, q);
}

__attribute__((target("avx2"))) void ApproximateQuotientsQuad(const double* x, const double* y, int n,
                                                              const Means& means, int sectors, double* q)
{
    ApproximateQuotientsOver<Quad>(x, y, n, means, sectors, q);
}

void ApproximateQuotients(const double* x, const double* y, int n, const Means& means, int sectors, double* q)
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (avx2)
        ApproximateQuotientsQuad(x, y, n, means, sectors, q);
    else
        ApproximateQuotientsPair(x, y, n, means, sectors, q);
}

// FastSectorOf without its call of atan2 where the approximate quotient q already settles the answer:
// when q lies more than 1e-6 (a thousand times its error) from every border, the double-precision
// quotient lies on the same side of them and more than 1e-9 away, so FastSectorOf would return this
// whole part. Otherwise, and for directions that are not finite, FastSectorOf decides, with the
// differences worked out again from the sample.
int SectorOfSample(double q, int sectors, double x, double y, const Means& means)
{
    constexpr double kGuard = 1e-6;
    if (q > kGuard && q < sectors - kGuard) {
        const int whole = static_cast<int>(q);
        const double fraction = q - whole;
        if (fraction > kGuard && fraction < 1.0 - kGuard)
            return whole;
    }
    return FastSectorOf(x - means.x, y - means.y, sectors, static_cast<Extended>(x) - means.x,
                        static_cast<Extended>(y) - means.y);
}

}  // namespace

int RoundToInt(double value)
{
    return static_cast<int>(value + 0.5);
}

int ComputeSwayEllipse(const double* x, const double* y, int n, double& majorAxis, double& minorAxis,
                       double& angle, double& traceLength, double& area, std::int16_t rate)
{
    traceLength = 0.0;
    const int step = std::max(1, RoundToInt(rate * kResampleSeconds));
    const int blocks = n > 0 ? n / step : 0;
    Extended length = 0.0L;
    for (int i = 0; i + 1 < blocks; ++i)
        length += Distance(x[i * step], y[i * step], x[(i + 1) * step], y[(i + 1) * step]);
    traceLength = static_cast<double>(length);

    // The axes divide by n - 1: a single sample has no spread to describe.
    if (n < 2)
        return kStatusRefused;
    const Means means = MeansOf(x, y, n);
    const Scatter scatter = ScatterAround(x, y, n, means);
    const Eigenvalues eigen = EigenvaluesOf(scatter);
    if (IsNegative(eigen))
        return kStatusRefused;

    angle = static_cast<double>(MajorAxisAngle(scatter, eigen));
    const Eigenvalues sd = AxisDeviations(eigen, n);
    const Extended chi = std::sqrt(static_cast<Extended>(kChiSquare90));
    majorAxis = static_cast<double>(sd.larger * chi);
    minorAxis = static_cast<double>(sd.smaller * chi);
    area = static_cast<double>(static_cast<Extended>(kEllipseAreaFactor) * sd.smaller * sd.larger);
    return kStatusOk;
}

int ComputeEllipseArea(const double* x, const double* y, int n, double& traceLength, double& area)
{
    Extended length = 0.0L;
    for (int i = 0; i + 1 < n; ++i)
        length += Distance(x[i], y[i], x[i + 1], y[i + 1]);
    traceLength = static_cast<double>(length);

    if (n < 2)
        return kStatusRefused;
    const Means means = MeansOf(x, y, n);
    const Eigenvalues eigen = EigenvaluesOf(ScatterAround(x, y, n, means));
    if (IsNegative(eigen))
        return kStatusRefused;
    const Eigenvalues sd = AxisDeviations(eigen, n);
    area = static_cast<double>(static_cast<Extended>(kEllipseAreaFactor) * sd.smaller * sd.larger);
    return kStatusOk;
}

int ComputeSectorArea(const double* x, const double* y, int n, int sectors, double* sectorX, double* sectorY,
                      double& area, double& perimeter)
{
    area = 0.0;
    perimeter = 0.0;
    if (sectors < kLeastSectorCount)
        return kStatusRefused;
    if (sectors > n)
        return kStatusTooManySectors;

    // Radii are compared as squared extended distances and rooted once per sector at the end: rounding
    // is monotonic, so the largest rooted distance is the root of the largest square.
    std::vector<Extended> squaredRadius(static_cast<std::size_t>(sectors), 0.0L);
    // Each sector's point lies in the direction of the latest sample that fell into it, at the sector's
    // largest distance so far; that distance is the final one when the latest sample arrives, so the
    // point is placed once at the end.
    std::vector<int> latest(static_cast<std::size_t>(sectors), -1);
    const Means means = MeansOf(x, y, n);
    const int middle = SectorOf(0.0L, sectors);
    // The sectors' quotients first, many samples at a time, apart from the extended-precision radii.
    std::vector<double> quotients(static_cast<std::size_t>(n));
    ApproximateQuotients(x, y, n, means, sectors, quotients.data());
    for (int i = 0; i < n; ++i) {
        const Extended dxExact = static_cast<Extended>(x[i]) - means.x;
        const Extended dyExact = static_cast<Extended>(y[i]) - means.y;
        const Extended squared = dxExact * dxExact + dyExact * dyExact;
        const int k = squared > 0.0L ? SectorOfSample(quotients[i], sectors, x[i], y[i], means) : middle;
        if (squared > squaredRadius[k])
            squaredRadius[k] = squared;
        latest[k] = i;
    }
    std::vector<double> radius(static_cast<std::size_t>(sectors));
    for (int k = 0; k < sectors; ++k)
        radius[k] = static_cast<double>(std::sqrt(squaredRadius[k]));
    for (int k = 0; k < sectors; ++k) {
        const int i = latest[k];
        sectorX[k] = 0.0;
        sectorY[k] = 0.0;
        if (i < 0)
            continue;
        const Extended dx = static_cast<Extended>(x[i]) - means.x;
        const Extended dy = static_cast<Extended>(y[i]) - means.y;
        const Extended direction = std::sqrt(dx * dx + dy * dy) > 0.0L ? std::atan2(dy, dx) : 0.0L;
        sectorX[k] = static_cast<double>(std::cos(direction) * radius[k]);
        sectorY[k] = static_cast<double>(std::sin(direction) * radius[k]);
    }

    const Extended width = static_cast<Extended>(kTwoPi) / sectors;
    const Extended c = std::cos(width);
    Extended sumArea = 0.0L;
    Extended sumPerimeter = 0.0L;
    auto addPair = [&](Extended r0, Extended r1) {
        sumArea += r0 * r1;
        sumPerimeter += std::sqrt(r0 * r0 + r1 * r1 - 2.0L * r0 * r1 * c);
    };
    for (int k = 0; k + 1 < sectors; ++k)
        addPair(radius[k], radius[k + 1]);
    addPair(radius[0], radius[sectors - 1]);
    area = static_cast<double>(sumArea * std::sin(width) * 0.5L);
    perimeter = static_cast<double>(sumPerimeter);
    return kStatusOk;
}

int ComputeSignalStats(const double* values, int n, double& standardDeviation, double& maximum,
                       double& minimum, double& mean)
{
    if (n < 1) {
        standardDeviation = maximum = minimum = mean = 0.0;
        return kStatusRefused;
    }
    double highest = values[0];
    double lowest = values[0];
    Extended sum = 0.0L;
    Extended sumOfSquares = 0.0L;
    for (int i = 0; i < n; ++i) {
        const Extended v = values[i];
        sum += v;
        sumOfSquares += v * v;
        highest = std::max(highest, values[i]);
        lowest = std::min(lowest, values[i]);
    }
    const Extended average = sum / n;
    // A constant signal may leave a variance a rounding below zero; its deviation is 0.
    const Extended variance = std::max(sumOfSquares / n - average * average, 0.0L);
    standardDeviation = static_cast<double>(std::sqrt(variance));
    maximum = highest;
    minimum = lowest;
    mean = static_cast<double>(average);
    return kStatusOk;
}

int MakeEllipsePoints(double a, double b, double angleDegrees, int points, double* outlineX, double* outlineY)
{
    if (points < kLeastSectorCount)
        return kStatusRefused;
    const Extended theta = angleDegrees * static_cast<Extended>(kPi) / 180.0L;
    const Extended cosTheta = std::cos(theta);
    const Extended sinTheta = std::sin(theta);
    for (int i = 0; i < points; ++i) {
        const Extended t = i * static_cast<Extended>(kTwoPi) / points;
        const Extended u = a * std::cos(t);
        const Extended w = b * std::sin(t);
        outlineX[i] = static_cast<double>(u * cosTheta - w * sinTheta);
        outlineY[i] = static_cast<double>(u * sinTheta + w * cosTheta);
    }
    return kStatusOk;
}

int GaussianCurve(double standardDeviation, const double* positions, int bins, int samples, double* curve)
{
    if (!(standardDeviation > 0.0) || bins < 2)
        return kStatusRefused;
    const Extended sd = standardDeviation;
    const Extended width = static_cast<Extended>(positions[1]) - positions[0];
    const Extended scale = samples * width / std::sqrt(static_cast<Extended>(kTwoPi)) / sd;
    for (int i = 0; i < bins; ++i) {
        const Extended p = positions[i];
        curve[i] = static_cast<double>(scale * std::exp(-p * p * 0.5L / sd / sd));
    }
    return kStatusOk;
}

namespace {

// Deviation of the speed between points taken 0.2 s apart over the whole seconds of the trace.
double SpeedDeviation(const double* x, const double* y, int n, int rate)
{
    const int m = (n / rate) * 5;
    if (m < 2)
        return 0.0;
    std::vector<double> rx(static_cast<std::size_t>(m));
    std::vector<double> ry(static_cast<std::size_t>(m));
    std::vector<double> speed(static_cast<std::size_t>(m - 1));
    for (int i = 0; i < m; ++i) {
        const auto index = static_cast<std::size_t>(static_cast<std::int64_t>(i) * n / m);
        rx[i] = x[index];
        ry[i] = y[index];
    }
    Extended sum = 0.0L;
    for (int i = 0; i + 1 < m; ++i) {
        const Extended vx = (static_cast<Extended>(rx[i + 1]) - rx[i]) / kResampleSeconds;
        const Extended vy = (static_cast<Extended>(ry[i + 1]) - ry[i]) / kResampleSeconds;
        speed[i] = static_cast<double>(std::sqrt(vx * vx + vy * vy));
        sum += speed[i];
    }
    const Extended meanSpeed = sum != 0.0L ? sum / (m - 1) : 0.0L;
    Extended squares = 0.0L;
    for (double v : speed) {
        const Extended d = v - meanSpeed;
        squares += d * d;
    }
    if (squares == 0.0L)
        return 0.0;
    return static_cast<double>(std::sqrt(squares / (m - 2)));
}

}  // namespace

int ComputeVelocitySD(const double* x, const double* y, int n, int rate, double& speedDeviation,
                      double& xVelocityDeviation, double& yVelocityDeviation)
{
    // Without a rate there are no steps to measure over.
    if (rate <= 0 || n < 0) {
        speedDeviation = xVelocityDeviation = yVelocityDeviation = 0.0;
        return kStatusOk;
    }
    try {
        speedDeviation = SpeedDeviation(x, y, n, rate);
        const auto stepSeconds = static_cast<float>(kResampleSeconds);
        xVelocityDeviation = AxisVelocitySD(x, static_cast<float>(rate), stepSeconds, n);
        yVelocityDeviation = AxisVelocitySD(y, static_cast<float>(rate), stepSeconds, n);
    } catch (...) {
        speedDeviation = xVelocityDeviation = yVelocityDeviation = 0.0;
    }
    return kStatusOk;
}

float MeanSingle(const double* values, int n)
{
    if (n < 1)
        return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum = static_cast<float>(static_cast<Extended>(sum) + values[i]);
    return static_cast<float>(static_cast<Extended>(sum) / n);
}

float StdDevSingle(const double* values, int n)
{
    if (n < 2)
        return 0.0f;
    const float mean = MeanSingle(values, n);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Extended d = static_cast<Extended>(values[i]) - mean;
        sum = static_cast<float>(sum + d * d);
    }
    return static_cast<float>(std::sqrt(static_cast<Extended>(sum) / (n - 1)));
}

float AxisVelocitySD(const double* values, float rate, float stepSeconds, int n)
{
    const auto step = static_cast<int>(std::floor(static_cast<Extended>(stepSeconds) * rate));
    if (step < 1)
        return kAxisVelocityTooShortStep;
    const auto dt = static_cast<float>(static_cast<Extended>(step) / rate);
    const int points = n / step;
    if (points < 2)
        return kAxisVelocityTooFewPoints;
    std::vector<double> velocity(static_cast<std::size_t>(points - 1));
    for (int i = 0; i + 1 < points; ++i)
        velocity[i] =
            static_cast<double>((static_cast<Extended>(values[(i + 1) * step]) - values[i * step]) / dt);
    return StdDevSingle(velocity.data(), points - 1);
}

void CutTimeWindow(std::vector<double>& x, std::vector<double>& y, int rate, int startMs, int endMs)
{
    std::vector<double> keptX;
    std::vector<double> keptY;
    // Without a rate no sample has a time; both arrays end up empty rather than divided by zero.
    const std::size_t count = rate > 0 ? std::min(x.size(), y.size()) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Division and multiplication are rounded separately to the extended format: t may fall a
        // millisecond below the exact whole number, as in the stored results.
        const Extended seconds = static_cast<Extended>(i) / rate;
        const auto t = static_cast<std::int64_t>(seconds * 1000.0L);
        if (t > endMs)
            break;
        if (t >= startMs) {
            keptX.push_back(x[i]);
            keptY.push_back(y[i]);
        }
    }
    x.swap(keptX);
    y.swap(keptY);
}

#include "tests/SpectrumMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <utility>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<double> RandomSeries(std::size_t n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<double> series(n);
    for (double& v : series)
        v = value(generator);
    return series;
}

// The transform exactly as the stored spectra were made: twiddles by the half-angle recurrence, one
// pass over the whole array per twiddle. The program's version must agree with it bit for bit.
void LiteralFft(short direction, int m, double* x, double* y)
{
    long n = 1;
    for (int i = 0; i < m; ++i)
        n *= 2;
    long j = 0;
    for (long i = 0; i < n - 1; ++i) {
        if (i < j) {
            std::swap(x[i], x[j]);
            std::swap(y[i], y[j]);
        }
        long k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    double c1 = -1.0, c2 = 0.0;
    long l2 = 1;
    for (int l = 0; l < m; ++l) {
        const long l1 = l2;
        l2 *= 2;
        double u1 = 1.0, u2 = 0.0;
        for (j = 0; j < l1; ++j) {
            for (long i = j; i < n; i += l2) {
                const long i1 = i + l1;
                const double t1 = u1 * x[i1] - u2 * y[i1];
                const double t2 = u1 * y[i1] + u2 * x[i1];
                x[i1] = x[i] - t1;
                y[i1] = y[i] - t2;
                x[i] += t1;
                y[i] += t2;
            }
            const double z = u1 * c1 - u2 * c2;
            u2 = u1 * c2 + u2 * c1;
            u1 = z;
        }
        c2 = std::sqrt((1.0 - c1) / 2.0);
        if (direction == 1)
            c2 = -c2;
        c1 = std::sqrt((1.0 + c1) / 2.0);
    }
    if (direction == 1)
        for (long i = 0; i < n; ++i) {
            x[i] /= n;
            y[i] /= n;
        }
}

// Same bits, the sign of a zero included.
bool BitIdentical(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

constexpr TransformVectors kEveryWidth[] = {TransformVectors::Widest, TransformVectors::Avx2, TransformVectors::Sse2};

// Runs the transforms with the vectors given until the end of the scope.
class VectorWidth {
public:
    explicit VectorWidth(TransformVectors widest) { UseTransformVectors(widest); }
    ~VectorWidth() { UseTransformVectors(TransformVectors::Widest); }
};

const char* NameOf(TransformVectors width)
{
    return width == TransformVectors::Widest ? "widest" : width == TransformVectors::Avx2 ? "AVX2" : "SSE2";
}

TEST(FFT, AgreesBitForBitWithTheLiteralAlgorithm)
{
    for (TransformVectors width : kEveryWidth) {
        const VectorWidth use(width);
        // 2^16 and 2^17 run their late stages column by column, 2^19 (too many of them) stage by stage.
        for (int m : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 16, 17, 19}) {
            for (short direction : {short(1), short(-1)}) {
                const std::size_t n = std::size_t{1} << m;
                std::vector<double> re = RandomSeries(n, 1u + m), im = RandomSeries(n, 100u + m);
                std::vector<double> expectedRe = re, expectedIm = im;
                LiteralFft(direction, m, expectedRe.data(), expectedIm.data());
                EXPECT_EQ(FFT(direction, m, re.data(), im.data()), 0);
                ASSERT_TRUE(BitIdentical(re, expectedRe)) << "m = " << m << ", direction " << direction << ", "
                                                          << NameOf(width);
                ASSERT_TRUE(BitIdentical(im, expectedIm)) << "m = " << m << ", direction " << direction << ", "
                                                          << NameOf(width);
            }
        }
    }
}

TEST(ForwardTransformOfSeries, IsTheTransformOfTheZeroPaddedSeries)
{
    struct Case {
        std::size_t length;
        int m;
    };
    const Case cases[] = {{0, 3}, {1, 0}, {3, 2}, {5, 4}, {1001, 11}, {1024, 10}, {12000, 14}, {12000, 15}, {12003, 15}};
    for (TransformVectors width : kEveryWidth) {
        const VectorWidth use(width);
        for (const Case& c : cases) {
            const std::size_t n = std::size_t{1} << c.m;
            const std::vector<double> series = RandomSeries(c.length, 7u + c.m);
            std::vector<double> expectedRe(n, 0.0), expectedIm(n, 0.0);
            std::copy(series.begin(), series.end(), expectedRe.begin());
            LiteralFft(1, c.m, expectedRe.data(), expectedIm.data());
            std::vector<double> re(n, 9.0), im(n, 9.0);
            ForwardTransformOfSeries(series.data(), series.size(), c.m, re.data(), im.data());
            EXPECT_TRUE(BitIdentical(re, expectedRe)) << c.length << " in 2^" << c.m << ", " << NameOf(width);
            EXPECT_TRUE(BitIdentical(im, expectedIm)) << c.length << " in 2^" << c.m << ", " << NameOf(width);
        }
    }
}

TEST(FFT, ForwardIsTheScaledTransformWithTheNegativeExponent)
{
    const int m = 6;
    const std::size_t n = 64;
    const std::vector<double> input = RandomSeries(n, 7);
    std::vector<double> re = input, im(n, 0.0);
    FFT(kFftForward, m, re.data(), im.data());
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<long double> sum = 0;
        for (std::size_t t = 0; t < n; ++t)
            sum += static_cast<long double>(input[t]) *
                   std::polar(1.0L, -2.0L * 3.14159265358979323846L * static_cast<long double>(k * t % n) / n);
        EXPECT_NEAR(re[k], static_cast<double>(sum.real() / n), 1e-12) << k;
        EXPECT_NEAR(im[k], static_cast<double>(sum.imag() / n), 1e-12) << k;
    }
    FFT(kFftInverse, m, re.data(), im.data());
    for (std::size_t t = 0; t < n; ++t) {
        EXPECT_NEAR(re[t], input[t], 1e-12);
        EXPECT_NEAR(im[t], 0.0, 1e-12);
    }
}

TEST(FFT, SingleEntryAndConstantSeries)
{
    double re1 = 3.5, im1 = -1.0;
    FFT(kFftForward, 0, &re1, &im1);
    EXPECT_EQ(re1, 3.5);
    EXPECT_EQ(im1, -1.0);

    std::vector<double> re(16, 2.0), im(16, 0.0);
    FFT(kFftForward, 4, re.data(), im.data());
    EXPECT_DOUBLE_EQ(re[0], 2.0);
    for (std::size_t k = 1; k < 16; ++k) {
        EXPECT_NEAR(re[k], 0.0, 1e-15);
        EXPECT_NEAR(im[k], 0.0, 1e-15);
    }
    FFT(kFftInverse, 4, re.data(), im.data());
    for (double v : re)
        EXPECT_DOUBLE_EQ(v, 2.0);
}

TEST(ComplexMagnitude, WritesEveryOutputEntry)
{
    std::vector<double> out(1);
    EXPECT_TRUE(ComplexMagnitude({3.0, 1.0}, {4.0, 1.0}, out));
    EXPECT_EQ(out[0], 5.0);
    std::vector<double> longer(3, 9.0);
    EXPECT_FALSE(ComplexMagnitude({3.0}, {4.0}, longer));  // entries the inputs do not reach
    EXPECT_EQ(longer, (std::vector<double>{5.0, 0.0, 0.0}));
}

TEST(RelativeLevel, NaturalLogarithmBelowTheLargestValue)
{
    std::vector<double> out = {7.0, 7.0, 7.0};
    EXPECT_TRUE(RelativeLevel({1.0, 10.0, 0.0}, out));
    EXPECT_NEAR(out[0], 46.0517018598809, 1e-12);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 7.0);  // a zero ratio is skipped

    std::vector<double> zeros = {7.0, 7.0};
    EXPECT_TRUE(RelativeLevel({0.0, 0.0}, zeros));  // 0 / 0 is no ratio above 0
    EXPECT_EQ(zeros, (std::vector<double>{7.0, 7.0}));

    std::vector<double> untouched = {7.0};
    EXPECT_FALSE(RelativeLevel({}, untouched));
    EXPECT_EQ(untouched[0], 7.0);
    std::vector<double> shorter(1);
    EXPECT_FALSE(RelativeLevel({1.0, 2.0}, shorter));
}

struct Spectrum {
    std::vector<double> re, im;
};

Spectrum Transform(const std::vector<double>& series, int m)
{
    Spectrum s{std::vector<double>(std::size_t{1} << m, 0.0), std::vector<double>(std::size_t{1} << m, 0.0)};
    std::copy(series.begin(), series.end(), s.re.begin());
    FFT(kFftForward, m, s.re.data(), s.im.data());
    return s;
}

TEST(CrossCorrelation, SelfCorrelationPeaksAtOneAtLagZero)
{
    const int m = 7;
    const Spectrum a = Transform(RandomSeries(64, 3), m);
    std::vector<double> out(128);
    EXPECT_TRUE(CrossCorrelation(a.re, a.im, a.re, a.im, out, m));
    EXPECT_NEAR(out[0], 1.0, 1e-12);
    for (double v : out)
        EXPECT_LE(std::fabs(v), 1.0 + 1e-12);
}

// The correlation of two spectra step by step: the product with the conjugate, the literal inverse
// transform, and the division by the largest magnitude.
std::vector<double> LiteralCorrelation(const Spectrum& a, const Spectrum& b, int m)
{
    const std::size_t n = std::size_t{1} << m;
    std::vector<double> expected(n), imaginary(n);
    for (std::size_t i = 0; i < n; ++i) {
        expected[i] = a.re[i] * b.re[i] + a.im[i] * b.im[i];
        imaginary[i] = a.im[i] * b.re[i] - b.im[i] * a.re[i];
    }
    LiteralFft(-1, m, expected.data(), imaginary.data());
    double largest = expected[0], smallest = expected[0];
    for (double v : expected)
        largest = std::max(largest, v), smallest = std::min(smallest, v);
    const double divisor = largest < std::fabs(smallest) ? std::fabs(smallest) : largest;
    for (double& v : expected)
        v /= divisor;
    return expected;
}

TEST(CrossCorrelation, AgreesBitForBitWithTheLiteralSteps)
{
    for (TransformVectors width : kEveryWidth) {
        const VectorWidth use(width);
        for (int m : {3, 12, 15}) {
            const std::size_t n = std::size_t{1} << m;
            const Spectrum a = Transform(RandomSeries(n / 2, 21), m), b = Transform(RandomSeries(n / 2, 22), m);
            std::vector<double> out(n);
            EXPECT_TRUE(CrossCorrelation(a.re, a.im, b.re, b.im, out, m));
            EXPECT_TRUE(BitIdentical(out, LiteralCorrelation(a, b, m))) << "m = " << m << ", " << NameOf(width);
        }
    }
}

TEST(CorrelationsOfSeries, AgreeBitForBitWithTransformsAndCrossCorrelation)
{
    for (TransformVectors width : kEveryWidth) {
        const VectorWidth use(width);
        for (const auto& [length, m] : {std::pair<std::size_t, int>{3, 3}, {3000, 13}, {12000, 15}}) {
            const std::vector<double> x = RandomSeries(length, 31), y = RandomSeries(length, 32);
            const Spectrum a = Transform(x, m), b = Transform(y, m);
            std::vector<double> crossXY(5, 1.0), autoX, autoY;
            CorrelationsOfSeries(x, y, m, crossXY, autoX, autoY);
            EXPECT_TRUE(BitIdentical(crossXY, LiteralCorrelation(a, b, m))) << length << ", " << NameOf(width);
            EXPECT_TRUE(BitIdentical(autoX, LiteralCorrelation(a, a, m))) << length << ", " << NameOf(width);
            EXPECT_TRUE(BitIdentical(autoY, LiteralCorrelation(b, b, m))) << length << ", " << NameOf(width);
        }
    }
}

TEST(CrossCorrelation, LagsAfterTheMiddleAreNegative)
{
    // x has its pulse at 0, y at 3: x(j + k) y(j) is non-zero only at lag -3, entry 2N - 3.
    const int m = 4;
    std::vector<double> x(8, 0.0), y(8, 0.0);
    x[0] = 1.0;
    y[3] = 2.0;
    const Spectrum a = Transform(x, m), b = Transform(y, m);
    std::vector<double> out(16);
    EXPECT_TRUE(CrossCorrelation(a.re, a.im, b.re, b.im, out, m));
    for (std::size_t k = 0; k < out.size(); ++k)
        EXPECT_NEAR(out[k], k == 13 ? 1.0 : 0.0, 1e-12) << k;
}

TEST(CrossCorrelation, NegativePeakBecomesMinusOne)
{
    const int m = 3;
    std::vector<double> x(4, 0.0), y(4, 0.0);
    x[0] = 1.0;
    y[0] = -3.0;
    const Spectrum a = Transform(x, m), b = Transform(y, m);
    std::vector<double> out(8);
    EXPECT_TRUE(CrossCorrelation(a.re, a.im, b.re, b.im, out, m));
    EXPECT_NEAR(out[0], -1.0, 1e-12);
}

TEST(CrossCorrelation, NothingToNormaliseOrBadSizesGiveZeros)
{
    const std::vector<double> zeros(8, 0.0);
    std::vector<double> out(8, 5.0);
    EXPECT_FALSE(CrossCorrelation(zeros, zeros, zeros, zeros, out, 3));
    for (double v : out)
        EXPECT_EQ(v, 0.0);

    std::vector<double> tooShort(4, 5.0);
    EXPECT_FALSE(CrossCorrelation(zeros, zeros, zeros, zeros, tooShort, 3));
    EXPECT_EQ(tooShort, std::vector<double>(4, 0.0));
    std::vector<double> unequal(8, 5.0);
    EXPECT_FALSE(CrossCorrelation(zeros, std::vector<double>(7), zeros, zeros, unequal, 3));
}

}  // namespace

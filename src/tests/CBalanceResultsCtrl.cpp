#include "tests/CBalanceResultsCtrl.h"

#include "core/CQorBSettings.h"
#include "core/CQorBTest.h"
#include "core/CQorNormativePerformance.h"
#include "platform/Prompts.h"
#include "tests/CAnalyzePerformanceCtrl.h"
#include "tests/CQuickResultsCtrl.h"
#include "tests/IComparisonReader.h"
#include "tests/PosturographyMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The comparison pairs steps by their whole upper-cased names.
bool IsEyesOpen(const QString& name)
{
    return name == QStringLiteral("EYES OPEN") || name == QStringLiteral("SILMÄT AUKI");
}

bool IsEyesClosed(const QString& name)
{
    return name == QStringLiteral("EYES CLOSED") || name == QStringLiteral("SILMÄT KIINNI");
}

// The percent settings become fractions through an extended-precision product, as the limits that
// stored comparisons were graded with were.
double PercentFraction(int percent)
{
    return static_cast<double>(static_cast<long double>(percent) * 0.01L);
}

// Exactly whether j < count x fraction, for a positive finite fraction: the fraction is m x 2^e with
// an integer m below 2^53, so both sides become integers.
bool IsBelowProduct(long long j, long long count, double fraction)
{
    int exponent = 0;
    const double mantissa = std::frexp(fraction, &exponent);
    const auto m = static_cast<__int128>(std::ldexp(mantissa, 53));
    const int e = exponent - 53;
    const __int128 product = static_cast<__int128>(count) * m;
    if (e >= 0)
        return e > 40 || static_cast<__int128>(j) < (product << e);
    const int shift = -e;
    // Beyond this shift count x fraction is far below 1, which no j >= 1 is below.
    if (shift > 90)
        return false;
    return (static_cast<__int128>(j) << shift) < product;
}

template <typename Value>
void FillColumns(std::vector<Value>& values, const double (&fractions)[CBalanceResultsCtrl::kColumnCount],
                 Value (&cells)[CBalanceResultsCtrl::kColumnCount])
{
    std::sort(values.begin(), values.end());
    for (int k = 0; k < CBalanceResultsCtrl::kColumnCount; ++k) {
        const int position = CBalanceResultsCtrl::LimitPosition(static_cast<int>(values.size()), fractions[k]);
        if (position > 0)
            cells[k] = values[static_cast<std::size_t>(position)];
    }
}

double MeasureOf(const CQorBResult& result, int row)
{
    switch (row) {
    case CBalanceResultsCtrl::TraceLengthRow: return result.GetTraceLength();
    case CBalanceResultsCtrl::C95AreaRow: return result.GetC95Area();
    case CBalanceResultsCtrl::STDVelocityRow: return result.GetSTDVelocity();
    case CBalanceResultsCtrl::RQRow: return result.GetRQ();
    case CBalanceResultsCtrl::XMinRow: return result.GetXMin();
    case CBalanceResultsCtrl::XMaxRow: return result.GetXMax();
    case CBalanceResultsCtrl::XMeanRow: return result.GetXMean();
    case CBalanceResultsCtrl::XStdRow: return result.GetXStd();
    case CBalanceResultsCtrl::YMinRow: return result.GetYMin();
    case CBalanceResultsCtrl::YMaxRow: return result.GetYMax();
    case CBalanceResultsCtrl::YMeanRow: return result.GetYMean();
    default: return result.GetYStd();
    }
}

int RowOfCode(int code)
{
    if (code == 0)
        return CBalanceResultsCtrl::C95AreaRow;
    if (code == 1)
        return CBalanceResultsCtrl::TraceLengthRow;
    return code;
}

}  // namespace

CBalanceResultsCtrl::CBalanceResultsCtrl()
{
    const CQorBSettings& settings = GetBSettings();
    const bool custom = settings.CustomLimits;
    fractions_[0] = custom ? PercentFraction(settings.MeanLimit) : 0.05;
    fractions_[1] = 0.1;
    fractions_[2] = custom ? PercentFraction(settings.HighLimit) : 0.9;
    fractions_[3] = custom ? PercentFraction(settings.OverLimit) : 0.95;
}

void CBalanceResultsCtrl::Clear()
{
    computed_ = false;
    results_.clear();
    for (auto& row : statistics_)
        std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(leftLimits_), std::end(leftLimits_), 0.0f);
    std::fill(std::begin(rightLimits_), std::end(rightLimits_), 0.0f);
    populationCount_ = 0;
}

CBalanceResultsCtrl::Outcome CBalanceResultsCtrl::ComputeResults(CQorBTest& test, int index, const QString& name,
                                                                 const QString& before, const QString& after,
                                                                 IComparisonReader* reader)
{
    CQorBResult result;
    const Outcome outcome = ComputeResult(test, index, name, before, after, reader, result);
    if (outcome == Outcome::Added)
        results_.push_back(result);
    return outcome;
}

CBalanceResultsCtrl::Outcome CBalanceResultsCtrl::ComputeResult(CQorBTest& test, int index, const QString& name,
                                                                const QString& before, const QString& after,
                                                                IComparisonReader* reader, CQorBResult& result)
{
    if (index < 0 || static_cast<std::size_t>(index) >= test.GetPerformanceCount())
        return Outcome::NoSuchPerformance;
    try {
        const CQorBTestPerformance& own = test.GetPerformance(static_cast<std::size_t>(index));
        // An empty recording has no sway to compare; zeros would only pull the limits down.
        if (own.GetDataX().empty() || own.GetDataY().empty())
            return Outcome::NoSamples;
        const CQorBProtocol* protocol = test.GetProtocol();
        result = CQorBResult();
        result.SetExecuteNumber(index);
        result.SetMeasureTime(protocol ? protocol->GetMeasureTime() : 0);
        result.SetLeftDistribution(own.GetLeftDistribution());
        result.SetRightDistribution(own.GetRightDistribution());

        std::vector<double> x = own.GetDataX();
        std::vector<double> y = own.GetDataY();
        double area = 0.0, traceLength = 0.0, speedDeviation = 0.0, xVelocity = 0.0, yVelocity = 0.0;
        double xStd = 0.0, xMax = 0.0, xMin = 0.0, xMean = 0.0, yStd = 0.0, yMax = 0.0, yMin = 0.0, yMean = 0.0;
        const CQuickResultsCtrl& quick = *GetQuickResultsCtrl();
        quick.ComputeTraceParameters(area, traceLength, xStd, xMax, xMin, xMean, yStd, yMax, yMin, yMean, x, y);
        ComputeVelocitySD(x.data(), y.data(), static_cast<int>(x.size()), protocol ? protocol->GetSampleFrequency() : 0,
                          speedDeviation, xVelocity, yVelocity);

        const bool ownIsClosed = IsEyesClosed(name) && IsEyesOpen(before);
        const bool hasPartner = ownIsClosed || (IsEyesOpen(name) && IsEyesClosed(after));
        int rq = 0;
        if (hasPartner) {
            // A partner outside the test throws here and is told as a corrupted test.
            const long partner = ownIsClosed ? long(index) - 1 : long(index) + 1;
            CQorBTestPerformance& other = test.GetPerformance(static_cast<std::size_t>(partner));
            if (other.GetDataX().empty() && (!reader || !reader->LoadPerformanceSamples(other)))
                return Outcome::SamplesUnavailable;
            if (other.GetStatus() != CQorBTestPerformance::StatusSkipped) {
                const double otherArea = quick.EllipseAreaOf(other.GetDataX(), other.GetDataY());
                if (otherArea != 0.0 && area != 0.0)
                    rq = ownIsClosed ? CAnalyzePerformanceCtrl::RombergQuotient(area, otherArea)
                                     : CAnalyzePerformanceCtrl::RombergQuotient(otherArea, area);
            }
        }

        result.SetPerformanceType(name);
        result.SetTraceLength(traceLength);
        result.SetC95Area(area);
        result.SetRQ(rq);
        result.SetSTDVelocity(speedDeviation);
        result.SetXStd(xStd);
        result.SetYStd(yStd);
        result.SetXMin(xMin);
        result.SetXMax(xMax);
        result.SetXMean(xMean);
        result.SetYMin(yMin);
        result.SetYMax(yMax);
        result.SetYMean(yMean);
        return Outcome::Added;
    } catch (...) {
        return Outcome::CorruptedTest;
    }
}

QString CBalanceResultsCtrl::MessageFor(Outcome outcome, const CQorBTest& test)
{
    if (outcome == Outcome::SamplesUnavailable)
        return QStringLiteral("Error calculating comparison data!");
    if (outcome != Outcome::CorruptedTest)
        return QString();
    const CQorPerson* person = test.GetPerson();
    const QString personName =
        person ? person->GetFirstName() + QLatin1Char(' ') + person->GetLastName() : QStringLiteral(" ");
    return QStringLiteral("Corrupted test!\r\nTest \"") + test.GetTestName() + QStringLiteral("\"\r\nPerson \"") +
           personName + QLatin1Char('"');
}

void CBalanceResultsCtrl::AddNormativeResult(const CQorNormativePerformance& performance, int measureTime)
{
    CQorBResult result;
    // Stored trace lengths are scaled to the analysed recording's duration; without a duration on
    // either side there is nothing to scale by and the stored length is taken as it is.
    double traceLength = performance.GetTraceLength();
    if (performance.GetMeasurementTime() != 0 && measureTime != 0)
        traceLength = traceLength / (static_cast<double>(performance.GetMeasurementTime()) / measureTime);
    result.SetTraceLength(traceLength);
    result.SetC95Area(performance.GetC95Area());
    result.SetSTDVelocity(performance.GetSTDVelocity());
    result.SetRQ(performance.GetRQ());
    result.SetXStd(performance.GetXSTDev());
    result.SetXMin(performance.GetXMin());
    result.SetXMax(performance.GetXMax());
    result.SetXMean(performance.GetXMean());
    result.SetYStd(performance.GetYSTDev());
    result.SetYMin(performance.GetYMin());
    result.SetYMax(performance.GetYMax());
    result.SetYMean(performance.GetYMean());
    result.SetLeftDistribution(static_cast<float>(performance.GetLWeightDist()));
    result.SetRightDistribution(static_cast<float>(performance.GetRWeightDist()));
    results_.push_back(result);
}

void CBalanceResultsCtrl::AppendResult(const CQorBResult& result)
{
    results_.push_back(result);
}

int CBalanceResultsCtrl::LimitPosition(int count, double fraction)
{
    if (count < 2 || !(fraction > 0.0))
        return -1;
    int j = count - 1;
    const long double product = static_cast<long double>(count) * fraction;
    if (product < count)
        j = std::max(static_cast<int>(std::ceil(product)) - 1, 0);
    if (std::isinf(fraction))
        return j;
    while (j >= 1 && !IsBelowProduct(j, count, fraction))
        --j;
    while (j + 1 <= count - 1 && IsBelowProduct(j + 1, count, fraction))
        ++j;
    return j >= 1 ? j : -1;
}

void CBalanceResultsCtrl::ComputeStatistics()
{
    const std::size_t n = results_.size();
    if (n <= 3) {
        computed_ = true;
        return;
    }
    std::vector<double> values;
    values.reserve(n);
    for (int row = 0; row < kMeasureCount; ++row) {
        values.clear();
        for (const CQorBResult& result : results_) {
            if (row != RQRow || result.GetRQ() != 0)
                values.push_back(MeasureOf(result, row));
        }
        FillColumns(values, fractions_, statistics_[row]);
    }
    std::vector<float> left, right;
    for (const CQorBResult& result : results_) {
        if (result.GetLeftDistribution() != 0.0f && result.GetRightDistribution() != 0.0f) {
            left.push_back(result.GetLeftDistribution());
            right.push_back(result.GetRightDistribution());
        }
    }
    FillColumns(left, fractions_, leftLimits_);
    FillColumns(right, fractions_, rightLimits_);
    populationCount_ += static_cast<int>(n);
    computed_ = true;
}

long double CBalanceResultsCtrl::GetLimits(int column, int code) const
{
    if (column < 0 || column >= kColumnCount || code < 0 || code >= kParameterCount)
        return 0.0L;
    if (code == kLeftDistributionCode)
        return leftLimits_[column];
    if (code == kRightDistributionCode)
        return rightLimits_[column];
    const long double stored = statistics_[RowOfCode(code)][column];
    if (code == RQRow)
        return stored;
    try {
        if (GetBSettings().Units)
            return stored;
    } catch (...) {
        GetPrompts().messageText(QStringLiteral("Error getting comparison limits!"));
        return 0.0L;
    }
    constexpr long double factor = CAnalyzePerformanceCtrl::kMillimetresToInches;
    return code == 0 ? stored * factor * factor : stored * factor;
}

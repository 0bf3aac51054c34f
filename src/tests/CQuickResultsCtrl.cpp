#include "tests/CQuickResultsCtrl.h"

#include "core/CQorBTest.h"
#include "tests/CAnalyzePerformanceCtrl.h"
#include "tests/PosturographyMath.h"

#include <algorithm>
#include <cmath>

namespace {

// The quick results recognise the pair by words anywhere in the stored names, letter case as stored.
bool NamesEyesOpen(const QString& name)
{
    return name.contains(QStringLiteral("EYES OPEN")) || name.contains(QStringLiteral("SILMÄT AUKI"));
}

bool NamesEyesClosed(const QString& name)
{
    return name.contains(QStringLiteral("EYES CLOSED")) || name.contains(QStringLiteral("SILMÄT KIINNI"));
}

int StepsFrequency(const CQorBTest& test)
{
    return test.GetProtocol() ? test.GetProtocol()->GetSampleFrequency() : 0;
}

int StepsMeasureTime(const CQorBTest& test)
{
    return test.GetProtocol() ? test.GetProtocol()->GetMeasureTime() : 0;
}

// The largest lean reaches 0.55 x body height from the ankles. The excursion (millimetres) and the
// height (centimetres) are both taken in inches for the ratio, which cancels out: ratio =
// excursion / (5.5 x height). Computed so, a lean of exactly the full reach gives a ratio of exactly 1.
constexpr double kReachMillimetresPerCentimetreOfHeight = 5.5;

enum class LeanAxis { Forward, Rearward, Leftward, Rightward };

// The lean angle, in degrees, that an excursion of `excursionMm` gives a person `heightCm` tall; 0 for
// an excursion that reaches the full reach or beyond, and for a height of 0.
double LeanAngle(double excursionMm, int heightCm)
{
    const double ratio = excursionMm / (kReachMillimetresPerCentimetreOfHeight * heightCm);
    if (!(ratio > -1.0 && ratio < 1.0))
        return 0.0;
    return std::asin(ratio) * 180.0 / posturography::kPi;
}

void StoreAngle(CQorBResult& result, LeanAxis axis, double degrees)
{
    switch (axis) {
    case LeanAxis::Forward: result.SetForwardLoS(degrees); break;
    case LeanAxis::Rearward: result.SetRearwardLoS(degrees); break;
    case LeanAxis::Leftward: result.SetLeftwardLoS(degrees); break;
    case LeanAxis::Rightward: result.SetRightwardLoS(degrees); break;
    }
}

// The angle of one leaning performance. The excursion is the extreme of the series along the lean;
// rearward and leftward leans go towards negative values. A series of exactly two values holds the
// angles themselves (as some recordings stored them), taken without conversion.
double AngleOfLean(const CQorBTestPerformance& performance, LeanAxis axis, int heightCm)
{
    const bool alongY = axis == LeanAxis::Forward || axis == LeanAxis::Rearward;
    const std::vector<double>& series = alongY ? performance.GetDataY() : performance.GetDataX();
    if (series.empty())
        return 0.0;
    const bool towardsNegative = axis == LeanAxis::Rearward || axis == LeanAxis::Leftward;
    if (series.size() == 2) {
        const bool secondValue = axis == LeanAxis::Rearward || axis == LeanAxis::Rightward;
        return series[secondValue ? 1 : 0];
    }
    const auto [lowest, highest] = std::minmax_element(series.begin(), series.end());
    double angle = LeanAngle(towardsNegative ? *lowest : *highest, heightCm);
    if (towardsNegative)
        angle = -angle;
    return std::max(angle, 0.0);
}

}  // namespace

CQuickResultsCtrl* GetQuickResultsCtrl()
{
    static CQuickResultsCtrl calculator;
    return &calculator;
}

int CQuickResultsCtrl::ComputeTraceParameters(double& area, double& traceLength, double& xStd, double& xMax,
                                              double& xMin, double& xMean, double& yStd, double& yMax,
                                              double& yMin, double& yMean, std::vector<double>& x,
                                              std::vector<double>& y) const
{
    const std::size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
    const int count = static_cast<int>(n);
    ComputeSignalStats(x.data(), count, xStd, xMax, xMin, xMean);
    ComputeSignalStats(y.data(), count, yStd, yMax, yMin, yMean);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] -= xMean;
        y[i] -= yMean;
    }
    return ComputeEllipseArea(x.data(), y.data(), count, traceLength, area);
}

double CQuickResultsCtrl::EllipseAreaOf(std::vector<double> x, std::vector<double> y) const
{
    double area = 0.0, traceLength = 0.0;
    double xStd = 0.0, xMax = 0.0, xMin = 0.0, xMean = 0.0, yStd = 0.0, yMax = 0.0, yMin = 0.0, yMean = 0.0;
    ComputeTraceParameters(area, traceLength, xStd, xMax, xMin, xMean, yStd, yMax, yMin, yMean, x, y);
    return area;
}

std::unique_ptr<CQorBResult> CQuickResultsCtrl::ComputeSwayResults(CQorBTest* test, unsigned position,
                                                                   QString current, QString previous,
                                                                   QString next) const
{
    if (!test || position >= test->GetPerformanceCount())
        return nullptr;
    auto result = std::make_unique<CQorBResult>();
    const CQorBTestPerformance& own = test->GetPerformance(position);
    std::vector<double> x = own.GetDataX();
    std::vector<double> y = own.GetDataY();
    result->SetExecuteNumber(static_cast<int>(position));
    result->SetMeasureTime(StepsMeasureTime(*test));
    result->SetLeftDistribution(own.GetLeftDistribution());
    result->SetRightDistribution(own.GetRightDistribution());
    result->SetPerformanceType(current.toUpper());
    // A performance stored without samples keeps zero measures: there is nothing to measure, and
    // a malformed stored test must not stop the program.
    if (x.empty() || y.empty())
        return result;

    double area = 0.0, traceLength = 0.0, speedDeviation = 0.0, xVelocity = 0.0, yVelocity = 0.0;
    double xStd = 0.0, xMax = 0.0, xMin = 0.0, xMean = 0.0, yStd = 0.0, yMax = 0.0, yMin = 0.0, yMean = 0.0;
    ComputeTraceParameters(area, traceLength, xStd, xMax, xMin, xMean, yStd, yMax, yMin, yMean, x, y);
    ComputeVelocitySD(x.data(), y.data(), static_cast<int>(x.size()), StepsFrequency(*test), speedDeviation,
                      xVelocity, yVelocity);

    // The partner of a Romberg pair: the eyes-open step right before an eyes-closed one, or the
    // eyes-closed step right after an eyes-open one.
    long partner = -1;
    bool ownIsClosed = false;
    if (NamesEyesClosed(current)) {
        ownIsClosed = true;
        if (NamesEyesOpen(previous))
            partner = static_cast<long>(position) - 1;
    } else if (NamesEyesOpen(current) && NamesEyesClosed(next)) {
        partner = static_cast<long>(position) + 1;
    }
    int rq = 0;
    // A partner that the protocol promises but the test lacks leaves the quotient at 0.
    if (partner >= 0 && static_cast<std::size_t>(partner) < test->GetPerformanceCount()) {
        const CQorBTestPerformance& other = test->GetPerformance(static_cast<std::size_t>(partner));
        if (other.GetDataX().empty())
            return nullptr;
        if (other.GetStatus() != CQorBTestPerformance::StatusSkipped) {
            const double otherArea = EllipseAreaOf(other.GetDataX(), other.GetDataY());
            if (otherArea != 0.0 && area != 0.0)
                rq = ownIsClosed ? CAnalyzePerformanceCtrl::RombergQuotient(area, otherArea)
                                 : CAnalyzePerformanceCtrl::RombergQuotient(otherArea, area);
        }
    }

    result->SetTraceLength(traceLength);
    result->SetC95Area(area);
    result->SetRQ(rq);
    result->SetSTDVelocity(speedDeviation);
    result->SetXStd(xStd);
    result->SetYStd(yStd);
    result->SetXMin(xMin);
    result->SetXMax(xMax);
    result->SetXMean(xMean);
    result->SetYMin(yMin);
    result->SetYMax(yMax);
    result->SetYMean(yMean);
    return result;
}

std::unique_ptr<CQorBResult> CQuickResultsCtrl::ComputeLoSResults(CQorBTest* test, unsigned position,
                                                                  QString /*typeName*/) const
{
    if (!test || position >= test->GetPerformanceCount())
        return nullptr;
    // Without a person the height counts as 0, which gives no angle.
    const int heightCm = test->GetPerson() ? test->GetPerson()->GetHeight() : 0;
    auto result = std::make_unique<CQorBResult>();
    result->SetExecuteNumber(static_cast<int>(position));
    result->SetMeasureTime(StepsMeasureTime(*test));
    static constexpr LeanAxis kAxisByPosition[] = {LeanAxis::Forward, LeanAxis::Rearward, LeanAxis::Leftward,
                                                   LeanAxis::Rightward};
    if (position >= std::size(kAxisByPosition))
        return result;
    const LeanAxis axis = kAxisByPosition[position];
    StoreAngle(*result, axis, AngleOfLean(test->GetPerformance(position), axis, heightCm));
    return result;
}

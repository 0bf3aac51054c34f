#include "tests/CAnalyzePerformanceCtrl.h"

#include "platform/MainThreadDispatcher.h"
#include "tests/PosturographyMath.h"
#include "tests/SpectrumMath.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>

namespace {

bool NameContainsAny(const AnalysisPerformance& performance, QStringView first, QStringView second)
{
    if (!performance.HasType)
        return false;
    const QString name = performance.TypeName.toUpper();
    return name.contains(first) || name.contains(second);
}

bool IsEyesOpen(const AnalysisPerformance& performance)
{
    return NameContainsAny(performance, u"EYES OPEN", u"SILM\u00C4T AUKI");
}

bool IsEyesClosed(const AnalysisPerformance& performance)
{
    return NameContainsAny(performance, u"EYES CLOSED", u"SILM\u00C4T KIINNI");
}

// Stages of the transform covering n samples: the smallest power of two not below n (one entry when empty).
int TransformStages(std::size_t n)
{
    const double l = n > 0 ? std::log(static_cast<double>(n)) / std::log(2.0) : 0.0;
    const int m = static_cast<int>(l);
    const auto p = static_cast<std::size_t>(std::pow(2.0, m));
    int stages = (n % p != 0) ? static_cast<int>(l + 1) : static_cast<int>(l);
    while ((std::size_t{1} << stages) < n)  // never taken for whole counts; keeps the copy in bounds
        ++stages;
    return stages;
}

void ResizeZeros(std::vector<double>& series, std::size_t size)
{
    series.assign(size, 0.0);
}

// Storage of the long result series (spectra, correlations), handed from analyses that have ended to
// the next ones: fresh storage of that size comes from the operating system, and every page of it
// would be faulted in again for every performance.
class SeriesRecycler {
public:
    void Give(std::vector<double>& series)
    {
        if (series.capacity() < kLeastKept)
            return;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (kept_.size() < kMostKept)
            kept_.push_back(std::move(series));
    }

    // ResizeZeros, on kept storage where the series has too little of its own.
    void ResizeZeros(std::vector<double>& series, std::size_t size)
    {
        Provide(series, size);
        ::ResizeZeros(series, size);
    }

    // Sized for a step that writes every entry: what the storage held is left in place of zeros.
    void ResizeForOverwrite(std::vector<double>& series, std::size_t size)
    {
        Provide(series, size);
        series.resize(size);
    }

private:
    void Provide(std::vector<double>& series, std::size_t size)
    {
        if (series.capacity() < size && size >= kLeastKept) {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto fits = std::find_if(kept_.begin(), kept_.end(),
                                           [size](const std::vector<double>& kept) { return kept.capacity() >= size; });
            if (fits != kept_.end()) {
                series.swap(*fits);
                kept_.erase(fits);
            }
        }
    }

    static constexpr std::size_t kLeastKept = 4096;
    static constexpr std::size_t kMostKept = 48;
    std::mutex mutex_;
    std::vector<std::vector<double>> kept_;
};

SeriesRecycler& Recycler()
{
    static SeriesRecycler recycler;
    return recycler;
}

}  // namespace

CAnalyzePerformanceCtrl::CAnalyzePerformanceCtrl(bool createSuspended, std::shared_ptr<const IPerformanceSource> test,
                                                 int performanceIndex, std::weak_ptr<const void> owner)
    : PerformanceIndex(performanceIndex), test_(std::move(test)), owner_(std::move(owner))
{
    const AnalysisProtocol protocol = test_->Protocol();
    const auto frequency = static_cast<std::uint32_t>(static_cast<std::int32_t>(protocol.SampleFrequency));
    if (protocol.AverageFactor == 0)
        notes_ |= NoteZeroAverageFactor;
    else
        SampleRate = static_cast<double>(frequency / protocol.AverageFactor);

    // A position outside the list analyses nothing and still reports, so the owner is never left waiting.
    if (const auto performance = test_->Describe(PerformanceIndex))
        Skipped = performance->Status == kPerformanceStatusSkipped;
    else
        notes_ |= NoteNoSuchPerformance;

    if (!createSuspended)
        Resume();
}

CAnalyzePerformanceCtrl::~CAnalyzePerformanceCtrl()
{
    Terminate();
    WaitFor();
    for (auto* series : {&SpectrumReX, &SpectrumImX, &SpectrumReY, &SpectrumImY, &AmplitudeX, &AmplitudeY, &LevelX,
                         &LevelY, &AutoCorrelationX, &AutoCorrelationY, &CrossCorrelationXY})
        Recycler().Give(*series);
}

void CAnalyzePerformanceCtrl::Resume()
{
    if (!worker_.joinable())
        worker_ = std::thread([this] { Execute(); });
}

void CAnalyzePerformanceCtrl::Terminate()
{
    terminated_ = true;
}

void CAnalyzePerformanceCtrl::WaitFor()
{
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
}

void CAnalyzePerformanceCtrl::Execute()
{
    try {
        if (terminated_)
            return;
        if (!ParametersDone) {
            ComputeParameters();
            if (terminated_)
                return;
            PairEyesOpenClosed();
            ParametersDone = true;
        }
        if (terminated_)
            return;
        if (!DistributionsDone) {
            ComputeDistributions();
            DistributionsDone = true;
        }
        if (terminated_)
            return;
        if (!SpectraDone) {
            ComputeSpectra();
            SpectraDone = true;
        }
        UnitText = test_->MetricUnits() ? QByteArray("mm") : QByteArray("\"");
        Finished = true;
        ReportFinished();
    } catch (const std::exception&) {
        notes_ |= NoteFailed;
    }
}

void CAnalyzePerformanceCtrl::ReportFinished()
{
    // Runs on the main thread; dropped when this object or its owner is gone by then.
    MainThreadDispatcher::instance().post(alive_, [this, owner = owner_] {
        if (owner.expired())
            return;
        if (OnFinished)
            OnFinished();
    });
}

// The performance's series, cut to the protocol's time window, X and Y of equal length.
void CAnalyzePerformanceCtrl::LoadTrace(int index, std::vector<double>& x, std::vector<double>& y)
{
    x.clear();
    y.clear();
    if (!test_->LoadSeries(index, x, y)) {
        notes_ |= NoteSeriesUnreadable;
        x.clear();
        y.clear();
    }
    if (x.size() != y.size()) {
        notes_ |= NoteUnequalSeries;
        const std::size_t shorter = std::min(x.size(), y.size());
        x.resize(shorter);
        y.resize(shorter);
    }
    const AnalysisProtocol protocol = test_->Protocol();
    if (protocol.LimitData)
        CutTimeWindow(x, y, protocol.SampleFrequency, protocol.LimitDataBeginning, protocol.LimitDataEnd);
}

void CAnalyzePerformanceCtrl::ConvertToDisplayUnits(std::vector<double>& x, std::vector<double>& y) const
{
    if (test_->MetricUnits())
        return;
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<double>(x[i] * kMillimetresToInches);
        y[i] = static_cast<double>(y[i] * kMillimetresToInches);
    }
}

CAnalyzePerformanceCtrl::SignalStats CAnalyzePerformanceCtrl::StatsOf(const std::vector<double>& values)
{
    SignalStats stats;
    ComputeSignalStats(values.data(), static_cast<int>(values.size()), stats.Std, stats.Max, stats.Min, stats.Mean);
    return stats;
}

void CAnalyzePerformanceCtrl::Centre(std::vector<double>& values, double mean)
{
    for (double& value : values)
        value = static_cast<double>(static_cast<long double>(value) - mean);
}

void CAnalyzePerformanceCtrl::ZeroParameters()
{
    C95Area = C95Maj = C95Min = C95Angle = TraceLength = 0.0;
    STDVelocity = STDVelocityX = STDVelocityY = CArea = CLength = 0.0;
    XStd = XMax = XMin = XMean = 0.0;
    YStd = YMax = YMin = YMean = 0.0;
}

void CAnalyzePerformanceCtrl::ComputeParameters()
{
    std::vector<double> x;
    std::vector<double> y;
    const auto performance = test_->Describe(PerformanceIndex);
    if (performance)
        LoadTrace(PerformanceIndex, x, y);
    TraceX = std::move(x);
    TraceY = std::move(y);
    RightDistribution = performance ? performance->RightDistribution : 0.0f;
    LeftDistribution = performance ? performance->LeftDistribution : 0.0f;

    ZeroParameters();
    if (Skipped)
        return;
    // One sample has no spread and no path; the measures stay 0 instead of dividing by n - 1.
    tooFewSamples_ = TraceX.size() < 2;
    if (tooFewSamples_) {
        notes_ |= NoteTooFewSamples;
        ResizeZeros(EllipseX, kOutlinePoints);
        ResizeZeros(EllipseY, kOutlinePoints);
        ResizeZeros(ContourX, kContourSectors);
        ResizeZeros(ContourY, kContourSectors);
        return;
    }
    ComputeSwayMeasures();
}

void CAnalyzePerformanceCtrl::ComputeSwayMeasures()
{
    ConvertToDisplayUnits(TraceX, TraceY);
    const SignalStats statsX = StatsOf(TraceX);
    const SignalStats statsY = StatsOf(TraceY);
    XStd = statsX.Std, XMax = statsX.Max, XMin = statsX.Min, XMean = statsX.Mean;
    YStd = statsY.Std, YMax = statsY.Max, YMin = statsY.Min, YMean = statsY.Mean;
    Centre(TraceX, XMean);
    Centre(TraceY, YMean);

    const int n = static_cast<int>(TraceX.size());
    const std::int16_t rate = test_->Protocol().SampleFrequency;
    // On a refusal the ellipse stays 0 while the path length keeps what was summed before it.
    ComputeSwayEllipse(TraceX.data(), TraceY.data(), n, C95Maj, C95Min, C95Angle, TraceLength, C95Area, rate);
    ComputeVelocitySD(TraceX.data(), TraceY.data(), n, rate, STDVelocity, STDVelocityX, STDVelocityY);

    ResizeZeros(EllipseX, kOutlinePoints);
    ResizeZeros(EllipseY, kOutlinePoints);
    MakeEllipsePoints(C95Maj, C95Min, C95Angle, kOutlinePoints, EllipseX.data(), EllipseY.data());

    ResizeZeros(ContourX, kContourSectors);
    ResizeZeros(ContourY, kContourSectors);
    ComputeSectorArea(TraceX.data(), TraceY.data(), n, kContourSectors, ContourX.data(), ContourY.data(), CArea,
                      CLength);
}

// The ellipse area that ComputeParameters gives the performance at `index`, worked out on local copies so
// that this thread's own results stay in place.
double CAnalyzePerformanceCtrl::EllipseAreaOf(int index)
{
    std::vector<double> x;
    std::vector<double> y;
    const unsigned ownNotes = notes_;
    LoadTrace(index, x, y);
    notes_ = ownNotes;
    if (x.size() < 2)
        return 0.0;
    ConvertToDisplayUnits(x, y);
    Centre(x, StatsOf(x).Mean);
    Centre(y, StatsOf(y).Mean);
    double major = 0.0, minor = 0.0, angle = 0.0, length = 0.0, area = 0.0;
    ComputeSwayEllipse(x.data(), y.data(), static_cast<int>(x.size()), major, minor, angle, length, area,
                       test_->Protocol().SampleFrequency);
    return area;
}

void CAnalyzePerformanceCtrl::PairEyesOpenClosed()
{
    RQ = 0;
    if (Skipped)
        return;
    const auto own = test_->Describe(PerformanceIndex);
    if (!own || !own->HasType)
        return;
    if (IsEyesOpen(*own)) {
        const auto next = test_->Describe(PerformanceIndex + 1);
        if (!next || !IsEyesClosed(*next) || next->Status == kPerformanceStatusSkipped)
            return;
        RQ = RombergQuotient(EllipseAreaOf(PerformanceIndex + 1), C95Area);
    } else if (IsEyesClosed(*own)) {
        const auto previous = PerformanceIndex > 0 ? test_->Describe(PerformanceIndex - 1) : std::nullopt;
        if (!previous || !IsEyesOpen(*previous) || previous->Status == kPerformanceStatusSkipped)
            return;
        RQ = RombergQuotient(C95Area, EllipseAreaOf(PerformanceIndex - 1));
    }
}

int CAnalyzePerformanceCtrl::RombergQuotient(double closedArea, double openArea)
{
    if (openArea == 0.0)
        return 0;
    const long double quotient = static_cast<long double>(closedArea) / openArea * 100.0L;
    // A quotient an int cannot hold (a vanishing eyes-open area) is held at the int's limits.
    if (std::isnan(quotient))
        return 0;
    if (quotient >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (quotient <= static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(quotient);
}

void CAnalyzePerformanceCtrl::ComputeDistributions()
{
    ResizeZeros(BinsX, kBins);
    ResizeZeros(GaussX, kBins);
    ResizeZeros(BinsY, kBins);
    ResizeZeros(GaussY, kBins);
    if (HasNoSway())
        return;
    auto fill = [](std::vector<double>& bins, std::vector<double>& curve, const SignalStats& stats,
                   std::size_t samples) {
        const double width = (stats.Max - stats.Min) / kBins;
        double centre = stats.Min - stats.Mean + width * 0.5;
        for (double& bin : bins) {
            bin = centre;
            centre += width;
        }
        GaussianCurve(stats.Std, bins.data(), kBins, static_cast<int>(samples), curve.data());
    };
    fill(BinsX, GaussX, {XStd, XMax, XMin, XMean}, TraceX.size());
    fill(BinsY, GaussY, {YStd, YMax, YMin, YMean}, TraceY.size());
}

void CAnalyzePerformanceCtrl::ComputeSpectra()
{
    if (Skipped)
        return;
    if (tooFewSamples_) {
        for (auto* series : {&SpectrumReX, &SpectrumImX, &SpectrumReY, &SpectrumImY, &AmplitudeX, &AmplitudeY,
                             &LevelX, &LevelY, &AutoCorrelationX, &AutoCorrelationY, &CrossCorrelationXY})
            series->clear();
        return;
    }
    const int stages = TransformStages(TraceX.size());
    const std::size_t n = std::size_t{1} << stages;
    auto transform = [n, stages](const std::vector<double>& trace, std::vector<double>& re, std::vector<double>& im) {
        Recycler().ResizeForOverwrite(re, n);
        Recycler().ResizeForOverwrite(im, n);
        ForwardTransformOfSeries(trace.data(), trace.size(), stages, re.data(), im.data());
    };
    transform(TraceX, SpectrumReX, SpectrumImX);
    transform(TraceY, SpectrumReY, SpectrumImY);

    // The magnitudes are written everywhere; the levels only where there is a level, zeros elsewhere.
    for (auto* series : {&AmplitudeX, &AmplitudeY})
        Recycler().ResizeForOverwrite(*series, n / 2);
    for (auto* series : {&LevelX, &LevelY})
        Recycler().ResizeZeros(*series, n / 2);
    ComplexMagnitude(SpectrumReX, SpectrumImX, AmplitudeX);
    ComplexMagnitude(SpectrumReY, SpectrumImY, AmplitudeY);
    RelativeLevel(AmplitudeX, LevelX);
    RelativeLevel(AmplitudeY, LevelY);

    // Twice the length, so that positive and negative lags do not wrap into each other.
    for (auto* series : {&CrossCorrelationXY, &AutoCorrelationX, &AutoCorrelationY})
        Recycler().ResizeForOverwrite(*series, 2 * n);
    CorrelationsOfSeries(TraceX, TraceY, stages + 1, CrossCorrelationXY, AutoCorrelationX, AutoCorrelationY);
}

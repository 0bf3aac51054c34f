#pragma once

#include "core/UnitTexts.h"
#include "tests/IPerformanceSource.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The worker thread that analyses one performance of a recorded balance test: sway parameters, the
// Romberg quotient, histogram bins with their normal curves, spectra and correlations. The owner (the
// analysis view of the test) creates one per performance and reads the result fields once `Finished`
// is set; the completion callback `OnFinished` then runs on the main thread through the dispatcher.
//
// The callback is looked up on the main thread when the posted report runs, so an owner that stores it
// right after construction (before it returns to the event loop) always has it in place, even for a
// thread that starts running at once. A report whose owner or thread object is gone is dropped.
class CAnalyzePerformanceCtrl {
public:
    using Callback = std::function<void()>;

    // Why results are zeros where the recording alone would not explain it (bit flags of `GetNotes`).
    enum Note : unsigned {
        NoteNone = 0,
        NoteNoSuchPerformance = 1u << 0,  // the index lies outside the test's list of performances
        NoteSeriesUnreadable = 1u << 1,   // the series could not be loaded; analysed as empty
        NoteUnequalSeries = 1u << 2,      // X and Y differed in length; both cut to the shorter
        NoteTooFewSamples = 1u << 3,      // fewer than two samples after the time window
        NoteZeroAverageFactor = 1u << 4,  // the protocol's averaging factor is 0: SampleRate is 0
        NoteFailed = 1u << 5,             // an error ended the analysis; no report was made
    };

    static constexpr int kOutlinePoints = 50;
    static constexpr int kContourSectors = 50;
    static constexpr int kBins = 50;
    static constexpr long double kMillimetresToInches = 1.0L / kMillimetresPerInch;

    // `test` is read by the thread until it ends; `owner` is the token of the object whose callback is
    // stored in OnFinished. With createSuspended false the thread starts before the constructor returns.
    CAnalyzePerformanceCtrl(bool createSuspended, std::shared_ptr<const IPerformanceSource> test,
                            int performanceIndex, std::weak_ptr<const void> owner);
    // Stops the thread before its next stage and waits for it; a report not yet delivered is dropped.
    ~CAnalyzePerformanceCtrl();

    CAnalyzePerformanceCtrl(const CAnalyzePerformanceCtrl&) = delete;
    CAnalyzePerformanceCtrl& operator=(const CAnalyzePerformanceCtrl&) = delete;

    void Resume();     // starts a thread created suspended; no effect otherwise
    void Terminate();  // asks the thread to stop before its next stage
    void WaitFor();    // waits for the thread's end
    bool IsTerminated() const { return terminated_.load(); }
    unsigned GetNotes() const { return notes_; }

    // The thread body. A caller may also run it on its own thread on an object created suspended and
    // never resumed.
    void Execute();

    // Stages, each on the performance at PerformanceIndex.
    void ComputeParameters();
    void PairEyesOpenClosed();
    void ComputeDistributions();
    void ComputeSpectra();

    // 100 x eyes-closed area / eyes-open area, truncated toward zero; 0 without an eyes-open area.
    static int RombergQuotient(double closedArea, double openArea);

    Callback OnFinished;

    int PerformanceIndex = 0;
    std::atomic<bool> Finished{false};
    bool Skipped = false;
    double SampleRate = 0.0;
    QByteArray UnitText;
    std::atomic<bool> ParametersDone{false};
    std::atomic<bool> DistributionsDone{false};
    std::atomic<bool> SpectraDone{false};

    double C95Area = 0.0;
    double C95Maj = 0.0;
    double C95Min = 0.0;
    double C95Angle = 0.0;
    double TraceLength = 0.0;
    double STDVelocity = 0.0;
    double STDVelocityX = 0.0;
    double STDVelocityY = 0.0;
    double CArea = 0.0;
    double CLength = 0.0;
    std::vector<double> TraceX, TraceY;
    std::vector<double> EllipseX, EllipseY;
    std::vector<double> ContourX, ContourY;
    std::vector<double> BinsY, GaussY, BinsX, GaussX;
    double XStd = 0.0, XMax = 0.0, XMin = 0.0, XMean = 0.0;
    double YStd = 0.0, YMax = 0.0, YMin = 0.0, YMean = 0.0;
    float RightDistribution = 0.0f;
    float LeftDistribution = 0.0f;
    int RQ = 0;
    std::vector<double> SpectrumReX, SpectrumImX, SpectrumReY, SpectrumImY;
    std::vector<double> AmplitudeX, AmplitudeY;
    std::vector<double> LevelX, LevelY;
    std::vector<double> AutoCorrelationX, AutoCorrelationY, CrossCorrelationXY;

private:
    struct SignalStats {
        double Std = 0.0, Max = 0.0, Min = 0.0, Mean = 0.0;
    };

    void LoadTrace(int index, std::vector<double>& x, std::vector<double>& y);
    void ConvertToDisplayUnits(std::vector<double>& x, std::vector<double>& y) const;
    static SignalStats StatsOf(const std::vector<double>& values);
    static void Centre(std::vector<double>& values, double mean);
    void ZeroParameters();
    void ComputeSwayMeasures();
    double EllipseAreaOf(int index);
    bool HasNoSway() const { return Skipped || tooFewSamples_; }
    void ReportFinished();

    std::shared_ptr<const IPerformanceSource> test_;
    std::weak_ptr<const void> owner_;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
    std::atomic<bool> terminated_{false};
    bool tooFewSamples_ = false;
    unsigned notes_ = NoteNone;
    std::thread worker_;
};

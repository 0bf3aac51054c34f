#include "tests/CAnalyzePerformanceCtrl.h"

#include "platform/MainThreadDispatcher.h"
#include "tests/CPerformanceSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>

namespace {

using Performance = CPerformanceSnapshot::Performance;

Performance Sway(int n, double scale = 1.0, QString type = {}, int status = 0)
{
    Performance p;
    p.Description.Status = status;
    p.Description.LeftDistribution = 48.5f;
    p.Description.RightDistribution = 51.5f;
    p.Description.HasType = !type.isNull();
    p.Description.TypeName = type;
    p.DataX.resize(static_cast<std::size_t>(n));
    p.DataY.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        p.DataX[i] = scale * (5 * std::sin(6.283185307179586 * i / 250) + 0.01 * i) + 12.0;
        p.DataY[i] = scale * (3 * std::cos(6.283185307179586 * i / 170) + 0.5 * std::sin(6.283185307179586 * i / 37)) - 40.0;
    }
    return p;
}

Performance Constant(int n, QString type = {})
{
    Performance p = Sway(0, 1.0, std::move(type));
    p.DataX.assign(static_cast<std::size_t>(n), 3.25);
    p.DataY.assign(static_cast<std::size_t>(n), -7.5);
    return p;
}

AnalysisProtocol Protocol(std::int16_t frequency = 100, std::uint32_t averageFactor = 1)
{
    AnalysisProtocol protocol;
    protocol.SampleFrequency = frequency;
    protocol.AverageFactor = averageFactor;
    return protocol;
}

std::shared_ptr<const IPerformanceSource> Source(std::vector<Performance> performances,
                                                 AnalysisProtocol protocol = Protocol(), bool metric = true)
{
    return std::make_shared<CPerformanceSnapshot>(protocol, std::move(performances), metric);
}

// Runs the whole analysis on this thread, as a worker would, and delivers its report.
std::unique_ptr<CAnalyzePerformanceCtrl> Analyse(const std::shared_ptr<const IPerformanceSource>& source, int index,
                                                  int* reports = nullptr)
{
    static const auto owner = std::make_shared<int>(0);
    auto ctrl = std::make_unique<CAnalyzePerformanceCtrl>(true, source, index, owner);
    if (reports)
        ctrl->OnFinished = [reports] { ++*reports; };
    ctrl->Execute();
    MainThreadDispatcher::instance().pump();
    return ctrl;
}

bool AllFinite(const std::vector<double>& series)
{
    return std::all_of(series.begin(), series.end(), [](double v) { return std::isfinite(v); });
}

double Mean(const std::vector<double>& series)
{
    return std::accumulate(series.begin(), series.end(), 0.0) / static_cast<double>(series.size());
}

TEST(CAnalyzePerformanceCtrl, SampleRateIsTheFrequencyOverTheAveragingFactor)
{
    struct Case {
        std::int16_t frequency;
        std::uint32_t factor;
        double rate;
        bool noted;
    };
    const Case cases[] = {{200, 3, 66.0, false}, {200, 1, 200.0, false}, {50, 2, 25.0, false}, {200, 0, 0.0, true}};
    for (const auto& c : cases) {
        CAnalyzePerformanceCtrl ctrl(true, Source({Sway(10)}, Protocol(c.frequency, c.factor)), 0, {});
        EXPECT_EQ(ctrl.SampleRate, c.rate);
        EXPECT_EQ((ctrl.GetNotes() & CAnalyzePerformanceCtrl::NoteZeroAverageFactor) != 0, c.noted);
    }
}

TEST(CAnalyzePerformanceCtrl, SwayParametersOfAPerformance)
{
    const auto ctrl = Analyse(Source({Sway(3000)}), 0);
    ASSERT_TRUE(ctrl->Finished);
    EXPECT_EQ(ctrl->TraceX.size(), 3000u);
    EXPECT_NEAR(Mean(ctrl->TraceX), 0.0, 1e-12);
    EXPECT_NEAR(Mean(ctrl->TraceY), 0.0, 1e-12);
    EXPECT_NEAR(ctrl->XMean, 12.0 + 0.01 * 2999 / 2, 0.1);
    EXPECT_GT(ctrl->XMax, ctrl->XMean);
    EXPECT_GT(ctrl->C95Area, 0.0);
    EXPECT_GT(ctrl->C95Maj, ctrl->C95Min);
    EXPECT_NEAR(ctrl->C95Area, 3.141592 * ctrl->C95Maj * ctrl->C95Min, 1e-9 * ctrl->C95Area);
    EXPECT_GT(ctrl->TraceLength, 0.0);
    EXPECT_GT(ctrl->STDVelocity, 0.0);
    EXPECT_GT(ctrl->CArea, 0.0);
    EXPECT_EQ(ctrl->EllipseX.size(), 50u);
    EXPECT_EQ(ctrl->ContourY.size(), 50u);
    EXPECT_EQ(ctrl->LeftDistribution, 48.5f);
    EXPECT_EQ(ctrl->RightDistribution, 51.5f);
    EXPECT_EQ(ctrl->UnitText, QByteArray("mm"));
    EXPECT_EQ(ctrl->GetNotes(), CAnalyzePerformanceCtrl::NoteNone);
}

TEST(CAnalyzePerformanceCtrl, ProtocolTimeWindowCutsTheTraces)
{
    AnalysisProtocol protocol = Protocol(100);
    protocol.LimitData = true;
    protocol.LimitDataBeginning = 5000;
    protocol.LimitDataEnd = 25000;
    const auto ctrl = Analyse(Source({Sway(3000)}, protocol), 0);
    EXPECT_EQ(ctrl->TraceX.size(), 2001u);
    EXPECT_EQ(ctrl->TraceY.size(), 2001u);
}

TEST(CAnalyzePerformanceCtrl, ImperialUnitsConvertBeforeTheMeasures)
{
    Performance inch = Constant(100);
    inch.DataX.back() = 25.4;
    inch.DataX.front() = 0.0;
    const auto ctrl = Analyse(Source({inch}, Protocol(), false), 0);
    EXPECT_NEAR(ctrl->XMax, 1.0, 1e-12);
    EXPECT_EQ(ctrl->XMin, 0.0);
    EXPECT_EQ(ctrl->UnitText, QByteArray("\""));

    const auto metric = Analyse(Source({Sway(2000)}), 0);
    const auto imperial = Analyse(Source({Sway(2000)}, Protocol(), false), 0);
    const double factor = 1.0 / 25.4;
    EXPECT_NEAR(imperial->C95Area, metric->C95Area * factor * factor, 1e-9 * imperial->C95Area);
    EXPECT_NEAR(imperial->TraceLength, metric->TraceLength * factor, 1e-9 * imperial->TraceLength);
    EXPECT_NEAR(Mean(imperial->TraceX), 0.0, 1e-12);
}

TEST(CAnalyzePerformanceCtrl, SkippedPerformanceKeepsItsRawTraceAndZeros)
{
    int reports = 0;
    const auto ctrl = Analyse(Source({Sway(500, 1.0, "Eyes Open", kPerformanceStatusSkipped)}), 0, &reports);
    EXPECT_TRUE(ctrl->Skipped);
    EXPECT_TRUE(ctrl->Finished);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ctrl->TraceX.size(), 500u);
    EXPECT_EQ(ctrl->TraceX[0], 12.0);  // in millimetres, not centred
    for (double v : {ctrl->C95Area, ctrl->C95Maj, ctrl->C95Min, ctrl->C95Angle, ctrl->TraceLength, ctrl->STDVelocity,
                     ctrl->STDVelocityX, ctrl->STDVelocityY, ctrl->CArea, ctrl->CLength, ctrl->XStd, ctrl->XMax,
                     ctrl->XMin, ctrl->XMean, ctrl->YStd, ctrl->YMax, ctrl->YMin, ctrl->YMean})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(ctrl->RQ, 0);
    EXPECT_TRUE(ctrl->EllipseX.empty());
    EXPECT_TRUE(ctrl->ContourX.empty());
    EXPECT_EQ(ctrl->BinsX, std::vector<double>(50, 0.0));
    EXPECT_EQ(ctrl->GaussY, std::vector<double>(50, 0.0));
    EXPECT_TRUE(ctrl->SpectrumReX.empty());
    EXPECT_TRUE(ctrl->AutoCorrelationX.empty());
}

TEST(CAnalyzePerformanceCtrl, FortySamplesHaveAnOutlineButNoContour)
{
    const auto ctrl = Analyse(Source({Sway(40)}), 0);
    EXPECT_NE(ctrl->EllipseX, std::vector<double>(50, 0.0));
    EXPECT_EQ(ctrl->ContourX, std::vector<double>(50, 0.0));
    EXPECT_EQ(ctrl->CArea, 0.0);
    EXPECT_EQ(ctrl->CLength, 0.0);
}

TEST(CAnalyzePerformanceCtrl, SpectrumLengthsArePowersOfTwoCoveringTheTrace)
{
    struct Case {
        int samples;
        std::size_t n;
    };
    for (const Case c : {Case{1000, 1024}, Case{1024, 1024}, Case{1025, 2048}, Case{2, 2}, Case{3, 4}}) {
        const auto ctrl = Analyse(Source({Sway(c.samples)}), 0);
        EXPECT_EQ(ctrl->SpectrumReX.size(), c.n) << c.samples;
        EXPECT_EQ(ctrl->SpectrumImY.size(), c.n);
        EXPECT_EQ(ctrl->AmplitudeX.size(), c.n / 2);
        EXPECT_EQ(ctrl->LevelY.size(), c.n / 2);
        EXPECT_EQ(ctrl->AutoCorrelationX.size(), 2 * c.n);
        EXPECT_EQ(ctrl->CrossCorrelationXY.size(), 2 * c.n);
        EXPECT_NEAR(ctrl->AutoCorrelationX[0], 1.0, 1e-12) << c.samples;
        EXPECT_NEAR(ctrl->AutoCorrelationY[0], 1.0, 1e-12) << c.samples;
        const double largestLevel = *std::min_element(ctrl->LevelX.begin(), ctrl->LevelX.end());
        EXPECT_EQ(largestLevel, 0.0);
    }
}

TEST(CAnalyzePerformanceCtrl, BinsSpanTheTraceAroundItsMean)
{
    const auto ctrl = Analyse(Source({Sway(2000)}), 0);
    const double width = (ctrl->XMax - ctrl->XMin) / 50;
    EXPECT_NEAR(ctrl->BinsX.front(), ctrl->XMin - ctrl->XMean + width / 2, 1e-12);
    EXPECT_NEAR(ctrl->BinsX.back(), ctrl->XMax - ctrl->XMean - width / 2, 1e-9);
    const double expectedPeak = 2000 * width / std::sqrt(6.283184) / ctrl->XStd;
    const double peak = *std::max_element(ctrl->GaussX.begin(), ctrl->GaussX.end());
    EXPECT_LE(peak, expectedPeak);
    EXPECT_GT(peak, 0.5 * expectedPeak);
}

// Recordings with nothing to measure finish normally, report, and hold only finite zeros.
TEST(CAnalyzePerformanceCtrl, EmptyOneSampleAndConstantRecordingsGiveZeroResults)
{
    struct Case {
        const char* name;
        Performance performance;
        unsigned note;
    };
    const Case cases[] = {
        {"empty", Sway(0), CAnalyzePerformanceCtrl::NoteTooFewSamples},
        {"one sample", Sway(1), CAnalyzePerformanceCtrl::NoteTooFewSamples},
        {"constant", Constant(2000), CAnalyzePerformanceCtrl::NoteNone},
    };
    for (const auto& c : cases) {
        int reports = 0;
        const auto ctrl = Analyse(Source({c.performance}), 0, &reports);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ctrl->Finished);
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(ctrl->GetNotes(), c.note);
        for (double v : {ctrl->C95Area, ctrl->C95Maj, ctrl->C95Min, ctrl->TraceLength, ctrl->STDVelocity,
                         ctrl->STDVelocityX, ctrl->STDVelocityY, ctrl->CArea, ctrl->CLength, ctrl->XStd, ctrl->YStd})
            EXPECT_EQ(v, 0.0);
        EXPECT_EQ(ctrl->RQ, 0);
        EXPECT_EQ(ctrl->GaussX, std::vector<double>(50, 0.0));
        EXPECT_EQ(ctrl->EllipseX, std::vector<double>(50, 0.0));
        EXPECT_EQ(ctrl->ContourX, std::vector<double>(50, 0.0));
        for (const auto* series : {&ctrl->BinsX, &ctrl->BinsY, &ctrl->SpectrumReX, &ctrl->AmplitudeX, &ctrl->LevelX,
                                   &ctrl->AutoCorrelationX, &ctrl->AutoCorrelationY, &ctrl->CrossCorrelationXY}) {
            EXPECT_TRUE(AllFinite(*series));
            for (double v : *series)
                EXPECT_EQ(v, 0.0);
        }
    }
}

TEST(CAnalyzePerformanceCtrl, WindowPastTheRecordingLeavesTooFewSamples)
{
    AnalysisProtocol protocol = Protocol(100);
    protocol.LimitData = true;
    protocol.LimitDataBeginning = 60000;
    protocol.LimitDataEnd = 70000;
    const auto ctrl = Analyse(Source({Sway(3000)}, protocol), 0);
    EXPECT_TRUE(ctrl->Finished);
    EXPECT_TRUE(ctrl->TraceX.empty());
    EXPECT_EQ(ctrl->C95Area, 0.0);
    EXPECT_NE(ctrl->GetNotes() & CAnalyzePerformanceCtrl::NoteTooFewSamples, 0u);
}

TEST(CAnalyzePerformanceCtrl, IndexOutsideTheTestGivesZerosAndStillReports)
{
    for (int index : {1, -1}) {
        int reports = 0;
        const auto ctrl = Analyse(Source({Sway(500)}), index, &reports);
        EXPECT_TRUE(ctrl->Finished);
        EXPECT_EQ(reports, 1);
        EXPECT_NE(ctrl->GetNotes() & CAnalyzePerformanceCtrl::NoteNoSuchPerformance, 0u);
        EXPECT_TRUE(ctrl->TraceX.empty());
        EXPECT_EQ(ctrl->C95Area, 0.0);
    }
}

TEST(CAnalyzePerformanceCtrl, UnequalSeriesAreCutToTheShorter)
{
    Performance p = Sway(1000);
    p.DataY.resize(800);
    const auto ctrl = Analyse(Source({p}), 0);
    EXPECT_EQ(ctrl->TraceX.size(), 800u);
    EXPECT_EQ(ctrl->TraceY.size(), 800u);
    EXPECT_NE(ctrl->GetNotes() & CAnalyzePerformanceCtrl::NoteUnequalSeries, 0u);
}

TEST(RombergQuotient, TruncatesTowardZero)
{
    struct Case {
        double closed;
        double open;
        int expected;
    };
    const Case cases[] = {{300, 200, 150}, {301.9, 200, 150}, {199.99, 200, 99}, {0, 200, 0}, {300, 0, 0}, {1e300, 1e-300, std::numeric_limits<int>::max()}};
    for (const auto& c : cases)
        EXPECT_EQ(CAnalyzePerformanceCtrl::RombergQuotient(c.closed, c.open), c.expected) << c.closed << "/" << c.open;
}

// Each case lists the performances (type name, scale of the sway, skipped) and the quotient each gets.
// Scaling a trace by s scales its ellipse area by s squared.
TEST(PairEyesOpenClosed, PairsNeighboursByTheirTypeNames)
{
    struct Step {
        QString type;
        double scale;
        bool skipped;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> expected;
    };
    const double s150 = std::sqrt(1.505);
    const double s400 = std::sqrt(4.005);
    const double s25 = std::sqrt(3.99);
    const Case cases[] = {
        {"english pair", {{"Eyes Open", 1, false}, {"Eyes Closed", s400, false}}, {400, 400}},
        {"truncated", {{"Eyes Open", 1, false}, {"Eyes Closed", s150, false}}, {150, 150}},
        {"finnish, mixed case", {{"silmät AUKI", s25, false}, {"Silmät Kiinni", 1, false}}, {25, 25}},
        {"english then finnish", {{"EYES OPEN", 1, false}, {"silmät kiinni", s400, false}}, {400, 400}},
        {"key inside a longer name", {{"Romberg eyes open on foam", 1, false}, {"Foam eyes closed", s400, false}}, {400, 400}},
        {"reversed order", {{"Eyes Closed", 2, false}, {"Eyes Open", 1, false}}, {0, 0}},
        {"skipped partner", {{"Eyes Open", 1, false}, {"Eyes Closed", 2, true}}, {0, 0}},
        {"one-leg stance", {{"EO OLS", 1, false}, {"EC OLS", 2, false}}, {0, 0}},
        {"no types", {{QString(), 1, false}, {QString(), 2, false}}, {0, 0}},
        {"only the immediate neighbour", {{"Eyes Open", 1, false}, {"Eyes Open", 1, false}, {"Eyes Closed", s400, false}}, {0, 400, 400}},
        {"zero eyes-open area", {{"Eyes Open", 0, false}, {"Eyes Closed", 2, false}}, {0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<Performance> performances;
        for (const Step& step : c.steps)
            performances.push_back(Sway(1500, step.scale, step.type, step.skipped ? kPerformanceStatusSkipped : 0));
        for (bool metric : {true, false}) {
            const auto source = Source(performances, Protocol(), metric);
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                const auto ctrl = Analyse(source, static_cast<int>(i));
                EXPECT_EQ(ctrl->RQ, c.expected[i]) << c.name << ", performance " << i << (metric ? "" : ", inches");
                // The own results stay those of the own performance.
                const auto alone = Analyse(Source({performances[i]}, Protocol(), metric), 0);
                EXPECT_EQ(ctrl->C95Area, alone->C95Area) << c.name;
                EXPECT_EQ(ctrl->TraceX, alone->TraceX) << c.name;
            }
        }
    }
}

// A recording with the irregular sway of a person: a slow drift, breathing, and a random walk of small
// corrections (a fixed generator, so the recording is the same on every run).
Performance RealisticSway(int n, int rate, QString type, double scale)
{
    Performance p = Sway(0, 1.0, std::move(type));
    p.DataX.resize(static_cast<std::size_t>(n));
    p.DataY.resize(static_cast<std::size_t>(n));
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto noise = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    };
    double walkX = 0.0, walkY = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        walkX = 0.995 * walkX + 0.4 * noise();
        walkY = 0.995 * walkY + 0.4 * noise();
        p.DataX[i] = scale * (2.5 * std::sin(0.21 * t) + 0.8 * std::sin(1.7 * t) + walkX) + 3.0;
        p.DataY[i] = scale * (4.0 * std::cos(0.13 * t) + 1.1 * std::sin(1.7 * t + 0.4) + walkY) - 25.0;
    }
    return p;
}

// FNV-1a over the bit patterns, so that a change of any bit (a zero's sign included) is seen.
std::uint64_t BitHash(const std::vector<double>& values)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (double v : values) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash ^ values.size();
}

std::vector<std::pair<std::string, std::uint64_t>> ResultHashes(const CAnalyzePerformanceCtrl& c)
{
    const std::vector<double> scalars = {c.C95Area, c.C95Maj,  c.C95Min, c.C95Angle, c.TraceLength, c.STDVelocity,
                                         c.STDVelocityX, c.STDVelocityY, c.CArea, c.CLength, c.XStd, c.XMax,
                                         c.XMin, c.XMean, c.YStd, c.YMax, c.YMin, c.YMean,
                                         static_cast<double>(c.RQ)};
    return {{"scalars", BitHash(scalars)},
            {"TraceX", BitHash(c.TraceX)},
            {"TraceY", BitHash(c.TraceY)},
            {"EllipseX", BitHash(c.EllipseX)},
            {"EllipseY", BitHash(c.EllipseY)},
            {"ContourX", BitHash(c.ContourX)},
            {"ContourY", BitHash(c.ContourY)},
            {"BinsX", BitHash(c.BinsX)},
            {"BinsY", BitHash(c.BinsY)},
            {"GaussX", BitHash(c.GaussX)},
            {"GaussY", BitHash(c.GaussY)},
            {"SpectrumReX", BitHash(c.SpectrumReX)},
            {"SpectrumImX", BitHash(c.SpectrumImX)},
            {"SpectrumReY", BitHash(c.SpectrumReY)},
            {"SpectrumImY", BitHash(c.SpectrumImY)},
            {"AmplitudeX", BitHash(c.AmplitudeX)},
            {"AmplitudeY", BitHash(c.AmplitudeY)},
            {"LevelX", BitHash(c.LevelX)},
            {"LevelY", BitHash(c.LevelY)},
            {"AutoCorrelationX", BitHash(c.AutoCorrelationX)},
            {"AutoCorrelationY", BitHash(c.AutoCorrelationY)},
            {"CrossCorrelationXY", BitHash(c.CrossCorrelationXY)}};
}

// Every result of realistic performances, pinned bit for bit: speed work on the analysis must leave
// each of them exactly as it was.
TEST(CAnalyzePerformanceCtrl, RealisticPerformancesGiveTheirPinnedResultsBitForBit)
{
    struct Case {
        const char* name;
        int rate;
        int samples;
        bool metric;
        bool window;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        // 60 s at 200 Hz, eyes open paired with eyes closed.
        {"60 s, 200 Hz", 200, 12000, true, false, {
          0x96cd1d9b8268c3eaull, 0x45277d0077c5ad16ull, 0x5555ef250b08c1bfull, 0x8f1c1240c676af7dull,
          0x9710a965a03385cbull, 0x43a045bc5bb4f488ull, 0xaf080937ee64c057ull, 0x9c4f6b685d352869ull,
          0xb0e5883fe585c208ull, 0xda64bd112e0e096cull, 0xe14efee370968df2ull, 0xdf40590a99d92fbdull,
          0x61b1785346c712c1ull, 0xa2cb4e9c6b8f71a6ull, 0x44f199187ec3db24ull, 0x7c7964f415be843aull,
          0xa963d10f2feb034ull, 0xb6e774bb4f7c4661ull, 0xa6a85fec6d967a01ull, 0xe19b97294a277225ull,
          0x1fee945e1c6f7f18ull, 0x65056f1258aea002ull,
         }},
        // 30 s at 100 Hz in inches, cut to 2..27 s: odd lengths and the unit conversion.
        {"30 s, 100 Hz, inches, window", 100, 3000, false, true, {
          0xf6d41deeb6e2dd24ull, 0xef39b88a8c5a4a3cull, 0xf198d87e22b72fc1ull, 0x8585e6c246fb9443ull,
          0xb9c2ceddbdafc7b6ull, 0xc5436aaa19110c1dull, 0x8a578c93d7731b58ull, 0x4a24659547d38b7cull,
          0x1f1f314c69fa42ull, 0xb125db2f67fc1292ull, 0x48321ebfd54d3fa6ull, 0xd153da10e701992dull,
          0xd10c8d5ed7a70a34ull, 0x8373e163e0b8b483ull, 0x651977e5aa2c0b15ull, 0x4e0697380a04abecull,
          0x6cb312877b2cb1full, 0xdc7f9f1d645342d0ull, 0xb98ef9931e5386f2ull, 0x69f2673e2965ca75ull,
          0x8837ff3f890cc7e7ull, 0xbf2f886860c42e7full,
         }},
    };
    for (const Case& c : cases) {
        AnalysisProtocol protocol = Protocol(static_cast<std::int16_t>(c.rate));
        protocol.LimitData = c.window;
        protocol.LimitDataBeginning = 2000;
        protocol.LimitDataEnd = 27000;
        const auto source = Source({RealisticSway(c.samples, c.rate, "Eyes Open", 1.0),
                                    RealisticSway(c.samples, c.rate, "Eyes Closed", 1.7)},
                                   protocol, c.metric);
        const auto ctrl = Analyse(source, 0);
        ASSERT_TRUE(ctrl->Finished);
        const auto hashes = ResultHashes(*ctrl);
        if (hashes.size() != c.expected.size()) {
            std::ostringstream now;
            for (const auto& hash : hashes)
                now << "0x" << std::hex << hash.second << "ull, ";
            ADD_FAILURE() << c.name << ": " << c.expected.size() << " pinned results for " << hashes.size()
                          << "; now {" << now.str() << "}";
            continue;
        }
        for (std::size_t i = 0; i < hashes.size(); ++i)
            EXPECT_EQ(hashes[i].second, c.expected[i]) << c.name << ": " << hashes[i].first << ", now 0x" << std::hex
                                                       << hashes[i].second << "ull";
    }
}

// Threads: one per performance, reports on the main thread, late reports dropped.
class AnalysisThreads : public ::testing::Test {
protected:
    void TearDown() override { MainThreadDispatcher::instance().pump(); }

    static bool PumpUntil(const std::function<bool()>& done)
    {
        return MainThreadDispatcher::instance().pumpUntil(done, std::chrono::seconds(30));
    }
};

TEST_F(AnalysisThreads, EveryPerformanceReportsOnceOnTheMainThread)
{
    const auto source = Source({Sway(3000, 1, "Eyes Open"), Sway(3000, std::sqrt(4.005), "Eyes Closed"), Sway(100), Sway(1),
                                Sway(3000, 1, {}, kPerformanceStatusSkipped)});
    const auto owner = std::make_shared<int>(0);
    std::vector<std::unique_ptr<CAnalyzePerformanceCtrl>> workers;
    std::vector<int> reports(5, 0);
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = true;
    for (int i = 0; i < 5; ++i) {
        workers.push_back(std::make_unique<CAnalyzePerformanceCtrl>(false, source, i, owner));
        workers.back()->OnFinished = [&, i] {
            ++reports[i];
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        };
    }
    ASSERT_TRUE(PumpUntil([&] { return std::all_of(reports.begin(), reports.end(), [](int r) { return r > 0; }); }));
    for (auto& worker : workers)
        worker->WaitFor();
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(reports, std::vector<int>(5, 1));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(workers[0]->RQ, 400);
    EXPECT_EQ(workers[1]->RQ, 400);
    for (auto& worker : workers)
        EXPECT_TRUE(worker->Finished);
}

TEST_F(AnalysisThreads, ReportOfAnOwnerThatIsGoneIsDropped)
{
    auto owner = std::make_shared<int>(0);
    int reports = 0;
    CAnalyzePerformanceCtrl ctrl(false, Source({Sway(2000)}), 0, owner);
    ctrl.OnFinished = [&] { ++reports; };
    ctrl.WaitFor();
    EXPECT_TRUE(ctrl.Finished);
    owner.reset();
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(reports, 0);
}

TEST_F(AnalysisThreads, ThreadDestroyedBeforeItsReportRunsIsNotCalledBack)
{
    const auto owner = std::make_shared<int>(0);
    int reports = 0;
    for (int i = 0; i < 8; ++i) {
        auto ctrl = std::make_unique<CAnalyzePerformanceCtrl>(false, Source({Sway(4000)}), 0, owner);
        ctrl->OnFinished = [&] { ++reports; };
        ctrl.reset();  // stops and joins, running or not
    }
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(reports, 0);
}

TEST_F(AnalysisThreads, TerminatedBeforeItStartsNeverFinishes)
{
    const auto owner = std::make_shared<int>(0);
    int reports = 0;
    CAnalyzePerformanceCtrl ctrl(true, Source({Sway(2000)}), 0, owner);
    ctrl.OnFinished = [&] { ++reports; };
    ctrl.Terminate();
    ctrl.Resume();
    ctrl.WaitFor();
    MainThreadDispatcher::instance().pump();
    EXPECT_FALSE(ctrl.Finished);
    EXPECT_FALSE(ctrl.ParametersDone);
    EXPECT_EQ(reports, 0);
}

}  // namespace

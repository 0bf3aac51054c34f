#include "tests/CStoredTestSource.h"

#include "core/CQorBSettings.h"
#include "core/CQorGroup.h"
#include "core/CQorPerson.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/mappers/CQorBDataManager.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "tests/CAnalyzePerformanceCtrl.h"
#include "tests/CPerformanceSnapshot.h"
#include "tests/ComparisonDatabaseReader.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace {

const QByteArray kKey = QByteArrayLiteral("balance wiring key");
const QString kEyesOpen = QStringLiteral("Eyes open");
const QString kEyesClosed = QStringLiteral("Eyes closed");
constexpr int kSamples = 1600;  // 16 s at 100 Hz

// The recorded performances of the stored test: an eyes-open / eyes-closed pair and an eyes-open
// performance skipped during recording.
struct Recorded {
    const QString& type;
    int status;
    float left;
    double sway;
};
const Recorded kRecorded[] = {
    {kEyesOpen, CQorBTestPerformance::StatusPassed, 48.5f, 1.0},
    {kEyesClosed, CQorBTestPerformance::StatusFailed, 52.25f, 2.5},
    {kEyesOpen, CQorBTestPerformance::StatusSkipped, 50.0f, 0.5},
};
constexpr int kPerformances = int(std::size(kRecorded));

AnalysisProtocol RecordedProtocol()
{
    AnalysisProtocol protocol;
    protocol.SampleFrequency = 100;
    protocol.AverageFactor = 2;
    protocol.LimitData = true;
    protocol.LimitDataBeginning = 1000;
    protocol.LimitDataEnd = 14000;
    return protocol;
}

// A series as the file gives it back: the file keeps single-precision samples.
std::vector<double> Series(int performance, bool y)
{
    const double sway = kRecorded[performance].sway;
    std::vector<double> series(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = i / 100.0;
        const double value = y ? sway * (3 * std::cos(0.9 * t) + 0.4 * std::sin(7.1 * t)) - 35.0
                               : sway * (5 * std::sin(0.6 * t + performance) + 0.02 * i) + 11.0;
        series[std::size_t(i)] = double(float(value));
    }
    return series;
}

// The same test held in memory, as the analysis of a test not read from the file sees it.
std::shared_ptr<const IPerformanceSource> InMemory(bool metric)
{
    std::vector<CPerformanceSnapshot::Performance> performances;
    for (int i = 0; i < kPerformances; ++i) {
        CPerformanceSnapshot::Performance p;
        p.Description.Status = kRecorded[i].status;
        p.Description.LeftDistribution = kRecorded[i].left;
        p.Description.RightDistribution = 100.0f - kRecorded[i].left;
        p.Description.HasType = true;
        p.Description.TypeName = kRecorded[i].type;
        p.DataX = Series(i, false);
        p.DataY = Series(i, true);
        performances.push_back(std::move(p));
    }
    return std::make_shared<CPerformanceSnapshot>(RecordedProtocol(), std::move(performances), metric);
}

// The analysis view's share: one thread per performance, started at once, the callback stored
// right after construction. Going away ends its token and stops and joins its threads.
class Owner {
public:
    explicit Owner(int& reports) : reports_(reports) {}
    ~Owner()
    {
        token_.reset();
        Terminate();
        threads_.clear();
    }

    void Start(const std::shared_ptr<const IPerformanceSource>& source)
    {
        for (int i = 0; i < source->PerformanceCount(); ++i) {
            threads_.push_back(std::make_unique<CAnalyzePerformanceCtrl>(false, source, i, token_));
            threads_.back()->OnFinished = [this] { ++reports_; };
        }
    }

    void Terminate()
    {
        for (auto& thread : threads_)
            thread->Terminate();
    }

    void WaitForAll()
    {
        for (auto& thread : threads_)
            thread->WaitFor();
    }

    bool AllReported() const { return reports_ == int(threads_.size()); }
    const CAnalyzePerformanceCtrl& operator[](int i) const { return *threads_[std::size_t(i)]; }

private:
    int& reports_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::vector<std::unique_ptr<CAnalyzePerformanceCtrl>> threads_;
};

// Runs the dispatcher until every thread of `owner` has reported (the limit only guards a hang).
bool PumpUntilReported(const Owner& owner)
{
    return MainThreadDispatcher::instance().pumpUntil([&owner] { return owner.AllReported(); },
                                                      std::chrono::minutes(2));
}

void ExpectSameResults(const CAnalyzePerformanceCtrl& a, const CAnalyzePerformanceCtrl& b)
{
#define EXPECT_SAME(field) EXPECT_EQ(a.field, b.field) << #field
    EXPECT_SAME(Finished.load());
    EXPECT_SAME(Skipped);
    EXPECT_SAME(SampleRate);
    EXPECT_SAME(UnitText);
    EXPECT_SAME(GetNotes());
    EXPECT_SAME(C95Area);
    EXPECT_SAME(C95Maj);
    EXPECT_SAME(C95Min);
    EXPECT_SAME(C95Angle);
    EXPECT_SAME(TraceLength);
    EXPECT_SAME(STDVelocity);
    EXPECT_SAME(STDVelocityX);
    EXPECT_SAME(STDVelocityY);
    EXPECT_SAME(CArea);
    EXPECT_SAME(CLength);
    EXPECT_SAME(XStd);
    EXPECT_SAME(XMax);
    EXPECT_SAME(XMin);
    EXPECT_SAME(XMean);
    EXPECT_SAME(YStd);
    EXPECT_SAME(YMax);
    EXPECT_SAME(YMin);
    EXPECT_SAME(YMean);
    EXPECT_SAME(LeftDistribution);
    EXPECT_SAME(RightDistribution);
    EXPECT_SAME(RQ);
    EXPECT_SAME(TraceX);
    EXPECT_SAME(TraceY);
    EXPECT_SAME(EllipseX);
    EXPECT_SAME(EllipseY);
    EXPECT_SAME(ContourX);
    EXPECT_SAME(ContourY);
    EXPECT_SAME(BinsX);
    EXPECT_SAME(GaussX);
    EXPECT_SAME(BinsY);
    EXPECT_SAME(GaussY);
    EXPECT_SAME(SpectrumReX);
    EXPECT_SAME(SpectrumImX);
    EXPECT_SAME(SpectrumReY);
    EXPECT_SAME(SpectrumImY);
    EXPECT_SAME(AmplitudeX);
    EXPECT_SAME(AmplitudeY);
    EXPECT_SAME(LevelX);
    EXPECT_SAME(LevelY);
    EXPECT_SAME(AutoCorrelationX);
    EXPECT_SAME(AutoCorrelationY);
    EXPECT_SAME(CrossCorrelationXY);
#undef EXPECT_SAME
}

// Holds every reader at its first read until opened.
class Gate {
public:
    void Arrive()
    {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }

    bool WaitForArrivals(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(2), [&] { return arrived_ >= count; });
    }

    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

// A reader of the file that may wait at a gate before each read and counts its own end.
class WatchedReader final : public IComparisonReader {
public:
    WatchedReader(std::unique_ptr<IComparisonReader> inner, Gate* gate, std::atomic<int>& closed)
        : inner_(std::move(inner)), gate_(gate), closed_(closed)
    {
    }
    ~WatchedReader() override { ++closed_; }

    bool LoadTestPerformancesXY(CQorBTest& test) override { return inner_->LoadTestPerformancesXY(test); }
    bool LoadPerformanceSamples(CQorBTestPerformance& performance) override
    {
        if (gate_)
            gate_->Arrive();
        return inner_->LoadPerformanceSamples(performance);
    }

private:
    std::unique_ptr<IComparisonReader> inner_;
    Gate* gate_;
    std::atomic<int>& closed_;
};

class StoredTestSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrompts_ = SetPrompts(std::make_unique<ScriptedPrompts>());
        previousUnits_ = GetBSettings().Units;
        GetBSettings().Units = true;
        auto db = std::make_unique<CQorDatabase_SQLite>(QByteArrayLiteral("Balance"));
        db->SetKey(kKey.constData(), int(kKey.size()));
        ASSERT_TRUE(db->Open(Path()));
        manager_ = std::make_unique<CQorBDataManager>(nullptr, std::move(db), false);
        stored_ = StoreTest();
        ASSERT_NE(stored_, nullptr);
    }

    void TearDown() override
    {
        MainThreadDispatcher::instance().pump();
        manager_.reset();
        GetBSettings().Units = previousUnits_;
        SetPrompts(std::move(previousPrompts_));
    }

    QString Path() const { return dir_.file(QStringLiteral("qor.s3db")); }

    TestStub* StoreTest()
    {
        CQorGroup group;
        group.SetName(QStringLiteral("Clinic"));
        CQorPerson person(manager_->AddGroup(&group));
        person.SetLastName(QStringLiteral("Virtanen"));
        CQorPerson* stored = manager_->AddPerson(&person);
        if (!stored)
            return nullptr;

        CQorBProtocol protocol;
        protocol.SetName(QStringLiteral("Romberg"));
        protocol.SetHasBPerfs(true);
        const AnalysisProtocol values = RecordedProtocol();
        protocol.SetSampleFrequency(values.SampleFrequency);
        protocol.SetAverageFactor(int(values.AverageFactor));
        protocol.SetLimitData(values.LimitData);
        protocol.SetLimitDataBeginning(values.LimitDataBeginning);
        protocol.SetLimitDataEnd(values.LimitDataEnd);
        for (int i = 0; i < kPerformances; ++i)
            manager_->AddDefaultPerformance(protocol, i, manager_->EnsurePerformanceType(kRecorded[i].type, {}));
        CQorBProtocol* cachedProtocol = manager_->AddProtocol(protocol);
        if (!cachedProtocol)
            return nullptr;

        CQorBTest test(stored);
        test.SetProtocol(cachedProtocol);
        test.SetName(QStringLiteral("Standing"));
        for (int i = 0; i < kPerformances; ++i) {
            CQorBTestPerformance p;
            p.SetExecuteNumber(i);
            p.SetStatus(kRecorded[i].status);
            p.SetLeftDistribution(kRecorded[i].left);
            p.SetRightDistribution(100.0f - kRecorded[i].left);
            p.SetDataX(Series(i, false));
            p.SetDataY(Series(i, true));
            test.AddPerformance(p);
        }
        return manager_->AddTest(test);
    }

    // The stored test with its performances as the main thread reads them.
    CQorBTest LoadedTest()
    {
        CQorBTest test(*stored_);
        EXPECT_TRUE(manager_->LoadTestPerformancesXY(test));
        return test;
    }

    // Readers on the file with the program's key, watched as WatchedReader does.
    ComparisonReaderFactory WatchedReaders(Gate* gate)
    {
        return [real = ComparisonDatabaseReader::FactoryFor(*manager_->GetDatabase()), gate,
                this]() -> std::unique_ptr<IComparisonReader> {
            ++made_;
            std::unique_ptr<IComparisonReader> reader = real();
            if (!reader)
                return nullptr;
            return std::make_unique<WatchedReader>(std::move(reader), gate, closed_);
        };
    }

    // The analysis of the in-memory copy, on worker threads as well.
    void ExpectResultsOfMemory(const Owner& analysed, bool metric)
    {
        int reports = 0;
        Owner expected(reports);
        expected.Start(InMemory(metric));
        ASSERT_TRUE(PumpUntilReported(expected));
        for (int i = 0; i < kPerformances; ++i) {
            SCOPED_TRACE(i);
            ExpectSameResults(analysed[i], expected[i]);
        }
    }

    TempDir dir_;
    std::unique_ptr<CQorBDataManager> manager_;
    TestStub* stored_ = nullptr;
    std::atomic<int> made_{0};
    std::atomic<int> closed_{0};

private:
    std::unique_ptr<Prompts> previousPrompts_;
    bool previousUnits_ = true;
};

TEST_F(StoredTestSourceTest, TheFileIsEncryptedWithTheKey)
{
    ComparisonDatabaseReader withoutKey(Path(), std::nullopt);
    EXPECT_FALSE(withoutKey.IsOpen());
    ComparisonDatabaseReader withKey(Path(), kKey);
    EXPECT_TRUE(withKey.IsOpen());
}

TEST_F(StoredTestSourceTest, DescribesTheStoredTestFromMemory)
{
    const auto source = CStoredTestSource::FromDataManager(*manager_, *stored_);
    ASSERT_NE(source, nullptr);
    const AnalysisProtocol protocol = source->Protocol();
    const AnalysisProtocol recorded = RecordedProtocol();
    EXPECT_EQ(protocol.SampleFrequency, recorded.SampleFrequency);
    EXPECT_EQ(protocol.AverageFactor, recorded.AverageFactor);
    EXPECT_EQ(protocol.LimitData, recorded.LimitData);
    EXPECT_EQ(protocol.LimitDataBeginning, recorded.LimitDataBeginning);
    EXPECT_EQ(protocol.LimitDataEnd, recorded.LimitDataEnd);
    ASSERT_EQ(source->PerformanceCount(), kPerformances);
    for (int i = 0; i < kPerformances; ++i) {
        const auto description = source->Describe(i);
        ASSERT_TRUE(description);
        EXPECT_EQ(description->Status, kRecorded[i].status);
        EXPECT_EQ(description->LeftDistribution, kRecorded[i].left);
        EXPECT_EQ(description->RightDistribution, 100.0f - kRecorded[i].left);
        EXPECT_TRUE(description->HasType);
        EXPECT_EQ(description->TypeName, kRecorded[i].type);
    }
    std::vector<double> x, y;
    for (int outside : {-1, kPerformances}) {
        EXPECT_FALSE(source->Describe(outside));
        EXPECT_FALSE(source->LoadSeries(outside, x, y));
    }
}

struct AnalysisCase {
    const char* name;
    bool metric;
    bool managerClosedFirst;  // the data manager and its connection are gone before the threads start
};

class StoredTestAnalysisTest : public StoredTestSourceTest, public ::testing::WithParamInterface<AnalysisCase> {};

// The Units setting is taken when the source is made: a change afterwards does not reach the analysis.
TEST_P(StoredTestAnalysisTest, GivesTheResultsOfTheSameTestInMemory)
{
    const AnalysisCase c = GetParam();
    GetBSettings().Units = c.metric;
    const auto source = CStoredTestSource::FromDataManager(*manager_, *stored_);
    ASSERT_NE(source, nullptr);
    GetBSettings().Units = !c.metric;
    if (c.managerClosedFirst)
        manager_.reset();

    int reports = 0;
    Owner analysed(reports);
    analysed.Start(source);
    ASSERT_TRUE(PumpUntilReported(analysed));
    for (int i = 0; i < kPerformances; ++i) {
        EXPECT_EQ(analysed[i].GetNotes() & CAnalyzePerformanceCtrl::NoteSeriesUnreadable, 0u);
        EXPECT_EQ(analysed[i].UnitText, c.metric ? QByteArray("mm") : QByteArray("\""));
    }
    EXPECT_GT(analysed[0].RQ, 100);
    EXPECT_EQ(analysed[1].RQ, analysed[0].RQ);
    EXPECT_TRUE(analysed[2].Skipped);
    ExpectResultsOfMemory(analysed, c.metric);
}

INSTANTIATE_TEST_SUITE_P(Units, StoredTestAnalysisTest,
                         ::testing::Values(AnalysisCase{"Metric", true, false}, AnalysisCase{"Imperial", false, false},
                                           AnalysisCase{"MetricWithoutManager", true, true},
                                           AnalysisCase{"ImperialWithoutManager", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each thread opens one connection, for its own series and its neighbour's alike, and closes it
// when it ends; a thread's read leaves no transaction on the main connection.
TEST_F(StoredTestSourceTest, EachThreadReadsThroughOneConnectionOfItsOwn)
{
    auto source = std::make_shared<CStoredTestSource>(LoadedTest(), true, WatchedReaders(nullptr));
    int reports = 0;
    auto analysed = std::make_unique<Owner>(reports);
    analysed->Start(source);
    ASSERT_TRUE(PumpUntilReported(*analysed));
    analysed->WaitForAll();
    EXPECT_EQ(made_.load(), kPerformances);
    EXPECT_EQ(closed_.load(), kPerformances);
    EXPECT_FALSE(manager_->GetDatabase()->InTransaction());
    ExpectResultsOfMemory(*analysed, true);

    // A read of the main thread gets a reader of its own, which lives as long as the source.
    std::vector<double> x, y;
    ASSERT_TRUE(source->LoadSeries(1, x, y));
    EXPECT_EQ(x, Series(1, false));
    EXPECT_EQ(y, Series(1, true));
    ASSERT_TRUE(source->LoadSeries(0, x, y));
    EXPECT_EQ(x, Series(0, false));
    EXPECT_EQ(made_.load(), kPerformances + 1);
    source.reset();
    EXPECT_EQ(closed_.load(), kPerformances);  // the threads still hold the source
    analysed.reset();
    EXPECT_EQ(closed_.load(), kPerformances + 1);
}

TEST_F(StoredTestSourceTest, TheMainThreadStoresWhileTheThreadsRead)
{
    Gate gate;
    const auto source = std::make_shared<CStoredTestSource>(LoadedTest(), true, WatchedReaders(&gate));
    int reports = 0;
    Owner analysed(reports);
    analysed.Start(source);
    ASSERT_TRUE(gate.WaitForArrivals(kPerformances));

    // Every thread has its connection open; the main thread's write goes through at once.
    EXPECT_NE(StoreTest(), nullptr);
    EXPECT_FALSE(manager_->GetDatabase()->InTransaction());

    gate.Open();
    ASSERT_TRUE(PumpUntilReported(analysed));
    ExpectResultsOfMemory(analysed, true);
}

struct OwnerGoneCase {
    const char* name;
    bool threadsFinishedFirst;  // the results are posted but not yet delivered when the owner goes
};

class OwnerGoneTest : public StoredTestSourceTest, public ::testing::WithParamInterface<OwnerGoneCase> {};

TEST_P(OwnerGoneTest, NoResultArrivesAfterTheOwnerWentAway)
{
    Gate gate;
    const bool held = !GetParam().threadsFinishedFirst;
    const auto source = std::make_shared<CStoredTestSource>(LoadedTest(), true, WatchedReaders(held ? &gate : nullptr));
    int reports = 0;
    auto owner = std::make_unique<Owner>(reports);
    owner->Start(source);
    if (held) {
        ASSERT_TRUE(gate.WaitForArrivals(kPerformances));
        owner->Terminate();
        gate.Open();
    } else {
        owner->WaitForAll();
    }
    owner.reset();

    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(MainThreadDispatcher::instance().pending(), 0u);
    EXPECT_EQ(closed_.load(), made_.load());
}

INSTANTIATE_TEST_SUITE_P(Owner, OwnerGoneTest,
                         ::testing::Values(OwnerGoneCase{"WhileReading", false},
                                           OwnerGoneCase{"AfterFinishing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Damage { FileRemoved, FileOverwritten, WrongKey, ReaderThrows };

struct UnreadableCase {
    const char* name;
    Damage damage;
};

class UnreadableFileTest : public StoredTestSourceTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Every thread still reports, with the series marked unreadable and no measures.
TEST_P(UnreadableFileTest, ResultsCarryAStatus)
{
    std::shared_ptr<CStoredTestSource> source;
    if (GetParam().damage == Damage::WrongKey) {
        source = std::make_shared<CStoredTestSource>(LoadedTest(), true, [path = Path()] {
            auto reader = std::make_unique<ComparisonDatabaseReader>(path, QByteArrayLiteral("not the key"));
            return reader->IsOpen() ? std::unique_ptr<IComparisonReader>(std::move(reader)) : nullptr;
        });
    } else if (GetParam().damage == Damage::ReaderThrows) {
        source = std::make_shared<CStoredTestSource>(LoadedTest(), true, []() -> std::unique_ptr<IComparisonReader> {
            throw std::runtime_error("out of file handles");
        });
    } else {
        source = CStoredTestSource::FromDataManager(*manager_, *stored_);
    }
    ASSERT_NE(source, nullptr);
    manager_.reset();
    if (GetParam().damage == Damage::FileRemoved) {
        ASSERT_TRUE(QFile::remove(Path()));
    } else if (GetParam().damage == Damage::FileOverwritten) {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
    }

    int reports = 0;
    Owner analysed(reports);
    analysed.Start(source);
    ASSERT_TRUE(PumpUntilReported(analysed));
    for (int i = 0; i < kPerformances; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(analysed[i].Finished);
        EXPECT_NE(analysed[i].GetNotes() & CAnalyzePerformanceCtrl::NoteSeriesUnreadable, 0u);
        EXPECT_TRUE(analysed[i].TraceX.empty());
        EXPECT_EQ(analysed[i].C95Area, 0.0);
        EXPECT_EQ(analysed[i].RQ, 0);
        EXPECT_EQ(analysed[i].LeftDistribution, kRecorded[i].left);
    }
    EXPECT_EQ(QFile::exists(Path()), GetParam().damage != Damage::FileRemoved);
}

INSTANTIATE_TEST_SUITE_P(Damage, UnreadableFileTest,
                         ::testing::Values(UnreadableCase{"FileRemoved", Damage::FileRemoved},
                                           UnreadableCase{"FileOverwritten", Damage::FileOverwritten},
                                           UnreadableCase{"WrongKey", Damage::WrongKey},
                                           UnreadableCase{"ReaderThrows", Damage::ReaderThrows}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "tests/CBAnalyzeThread.h"

#include "core/CQorBPerformanceType.h"
#include "core/CQorBSettings.h"
#include "core/CQorBTest.h"
#include "core/CQorGroup.h"
#include "core/DateTimeHelper.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/CQorNormativeManager.h"
#include "database/QorStatement.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "tests/CBalanceResultsCtrl.h"
#include "tests/ComparisonDatabaseReader.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace {

std::vector<double> Swing(double amplitude, double offset)
{
    std::vector<double> v;
    for (int i = 0; i < 100; ++i)
        v.insert(v.end(), {offset + amplitude, offset - amplitude, offset, offset});
    return v;
}

std::vector<double> Cross(double amplitude, double offset)
{
    std::vector<double> v;
    for (int i = 0; i < 100; ++i)
        v.insert(v.end(), {offset, offset, offset + amplitude, offset - amplitude});
    return v;
}

struct StoredPerformance {
    int Status = 0;
    float Left = 0.0f;  // tells in the results whose performance it was
    double Amplitude = 4.0;
};

// Stored tests in memory, read as the database reader reads them: performances first without
// series, then the series one performance at a time.
class MemoryTests {
public:
    std::map<int, std::vector<StoredPerformance>> Tests;
    std::set<int> Unreadable;

    class Reader : public IComparisonReader {
    public:
        explicit Reader(const MemoryTests& data) : data_(data) {}
        bool LoadTestPerformancesXY(CQorBTest& test) override
        {
            const auto found = data_.Tests.find(test.GetID());
            if (found == data_.Tests.end() || data_.Unreadable.count(test.GetID()))
                return false;
            int number = 0;
            for (const StoredPerformance& stored : found->second) {
                CQorBTestPerformance p;
                p.SetExecuteNumber(number++);
                p.SetStatus(stored.Status);
                p.SetLeftDistribution(stored.Left);
                p.SetRightDistribution(50.0f);
                test.AddPerformance(p);
            }
            return true;
        }
        bool LoadPerformanceSamples(CQorBTestPerformance& performance) override
        {
            const StoredPerformance& stored =
                data_.Tests.at(performance.GetTest()->GetID()).at(static_cast<std::size_t>(performance.GetExecuteNumber()));
            performance.SetDataX(Swing(stored.Amplitude, 1.0));
            performance.SetDataY(Cross(2.0, -1.0));
            return true;
        }

    private:
        const MemoryTests& data_;
    };

    ComparisonReaderFactory Factory() const
    {
        return [this] { return std::make_unique<Reader>(*this); };
    }
};

TDateTime Day(int year, int month, int day)
{
    return DateTimeHelper::FromDateAndTime(QDate(year, month, day), QTime(12, 0));
}

class ComparisonThreadTest : public ::testing::Test {
protected:
    ComparisonThreadTest()
    {
        eyesOpen.SetName(QStringLiteral("Eyes Open"));
        eyesClosed.SetName(QStringLiteral("Eyes Closed"));
        SetUpProtocol(openClosed, {&eyesOpen, &eyesClosed});
        SetUpProtocol(closedOpen, {&eyesClosed, &eyesOpen});
        SetUpProtocol(noSteps, {});
        analysed.SetProtocol(&openClosed);
        analysed.SetCreated(Day(2024, 6, 15));
        previousPrompts = SetPrompts(std::make_unique<ScriptedPrompts>());
        MainThreadDispatcher::instance().pump();
    }
    ~ComparisonThreadTest() override { SetPrompts(std::move(previousPrompts)); }

    static void SetUpProtocol(CQorBProtocol& protocol, std::vector<CQorBPerformanceType*> types)
    {
        protocol.SetSampleFrequency(50);
        protocol.SetMeasureTime(30);
        protocol.SetHasBPerfs(!types.empty());
        int number = 0;
        for (CQorBPerformanceType* type : types) {
            CQorBPerformance step;
            step.SetExecuteNumber(number++);
            step.SetPerformanceType(type);
            protocol.AddPerformance(step);
        }
    }

    // A person of `group` with one test of `protocol` whose performances carry `left` as their
    // left distribution.
    CQorPerson* AddPerson(CQorGroup& group, const QString& sex, TDateTime born, int height, int grams, float left,
                          CQorBProtocol* protocol = nullptr, std::vector<StoredPerformance> performances = {})
    {
        CQorPerson person;
        person.SetID(nextPersonID++);
        person.SetSex(sex);
        person.SetDateOfBirth(born);
        person.SetHeight(height);
        person.SetWeight(grams);
        CQorPerson* stored = group.AddPerson(person);
        if (performances.empty())
            performances = {StoredPerformance{0, left, 8.0}, StoredPerformance{0, left, 4.0}};
        AddTest(stored, protocol ? protocol : &openClosed, std::move(performances));
        return stored;
    }

    int AddTest(const CQorPerson* person, CQorBProtocol* protocol, std::vector<StoredPerformance> performances)
    {
        CQorTestStub<CQorBProtocol> header;
        header.SetID(nextTestID++);
        header.SetName(QStringLiteral("Test %1").arg(header.GetID()));
        header.SetProtocol(protocol);
        stubs[person].push_back(header);
        data.Tests[header.GetID()] = std::move(performances);
        return header.GetID();
    }

    ComparisonGroup Snapshot(const CQorGroup& group)
    {
        return ComparisonGroup::Snapshot(group, [this](const CQorPerson* p) { return stubs[p]; });
    }

    std::unique_ptr<CBAnalyzeThread> MakeThread(CBalanceResultsCtrl& holder, int workers = 4)
    {
        holder.Clear();
        auto thread = std::make_unique<CBAnalyzeThread>(true, &holder, data.Factory(), owner);
        thread->OnFinished = [this] { ++reports; };
        thread->SetTest(&analysed);
        thread->SetPerformanceIndex(0);
        thread->SetWorkerCount(workers);
        return thread;
    }

    // Runs the thread to its end without the main thread's help, then delivers what it posted.
    void RunToEnd(CBAnalyzeThread& thread)
    {
        thread.Resume();
        thread.WaitFor();
        EXPECT_TRUE(thread.IsFinished());
        MainThreadDispatcher::instance().pump();
    }

    static std::multiset<float> Contributors(const CBalanceResultsCtrl& holder)
    {
        std::multiset<float> lefts;
        for (const CQorBResult& r : holder.GetResults())
            lefts.insert(r.GetLeftDistribution());
        return lefts;
    }

    QStringList Shown() const { return static_cast<ScriptedPrompts&>(GetPrompts()).shownTexts(); }

    CQorBPerformanceType eyesOpen, eyesClosed;
    CQorBProtocol openClosed, closedOpen, noSteps;
    CQorBTest analysed;
    MemoryTests data;
    std::map<const CQorPerson*, std::vector<CQorTestStub<CQorBProtocol>>> stubs;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    int reports = 0;
    int nextPersonID = 1;
    int nextTestID = 1;
    std::unique_ptr<Prompts> previousPrompts;
};

TEST_F(ComparisonThreadTest, NothingChosenStillFinishesWithAnEmptyPopulation)
{
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    RunToEnd(*thread);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(holder.IsComputed());
    EXPECT_TRUE(holder.GetResults().empty());
}

TEST_F(ComparisonThreadTest, SameTypeContributesFromAnyPositionAndOnlyWithSteps)
{
    CQorGroup group;
    CQorPerson* anna = AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 1.0f);
    AddTest(anna, &closedOpen, {StoredPerformance{0, 2.0f, 4.0}, StoredPerformance{0, 3.0f, 8.0}});
    AddTest(anna, &noSteps, {StoredPerformance{0, 4.0f, 4.0}});
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    thread->AddComparisonGroup(Snapshot(group));
    RunToEnd(*thread);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Contributors(holder), (std::multiset<float>{1.0f, 3.0f}));
    for (const CQorBResult& r : holder.GetResults()) {
        EXPECT_EQ(r.GetPerformanceType(), QStringLiteral("EYES OPEN"));
        // Paired with the eyes-closed step after it (half its area) in the first protocol only.
        EXPECT_EQ(r.GetRQ(), r.GetLeftDistribution() == 1.0f ? 50 : 0);
        EXPECT_EQ(r.GetExecuteNumber(), r.GetLeftDistribution() == 1.0f ? 0 : 1);
    }
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(ComparisonThreadTest, SkippedPerformancesAreNotCompared)
{
    CQorGroup group;
    AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 1.0f, nullptr,
              {StoredPerformance{2, 1.0f, 8.0}, StoredPerformance{0, 1.0f, 4.0}});
    AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 2.0f);
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    thread->AddComparisonGroup(Snapshot(group));
    RunToEnd(*thread);
    EXPECT_EQ(Contributors(holder), (std::multiset<float>{2.0f}));
}

struct FilterCase {
    const char* name;
    int ageHigh, ageLow, heightHigh, heightLow, weightHigh, weightLow;
    const char* gender;
    std::multiset<float> admitted;
};

class ComparisonFilterTest : public ComparisonThreadTest, public ::testing::WithParamInterface<FilterCase> {};

// Persons 1 to 5: 17 and 18 years old, 40 years and a week, 40 years less a week, and a man.
TEST_P(ComparisonFilterTest, AdmitsThesePersons)
{
    const FilterCase& c = GetParam();
    CQorGroup group;
    AddPerson(group, QStringLiteral("F"), Day(2007, 6, 1), 160, 50999, 1.0f);
    AddPerson(group, QStringLiteral("F"), Day(2006, 6, 1), 170, 51000, 2.0f);
    AddPerson(group, QStringLiteral("F"), Day(1984, 6, 8), 180, 70500, 3.0f);
    AddPerson(group, QStringLiteral("F"), Day(1984, 6, 22), 181, 71999, 4.0f);
    AddPerson(group, QStringLiteral("m"), Day(1984, 6, 22), 190, 90000, 5.0f);
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    thread->SetAgeRange(c.ageHigh, c.ageLow);
    thread->SetRangeB(c.heightHigh, c.heightLow);
    thread->SetRangeC(c.weightHigh, c.weightLow);
    thread->SetGender(QString::fromLatin1(c.gender));
    thread->AddComparisonGroup(Snapshot(group));
    RunToEnd(*thread);
    EXPECT_EQ(Contributors(holder), c.admitted) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ComparisonFilterTest,
    ::testing::Values(FilterCase{"none", 0, 0, 0, 0, 0, 0, "", {1, 2, 3, 4, 5}},
                      FilterCase{"age 0 to 17", 17, 0, 0, 0, 0, 0, "", {1}},
                      FilterCase{"age 40", 40, 40, 0, 0, 0, 0, "", {3}},
                      FilterCase{"age 39", 39, 39, 0, 0, 0, 0, "", {4, 5}},
                      FilterCase{"height", 0, 0, 181, 170, 0, 0, "", {2, 3, 4}},
                      FilterCase{"height with one bound", 0, 0, 181, 0, 0, 0, "", {1, 2, 3, 4, 5}},
                      FilterCase{"weight in kg", 0, 0, 0, 0, 71, 51, "", {2, 3, 4}},
                      FilterCase{"weight with one bound", 0, 0, 0, 0, 0, 51, "", {1, 2, 3, 4, 5}},
                      FilterCase{"gender letter case counts", 0, 0, 0, 0, 0, 0, "M", {}},
                      FilterCase{"gender", 0, 0, 0, 0, 0, 0, "F", {1, 2, 3, 4}}));

class ComparisonWorkersTest : public ComparisonThreadTest, public ::testing::WithParamInterface<int> {};

// An unreadable test ends its group's pass there, with one message; the results before it stay and
// the next group is still compared, however many threads share the work.
TEST_P(ComparisonWorkersTest, UnreadableTestEndsOnlyItsGroup)
{
    CQorGroup first, second;
    for (int i = 0; i < 30; ++i)
        AddPerson(first, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 1.0f + i);
    data.Unreadable.insert(11);
    for (int i = 0; i < 5; ++i)
        AddPerson(second, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 100.0f + i);
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder, GetParam());
    thread->AddComparisonGroup(Snapshot(second));
    thread->AddComparisonGroup(Snapshot(first));
    RunToEnd(*thread);
    std::multiset<float> expected;
    for (int i = 0; i < 10; ++i)
        expected.insert(1.0f + i);
    for (int i = 0; i < 5; ++i)
        expected.insert(100.0f + i);
    EXPECT_EQ(Contributors(holder), expected);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error calculating comparison data!")});
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(holder.GetPopulationCount(), 15);
}

INSTANTIATE_TEST_SUITE_P(Workers, ComparisonWorkersTest, ::testing::Values(1, 4));

TEST_F(ComparisonThreadTest, CorruptedTestIsToldAndSkipped)
{
    CQorGroup group;
    // The protocol promises an eyes-closed step that the test lacks.
    AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 1.0f, nullptr, {StoredPerformance{0, 1.0f, 8.0}});
    AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 2.0f);
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    thread->AddComparisonGroup(Snapshot(group));
    RunToEnd(*thread);
    EXPECT_EQ(Contributors(holder), (std::multiset<float>{2.0f}));
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Corrupted test!\r\nTest \"Test 1\"")));
}

TEST_F(ComparisonThreadTest, NormativePerformancesOfTheTypeAndFilters)
{
    ComparisonNormativeType type;
    CQorNormativeGroup& group = type.Groups.emplace_back();
    const auto addPerson = [&group](const QString& sex, int age, const QString& performanceType, double traceLength) {
        CQorNormativePerson person;
        person.SetSex(sex);
        person.SetHeight(170);
        person.SetWeight(65000);
        CQorNormativePerformance performance;
        performance.SetPerformanceType(performanceType);
        performance.SetPersonAge(age);
        performance.SetMeasurementTime(60);
        performance.SetTraceLength(traceLength);
        person.AddPerformance(performance);
        group.AddPerson(person);
    };
    addPerson(QStringLiteral("F"), 30, QStringLiteral("EYES OPEN"), 100.0);
    addPerson(QStringLiteral("F"), 30, QStringLiteral("eyes open"), 200.0);
    addPerson(QStringLiteral("F"), 30, QStringLiteral("EYES CLOSED"), 300.0);
    addPerson(QStringLiteral("F"), 70, QStringLiteral("EYES OPEN"), 400.0);
    addPerson(QStringLiteral("M"), 30, QStringLiteral("EYES OPEN"), 500.0);
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    thread->SetGender(QStringLiteral("F"));
    thread->SetAgeRange(65, 18);
    thread->AddComparisonType(std::move(type));
    RunToEnd(*thread);
    std::multiset<double> lengths;
    for (const CQorBResult& r : holder.GetResults())
        lengths.insert(r.GetTraceLength());
    // Recorded for 60 s, compared with a protocol of 30 s.
    EXPECT_EQ(lengths, (std::multiset<double>{50.0, 100.0}));
    EXPECT_EQ(reports, 1);
}

// Holds the comparison inside its first read until the test lets it go on.
class Gate {
public:
    void Arrive()
    {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitForArrival()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return arrived_; });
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
    bool arrived_ = false;
    bool open_ = false;
};

class GatedReader : public IComparisonReader {
public:
    GatedReader(std::unique_ptr<IComparisonReader> inner, Gate& gate) : inner_(std::move(inner)), gate_(gate) {}
    bool LoadTestPerformancesXY(CQorBTest& test) override
    {
        const bool loaded = inner_->LoadTestPerformancesXY(test);
        gate_.Arrive();
        return loaded;
    }
    bool LoadPerformanceSamples(CQorBTestPerformance& performance) override
    {
        return inner_->LoadPerformanceSamples(performance);
    }

private:
    std::unique_ptr<IComparisonReader> inner_;
    Gate& gate_;
};

TEST_F(ComparisonThreadTest, StoppedComparisonNeverReports)
{
    CQorGroup group;
    AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 1.0f);
    AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 2.0f);
    Gate gate;
    CBalanceResultsCtrl holder;
    holder.Clear();
    const ComparisonReaderFactory memory = data.Factory();
    CBAnalyzeThread thread(true, &holder, [&] { return std::make_unique<GatedReader>(memory(), gate); }, owner);
    thread.OnFinished = [this] { ++reports; };
    thread.SetTest(&analysed);
    thread.SetPerformanceIndex(0);
    thread.SetWorkerCount(1);
    thread.AddComparisonGroup(Snapshot(group));
    thread.Resume();
    gate.WaitForArrival();
    thread.Terminate();
    gate.Open();
    thread.WaitFor();
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(holder.IsComputed());
}

class ThrowingReader : public IComparisonReader {
public:
    bool LoadTestPerformancesXY(CQorBTest&) override { throw std::runtime_error("disk gone"); }
    bool LoadPerformanceSamples(CQorBTestPerformance&) override { return false; }
};

TEST_F(ComparisonThreadTest, ErrorOnAReadingThreadEndsTheComparisonWithoutReport)
{
    CQorGroup group;
    for (int i = 0; i < 8; ++i)
        AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 1.0f);
    CBalanceResultsCtrl holder;
    holder.Clear();
    CBAnalyzeThread thread(true, &holder, [] { return std::make_unique<ThrowingReader>(); }, owner);
    thread.OnFinished = [this] { ++reports; };
    thread.SetTest(&analysed);
    thread.SetPerformanceIndex(0);
    thread.SetWorkerCount(4);
    thread.AddComparisonGroup(Snapshot(group));
    RunToEnd(thread);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(holder.IsComputed());
}

TEST_F(ComparisonThreadTest, ReportToAnOwnerThatIsGoneIsDropped)
{
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    thread->Resume();
    thread->WaitFor();
    owner.reset();
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(reports, 0);
}

// --- Through the database ---------------------------------------------------------------------------

class ComparisonDatabaseTest : public ComparisonThreadTest {
protected:
    void SetUp() override
    {
        db = std::make_unique<CQorDatabase_SQLite>(QByteArrayLiteral("main"));
        ASSERT_TRUE(db->Open(dir.file(QStringLiteral("qor.s3db"))));
        mapper = std::make_unique<CQorBTestPerformanceDataCtrl>(db.get());
    }

    // Stores an eyes-open and an eyes-closed performance of test `id`.
    void Store(int id, float left, int firstStatus = 0)
    {
        CQorBTest test;
        test.SetID(id);
        test.SetProtocol(&openClosed);
        for (int i = 0; i < 2; ++i) {
            CQorBTestPerformance p;
            p.SetExecuteNumber(i);
            p.SetStatus(i == 0 ? firstStatus : 0);
            p.SetLeftDistribution(left);
            p.SetDataX(Swing(i == 0 ? 8.0 : 4.0, 0.5));
            p.SetDataY(Cross(2.0, 0.5));
            ASSERT_TRUE(mapper->Insert(test.AddPerformance(p)));
        }
    }

    TempDir dir;
    std::unique_ptr<CQorDatabase_SQLite> db;
    std::unique_ptr<CQorBTestPerformanceDataCtrl> mapper;
};

TEST_F(ComparisonDatabaseTest, ReadsThroughItsOwnConnectionWhileTheMainThreadWrites)
{
    CQorGroup group;
    for (int i = 0; i < 3; ++i) {
        CQorPerson* person = AddPerson(group, QStringLiteral("F"), Day(1980, 1, 1), 170, 60000, 1.0f + i);
        Store(stubs[person].front().GetID(), 1.0f + i, i == 2 ? CQorBTestPerformance::StatusSkipped : 0);
    }
    Gate gate;
    CBalanceResultsCtrl holder;
    holder.Clear();
    const ComparisonReaderFactory database = ComparisonDatabaseReader::FactoryFor(*db);
    CBAnalyzeThread thread(true, &holder, [&] { return std::make_unique<GatedReader>(database(), gate); }, owner);
    thread.OnFinished = [this] { ++reports; };
    thread.SetTest(&analysed);
    thread.SetPerformanceIndex(0);
    thread.SetWorkerCount(1);
    thread.AddComparisonGroup(Snapshot(group));
    thread.Resume();
    gate.WaitForArrival();

    // A write of the main thread while the comparison is under way is committed at once, on its own.
    EXPECT_FALSE(db->InTransaction());
    Store(99, 9.0f);
    EXPECT_FALSE(db->InTransaction());
    ComparisonDatabaseReader other(db->GetPath(), db->CopyKey());
    CQorBTest written;
    written.SetID(99);
    written.SetProtocol(&openClosed);
    ASSERT_TRUE(other.LoadTestPerformancesXY(written));
    EXPECT_EQ(written.GetPerformanceCount(), 2u);

    gate.Open();
    thread.WaitFor();
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(reports, 1);
    // The skipped eyes-open performance (status read with the light load) is left out.
    EXPECT_EQ(Contributors(holder), (std::multiset<float>{1.0f, 2.0f}));
    for (const CQorBResult& r : holder.GetResults())
        EXPECT_EQ(r.GetRQ(), 50);
}

// Normative groups of the chosen type only, copied from the normative manager's caches.
TEST_F(ComparisonDatabaseTest, NormativeSnapshotTakesTheGroupsOfItsType)
{
    CQorNormativeManager manager(db.get());
    std::vector<CQorNormativeType*> types;
    for (const char* name : {"alpha", "beta"}) {
        CQorNormativeType type;
        type.SetName(QString::fromLatin1(name));
        ASSERT_TRUE(manager.AddType(&type));
        for (CQorNormativeType* t = manager.FirstType(); t; t = manager.NextType())
            if (t->GetID() == type.GetID())
                types.push_back(t);
    }
    ASSERT_EQ(types.size(), 2u);
    for (int g = 0; g < 3; ++g) {
        CQorNormativeGroup group;
        group.SetType(types[g == 2 ? 1 : 0]);
        CQorNormativeGroup* cachedGroup = manager.AddGroup(&group);
        ASSERT_TRUE(cachedGroup);
        CQorNormativePerson person(cachedGroup);
        person.SetSex(QStringLiteral("F"));
        CQorNormativePerson* cachedPerson = manager.AddPerson(&person);
        ASSERT_TRUE(cachedPerson);
        CQorNormativePerformance performance(cachedPerson);
        performance.SetPerformanceType(QStringLiteral("EYES OPEN"));
        performance.SetTraceLength(10.0 * (g + 1));
        performance.SetMeasurementTime(30);
        ASSERT_TRUE(manager.AddPerformance(&performance));
    }
    ComparisonNormativeType alpha = ComparisonNormativeType::Snapshot(types[0], manager);
    EXPECT_EQ(alpha.Groups.size(), 2u);
    CBalanceResultsCtrl holder;
    auto thread = MakeThread(holder);
    thread->AddComparisonType(std::move(alpha));
    RunToEnd(*thread);
    std::multiset<double> lengths;
    for (const CQorBResult& r : holder.GetResults())
        lengths.insert(r.GetTraceLength());
    EXPECT_EQ(lengths, (std::multiset<double>{10.0, 20.0}));
}

TEST_F(ComparisonDatabaseTest, ReaderRefusesAMissingFile)
{
    ComparisonDatabaseReader reader(dir.file(QStringLiteral("missing.s3db")), std::nullopt);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.s3db"))));
    CQorBTest test;
    EXPECT_FALSE(reader.LoadTestPerformancesXY(test));
}

}  // namespace

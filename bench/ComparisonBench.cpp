// Speed of a comparison: the population of one eyes-open performance gathered from 2,000 persons with
// 20 stored tests each (40,000 tests of an eyes-open and an eyes-closed performance, 30 s at 50 Hz),
// read from a database file through the comparison's own connections, on one thread and on all cores.
// The main thread only waits for the report, delivering posted closures as they come.
#include "core/CQorBPerformanceType.h"
#include "core/CQorBSettings.h"
#include "core/CQorBTest.h"
#include "core/CQorGroup.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"
#include "platform/MainThreadDispatcher.h"
#include "tests/CBAnalyzeThread.h"
#include "tests/CBalanceResultsCtrl.h"
#include "tests/ComparisonDatabaseReader.h"
#include "tests/IComparisonReader.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <map>

namespace {

constexpr int kGroups = 20;
constexpr int kPersonsPerGroup = 100;
constexpr int kTestsPerPerson = 20;
constexpr int kSamples = 1500;
constexpr int kTraceVariants = 16;

struct Trace {
    std::vector<double> x, y;
};

Trace MakeTrace(int variant, bool eyesClosed)
{
    Trace t;
    const double scale = (1.0 + 0.1 * variant) * (eyesClosed ? 1.6 : 1.0);
    for (int i = 0; i < kSamples; ++i) {
        t.x.push_back(scale * (4 * std::sin(i / (30.0 + variant)) + 0.4 * std::sin(i / 3.7)) + 2.0);
        t.y.push_back(scale * (3 * std::cos(i / (45.0 + variant)) + 0.3 * std::sin(i / 5.1)) - 15.0);
    }
    return t;
}

// The stored population: the database file, the protocol and the register of groups and persons with
// their test headers, made once for every run.
class Population {
public:
    Population()
    {
        eyesOpen_.SetName(QStringLiteral("Eyes Open"));
        eyesClosed_.SetName(QStringLiteral("Eyes Closed"));
        protocol_.SetSampleFrequency(50);
        protocol_.SetMeasureTime(30);
        protocol_.SetHasBPerfs(true);
        AddStep(0, &eyesOpen_);
        AddStep(1, &eyesClosed_);
        analysed_.SetProtocol(&protocol_);
        analysed_.SetCreated(45000.0);

        db_ = std::make_unique<CQorDatabase_SQLite>(QByteArrayLiteral("bench"));
        db_->Open(dir_.filePath(QStringLiteral("population.s3db")));
        CQorBTestPerformanceDataCtrl mapper(db_.get());
        for (int v = 0; v < kTraceVariants; ++v) {
            open_.push_back(MakeTrace(v, false));
            closed_.push_back(MakeTrace(v, true));
        }
        db_->BeginTransaction();
        int testID = 1;
        groups_.resize(kGroups);
        for (int g = 0; g < kGroups; ++g) {
            for (int p = 0; p < kPersonsPerGroup; ++p) {
                CQorPerson person;
                person.SetID(g * kPersonsPerGroup + p + 1);
                person.SetSex(p % 2 ? QStringLiteral("F") : QStringLiteral("M"));
                person.SetDateOfBirth(45000.0 - 365.25 * (20 + p % 50));
                CQorPerson* stored = groups_[static_cast<std::size_t>(g)].AddPerson(person);
                for (int t = 0; t < kTestsPerPerson; ++t, ++testID) {
                    CQorTestStub<CQorBProtocol> header;
                    header.SetID(testID);
                    header.SetProtocol(&protocol_);
                    tests_[stored].push_back(header);
                    Store(mapper, testID, open_[testID % kTraceVariants], closed_[testID % kTraceVariants]);
                }
            }
        }
        db_->Commit();
    }

    // Serves the same traces from memory: the comparison's computation without the database.
    class MemoryReader : public IComparisonReader {
    public:
        explicit MemoryReader(const Population& population) : population_(population) {}
        bool LoadTestPerformancesXY(CQorBTest& test) override
        {
            for (int i = 0; i < 2; ++i) {
                CQorBTestPerformance performance;
                performance.SetExecuteNumber(i);
                performance.SetLeftDistribution(48.0f);
                performance.SetRightDistribution(52.0f);
                test.AddPerformance(performance);
            }
            return true;
        }
        bool LoadPerformanceSamples(CQorBTestPerformance& performance) override
        {
            const int variant = performance.GetTest()->GetID() % kTraceVariants;
            const Trace& trace = (performance.GetExecuteNumber() == 0 ? population_.open_ : population_.closed_)
                [static_cast<std::size_t>(variant)];
            performance.SetDataX(trace.x);
            performance.SetDataY(trace.y);
            return true;
        }

    private:
        const Population& population_;
    };

    ComparisonReaderFactory DatabaseReaders() const { return ComparisonDatabaseReader::FactoryFor(*db_); }
    ComparisonReaderFactory MemoryReaders() const
    {
        return [this] { return std::make_unique<MemoryReader>(*this); };
    }

    void Compare(benchmark::State& state, int workers, const ComparisonReaderFactory& readers)
    {
        const auto owner = std::make_shared<int>(0);
        CBalanceResultsCtrl holder;
        holder.Clear();
        bool reported = false;
        CBAnalyzeThread thread(true, &holder, readers, owner);
        thread.OnFinished = [&reported] { reported = true; };
        thread.SetTest(&analysed_);
        thread.SetPerformanceIndex(0);
        thread.SetWorkerCount(workers);
        for (const CQorGroup& group : groups_)
            thread.AddComparisonGroup(ComparisonGroup::Snapshot(group, [this](const CQorPerson* person) {
                return tests_.at(person);
            }));
        thread.Resume();
        MainThreadDispatcher::instance().pumpUntil([&reported] { return reported; }, std::chrono::minutes(5));
        thread.WaitFor();
        if (holder.GetPopulationCount() != kGroups * kPersonsPerGroup * kTestsPerPerson)
            state.SkipWithError("the population is incomplete");
        benchmark::DoNotOptimize(holder.GetLimits(2, 0));
    }

private:
    void AddStep(int number, CQorBPerformanceType* type)
    {
        CQorBPerformance step;
        step.SetExecuteNumber(number);
        step.SetPerformanceType(type);
        protocol_.AddPerformance(step);
    }

    void Store(CQorBTestPerformanceDataCtrl& mapper, int testID, const Trace& open, const Trace& closed)
    {
        CQorBTest test;
        test.SetID(testID);
        test.SetProtocol(&protocol_);
        for (const Trace* trace : {&open, &closed}) {
            CQorBTestPerformance performance;
            performance.SetExecuteNumber(static_cast<int>(test.GetPerformanceCount()));
            performance.SetDataX(trace->x);
            performance.SetDataY(trace->y);
            performance.SetLeftDistribution(48.0f);
            performance.SetRightDistribution(52.0f);
            mapper.Insert(test.AddPerformance(performance));
        }
    }

    QTemporaryDir dir_;
    std::vector<Trace> open_, closed_;
    CQorBPerformanceType eyesOpen_, eyesClosed_;
    CQorBProtocol protocol_;
    CQorBTest analysed_;
    std::unique_ptr<CQorDatabase_SQLite> db_;
    std::vector<CQorGroup> groups_;
    std::map<const CQorPerson*, std::vector<CQorTestStub<CQorBProtocol>>> tests_;
};

Population& SharedPopulation()
{
    static Population population;
    return population;
}

int Workers(const benchmark::State& state)
{
    return state.range(0) > 0 ? static_cast<int>(state.range(0))
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void BM_ComparePopulation(benchmark::State& state)
{
    Population& population = SharedPopulation();
    for (auto _ : state)
        population.Compare(state, Workers(state), population.DatabaseReaders());
    state.counters["tests"] = kGroups * kPersonsPerGroup * kTestsPerPerson;
    state.counters["threads"] = Workers(state);
}

// The same population served from memory: what the computation alone costs.
void BM_ComparePopulationInMemory(benchmark::State& state)
{
    Population& population = SharedPopulation();
    for (auto _ : state)
        population.Compare(state, Workers(state), population.MemoryReaders());
    state.counters["threads"] = Workers(state);
}

// Argument 0: as many threads as cores.
BENCHMARK(BM_ComparePopulation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ComparePopulationInMemory)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

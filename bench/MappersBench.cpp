// Speed of the balance table mappers on a database file in a temporary folder:
// - storing one test of three 60 s performances at 200 Hz with all series and results (goal: under 20 ms);
// - the light load (performances without series) of 20,000 stored tests (goal: under 200 ms).
#include "core/CQorBTest.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/QorTransaction.h"
#include "database/mappers/CQorBPerformanceResultCtrl.h"
#include "database/mappers/CQorBTestDataCtrl.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSampleRate = 200;
constexpr int kSeconds = 60;
constexpr int kSensors = 4;
constexpr int kPerformances = 3;
constexpr int kStoredTests = 20000;

struct BenchDatabase {
    QTemporaryDir dir;
    CQorDatabase_SQLite db{"Bench Qor Database"};
    std::unique_ptr<CQorBTestDataCtrl> tests;
    std::unique_ptr<CQorBTestPerformanceDataCtrl> performances;
    std::unique_ptr<CQorBPerformanceResultCtrl> results;
    CQorPerson person;
    CQorBProtocol protocol;

    BenchDatabase()
    {
        db.Open(dir.filePath(QStringLiteral("bench.s3db")));
        tests = std::make_unique<CQorBTestDataCtrl>(&db);
        performances = std::make_unique<CQorBTestPerformanceDataCtrl>(&db);
        results = std::make_unique<CQorBPerformanceResultCtrl>(&db);
        person.SetID(1);
        protocol.SetID(1);
        protocol.SetHasBPerfs(true);
        for (int i = 0; i < kPerformances; ++i) {
            CQorBPerformance step(&protocol);
            step.SetExecuteNumber(i);
            protocol.AddPerformance(step);
        }
    }

    std::unique_ptr<CQorBTest> MakeTest(int samples)
    {
        auto test = std::make_unique<CQorBTest>(&person);
        test->SetProtocol(&protocol);
        test->SetName(QStringLiteral("Romberg"));
        test->SetSensorCount(kSensors);
        for (int p = 0; p < kPerformances; ++p) {
            CQorBTestPerformance performance;
            performance.SetExecuteNumber(p);
            performance.SetName(QStringLiteral("Eyes Open"));
            performance.SetInfo(QStringLiteral("done...:)"));
            std::vector<double> x(samples), y(samples), forces(std::size_t(samples) * kSensors);
            for (int i = 0; i < samples; ++i) {
                x[i] = 10.0 * std::sin(i * 0.01);
                y[i] = 8.0 * std::cos(i * 0.013);
            }
            for (std::size_t i = 0; i < forces.size(); ++i)
                forces[i] = 18.0 + double(i % 7);
            performance.SetDataX(std::move(x));
            performance.SetDataY(std::move(y));
            performance.SetForceData(std::move(forces));
            auto result = std::make_shared<CQorBResult>();
            result->SetExecuteNumber(p);
            result->SetC95Area(123.0);
            performance.SetResult(result);
            test->AddPerformance(performance);
        }
        return test;
    }

    // The header, the performances and their results in one write transaction.
    bool Store(CQorBTest& test)
    {
        QorTransaction transaction(db);
        if (!transaction.IsActive() || !tests->Insert(&test))
            return false;
        for (std::size_t i = 0; i < test.GetPerformanceCount(); ++i) {
            CQorBTestPerformance& performance = test.GetPerformance(i);
            performance.GetResult()->SetTest(&test);
            if (!performances->Insert(&performance) || !results->Insert(performance.GetResult()))
                return false;
        }
        return transaction.Commit();
    }
};

void StoreOneTest(benchmark::State& state)
{
    BenchDatabase bench;
    const auto model = bench.MakeTest(kSampleRate * kSeconds);
    for (auto _ : state) {
        state.PauseTiming();
        auto test = std::make_unique<CQorBTest>(*model);
        state.ResumeTiming();
        if (!bench.Store(*test))
            state.SkipWithError("the test was not stored");
    }
}
BENCHMARK(StoreOneTest)->Unit(benchmark::kMillisecond);

void LightLoadOfManyTests(benchmark::State& state)
{
    BenchDatabase bench;
    {
        // Short series: the light load reads none of them.
        const auto model = bench.MakeTest(16);
        QorTransaction transaction(bench.db);
        for (int i = 0; i < kStoredTests; ++i) {
            CQorBTest test(*model);
            if (!bench.Store(test)) {
                state.SkipWithError("the tests were not stored");
                return;
            }
        }
        transaction.Commit();
    }
    for (auto _ : state) {
        // With range 1: one read transaction over the whole pass, as the comparison of a group
        // reads its tests; with 0 every load reads on its own.
        const bool inTransaction = state.range(0) == 1;
        if (inTransaction)
            bench.db.BeginTransaction();
        std::size_t loaded = 0;
        for (int id = 1; id <= kStoredTests; ++id) {
            CQorBTest test(&bench.person);
            test.SetID(id);
            test.SetProtocol(&bench.protocol);
            bench.performances->LoadForTestWithoutSeries(&test);
            loaded += test.GetPerformanceCount();
        }
        if (inTransaction)
            bench.db.Commit();
        if (loaded != std::size_t(kStoredTests) * kPerformances)
            state.SkipWithError("not every performance was loaded");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(LightLoadOfManyTests)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

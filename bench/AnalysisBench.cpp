// Speed of the per-performance analysis: one performance on one core at three recording lengths (the
// cost should grow as n log n, the transforms dominating), and 1,000 performances analysed at once, one
// thread each, on all cores. The recording is the one the NumPy comparison script analyses:
// 60 s at 200 Hz unless the argument says otherwise.
#include "platform/MainThreadDispatcher.h"
#include "tests/CAnalyzePerformanceCtrl.h"
#include "tests/CPerformanceSnapshot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include <sys/resource.h>

#include <cmath>

namespace {

constexpr int kRate = 200;

std::shared_ptr<const IPerformanceSource> Recording(int seconds)
{
    const int n = seconds * kRate;
    CPerformanceSnapshot::Performance performance;
    performance.DataX.resize(static_cast<std::size_t>(n));
    performance.DataY.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        performance.DataX[i] = 5 * std::sin(2 * M_PI * i / 250) + 0.01 * i;
        performance.DataY[i] = 3 * std::cos(2 * M_PI * i / 170) + 0.5 * std::sin(2 * M_PI * i / 37);
    }
    AnalysisProtocol protocol;
    protocol.SampleFrequency = kRate;
    return std::make_shared<CPerformanceSnapshot>(protocol, std::vector{performance}, true);
}

void BM_AnalyseOnePerformance(benchmark::State& state)
{
    const auto source = Recording(static_cast<int>(state.range(0)));
    const auto owner = std::make_shared<int>(0);
    for (auto _ : state) {
        CAnalyzePerformanceCtrl ctrl(true, source, 0, owner);
        ctrl.Execute();
        benchmark::DoNotOptimize(ctrl.C95Area);
        MainThreadDispatcher::instance().pump();
    }
    state.SetComplexityN(state.range(0) * kRate);
    state.counters["samples"] = static_cast<double>(state.range(0) * kRate);
}
BENCHMARK(BM_AnalyseOnePerformance)->Arg(15)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The stages apart, to see where the time goes.
void BM_Stage(benchmark::State& state)
{
    const auto source = Recording(60);
    CAnalyzePerformanceCtrl ctrl(true, source, 0, {});
    ctrl.ComputeParameters();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: ctrl.ComputeParameters(); break;
        case 1: ctrl.ComputeDistributions(); break;
        default: ctrl.ComputeSpectra(); break;
        }
    }
    state.SetLabel(state.range(0) == 0 ? "parameters" : state.range(0) == 1 ? "distributions" : "spectra");
}
BENCHMARK(BM_Stage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Processor time of the whole process (every thread), in seconds.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// 1,000 performances of 60 s, each on its own thread, as the analysis view starts them. Besides the
// wall time, "cpu_ms_per_performance" gives the processor time all threads spent per performance: when
// it stays near the one-core time, the work spreads over the cores without overhead, and the wall time
// only depends on how many cores are free.
void BM_AnalyseThousandPerformances(benchmark::State& state)
{
    constexpr int kPerformances = 1000;
    const auto source = Recording(60);
    const auto owner = std::make_shared<int>(0);
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        int reports = 0;
        std::vector<std::unique_ptr<CAnalyzePerformanceCtrl>> workers;
        workers.reserve(kPerformances);
        for (int i = 0; i < kPerformances; ++i) {
            workers.push_back(std::make_unique<CAnalyzePerformanceCtrl>(false, source, 0, owner));
            workers.back()->OnFinished = [&reports] { ++reports; };
        }
        MainThreadDispatcher::instance().pumpUntil([&] { return reports == kPerformances; }, std::chrono::minutes(5));
        workers.clear();
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
    }
    state.SetItemsProcessed(state.iterations() * kPerformances);
    state.counters["cpu_ms_per_performance"] =
        cpuSeconds * 1e3 / static_cast<double>(state.iterations() * kPerformances);
}
BENCHMARK(BM_AnalyseThousandPerformances)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The same 1,000 performances analysed as tests are: a few at a time (as many as there are cores), each
// batch started when the previous one is done.
void BM_AnalyseThousandPerformancesInBatches(benchmark::State& state)
{
    constexpr int kPerformances = 1000;
    const int batch = std::max(1u, std::thread::hardware_concurrency());
    const auto source = Recording(60);
    const auto owner = std::make_shared<int>(0);
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        for (int started = 0; started < kPerformances; started += batch) {
            const int count = std::min(batch, kPerformances - started);
            int reports = 0;
            std::vector<std::unique_ptr<CAnalyzePerformanceCtrl>> workers;
            for (int i = 0; i < count; ++i) {
                workers.push_back(std::make_unique<CAnalyzePerformanceCtrl>(false, source, 0, owner));
                workers.back()->OnFinished = [&reports] { ++reports; };
            }
            MainThreadDispatcher::instance().pumpUntil([&] { return reports == count; }, std::chrono::minutes(5));
        }
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
    }
    state.SetItemsProcessed(state.iterations() * kPerformances);
    state.counters["cpu_ms_per_performance"] =
        cpuSeconds * 1e3 / static_cast<double>(state.iterations() * kPerformances);
}
BENCHMARK(BM_AnalyseThousandPerformancesInBatches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

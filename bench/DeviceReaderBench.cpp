// The full reader path of the platform link (transport, framing, ring buffers, newest-frame
// lookup) against the simulated platform at ten times the fastest rate the protocol allows:
// four channels at 4000 sample sets per second.
#include "device/CQorLogCtrl.h"
#include "device/CSimulatedPlatform.h"
#include "device/HDConnectionCtrl.h"
#include "device/VirtualDeviceClock.h"
#include "platform/MainThreadDispatcher.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <ctime>

namespace {

constexpr std::uint16_t kFrequency = 4000;
constexpr std::uint8_t kSamplesPerPacket = 40;

struct Link {
    explicit Link(std::shared_ptr<DeviceClock> clock)
    {
        SimulatedPlatformOptions options;
        options.SamplesPerPacket = kSamplesPerPacket;
        auto simulator = std::make_unique<CSimulatedPlatform>(clock, options);
        platform = simulator.get();
        log = std::make_unique<CQorLogCtrl>(dir.filePath("communication.log"), nullptr);
        ctrl = std::make_unique<HDConnectionCtrl>(std::move(simulator), clock);
        ctrl->SetLog(log.get());
        std::uint16_t frequency = kFrequency;
        ready = ctrl->Connect() && ctrl->Identify() && ctrl->Configure(frequency, 15, 0, 8);
    }

    // Runs one timed measurement while the main thread polls the newest frame; returns the
    // number of packets stored, or -1 when the measurement did not end.
    std::int64_t measure(std::uint32_t ms, std::chrono::milliseconds realLimit, std::int64_t* lost = nullptr)
    {
        bool finished = false;
        std::int32_t ringIndex = -1;
        ctrl->SetFinishedCallback([&](HDConnectionData& data) {
            finished = true;
            ringIndex = data.RingIndex;
        });
        if (!ctrl->StartMeasurement(ms))
            return -1;
        std::uint32_t time = 0;
        std::uint16_t values[4];
        const bool done = MainThreadDispatcher::instance().pumpUntil(
            [&] {
                benchmark::DoNotOptimize(ctrl->GetLatestSamples(time, values));
                return finished;
            },
            realLimit);
        if (!done)
            return -1;
        const std::int64_t stored = (ringIndex + 1) / kSamplesPerPacket;
        if (lost)
            *lost += countGaps(stored);
        return stored;
    }

    // A lost packet shifts every later sample: count the packets whose samples are not the ones the
    // simulator sent at that position of the stream.
    std::int64_t countGaps(std::int64_t stored) const
    {
        std::int64_t gaps = 0;
        const HDConnectionData& data = ctrl->Data;
        for (std::int64_t packet = 0; packet < stored; ++packet) {
            const auto sample = static_cast<std::uint64_t>(packet * kSamplesPerPacket + kSamplesPerPacket - 1);
            for (int channel = 0; channel < 4; ++channel) {
                if (data.Channels[static_cast<std::size_t>(channel)][sample] != platform->RawSample(sample, channel)) {
                    ++gaps;
                    break;
                }
            }
        }
        return gaps;
    }

    QTemporaryDir dir;
    CSimulatedPlatform* platform = nullptr;
    std::unique_ptr<CQorLogCtrl> log;
    std::unique_ptr<HDConnectionCtrl> ctrl;
    bool ready = false;
};

double processCpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// As fast as the reader path goes: a virtual clock lets the simulator send the next packet as soon
// as the reader asks for it.
void BM_ReaderPathThroughput(benchmark::State& state)
{
    Link link(std::make_shared<VirtualDeviceClock>());
    if (!link.ready) {
        state.SkipWithError("the simulated platform did not connect");
        return;
    }
    const auto virtualMs = static_cast<std::uint32_t>(state.range(0));
    std::int64_t packets = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const std::int64_t stored = link.measure(virtualMs, std::chrono::minutes(2));
        if (stored < 0) {
            state.SkipWithError("measurement did not end");
            return;
        }
        packets += stored;
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    const std::int64_t gaps = link.countGaps(packets / static_cast<std::int64_t>(state.iterations()));
    state.counters["packets_per_s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_packet"] = packets ? cpu * 1e6 / static_cast<double>(packets) : 0.0;
    state.counters["needed_packets_per_s"] = static_cast<double>(kFrequency) / kSamplesPerPacket;
    state.counters["lost_packets"] = static_cast<double>(gaps);
}
BENCHMARK(BM_ReaderPathThroughput)->Arg(60000)->Unit(benchmark::kMillisecond)->UseRealTime();

// In real time at 4000 Hz: every packet the simulator sent must be stored.
void BM_ReaderPathRealTime(benchmark::State& state)
{
    Link link(std::make_shared<RealDeviceClock>());
    if (!link.ready) {
        state.SkipWithError("the simulated platform did not connect");
        return;
    }
    const auto ms = static_cast<std::uint32_t>(state.range(0));
    std::int64_t packets = 0;
    std::int64_t lost = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const std::int64_t stored = link.measure(ms, std::chrono::milliseconds(ms + 5000), &lost);
        if (stored < 0) {
            state.SkipWithError("measurement did not end in time");
            return;
        }
        packets += stored;
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    state.counters["packets_per_s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_packet"] = packets ? cpu * 1e6 / static_cast<double>(packets) : 0.0;
    state.counters["lost_packets"] = static_cast<double>(lost);
}
BENCHMARK(BM_ReaderPathRealTime)->Arg(2000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

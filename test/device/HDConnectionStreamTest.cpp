#include "SimulatedLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Copies what a finished handler sees of the store.
struct Finished {
    int calls = 0;
    std::int32_t ringIndex = -2;
    std::size_t bufferLength = 0;
    bool streamingWhenCalled = true;
};

HDFinishedCallback recordInto(Finished& finished, const CSimulatedPlatform* platform)
{
    return [&finished, platform](HDConnectionData& data) {
        ++finished.calls;
        finished.ringIndex = data.RingIndex;
        finished.bufferLength = data.Channels[0].size();
        finished.streamingWhenCalled = platform->IsStreaming();
    };
}

// Every stored sample of the active channels equals what the simulator sent.
::testing::AssertionResult samplesMatch(const HDConnectionData& data, const CSimulatedPlatform& platform,
                                        std::int32_t lastIndex)
{
    for (const int channel : data.ActiveChannels) {
        const auto& buffer = data.Channels[static_cast<std::size_t>(channel)];
        for (std::int32_t i = 0; i <= lastIndex; ++i) {
            const std::uint16_t expected = platform.RawSample(static_cast<std::uint64_t>(i), channel);
            if (buffer[static_cast<std::size_t>(i)] != expected)
                return ::testing::AssertionFailure() << "channel " << channel << " sample " << i << ": "
                                                     << buffer[static_cast<std::size_t>(i)] << " != " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

struct TimedCase {
    std::uint32_t ms;
    std::uint16_t frequency;
    std::uint8_t samplesPerPacket;
    std::size_t bufferLength;
    std::int32_t endIndex;
};

class TimedMeasurementTest : public ::testing::TestWithParam<TimedCase> {};

// Waits until the reader has read the whole measurement and posted its end, without delivering it;
// false after 30 s.
bool waitForPostedEnd(SimulatedLink& link)
{
    if (!link.ctrl->Data.ReadDoneEvent.WaitFor(std::chrono::seconds(30)))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (MainThreadDispatcher::instance().pending() == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

TEST_P(TimedMeasurementTest, SizesBuffersAndEndsAtTheWantedTime)
{
    const TimedCase c = GetParam();
    SimulatedPlatformOptions options;
    options.SamplesPerPacket = c.samplesPerPacket;
    SimulatedLink link(options);
    ASSERT_TRUE(link.prepare(c.frequency, 15, 1));
    Finished finished;
    ASSERT_TRUE(link.ctrl->SetFinishedCallback(recordInto(finished, link.platform)));
    ASSERT_TRUE(link.ctrl->StartMeasurement(c.ms));
    EXPECT_EQ(link.ctrl->Data.Channels[3].size(), c.bufferLength);
    ASSERT_TRUE(link.pumpUntil([&] { return finished.calls > 0; }));
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(finished.bufferLength, c.bufferLength);
    EXPECT_EQ(finished.ringIndex, c.endIndex);
    EXPECT_FALSE(finished.streamingWhenCalled);  // stopped before the handler runs
    EXPECT_TRUE(samplesMatch(link.ctrl->Data, *link.platform, finished.ringIndex));
    EXPECT_FALSE(link.ctrl->Data.ReadEvent.IsSet());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TimedMeasurementTest,
                         ::testing::Values(TimedCase{2000, 50, 1, 140, 100}, TimedCase{1500, 50, 1, 90, 75},
                                           TimedCase{2000, 50, 10, 140, 109}, TimedCase{2000, 400, 40, 840, 839}));

TEST(HDConnectionStreamTest, TenMinuteStreamLosesNoPacket)
{
    SimulatedPlatformOptions options;
    options.SamplesPerPacket = 40;
    SimulatedLink link(options);
    ASSERT_TRUE(link.prepare(400, 15, 1));
    Finished finished;
    ASSERT_TRUE(link.ctrl->SetFinishedCallback(recordInto(finished, link.platform)));
    ASSERT_TRUE(link.ctrl->StartMeasurement(600000));
    ASSERT_TRUE(link.pumpUntil([&] { return finished.calls > 0; }, std::chrono::minutes(5)));
    EXPECT_EQ(finished.bufferLength, 240040u);
    EXPECT_EQ(finished.ringIndex, 240039);
    EXPECT_EQ(link.platform->PacketsSent(), 6001u);
    EXPECT_TRUE(samplesMatch(link.ctrl->Data, *link.platform, finished.ringIndex));
}

TEST(HDConnectionStreamTest, RingWrapsInContinuousMeasurement)
{
    HDConnectionData data;
    data.ActiveChannels = {0, 2};
    data.ChannelCount = 2;
    data.SamplesPerPacket = 3;
    data.SampleRate = 100;
    for (auto& channel : data.Channels)
        channel.assign(5, 0);
    data.RingIndex = 3;
    const std::uint8_t packet[] = {0x7F, 6, 0, 0x00, 0x01, 0x00, 0x02, 0x01, 0x01, 0x01, 0x02,
                                   0x02, 0x01, 0x02, 0x02, 0x00, 0xFE};
    std::memcpy(data.Buffer.data(), packet, sizeof(packet));
    ASSERT_TRUE(data.ParsePacket());
    EXPECT_EQ(data.RingIndex, 1);
    EXPECT_EQ(data.Channels[0], (std::vector<std::uint16_t>{0x0101, 0x0201, 0, 0, 0x0001}));
    EXPECT_EQ(data.Channels[2], (std::vector<std::uint16_t>{0x0102, 0x0202, 0, 0, 0x0002}));
    EXPECT_EQ(data.Channels[1], (std::vector<std::uint16_t>(5, 0)));
    std::uint32_t time = 0;
    std::uint16_t values[4];
    ASSERT_TRUE(data.GetLatest(time, values));
    EXPECT_EQ(time, 10u);
    EXPECT_EQ(values[0], 0x0201);
    EXPECT_EQ(values[3], 0);

    data.Buffer[1] = 5;
    EXPECT_FALSE(data.ParsePacket());
    EXPECT_EQ(data.RingIndex, 1);
}

TEST(HDConnectionStreamTest, ContinuousMeasurementWrapsAt50000AndTimeFallsBack)
{
    SimulatedPlatformOptions options;
    options.SamplesPerPacket = 40;
    SimulatedLink link(options);
    ASSERT_TRUE(link.prepare(400, 15, 8));
    ASSERT_TRUE(link.ctrl->StartMeasurement(0));
    EXPECT_EQ(link.ctrl->Data.Channels[0].size(), 50000u);
    std::uint32_t highest = 0;
    bool fellBack = false;
    ASSERT_TRUE(link.pumpUntil([&] {
        std::uint32_t time = 0;
        std::uint16_t values[4];
        if (link.ctrl->GetLatestSamples(time, values)) {
            fellBack = fellBack || time < highest;
            highest = std::max(highest, time);
        }
        return fellBack;
    }));
    EXPECT_LE(highest, 124997u);  // index 49999 at 400 Hz
    link.ctrl->SetFinishedCallback(nullptr);
    link.ctrl->OnMeasurementDone();
    EXPECT_FALSE(link.platform->IsStreaming());
}

TEST(HDConnectionStreamTest, ThreeChannelsLeaveTheFourthBufferZero)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 7, 1));
    Finished finished;
    link.ctrl->SetFinishedCallback(recordInto(finished, link.platform));
    ASSERT_TRUE(link.ctrl->StartMeasurement(1000));
    ASSERT_TRUE(link.pumpUntil([&] { return finished.calls > 0; }));
    const auto& data = link.ctrl->Data;
    EXPECT_TRUE(samplesMatch(data, *link.platform, finished.ringIndex));
    EXPECT_EQ(data.Channels[3], std::vector<std::uint16_t>(data.Channels[3].size(), 0));
    std::uint32_t time = 0;
    std::uint16_t values[4];
    ASSERT_TRUE(link.ctrl->GetLatestSamples(time, values));
    EXPECT_EQ(values[3], 0);
    EXPECT_GT(values[0], 2048);  // the person stands on it
    EXPECT_EQ(time, static_cast<std::uint32_t>(finished.ringIndex * 10));
}

TEST(HDConnectionStreamTest, WrongPacketTypeStopsReadingUntilTheNextStart)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 1));
    Finished finished;
    link.ctrl->SetFinishedCallback(recordInto(finished, link.platform));
    link.platform->InjectFault(SimulatedFault::WrongPacketType);
    ASSERT_TRUE(link.ctrl->StartMeasurement(1000));
    ASSERT_TRUE(link.pumpUntil([&] { return !link.ctrl->Data.ReadEvent.IsSet(); }));
    std::uint32_t time = 0;
    std::uint16_t values[4];
    EXPECT_FALSE(link.ctrl->GetLatestSamples(time, values));  // nothing stored since the start
    link.pumpUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(finished.calls, 0);

    ASSERT_TRUE(link.ctrl->StartMeasurement(1000));
    ASSERT_TRUE(link.pumpUntil([&] { return finished.calls > 0; }));
    EXPECT_EQ(finished.ringIndex, 109);
}

TEST(HDConnectionStreamTest, HandlersWhileStreaming)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 8));
    std::atomic<int> packets{0};
    std::atomic<int> started{0};
    std::thread::id startedOn;
    ASSERT_TRUE(link.ctrl->SetPacketCallback([&](HDConnectionData&) { ++packets; }));
    ASSERT_TRUE(link.ctrl->SetStartedCallback([&] {
        startedOn = std::this_thread::get_id();
        ++started;
    }));
    ASSERT_TRUE(link.ctrl->StartMeasurement(0));
    ASSERT_TRUE(link.pumpUntil([&] { return packets.load() >= 3; }));

    int replaced = 0;
    EXPECT_FALSE(link.ctrl->SetPacketCallback([&](HDConnectionData&) { ++replaced; }));
    EXPECT_FALSE(link.ctrl->SetStartedCallback(nullptr));
    Finished finished;
    EXPECT_TRUE(link.ctrl->SetFinishedCallback(recordInto(finished, link.platform)));
    const int before = packets.load();
    ASSERT_TRUE(link.pumpUntil([&] { return packets.load() > before; }));
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(started.load(), 1);
    EXPECT_NE(startedOn, std::this_thread::get_id());

    link.ctrl->OnMeasurementDone();  // takes the finished handler set while streaming
    EXPECT_EQ(finished.calls, 1);
    EXPECT_FALSE(link.platform->IsStreaming());
}

TEST(HDConnectionStreamTest, MeasureReturnsTheStoreOrNoneWithoutWaitingOut)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 8));
    HDConnectionData* data = link.ctrl->Measure(2000);
    ASSERT_EQ(data, &link.ctrl->Data);
    EXPECT_GE(data->RingIndex, 200);
    // The end of the measurement (the stop) reaches the main thread through the dispatcher.
    ASSERT_TRUE(link.pumpUntil([&] { return !link.platform->IsStreaming(); }));

    link.platform->InjectFault(SimulatedFault::NoReply);
    const std::int64_t before = link.clock->NowUs();
    EXPECT_EQ(link.ctrl->Measure(10000), nullptr);
    EXPECT_EQ(link.ctrl->LastStatus, RESP_TimeOut);
    EXPECT_LT(link.clock->NowUs() - before, 3'000'000);  // the reply time-out, not ms + 2000
}

TEST(HDConnectionStreamTest, LatestSamplesBeforeAnyPacketIsFalse)
{
    SimulatedLink link;
    std::uint32_t time = 0;
    std::uint16_t values[4];
    EXPECT_FALSE(link.ctrl->GetLatestSamples(time, values));
    ASSERT_TRUE(link.prepare(100, 15, 8));
    link.platform->InjectFault(SimulatedFault::WrongPacketType);
    ASSERT_TRUE(link.ctrl->StartMeasurement(0));
    EXPECT_FALSE(link.ctrl->GetLatestSamples(time, values));
}

TEST(HDConnectionStreamTest, EndedMeasurementDeliversNothingMore)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 1));
    Finished finished;
    link.ctrl->SetFinishedCallback(recordInto(finished, link.platform));
    ASSERT_TRUE(link.ctrl->StartMeasurement(1000));
    // The reader has posted the end; the user stops the measurement before it is delivered.
    ASSERT_TRUE(waitForPostedEnd(link));
    link.ctrl->OnMeasurementDone();
    EXPECT_EQ(finished.calls, 1);
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(finished.calls, 1);
}

TEST(HDConnectionStreamTest, ReplacedMeasurementDoesNotStopItsSuccessor)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 1));
    Finished first;
    link.ctrl->SetFinishedCallback(recordInto(first, link.platform));
    ASSERT_TRUE(link.ctrl->StartMeasurement(1000));
    ASSERT_TRUE(waitForPostedEnd(link));

    Finished second;
    link.ctrl->SetFinishedCallback(recordInto(second, link.platform));
    link.platform->InjectFault(SimulatedFault::WrongPacketType);  // keep the successor running
    ASSERT_TRUE(link.ctrl->StartMeasurement(3000));
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 0);
    EXPECT_TRUE(link.platform->IsStreaming());  // the stale end did not stop it
    link.ctrl->SetFinishedCallback(nullptr);
    link.ctrl->OnMeasurementDone();
}

TEST(HDConnectionStreamTest, ReconnectWhileStreaming)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 8));
    Finished finished;
    link.ctrl->SetFinishedCallback(recordInto(finished, link.platform));
    ASSERT_TRUE(link.ctrl->StartMeasurement(0));
    ASSERT_TRUE(link.pumpUntil([&] {
        std::uint32_t time = 0;
        std::uint16_t values[4];
        return link.ctrl->GetLatestSamples(time, values) && time > 500;
    }));

    ASSERT_TRUE(link.ctrl->Connect());
    EXPECT_FALSE(link.platform->IsStreaming());
    EXPECT_NE(link.ctrl->Thread(), nullptr);
    MainThreadDispatcher::instance().pump();
    EXPECT_EQ(finished.calls, 0);  // the connection cleared the handler

    std::uint16_t frequency = 100;
    ASSERT_TRUE(link.ctrl->Identify());
    ASSERT_TRUE(link.ctrl->Configure(frequency, 15, 0, 1));
    Finished after;
    link.ctrl->SetFinishedCallback(recordInto(after, link.platform));
    ASSERT_TRUE(link.ctrl->StartMeasurement(1000));
    ASSERT_TRUE(link.pumpUntil([&] { return after.calls > 0; }));
    EXPECT_EQ(after.ringIndex, 109);
    EXPECT_EQ(finished.calls, 0);
}

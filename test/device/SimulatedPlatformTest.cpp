#include "SimulatedLink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PostureCase {
    const char* name;
    PersonAction action;
    double copX;
    double copY;
    double weightKg;
    double tolerance;  // millimetres of sway around the target
};

class SimulatedPostureTest : public ::testing::TestWithParam<PostureCase> {};

}  // namespace

// Raw counts of the stream, turned into forces with the record read from the device, give back
// the person's centre of pressure and weight.
TEST_P(SimulatedPostureTest, ForcesGiveBackThePersonsPosture)
{
    const PostureCase c = GetParam();
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 1));
    PlatformRecord record{};
    ASSERT_TRUE(link.ctrl->ReadPlatformRecord(&record));
    link.platform->Person().SetWeightGrams(70000);
    link.platform->CueNow(c.action);
    ASSERT_TRUE(link.ctrl->StartStream());
    ASSERT_TRUE(link.ctrl->StopStream());
    const double streamStart = link.platform->StreamStartSeconds();

    for (std::uint64_t sample = 300; sample < 1300; sample += 97) {  // 3 to 13 s after the cue
        std::uint16_t raw[4];
        for (int channel = 0; channel < 4; ++channel)
            raw[channel] = link.platform->RawSample(sample, channel);
        const CentreOfPressure cop = ComputeCentreOfPressure(record, raw);
        const auto posture = link.platform->Person().At(streamStart + static_cast<double>(sample) / 100.0);
        SCOPED_TRACE(testing::Message() << c.name << " sample " << sample);
        EXPECT_NEAR(cop.TotalForce / 9.8, c.weightKg, 0.5);
        if (c.weightKg > 0) {
            EXPECT_NEAR(cop.X, posture.CopX, 1.0);  // counts are whole numbers
            EXPECT_NEAR(cop.Y, posture.CopY, 1.0);
            EXPECT_NEAR(cop.X, c.copX, c.tolerance);
            EXPECT_NEAR(cop.Y, c.copY, c.tolerance);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SimulatedPostureTest,
    ::testing::Values(PostureCase{"sway", PersonAction::Sway, 0, 0, 70, 10},
                      PostureCase{"still", PersonAction::StandStill, 0, 0, 70, 0.5},
                      PostureCase{"forward", PersonAction::LeanForward, 0, 90, 70, 10},
                      PostureCase{"backward", PersonAction::LeanBackward, 0, -60, 70, 10},
                      PostureCase{"left", PersonAction::LeanLeft, -85, 0, 70, 10},
                      PostureCase{"right", PersonAction::LeanRight, 85, 0, 70, 10},
                      PostureCase{"off", PersonAction::StepOff, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedPlatformTest, SwayIsSmooth)
{
    SimulatedPerson person(80000);
    person.Cue(PersonAction::LeanRight, 2.0);
    double lastX = person.At(0).CopX;
    double lastY = person.At(0).CopY;
    for (int step = 1; step <= 1000; ++step) {  // 10 s at 100 Hz, through the lean
        const auto posture = person.At(step / 100.0);
        EXPECT_LT(std::abs(posture.CopX - lastX), 2.0);
        EXPECT_LT(std::abs(posture.CopY - lastY), 2.0);
        lastX = posture.CopX;
        lastY = posture.CopY;
    }
    EXPECT_NEAR(person.At(10).CopX, SimulatedPerson::kLeanSidewaysMm, 10);
}

TEST(SimulatedPlatformTest, PacketsComeAtTheConfiguredRate)
{
    auto clock = std::make_shared<VirtualDeviceClock>();
    SimulatedPlatformOptions options;
    options.SamplesPerPacket = 20;
    CSimulatedPlatform platform(clock, options);
    ASSERT_EQ(platform.Open(0), FtStatus::Ok);
    std::uint32_t written = 0;
    const auto configure = HDConnectionCtrl::BuildFrame(0x03, {0x71, 0x90, 0x80, 0x00});  // 400 Hz, mask 7
    const auto start = HDConnectionCtrl::BuildFrame(0x04);
    ASSERT_EQ(platform.Write(configure.data(), 8, written), FtStatus::Ok);
    ASSERT_EQ(platform.Write(start.data(), 3, written), FtStatus::Ok);
    ASSERT_EQ(platform.Purge(kPurgeRx), FtStatus::Ok);
    clock->AdvanceUs(1'000'000);
    std::uint32_t queued = 0;
    ASSERT_EQ(platform.GetQueueStatus(queued), FtStatus::Ok);
    const std::uint32_t packetSize = 3 * 20 * 2 + 5;
    EXPECT_EQ(queued, 20 * packetSize);  // 400 sample sets per second, 20 per packet
    std::vector<std::uint8_t> packet(packetSize);
    std::uint32_t got = 0;
    ASSERT_EQ(platform.Read(packet.data(), packetSize, got), FtStatus::Ok);
    EXPECT_EQ(packet[1], 6);
    EXPECT_EQ(packet[3] << 8 | packet[4], platform.RawSample(0, 0));
    EXPECT_EQ(packet[7] << 8 | packet[8], platform.RawSample(0, 2));
    EXPECT_EQ(packet[9] << 8 | packet[10], platform.RawSample(1, 0));
    EXPECT_EQ(platform.StreamSampleRate(), 400u);
}

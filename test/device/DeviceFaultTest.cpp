#include "SimulatedLink.h"

#include <gtest/gtest.h>

namespace {

struct ReplyFaultCase {
    const char* name;
    SimulatedFault fault;
    std::int32_t status;
    const char* logText;  // an INFO entry, or null when the reply is dumped instead
    const char* replyText;  // LastReplyText
};

class ReplyFaultTest : public ::testing::TestWithParam<ReplyFaultCase> {};

}  // namespace

TEST_P(ReplyFaultTest, GivesItsStatusAndLogAndLeavesTheLinkUsable)
{
    const ReplyFaultCase c = GetParam();
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    link.platform->InjectFault(c.fault);
    EXPECT_FALSE(link.ctrl->Identify());
    EXPECT_EQ(link.ctrl->LastStatus, c.status);
    EXPECT_EQ(link.ctrl->LastReplyText, QString::fromLatin1(c.replyText));
    if (c.logText) {
        EXPECT_TRUE(link.hasInfo(QString::fromLatin1(c.logText)));
    } else {
        EXPECT_TRUE(link.hasLogText("[Platform -> PC]\n"));
    }
    // Commands without a purge of their own still get a clean reply afterwards.
    EXPECT_TRUE(link.ctrl->Identify());
    EXPECT_EQ(link.ctrl->LastStatus, RESP_ReadOK);
    std::uint8_t bytes[5];
    EXPECT_TRUE(link.ctrl->ReadMemory(120, 5, bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReplyFaultTest,
    ::testing::Values(
        ReplyFaultCase{"no reply", SimulatedFault::NoReply, RESP_TimeOut, "RESP_TimeOut", ""},
        ReplyFaultCase{"short reply", SimulatedFault::ShortReply, RESP_CounterTimeOut, "RESP_CounterTimeOut", ""},
        ReplyFaultCase{"bad header", SimulatedFault::BadHeader, RESP_BadFrame, nullptr,
                       "7E 01 02 10 00 20 0A 38 FE "},
        ReplyFaultCase{"extra bytes", SimulatedFault::ExtraBytes, RESP_BadFrame, nullptr,
                       "7F 01 02 10 00 20 0A 38 FE AA 55 "}),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.remove(' ');
        return name.toStdString();
    });

TEST(DeviceFaultTest, ReplyFramesAreJudgedByHeaderAndLength)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    std::uint16_t frequency = 100;
    ASSERT_TRUE(link.ctrl->Configure(frequency, 15, 0, 8));
    struct Case {
        SimulatedFault fault;
        std::int32_t status;
        const char* reply;
    };
    // Start replies 7F 04 FE: good; 7E 04 FE: bad; 5 bytes where 3 are expected: all read, bad.
    const Case cases[] = {
        {SimulatedFault::BadHeader, RESP_BadFrame, "7E 04 FE "},
        {SimulatedFault::ExtraBytes, RESP_BadFrame, "7F 04 FE AA 55 "},
    };
    for (const auto& c : cases) {
        link.platform->InjectFault(c.fault);
        EXPECT_FALSE(link.ctrl->StartStream());
        EXPECT_EQ(link.ctrl->LastStatus, c.status);
        EXPECT_EQ(link.ctrl->LastReplyText, QString::fromLatin1(c.reply));
        EXPECT_FALSE(link.ctrl->Data.ReadEvent.IsSet());
        EXPECT_TRUE(link.ctrl->StopStream());
    }
    ASSERT_TRUE(link.ctrl->StartStream());
    EXPECT_EQ(link.ctrl->LastReplyText, "7F 04 FE ");
    EXPECT_TRUE(link.ctrl->StopStream());
}

TEST(DeviceFaultTest, RepliesBelowThreeBytesAreJudgedByLengthOnly)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    // Plant the two bytes 7F 0A (a precalibration reply that lost its end) in the receive queue.
    const std::uint8_t frame[] = {0x7F, 0x0A, 0xFE};
    std::uint32_t written = 0;
    link.platform->InjectFault(SimulatedFault::ShortReply);
    ASSERT_EQ(link.platform->Write(frame, 3, written), FtStatus::Ok);
    EXPECT_EQ(link.ctrl->ReadReply(2, 10), RESP_ReadOK);
    EXPECT_EQ(link.ctrl->LastReplyText, "7F 0A ");

    link.platform->InjectFault(SimulatedFault::ShortReply);
    ASSERT_EQ(link.platform->Write(frame, 3, written), FtStatus::Ok);
    EXPECT_EQ(link.ctrl->ReadReply(3, 10), RESP_CounterTimeOut);
    EXPECT_EQ(link.ctrl->LastReplyText, "");
    EXPECT_TRUE(link.hasInfo("RESP_CounterTimeOut"));
    // The partial reply was purged with the failure, so nothing is left for the next reply.
    std::uint32_t queued = 1;
    ASSERT_EQ(link.platform->GetQueueStatus(queued), FtStatus::Ok);
    EXPECT_EQ(queued, 0u);
}

TEST(DeviceFaultTest, RefusedWriteFailsTheCommand)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    link.platform->InjectFault(SimulatedFault::RefusedWrite);
    EXPECT_FALSE(link.ctrl->Identify());
    EXPECT_EQ(link.ctrl->LastStatus, RESP_ReadOK);  // nothing was read
    EXPECT_TRUE(link.hasLogText("[[PC -> Platform]]\n"));  // the frame is logged anyway

    link.platform->InjectFault(SimulatedFault::RefusedWrite);
    EXPECT_FALSE(link.ctrl->HardwarePrecalibrate());
    EXPECT_EQ(link.ctrl->LastStatus, RESP_WriteFail);
    EXPECT_EQ(link.ctrl->GetStatusText(), "RESP_WriteFail");
    EXPECT_TRUE(link.ctrl->HardwarePrecalibrate());
}

TEST(DeviceFaultTest, UnplugMidStreamThenReplug)
{
    SimulatedLink link;
    ASSERT_TRUE(link.prepare(100, 15, 1));
    int finishedCalls = 0;
    link.ctrl->SetFinishedCallback([&](HDConnectionData&) { ++finishedCalls; });
    link.platform->UnplugAfterPackets(5);
    ASSERT_TRUE(link.ctrl->StartMeasurement(2000));
    // The reader's read fails: it stops silently and the measurement never ends by itself.
    ASSERT_TRUE(link.pumpUntil([&] { return !link.ctrl->Data.ReadEvent.IsSet(); }));
    EXPECT_EQ(link.ctrl->Data.RingIndex, 39);  // the fifth packet is lost with the device
    EXPECT_EQ(finishedCalls, 0);

    // Stopping now fails on the vanished device; the stop failure is logged and the handler runs.
    link.ctrl->OnMeasurementDone();
    EXPECT_TRUE(link.hasInfo("StopMeasurement SET_ADCStop failed"));
    EXPECT_EQ(finishedCalls, 1);

    std::uint32_t queued = 0;
    EXPECT_NE(link.platform->GetQueueStatus(queued), FtStatus::Ok);
    EXPECT_FALSE(link.ctrl->Identify());
    EXPECT_FALSE(link.ctrl->Connect());
    EXPECT_FALSE(link.ctrl->CyclePort());

    link.platform->Replug();
    ASSERT_TRUE(link.ctrl->Connect());
    EXPECT_TRUE(link.ctrl->Identify());
    std::uint16_t frequency = 100;
    ASSERT_TRUE(link.ctrl->Configure(frequency, 15, 0, 1));
    int after = 0;
    link.ctrl->SetFinishedCallback([&](HDConnectionData&) { ++after; });
    ASSERT_TRUE(link.ctrl->StartMeasurement(1000));
    ASSERT_TRUE(link.pumpUntil([&] { return after > 0; }));
}

TEST(DeviceFaultTest, DriverStatusFailureDuringReplyIsStoredPlusFour)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    link.platform->InjectFault(SimulatedFault::NoReply);
    std::uint8_t frame[] = {0x7F, 0x01, 0xFE};
    std::uint32_t written = 0;
    ASSERT_EQ(link.platform->Write(frame, 3, written), FtStatus::Ok);
    link.ctrl->RxEvent.Set();  // something arrived, and then the device vanished
    link.platform->InjectFault(SimulatedFault::Unplug);
    EXPECT_EQ(link.ctrl->ReadReply(9, 2000), 4 + FtStatus::IoError);
    EXPECT_EQ(link.ctrl->GetStatusText(), "FT_Status error: 4");
    EXPECT_TRUE(link.hasInfo("_ftStatus != FT_OK, status = 8"));
}

TEST(DeviceFaultTest, ReplyLongerThanTheReceiveBufferIsABadFrameAndPurged)
{
    SimulatedPlatformOptions options;
    options.SamplesPerPacket = 40;
    SimulatedLink link(options);
    ASSERT_TRUE(link.prepare(400, 15, 8));
    // The unit streams while the program believes it idle: a second of packets piles up.
    const auto start = HDConnectionCtrl::BuildFrame(0x04);
    std::uint32_t written = 0;
    ASSERT_EQ(link.platform->Write(start.data(), 3, written), FtStatus::Ok);
    link.clock->AdvanceUs(1'000'000);
    EXPECT_FALSE(link.ctrl->Identify());
    EXPECT_EQ(link.ctrl->LastStatus, RESP_BadFrame);
    EXPECT_EQ(link.ctrl->LastReplyText.size(), 2048 * 3);
    std::uint32_t queued = 1;
    ASSERT_EQ(link.platform->GetQueueStatus(queued), FtStatus::Ok);
    EXPECT_LT(queued, 2048u);  // the excess was purged (a packet or so may have come since)
    EXPECT_TRUE(link.ctrl->StopStream());
    EXPECT_TRUE(link.ctrl->Identify());
}

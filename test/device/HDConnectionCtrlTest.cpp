#include "SimulatedLink.h"

#include "device/CQorPlatform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr std::uint32_t kOtherFtdiDevice = 0x04036001;

}  // namespace

TEST(HDConnectionCtrlTest, ConnectOpensOnlyThePlatformWithTheLinkSettings)
{
    SimulatedPlatformOptions options;
    options.DeviceIds = {kOtherFtdiDevice, kPlatformDeviceId, kPlatformDeviceId};
    SimulatedLink link(options);
    ASSERT_TRUE(link.ctrl->Connect());
    EXPECT_EQ(link.platform->OpenedIndex(), 1);  // the first platform listed
    EXPECT_EQ(link.platform->BaudRate(), 921600u);
    EXPECT_NE(link.ctrl->Thread(), nullptr);
    const TFtDevice& port = link.ctrl->Data.Device;
    EXPECT_EQ(port.ReadTimeout, 3000u);
    EXPECT_EQ(port.WriteTimeout, 300u);
    EXPECT_EQ(port.Dtr, 1);
    EXPECT_EQ(port.Rts, 1);
    EXPECT_TRUE(link.ctrl->Identify());
    EXPECT_TRUE(link.platform->ForeignBytes().isEmpty());
}

TEST(HDConnectionCtrlTest, ConnectWithoutPlatformFailsCleanlyAndOpensNothingElse)
{
    SimulatedPlatformOptions options;
    options.DeviceIds = {kOtherFtdiDevice};
    SimulatedLink link(options);
    EXPECT_FALSE(link.ctrl->Connect());
    EXPECT_EQ(link.ctrl->Thread(), nullptr);
    EXPECT_TRUE(link.hasInfo("No platform device found"));
    EXPECT_FALSE(link.ctrl->Identify());
    EXPECT_TRUE(link.platform->ForeignBytes().isEmpty());
    EXPECT_FALSE(link.ctrl->SetFinishedCallback([](HDConnectionData&) {}));
    EXPECT_FALSE(link.ctrl->CyclePort());
}

TEST(HDConnectionCtrlTest, CommandsAreSentByteForByte)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    struct Case {
        const char* name;
        std::function<bool(HDConnectionCtrl&)> run;
        const char* frames;
    };
    const std::uint8_t letterA = 0x41;
    const Case cases[] = {
        {"identify", [](HDConnectionCtrl& c) { return c.Identify(); }, "7F 01 FE"},
        {"configure 100 Hz, four channels, mode 8",
         [](HDConnectionCtrl& c) {
             std::uint16_t f = 100;
             return c.Configure(f, 15, 0, 8);
         },
         "7F 03 F0 64 80 00 14 FE"},
        {"configure 50 Hz, three channels, mode 1",
         [](HDConnectionCtrl& c) {
             std::uint16_t f = 50;
             return c.Configure(f, 7, 0, 1);
         },
         "7F 03 70 32 10 00 52 FE"},
        {"read 5 bytes at 120",
         [](HDConnectionCtrl& c) {
             std::uint8_t bytes[5];
             return c.ReadMemory(120, 5, bytes);
         },
         "7F 09 78 05 7D FE"},
        {"write one byte at 3", [&](HDConnectionCtrl& c) { return c.WriteMemory(3, 1, &letterA); },
         "7F 08 03 01 41 43 FE"},
        {"precalibrate", [](HDConnectionCtrl& c) { return c.HardwarePrecalibrate(); }, "7F 0A FE"},
        {"channel status", [](HDConnectionCtrl& c) { return c.ReadChannelStatus(); },
         "7F 07 00 00 FE 7F 07 01 01 FE 7F 07 02 02 FE 7F 07 03 03 FE"},
        {"stop", [](HDConnectionCtrl& c) { return c.StopStream(); }, "7F 05 FE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.platform->ClearWrittenBytes();
        EXPECT_TRUE(c.run(*link.ctrl));
        EXPECT_EQ(link.platform->WrittenBytes().toHex(' ').toUpper(), QByteArray(c.frames));
        EXPECT_EQ(link.ctrl->LastStatus, RESP_ReadOK);
    }
    EXPECT_EQ(link.platform->Memory(3, 1), QByteArray("A"));
}

TEST(HDConnectionCtrlTest, IdentifyKeepsVersionTexts)
{
    SimulatedPlatformOptions options;
    options.HardwareVersion = 0x1000;
    options.FirmwareVersion = 0x200A;
    SimulatedLink link(options);
    ASSERT_TRUE(link.ctrl->Connect());
    ASSERT_TRUE(link.ctrl->Identify());
    EXPECT_EQ(link.ctrl->Data.Device.HardwareVersionText, "1.00a");
    EXPECT_EQ(link.ctrl->Data.Device.FirmwareVersionText, "2.00k");
    EXPECT_EQ(link.ctrl->LastReplyText, "7F 01 02 10 00 20 0A 38 FE ");
    EXPECT_EQ(HDConnectionCtrl::VersionText(0x0100), "0.10a");
    EXPECT_EQ(HDConnectionCtrl::VersionText(0x1234), "1.23e");
}

TEST(HDConnectionCtrlTest, ConfigureSetsStreamParameters)
{
    SimulatedLink link;  // the simulator answers 0xCA: 10 sample sets per packet
    ASSERT_TRUE(link.ctrl->Connect());
    std::uint16_t frequency = 100;
    ASSERT_TRUE(link.ctrl->Configure(frequency, 15, 1, 8));
    EXPECT_EQ(link.ctrl->Data.SampleRate, 50u);  // averaging 1 halves the rate
    EXPECT_EQ(link.ctrl->Data.SamplesPerPacket, 10);
    EXPECT_EQ(link.ctrl->Data.ChannelCount, 4);
    frequency = 101;
    ASSERT_TRUE(link.ctrl->Configure(frequency, 0b1010, 1, 8));
    EXPECT_EQ(link.ctrl->Data.SampleRate, 50u);  // integer division
    EXPECT_EQ(link.ctrl->Data.ActiveChannels, (std::vector<int>{1, 3}));
    frequency = 100;
    ASSERT_TRUE(link.ctrl->Configure(frequency, 15, 0, 8));
    ASSERT_TRUE(link.ctrl->StartStream());
    EXPECT_EQ(link.ctrl->Data.PacketSize, 85u);
    EXPECT_TRUE(link.ctrl->StopStream());
}

TEST(HDConnectionCtrlTest, StatusTexts)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "RESP_ReadOK"},     {1, "RESP_TimeOut"},        {2, "RESP_BadFrame"},
        {3, "RESP_FatalError"}, {4, "RESP_WriteFail"},      {5, "RESP_CounterTimeOut"},
        {6, "RESP_WaitFailed"}, {7, "RESP_WaitAbandoned"},  {8, "FT_Status error: 4"},
        {22, "FT_Status error: 18"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(HDConnectionCtrl::StatusText(status), QString::fromLatin1(text));
}

TEST(HDConnectionCtrlTest, ChannelStatusIsKeptPerChannel)
{
    SimulatedLink link;
    link.platform->SetChannelStatus(2, 0x0A);
    ASSERT_TRUE(link.ctrl->Connect());
    ASSERT_TRUE(link.ctrl->ReadChannelStatus());
    EXPECT_EQ(*link.ctrl->GetChannelStatus(0), 0x01);
    EXPECT_EQ(*link.ctrl->GetChannelStatus(2), 0x0A);
    EXPECT_EQ(link.ctrl->GetChannelStatus(4), nullptr);
    EXPECT_EQ(link.ctrl->GetChannelStatus(-1), nullptr);
}

TEST(HDConnectionCtrlTest, EepromAndVersions)
{
    SimulatedLink link;
    QString text;
    EXPECT_FALSE(link.ctrl->GetDriverVersion(text));  // nothing open yet
    EXPECT_EQ(text, "-");
    ASSERT_TRUE(link.ctrl->Connect());
    ASSERT_TRUE(link.ctrl->ReadEeprom());
    EXPECT_EQ(link.ctrl->Data.Device.Manufacturer, "QOR Labs");
    EXPECT_EQ(link.ctrl->Data.Device.SerialNumber, "SIM00001");
    EXPECT_TRUE(link.ctrl->GetDriverVersion(text));
    EXPECT_EQ(text, "0x20812\n");
    EXPECT_TRUE(link.ctrl->GetLibraryVersion(text));
    EXPECT_EQ(text, "0x30215\n");
}

TEST(HDConnectionCtrlTest, PlatformRecordRoundTripsThroughDeviceMemory)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    PlatformRecord record{};
    link.platform->ClearWrittenBytes();
    ASSERT_TRUE(link.ctrl->ReadPlatformRecord(&record));
    const PlatformRecord expected = CSimulatedPlatform::DefaultRecord();
    EXPECT_EQ(std::memcmp(&record, &expected, kPlatformRecordSize), 0);
    const QByteArray sent = link.platform->WrittenBytes();
    EXPECT_EQ(sent.size(), 16 * 6);
    EXPECT_EQ(sent.right(6).toHex(' ').toUpper(), "7F 09 78 05 7D FE");

    record.Sensors[1].ZeroValue = 3333;
    record.CalibrationWeight = 15000;
    ASSERT_TRUE(link.ctrl->WritePlatformRecord(record));
    EXPECT_EQ(link.platform->Memory(69 + 14 + 12, 2), QByteArray::fromHex("050D"));
    PlatformRecord readBack{};
    ASSERT_TRUE(link.ctrl->ReadPlatformRecord(&readBack));
    EXPECT_EQ(std::memcmp(&readBack, &record, kPlatformRecordSize), 0);
}

TEST(HDConnectionCtrlTest, FailedRecordReadLeavesHeldRecordWhole)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    PlatformRecord held{};
    held.SensorCount = 3;
    held.Sensors[0].X = 1234;
    // Fail the fourth chunk: the first three would otherwise already be in place.
    link.platform->InjectFault(SimulatedFault::BadHeader, 3);
    const PlatformRecord before = held;
    EXPECT_FALSE(link.ctrl->ReadPlatformRecord(&held));
    EXPECT_EQ(std::memcmp(&held, &before, kPlatformRecordSize), 0);
    EXPECT_EQ(link.ctrl->LastStatus, RESP_BadFrame);
}

TEST(HDConnectionCtrlTest, MemoryCountOutsideOneToEightIsRefused)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    std::uint8_t bytes[9] = {};
    link.platform->ClearWrittenBytes();
    EXPECT_FALSE(link.ctrl->ReadMemory(0, 0, bytes));
    EXPECT_FALSE(link.ctrl->ReadMemory(0, 9, bytes));
    EXPECT_FALSE(link.ctrl->WriteMemory(0, 9, bytes));
    EXPECT_TRUE(link.platform->WrittenBytes().isEmpty());
}

TEST(HDConnectionCtrlTest, EveryExchangeIsLogged)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    link.log->Entries();
    const std::size_t before = link.log->Entries().size();
    ASSERT_TRUE(link.ctrl->Identify());
    const auto& entries = link.log->Entries();
    QString all;
    for (std::size_t i = before; i < entries.size(); ++i)
        all += entries[i].Text;
    EXPECT_EQ(all, "[[PC -> Platform]]\n7F 01 FE " + QString(13 * 3, ' ') + " ; ...\n\n" +
                       "[Platform -> PC]\n7F 01 02 10 00 20 0A 38 FE " + QString(7 * 3, ' ') + " ; ..... .8.\n\n");
}

TEST(HDConnectionCtrlTest, CyclePortWaitsFiveSecondsThenNeedsReconnect)
{
    SimulatedLink link;
    ASSERT_TRUE(link.ctrl->Connect());
    const std::int64_t before = link.clock->NowUs();
    EXPECT_TRUE(link.ctrl->CyclePort());
    EXPECT_GE(link.clock->NowUs() - before, 5'000'000);
    EXPECT_FALSE(link.ctrl->Identify());
    ASSERT_TRUE(link.ctrl->Connect());
    EXPECT_TRUE(link.ctrl->Identify());
}

TEST(HDConnectionCtrlTest, SimulatedPlatformFactoryInstallsTheSimulator)
{
    CSimulatedPlatform* simulator = UseSimulatedPlatform();
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(&GetPlatform()->Connection.Transport(), simulator);
}

#include "device/CFtdiTransport.h"
#include "device/CQorLogCtrl.h"
#include "device/HDConnectionCtrl.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// The build and test machines have no platform attached: the real link must say so and stay
// harmless.
TEST(CFtdiTransportTest, WithoutHardwareConnectReportsNoDevice)
{
    TempDir dir;
    CQorLogCtrl log(dir.file("communication.log"), nullptr);
    HDConnectionCtrl ctrl;
    ctrl.SetLog(&log);
    EXPECT_FALSE(ctrl.Connect());
    EXPECT_EQ(ctrl.Thread(), nullptr);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().front().Text, "No platform device found");
    EXPECT_FALSE(ctrl.Identify());
    EXPECT_FALSE(ctrl.ReadEeprom());
    EXPECT_FALSE(ctrl.CyclePort());
    QString version;
    EXPECT_FALSE(ctrl.GetDriverVersion(version));
    EXPECT_EQ(version, "-");
}

TEST(CFtdiTransportTest, ClosedTransportRefusesEverything)
{
    CFtdiTransport transport;
    std::uint8_t byte = 0x7F;
    std::uint32_t count = 0;
    EXPECT_EQ(transport.Write(&byte, 1, count), FtStatus::InvalidHandle);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(transport.Read(&byte, 1, count), FtStatus::InvalidHandle);
    EXPECT_EQ(transport.GetQueueStatus(count), FtStatus::InvalidHandle);
    EXPECT_EQ(transport.Purge(kPurgeRx), FtStatus::InvalidHandle);
    EXPECT_NE(transport.Open(0), FtStatus::Ok);  // no platform to open
}

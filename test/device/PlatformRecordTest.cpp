#include "device/CQorPlatform.h"
#include "device/CSimulatedPlatform.h"
#include "device/PlatformRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray bytesOf(const PlatformRecord& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), static_cast<qsizetype>(sizeof(record)));
}

PlatformRecord recordWith(int sensorCount, std::int16_t firstX)
{
    PlatformRecord record{};
    record.SensorCount = static_cast<std::int8_t>(sensorCount);
    record.Sensors[0].X = firstX;
    return record;
}

}  // namespace

TEST(PlatformRecordTest, CalibrationWeightIsLittleEndianAtOffset50)
{
    PlatformRecord record{};
    record.CalibrationWeight = 15000;
    EXPECT_EQ(bytesOf(record).mid(50, 4), QByteArray::fromHex("983A0000"));
}

TEST(PlatformRecordTest, SensorEntriesStartAtOddOffsets)
{
    PlatformRecord record{};
    SensorEntry sensor{};
    sensor.X = -215;
    sensor.Y = 0x0102;
    sensor.Slope = 1.0f;
    sensor.ZeroValue = 0xABCD;
    record.Sensors[2] = sensor;
    const QByteArray bytes = bytesOf(record);
    const int entry = 69 + 14 * 2;
    EXPECT_EQ(bytes.mid(entry, 4), QByteArray::fromHex("29FF0201"));
    EXPECT_EQ(bytes.mid(entry + 4, 4), QByteArray::fromHex("0000803F"));
    EXPECT_EQ(bytes.mid(entry + 12, 2), QByteArray::fromHex("CDAB"));
}

TEST(PlatformRecordTest, ModelsAreToldApartByCountAndFirstX)
{
    struct Case {
        int count;
        std::int16_t firstX;
        PlatformModel model;
        std::uint8_t mask;
    };
    const Case cases[] = {
        {0, -295, PlatformModel::None, 0},
        {3, -295, PlatformModel::ThreeSensor, 7},
        {4, -295, PlatformModel::Kestrel, 15},
        {4, -215, PlatformModel::Osprey, 15},
        {4, 100, PlatformModel::GenericFourSensor, 15},
        {5, -215, PlatformModel::None, 0},
        {-1, -215, PlatformModel::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " x " << c.firstX);
        const PlatformRecord record = recordWith(c.count, c.firstX);
        EXPECT_EQ(GetPlatformModel(record), c.model);
        EXPECT_EQ(ChannelMaskForSensorCount(record.SensorCount), c.mask);
    }
}

TEST(PlatformRecordTest, MirrorNegatesOnlyUsedSensors)
{
    CQorPlatform platform;
    PlatformRecord record{};
    record.SensorCount = 3;
    const std::int16_t xs[4] = {-215, 215, -32768, 77};
    for (int i = 0; i < 4; ++i) {
        record.Sensors[i].X = xs[i];
        record.Sensors[i].Y = static_cast<std::int16_t>(10 * (i + 1));
    }
    platform.SetRecord(record);
    const PlatformRecord* mirror = platform.GetMirroredRecord();
    EXPECT_EQ(+mirror->Sensors[0].X, 215);
    EXPECT_EQ(+mirror->Sensors[0].Y, -10);
    EXPECT_EQ(+mirror->Sensors[1].X, -215);
    EXPECT_EQ(+mirror->Sensors[2].X, -32768);  // two's complement
    EXPECT_EQ(+mirror->Sensors[3].X, 77);  // beyond the count: as read
    EXPECT_EQ(+mirror->Sensors[3].Y, 40);
    EXPECT_EQ(+platform.Record.Sensors[0].X, -215);  // the held record stays
}

TEST(PlatformRecordTest, FreshPlatformHasNoModelAndMirrorsNothing)
{
    CQorPlatform platform;
    EXPECT_EQ(platform.Record.SensorCount, 0);
    EXPECT_EQ(platform.Model(), PlatformModel::None);
    platform.Record.Sensors[0].X = 5;
    EXPECT_EQ(+platform.GetMirroredRecord()->Sensors[0].X, 5);
}

TEST(PlatformRecordTest, CentreOfPressureIsForceWeightedMean)
{
    PlatformRecord record = CSimulatedPlatform::DefaultRecord();
    struct Case {
        std::uint16_t raw[4];
        double x;
        double y;
        double force;
    };
    // Default record: slopes 0.05 N per count, zeros 2048, 2101, 1995, 2012; sensors at
    // (-215, 215), (215, 215), (215, -215), (-215, -215).
    const Case cases[] = {
        {{2048 + 4000, 2101 + 4000, 1995 + 4000, 2012 + 4000}, 0, 0, 800},
        {{2048 + 4000, 2101 + 4000, 1995, 2012}, 0, 215, 400},
        {{2048, 2101 + 2000, 1995 + 2000, 2012}, 215, 0, 200},
        {{2048 + 100, 2101 + 99, 1995, 2012}, 0, 0, 9.95},  // 10 N or less is no centre
        {{2048 - 100, 2101, 1995, 2012}, 0, 0, -5},  // below zero counts negative
    };
    for (const auto& c : cases) {
        const CentreOfPressure cop = ComputeCentreOfPressure(record, c.raw);
        EXPECT_NEAR(cop.TotalForce, c.force, 1e-3);
        EXPECT_NEAR(cop.X, c.x, 1e-6);
        EXPECT_NEAR(cop.Y, c.y, 1e-6);
    }
}

TEST(PlatformRecordTest, FixedTextFieldsEndAtNulOrFieldEnd)
{
    PlatformRecord record{};
    SetFixedFieldText(record.CalibratedBy, sizeof(record.CalibratedBy), QStringLiteral("Dr. Äijälä-Longname"));
    EXPECT_EQ(FixedFieldText(record.CalibratedBy, sizeof(record.CalibratedBy)), QStringLiteral("Dr. Äijälä-Long"));
    SetFixedFieldText(record.CalibratedBy, sizeof(record.CalibratedBy), QStringLiteral("Ann"));
    EXPECT_EQ(QByteArray(record.CalibratedBy, 15), QByteArray("Ann", 3) + QByteArray(12, '\0'));
    EXPECT_EQ(FixedFieldText(record.CalibratedBy, sizeof(record.CalibratedBy)), QStringLiteral("Ann"));
}

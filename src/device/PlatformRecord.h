#pragma once

#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the platform record is little-endian and is kept byte for byte in memory");

#pragma pack(push, 1)
// One load sensor of the platform record: position in millimetres and the factors that turn its
// raw counts into newtons, force = (raw - ZeroValue) * Slope.
struct SensorEntry {
    std::int16_t X;
    std::int16_t Y;
    float Slope;
    float Intercept;  // kept and shown only
    std::uint16_t ZeroValue;
};

// The 125-byte record kept in the platform's memory at addresses 0 to 124, the same bytes in the
// same order in this program's memory. Texts are fixed 8-bit fields.
struct PlatformRecord {
    std::uint8_t Reserved;  // carried along unchanged
    char PlatformName[30];
    char PlatformModel[10];
    std::int8_t SensorCount;
    double CalibrationDate;  // day count since 1899-12-30, local time
    std::uint32_t CalibrationWeight;  // grams
    char CalibratedBy[15];
    SensorEntry Sensors[4];
};
#pragma pack(pop)

static_assert(sizeof(SensorEntry) == 14);
static_assert(sizeof(PlatformRecord) == 125);
static_assert(offsetof(PlatformRecord, SensorCount) == 41);
static_assert(offsetof(PlatformRecord, CalibrationDate) == 42);
static_assert(offsetof(PlatformRecord, CalibrationWeight) == 50);
static_assert(offsetof(PlatformRecord, CalibratedBy) == 54);
static_assert(offsetof(PlatformRecord, Sensors) == 69);

constexpr std::size_t kPlatformRecordSize = sizeof(PlatformRecord);

// The platform models, told apart by the record alone.
enum class PlatformModel { None, ThreeSensor, Kestrel, Osprey, GenericFourSensor };

PlatformModel GetPlatformModel(const PlatformRecord& record);

// The device's channel mask for a sensor count: 7 for three sensors, 15 for four, 0 (no mask, do
// not configure) for any other count.
std::uint8_t ChannelMaskForSensorCount(int sensorCount);

// A fixed text field up to its first NUL byte, decoded from Windows-1252.
QString FixedFieldText(const char* field, std::size_t size);
// Fills a fixed text field: the Windows-1252 bytes of `text`, cut to the field, NUL bytes after.
void SetFixedFieldText(char* field, std::size_t size, const QString& text);

struct CentreOfPressure {
    double X = 0;  // millimetres
    double Y = 0;
    double TotalForce = 0;  // newtons
};

// Force per sensor from the raw counts and the centre of pressure as the force-weighted mean of the
// sensor positions; (0, 0) when the total force is 10 N or less.
CentreOfPressure ComputeCentreOfPressure(const PlatformRecord& record, const std::uint16_t raw[4]);

#include "device/PlatformRecord.h"

#include "platform/Windows1252.h"

#include <cstring>

PlatformModel GetPlatformModel(const PlatformRecord& record)
{
    if (record.SensorCount == 3)
        return PlatformModel::ThreeSensor;
    if (record.SensorCount != 4)
        return PlatformModel::None;
    const std::int16_t firstX = record.Sensors[0].X;
    if (firstX == -295)
        return PlatformModel::Kestrel;
    if (firstX == -215)
        return PlatformModel::Osprey;
    return PlatformModel::GenericFourSensor;
}

std::uint8_t ChannelMaskForSensorCount(int sensorCount)
{
    switch (sensorCount) {
    case 3:
        return 7;
    case 4:
        return 15;
    default:
        return 0;
    }
}

QString FixedFieldText(const char* field, std::size_t size)
{
    const void* end = std::memchr(field, 0, size);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : size;
    return Windows1252::decode(QByteArray(field, static_cast<qsizetype>(length)));
}

void SetFixedFieldText(char* field, std::size_t size, const QString& text)
{
    const QByteArray bytes = Windows1252::encode(text);
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), std::min(size, static_cast<std::size_t>(bytes.size())));
}

CentreOfPressure ComputeCentreOfPressure(const PlatformRecord& record, const std::uint16_t raw[4])
{
    CentreOfPressure result;
    const int count = std::clamp<int>(record.SensorCount, 0, 4);
    double momentX = 0;
    double momentY = 0;
    for (int i = 0; i < count; ++i) {
        const SensorEntry sensor = record.Sensors[i];
        const int difference = static_cast<int>(raw[i]) - static_cast<int>(sensor.ZeroValue);
        const double force = difference * static_cast<double>(sensor.Slope);
        result.TotalForce += force;
        momentX += sensor.X * force;
        momentY += sensor.Y * force;
    }
    if (result.TotalForce > 10) {
        result.X = momentX / result.TotalForce;
        result.Y = momentY / result.TotalForce;
    }
    return result;
}

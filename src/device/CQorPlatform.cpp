#include "device/CQorPlatform.h"

#include "device/CSimulatedPlatform.h"
#include "platform/MainThreadDispatcher.h"

#include <cstring>

CQorPlatform::CQorPlatform() = default;

void CQorPlatform::SetRecord(PlatformRecord record)
{
    std::memcpy(static_cast<void*>(&Record), &record, kPlatformRecordSize);
}

PlatformRecord* CQorPlatform::GetMirroredRecord()
{
    std::memcpy(static_cast<void*>(&MirroredRecord), &Record, kPlatformRecordSize);
    const int count = std::min<int>(MirroredRecord.SensorCount, 4);
    for (int i = 0; i < count; ++i) {
        // 16-bit two's complement: -(-32768) stays -32768.
        MirroredRecord.Sensors[i].X = static_cast<std::int16_t>(-static_cast<std::uint16_t>(MirroredRecord.Sensors[i].X));
        MirroredRecord.Sensors[i].Y = static_cast<std::int16_t>(-static_cast<std::uint16_t>(MirroredRecord.Sensors[i].Y));
    }
    return &MirroredRecord;
}

CQorPlatform* GetPlatform()
{
    // The reader thread posts to the dispatcher until the platform is destroyed at exit, so the
    // dispatcher is built first and therefore destroyed last.
    MainThreadDispatcher::instance();
    static CQorPlatform platform;
    return &platform;
}

CSimulatedPlatform* UseSimulatedPlatform()
{
    auto clock = std::make_shared<RealDeviceClock>();
    auto simulator = std::make_unique<CSimulatedPlatform>(clock);
    CSimulatedPlatform* raw = simulator.get();
    GetPlatform()->Connection.SetTransport(std::move(simulator), clock);
    return raw;
}

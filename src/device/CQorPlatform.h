#pragma once

#include "device/HDConnectionCtrl.h"
#include "device/PlatformRecord.h"

class CSimulatedPlatform;

// The one platform object of the process: the record of the connected platform, a scratch
// mirrored copy and the connection controller.
class CQorPlatform {
public:
    CQorPlatform();
    CQorPlatform(const CQorPlatform&) = delete;
    CQorPlatform& operator=(const CQorPlatform&) = delete;

    void SetRecord(PlatformRecord record);
    // `Record` with the x and y of each used sensor negated (for a platform turned around).
    PlatformRecord* GetMirroredRecord();
    PlatformModel Model() const { return GetPlatformModel(Record); }

    PlatformRecord Record{};
    PlatformRecord MirroredRecord{};
    HDConnectionCtrl Connection;
};

// The process's platform object, built on the first call (from the main thread).
CQorPlatform* GetPlatform();

// Makes the process's platform object talk to a simulated platform on the wall clock instead of
// the USB converter (the "--simulated-platform" switch). Returns the simulator, which the
// connection owns.
CSimulatedPlatform* UseSimulatedPlatform();

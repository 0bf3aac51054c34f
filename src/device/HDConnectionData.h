#pragma once

#include "core/Mutex.h"
#include "device/DeviceEvent.h"
#include "device/TFtDevice.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class HDConnectionData;

// Handlers of the sample stream: every stored packet, the end of a timed measurement (both on the
// main thread) and the first packet of a stream (on the reader thread).
using HDPacketCallback = std::function<void(HDConnectionData&)>;
using HDFinishedCallback = std::function<void(HDConnectionData&)>;
using HDStartedCallback = std::function<void()>;

constexpr std::size_t kReceiveBufferSize = 2048;
constexpr int kChannelCount = 4;

// The sample store shared by the reader thread and the main thread, guarded by its own lock (the
// data lock): one ring buffer of raw counts per channel, the stream parameters and the receive
// buffer. Handlers read the buffers directly after the stream has stopped.
class HDConnectionData : public Mutex {
public:
    HDConnectionData();

    // Stores the sample sets of the packet in `Buffer`; false when its type byte is not 6 (or,
    // defensively, when no buffer could take the samples).
    bool ParsePacket();
    // The newest sample set: its time in ms and all four channels (inactive ones included).
    bool GetLatest(std::uint32_t& timeMs, std::uint16_t values[kChannelCount]);
    bool SetWantedTime(std::uint32_t ms);
    void SetStarted(bool started);

    TFtDevice Device;
    DeviceEvent ConnectionEvent{DeviceEvent::ResetMode::Manual};
    DeviceEvent ReadEvent{DeviceEvent::ResetMode::Manual};
    DeviceEvent ReadDoneEvent{DeviceEvent::ResetMode::Auto};
    std::array<std::vector<std::uint16_t>, kChannelCount> Channels;
    std::array<std::uint8_t, kChannelCount> ChannelStatus{};
    std::vector<int> ActiveChannels;  // channel numbers, ascending
    std::int32_t RingIndex = -1;
    std::uint32_t WantedMs = 0;
    bool Started = false;
    std::uint32_t PacketSize = 0;
    std::uint32_t SampleRate = 0;
    std::uint8_t SamplesPerPacket = 0;
    std::uint8_t ChannelCount = 0;
    std::array<std::uint8_t, kReceiveBufferSize> Buffer{};

    // Counts stream starts and ends; a notification of the reader thread carries the value it saw
    // and is dropped when the measurement it belongs to is over.
    std::uint64_t Generation = 0;

    // The time of a ring position in whole milliseconds.
    std::uint32_t TimeOfIndex(std::int32_t index) const;
};

#pragma once

#include "device/HDConnectionData.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class IDeviceTransport;

// The reader thread of the sample stream. While `ReadEvent` is set it reads whole packets into the
// channel ring buffers; it ends a timed measurement by itself once the wanted length is reached.
// Notifications for the main thread are posted, never waited for, and carry the stream generation
// they belong to, so that the owner can drop those of a measurement that was ended or replaced.
class HDConnectionThread {
public:
    // Posts a notification of the stream `generation` to the main thread.
    using Notify = std::function<void(std::uint64_t generation)>;

    // `readGate` is held for every packet read; a command takes it to keep the thread off the port.
    HDConnectionThread(HDConnectionData& data, IDeviceTransport& transport, std::mutex& readGate, Notify doneHook,
                       Notify packetHook);
    ~HDConnectionThread();
    HDConnectionThread(const HDConnectionThread&) = delete;
    HDConnectionThread& operator=(const HDConnectionThread&) = delete;

    // Sets the terminate flag, wakes the thread and waits for it to end.
    void Terminate();

    // Both under the data lock.
    HDPacketCallback PacketHandler;
    HDStartedCallback StartedHandler;

private:
    void Execute();
    void ReadOnePacket();
    // One packet of the stream, with the gate held; false when reading is to stop until the next start.
    bool StoreOnePacket();

    HDConnectionData& data_;
    IDeviceTransport& transport_;
    std::mutex& readGate_;
    Notify doneHook_;
    Notify packetHook_;
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};

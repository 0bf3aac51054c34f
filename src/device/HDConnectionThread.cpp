#include "device/HDConnectionThread.h"

#include "device/IDeviceTransport.h"

HDConnectionThread::HDConnectionThread(HDConnectionData& data, IDeviceTransport& transport, std::mutex& readGate,
                                       Notify doneHook, Notify packetHook)
    : data_(data),
      transport_(transport),
      readGate_(readGate),
      doneHook_(std::move(doneHook)),
      packetHook_(std::move(packetHook))
{
    thread_ = std::thread([this] { Execute(); });
}

HDConnectionThread::~HDConnectionThread()
{
    Terminate();
}

void HDConnectionThread::Terminate()
{
    terminated_.store(true);
    data_.ReadEvent.Pulse();
    if (thread_.joinable())
        thread_.join();
}

void HDConnectionThread::Execute()
{
    while (!terminated_.load()) {
        if (!data_.ReadEvent.WaitUnless(terminated_) || terminated_.load())
            continue;
        ReadOnePacket();
    }
}

void HDConnectionThread::ReadOnePacket()
{
    std::lock_guard gate(readGate_);
    // A command may have ended the stream while this thread waited for the gate.
    if (!data_.ReadEvent.IsSet() || terminated_.load())
        return;
    // Reading stops under the gate, so that it never cancels a stream started meanwhile.
    if (!StoreOnePacket())
        data_.ReadEvent.Reset();
}

bool HDConnectionThread::StoreOnePacket()
{
    std::uint32_t packetSize = 0;
    {
        std::lock_guard lock(data_);
        packetSize = data_.PacketSize;
    }
    if (packetSize == 0 || packetSize > data_.Buffer.size())
        return false;
    std::uint32_t got = 0;
    const int status = transport_.Read(data_.Buffer.data(), packetSize, got);
    if (status != 0 || got < packetSize)
        return false;
    if (!data_.ParsePacket())
        return false;

    bool firstPacket = false;
    HDStartedCallback startedHandler;
    bool hasPacketHandler = false;
    std::uint64_t generation = 0;
    bool measurementDone = false;
    {
        std::lock_guard lock(data_);
        firstPacket = !data_.Started;
        if (firstPacket)
            startedHandler = StartedHandler;
        hasPacketHandler = static_cast<bool>(PacketHandler);
        generation = data_.Generation;
        const std::uint32_t timeMs = data_.TimeOfIndex(data_.RingIndex);
        measurementDone = data_.WantedMs != 0 && timeMs >= data_.WantedMs;
    }
    if (firstPacket) {
        data_.SetStarted(true);
        if (startedHandler)
            startedHandler();
    }
    if (hasPacketHandler)
        packetHook_(generation);
    if (measurementDone) {
        data_.ReadEvent.Reset();
        data_.ReadDoneEvent.Set();
        doneHook_(generation);
    }
    return true;
}

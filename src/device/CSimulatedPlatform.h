#pragma once

#include "device/DeviceClock.h"
#include "device/IDeviceTransport.h"
#include "device/PlatformRecord.h"
#include "device/SimulatedPerson.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// What the simulated platform is and how it answers.
struct SimulatedPlatformOptions {
    // The USB devices listed, in order; the platform answers on every entry with its own id.
    std::vector<std::uint32_t> DeviceIds{kPlatformDeviceId};
    std::uint8_t SamplesPerPacket = 10;  // 1 to 63
    std::uint8_t DeviceKind = 0x02;
    std::uint16_t HardwareVersion = 0x1000;
    std::uint16_t FirmwareVersion = 0x200A;
    std::array<std::uint8_t, 4> ChannelStatus{0x01, 0x01, 0x01, 0x01};
    EepromStrings Eeprom{"QOR Labs", "QL", "ROZUZI data acquisition", "SIM00001"};
    // The record in the unit's memory at power-up; its sensors are also the physical truth that
    // turns the person's forces into raw counts.
    std::optional<PlatformRecord> Record;
};

// Faults the simulated platform can be told to show.
enum class SimulatedFault {
    NoReply,  // the next command frame is lost: no action, no reply
    ShortReply,  // the next reply lacks its last byte
    BadHeader,  // the next reply starts with 7E instead of 7F
    ExtraBytes,  // the next reply is followed by two stray bytes
    WrongPacketType,  // the next sample packet has type 5
    RefusedWrite,  // the driver refuses the next write
    Unplug,  // the unit disappears now (Replug brings it back)
};

// A force platform in software that speaks the unit's wire protocol byte for byte: identify,
// configure, stream start and stop with type-6 sample packets at the configured rate, channel
// status, precalibration, a 256-byte memory holding the platform record, the converter's EEPROM
// texts, and a person standing on it. Time comes from a DeviceClock: the wall clock in the program,
// a virtual clock in tests. Safe to use from the main thread and the reader thread at once.
class CSimulatedPlatform final : public IDeviceTransport {
public:
    explicit CSimulatedPlatform(std::shared_ptr<DeviceClock> clock, SimulatedPlatformOptions options = {});

    static PlatformRecord DefaultRecord();

    // Test and demo controls.
    // A reply fault hits the command after `afterCommands` good ones.
    void InjectFault(SimulatedFault fault, std::uint32_t afterCommands = 0);
    void UnplugAfterPackets(std::uint64_t packets);
    void Replug();
    void SetChannelStatus(int channel, std::uint8_t status);
    SimulatedPerson& Person() { return person_; }
    // Cues the person at the simulator's current time.
    void CueNow(PersonAction action);
    double NowSeconds() const;

    // What the unit has received and holds.
    QByteArray WrittenBytes() const;
    void ClearWrittenBytes();
    QByteArray ForeignBytes() const;  // bytes written to a device that is not the platform
    QByteArray Memory(std::uint8_t address, std::uint8_t count) const;
    std::uint64_t PacketsSent() const;
    bool IsStreaming() const;
    std::int64_t OpenedIndex() const;
    std::uint32_t BaudRate() const;
    std::uint32_t StreamSampleRate() const;
    // When the current (or last) stream started, on the simulator's time.
    double StreamStartSeconds() const;
    // The raw count of `channel` in sample set `sampleIndex` of the current (or last) stream.
    std::uint16_t RawSample(std::uint64_t sampleIndex, int channel) const;

    // IDeviceTransport
    int ListDevices(std::uint32_t& count) override;
    int Open(std::uint32_t index) override;
    int Close() override;
    int GetDeviceInfo(std::uint32_t& deviceId, QByteArray& serialNumber, QByteArray& description) override;
    int ResetDevice() override;
    int SetBaudRate(std::uint32_t baud) override;
    int SetDataCharacteristics(std::uint8_t dataBits, std::uint8_t stopBits, std::uint8_t parity) override;
    int SetFlowControl(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) override;
    int SetChars(std::uint8_t eventChar, std::uint8_t eventEnabled, std::uint8_t errorChar,
                 std::uint8_t errorEnabled) override;
    int SetDtr(bool on) override;
    int SetRts(bool on) override;
    int SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    int GetModemStatus(std::uint32_t& status) override;
    int SetEventNotification(std::uint32_t mask, DeviceEvent* event) override;
    int Purge(std::uint32_t mask) override;
    int Write(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t& written) override;
    int Read(std::uint8_t* bytes, std::uint32_t count, std::uint32_t& got) override;
    int GetQueueStatus(std::uint32_t& queued) override;
    void SetReadAborted(bool aborted) override;
    int ReadEepromStrings(EepromStrings& strings) override;
    int ResetPort() override;
    int CyclePort() override;
    int GetDriverVersion(std::uint32_t& version) override;
    int GetLibraryVersion(std::uint32_t& version) override;

private:
    int handleStatusLocked() const;
    bool isPlatformOpenLocked() const;
    void handleInboxLocked();
    void executeFrameLocked(const std::vector<std::uint8_t>& frame);
    void replyLocked(std::vector<std::uint8_t> reply);
    void appendLocked(const std::uint8_t* bytes, std::size_t count);
    std::int64_t packetDueUsLocked(std::uint64_t packet) const;
    void pumpStreamLocked(std::int64_t nowUs);
    void emitPacketLocked();
    std::uint16_t rawSampleLocked(std::uint64_t sampleIndex, int channel) const;
    void sampleSetLocked(std::uint64_t sampleIndex, std::array<std::uint16_t, 4>& raw) const;

    std::shared_ptr<DeviceClock> clock_;
    SimulatedPlatformOptions options_;
    SimulatedPerson person_;
    PlatformRecord physical_;  // sensor truth
    std::array<std::array<double, 3>, 4> distribution_{};  // force share per sensor from (1, x, y)
    std::int64_t originUs_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::array<std::uint8_t, 256> memory_{};
    std::deque<std::uint8_t> rx_;
    std::vector<std::uint8_t> inbox_;
    QByteArray written_;
    QByteArray foreign_;
    DeviceEvent* rxEvent_ = nullptr;
    std::uint32_t eventMask_ = 0;
    bool open_ = false;
    bool unplugged_ = false;
    bool readAborted_ = false;
    std::int64_t openedIndex_ = -1;
    std::uint32_t baud_ = 0;
    std::uint32_t readTimeoutMs_ = 3000;

    std::optional<SimulatedFault> replyFault_;
    std::uint32_t replyFaultDelay_ = 0;
    std::optional<SimulatedFault> frameFault_;  // the fault of the frame being answered
    bool wrongPacketType_ = false;
    bool refuseWrite_ = false;
    std::optional<std::uint64_t> unplugAfter_;

    // Stream configuration and state.
    std::uint8_t channelMask_ = 0;
    std::uint32_t rate_ = 0;
    bool streaming_ = false;
    std::int64_t streamStartUs_ = 0;
    std::uint64_t streamPacket_ = 0;
    std::uint64_t packetsSent_ = 0;
};

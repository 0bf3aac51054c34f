#pragma once

#include "device/DeviceClock.h"
#include "device/DeviceEvent.h"
#include "device/HDConnectionData.h"
#include "device/HDConnectionThread.h"
#include "device/IDeviceTransport.h"
#include "device/PlatformRecord.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CQorLogCtrl;

// Reply status codes of the link (`HDConnectionCtrl::LastStatus`). A failing driver status s is
// stored as 4 + s.
enum HDReplyStatus : std::int32_t {
    RESP_ReadOK = 0,
    RESP_TimeOut = 1,
    RESP_BadFrame = 2,
    RESP_FatalError = 3,
    RESP_WriteFail = 4,
    RESP_CounterTimeOut = 5,
    RESP_WaitFailed = 6,
    RESP_WaitAbandoned = 7,
};

// The link to the platform's data-acquisition unit: finds and opens it, speaks its framed command
// protocol (identify, configure, stream start and stop, channel status, precalibration, memory
// read and write), owns the reader thread of the sample stream and logs every exchange.
// Every operation runs on the main thread; a bool result is true on success, and the status of
// the last reply stays in `LastStatus`.
class HDConnectionCtrl {
public:
    // The real link: libftdi1 on the wall clock.
    HDConnectionCtrl();
    HDConnectionCtrl(std::unique_ptr<IDeviceTransport> transport, std::shared_ptr<DeviceClock> clock);
    ~HDConnectionCtrl();
    HDConnectionCtrl(const HDConnectionCtrl&) = delete;
    HDConnectionCtrl& operator=(const HDConnectionCtrl&) = delete;

    // Replaces the transport (stopping the reader thread first); used to run on the simulated platform.
    void SetTransport(std::unique_ptr<IDeviceTransport> transport, std::shared_ptr<DeviceClock> clock);
    IDeviceTransport& Transport() { return *transport_; }
    DeviceClock& Clock() { return *clock_; }
    // The log written to; null (the default) means the process's communication log.
    void SetLog(CQorLogCtrl* log) { log_ = log; }

    // Connection and port.
    bool Connect();
    bool OpenDevice(std::uint32_t index, TFtDevice& port);
    bool ApplyPortSettings(TFtDevice& port);
    bool CyclePort();
    bool GetDriverVersion(QString& text);
    bool GetLibraryVersion(QString& text);
    bool ReadEeprom();

    // Commands.
    bool Identify();
    bool Configure(std::uint16_t& frequency, std::uint8_t channelMask, std::uint8_t averaging, std::uint8_t mode);
    bool HardwarePrecalibrate();
    bool ReadChannelStatus();
    const std::uint8_t* GetChannelStatus(int channel) const;
    bool ReadMemory(std::uint8_t address, std::uint8_t count, std::uint8_t* destination);
    bool WriteMemory(std::uint8_t address, std::uint8_t count, const std::uint8_t* source);
    // Replaces `*destination` only when the whole record was read.
    bool ReadPlatformRecord(PlatformRecord* destination);
    bool WritePlatformRecord(const PlatformRecord& source);
    bool StartStream();
    bool StopStream();
    int ReadReply(std::uint32_t expected, std::uint32_t timeoutMs);
    QString GetStatusText() const { return StatusText(LastStatus); }
    static QString StatusText(std::int32_t status);

    // The sample stream. The packet and finished handlers run on the main thread (posted through
    // the MainThreadDispatcher); the started handler runs on the reader thread and must not call
    // back into the controller. Packet and started handlers are refused while a stream runs.
    bool SetPacketCallback(HDPacketCallback callback);
    bool SetStartedCallback(HDStartedCallback callback);
    bool SetFinishedCallback(HDFinishedCallback callback);
    bool ResizeBuffers(std::uint32_t samples);
    bool StartMeasurement(std::uint32_t ms);
    // Starts a measurement and waits until it has ended: the sample store, or null when the stream
    // did not start or did not reach its length within ms + 2000 ms.
    HDConnectionData* Measure(std::uint32_t ms);
    void OnMeasurementDone();
    bool GetLatestSamples(std::uint32_t& timeMs, std::uint16_t values[kChannelCount]);

    HDConnectionThread* Thread() const { return thread_.get(); }

    // The frame of a command: 7F, command, payload, XOR of the payload (only with a payload), FE.
    static std::vector<std::uint8_t> BuildFrame(std::uint8_t command, const std::vector<std::uint8_t>& payload = {});
    // The version text of a 16-bit version word: 0x1234 gives "1.23e".
    static QString VersionText(std::uint16_t version);

    std::int32_t LastStatus = RESP_ReadOK;
    QString LastReplyText;
    HDConnectionData Data;
    DeviceEvent RxEvent{DeviceEvent::ResetMode::Auto};

private:
    CQorLogCtrl& log();
    void info(const QString& text);
    // Ends the stream on the reader's side and keeps the reader thread off the port while the
    // returned lock is held.
    std::unique_lock<std::mutex> haltReader();
    void stopReaderThread();
    std::uint64_t currentGeneration();
    bool writeFrame(const std::vector<std::uint8_t>& frame);
    bool exchange(const std::vector<std::uint8_t>& frame, std::uint32_t replyLength, std::uint32_t timeoutMs);
    int failReply(std::int32_t status, const QString& logText);
    void postDone(std::uint64_t generation);
    void postPacket(std::uint64_t generation);

    std::unique_ptr<IDeviceTransport> transport_;
    std::shared_ptr<DeviceClock> clock_;
    CQorLogCtrl* log_ = nullptr;
    std::mutex readGate_;
    HDFinishedCallback FinishedCallback;
    std::unique_ptr<HDConnectionThread> thread_;
    // Posted notifications hold a weak reference and are dropped once the controller is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    const std::weak_ptr<const void> aliveToken_ = alive_;
};

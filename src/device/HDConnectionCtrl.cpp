#include "device/HDConnectionCtrl.h"

#include "device/CFtdiTransport.h"
#include "device/CQorLogCtrl.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/Windows1252.h"

#include <cstring>

namespace {

constexpr std::uint8_t kCmdIdentify = 0x01;
constexpr std::uint8_t kCmdConfigure = 0x03;
constexpr std::uint8_t kCmdStart = 0x04;
constexpr std::uint8_t kCmdStop = 0x05;
constexpr std::uint8_t kCmdChannelStatus = 0x07;
constexpr std::uint8_t kCmdWriteMemory = 0x08;
constexpr std::uint8_t kCmdReadMemory = 0x09;
constexpr std::uint8_t kCmdPrecalibrate = 0x0A;

constexpr std::uint32_t kReplyTimeoutMs = 2000;
constexpr std::uint32_t kPrecalibrateTimeoutMs = 4000;
constexpr std::uint32_t kStopReplyWaitMs = 1000;
constexpr std::uint32_t kStopPauseMs = 50;
constexpr std::uint32_t kCyclePortWaitMs = 5000;
constexpr std::uint32_t kContinuousBufferSamples = 50000;
constexpr std::uint32_t kBufferMarginSamples = 40;
constexpr std::uint32_t kMeasureGraceMs = 2000;
// A device that keeps sending after the stop would hold the drain loop forever.
constexpr int kMaxDrainRounds = 10000;
constexpr std::uint8_t kMemoryChunk = 8;

const QString kInfoTag = QStringLiteral("INFO");
const QString kSentTag = QStringLiteral("[PC -> Platform]");
const QString kReceivedTag = QStringLiteral("Platform -> PC");

QString hexText(const std::uint8_t* bytes, std::size_t count)
{
    static const char* const kDigits = "0123456789ABCDEF";
    QString text;
    text.reserve(static_cast<qsizetype>(count * 3));
    for (std::size_t i = 0; i < count; ++i) {
        text += QChar(kDigits[bytes[i] >> 4]);
        text += QChar(kDigits[bytes[i] & 0x0F]);
        text += QChar(' ');
    }
    return text;
}

QString eepromText(const QByteArray& bytes, qsizetype fieldSize)
{
    // The fields are zero-terminated inside their fixed size.
    QByteArray text = bytes.left(fieldSize - 1);
    const qsizetype end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    return Windows1252::decode(text);
}

// A driver or library version as the About window shows it; "-" when the query failed.
bool versionText(int status, std::uint32_t version, QString& text)
{
    if (status != FtStatus::Ok) {
        text = QStringLiteral("-");
        return false;
    }
    text = QString::asprintf("0x%x\n", version);
    return true;
}

// Walks the record in device-memory chunks (addresses 0, 8, ..., 120; the last one 5 bytes) and
// stops at the first chunk that `transfer` fails.
template <typename Transfer>
bool forEachRecordChunk(Transfer transfer)
{
    for (std::size_t address = 0; address < kPlatformRecordSize; address += kMemoryChunk) {
        const auto count = static_cast<std::uint8_t>(std::min<std::size_t>(kMemoryChunk, kPlatformRecordSize - address));
        if (!transfer(static_cast<std::uint8_t>(address), count))
            return false;
    }
    return true;
}

}  // namespace

HDConnectionCtrl::HDConnectionCtrl()
    : HDConnectionCtrl(std::make_unique<CFtdiTransport>(), std::make_shared<RealDeviceClock>())
{
}

HDConnectionCtrl::HDConnectionCtrl(std::unique_ptr<IDeviceTransport> transport, std::shared_ptr<DeviceClock> clock)
    : transport_(std::move(transport)), clock_(std::move(clock))
{
}

HDConnectionCtrl::~HDConnectionCtrl()
{
    alive_.reset();
    stopReaderThread();
}

void HDConnectionCtrl::SetTransport(std::unique_ptr<IDeviceTransport> transport, std::shared_ptr<DeviceClock> clock)
{
    stopReaderThread();
    transport_ = std::move(transport);
    clock_ = std::move(clock);
}

CQorLogCtrl& HDConnectionCtrl::log()
{
    return log_ ? *log_ : GetLogCtrl();
}

void HDConnectionCtrl::info(const QString& text)
{
    log().AddEntry(kInfoTag, text, true);
}

std::uint64_t HDConnectionCtrl::currentGeneration()
{
    std::lock_guard lock(Data);
    return Data.Generation;
}

std::unique_lock<std::mutex> HDConnectionCtrl::haltReader()
{
    Data.ReadEvent.Reset();
    Data.ReadDoneEvent.Reset();
    transport_->SetReadAborted(true);
    std::unique_lock gate(readGate_);
    transport_->SetReadAborted(false);
    // Whatever the reader thread posted for the stream that ends here is now stale.
    std::lock_guard lock(Data);
    ++Data.Generation;
    return gate;
}

void HDConnectionCtrl::stopReaderThread()
{
    if (!thread_)
        return;
    {
        std::lock_guard lock(Data);
        ++Data.Generation;
    }
    transport_->SetReadAborted(true);
    thread_->Terminate();
    transport_->SetReadAborted(false);
    thread_.reset();
}

// ---- connection and port ------------------------------------------------------------------------

bool HDConnectionCtrl::Connect()
{
    // A stream left running would keep filling the port with packets that the next commands
    // would take for their replies.
    if (thread_ && Data.ReadEvent.IsSet())
        StopStream();
    stopReaderThread();
    transport_->Close();

    std::uint32_t count = 0;
    std::int64_t platformIndex = -1;
    if (transport_->ListDevices(count) == FtStatus::Ok) {
        for (std::uint32_t index = 0; index < count; ++index) {
            if (transport_->Open(index) != FtStatus::Ok)
                continue;
            std::uint32_t deviceId = 0;
            QByteArray serialNumber;
            QByteArray description;
            if (transport_->GetDeviceInfo(deviceId, serialNumber, description) == FtStatus::Ok &&
                deviceId == kPlatformDeviceId && platformIndex < 0)
                platformIndex = index;
            transport_->Close();
        }
    }
    // Only the platform itself is opened: any other serial device would receive our commands.
    if (platformIndex < 0) {
        info(QStringLiteral("No platform device found"));
        return false;
    }
    if (!OpenDevice(static_cast<std::uint32_t>(platformIndex), Data.Device))
        return false;

    Data.ConnectionEvent.Reset();
    Data.ReadEvent.Reset();
    Data.ReadDoneEvent.Reset();
    RxEvent.Reset();
    const int status = transport_->SetEventNotification(kEventRxChar, &RxEvent);
    if (status != FtStatus::Ok) {
        info(QStringLiteral("FT_SetEventNotification failed, status = %1").arg(status));
        return false;
    }
    thread_ = std::make_unique<HDConnectionThread>(
        Data, *transport_, readGate_, [this](std::uint64_t generation) { postDone(generation); },
        [this](std::uint64_t generation) { postPacket(generation); });
    FinishedCallback = nullptr;
    return true;
}

bool HDConnectionCtrl::OpenDevice(std::uint32_t index, TFtDevice& port)
{
    transport_->Close();
    if (transport_->Open(index) != FtStatus::Ok)
        return false;
    port.BaudRateIndex = 13;
    port.WordLength = 1;
    port.StopBits = 0;
    port.Parity = 0;
    port.FlowControl = 0;
    port.XonChar = 0x11;
    port.XoffChar = 0x13;
    port.EventChar = 0;
    port.ErrorChar = 0;
    port.EventCharEnabled = 0;
    port.ErrorCharEnabled = 0;
    port.Rts = 1;
    port.Dtr = 1;
    port.ReadTimeout = 3000;
    port.WriteTimeout = 300;
    port.EventMask = 0;
    bool applied = ApplyPortSettings(port);
    if (!applied) {
        transport_->ResetPort();
        applied = ApplyPortSettings(port);
    }
    std::uint32_t modemStatus = 0;
    if (!applied || transport_->GetModemStatus(modemStatus) != FtStatus::Ok) {
        transport_->Close();
        return false;
    }
    return true;
}

bool HDConnectionCtrl::ApplyPortSettings(TFtDevice& port)
{
    if (transport_->ResetDevice() != FtStatus::Ok)
        return false;
    if (transport_->SetBaudRate(BaudRateOfIndex(port.BaudRateIndex)) != FtStatus::Ok)
        return false;
    const auto dataBits = static_cast<std::uint8_t>(port.WordLength + 7);
    const std::uint8_t stopBits = port.StopBits == 1 ? 2 : 0;
    if (transport_->SetDataCharacteristics(dataBits, stopBits, static_cast<std::uint8_t>(port.Parity)) != FtStatus::Ok)
        return false;
    std::uint16_t flow = 0x0000;
    switch (port.FlowControl) {
    case 1:
        flow = 0x0100;
        break;
    case 2:
        flow = 0x0200;
        break;
    case 3:
        flow = 0x0400;
        break;
    default:
        break;
    }
    const bool xonXoff = port.FlowControl == 3;
    if (transport_->SetFlowControl(flow, xonXoff ? port.XonChar : 0, xonXoff ? port.XoffChar : 0) != FtStatus::Ok)
        return false;
    if (transport_->SetChars(port.EventChar, port.EventCharEnabled ? 1 : 0, port.ErrorChar,
                             port.ErrorCharEnabled ? 1 : 0) != FtStatus::Ok)
        return false;
    transport_->SetEventNotification(port.EventMask, nullptr);
    transport_->SetDtr(port.Dtr != 0);
    transport_->SetRts(port.Rts != 0);
    transport_->SetTimeouts(port.ReadTimeout, port.WriteTimeout);
    transport_->Purge(kPurgeRx | kPurgeTx);
    return true;
}

bool HDConnectionCtrl::CyclePort()
{
    if (transport_->CyclePort() != FtStatus::Ok)
        return false;
    clock_->SleepMs(kCyclePortWaitMs);
    return true;
}

bool HDConnectionCtrl::GetDriverVersion(QString& text)
{
    std::uint32_t version = 0;
    const int status = transport_->GetDriverVersion(version);
    return versionText(status, version, text);
}

bool HDConnectionCtrl::GetLibraryVersion(QString& text)
{
    std::uint32_t version = 0;
    const int status = transport_->GetLibraryVersion(version);
    return versionText(status, version, text);
}

bool HDConnectionCtrl::ReadEeprom()
{
    EepromStrings strings;
    if (transport_->ReadEepromStrings(strings) != FtStatus::Ok)
        return false;
    std::lock_guard lock(Data);
    Data.Device.Manufacturer = eepromText(strings.Manufacturer, 32);
    Data.Device.ManufacturerId = eepromText(strings.ManufacturerId, 16);
    Data.Device.Description = eepromText(strings.Description, 64);
    Data.Device.SerialNumber = eepromText(strings.SerialNumber, 16);
    return true;
}

// ---- command exchanges --------------------------------------------------------------------------

std::vector<std::uint8_t> HDConnectionCtrl::BuildFrame(std::uint8_t command, const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(0x7F);
    frame.push_back(command);
    if (!payload.empty()) {
        std::uint8_t check = 0;
        for (const std::uint8_t byte : payload) {
            frame.push_back(byte);
            check ^= byte;
        }
        frame.push_back(check);
    }
    frame.push_back(0xFE);
    return frame;
}

QString HDConnectionCtrl::VersionText(std::uint16_t version)
{
    QString text;
    text += QChar(0x30 + (version >> 12));
    text += QChar('.');
    text += QChar(0x30 + ((version >> 8) & 0xF));
    text += QChar(0x30 + ((version >> 4) & 0xF));
    text += QChar(0x61 + (version & 0xF));
    return text;
}

QString HDConnectionCtrl::StatusText(std::int32_t status)
{
    static const char* const kNames[] = {"RESP_ReadOK",     "RESP_TimeOut",        "RESP_BadFrame",
                                         "RESP_FatalError", "RESP_WriteFail",      "RESP_CounterTimeOut",
                                         "RESP_WaitFailed", "RESP_WaitAbandoned"};
    if (status >= 0 && status <= RESP_WaitAbandoned)
        return QString::fromLatin1(kNames[status]);
    return QStringLiteral("FT_Status error: %1").arg(status - 4);
}

bool HDConnectionCtrl::writeFrame(const std::vector<std::uint8_t>& frame)
{
    std::uint32_t written = 0;
    const auto size = static_cast<std::uint32_t>(frame.size());
    const int status = transport_->Write(frame.data(), size, written);
    log().AddHexDump(kSentTag, frame.data(), frame.size());
    return status == FtStatus::Ok && written == size;
}

bool HDConnectionCtrl::exchange(const std::vector<std::uint8_t>& frame, std::uint32_t replyLength,
                                std::uint32_t timeoutMs)
{
    if (!writeFrame(frame))
        return false;
    return ReadReply(replyLength, timeoutMs) == RESP_ReadOK;
}

int HDConnectionCtrl::failReply(std::int32_t status, const QString& logText)
{
    LastStatus = status;
    info(logText);
    // Bytes of a late or partial reply would otherwise open the next reply and spoil it.
    transport_->Purge(kPurgeRx);
    return status;
}

int HDConnectionCtrl::ReadReply(std::uint32_t expected, std::uint32_t timeoutMs)
{
    LastReplyText.clear();
    switch (clock_->Wait(RxEvent, timeoutMs)) {
    case DeviceWaitResult::Signaled:
        break;
    case DeviceWaitResult::TimedOut:
        return failReply(RESP_TimeOut, QStringLiteral("RESP_TimeOut"));
    case DeviceWaitResult::Failed:
        return failReply(RESP_WaitFailed, QStringLiteral("RESP_WaitFailed"));
    case DeviceWaitResult::Abandoned:
        return failReply(RESP_WaitAbandoned, QStringLiteral("RESP_WaitAbandoned"));
    }

    std::uint32_t polls = 0;
    std::uint32_t queued = 0;
    int driverStatus = FtStatus::Ok;
    for (;;) {
        driverStatus = transport_->GetQueueStatus(queued);
        if (driverStatus != FtStatus::Ok || queued >= expected)
            break;
        clock_->SleepMs(1);
        if (++polls >= timeoutMs)
            break;
    }
    if (driverStatus != FtStatus::Ok) {
        const std::int32_t status = 4 + driverStatus;
        return failReply(status, QStringLiteral("_ftStatus != FT_OK, status = %1").arg(status));
    }
    if (queued < expected)
        return failReply(RESP_CounterTimeOut, QStringLiteral("RESP_CounterTimeOut"));

    // A reply never overruns the receive buffer: the excess is purged and the reply is a bad frame.
    const bool overrun = queued > Data.Buffer.size();
    const std::uint32_t toRead = overrun ? static_cast<std::uint32_t>(Data.Buffer.size()) : queued;
    std::uint32_t got = 0;
    if (transport_->Read(Data.Buffer.data(), toRead, got) != FtStatus::Ok) {
        LastStatus = RESP_FatalError;
        transport_->Purge(kPurgeRx);
        return LastStatus;
    }
    if (overrun)
        transport_->Purge(kPurgeRx);

    const std::uint8_t* reply = Data.Buffer.data();
    std::int32_t status = RESP_ReadOK;
    if (got >= 3 && (reply[0] != 0x7F || reply[1] >= 0x80))
        status = RESP_BadFrame;
    else if (got != expected || overrun)
        status = RESP_BadFrame;
    LastReplyText = hexText(reply, got);
    log().AddHexDump(kReceivedTag, reply, got);
    LastStatus = status;
    if (status != RESP_ReadOK)
        transport_->Purge(kPurgeRx);
    return status;
}

bool HDConnectionCtrl::Identify()
{
    auto gate = haltReader();
    if (!exchange(BuildFrame(kCmdIdentify), 9, kReplyTimeoutMs))
        return false;
    const std::uint8_t* reply = Data.Buffer.data();
    const auto hardware = static_cast<std::uint16_t>(reply[3] << 8 | reply[4]);
    const auto firmware = static_cast<std::uint16_t>(reply[5] << 8 | reply[6]);
    std::lock_guard lock(Data);
    Data.Device.HardwareVersionText = VersionText(hardware);
    Data.Device.FirmwareVersionText = VersionText(firmware);
    return true;
}

bool HDConnectionCtrl::Configure(std::uint16_t& frequency, std::uint8_t channelMask, std::uint8_t averaging,
                                 std::uint8_t mode)
{
    auto gate = haltReader();
    const auto p0 = static_cast<std::uint8_t>((channelMask << 4) | ((frequency >> 8) & 0x0F));
    const auto p1 = static_cast<std::uint8_t>(frequency & 0xFF);
    const auto p2 = static_cast<std::uint8_t>((mode << 4) | (averaging & 0x0F));
    transport_->Purge(kPurgeRx);
    if (!writeFrame(BuildFrame(kCmdConfigure, {p0, p1, p2, 0x00})))
        return false;
    {
        std::lock_guard lock(Data);
        Data.ActiveChannels.clear();
        for (int channel = 0; channel < kChannelCount; ++channel) {
            if (channelMask & (1 << channel))
                Data.ActiveChannels.push_back(channel);
        }
        Data.ChannelCount = static_cast<std::uint8_t>(Data.ActiveChannels.size());
        Data.SampleRate = frequency / ((averaging & 0x0F) + 1u);
    }
    if (ReadReply(5, kReplyTimeoutMs) != RESP_ReadOK)
        return false;
    std::lock_guard lock(Data);
    Data.SamplesPerPacket = Data.Buffer[2] & 0x3F;
    return true;
}

bool HDConnectionCtrl::HardwarePrecalibrate()
{
    auto gate = haltReader();
    transport_->Purge(kPurgeRx);
    if (!writeFrame(BuildFrame(kCmdPrecalibrate))) {
        LastStatus = RESP_WriteFail;
        return false;
    }
    return ReadReply(3, kPrecalibrateTimeoutMs) == RESP_ReadOK;
}

bool HDConnectionCtrl::ReadChannelStatus()
{
    auto gate = haltReader();
    transport_->Purge(kPurgeRx);
    for (std::uint8_t channel = 0; channel < kChannelCount; ++channel) {
        if (!exchange(BuildFrame(kCmdChannelStatus, {channel}), 11, kReplyTimeoutMs))
            return false;
        std::lock_guard lock(Data);
        Data.ChannelStatus[channel] = Data.Buffer[2];
    }
    return true;
}

const std::uint8_t* HDConnectionCtrl::GetChannelStatus(int channel) const
{
    if (channel < 0 || channel >= kChannelCount)
        return nullptr;
    return &Data.ChannelStatus[static_cast<std::size_t>(channel)];
}

bool HDConnectionCtrl::ReadMemory(std::uint8_t address, std::uint8_t count, std::uint8_t* destination)
{
    if (count < 1 || count > kMemoryChunk || !destination)
        return false;
    auto gate = haltReader();
    if (!exchange(BuildFrame(kCmdReadMemory, {address, count}), count + 4u, kReplyTimeoutMs))
        return false;
    std::memcpy(destination, Data.Buffer.data() + 2, count);
    return true;
}

bool HDConnectionCtrl::WriteMemory(std::uint8_t address, std::uint8_t count, const std::uint8_t* source)
{
    if (count < 1 || count > kMemoryChunk || !source)
        return false;
    auto gate = haltReader();
    std::vector<std::uint8_t> payload(count + 2u);
    payload[0] = address;
    payload[1] = count;
    std::copy_n(source, count, payload.begin() + 2);
    return exchange(BuildFrame(kCmdWriteMemory, payload), 3, kReplyTimeoutMs);
}

bool HDConnectionCtrl::ReadPlatformRecord(PlatformRecord* destination)
{
    if (!destination)
        return false;
    // Read into a scratch copy: a record half old, half new would turn samples into wrong forces.
    std::uint8_t bytes[kPlatformRecordSize];
    const bool read = forEachRecordChunk([&](std::uint8_t address, std::uint8_t count) {
        return ReadMemory(address, count, bytes + address);
    });
    if (!read)
        return false;
    std::memcpy(static_cast<void*>(destination), bytes, kPlatformRecordSize);
    return true;
}

bool HDConnectionCtrl::WritePlatformRecord(const PlatformRecord& source)
{
    std::uint8_t bytes[kPlatformRecordSize];
    std::memcpy(bytes, static_cast<const void*>(&source), kPlatformRecordSize);
    return forEachRecordChunk([&](std::uint8_t address, std::uint8_t count) {
        return WriteMemory(address, count, bytes + address);
    });
}

bool HDConnectionCtrl::StartStream()
{
    auto gate = haltReader();
    Data.SetStarted(false);
    LastStatus = RESP_ReadOK;
    transport_->Purge(kPurgeRx);
    if (!exchange(BuildFrame(kCmdStart), 3, kReplyTimeoutMs))
        return false;
    {
        std::lock_guard lock(Data);
        Data.RingIndex = -1;
        Data.PacketSize = static_cast<std::uint32_t>(Data.ChannelCount) * Data.SamplesPerPacket * 2 + 5;
        ++Data.Generation;
    }
    Data.ReadEvent.Set();
    return true;
}

bool HDConnectionCtrl::StopStream()
{
    auto gate = haltReader();
    transport_->Purge(kPurgeRx | kPurgeTx);
    if (!writeFrame(BuildFrame(kCmdStop)))
        return false;
    if (clock_->Wait(RxEvent, kStopReplyWaitMs) != DeviceWaitResult::Signaled)
        return false;
    // A pause for the unit's last bytes (nothing ever sets the connection event it once waited on).
    clock_->SleepMs(kStopPauseMs);
    for (int round = 0; round < kMaxDrainRounds; ++round) {
        std::uint32_t queued = 0;
        if (transport_->GetQueueStatus(queued) != FtStatus::Ok || queued == 0)
            break;
        const auto toRead = std::min<std::uint32_t>(queued, static_cast<std::uint32_t>(Data.Buffer.size()));
        std::uint32_t got = 0;
        if (transport_->Read(Data.Buffer.data(), toRead, got) != FtStatus::Ok)
            return false;
        if (queued == 3)
            break;
    }
    transport_->Purge(kPurgeRx);
    return true;
}

// ---- sample stream ------------------------------------------------------------------------------

bool HDConnectionCtrl::SetPacketCallback(HDPacketCallback callback)
{
    if (!thread_ || Data.ReadEvent.IsSet())
        return false;
    std::lock_guard lock(Data);
    thread_->PacketHandler = std::move(callback);
    return true;
}

bool HDConnectionCtrl::SetStartedCallback(HDStartedCallback callback)
{
    if (!thread_ || Data.ReadEvent.IsSet())
        return false;
    std::lock_guard lock(Data);
    thread_->StartedHandler = std::move(callback);
    return true;
}

bool HDConnectionCtrl::SetFinishedCallback(HDFinishedCallback callback)
{
    if (!thread_)
        return false;
    FinishedCallback = std::move(callback);
    return true;
}

bool HDConnectionCtrl::ResizeBuffers(std::uint32_t samples)
{
    std::lock_guard lock(Data);
    for (auto& channel : Data.Channels)
        channel.resize(samples, 0);
    return true;
}

bool HDConnectionCtrl::StartMeasurement(std::uint32_t ms)
{
    Data.ReadEvent.Reset();
    Data.ReadDoneEvent.Reset();
    std::uint32_t sampleRate = 0;
    {
        std::lock_guard lock(Data);
        sampleRate = Data.SampleRate;
    }
    ResizeBuffers(ms != 0 ? (ms / 1000) * sampleRate + kBufferMarginSamples : kContinuousBufferSamples);
    Data.SetWantedTime(ms);
    return StartStream();
}

HDConnectionData* HDConnectionCtrl::Measure(std::uint32_t ms)
{
    if (!StartMeasurement(ms))
        return nullptr;
    if (clock_->Wait(Data.ReadDoneEvent, ms + kMeasureGraceMs) != DeviceWaitResult::Signaled)
        return nullptr;
    return &Data;
}

void HDConnectionCtrl::OnMeasurementDone()
{
    if (!StopStream())
        info(QStringLiteral("StopMeasurement SET_ADCStop failed"));
    if (FinishedCallback && thread_) {
        // The handler may start the next measurement and so replace itself.
        const HDFinishedCallback callback = FinishedCallback;
        callback(Data);
    }
}

bool HDConnectionCtrl::GetLatestSamples(std::uint32_t& timeMs, std::uint16_t values[kChannelCount])
{
    return Data.GetLatest(timeMs, values);
}

void HDConnectionCtrl::postDone(std::uint64_t generation)
{
    MainThreadDispatcher::instance().post(aliveToken_, [this, generation] {
        if (currentGeneration() == generation)
            OnMeasurementDone();
    });
}

void HDConnectionCtrl::postPacket(std::uint64_t generation)
{
    MainThreadDispatcher::instance().post(aliveToken_, [this, generation] {
        if (currentGeneration() != generation || !thread_)
            return;
        HDPacketCallback handler;
        {
            std::lock_guard lock(Data);
            handler = thread_->PacketHandler;
        }
        if (handler)
            handler(Data);
    });
}

#include "device/CSimulatedPlatform.h"

#include "device/DeviceEvent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t kMaxQueuedBytes = 1 << 20;  // the converter's buffers overflow beyond this
constexpr double kGravity = 9.8;

std::uint8_t xorOf(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < count; ++i)
        check ^= bytes[i];
    return check;
}

// A reply frame: 7F, command, data, XOR of the data (only with data), FE.
std::vector<std::uint8_t> replyFrame(std::uint8_t command, const std::vector<std::uint8_t>& data = {})
{
    std::vector<std::uint8_t> frame(data.size() + 2);
    frame[0] = 0x7F;
    frame[1] = command;
    std::copy(data.begin(), data.end(), frame.begin() + 2);
    if (!data.empty())
        frame.push_back(xorOf(data.data(), data.size()));
    frame.push_back(0xFE);
    return frame;
}

// Length of the command frame that starts with 7F `command`, or 0 when the length byte is
// not there yet.
std::size_t commandFrameLength(const std::vector<std::uint8_t>& inbox)
{
    switch (inbox[1]) {
    case 0x03:
        return 8;
    case 0x07:
        return 5;
    case 0x09:
        return 6;
    case 0x08:
        return inbox.size() >= 4 ? inbox[3] + 6u : 0;
    default:
        return 3;
    }
}

// A small deterministic noise of -1, 0 or +1 counts.
int noiseOf(std::uint64_t sampleIndex, int channel)
{
    std::uint64_t h = sampleIndex * 4 + static_cast<std::uint64_t>(channel) + 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<int>(h % 3) - 1;
}

std::array<std::array<double, 3>, 3> inverse3(const std::array<std::array<double, 3>, 3>& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    std::array<std::array<double, 3>, 3> r{};
    if (std::abs(det) < 1e-12)
        return r;
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

}  // namespace

PlatformRecord CSimulatedPlatform::DefaultRecord()
{
    PlatformRecord record{};
    SetFixedFieldText(record.PlatformName, sizeof(record.PlatformName), QStringLiteral("Simulated platform"));
    SetFixedFieldText(record.PlatformModel, sizeof(record.PlatformModel), QStringLiteral("Osprey"));
    record.SensorCount = 4;
    record.CalibrationDate = 46000.5;
    record.CalibrationWeight = 15000;
    SetFixedFieldText(record.CalibratedBy, sizeof(record.CalibratedBy), QStringLiteral("Simulator"));
    const std::int16_t positions[4][2] = {{-215, 215}, {215, 215}, {215, -215}, {-215, -215}};
    const std::uint16_t zeros[4] = {2048, 2101, 1995, 2012};
    for (int i = 0; i < 4; ++i) {
        SensorEntry sensor{};
        sensor.X = positions[i][0];
        sensor.Y = positions[i][1];
        sensor.Slope = 0.05f;
        sensor.Intercept = -0.05f * zeros[i];
        sensor.ZeroValue = zeros[i];
        record.Sensors[i] = sensor;
    }
    return record;
}

CSimulatedPlatform::CSimulatedPlatform(std::shared_ptr<DeviceClock> clock, SimulatedPlatformOptions options)
    : clock_(std::move(clock)),
      options_(std::move(options)),
      physical_(options_.Record.value_or(DefaultRecord())),
      originUs_(clock_->NowUs())
{
    options_.SamplesPerPacket = std::clamp<std::uint8_t>(options_.SamplesPerPacket, 1, 63);
    std::memcpy(memory_.data(), static_cast<const void*>(&physical_), kPlatformRecordSize);

    // Minimum-norm split of the total force over the sensors so that the forces' centre is the
    // person's centre of pressure: share_i = (1, x_i, y_i) M^-1 (1, cx, cy), M = A A^T.
    const int count = std::clamp<int>(physical_.SensorCount, 0, 4);
    std::array<std::array<double, 3>, 3> m{};
    for (int i = 0; i < count; ++i) {
        const SensorEntry sensor = physical_.Sensors[i];
        const double a[3] = {1.0, static_cast<double>(sensor.X), static_cast<double>(sensor.Y)};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] += a[r] * a[c];
    }
    const auto inverse = inverse3(m);
    for (int i = 0; i < count; ++i) {
        const SensorEntry sensor = physical_.Sensors[i];
        const double a[3] = {1.0, static_cast<double>(sensor.X), static_cast<double>(sensor.Y)};
        for (std::size_t r = 0; r < 3; ++r) {
            double sum = 0;
            for (std::size_t c = 0; c < 3; ++c)
                sum += inverse[r][c] * a[c];
            distribution_[static_cast<std::size_t>(i)][r] = sum;
        }
    }
}

// ---- controls -----------------------------------------------------------------------------------

void CSimulatedPlatform::InjectFault(SimulatedFault fault, std::uint32_t afterCommands)
{
    std::lock_guard lock(mutex_);
    switch (fault) {
    case SimulatedFault::WrongPacketType:
        wrongPacketType_ = true;
        break;
    case SimulatedFault::RefusedWrite:
        refuseWrite_ = true;
        break;
    case SimulatedFault::Unplug:
        unplugged_ = true;
        streaming_ = false;
        changed_.notify_all();
        break;
    default:
        replyFault_ = fault;
        replyFaultDelay_ = afterCommands;
        break;
    }
}

void CSimulatedPlatform::UnplugAfterPackets(std::uint64_t packets)
{
    std::lock_guard lock(mutex_);
    unplugAfter_ = packetsSent_ + packets;
}

void CSimulatedPlatform::Replug()
{
    std::lock_guard lock(mutex_);
    unplugged_ = false;
    unplugAfter_.reset();
    // The old handle died with the unplugging; the program has to open the device again.
    open_ = false;
    rx_.clear();
    inbox_.clear();
}

void CSimulatedPlatform::SetChannelStatus(int channel, std::uint8_t status)
{
    std::lock_guard lock(mutex_);
    options_.ChannelStatus[static_cast<std::size_t>(channel & 3)] = status;
}

double CSimulatedPlatform::NowSeconds() const
{
    return static_cast<double>(clock_->NowUs() - originUs_) / 1e6;
}

void CSimulatedPlatform::CueNow(PersonAction action)
{
    person_.Cue(action, NowSeconds());
}

QByteArray CSimulatedPlatform::WrittenBytes() const
{
    std::lock_guard lock(mutex_);
    return written_;
}

void CSimulatedPlatform::ClearWrittenBytes()
{
    std::lock_guard lock(mutex_);
    written_.clear();
}

QByteArray CSimulatedPlatform::ForeignBytes() const
{
    std::lock_guard lock(mutex_);
    return foreign_;
}

QByteArray CSimulatedPlatform::Memory(std::uint8_t address, std::uint8_t count) const
{
    std::lock_guard lock(mutex_);
    QByteArray bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.append(static_cast<char>(memory_[(address + i) & 0xFF]));
    return bytes;
}

std::uint64_t CSimulatedPlatform::PacketsSent() const
{
    std::lock_guard lock(mutex_);
    return packetsSent_;
}

bool CSimulatedPlatform::IsStreaming() const
{
    std::lock_guard lock(mutex_);
    return streaming_;
}

std::int64_t CSimulatedPlatform::OpenedIndex() const
{
    std::lock_guard lock(mutex_);
    return openedIndex_;
}

std::uint32_t CSimulatedPlatform::BaudRate() const
{
    std::lock_guard lock(mutex_);
    return baud_;
}

std::uint32_t CSimulatedPlatform::StreamSampleRate() const
{
    std::lock_guard lock(mutex_);
    return rate_;
}

double CSimulatedPlatform::StreamStartSeconds() const
{
    std::lock_guard lock(mutex_);
    return static_cast<double>(streamStartUs_ - originUs_) / 1e6;
}

std::uint16_t CSimulatedPlatform::RawSample(std::uint64_t sampleIndex, int channel) const
{
    std::lock_guard lock(mutex_);
    return rawSampleLocked(sampleIndex, channel);
}

// ---- the person's forces ------------------------------------------------------------------------

void CSimulatedPlatform::sampleSetLocked(std::uint64_t sampleIndex, std::array<std::uint16_t, 4>& raw) const
{
    raw.fill(0);
    if (rate_ == 0)
        return;
    const double atUs = static_cast<double>(streamStartUs_) + static_cast<double>(sampleIndex) * 1e6 / rate_;
    const SimulatedPerson::Posture posture = person_.At((atUs - static_cast<double>(originUs_)) / 1e6);
    const double totalForce = posture.WeightGrams * 0.001 * kGravity;
    const int count = std::clamp<int>(physical_.SensorCount, 0, 4);
    for (int i = 0; i < count; ++i) {
        const auto& share = distribution_[static_cast<std::size_t>(i)];
        const double force = totalForce * (share[0] + share[1] * posture.CopX + share[2] * posture.CopY);
        const SensorEntry sensor = physical_.Sensors[i];
        const double slope = sensor.Slope > 0 ? static_cast<double>(sensor.Slope) : 1.0;
        const double counts = sensor.ZeroValue + std::max(0.0, force) / slope + noiseOf(sampleIndex, i);
        raw[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::clamp(std::lround(counts), 0L, 65535L));
    }
}

std::uint16_t CSimulatedPlatform::rawSampleLocked(std::uint64_t sampleIndex, int channel) const
{
    std::array<std::uint16_t, 4> raw{};
    sampleSetLocked(sampleIndex, raw);
    return raw[static_cast<std::size_t>(channel & 3)];
}

// ---- the stream ---------------------------------------------------------------------------------

std::int64_t CSimulatedPlatform::packetDueUsLocked(std::uint64_t packet) const
{
    const auto samples = static_cast<std::int64_t>((packet + 1) * options_.SamplesPerPacket);
    return streamStartUs_ + samples * 1000000 / static_cast<std::int64_t>(rate_);
}

void CSimulatedPlatform::pumpStreamLocked(std::int64_t nowUs)
{
    while (streaming_ && !unplugged_ && rate_ != 0 && packetDueUsLocked(streamPacket_) <= nowUs) {
        emitPacketLocked();
        if (unplugAfter_ && packetsSent_ >= *unplugAfter_) {
            unplugged_ = true;
            streaming_ = false;
            unplugAfter_.reset();
            changed_.notify_all();
        }
    }
}

void CSimulatedPlatform::emitPacketLocked()
{
    std::vector<int> channels;
    for (int c = 0; c < 4; ++c) {
        if (channelMask_ & (1 << c))
            channels.push_back(c);
    }
    const std::uint8_t setsPerPacket = options_.SamplesPerPacket;
    std::vector<std::uint8_t> packet;
    packet.reserve(5 + 2 * channels.size() * setsPerPacket);
    packet.push_back(0x7F);
    packet.push_back(wrongPacketType_ ? 0x05 : 0x06);
    wrongPacketType_ = false;
    packet.push_back(static_cast<std::uint8_t>(streamPacket_));
    std::array<std::uint16_t, 4> raw{};
    for (std::uint64_t set = 0; set < setsPerPacket; ++set) {
        sampleSetLocked(streamPacket_ * setsPerPacket + set, raw);
        for (const int c : channels) {
            packet.push_back(static_cast<std::uint8_t>(raw[static_cast<std::size_t>(c)] >> 8));
            packet.push_back(static_cast<std::uint8_t>(raw[static_cast<std::size_t>(c)] & 0xFF));
        }
    }
    packet.push_back(xorOf(packet.data() + 3, packet.size() - 3));
    packet.push_back(0xFE);
    ++streamPacket_;
    ++packetsSent_;
    if (open_)
        appendLocked(packet.data(), packet.size());
}

void CSimulatedPlatform::appendLocked(const std::uint8_t* bytes, std::size_t count)
{
    if (rx_.size() + count > kMaxQueuedBytes)
        return;
    rx_.insert(rx_.end(), bytes, bytes + count);
    if (rxEvent_ && (eventMask_ & kEventRxChar))
        rxEvent_->Set();
    changed_.notify_all();
}

// ---- commands -----------------------------------------------------------------------------------

bool CSimulatedPlatform::isPlatformOpenLocked() const
{
    return open_ && openedIndex_ >= 0 && static_cast<std::size_t>(openedIndex_) < options_.DeviceIds.size() &&
           options_.DeviceIds[static_cast<std::size_t>(openedIndex_)] == kPlatformDeviceId;
}

void CSimulatedPlatform::handleInboxLocked()
{
    while (inbox_.size() >= 2) {
        if (inbox_[0] != 0x7F) {
            inbox_.erase(inbox_.begin());
            continue;
        }
        const std::size_t length = commandFrameLength(inbox_);
        if (length == 0 || inbox_.size() < length)
            return;
        std::vector<std::uint8_t> frame(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
        const bool hasPayload = length > 3;
        const bool valid = frame.back() == 0xFE &&
                           (!hasPayload || xorOf(frame.data() + 2, length - 4) == frame[length - 2]);
        if (!valid) {
            // Not a frame after all: look for the next start byte.
            inbox_.erase(inbox_.begin());
            continue;
        }
        inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
        frameFault_.reset();
        if (replyFault_ && replyFaultDelay_ > 0) {
            --replyFaultDelay_;
        } else if (replyFault_) {
            frameFault_ = replyFault_;
            replyFault_.reset();
        }
        if (frameFault_ == SimulatedFault::NoReply)
            continue;
        executeFrameLocked(frame);
        frameFault_.reset();
    }
}

void CSimulatedPlatform::executeFrameLocked(const std::vector<std::uint8_t>& frame)
{
    const std::uint8_t command = frame[1];
    switch (command) {
    case 0x01: {
        const std::uint16_t hw = options_.HardwareVersion;
        const std::uint16_t fw = options_.FirmwareVersion;
        replyLocked(replyFrame(0x01, {options_.DeviceKind, static_cast<std::uint8_t>(hw >> 8),
                                      static_cast<std::uint8_t>(hw & 0xFF), static_cast<std::uint8_t>(fw >> 8),
                                      static_cast<std::uint8_t>(fw & 0xFF)}));
        break;
    }
    case 0x03: {
        channelMask_ = frame[2] >> 4;
        const auto frequency = static_cast<std::uint32_t>((frame[2] & 0x0F) << 8 | frame[3]);
        const std::uint32_t averaging = frame[4] & 0x0F;
        rate_ = frequency / (averaging + 1);
        replyLocked(replyFrame(0x03, {static_cast<std::uint8_t>(0xC0 | options_.SamplesPerPacket)}));
        break;
    }
    case 0x04:
        replyLocked(replyFrame(0x04));
        streaming_ = rate_ != 0 && channelMask_ != 0;
        streamStartUs_ = clock_->NowUs();
        streamPacket_ = 0;
        break;
    case 0x05:
        pumpStreamLocked(clock_->NowUs());
        streaming_ = false;
        replyLocked(replyFrame(0x05));
        break;
    case 0x07: {
        const std::uint8_t channel = frame[2] & 3;
        replyLocked(replyFrame(0x07, {options_.ChannelStatus[channel], 0x00, 0x12, 0x34, 0x00, 0x56, 0x78}));
        break;
    }
    case 0x08: {
        const std::uint8_t address = frame[2];
        const std::uint8_t count = frame[3];
        for (std::size_t i = 0; i < count; ++i)
            memory_[(address + i) & 0xFF] = frame[4 + i];
        replyLocked(replyFrame(0x08));
        break;
    }
    case 0x09: {
        const std::uint8_t address = frame[2];
        const std::uint8_t count = frame[3];
        std::vector<std::uint8_t> data;
        for (std::size_t i = 0; i < count; ++i)
            data.push_back(memory_[(address + i) & 0xFF]);
        replyLocked(replyFrame(0x09, data));
        break;
    }
    case 0x0A:
        replyLocked(replyFrame(0x0A));
        break;
    default:
        break;  // commands the unit does not know get no answer
    }
}

void CSimulatedPlatform::replyLocked(std::vector<std::uint8_t> reply)
{
    if (frameFault_) {
        switch (*frameFault_) {
        case SimulatedFault::ShortReply:
            reply.pop_back();
            break;
        case SimulatedFault::BadHeader:
            reply[0] = 0x7E;
            break;
        case SimulatedFault::ExtraBytes:
            reply.push_back(0xAA);
            reply.push_back(0x55);
            break;
        default:
            break;
        }
        frameFault_.reset();
    }
    // Packets due before the command went out arrive before its reply.
    pumpStreamLocked(clock_->NowUs());
    appendLocked(reply.data(), reply.size());
}

// ---- IDeviceTransport ---------------------------------------------------------------------------

int CSimulatedPlatform::handleStatusLocked() const
{
    if (unplugged_)
        return FtStatus::IoError;
    if (!open_)
        return FtStatus::InvalidHandle;
    return FtStatus::Ok;
}

int CSimulatedPlatform::ListDevices(std::uint32_t& count)
{
    std::lock_guard lock(mutex_);
    count = unplugged_ ? 0 : static_cast<std::uint32_t>(options_.DeviceIds.size());
    return FtStatus::Ok;
}

int CSimulatedPlatform::Open(std::uint32_t index)
{
    std::lock_guard lock(mutex_);
    if (unplugged_ || index >= options_.DeviceIds.size())
        return FtStatus::DeviceNotFound;
    open_ = true;
    openedIndex_ = index;
    rx_.clear();
    inbox_.clear();
    return FtStatus::Ok;
}

int CSimulatedPlatform::Close()
{
    std::lock_guard lock(mutex_);
    if (!open_)
        return FtStatus::InvalidHandle;
    open_ = false;
    rxEvent_ = nullptr;
    rx_.clear();
    changed_.notify_all();
    return FtStatus::Ok;
}

int CSimulatedPlatform::GetDeviceInfo(std::uint32_t& deviceId, QByteArray& serialNumber, QByteArray& description)
{
    std::lock_guard lock(mutex_);
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    deviceId = options_.DeviceIds[static_cast<std::size_t>(openedIndex_)];
    serialNumber = options_.Eeprom.SerialNumber;
    description = options_.Eeprom.Description;
    return FtStatus::Ok;
}

int CSimulatedPlatform::ResetDevice()
{
    std::lock_guard lock(mutex_);
    return handleStatusLocked();
}

int CSimulatedPlatform::SetBaudRate(std::uint32_t baud)
{
    std::lock_guard lock(mutex_);
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    baud_ = baud;
    return FtStatus::Ok;
}

int CSimulatedPlatform::SetDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t)
{
    std::lock_guard lock(mutex_);
    return handleStatusLocked();
}

int CSimulatedPlatform::SetFlowControl(std::uint16_t, std::uint8_t, std::uint8_t)
{
    std::lock_guard lock(mutex_);
    return handleStatusLocked();
}

int CSimulatedPlatform::SetChars(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t)
{
    std::lock_guard lock(mutex_);
    return handleStatusLocked();
}

int CSimulatedPlatform::SetDtr(bool)
{
    std::lock_guard lock(mutex_);
    return handleStatusLocked();
}

int CSimulatedPlatform::SetRts(bool)
{
    std::lock_guard lock(mutex_);
    return handleStatusLocked();
}

int CSimulatedPlatform::SetTimeouts(std::uint32_t readMs, std::uint32_t)
{
    std::lock_guard lock(mutex_);
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    readTimeoutMs_ = readMs;
    return FtStatus::Ok;
}

int CSimulatedPlatform::GetModemStatus(std::uint32_t& status)
{
    std::lock_guard lock(mutex_);
    status = 0x30;  // CTS and DSR on
    return handleStatusLocked();
}

int CSimulatedPlatform::SetEventNotification(std::uint32_t mask, DeviceEvent* event)
{
    std::lock_guard lock(mutex_);
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    eventMask_ = mask;
    rxEvent_ = event;
    return FtStatus::Ok;
}

int CSimulatedPlatform::Purge(std::uint32_t mask)
{
    std::lock_guard lock(mutex_);
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    if (mask & kPurgeRx) {
        pumpStreamLocked(clock_->NowUs());
        rx_.clear();
    }
    if (mask & kPurgeTx)
        inbox_.clear();
    return FtStatus::Ok;
}

int CSimulatedPlatform::Write(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t& written)
{
    std::lock_guard lock(mutex_);
    written = 0;
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    if (refuseWrite_) {
        refuseWrite_ = false;
        return FtStatus::FailedToWriteDevice;
    }
    written = count;
    if (!isPlatformOpenLocked()) {
        foreign_.append(reinterpret_cast<const char*>(bytes), count);
        return FtStatus::Ok;
    }
    written_.append(reinterpret_cast<const char*>(bytes), count);
    inbox_.insert(inbox_.end(), bytes, bytes + count);
    handleInboxLocked();
    return FtStatus::Ok;
}

int CSimulatedPlatform::Read(std::uint8_t* bytes, std::uint32_t count, std::uint32_t& got)
{
    std::unique_lock lock(mutex_);
    got = 0;
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    const std::int64_t deadline = clock_->NowUs() + static_cast<std::int64_t>(readTimeoutMs_) * 1000;
    for (;;) {
        const std::int64_t now = clock_->NowUs();
        pumpStreamLocked(now);
        if (unplugged_)
            return FtStatus::IoError;
        if (!open_)
            return FtStatus::InvalidHandle;
        if (rx_.size() >= count || readAborted_ || now >= deadline)
            break;
        std::int64_t wake = deadline;
        if (streaming_ && rate_ != 0)
            wake = std::min(wake, packetDueUsLocked(streamPacket_));
        clock_->WaitUntilUs(lock, changed_, wake);
    }
    const std::size_t take = std::min<std::size_t>(count, rx_.size());
    std::copy_n(rx_.begin(), take, bytes);
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(take));
    got = static_cast<std::uint32_t>(take);
    return FtStatus::Ok;
}

int CSimulatedPlatform::GetQueueStatus(std::uint32_t& queued)
{
    std::lock_guard lock(mutex_);
    queued = 0;
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    pumpStreamLocked(clock_->NowUs());
    if (unplugged_)
        return FtStatus::IoError;
    queued = static_cast<std::uint32_t>(rx_.size());
    return FtStatus::Ok;
}

void CSimulatedPlatform::SetReadAborted(bool aborted)
{
    {
        std::lock_guard lock(mutex_);
        readAborted_ = aborted;
    }
    changed_.notify_all();
}

int CSimulatedPlatform::ReadEepromStrings(EepromStrings& strings)
{
    std::lock_guard lock(mutex_);
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    strings = options_.Eeprom;
    return FtStatus::Ok;
}

int CSimulatedPlatform::ResetPort()
{
    std::lock_guard lock(mutex_);
    return handleStatusLocked();
}

int CSimulatedPlatform::CyclePort()
{
    std::lock_guard lock(mutex_);
    if (const int status = handleStatusLocked(); status != FtStatus::Ok)
        return status;
    // Re-enumeration resets the unit and invalidates the handle.
    open_ = false;
    streaming_ = false;
    rx_.clear();
    inbox_.clear();
    changed_.notify_all();
    return FtStatus::Ok;
}

int CSimulatedPlatform::GetDriverVersion(std::uint32_t& version)
{
    std::lock_guard lock(mutex_);
    version = 0x00020812;
    return handleStatusLocked();
}

int CSimulatedPlatform::GetLibraryVersion(std::uint32_t& version)
{
    version = 0x00030215;
    return FtStatus::Ok;
}

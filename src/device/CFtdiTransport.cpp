#include "device/CFtdiTransport.h"

#include "device/DeviceEvent.h"

#include <ftdi.h>
#include <libusb.h>

#include <chrono>

namespace {

constexpr int kVendorId = static_cast<int>(kPlatformDeviceId >> 16);
constexpr int kProductId = static_cast<int>(kPlatformDeviceId & 0xFFFF);
// Short USB reads keep the I/O thread responsive and leave room for writes between them.
constexpr int kUsbReadTimeoutMs = 20;
constexpr unsigned char kLatencyMs = 2;
constexpr int kUsbChunk = 4096;

}  // namespace

CFtdiTransport::CFtdiTransport() = default;

CFtdiTransport::~CFtdiTransport()
{
    Close();
    if (context_)
        ftdi_free(context_);
}

bool CFtdiTransport::ensureContext()
{
    if (!context_)
        context_ = ftdi_new();
    return context_ != nullptr;
}

int CFtdiTransport::usbCall(int result) const
{
    if (!open_)
        return FtStatus::InvalidHandle;
    return result < 0 ? FtStatus::IoError : FtStatus::Ok;
}

int CFtdiTransport::ListDevices(std::uint32_t& count)
{
    count = 0;
    if (!ensureContext())
        return FtStatus::InsufficientResources;
    std::lock_guard usb(usbMutex_);
    ftdi_device_list* list = nullptr;
    const int found = ftdi_usb_find_all(context_, &list, kVendorId, kProductId);
    if (list)
        ftdi_list_free(&list);
    if (found < 0)
        return FtStatus::OtherError;
    count = static_cast<std::uint32_t>(found);
    return FtStatus::Ok;
}

int CFtdiTransport::Open(std::uint32_t index)
{
    Close();
    if (!ensureContext())
        return FtStatus::InsufficientResources;
    {
        std::lock_guard usb(usbMutex_);
        if (ftdi_usb_open_desc_index(context_, kVendorId, kProductId, nullptr, nullptr, index) < 0)
            return FtStatus::DeviceNotOpened;
        context_->usb_read_timeout = kUsbReadTimeoutMs;
        ftdi_set_latency_timer(context_, kLatencyMs);
    }
    open_ = true;
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
        deviceLost_ = false;
    }
    startIoThread();
    return FtStatus::Ok;
}

int CFtdiTransport::Close()
{
    if (!open_)
        return FtStatus::InvalidHandle;
    stopIoThread();
    {
        std::lock_guard usb(usbMutex_);
        ftdi_usb_close(context_);
    }
    open_ = false;
    std::lock_guard lock(queueMutex_);
    queue_.clear();
    rxEvent_ = nullptr;
    return FtStatus::Ok;
}

int CFtdiTransport::GetDeviceInfo(std::uint32_t& deviceId, QByteArray& serialNumber, QByteArray& description)
{
    if (!open_)
        return FtStatus::InvalidHandle;
    std::lock_guard usb(usbMutex_);
    libusb_device* device = libusb_get_device(context_->usb_dev);
    libusb_device_descriptor descriptor{};
    if (!device || libusb_get_device_descriptor(device, &descriptor) < 0)
        return FtStatus::IoError;
    deviceId = static_cast<std::uint32_t>(descriptor.idVendor) << 16 | descriptor.idProduct;
    char serial[64] = {};
    char text[128] = {};
    ftdi_usb_get_strings2(context_, device, nullptr, 0, text, sizeof(text), serial, sizeof(serial));
    serialNumber = QByteArray(serial);
    description = QByteArray(text);
    return FtStatus::Ok;
}

int CFtdiTransport::ResetDevice()
{
    std::lock_guard usb(usbMutex_);
    return usbCall(open_ ? ftdi_usb_reset(context_) : -1);
}

int CFtdiTransport::SetBaudRate(std::uint32_t baud)
{
    std::lock_guard usb(usbMutex_);
    return usbCall(open_ ? ftdi_set_baudrate(context_, static_cast<int>(baud)) : -1);
}

int CFtdiTransport::SetDataCharacteristics(std::uint8_t dataBits, std::uint8_t stopBits, std::uint8_t parity)
{
    if (parity > 4 || (dataBits != 7 && dataBits != 8))
        return FtStatus::InvalidParameter;
    std::lock_guard usb(usbMutex_);
    const auto bits = dataBits == 7 ? BITS_7 : BITS_8;
    const auto stop = stopBits == 2 ? STOP_BIT_2 : (stopBits == 1 ? STOP_BIT_15 : STOP_BIT_1);
    return usbCall(open_ ? ftdi_set_line_property(context_, bits, stop, static_cast<ftdi_parity_type>(parity)) : -1);
}

int CFtdiTransport::SetFlowControl(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff)
{
    std::lock_guard usb(usbMutex_);
    if (!open_)
        return FtStatus::InvalidHandle;
    if (mode == SIO_XON_XOFF_HS)
        return usbCall(ftdi_setflowctrl_xonxoff(context_, xon, xoff));
    return usbCall(ftdi_setflowctrl(context_, mode));
}

int CFtdiTransport::SetChars(std::uint8_t eventChar, std::uint8_t eventEnabled, std::uint8_t errorChar,
                             std::uint8_t errorEnabled)
{
    std::lock_guard usb(usbMutex_);
    if (!open_)
        return FtStatus::InvalidHandle;
    if (ftdi_set_event_char(context_, eventChar, eventEnabled) < 0)
        return FtStatus::IoError;
    return usbCall(ftdi_set_error_char(context_, errorChar, errorEnabled));
}

int CFtdiTransport::SetDtr(bool on)
{
    std::lock_guard usb(usbMutex_);
    return usbCall(open_ ? ftdi_setdtr(context_, on ? 1 : 0) : -1);
}

int CFtdiTransport::SetRts(bool on)
{
    std::lock_guard usb(usbMutex_);
    return usbCall(open_ ? ftdi_setrts(context_, on ? 1 : 0) : -1);
}

int CFtdiTransport::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs)
{
    if (!open_)
        return FtStatus::InvalidHandle;
    {
        std::lock_guard usb(usbMutex_);
        context_->usb_write_timeout = static_cast<int>(writeMs);
    }
    std::lock_guard lock(queueMutex_);
    readTimeoutMs_ = readMs;
    return FtStatus::Ok;
}

int CFtdiTransport::GetModemStatus(std::uint32_t& status)
{
    std::lock_guard usb(usbMutex_);
    unsigned short modem = 0;
    const int result = usbCall(open_ ? ftdi_poll_modem_status(context_, &modem) : -1);
    status = modem;
    return result;
}

int CFtdiTransport::SetEventNotification(std::uint32_t mask, DeviceEvent* event)
{
    if (!open_)
        return FtStatus::InvalidHandle;
    std::lock_guard lock(queueMutex_);
    eventMask_ = mask;
    rxEvent_ = event;
    return FtStatus::Ok;
}

int CFtdiTransport::Purge(std::uint32_t mask)
{
    if (!open_)
        return FtStatus::InvalidHandle;
    std::lock_guard usb(usbMutex_);
    if (mask & kPurgeRx) {
        ftdi_tciflush(context_);
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    if (mask & kPurgeTx)
        ftdi_tcoflush(context_);
    return FtStatus::Ok;
}

int CFtdiTransport::Write(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t& written)
{
    written = 0;
    if (!open_)
        return FtStatus::InvalidHandle;
    std::lock_guard usb(usbMutex_);
    const int result = ftdi_write_data(context_, bytes, static_cast<int>(count));
    if (result < 0)
        return FtStatus::IoError;
    written = static_cast<std::uint32_t>(result);
    return FtStatus::Ok;
}

int CFtdiTransport::Read(std::uint8_t* bytes, std::uint32_t count, std::uint32_t& got)
{
    got = 0;
    if (!open_)
        return FtStatus::InvalidHandle;
    std::unique_lock lock(queueMutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs_);
    arrived_.wait_until(lock, deadline, [&] { return queue_.size() >= count || deviceLost_ || readAborted_; });
    if (deviceLost_ && queue_.empty())
        return FtStatus::IoError;
    const std::size_t take = std::min<std::size_t>(count, queue_.size());
    std::copy_n(queue_.begin(), take, bytes);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
    got = static_cast<std::uint32_t>(take);
    return FtStatus::Ok;
}

int CFtdiTransport::GetQueueStatus(std::uint32_t& queued)
{
    queued = 0;
    if (!open_)
        return FtStatus::InvalidHandle;
    std::lock_guard lock(queueMutex_);
    if (deviceLost_)
        return FtStatus::IoError;
    queued = static_cast<std::uint32_t>(queue_.size());
    return FtStatus::Ok;
}

void CFtdiTransport::SetReadAborted(bool aborted)
{
    {
        std::lock_guard lock(queueMutex_);
        readAborted_ = aborted;
    }
    arrived_.notify_all();
}

int CFtdiTransport::ReadEepromStrings(EepromStrings& strings)
{
    if (!open_)
        return FtStatus::InvalidHandle;
    std::lock_guard usb(usbMutex_);
    libusb_device* device = libusb_get_device(context_->usb_dev);
    char manufacturer[32] = {};
    char description[64] = {};
    char serial[16] = {};
    if (!device || ftdi_usb_get_strings2(context_, device, manufacturer, sizeof(manufacturer), description,
                                         sizeof(description), serial, sizeof(serial)) < 0)
        return FtStatus::IoError;
    strings.Manufacturer = QByteArray(manufacturer);
    strings.ManufacturerId.clear();
    strings.Description = QByteArray(description);
    strings.SerialNumber = QByteArray(serial);
    return FtStatus::Ok;
}

int CFtdiTransport::ResetPort()
{
    std::lock_guard usb(usbMutex_);
    return usbCall(open_ ? ftdi_usb_reset(context_) : -1);
}

int CFtdiTransport::CyclePort()
{
    if (!open_)
        return FtStatus::InvalidHandle;
    int result = 0;
    {
        std::lock_guard usb(usbMutex_);
        result = libusb_reset_device(context_->usb_dev);
    }
    // The device re-enumerates: the handle is gone either way and the caller connects again.
    Close();
    return result == 0 || result == LIBUSB_ERROR_NOT_FOUND ? FtStatus::Ok : FtStatus::IoError;
}

int CFtdiTransport::GetDriverVersion(std::uint32_t& version)
{
    if (!open_)
        return FtStatus::InvalidHandle;
    const libusb_version* usb = libusb_get_version();
    version = static_cast<std::uint32_t>(usb->major) << 16 | static_cast<std::uint32_t>(usb->minor) << 8 | usb->micro;
    return FtStatus::Ok;
}

int CFtdiTransport::GetLibraryVersion(std::uint32_t& version)
{
    const ftdi_version_info info = ftdi_get_library_version();
    version = static_cast<std::uint32_t>(info.major) << 16 | static_cast<std::uint32_t>(info.minor) << 8 |
              static_cast<std::uint32_t>(info.micro);
    return FtStatus::Ok;
}

void CFtdiTransport::startIoThread()
{
    stopIo_.store(false);
    ioThread_ = std::thread([this] { drainUsb(); });
}

void CFtdiTransport::stopIoThread()
{
    stopIo_.store(true);
    if (ioThread_.joinable())
        ioThread_.join();
}

void CFtdiTransport::drainUsb()
{
    std::uint8_t chunk[kUsbChunk];
    while (!stopIo_.load()) {
        int result = 0;
        {
            // The bytes are queued before the USB lock is let go, so that a purge never runs between
            // reading them and queueing them (they would outlive the purge and spoil the next reply).
            std::lock_guard usb(usbMutex_);
            result = ftdi_read_data(context_, chunk, kUsbChunk);
            std::lock_guard lock(queueMutex_);
            if (result < 0) {
                deviceLost_ = true;
            } else if (result > 0) {
                queue_.insert(queue_.end(), chunk, chunk + result);
                if (rxEvent_ && (eventMask_ & kEventRxChar))
                    rxEvent_->Set();
            }
        }
        if (result != 0)
            arrived_.notify_all();
        if (result < 0)
            return;
        if (result == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

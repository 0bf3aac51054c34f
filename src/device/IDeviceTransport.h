#pragma once

#include <QByteArray>
#include <cstdint>

class DeviceEvent;

// Status values of the USB serial driver; 0 is success. The link stores a failing driver status
// increased by 4 as its reply status, so the numbers matter.
namespace FtStatus {
constexpr int Ok = 0;
constexpr int InvalidHandle = 1;
constexpr int DeviceNotFound = 2;
constexpr int DeviceNotOpened = 3;
constexpr int IoError = 4;
constexpr int InsufficientResources = 5;
constexpr int InvalidParameter = 6;
constexpr int FailedToWriteDevice = 10;
constexpr int OtherError = 18;
}  // namespace FtStatus

// Purge masks.
constexpr std::uint32_t kPurgeRx = 1;
constexpr std::uint32_t kPurgeTx = 2;
// Event mask: characters received.
constexpr std::uint32_t kEventRxChar = 1;

// The USB device id of the platform's data-acquisition unit: vendor 0x242A, product 0xF358.
constexpr std::uint32_t kPlatformDeviceId = 0x242AF358;

// The texts kept in the USB serial converter's EEPROM.
struct EepromStrings {
    QByteArray Manufacturer;
    QByteArray ManufacturerId;
    QByteArray Description;
    QByteArray SerialNumber;
};

// The USB serial link below the platform connection: a real converter (libftdi1) or the simulated
// platform. The transport holds at most one open device. Every call returns a driver status.
class IDeviceTransport {
public:
    virtual ~IDeviceTransport() = default;

    virtual int ListDevices(std::uint32_t& count) = 0;
    virtual int Open(std::uint32_t index) = 0;
    virtual int Close() = 0;
    // Of the open device: vendor << 16 | product.
    virtual int GetDeviceInfo(std::uint32_t& deviceId, QByteArray& serialNumber, QByteArray& description) = 0;

    virtual int ResetDevice() = 0;
    virtual int SetBaudRate(std::uint32_t baud) = 0;
    virtual int SetDataCharacteristics(std::uint8_t dataBits, std::uint8_t stopBits, std::uint8_t parity) = 0;
    virtual int SetFlowControl(std::uint16_t mode, std::uint8_t xon, std::uint8_t xoff) = 0;
    virtual int SetChars(std::uint8_t eventChar, std::uint8_t eventEnabled, std::uint8_t errorChar,
                         std::uint8_t errorEnabled) = 0;
    virtual int SetDtr(bool on) = 0;
    virtual int SetRts(bool on) = 0;
    virtual int SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual int GetModemStatus(std::uint32_t& status) = 0;
    // `event` is set whenever bytes arrive (mask kEventRxChar); null stops the notification.
    virtual int SetEventNotification(std::uint32_t mask, DeviceEvent* event) = 0;
    virtual int Purge(std::uint32_t mask) = 0;

    virtual int Write(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t& written) = 0;
    // Waits up to the read time-out for `count` bytes; `got` may be less after the time-out or abort.
    virtual int Read(std::uint8_t* bytes, std::uint32_t count, std::uint32_t& got) = 0;
    virtual int GetQueueStatus(std::uint32_t& queued) = 0;
    // While set, a read (running or new) returns at once with what is queued.
    virtual void SetReadAborted(bool aborted) = 0;

    virtual int ReadEepromStrings(EepromStrings& strings) = 0;
    virtual int ResetPort() = 0;
    virtual int CyclePort() = 0;
    virtual int GetDriverVersion(std::uint32_t& version) = 0;
    virtual int GetLibraryVersion(std::uint32_t& version) = 0;
};

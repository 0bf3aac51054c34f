#pragma once

#include "device/IDeviceTransport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

struct ftdi_context;
struct ftdi_device_list;

// The platform's USB serial converter through libftdi1. Only devices with the platform's vendor
// and product ids are listed, so nothing else is ever opened or written to. An I/O thread drains
// the USB endpoint into a byte queue, which gives the driver's "bytes queued" and arrival event.
// Access without root needs the udev rule shipped in data/99-balance-platform.rules.
class CFtdiTransport final : public IDeviceTransport {
public:
    CFtdiTransport();
    ~CFtdiTransport() override;
    CFtdiTransport(const CFtdiTransport&) = delete;
    CFtdiTransport& operator=(const CFtdiTransport&) = delete;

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
    bool ensureContext();
    int usbCall(int result) const;
    void startIoThread();
    void stopIoThread();
    void drainUsb();

    ftdi_context* context_ = nullptr;
    std::atomic<bool> open_{false};
    // Serialises libftdi calls on the context between the I/O thread and the caller.
    std::mutex usbMutex_;

    std::mutex queueMutex_;
    std::condition_variable arrived_;
    std::deque<std::uint8_t> queue_;
    DeviceEvent* rxEvent_ = nullptr;
    std::uint32_t eventMask_ = 0;
    bool deviceLost_ = false;
    bool readAborted_ = false;
    std::uint32_t readTimeoutMs_ = 3000;

    std::atomic<bool> stopIo_{false};
    std::thread ioThread_;
};

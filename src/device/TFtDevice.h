#pragma once

#include <QString>
#include <cstdint>

// The serial port settings of the platform link, the versions the unit reports and the texts of
// the USB converter's EEPROM. Filled with the link's values when the port is opened.
struct TFtDevice {
    std::int32_t BaudRateIndex = 0;
    std::int32_t WordLength = 0;  // data bits minus 7
    std::int32_t StopBits = 0;  // 0 = one, 1 = two
    std::int32_t Parity = 0;  // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::int32_t FlowControl = 0;  // 0 none, 1 RTS/CTS, 2 DTR/DSR, 3 XON/XOFF
    std::uint8_t XonChar = 0;
    std::uint8_t XoffChar = 0;
    std::uint8_t EventChar = 0;
    std::uint8_t ErrorChar = 0;
    std::int32_t EventCharEnabled = 0;
    std::int32_t ErrorCharEnabled = 0;
    std::int32_t Rts = 0;
    std::int32_t Dtr = 0;
    std::uint32_t ReadTimeout = 0;  // ms
    std::uint32_t WriteTimeout = 0;  // ms
    std::uint32_t EventMask = 0;
    QString FirmwareVersionText;
    QString HardwareVersionText;
    QString Manufacturer;
    QString ManufacturerId;
    QString Description;
    QString SerialNumber;
};

// Baud rate of a port record's index; 115200 for an index outside the table.
std::uint32_t BaudRateOfIndex(std::int32_t index);

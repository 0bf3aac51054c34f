#include "device/TFtDevice.h"

#include <array>

std::uint32_t BaudRateOfIndex(std::int32_t index)
{
    static constexpr std::array<std::uint32_t, 14> kRates = {300,   600,   1200,  2400,   4800,   9600,   14400,
                                                             19200, 38400, 57600, 115200, 230400, 460800, 921600};
    if (index < 0 || index >= static_cast<std::int32_t>(kRates.size()))
        return 115200;
    return kRates[static_cast<std::size_t>(index)];
}

#pragma once

#include "core/CQorSettings.h"

#include <cstdint>

// The settings of the balance program: the common settings and the two options of the tests.
class CQorBSettings : public CQorSettings {
public:
    bool SetDefaultProtocolID(std::int32_t id);
    // Keeps the low 8 bits, as the field is one byte wide.
    bool SetPreparationTestTime(std::uint8_t seconds);

    std::int32_t DefaultProtocolID = 0;
    std::uint8_t PreparationTestTime = 0;  // seconds
};

// The process's one settings record, built with its defaults on the first call. Used from the
// main thread; analysis threads only read it.
CQorBSettings& GetBSettings();

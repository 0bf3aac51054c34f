#pragma once

#include <cstdint>

// A date-time as a count of days since 30 December 1899, local time; the fraction is the time of day.
using TDateTime = double;

// A colour as 0x00BBGGRR.
using TColor = std::uint32_t;

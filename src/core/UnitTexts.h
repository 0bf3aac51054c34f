#pragma once

#include <QString>
#include <cstdint>

// Lengths and weights in U.S. units for reports and exports, to the nearest whole inch or pound.

inline constexpr double kCentimetresPerInch = 2.54;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kGramsPerPound = 453.59237;

// "5' 9\"": whole feet, an apostrophe, a blank, the inches left over (0 to 11) and the inch sign.
QString FormatMillimetresAsFeetInches(std::int32_t millimetres);
QString FormatCentimetresAsFeetInches(std::int32_t centimetres);
// Whole pounds in decimal.
QString FormatGramsAsPounds(std::int32_t grams);

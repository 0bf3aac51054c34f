#pragma once

#include <cstdint>

// Body height between feet and inches and centimetres, to the nearest whole unit.
class CQorConversions {
public:
    std::int32_t FeetInchesToCentimetres(std::int32_t feet, std::int32_t inches) const;
    // Fills feet and inches (0 to 11; a height that rounds to 12 inches counts as one more foot)
    // and returns the inches.
    std::int32_t CentimetresToFeetInches(std::int32_t centimetres, std::int32_t& feet, std::int32_t& inches) const;
};

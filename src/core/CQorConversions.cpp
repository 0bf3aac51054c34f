#include "core/CQorConversions.h"

#include "core/UnitTexts.h"

#include <cmath>

std::int32_t CQorConversions::FeetInchesToCentimetres(std::int32_t feet, std::int32_t inches) const
{
    const double totalInches = static_cast<double>(feet) * 12.0 + static_cast<double>(inches);
    return static_cast<std::int32_t>(std::llround(totalInches * kCentimetresPerInch));
}

std::int32_t CQorConversions::CentimetresToFeetInches(std::int32_t centimetres, std::int32_t& feet,
                                                      std::int32_t& inches) const
{
    const long long totalInches = std::llround(static_cast<double>(centimetres) / kCentimetresPerInch);
    feet = static_cast<std::int32_t>(totalInches / 12);
    inches = static_cast<std::int32_t>(totalInches % 12);
    return inches;
}

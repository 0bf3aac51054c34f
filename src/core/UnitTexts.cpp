#include "core/UnitTexts.h"

#include <cmath>

namespace {

QString feetAndInches(double millimetres)
{
    const long long totalInches = std::llround(millimetres / kMillimetresPerInch);
    return QStringLiteral("%1' %2\"").arg(totalInches / 12).arg(totalInches % 12);
}

}  // namespace

QString FormatMillimetresAsFeetInches(std::int32_t millimetres)
{
    return feetAndInches(static_cast<double>(millimetres));
}

QString FormatCentimetresAsFeetInches(std::int32_t centimetres)
{
    return feetAndInches(static_cast<double>(centimetres) * 10.0);
}

QString FormatGramsAsPounds(std::int32_t grams)
{
    return QString::number(std::llround(static_cast<double>(grams) / kGramsPerPound));
}

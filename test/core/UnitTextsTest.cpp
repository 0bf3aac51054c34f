#include "core/UnitTexts.h"

#include <gtest/gtest.h>

namespace {

struct LengthCase {
    std::int32_t millimetres;
    const char* text;
};

void PrintTo(const LengthCase& c, std::ostream* out)
{
    *out << c.millimetres << " mm";
}

class MillimetresAsFeetInches : public ::testing::TestWithParam<LengthCase> {};

// Exact figures: 25.4 mm to the inch; the inches are rounded before they carry into a foot.
TEST_P(MillimetresAsFeetInches, WritesWholeFeetAndTheInchesLeft)
{
    EXPECT_EQ(FormatMillimetresAsFeetInches(GetParam().millimetres), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Lengths, MillimetresAsFeetInches,
                         ::testing::Values(LengthCase{1755, "5' 9\""}, LengthCase{1800, "5' 11\""},
                                           LengthCase{305, "1' 0\""}, LengthCase{304, "1' 0\""},
                                           LengthCase{1524, "5' 0\""}, LengthCase{0, "0' 0\""},
                                           LengthCase{12, "0' 0\""}, LengthCase{13, "0' 1\""},
                                           LengthCase{-1755, "-5' -9\""}));

TEST(UnitTexts, CentimetresAreTenTimesAsManyMillimetres)
{
    EXPECT_EQ(FormatCentimetresAsFeetInches(178), "5' 10\"");
    EXPECT_EQ(FormatCentimetresAsFeetInches(152), "5' 0\"");
    EXPECT_EQ(FormatCentimetresAsFeetInches(30), "1' 0\"");
}

TEST(UnitTexts, GramsAreWrittenAsWholePounds)
{
    EXPECT_EQ(FormatGramsAsPounds(75000), "165");
    EXPECT_EQ(FormatGramsAsPounds(453), "1");
    EXPECT_EQ(FormatGramsAsPounds(226), "0");
    EXPECT_EQ(FormatGramsAsPounds(0), "0");
    EXPECT_EQ(FormatGramsAsPounds(100000), "220");
    EXPECT_EQ(FormatGramsAsPounds(-75000), "-165");
}

}  // namespace

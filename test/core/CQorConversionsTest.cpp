#include "core/CQorConversions.h"

#include <gtest/gtest.h>

namespace {

struct HeightCase {
    std::int32_t centimetres;
    std::int32_t feet;
    std::int32_t inches;
};

void PrintTo(const HeightCase& c, std::ostream* out)
{
    *out << c.centimetres << " cm";
}

class CentimetresToFeetInches : public ::testing::TestWithParam<HeightCase> {};

// Exact figures: 2.54 cm to the inch, to the nearest inch.
TEST_P(CentimetresToFeetInches, RoundsToTheNearestInch)
{
    const CQorConversions conversions;
    std::int32_t feet = -99, inches = -99;
    EXPECT_EQ(conversions.CentimetresToFeetInches(GetParam().centimetres, feet, inches), GetParam().inches);
    EXPECT_EQ(feet, GetParam().feet);
    EXPECT_EQ(inches, GetParam().inches);
}

INSTANTIATE_TEST_SUITE_P(Heights, CentimetresToFeetInches,
                         ::testing::Values(HeightCase{178, 5, 10}, HeightCase{30, 1, 0}, HeightCase{152, 5, 0},
                                           HeightCase{183, 6, 0}, HeightCase{0, 0, 0}, HeightCase{1, 0, 0},
                                           HeightCase{2, 0, 1}, HeightCase{-178, -5, -10}));

struct FeetCase {
    std::int32_t feet;
    std::int32_t inches;
    std::int32_t centimetres;
};

void PrintTo(const FeetCase& c, std::ostream* out)
{
    *out << c.feet << "' " << c.inches << '"';
}

class FeetInchesToCentimetres : public ::testing::TestWithParam<FeetCase> {};

TEST_P(FeetInchesToCentimetres, RoundsToTheNearestCentimetre)
{
    EXPECT_EQ(CQorConversions().FeetInchesToCentimetres(GetParam().feet, GetParam().inches), GetParam().centimetres);
}

INSTANTIATE_TEST_SUITE_P(Heights, FeetInchesToCentimetres,
                         ::testing::Values(FeetCase{5, 10, 178}, FeetCase{6, 0, 183}, FeetCase{0, 1, 3},
                                           FeetCase{0, 0, 0}, FeetCase{4, 11, 150}, FeetCase{7, 0, 213},
                                           FeetCase{-5, -10, -178}));

TEST(CQorConversions, EveryWholeInchHeightSurvivesTheRoundTrip)
{
    const CQorConversions conversions;
    for (int totalInches = 0; totalInches < 120; ++totalInches) {
        std::int32_t feet = 0, inches = 0;
        conversions.CentimetresToFeetInches(conversions.FeetInchesToCentimetres(totalInches / 12, totalInches % 12),
                                            feet, inches);
        EXPECT_EQ(feet * 12 + inches, totalInches);
    }
}

}  // namespace

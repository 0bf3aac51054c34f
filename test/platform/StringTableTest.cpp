#include "resources/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, KnownIdsGiveTheirTexts)
{
    EXPECT_EQ(LoadStr(10028), QStringLiteral("Equiloom Summit"));
    EXPECT_EQ(LoadStr(10569), QStringLiteral("The software is already running."));
}

TEST(StringTable, UnknownIdGivesEmptyText)
{
    EXPECT_TRUE(LoadStr(9999).isEmpty());
}

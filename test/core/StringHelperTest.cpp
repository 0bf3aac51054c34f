#include "core/StringHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringHelper, ConvertsUpToTheFirstZeroByte)
{
    const StringHelper& helper = StringHelper::Instance();
    EXPECT_EQ(&helper, &StringHelper::Instance());
    const std::string withZero("before\0after", 12);
    EXPECT_EQ(helper.ToUnicodeString(withZero), "before");
    EXPECT_EQ(helper.ToUnicodeString(withZero.data()), "before");
    EXPECT_EQ(helper.ToUnicodeString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(helper.ToUnicodeString(std::string()), "");
}

TEST(StringHelper, ReadsTheJsonReadersUtf8)
{
    const StringHelper& helper = StringHelper::Instance();
    EXPECT_EQ(helper.ToUnicodeString("Jyv\xC3\xA4skyl\xC3\xA4 \xE2\x82\xAC"), QString::fromUtf8("Jyväskylä €"));
    EXPECT_EQ(helper.ToUnicodeString(std::string("plain")), "plain");
}

}  // namespace

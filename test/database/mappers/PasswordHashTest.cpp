#include "database/mappers/PasswordHash.h"

#include <gtest/gtest.h>

TEST(PasswordHashTest, AHashVerifiesItsPasswordOnly)
{
    const QString hash = PasswordHash::Make(QStringLiteral("Sëcret 1"));
    ASSERT_TRUE(PasswordHash::IsHashed(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("cret")));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("Sëcret 1"), hash));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("sëcret 1"), hash));
    EXPECT_FALSE(PasswordHash::Verify(QString(), hash));
}

TEST(PasswordHashTest, EachHashHasItsOwnSalt)
{
    const QString first = PasswordHash::Make(QString());
    const QString second = PasswordHash::Make(QString());
    EXPECT_NE(first, second);
    EXPECT_TRUE(PasswordHash::Verify(QString(), first));
    EXPECT_TRUE(PasswordHash::Verify(QString(), second));
}

TEST(PasswordHashTest, ClearTextOfOlderSoftwareIsComparedExactly)
{
    const struct {
        const char* stored;
        const char* entered;
        bool matches;
    } cases[] = {
        {"", "", true},        {"pw", "pw", true},   {"pw", "PW", false},
        {"pw", "pw ", false},  {"", "x", false},     {"pbkdf2-sha256$1$x$y", "pbkdf2-sha256$1$x$y", true},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PasswordHash::IsHashed(QString::fromUtf8(c.stored))) << c.stored;
        EXPECT_EQ(PasswordHash::Verify(QString::fromUtf8(c.entered), QString::fromUtf8(c.stored)), c.matches)
            << c.stored << " / " << c.entered;
    }
}

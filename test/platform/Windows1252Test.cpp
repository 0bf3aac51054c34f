#include "platform/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, RoundTripsLatinAndHighControls)
{
    const QString text = QString::fromUtf8("Äiti € „quote” – Œ ÿ");
    const QByteArray bytes = Windows1252::encode(text);
    EXPECT_EQ(bytes, QByteArray("\xC4iti \x80 \x84quote\x94 \x96 \x8C \xFF"));
    EXPECT_EQ(Windows1252::decode(bytes), text);
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(Windows1252::encode(QString::fromUtf8("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(Windows1252::encode(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y"));
}

TEST(Windows1252, UndefinedBytesDecodeToTheirControlCharacter)
{
    EXPECT_EQ(Windows1252::decodeByte(0x81), QChar(char16_t(0x81)));
    EXPECT_EQ(Windows1252::encode(QString(QChar(char16_t(0x81)))), QByteArray("\x81"));
}

#include "core/QorIniFile.h"

#include "SettingsTestEnvironment.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

class IniInteger : public ::testing::TestWithParam<IntegerCase> {};

void PrintTo(const IntegerCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

TEST_P(IniInteger, ConvertsDecimalAndHexadecimalText)
{
    EXPECT_EQ(QorIniFile::ToInteger(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IniInteger,
    ::testing::Values(IntegerCase{"42", 42}, IntegerCase{"-7", -7}, IntegerCase{"+5", 5}, IntegerCase{"0", 0},
                      IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31}, IntegerCase{"$FF", 255},
                      IntegerCase{"$ff", 255}, IntegerCase{"-$10", -16}, IntegerCase{"$FFFFFFFF", -1},
                      IntegerCase{"0x808000", 0x808000}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"0x100000000", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{"12a", std::nullopt}, IntegerCase{"0x", std::nullopt}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"1.5", std::nullopt}, IntegerCase{" 5", std::nullopt},
                      IntegerCase{"\xD9\xA3", std::nullopt}, IntegerCase{"--1", std::nullopt},
                      IntegerCase{"99999999999999999999", std::nullopt}),
    [](const ::testing::TestParamInfo<IntegerCase>& info) { return std::to_string(info.index); });

QorIniFile loaded(const TempDir& dir, const QByteArray& text)
{
    const QString path = dir.file(QStringLiteral("test.ini"));
    SettingsTestEnvironment::write(path, text);
    QorIniFile file(path);
    EXPECT_TRUE(file.Load());
    return file;
}

TEST(QorIniFile, ReadsSectionsAndKeysWithoutRegardToCaseAndSkipsComments)
{
    TempDir dir;
    const QorIniFile file = loaded(dir, "; a comment\r\n[Settings]\r\n  Company =  ACME Oy  \r\n;Units=0\r\n"
                                        "junk line without equals\r\n[settings]\r\nCompany=second\r\n"
                                        "[Other]\r\ncompany=other\r\n");
    EXPECT_EQ(file.ReadString("SETTINGS", "company", "x"), "ACME Oy");
    EXPECT_EQ(file.ReadString("Other", "Company", "x"), "other");
    EXPECT_EQ(file.ReadInteger("Settings", "Units", 7), 7);
    EXPECT_EQ(file.ReadString("Missing", "Company", "fallback"), "fallback");
}

TEST(QorIniFile, AnEmptyValueIsAnEmptyTextButNoNumber)
{
    TempDir dir;
    const QorIniFile file = loaded(dir, "[S]\nText=\nNumber=\n");
    EXPECT_EQ(file.ReadString("S", "Text", "default"), "");
    EXPECT_EQ(file.ReadInteger("S", "Number", 15), 15);
}

TEST(QorIniFile, BooleansAreAnyNonZeroIntegerAndOtherTextGivesTheDefault)
{
    TempDir dir;
    const QorIniFile file = loaded(dir, "[B]\nOne=1\nTwo=2\nMinus=-1\nHex=0x10\nZero=0\nWord=true\nBlank=\n");
    EXPECT_TRUE(file.ReadBool("B", "One", false));
    EXPECT_TRUE(file.ReadBool("B", "Two", false));
    EXPECT_TRUE(file.ReadBool("B", "Minus", false));
    EXPECT_TRUE(file.ReadBool("B", "Hex", false));
    EXPECT_FALSE(file.ReadBool("B", "Zero", true));
    EXPECT_FALSE(file.ReadBool("B", "Word", false));
    EXPECT_TRUE(file.ReadBool("B", "Word", true));
    EXPECT_TRUE(file.ReadBool("B", "Blank", true));
    EXPECT_TRUE(file.ReadBool("B", "Missing", true));
}

TEST(QorIniFile, WritesNewKeysAtTheEndOfTheirSectionAndNewSectionsAtTheEnd)
{
    TempDir dir;
    QorIniFile file = loaded(dir, "; kept\n[A]\nx=1\n\n[B]\ny=2\n");
    file.WriteString("A", "z", "3");
    file.WriteInteger("b", "Y", 5);
    file.WriteBool("C", "flag", true);
    file.WriteBool("C", "other", false);
    EXPECT_EQ(file.Text(), "; kept\n[A]\nx=1\nz=3\n\n[B]\nY=5\n\n[C]\nflag=1\nother=0\n");
}

TEST(QorIniFile, DeletesAKey)
{
    TempDir dir;
    QorIniFile file = loaded(dir, "[A]\nx=1\ny=2\n");
    file.DeleteKey("A", "X");
    file.DeleteKey("A", "missing");
    EXPECT_EQ(file.Text(), "[A]\ny=2\n");
}

TEST(QorIniFile, TextsReadBackAsWrittenAndLineBreaksCannotBreakTheFile)
{
    const QStringList values = {" leading", "trailing ", "\"quoted\"", "'single'", "a=b;c", "", "\"", "Ääkkönen ∑",
                                "C:\\Program Files\\x"};
    TempDir dir;
    const QString path = dir.file("round.ini");
    QorIniFile file(path);
    for (int i = 0; i < values.size(); ++i)
        file.WriteString("T", QStringLiteral("k%1").arg(i), values.at(i));
    file.WriteString("T", "multi", "x\r\n[Database]\nEncryption=2");
    ASSERT_TRUE(file.Save());

    QorIniFile again(path);
    ASSERT_TRUE(again.Load());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.ReadString("T", QStringLiteral("k%1").arg(i), "?"), values.at(i)) << i;
    EXPECT_EQ(again.ReadString("T", "multi", "?"), "x [Database] Encryption=2");
    EXPECT_EQ(again.ReadInteger("Database", "Encryption", -5), -5);
}

TEST(QorIniFile, AMissingFileReadsEmptyAndIsCreatedOnlyInAnExistingFolder)
{
    TempDir dir;
    QorIniFile missing(dir.file("none.ini"));
    EXPECT_TRUE(missing.Load());
    EXPECT_EQ(missing.ReadString("A", "b", "d"), "d");

    QorIniFile nowhere(dir.file("absent/folder/x.ini"));
    nowhere.WriteString("A", "b", "c");
    QString error;
    EXPECT_FALSE(nowhere.Save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QDir(dir.file("absent")).exists());
}

TEST(QorIniFile, SavedFileIsReadableByItsOwnerOnly)
{
    TempDir dir;
    QorIniFile file(dir.file("p.ini"));
    file.WriteString("A", "b", "c");
    ASSERT_TRUE(file.Save());
    const auto permissions = QFileInfo(dir.file("p.ini")).permissions();
    EXPECT_TRUE(permissions.testFlag(QFileDevice::ReadOwner));
    EXPECT_TRUE(permissions.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteOther));
}

TEST(QorIniFile, AFolderInPlaceOfTheFileCanBeNeitherReadNorWritten)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.ini"));
    QorIniFile file(dir.file("x.ini"));
    QString error;
    EXPECT_FALSE(file.Load(&error));
    EXPECT_FALSE(error.isEmpty());
    file.WriteString("A", "b", "c");
    EXPECT_FALSE(file.Save());
    EXPECT_TRUE(QFileInfo(dir.file("x.ini")).isDir());
}

TEST(QorIniFile, ByteOrderMarkAndBrokenBytesDoNotHurt)
{
    TempDir dir;
    const QorIniFile bom = loaded(dir, "\xEF\xBB\xBF[A]\nb=c\n");
    EXPECT_EQ(bom.ReadString("A", "b", "?"), "c");
    static const char kGarbage[] = "[A\n=\n]\n[\n\xFF\xFE\x00\x01=\x80\n[B]\nk=v\n\xC3\n[B]\nk=w\n";
    const QByteArray garbage(kGarbage, sizeof kGarbage - 1);
    const QorIniFile broken = loaded(dir, garbage);
    EXPECT_EQ(broken.ReadString("B", "k", "?"), "v");
}

TEST(QorIniFile, AFileOfTheWindowsGenerationReadsAsItsCodePage)
{
    TempDir dir;
    const QorIniFile ansi = loaded(dir, "[Settings]\r\nCompany=J\xE4rvenp\xE4\xE4 \x80\r\n");
    EXPECT_EQ(ansi.ReadString("Settings", "Company", "?"), QString::fromUtf8("Järvenpää €"));
    const QorIniFile utf8 = loaded(dir, "[Settings]\nCompany=J\xC3\xA4rvenp\xC3\xA4\xC3\xA4\n");
    EXPECT_EQ(utf8.ReadString("Settings", "Company", "?"), QString::fromUtf8("Järvenpää"));
}

}  // namespace

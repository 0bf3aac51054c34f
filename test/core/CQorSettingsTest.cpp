#include "core/CQorBSettings.h"
#include "core/CQorSettings.h"

#include "SettingsTestEnvironment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(CQorSettings, AFreshRecordHoldsTheConstructionValues)
{
    const CQorBSettings s;
    EXPECT_EQ(s.Language, "English.xml");
    EXPECT_EQ(s.SuiteTitle, "Zozerud Ovizazir Suite");
    EXPECT_TRUE(s.DefaultTestNames);
    EXPECT_EQ(s.PosturogramColor, 255u);
    EXPECT_EQ(s.ContourColor, 0x808000u);
    EXPECT_EQ(s.EllipseColor, 0x8000u);
    EXPECT_EQ(s.MajorColor, 0x8000u);
    EXPECT_EQ(s.MinorColor, 0x8000u);
    EXPECT_EQ(s.ReferenceColor, 0xFF0080u);
    EXPECT_EQ(s.MeanLimit, 5);
    EXPECT_EQ(s.HighLimit, 90);
    EXPECT_EQ(s.OverLimit, 95);
    EXPECT_TRUE(s.CompareNormative);
    EXPECT_TRUE(s.CompareOwnGroup);
    EXPECT_TRUE(s.ReportStabilogram);
    EXPECT_TRUE(s.ReportComparison);
    EXPECT_TRUE(s.ReportSummary);
    EXPECT_EQ(s.CurrentUser.AccessLevel, 3);

    for (const bool flag : {s.Sounds, s.Units, s.SensorValues, s.ExportNormative, s.ParadoxImported, s.SafeMode,
                            s.CompareAge, s.CompareSex, s.CustomLimits, s.MirrorPlatform, s.CurrentUser.AutomaticLogin})
        EXPECT_FALSE(flag);
    for (const std::int32_t number : {s.CalibrationWeight, s.TestRecords, s.TrainingRecords, s.SyncSelection,
                                      s.Encryption, s.ImportInterval, s.CurrentUser.ID, s.DefaultProtocolID})
        EXPECT_EQ(number, 0);
    EXPECT_EQ(s.PreparationTestTime, 0);
    EXPECT_EQ(s.CurrentUser.LastLogin, 0.0);
    for (const QString& text : {s.Company, s.CompanyAddress, s.CompanyPhone, s.BackupPath, s.DefaultCountry,
                                s.DatabasePath, s.DatabaseAlias, s.Logo, s.GymDeckAddress, s.GymDeckUserName,
                                s.GymDeckPassword, s.JoinedCheckDate, s.UpdatedCheckDate, s.CurrentUser.UserName,
                                s.CurrentUser.UserPassword})
        EXPECT_TRUE(text.isEmpty());
    for (const QString& db : s.SyncDatabases)
        EXPECT_TRUE(db.isEmpty());
    EXPECT_TRUE(s.ComparisonGroups.empty());
}

TEST(CQorSettings, EncryptionAcceptsOnlyTheThreeModes)
{
    CQorSettings s;
    ASSERT_TRUE(s.SetEncryption(1));
    for (const int refused : {3, -1, 5, 2147483647}) {
        EXPECT_FALSE(s.SetEncryption(refused)) << refused;
        EXPECT_EQ(s.GetEncryption(), 1);
    }
    for (const int mode : {2, 0, 1}) {
        EXPECT_TRUE(s.SetEncryption(mode));
        EXPECT_EQ(s.GetEncryption(), mode);
    }
}

TEST(CQorSettings, ComparisonGroupsAreFoundAtAnyPosition)
{
    CQorSettings s;
    EXPECT_FALSE(s.IsComparisonGroup(0));
    s.SetComparisonGroups({12, 7, 30});
    for (const int id : {12, 7, 30})
        EXPECT_TRUE(s.IsComparisonGroup(id)) << id;
    EXPECT_FALSE(s.IsComparisonGroup(8));
    s.SetComparisonGroups({});
    EXPECT_FALSE(s.IsComparisonGroup(12));
}

TEST(CQorSettings, SyncDatabasesComeBackInOrder)
{
    CQorSettings s;
    s.SetSyncDatabases("a", "b", "c", "d", "e");
    QString d1, d2, d3, d4, d5;
    s.GetSyncDatabases(d1, d2, d3, d4, d5);
    EXPECT_EQ(QStringList({d1, d2, d3, d4, d5}), QStringList({"a", "b", "c", "d", "e"}));
}

TEST(CQorSettings, LogoIsWidenedFromEightBitText)
{
    CQorSettings s;
    s.SetLogo(QByteArray("Log\xC3\xB6.png"));
    EXPECT_EQ(s.Logo, QString::fromUtf8("Logö.png"));
}

TEST(CQorSettings, UserSettersChangeTheEmbeddedUserOnly)
{
    CQorSettings s;
    s.SetUserName("admin");
    s.SetUserPassword("secret");
    s.SetAutomaticLogin(true);
    EXPECT_EQ(s.CurrentUser.UserName, "admin");
    EXPECT_EQ(s.CurrentUser.UserPassword, "secret");
    EXPECT_TRUE(s.CurrentUser.AutomaticLogin);
    EXPECT_EQ(s.CurrentUser.AccessLevel, 3);
}

TEST(CQorBSettings, OneRecordForTheWholeProcess)
{
    EXPECT_EQ(&GetBSettings(), &GetBSettings());
}

TEST(CQorBSettings, PreparationTimeKeepsItsLowEightBits)
{
    CQorBSettings s;
    s.SetPreparationTestTime(static_cast<std::uint8_t>(300));
    EXPECT_EQ(s.PreparationTestTime, 44);
}

TEST(DefaultDatabaseKey, ComesFromTheProgramFolderAsSixteenBytes)
{
    SettingsTestEnvironment env;
    env.write(env.programFile(), "[Database]\nDefaultKey=00112233445566778899aAbBcCdDeEfF\n");
    QByteArray first, second;
    std::int32_t firstLength = 0, secondLength = 0;
    ASSERT_TRUE(CQorSettings::GetDefaultDatabaseKey(first, firstLength));
    ASSERT_TRUE(GetBSettings().GetDefaultDatabaseKey(second, secondLength));
    EXPECT_EQ(firstLength, 16);
    EXPECT_EQ(secondLength, 16);
    EXPECT_EQ(first, QByteArray::fromHex("00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(first, second);
    EXPECT_NE(first.constData(), second.constData());
}

TEST(DefaultDatabaseKey, AMissingOrMalformedKeyIsAnError)
{
    const QList<QByteArray> files = {
        "",
        "[Database]\n",
        "[Database]\nDefaultKey=\n",
        "[Database]\nDefaultKey=00112233445566778899AABBCCDDEEF\n",
        "[Database]\nDefaultKey=00112233445566778899AABBCCDDEEFF00\n",
        "[Database]\nDefaultKey=00112233445566778899AABBCCDDEEFG\n",
        "[Settings]\nDefaultKey=00112233445566778899AABBCCDDEEFF\n",
    };
    for (const QByteArray& text : files) {
        SettingsTestEnvironment env;
        if (!text.isEmpty())
            env.write(env.programFile(), text);
        QByteArray key("stale");
        std::int32_t length = 99;
        QString error;
        EXPECT_FALSE(CQorSettings::GetDefaultDatabaseKey(key, length, &error)) << text.constData();
        EXPECT_TRUE(key.isEmpty());
        EXPECT_EQ(length, 0);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(DefaultDatabaseKey, TheShippedProgramFolderHoldsAValidKey)
{
    const QString shipped = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath("../../src/resources/data");
    ScopedEnv dataDir("BALANCE_DATA_DIR", shipped.toUtf8());
    QByteArray key;
    std::int32_t length = 0;
    QString error;
    EXPECT_TRUE(CQorSettings::GetDefaultDatabaseKey(key, length, &error)) << error.toStdString();
    EXPECT_EQ(length, 16);
}

}  // namespace

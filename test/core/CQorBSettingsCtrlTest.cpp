#include "core/CQorBSettingsCtrl.h"

#include "core/QorIniFile.h"
#include "platform/AppFolders.h"
#include "SettingsTestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class RecordingUserAccounts final : public IUserAccountStore {
public:
    bool GetFirstUser(User*) override { return true; }
    bool UpdateAdministrator(User* user) override
    {
        updated.push_back(*user);
        return true;
    }
    std::vector<User> updated;
};

// The file no longer holds `password` and the keyring does.
void expectOnlyTheKeyringHolds(SettingsTestEnvironment& env, const QString& password)
{
    EXPECT_FALSE(env.read(env.settingsFile()).contains(password.toUtf8()));
    QString secret, error;
    ASSERT_TRUE(env.secrets().read("GymDeck/Password", secret, error));
    EXPECT_EQ(secret, password);
}

// Every field that Save writes, set to a value unlike its default.
void fillEveryWrittenField(CQorBSettings& s)
{
    s.SetLanguage("Suomi.xml");
    s.SetCompany("ACME \"Balance\" Oy");
    s.SetCompanyAddress("Katu 1, 00100 Helsinki");
    s.SetCompanyPhone(" +358 40 123 ");
    s.SetSounds(false);
    s.SetUnits(false);
    s.SetSensorValues(true);
    s.SetBackupPath("/backups/balance");
    s.SetDefaultCountry("Finland");
    s.SetDefaultProtocolID(9);
    s.SetPreparationTestTime(17);
    s.SetCalibrationWeight(20000);
    s.SetDatabasePath("/data/Ääkköset/qor.s3db");
    s.SetParadoxImported(true);
    s.SetSafeMode(true);
    s.SetPosturogramColor(0x123456);
    s.SetContourColor(0xFFFFFF);
    s.SetEllipseColor(1);
    s.SetMajorColor(2);
    s.SetMinorColor(3);
    s.SetReferenceColor(0);
    s.SetTestRecords(123);
    s.SetTrainingRecords(-4);
    s.SetCompareAge(true);
    s.SetCompareSex(true);
    s.SetCompareNormative(false);
    s.SetCompareOwnGroup(false);
    s.SetComparisonGroups({12, 7, 30});
    s.SetMeanLimit(10);
    s.SetHighLimit(80);
    s.SetOverLimit(99);
    s.SetCustomLimits(true);
    s.SetSyncDatabases("/a.s3db", "", "/c.s3db", "d", "'e'");
    s.SyncSelection = 2;
    s.SetEncryption(2);
    s.SetReportStabilogram(false);
    s.SetReportComparison(false);
    s.SetReportSummary(false);
    s.SetLogo("logo; final.png");
    s.SetMirrorPlatform(true);
    s.GymDeckAddress = "https://gymdeck.example/";
    s.GymDeckUserName = "station@example";
    s.GymDeckPassword = "p4ss=word;";
    s.JoinedCheckDate = "2017-05-03";
    s.UpdatedCheckDate = "2017-05-04";
    s.ImportInterval = 600;
}

TEST(CQorBSettingsCtrl, WithoutASettingsFolderNothingIsReadOrWritten)
{
    SettingsTestEnvironment env;
    const QString missing = QDir(env.settingsFolder()).filePath("missing");
    ScopedEnv home("BALANCE_HOME", missing.toUtf8());
    {
        CQorBSettingsCtrl ctrl;
        const CQorBSettings& s = GetBSettings();
        EXPECT_EQ(s.Language, "English.xml");
        EXPECT_EQ(s.CalibrationWeight, 0);
        EXPECT_EQ(s.DefaultProtocolID, 2);
        EXPECT_EQ(s.PreparationTestTime, 5);
        EXPECT_FALSE(ctrl.Save());
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(env.prompts().shown().empty());
}

TEST(CQorBSettingsCtrl, TheProgramFolderSuppliesTheTwoTestValues)
{
    SettingsTestEnvironment env;
    env.write(env.programFile(), "[Settings]\nDefaultProtocolID=7\nPreparationTestTime=300\n");
    env.write(env.settingsFile(), "[Settings]\nDefaultProtocolID=11\nPreparationTestTime=12\n");
    CQorBSettingsCtrl ctrl;
    EXPECT_EQ(GetBSettings().DefaultProtocolID, 7);
    EXPECT_EQ(GetBSettings().PreparationTestTime, 44);
}

TEST(CQorBSettingsCtrl, SaveWritesTheKeysInTheirOrder)
{
    SettingsTestEnvironment env;
    CQorBSettingsCtrl ctrl;
    ASSERT_TRUE(ctrl.Save());
    const QByteArray expected =
        "[Settings]\nLanguage=English.xml\nCompany=\nCompanyAddress=\nCompanyPhone=\nSounds=1\nUnits=1\n"
        "SensorValues=0\nBackupPath=\nDefaultCountry=\nDefaultProtocolID=2\nPreparationTestTime=5\n"
        "CalibrationWeight=15000\nParadoxImported=0\nSafeMode=0\nLogo=QOR_Labs_logo.png\nMirrorPlatform=0\n"
        "\n[Database]\nOptional Path=\nEncryption=0\n"
        "\n[Color]\nPosturogram=255\nContour=8421376\nEllipse=32768\nMajor=32768\nMinor=32768\nReference=16711808\n"
        "\n[Records]\nTests=0\nTrainings=0\n"
        "\n[Comparison]\nAge=0\nSex=0\nNormative=1\nOwn Group=1\nGroups=\nMeanLimit=5\nHighLimit=90\nOverLimit=95\n"
        "CustomLimits=0\n"
        "\n[Sync]\nDB1=\nDB2=\nDB3=\nDB4=\nDB5=\nSync Selection=-1\n"
        "\n[Reports]\nStabilogram=1\nComparison=1\nSummary=1\n"
        "\n[GymDeck]\nAddress=\nUsername=\nJoinedCheckDate=\nUpdatedCheckDate=\nImportInterval=180\n";
    EXPECT_EQ(env.read(env.settingsFile()), expected);
    const auto permissions = QFileInfo(env.settingsFile()).permissions();
    EXPECT_EQ(permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(CQorBSettingsCtrl, EveryWrittenKeyComesBackUnchanged)
{
    SettingsTestEnvironment env;
    CQorBSettings saved;
    {
        CQorBSettingsCtrl ctrl;
        fillEveryWrittenField(GetBSettings());
        ASSERT_TRUE(ctrl.Save());
        saved = GetBSettings();
    }
    EXPECT_EQ(env.read(env.settingsFile()).count("Groups=12;7;30;\n"), 1);
    GetBSettings() = CQorBSettings();
    CQorBSettingsCtrl again;
    const CQorBSettings& s = GetBSettings();
    EXPECT_EQ(s.Language, saved.Language);
    EXPECT_EQ(s.Company, saved.Company);
    EXPECT_EQ(s.CompanyAddress, saved.CompanyAddress);
    EXPECT_EQ(s.CompanyPhone, saved.CompanyPhone);
    EXPECT_EQ(s.Sounds, saved.Sounds);
    EXPECT_EQ(s.Units, saved.Units);
    EXPECT_EQ(s.SensorValues, saved.SensorValues);
    EXPECT_EQ(s.BackupPath, saved.BackupPath);
    EXPECT_EQ(s.DefaultCountry, saved.DefaultCountry);
    EXPECT_EQ(s.CalibrationWeight, saved.CalibrationWeight);
    EXPECT_EQ(s.DatabasePath, saved.DatabasePath);
    EXPECT_EQ(s.ParadoxImported, saved.ParadoxImported);
    EXPECT_EQ(s.SafeMode, saved.SafeMode);
    EXPECT_EQ(s.PosturogramColor, saved.PosturogramColor);
    EXPECT_EQ(s.ContourColor, saved.ContourColor);
    EXPECT_EQ(s.EllipseColor, saved.EllipseColor);
    EXPECT_EQ(s.MajorColor, saved.MajorColor);
    EXPECT_EQ(s.MinorColor, saved.MinorColor);
    EXPECT_EQ(s.ReferenceColor, saved.ReferenceColor);
    EXPECT_EQ(s.TestRecords, saved.TestRecords);
    EXPECT_EQ(s.TrainingRecords, saved.TrainingRecords);
    EXPECT_EQ(s.CompareAge, saved.CompareAge);
    EXPECT_EQ(s.CompareSex, saved.CompareSex);
    EXPECT_EQ(s.CompareNormative, saved.CompareNormative);
    EXPECT_EQ(s.CompareOwnGroup, saved.CompareOwnGroup);
    EXPECT_EQ(s.ComparisonGroups, saved.ComparisonGroups);
    EXPECT_EQ(s.MeanLimit, saved.MeanLimit);
    EXPECT_EQ(s.HighLimit, saved.HighLimit);
    EXPECT_EQ(s.OverLimit, saved.OverLimit);
    EXPECT_EQ(s.CustomLimits, saved.CustomLimits);
    EXPECT_EQ(s.SyncDatabases, saved.SyncDatabases);
    EXPECT_EQ(s.SyncSelection, saved.SyncSelection);
    EXPECT_EQ(s.Encryption, saved.Encryption);
    EXPECT_EQ(s.ReportStabilogram, saved.ReportStabilogram);
    EXPECT_EQ(s.ReportComparison, saved.ReportComparison);
    EXPECT_EQ(s.ReportSummary, saved.ReportSummary);
    EXPECT_EQ(s.Logo, saved.Logo);
    EXPECT_EQ(s.MirrorPlatform, saved.MirrorPlatform);
    EXPECT_EQ(s.GymDeckAddress, saved.GymDeckAddress);
    EXPECT_EQ(s.GymDeckUserName, saved.GymDeckUserName);
    EXPECT_EQ(s.GymDeckPassword, saved.GymDeckPassword);
    EXPECT_EQ(s.JoinedCheckDate, saved.JoinedCheckDate);
    EXPECT_EQ(s.UpdatedCheckDate, saved.UpdatedCheckDate);
    EXPECT_EQ(s.ImportInterval, saved.ImportInterval);
    // Read from the program folder only, and not written: back to their defaults.
    EXPECT_EQ(s.DefaultProtocolID, 2);
    EXPECT_EQ(s.PreparationTestTime, 5);
    EXPECT_TRUE(s.ExportNormative);
    EXPECT_TRUE(s.DefaultTestNames);
    EXPECT_EQ(s.DatabaseAlias, "QorDB20");
}

TEST(CQorBSettingsCtrl, NoPasswordOfAnyKindIsInTheFile)
{
    SettingsTestEnvironment env;
    {
        CQorBSettingsCtrl ctrl;
        fillEveryWrittenField(GetBSettings());
        GetBSettings().SetUserPassword("local-secret");
        ASSERT_TRUE(ctrl.Save());
    }
    const QByteArray text = env.read(env.settingsFile());
    EXPECT_FALSE(text.contains("p4ss=word;"));
    EXPECT_FALSE(text.contains("local-secret"));
    EXPECT_FALSE(text.contains("Password"));
    QString secret, error;
    ASSERT_TRUE(env.secrets().read("GymDeck/Password", secret, error));
    EXPECT_EQ(secret, "p4ss=word;");
}

TEST(CQorBSettingsCtrl, APasswordLeftInTheFileMovesToTheKeyring)
{
    SettingsTestEnvironment env;
    env.write(env.settingsFile(), "[GymDeck]\nAddress=https://x\nPassword=old-clear-text\n");
    {
        CQorBSettingsCtrl ctrl;
        EXPECT_EQ(GetBSettings().GymDeckPassword, "old-clear-text");
        ASSERT_TRUE(ctrl.Save());
    }
    expectOnlyTheKeyringHolds(env, "old-clear-text");
}

TEST(CQorBSettingsCtrl, TheKeyringIsWrittenOnlyWhenThePasswordChanges)
{
    SettingsTestEnvironment env;
    QString error;
    env.secrets().write("GymDeck/Password", "kept", error);
    const int writesBefore = env.secrets().writeCount();
    CQorBSettingsCtrl ctrl;
    EXPECT_EQ(GetBSettings().GymDeckPassword, "kept");
    ASSERT_TRUE(ctrl.Save());
    EXPECT_EQ(env.secrets().writeCount(), writesBefore);
    GetBSettings().GymDeckPassword.clear();
    ASSERT_TRUE(ctrl.Save());
    EXPECT_FALSE(env.secrets().contains("GymDeck/Password"));
}

TEST(CQorBSettingsCtrl, WithoutAKeyringTheFileIsStillWrittenAndHoldsNoPassword)
{
    SettingsTestEnvironment env;
    env.secrets().setUnavailable(true);
    CQorBSettingsCtrl ctrl;
    GetBSettings().GymDeckPassword = "typed";
    EXPECT_TRUE(ctrl.Save());
    EXPECT_FALSE(env.read(env.settingsFile()).contains("typed"));
    EXPECT_TRUE(env.prompts().shown().empty());
}

TEST(CQorBSettingsCtrl, APasswordLeftInTheFileStaysThereUntilTheKeyringHoldsIt)
{
    SettingsTestEnvironment env;
    env.write(env.settingsFile(), "[GymDeck]\nAddress=https://x\nPassword=old-clear-text\n");
    env.secrets().setUnavailable(true);
    {
        CQorBSettingsCtrl ctrl;
        EXPECT_TRUE(ctrl.Save());
    }
    EXPECT_TRUE(env.read(env.settingsFile()).contains("Password=old-clear-text"));

    env.secrets().setUnavailable(false);
    {
        CQorBSettingsCtrl ctrl;
        EXPECT_EQ(GetBSettings().GymDeckPassword, "old-clear-text");
        ASSERT_TRUE(ctrl.Save());
    }
    expectOnlyTheKeyringHolds(env, "old-clear-text");
}

TEST(CQorBSettingsCtrl, ReloadReadsAgainButKeepsMirrorAndWebFields)
{
    SettingsTestEnvironment env;
    env.write(env.settingsFile(), "[Settings]\nCompany=First\n");
    CQorBSettingsCtrl ctrl;
    EXPECT_EQ(GetBSettings().DatabasePath, "");
    env.write(env.settingsFile(), "[Settings]\nCompany=Second\nMirrorPlatform=1\n"
                                  "[GymDeck]\nAddress=https://other\nUsername=u\nImportInterval=5\n"
                                  "JoinedCheckDate=2020-01-01\n");
    GetBSettings().GymDeckAddress = "https://mine";
    ASSERT_TRUE(ctrl.Reload());
    const CQorBSettings& s = GetBSettings();
    EXPECT_EQ(s.Company, "Second");
    EXPECT_FALSE(s.MirrorPlatform);
    EXPECT_EQ(s.GymDeckAddress, "https://mine");
    EXPECT_EQ(s.GymDeckUserName, "");
    EXPECT_EQ(s.ImportInterval, 180);
    EXPECT_EQ(s.JoinedCheckDate, "");
    const QString shared = AppFolders::commonDocumentsFolder();
    EXPECT_EQ(s.DatabasePath, shared.isEmpty() ? QString() : shared + "/QorDB30/qor.s3db");
}

TEST(CQorBSettingsCtrl, SaveHandsTheUserToTheDatabase)
{
    SettingsTestEnvironment env;
    RecordingUserAccounts accounts;
    CQorBSettingsCtrl ctrl;
    ctrl.SetDataManager(&accounts);
    GetBSettings().SetUserName("admin");
    GetBSettings().SetAutomaticLogin(true);
    ASSERT_TRUE(ctrl.Save());
    ASSERT_EQ(accounts.updated.size(), 1u);
    EXPECT_EQ(accounts.updated[0].UserName, "admin");
    EXPECT_TRUE(accounts.updated[0].AutomaticLogin);
}

TEST(CQorBSettingsCtrl, AWriteErrorIsReportedAndTouchesNeitherFileNorDatabase)
{
    SettingsTestEnvironment env;
    RecordingUserAccounts accounts;
    CQorBSettingsCtrl ctrl;
    ctrl.SetDataManager(&accounts);
    ASSERT_TRUE(QDir(env.settingsFolder()).mkdir("Settings.ini"));
    EXPECT_FALSE(ctrl.Save());
    EXPECT_TRUE(accounts.updated.empty());
    ASSERT_EQ(env.prompts().shown().size(), 1u);
    EXPECT_EQ(env.prompts().shown()[0].text, "Failed to write to ini-file.");
    EXPECT_TRUE(QFileInfo(env.settingsFile()).isDir());
    ctrl.SetDataManager(nullptr);
    QDir(env.settingsFolder()).rmdir("Settings.ini");
}

TEST(CQorBSettingsCtrl, SavingKeepsLinesItDoesNotKnow)
{
    SettingsTestEnvironment env;
    env.write(env.settingsFile(), "; my notes\n[Settings]\nCompany=Old\nFavourite=blue\n[Extra]\nx=1\n");
    {
        CQorBSettingsCtrl ctrl;
        GetBSettings().SetCompany("New");
    }
    QorIniFile file(env.settingsFile());
    ASSERT_TRUE(file.Load());
    EXPECT_TRUE(file.Text().startsWith("; my notes\n[Settings]\nCompany=New\nFavourite=blue\n"));
    EXPECT_EQ(file.ReadString("Extra", "x", "?"), "1");
}

TEST(CQorBSettingsCtrl, TheSettingsWindowSavesOnlyWhenConfirmed)
{
    SettingsTestEnvironment env;
    RecordingUserAccounts accounts;
    CQorBSettingsCtrl ctrl;
    ctrl.SetDataManager(&accounts);
    ctrl.ShowSettingsForm(true);
    EXPECT_TRUE(accounts.updated.empty());

    std::vector<bool> refreshFlags;
    bool confirm = false;
    CQorBSettingsCtrl::SetSettingsFormRunner([&](CQorBSettingsCtrl& shown, IUserAccountStore* dataManager, bool refresh) {
        EXPECT_EQ(&shown, &ctrl);
        EXPECT_EQ(dataManager, &accounts);
        refreshFlags.push_back(refresh);
        GetBSettings().SetCompany("Edited");
        return confirm;
    });
    ctrl.ShowSettingsForm(false);
    EXPECT_FALSE(QFileInfo::exists(env.settingsFile()));
    confirm = true;
    ctrl.ShowSettingsForm(true);
    CQorBSettingsCtrl::SetSettingsFormRunner(nullptr);
    EXPECT_EQ(refreshFlags, (std::vector<bool>{false, true}));
    EXPECT_TRUE(env.read(env.settingsFile()).contains("Company=Edited"));
    EXPECT_EQ(accounts.updated.size(), 1u);
    ctrl.SetDataManager(nullptr);
}

}  // namespace

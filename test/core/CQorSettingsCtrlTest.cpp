#include "core/CQorSettingsCtrl.h"

#include "SettingsTestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct GroupsCase {
    const char* text;
    std::vector<std::int32_t> groups;
};

void PrintTo(const GroupsCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ComparisonGroupsText : public ::testing::TestWithParam<GroupsCase> {};

TEST_P(ComparisonGroupsText, ParsesIntoTheList)
{
    EXPECT_EQ(ParseComparisonGroups(QString::fromUtf8(GetParam().text)), GetParam().groups);
}

INSTANTIATE_TEST_SUITE_P(Texts, ComparisonGroupsText,
                         ::testing::Values(GroupsCase{"12;7;30;", {12, 7, 30}}, GroupsCase{"5;;7;", {5, 0, 7}},
                                           GroupsCase{"", {}}, GroupsCase{"x;4;", {0, 4}},
                                           GroupsCase{"1;2", {1, 2}}, GroupsCase{"7", {7}},
                                           GroupsCase{";", {0}}, GroupsCase{"$10;0x20;", {16, 32}}));

TEST(ComparisonGroupsText, IsWrittenWithAClosingSemicolonAfterEachID)
{
    EXPECT_EQ(FormatComparisonGroups({12, 7, 30}), "12;7;30;");
    EXPECT_EQ(FormatComparisonGroups({}), "");
    EXPECT_EQ(FormatComparisonGroups({-1}), "-1;");
}

class FakeUserAccounts final : public IUserAccountStore {
public:
    bool GetFirstUser(User* user) override
    {
        if (stored)
            *user = *stored;
        return true;
    }
    bool UpdateAdministrator(User* user) override
    {
        updated.push_back(*user);
        return true;
    }
    std::optional<User> stored;
    std::vector<User> updated;
};

TEST(CQorSettingsCtrl, AnEmptyFileGivesTheFileDefaults)
{
    SettingsTestEnvironment env;
    env.write(env.settingsFile(), "");
    CQorSettings s;
    CQorSettingsCtrl ctrl("Settings.ini", &s);
    EXPECT_TRUE(s.Sounds);
    EXPECT_TRUE(s.Units);
    EXPECT_TRUE(s.ExportNormative);
    EXPECT_TRUE(s.DefaultTestNames);
    EXPECT_EQ(s.CalibrationWeight, 15000);
    EXPECT_EQ(s.DatabaseAlias, "QorDB20");
    EXPECT_EQ(s.DatabasePath, "");
    EXPECT_EQ(s.SyncSelection, -1);
    EXPECT_EQ(s.Logo, "QOR_Labs_logo.png");
    EXPECT_EQ(s.ImportInterval, 180);
    EXPECT_EQ(s.Language, "English.xml");
    EXPECT_EQ(s.PosturogramColor, 255u);
    EXPECT_EQ(s.ReferenceColor, 16711808u);
    EXPECT_EQ(s.MeanLimit, 5);
    EXPECT_EQ(s.HighLimit, 90);
    EXPECT_EQ(s.OverLimit, 95);
    EXPECT_TRUE(s.CompareNormative);
    EXPECT_TRUE(s.CompareOwnGroup);
    EXPECT_FALSE(s.CompareAge);
    EXPECT_FALSE(s.MirrorPlatform);
    EXPECT_EQ(s.Encryption, 0);
    EXPECT_TRUE(env.prompts().shown().empty());
}

TEST(CQorSettingsCtrl, WithoutASettingsFolderTheRecordKeepsItsValues)
{
    SettingsTestEnvironment env;
    ScopedEnv home("BALANCE_HOME", QDir(env.settingsFolder()).filePath("missing").toUtf8());
    CQorSettings s;
    s.SetCompany("kept");
    CQorSettingsCtrl ctrl("Settings.ini", &s);
    EXPECT_EQ(s.Company, "kept");
    EXPECT_EQ(s.CalibrationWeight, 0);
    EXPECT_FALSE(s.Sounds);
    EXPECT_TRUE(env.prompts().shown().empty());
}

TEST(CQorSettingsCtrl, EncryptionOutsideTheModesReadsAsNone)
{
    const std::vector<std::pair<QByteArray, int>> cases = {{"5", 0}, {"-1", 0}, {"3", 0}, {"2", 2},
                                                           {"1", 1}, {"$2", 2}, {"two", 0}};
    for (const auto& [value, mode] : cases) {
        SettingsTestEnvironment env;
        env.write(env.settingsFile(), "[Database]\nEncryption=" + value + "\n");
        CQorSettings s;
        s.SetEncryption(1);
        CQorSettingsCtrl ctrl("Settings.ini", &s);
        EXPECT_EQ(s.GetEncryption(), mode) << value.constData();
    }
}

TEST(CQorSettingsCtrl, NumbersReadAsDecimalOrHexadecimalAndBadOnesAsTheDefault)
{
    SettingsTestEnvironment env;
    env.write(env.settingsFile(), "[Color]\nPosturogram=0xFF00\nContour=$80\nEllipse=green\n"
                                  "[Settings]\nCalibrationWeight=heavy\nSounds=0\nUnits=yes\n"
                                  "[Records]\nTests=-3\nTrainings=0x10\n[Comparison]\nGroups=12;7;30;\n");
    CQorSettings s;
    CQorSettingsCtrl ctrl("Settings.ini", &s);
    EXPECT_EQ(s.PosturogramColor, 0xFF00u);
    EXPECT_EQ(s.ContourColor, 128u);
    EXPECT_EQ(s.EllipseColor, 32768u);
    EXPECT_EQ(s.CalibrationWeight, 15000);
    EXPECT_FALSE(s.Sounds);
    EXPECT_TRUE(s.Units);
    EXPECT_EQ(s.TestRecords, -3);
    EXPECT_EQ(s.TrainingRecords, 16);
    EXPECT_EQ(s.ComparisonGroups, (std::vector<std::int32_t>{12, 7, 30}));
}

TEST(CQorSettingsCtrl, AnUnreadableFileIsReportedAndChangesNothing)
{
    SettingsTestEnvironment env;
    ASSERT_TRUE(QDir(env.settingsFolder()).mkdir("Settings.ini"));
    CQorSettings s;
    s.SetCompany("kept");
    CQorSettingsCtrl ctrl("Settings.ini", &s);
    EXPECT_EQ(s.Company, "kept");
    EXPECT_EQ(s.CalibrationWeight, 0);
    ASSERT_EQ(env.prompts().shown().size(), 1u);
    EXPECT_EQ(env.prompts().shown()[0].text, "Failed to read ini-file.");
    EXPECT_EQ(env.prompts().shown()[0].caption, "Equiloom Summit");
    EXPECT_EQ(env.prompts().shown()[0].kind, PromptKind::Error);
}

TEST(CQorSettingsCtrl, AHandBrokenFileReadsWhatItCan)
{
    SettingsTestEnvironment env;
    env.write(env.settingsFile(), QByteArray("[Settings\nCompany=lost\n[Settings]\n\xFF\xFE\n=\nCompany=Found\n"
                                             "Units\n[Comparison]\nGroups=1;x;;2\nMeanLimit=\n[]\n=3\n"));
    CQorSettings s;
    CQorSettingsCtrl ctrl("Settings.ini", &s);
    EXPECT_EQ(s.Company, "Found");
    EXPECT_TRUE(s.Units);
    EXPECT_EQ(s.ComparisonGroups, (std::vector<std::int32_t>{1, 0, 0, 2}));
    EXPECT_EQ(s.MeanLimit, 5);
    EXPECT_TRUE(env.prompts().shown().empty());
}

TEST(CQorSettingsCtrl, LoadsTheAdministratorAccountFromTheDatabase)
{
    SettingsTestEnvironment env;
    CQorSettings s;
    s.CurrentUser.ID = 4;
    s.CurrentUser.AccessLevel = 1;
    CQorSettingsCtrl ctrl("Settings.ini", &s);
    FakeUserAccounts accounts;
    accounts.stored = User{1, "admin", "pw", 0, 45000.5, true};
    ctrl.LoadUserFromDatabase(&accounts);
    EXPECT_EQ(s.CurrentUser.UserName, "admin");
    EXPECT_EQ(s.CurrentUser.UserPassword, "pw");
    EXPECT_TRUE(s.CurrentUser.AutomaticLogin);
    EXPECT_EQ(s.CurrentUser.ID, 4);
    EXPECT_EQ(s.CurrentUser.AccessLevel, 1);
    EXPECT_EQ(s.CurrentUser.LastLogin, 0.0);

    accounts.stored.reset();
    ctrl.LoadUserFromDatabase(&accounts);
    EXPECT_EQ(s.CurrentUser.UserName, "");
    EXPECT_EQ(s.CurrentUser.UserPassword, "");
    EXPECT_FALSE(s.CurrentUser.AutomaticLogin);
}

class SettingsDirectory : public ::testing::Test {
protected:
    // A home of our own: documents under $HOME/Documents, shared data under $XDG_DATA_HOME.
    SettingsDirectory()
        : home_("HOME", root_.path().toUtf8()),
          config_("XDG_CONFIG_HOME", root_.file("config").toUtf8()),
          data_("XDG_DATA_HOME", root_.file("data").toUtf8()),
          dataDirs_("XDG_DATA_DIRS", root_.file("nowhere").toUtf8())
    {
        qunsetenv("BALANCE_HOME");
        QDir(root_.path()).mkpath("config");
        QDir(root_.path()).mkpath("data");
    }
    ~SettingsDirectory() override
    {
        if (!savedHome_.isEmpty())
            qputenv("BALANCE_HOME", savedHome_);
    }

    QString documentsFolder() const { return root_.file("Documents/QOR Labs/Balance"); }
    QString commonFolder() const { return root_.file("data/QOR Labs/Balance"); }

    QByteArray savedHome_ = qgetenv("BALANCE_HOME");
    TempDir root_;
    ScopedEnv home_, config_, data_, dataDirs_;
};

TEST_F(SettingsDirectory, NeitherFolderExists)
{
    QString folder;
    EXPECT_EQ(CQorSettingsCtrl::GetSettingsDirectory(folder), -1);
    EXPECT_FALSE(QDir(documentsFolder()).exists());
    EXPECT_FALSE(QDir(commonFolder()).exists());
}

TEST_F(SettingsDirectory, TheCommonFolderServesWhenTheUsersIsMissing)
{
    ASSERT_TRUE(QDir().mkpath(commonFolder()));
    QString folder;
    EXPECT_EQ(CQorSettingsCtrl::GetSettingsDirectory(folder), 0);
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(commonFolder()).canonicalPath());
}

TEST_F(SettingsDirectory, TheUsersFolderComesFirst)
{
    ASSERT_TRUE(QDir().mkpath(commonFolder()));
    ASSERT_TRUE(QDir().mkpath(documentsFolder()));
    QString folder;
    EXPECT_EQ(CQorSettingsCtrl::GetSettingsDirectory(folder), 1);
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(documentsFolder()).canonicalPath());
}

TEST_F(SettingsDirectory, BalanceHomeReplacesBothFolders)
{
    ASSERT_TRUE(QDir().mkpath(documentsFolder()));
    TempDir replacement;
    {
        ScopedEnv home("BALANCE_HOME", replacement.path().toUtf8());
        QString folder;
        EXPECT_EQ(CQorSettingsCtrl::GetSettingsDirectory(folder), 1);
        EXPECT_EQ(folder, QDir::cleanPath(replacement.path()));
    }
    {
        ASSERT_TRUE(QDir().mkpath(commonFolder()));
        ScopedEnv home("BALANCE_HOME", replacement.file("missing").toUtf8());
        QString folder;
        EXPECT_EQ(CQorSettingsCtrl::GetSettingsDirectory(folder), -1);
        EXPECT_FALSE(QDir(replacement.file("missing")).exists());
    }
}

}  // namespace

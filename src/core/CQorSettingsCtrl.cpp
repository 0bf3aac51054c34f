#include "core/CQorSettingsCtrl.h"

#include "core/QorIniFile.h"
#include "core/SettingsFileSections.h"
#include "platform/AppFolders.h"
#include "platform/Prompts.h"
#include "platform/SecretStore.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <QtDebug>

namespace {

using namespace SettingsFileSections;

// The database location that Reload offers when the file names none: the shared database of the
// maker's programs.
QString sharedDatabasePath()
{
    const QString common = AppFolders::commonDocumentsFolder();
    return common.isEmpty() ? QString() : common + QStringLiteral("/QorDB30/qor.s3db");
}

}  // namespace

QString CQorSettingsCtrl::GymDeckPasswordSecretKey()
{
    return QStringLiteral("GymDeck/Password");
}

std::vector<std::int32_t> ParseComparisonGroups(const QString& text)
{
    std::vector<std::int32_t> groups;
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(u';');
        const QString item = end < 0 ? rest : rest.left(end);
        groups.push_back(QorIniFile::ToInteger(item).value_or(0));
        rest = end < 0 ? QString() : rest.mid(end + 1);
    }
    return groups;
}

QString FormatComparisonGroups(const std::vector<std::int32_t>& groups)
{
    QString text;
    for (const std::int32_t id : groups)
        text += QString::number(id) + u';';
    return text;
}

CQorSettingsCtrl::CQorSettingsCtrl(QString fileName, CQorSettings* settings)
    : FileName(std::move(fileName)), Settings(settings)
{
    LoadSettingsFile(LoadKind::First);
}

CQorSettingsCtrl::~CQorSettingsCtrl()
{
    Settings = nullptr;
}

std::int32_t CQorSettingsCtrl::GetSettingsDirectory(QString& folder)
{
    const bool replaced = !qEnvironmentVariableIsEmpty("BALANCE_HOME");
    folder = AppFolders::settingsFolder();
    if (QFileInfo(folder).isDir())
        return 1;
    if (replaced)
        return -1;
    const QString common = AppFolders::commonDocumentsFolder();
    if (!common.isEmpty())
        folder = common + QStringLiteral("/Balance");
    return !common.isEmpty() && QFileInfo(folder).isDir() ? 0 : -1;
}

void CQorSettingsCtrl::ShowFileError(int id)
{
    GetPrompts().show(PromptKind::Error, LoadStr(10028), LoadStr(id), PromptButtons::Ok);
}

bool CQorSettingsCtrl::LoadSettingsFile(LoadKind kind)
{
    QString folder;
    if (!Settings || GetSettingsDirectory(folder) == -1)
        return true;
    QorIniFile file(folder + u'/' + FileName);
    QString error;
    if (!file.Load(&error)) {
        qWarning("Settings file not read: %s", qPrintable(error));
        ShowFileError(10000);
        return false;
    }
    readGeneral(file, kind);
    readColoursAndCounters(file);
    readComparison(file);
    readDatabaseAndReports(file);
    if (kind == LoadKind::First)
        readGymDeck(file);
    return true;
}

void CQorSettingsCtrl::readGeneral(const QorIniFile& file, LoadKind kind)
{
    CQorSettings& s = *Settings;
    s.SetLanguage(file.ReadString(kSettings, QStringLiteral("Language"), QStringLiteral("English.xml")));
    s.SetCompany(file.ReadString(kSettings, QStringLiteral("Company"), QString()));
    s.SetCompanyPhone(file.ReadString(kSettings, QStringLiteral("CompanyPhone"), QString()));
    s.SetCompanyAddress(file.ReadString(kSettings, QStringLiteral("CompanyAddress"), QString()));
    const QString pathDefault = kind == LoadKind::First ? QString() : sharedDatabasePath();
    s.SetDatabasePath(file.ReadString(kDatabase, QStringLiteral("Optional Path"), pathDefault));
    s.SetDatabaseAlias(file.ReadString(kDatabase, QStringLiteral("Alias"), QStringLiteral("QorDB20")));
    s.SetSounds(file.ReadBool(kSettings, QStringLiteral("Sounds"), true));
    s.SetUnits(file.ReadBool(kSettings, QStringLiteral("Units"), true));
    s.SetSensorValues(file.ReadBool(kSettings, QStringLiteral("SensorValues"), false));
    s.SetExportNormative(file.ReadBool(kSettings, QStringLiteral("ExportNormative"), true));
    s.SetBackupPath(file.ReadString(kSettings, QStringLiteral("BackupPath"), QString()));
    s.SetDefaultCountry(file.ReadString(kSettings, QStringLiteral("DefaultCountry"), QString()));
    s.SetDefaultTestNames(file.ReadBool(kSettings, QStringLiteral("DefaultTestNames"), true));
    s.SetCalibrationWeight(file.ReadInteger(kSettings, QStringLiteral("CalibrationWeight"), 15000));
    s.SetParadoxImported(file.ReadBool(kSettings, QStringLiteral("ParadoxImported"), false));
    s.SetSafeMode(file.ReadBool(kSettings, QStringLiteral("SafeMode"), false));
    if (kind == LoadKind::First)
        s.SetMirrorPlatform(file.ReadBool(kSettings, QStringLiteral("MirrorPlatform"), false));
}

void CQorSettingsCtrl::readColoursAndCounters(const QorIniFile& file)
{
    CQorSettings& s = *Settings;
    auto colour = [&file](const char* key, TColor fallback) {
        return static_cast<TColor>(file.ReadInteger(kColor, QString::fromLatin1(key), static_cast<std::int32_t>(fallback)));
    };
    s.SetPosturogramColor(colour("Posturogram", 255));
    s.SetContourColor(colour("Contour", 0x808000));
    s.SetEllipseColor(colour("Ellipse", 0x8000));
    s.SetMajorColor(colour("Major", 0x8000));
    s.SetMinorColor(colour("Minor", 0x8000));
    s.SetReferenceColor(colour("Reference", 0xFF0080));
    s.SetTestRecords(file.ReadInteger(kRecords, QStringLiteral("Tests"), 0));
    s.SetTrainingRecords(file.ReadInteger(kRecords, QStringLiteral("Trainings"), 0));
}

void CQorSettingsCtrl::readComparison(const QorIniFile& file)
{
    CQorSettings& s = *Settings;
    s.SetCompareAge(file.ReadBool(kComparison, QStringLiteral("Age"), false));
    s.SetCompareSex(file.ReadBool(kComparison, QStringLiteral("Sex"), false));
    s.SetCompareNormative(file.ReadBool(kComparison, QStringLiteral("Normative"), true));
    s.SetCompareOwnGroup(file.ReadBool(kComparison, QStringLiteral("Own Group"), true));
    s.SetComparisonGroups(ParseComparisonGroups(file.ReadString(kComparison, QStringLiteral("Groups"), QString())));
    s.SetMeanLimit(file.ReadInteger(kComparison, QStringLiteral("MeanLimit"), 5));
    s.SetHighLimit(file.ReadInteger(kComparison, QStringLiteral("HighLimit"), 90));
    s.SetOverLimit(file.ReadInteger(kComparison, QStringLiteral("OverLimit"), 95));
    s.SetCustomLimits(file.ReadBool(kComparison, QStringLiteral("CustomLimits"), false));
}

void CQorSettingsCtrl::readDatabaseAndReports(const QorIniFile& file)
{
    CQorSettings& s = *Settings;
    QString sync[5];
    for (int i = 0; i < 5; ++i)
        sync[i] = file.ReadString(kSync, QStringLiteral("DB%1").arg(i + 1), QString());
    s.SetSyncDatabases(sync[0], sync[1], sync[2], sync[3], sync[4]);
    s.SyncSelection = file.ReadInteger(kSync, QStringLiteral("Sync Selection"), -1);
    const std::int32_t mode = file.ReadInteger(kDatabase, QStringLiteral("Encryption"), 0);
    s.SetEncryption(mode < 0 || mode > 2 ? 0 : mode);
    s.SetReportStabilogram(file.ReadBool(kReports, QStringLiteral("Stabilogram"), true));
    s.SetReportComparison(file.ReadBool(kReports, QStringLiteral("Comparison"), true));
    s.SetReportSummary(file.ReadBool(kReports, QStringLiteral("Summary"), true));
    s.SetLogo(file.ReadString(kSettings, QStringLiteral("Logo"), QStringLiteral("QOR_Labs_logo.png")).toLocal8Bit());
}

void CQorSettingsCtrl::readGymDeck(const QorIniFile& file)
{
    CQorSettings& s = *Settings;
    s.GymDeckAddress = file.ReadString(kGymDeck, QStringLiteral("Address"), QString());
    s.GymDeckUserName = file.ReadString(kGymDeck, QStringLiteral("Username"), QString());
    // A password left in the file by an older version is used until the next save moves it
    // into the keyring.
    const QString filePassword = file.ReadString(kGymDeck, QStringLiteral("Password"), QString());
    QString kept;
    QString error;
    GymDeckPasswordKnown = GetSecretStore().read(GymDeckPasswordSecretKey(), kept, error);
    if (!GymDeckPasswordKnown)
        qWarning("Web-service password not read from the keyring: %s", qPrintable(error));
    KeptGymDeckPassword = GymDeckPasswordKnown ? kept : QString();
    s.GymDeckPassword = kept.isEmpty() ? filePassword : kept;
    s.JoinedCheckDate = file.ReadString(kGymDeck, QStringLiteral("JoinedCheckDate"), QString());
    s.UpdatedCheckDate = file.ReadString(kGymDeck, QStringLiteral("UpdatedCheckDate"), QString());
    s.ImportInterval = file.ReadInteger(kGymDeck, QStringLiteral("ImportInterval"), 180);
}

void CQorSettingsCtrl::LoadUserFromDatabase(IUserAccountStore* dataManager)
{
    if (!Settings || !dataManager)
        return;
    User user;
    dataManager->GetFirstUser(&user);
    Settings->SetUserName(user.UserName);
    Settings->SetUserPassword(user.UserPassword);
    Settings->SetAutomaticLogin(user.AutomaticLogin);
}

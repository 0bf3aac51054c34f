#include "core/CQorSettings.h"

#include "core/QorIniFile.h"
#include "platform/AppFolders.h"

#include <QRegularExpression>
#include <algorithm>

bool CQorSettings::SetLanguage(const QString& language) { Language = language; return true; }
bool CQorSettings::SetCompany(const QString& company) { Company = company; return true; }
bool CQorSettings::SetCompanyAddress(const QString& address) { CompanyAddress = address; return true; }
bool CQorSettings::SetCompanyPhone(const QString& phone) { CompanyPhone = phone; return true; }
bool CQorSettings::SetSounds(bool sounds) { Sounds = sounds; return true; }
bool CQorSettings::SetUnits(bool units) { Units = units; return true; }
bool CQorSettings::SetSensorValues(bool sensorValues) { SensorValues = sensorValues; return true; }
bool CQorSettings::SetExportNormative(bool exportNormative) { ExportNormative = exportNormative; return true; }
bool CQorSettings::SetBackupPath(const QString& path) { BackupPath = path; return true; }
bool CQorSettings::SetDefaultCountry(const QString& country) { DefaultCountry = country; return true; }
bool CQorSettings::SetDatabasePath(const QString& path) { DatabasePath = path; return true; }
bool CQorSettings::SetDatabaseAlias(const QString& alias) { DatabaseAlias = alias; return true; }
bool CQorSettings::SetDefaultTestNames(bool defaultTestNames) { DefaultTestNames = defaultTestNames; return true; }
bool CQorSettings::SetCalibrationWeight(std::int32_t grams) { CalibrationWeight = grams; return true; }
bool CQorSettings::SetTestRecords(std::int32_t count) { TestRecords = count; return true; }
bool CQorSettings::SetTrainingRecords(std::int32_t count) { TrainingRecords = count; return true; }
bool CQorSettings::SetParadoxImported(bool imported) { ParadoxImported = imported; return true; }
bool CQorSettings::SetSafeMode(bool safeMode) { SafeMode = safeMode; return true; }

bool CQorSettings::SetPosturogramColor(TColor color) { PosturogramColor = color; return true; }
bool CQorSettings::SetContourColor(TColor color) { ContourColor = color; return true; }
bool CQorSettings::SetEllipseColor(TColor color) { EllipseColor = color; return true; }
bool CQorSettings::SetMajorColor(TColor color) { MajorColor = color; return true; }
bool CQorSettings::SetMinorColor(TColor color) { MinorColor = color; return true; }
bool CQorSettings::SetReferenceColor(TColor color) { ReferenceColor = color; return true; }

bool CQorSettings::SetCompareAge(bool compare) { CompareAge = compare; return true; }
bool CQorSettings::SetCompareSex(bool compare) { CompareSex = compare; return true; }
bool CQorSettings::SetCompareNormative(bool compare) { CompareNormative = compare; return true; }
bool CQorSettings::SetCompareOwnGroup(bool compare) { CompareOwnGroup = compare; return true; }

bool CQorSettings::SetComparisonGroups(std::vector<std::int32_t> groups)
{
    ComparisonGroups = std::move(groups);
    return true;
}

bool CQorSettings::IsComparisonGroup(std::int32_t id) const
{
    return std::find(ComparisonGroups.begin(), ComparisonGroups.end(), id) != ComparisonGroups.end();
}

bool CQorSettings::SetMeanLimit(std::int32_t percent) { MeanLimit = percent; return true; }
bool CQorSettings::SetHighLimit(std::int32_t percent) { HighLimit = percent; return true; }
bool CQorSettings::SetOverLimit(std::int32_t percent) { OverLimit = percent; return true; }
bool CQorSettings::SetCustomLimits(bool custom) { CustomLimits = custom; return true; }

void CQorSettings::GetSyncDatabases(QString& db1, QString& db2, QString& db3, QString& db4, QString& db5) const
{
    db1 = SyncDatabases[0];
    db2 = SyncDatabases[1];
    db3 = SyncDatabases[2];
    db4 = SyncDatabases[3];
    db5 = SyncDatabases[4];
}

void CQorSettings::SetSyncDatabases(const QString& db1, const QString& db2, const QString& db3, const QString& db4,
                                    const QString& db5)
{
    SyncDatabases = {db1, db2, db3, db4, db5};
}

bool CQorSettings::SetEncryption(std::int32_t mode)
{
    if (mode < 0 || mode > 2)
        return false;
    Encryption = mode;
    return true;
}

void CQorSettings::SetReportStabilogram(bool report) { ReportStabilogram = report; }
void CQorSettings::SetReportComparison(bool report) { ReportComparison = report; }
void CQorSettings::SetReportSummary(bool report) { ReportSummary = report; }

bool CQorSettings::SetLogo(const QByteArray& logo)
{
    Logo = QString::fromLocal8Bit(logo);
    return true;
}

bool CQorSettings::SetMirrorPlatform(bool mirror) { MirrorPlatform = mirror; return true; }

bool CQorSettings::SetUserName(const QString& name) { CurrentUser.UserName = name; return true; }
bool CQorSettings::SetUserPassword(const QString& password) { CurrentUser.UserPassword = password; return true; }
bool CQorSettings::SetAutomaticLogin(bool automatic) { CurrentUser.AutomaticLogin = automatic; return true; }

bool CQorSettings::GetDefaultDatabaseKey(QByteArray& key, std::int32_t& length, QString* error)
{
    key.clear();
    length = 0;
    QorIniFile file(AppFolders::programDataFolder() + QStringLiteral("/Settings.ini"));
    QString readError;
    if (!file.Load(&readError)) {
        if (error)
            *error = readError;
        return false;
    }
    const QString hex = file.ReadString(QStringLiteral("Database"), QStringLiteral("DefaultKey"), QString());
    static const QRegularExpression kKeyPattern(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!kKeyPattern.match(hex).hasMatch()) {
        if (error)
            *error = QStringLiteral("[Database] DefaultKey of \"%1\" is missing or not 32 hexadecimal digits.")
                         .arg(file.Path());
        return false;
    }
    key = QByteArray::fromHex(hex.toLatin1());
    length = static_cast<std::int32_t>(key.size());
    return true;
}

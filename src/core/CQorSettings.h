#pragma once

#include "core/QorTypes.h"
#include "core/User.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Every option the user can set that lasts from one run of the program to the next. A plain
// record with public fields: readers use the fields, writers use the setters (or assign the few
// fields that have none). "Settings.ini" fills it at start-up and receives it back.
class CQorSettings {
public:
    CQorSettings() = default;

    bool SetLanguage(const QString& language);
    bool SetCompany(const QString& company);
    bool SetCompanyAddress(const QString& address);
    bool SetCompanyPhone(const QString& phone);
    bool SetSounds(bool sounds);
    bool SetUnits(bool units);
    bool SetSensorValues(bool sensorValues);
    bool SetExportNormative(bool exportNormative);
    bool SetBackupPath(const QString& path);
    bool SetDefaultCountry(const QString& country);
    bool SetDatabasePath(const QString& path);
    bool SetDatabaseAlias(const QString& alias);
    bool SetDefaultTestNames(bool defaultTestNames);
    bool SetCalibrationWeight(std::int32_t grams);
    bool SetTestRecords(std::int32_t count);
    bool SetTrainingRecords(std::int32_t count);
    bool SetParadoxImported(bool imported);
    bool SetSafeMode(bool safeMode);

    bool SetPosturogramColor(TColor color);
    bool SetContourColor(TColor color);
    bool SetEllipseColor(TColor color);
    bool SetMajorColor(TColor color);
    bool SetMinorColor(TColor color);
    bool SetReferenceColor(TColor color);

    bool SetCompareAge(bool compare);
    bool SetCompareSex(bool compare);
    bool SetCompareNormative(bool compare);
    bool SetCompareOwnGroup(bool compare);
    bool SetComparisonGroups(std::vector<std::int32_t> groups);
    bool IsComparisonGroup(std::int32_t id) const;
    bool SetMeanLimit(std::int32_t percent);
    bool SetHighLimit(std::int32_t percent);
    bool SetOverLimit(std::int32_t percent);
    bool SetCustomLimits(bool custom);

    void GetSyncDatabases(QString& db1, QString& db2, QString& db3, QString& db4, QString& db5) const;
    void SetSyncDatabases(const QString& db1, const QString& db2, const QString& db3, const QString& db4,
                          const QString& db5);

    std::int32_t GetEncryption() const { return Encryption; }
    // 0 none, 1 standard key, 2 user's password; any other mode is refused and changes nothing.
    bool SetEncryption(std::int32_t mode);

    void SetReportStabilogram(bool report);
    void SetReportComparison(bool report);
    void SetReportSummary(bool report);
    // The logo's file name as 8-bit text in the system's encoding.
    bool SetLogo(const QByteArray& logo);
    bool SetMirrorPlatform(bool mirror);

    bool SetUserName(const QString& name);
    bool SetUserPassword(const QString& password);
    bool SetAutomaticLogin(bool automatic);

    // The key of the "standard" encryption mode: 16 bytes read from [Database] DefaultKey (32
    // hexadecimal digits) of the "Settings.ini" shipped beside the program. The program holds no
    // key of its own, so a missing or malformed value is an error (false, `key` empty, `length` 0,
    // `error` told when given). The record's own values play no part.
    static bool GetDefaultDatabaseKey(QByteArray& key, std::int32_t& length, QString* error = nullptr);

    QString Language = QStringLiteral("English.xml");
    QString Company;
    QString CompanyAddress;
    QString CompanyPhone;
    bool Sounds = false;
    bool Units = false;  // true = SI units, false = U.S. units
    bool SensorValues = false;
    bool ExportNormative = false;
    QString BackupPath;
    QString DefaultCountry;
    QString DatabasePath;
    QString DatabaseAlias;
    QString SuiteTitle = QStringLiteral("Zozerud Ovizazir Suite");
    User CurrentUser;
    bool DefaultTestNames = true;
    std::int32_t CalibrationWeight = 0;  // grams
    std::int32_t TestRecords = 0;
    std::int32_t TrainingRecords = 0;
    bool ParadoxImported = false;
    bool SafeMode = false;
    TColor PosturogramColor = 255;
    TColor ContourColor = 0x808000;
    TColor EllipseColor = 0x8000;
    TColor MajorColor = 0x8000;
    TColor MinorColor = 0x8000;
    TColor ReferenceColor = 0xFF0080;
    bool CompareAge = false;
    bool CompareSex = false;
    bool CompareNormative = true;
    bool CompareOwnGroup = true;
    std::vector<std::int32_t> ComparisonGroups;
    std::array<QString, 5> SyncDatabases;
    std::int32_t SyncSelection = 0;  // -1 = none
    std::int32_t Encryption = 0;
    bool ReportStabilogram = true;
    bool ReportComparison = true;
    bool ReportSummary = true;
    QString Logo;
    std::int32_t MeanLimit = 5;
    std::int32_t HighLimit = 90;
    std::int32_t OverLimit = 95;
    bool CustomLimits = false;
    bool MirrorPlatform = false;
    QString GymDeckAddress;
    QString GymDeckUserName;
    QString GymDeckPassword;  // kept in the desktop keyring, never in "Settings.ini"
    QString JoinedCheckDate;
    QString UpdatedCheckDate;
    std::int32_t ImportInterval = 0;  // seconds
};

#include "core/CQorBSettingsCtrl.h"

#include "core/QorIniFile.h"
#include "platform/AppFolders.h"
#include "platform/SecretStore.h"

#include <QtDebug>

namespace {

CQorBSettingsCtrl::SettingsFormRunner& formRunner()
{
    static CQorBSettingsCtrl::SettingsFormRunner runner;
    return runner;
}

}  // namespace

CQorBSettingsCtrl::CQorBSettingsCtrl(QString fileName) : CQorSettingsCtrl(std::move(fileName), &GetBSettings())
{
    LoadProgramFolderSettings();
}

CQorBSettingsCtrl::~CQorBSettingsCtrl()
{
    Save();
}

void CQorBSettingsCtrl::LoadProgramFolderSettings()
{
    QorIniFile file(AppFolders::programDataFolder() + u'/' + FileName);
    QString error;
    if (!file.Load(&error)) {
        qWarning("Program folder settings not read: %s", qPrintable(error));
        ShowFileError(10000);
        return;
    }
    CQorBSettings& settings = GetBSettings();
    settings.SetDefaultProtocolID(file.ReadInteger(QStringLiteral("Settings"), QStringLiteral("DefaultProtocolID"), 2));
    settings.SetPreparationTestTime(
        static_cast<std::uint8_t>(file.ReadInteger(QStringLiteral("Settings"), QStringLiteral("PreparationTestTime"), 5)));
}

bool CQorBSettingsCtrl::Reload()
{
    return LoadSettingsFile(LoadKind::Reload);
}

void CQorBSettingsCtrl::LoadUser()
{
    LoadUserFromDatabase(DataManager);
}

void CQorBSettingsCtrl::writeKeys(QorIniFile& file) const
{
    const CQorBSettings& s = GetBSettings();
    const QString settings = QStringLiteral("Settings");
    const QString database = QStringLiteral("Database");
    const QString color = QStringLiteral("Color");
    const QString comparison = QStringLiteral("Comparison");
    const QString sync = QStringLiteral("Sync");
    const QString reports = QStringLiteral("Reports");
    const QString gymDeck = QStringLiteral("GymDeck");

    file.WriteString(settings, QStringLiteral("Language"), s.Language);
    file.WriteString(settings, QStringLiteral("Company"), s.Company);
    file.WriteString(settings, QStringLiteral("CompanyAddress"), s.CompanyAddress);
    file.WriteString(settings, QStringLiteral("CompanyPhone"), s.CompanyPhone);
    file.WriteBool(settings, QStringLiteral("Sounds"), s.Sounds);
    file.WriteBool(settings, QStringLiteral("Units"), s.Units);
    file.WriteBool(settings, QStringLiteral("SensorValues"), s.SensorValues);
    file.WriteString(settings, QStringLiteral("BackupPath"), s.BackupPath);
    file.WriteString(settings, QStringLiteral("DefaultCountry"), s.DefaultCountry);
    file.WriteInteger(settings, QStringLiteral("DefaultProtocolID"), s.DefaultProtocolID);
    file.WriteInteger(settings, QStringLiteral("PreparationTestTime"), s.PreparationTestTime);
    file.WriteInteger(settings, QStringLiteral("CalibrationWeight"), s.CalibrationWeight);
    file.WriteString(database, QStringLiteral("Optional Path"), s.DatabasePath);
    file.WriteBool(settings, QStringLiteral("ParadoxImported"), s.ParadoxImported);
    file.WriteBool(settings, QStringLiteral("SafeMode"), s.SafeMode);
    file.WriteInteger(color, QStringLiteral("Posturogram"), static_cast<std::int32_t>(s.PosturogramColor));
    file.WriteInteger(color, QStringLiteral("Contour"), static_cast<std::int32_t>(s.ContourColor));
    file.WriteInteger(color, QStringLiteral("Ellipse"), static_cast<std::int32_t>(s.EllipseColor));
    file.WriteInteger(color, QStringLiteral("Major"), static_cast<std::int32_t>(s.MajorColor));
    file.WriteInteger(color, QStringLiteral("Minor"), static_cast<std::int32_t>(s.MinorColor));
    file.WriteInteger(color, QStringLiteral("Reference"), static_cast<std::int32_t>(s.ReferenceColor));
    file.WriteInteger(QStringLiteral("Records"), QStringLiteral("Tests"), s.TestRecords);
    file.WriteInteger(QStringLiteral("Records"), QStringLiteral("Trainings"), s.TrainingRecords);
    file.WriteBool(comparison, QStringLiteral("Age"), s.CompareAge);
    file.WriteBool(comparison, QStringLiteral("Sex"), s.CompareSex);
    file.WriteBool(comparison, QStringLiteral("Normative"), s.CompareNormative);
    file.WriteBool(comparison, QStringLiteral("Own Group"), s.CompareOwnGroup);
    file.WriteString(comparison, QStringLiteral("Groups"), FormatComparisonGroups(s.ComparisonGroups));
    file.WriteInteger(comparison, QStringLiteral("MeanLimit"), s.MeanLimit);
    file.WriteInteger(comparison, QStringLiteral("HighLimit"), s.HighLimit);
    file.WriteInteger(comparison, QStringLiteral("OverLimit"), s.OverLimit);
    file.WriteBool(comparison, QStringLiteral("CustomLimits"), s.CustomLimits);
    for (int i = 0; i < 5; ++i)
        file.WriteString(sync, QStringLiteral("DB%1").arg(i + 1), s.SyncDatabases[i]);
    file.WriteInteger(sync, QStringLiteral("Sync Selection"), s.SyncSelection);
    file.WriteInteger(database, QStringLiteral("Encryption"), s.Encryption);
    file.WriteBool(reports, QStringLiteral("Stabilogram"), s.ReportStabilogram);
    file.WriteBool(reports, QStringLiteral("Comparison"), s.ReportComparison);
    file.WriteBool(reports, QStringLiteral("Summary"), s.ReportSummary);
    file.WriteString(settings, QStringLiteral("Logo"), s.Logo);
    file.WriteBool(settings, QStringLiteral("MirrorPlatform"), s.MirrorPlatform);
    file.WriteString(gymDeck, QStringLiteral("Address"), s.GymDeckAddress);
    file.WriteString(gymDeck, QStringLiteral("Username"), s.GymDeckUserName);
    // The password lives in the keyring; one left by an older version goes from the file.
    file.DeleteKey(gymDeck, QStringLiteral("Password"));
    file.WriteString(gymDeck, QStringLiteral("JoinedCheckDate"), s.JoinedCheckDate);
    file.WriteString(gymDeck, QStringLiteral("UpdatedCheckDate"), s.UpdatedCheckDate);
    file.WriteInteger(gymDeck, QStringLiteral("ImportInterval"), s.ImportInterval);
}

void CQorBSettingsCtrl::keepGymDeckPassword()
{
    const QString& password = GetBSettings().GymDeckPassword;
    const bool changed = !GymDeckPasswordKnown || password != KeptGymDeckPassword;
    if (!changed || (password.isEmpty() && !GymDeckPasswordKnown))
        return;
    QString error;
    const bool kept = password.isEmpty() ? GetSecretStore().remove(GymDeckPasswordSecretKey(), error)
                                         : GetSecretStore().write(GymDeckPasswordSecretKey(), password, error);
    if (!kept) {
        qWarning("Web-service password not kept in the keyring: %s", qPrintable(error));
        return;
    }
    KeptGymDeckPassword = password;
    GymDeckPasswordKnown = true;
}

bool CQorBSettingsCtrl::Save()
{
    QString folder;
    if (GetSettingsDirectory(folder) == -1)
        return false;
    QorIniFile file(folder + u'/' + FileName);
    QString error;
    if (!file.Load(&error)) {
        qWarning("Settings file not written: %s", qPrintable(error));
        ShowFileError(10001);
        return false;
    }
    writeKeys(file);
    if (!file.Save(&error)) {
        qWarning("Settings file not written: %s", qPrintable(error));
        ShowFileError(10001);
        return false;
    }
    keepGymDeckPassword();
    if (DataManager)
        DataManager->UpdateAdministrator(&GetBSettings().CurrentUser);
    return true;
}

void CQorBSettingsCtrl::ShowSettingsForm(bool refresh)
{
    const SettingsFormRunner& runner = formRunner();
    if (runner && runner(*this, DataManager, refresh))
        Save();
}

void CQorBSettingsCtrl::SetSettingsFormRunner(SettingsFormRunner runner)
{
    formRunner() = std::move(runner);
}

#include "core/CQorBSettingsCtrl.h"

#include "core/QorIniFile.h"
#include "core/SettingsFileSections.h"
#include "platform/AppFolders.h"
#include "platform/SecretStore.h"

#include <QtDebug>

namespace {

using namespace SettingsFileSections;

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
    settings.SetDefaultProtocolID(file.ReadInteger(kSettings, QStringLiteral("DefaultProtocolID"), 2));
    settings.SetPreparationTestTime(
        static_cast<std::uint8_t>(file.ReadInteger(kSettings, QStringLiteral("PreparationTestTime"), 5)));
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

    file.WriteString(kSettings, QStringLiteral("Language"), s.Language);
    file.WriteString(kSettings, QStringLiteral("Company"), s.Company);
    file.WriteString(kSettings, QStringLiteral("CompanyAddress"), s.CompanyAddress);
    file.WriteString(kSettings, QStringLiteral("CompanyPhone"), s.CompanyPhone);
    file.WriteBool(kSettings, QStringLiteral("Sounds"), s.Sounds);
    file.WriteBool(kSettings, QStringLiteral("Units"), s.Units);
    file.WriteBool(kSettings, QStringLiteral("SensorValues"), s.SensorValues);
    file.WriteString(kSettings, QStringLiteral("BackupPath"), s.BackupPath);
    file.WriteString(kSettings, QStringLiteral("DefaultCountry"), s.DefaultCountry);
    file.WriteInteger(kSettings, QStringLiteral("DefaultProtocolID"), s.DefaultProtocolID);
    file.WriteInteger(kSettings, QStringLiteral("PreparationTestTime"), s.PreparationTestTime);
    file.WriteInteger(kSettings, QStringLiteral("CalibrationWeight"), s.CalibrationWeight);
    file.WriteString(kDatabase, QStringLiteral("Optional Path"), s.DatabasePath);
    file.WriteBool(kSettings, QStringLiteral("ParadoxImported"), s.ParadoxImported);
    file.WriteBool(kSettings, QStringLiteral("SafeMode"), s.SafeMode);
    file.WriteInteger(kColor, QStringLiteral("Posturogram"), static_cast<std::int32_t>(s.PosturogramColor));
    file.WriteInteger(kColor, QStringLiteral("Contour"), static_cast<std::int32_t>(s.ContourColor));
    file.WriteInteger(kColor, QStringLiteral("Ellipse"), static_cast<std::int32_t>(s.EllipseColor));
    file.WriteInteger(kColor, QStringLiteral("Major"), static_cast<std::int32_t>(s.MajorColor));
    file.WriteInteger(kColor, QStringLiteral("Minor"), static_cast<std::int32_t>(s.MinorColor));
    file.WriteInteger(kColor, QStringLiteral("Reference"), static_cast<std::int32_t>(s.ReferenceColor));
    file.WriteInteger(kRecords, QStringLiteral("Tests"), s.TestRecords);
    file.WriteInteger(kRecords, QStringLiteral("Trainings"), s.TrainingRecords);
    file.WriteBool(kComparison, QStringLiteral("Age"), s.CompareAge);
    file.WriteBool(kComparison, QStringLiteral("Sex"), s.CompareSex);
    file.WriteBool(kComparison, QStringLiteral("Normative"), s.CompareNormative);
    file.WriteBool(kComparison, QStringLiteral("Own Group"), s.CompareOwnGroup);
    file.WriteString(kComparison, QStringLiteral("Groups"), FormatComparisonGroups(s.ComparisonGroups));
    file.WriteInteger(kComparison, QStringLiteral("MeanLimit"), s.MeanLimit);
    file.WriteInteger(kComparison, QStringLiteral("HighLimit"), s.HighLimit);
    file.WriteInteger(kComparison, QStringLiteral("OverLimit"), s.OverLimit);
    file.WriteBool(kComparison, QStringLiteral("CustomLimits"), s.CustomLimits);
    for (int i = 0; i < 5; ++i)
        file.WriteString(kSync, QStringLiteral("DB%1").arg(i + 1), s.SyncDatabases[i]);
    file.WriteInteger(kSync, QStringLiteral("Sync Selection"), s.SyncSelection);
    file.WriteInteger(kDatabase, QStringLiteral("Encryption"), s.Encryption);
    file.WriteBool(kReports, QStringLiteral("Stabilogram"), s.ReportStabilogram);
    file.WriteBool(kReports, QStringLiteral("Comparison"), s.ReportComparison);
    file.WriteBool(kReports, QStringLiteral("Summary"), s.ReportSummary);
    file.WriteString(kSettings, QStringLiteral("Logo"), s.Logo);
    file.WriteBool(kSettings, QStringLiteral("MirrorPlatform"), s.MirrorPlatform);
    file.WriteString(kGymDeck, QStringLiteral("Address"), s.GymDeckAddress);
    file.WriteString(kGymDeck, QStringLiteral("Username"), s.GymDeckUserName);
    // The password lives in the keyring; one left by an older version goes from the file once the
    // keyring holds it, so that a desktop without a keyring does not lose it.
    if (GymDeckPasswordKnown && KeptGymDeckPassword == s.GymDeckPassword)
        file.DeleteKey(kGymDeck, QStringLiteral("Password"));
    file.WriteString(kGymDeck, QStringLiteral("JoinedCheckDate"), s.JoinedCheckDate);
    file.WriteString(kGymDeck, QStringLiteral("UpdatedCheckDate"), s.UpdatedCheckDate);
    file.WriteInteger(kGymDeck, QStringLiteral("ImportInterval"), s.ImportInterval);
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
    keepGymDeckPassword();
    writeKeys(file);
    if (!file.Save(&error)) {
        qWarning("Settings file not written: %s", qPrintable(error));
        ShowFileError(10001);
        return false;
    }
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

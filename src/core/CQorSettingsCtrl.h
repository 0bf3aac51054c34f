#pragma once

#include "core/CQorSettings.h"
#include "core/IUserAccountStore.h"

#include <QString>
#include <cstdint>

class QorIniFile;

// Reads the settings record from the settings file ("Settings.ini") in the settings folder. The
// record is not owned. The web-service password is not in the file: it comes from the desktop
// keyring (GetSecretStore).
class CQorSettingsCtrl {
public:
    // Keeps the name and the record, then reads the file into the record (when the settings
    // folder exists).
    CQorSettingsCtrl(QString fileName, CQorSettings* settings);
    ~CQorSettingsCtrl();
    CQorSettingsCtrl(const CQorSettingsCtrl&) = delete;
    CQorSettingsCtrl& operator=(const CQorSettingsCtrl&) = delete;

    // The settings folder: 1 when the user's folder ($BALANCE_HOME, else documents + "/QOR
    // Labs/Balance") exists, 0 when only the shared one (common documents + "/Balance") exists,
    // -1 when neither does (or when $BALANCE_HOME names a missing folder). Creates nothing.
    static std::int32_t GetSettingsDirectory(QString& folder);

    // Copies the administrator account (name, password, automatic login) into the record's user.
    void LoadUserFromDatabase(IUserAccountStore* dataManager);

    const QString& GetFileName() const { return FileName; }

protected:
    enum class LoadKind { First, Reload };

    // Reads the settings folder's file; false (after the read-error message) when it could not be
    // read. A missing folder or file reads nothing and is no error.
    bool LoadSettingsFile(LoadKind kind);
    // Shows a settings-file error with string-table text `id`.
    static void ShowFileError(int id);
    // The keyring entry that holds the web-service password.
    static QString GymDeckPasswordSecretKey();

    // The password last read from or written to the keyring, so that saving touches the keyring
    // only when the password changed.
    QString KeptGymDeckPassword;
    bool GymDeckPasswordKnown = false;

    QString FileName;
    CQorSettings* Settings;

private:
    void readGeneral(const QorIniFile& file, LoadKind kind);
    void readColoursAndCounters(const QorIniFile& file);
    void readComparison(const QorIniFile& file);
    void readDatabaseAndReports(const QorIniFile& file);
    void readGymDeck(const QorIniFile& file);
};

// The comparison groups as stored: decimal IDs each followed by ";" ("12;7;30;"). An item that is
// no number reads as 0; a last item without its ";" is taken as it stands.
std::vector<std::int32_t> ParseComparisonGroups(const QString& text);
QString FormatComparisonGroups(const std::vector<std::int32_t>& groups);

#pragma once

#include "core/CQorBSettings.h"
#include "core/CQorSettingsCtrl.h"

#include <functional>

// The settings controller of the balance program: binds the file to the one settings record,
// reads the two installation values of the "Settings.ini" beside the program, writes the file,
// reads it again on request and keeps the logged-in user in step with the database.
class CQorBSettingsCtrl : public CQorSettingsCtrl {
public:
    // Shows the settings window modally for `ctrl`; true when the user confirmed it with OK. The
    // window layer installs it (the core has no windows).
    using SettingsFormRunner = std::function<bool(CQorBSettingsCtrl& ctrl, IUserAccountStore* dataManager, bool refresh)>;

    explicit CQorBSettingsCtrl(QString fileName = QStringLiteral("Settings.ini"));
    // Saves the settings.
    ~CQorBSettingsCtrl();

    // Reads DefaultProtocolID and PreparationTestTime from the program folder's file.
    void LoadProgramFolderSettings();
    // Writes the record into the settings folder's file and the user into the database. False
    // when nothing could be written: no settings folder (silently), or a write error (after the
    // write-error message; the file then stays as it was and the database is not touched).
    bool Save();
    // Reads the settings folder's file again, leaving the mirror flag and the web-service fields.
    bool Reload();

    void SetDataManager(IUserAccountStore* dataManager) { DataManager = dataManager; }
    IUserAccountStore* GetDataManager() const { return DataManager; }
    void LoadUser();

    // Shows the settings window and saves when it was confirmed; without an installed window it
    // does nothing.
    void ShowSettingsForm(bool refresh);
    static void SetSettingsFormRunner(SettingsFormRunner runner);

private:
    void writeKeys(QorIniFile& file) const;
    void keepGymDeckPassword();

    IUserAccountStore* DataManager = nullptr;
};

#pragma once

#include <QString>

// The folders the program reads and writes, in their Linux forms.
namespace AppFolders {

// The user's settings folder: $BALANCE_HOME when set, else the documents folder + "/QOR Labs/Balance".
// The folder may not exist yet.
QString settingsFolder();

// The shared ("common documents") folder: the first writable system data folder + "/QOR Labs";
// empty when there is none.
QString commonDocumentsFolder();

// The read-only folder of files shipped with the program ("Settings.ini" beside the program, the
// default database, the report project): $BALANCE_DATA_DIR when set, else "data" beside the
// executable, else "../share/balance" beside it.
QString programDataFolder();

// Where the single-instance lock lives: the user's runtime folder, else the temporary folder.
QString runtimeFolder();

}  // namespace AppFolders

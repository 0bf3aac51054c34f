#pragma once

#include <QString>

// The sections of the program's settings file. Reading and writing name them from here, so that
// a key is always written back to the section it is read from.
namespace SettingsFileSections {

inline const QString kSettings = QStringLiteral("Settings");
inline const QString kDatabase = QStringLiteral("Database");
inline const QString kColor = QStringLiteral("Color");
inline const QString kRecords = QStringLiteral("Records");
inline const QString kComparison = QStringLiteral("Comparison");
inline const QString kSync = QStringLiteral("Sync");
inline const QString kReports = QStringLiteral("Reports");
inline const QString kGymDeck = QStringLiteral("GymDeck");

}  // namespace SettingsFileSections

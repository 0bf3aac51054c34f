#pragma once

#include "core/QorTypes.h"

#include <QString>
#include <QStringList>
#include <vector>

class CQorDatabase_SQLite;
struct sqlite3_stmt;

// Mapper of table SoftwareVersion: which programs of the family have used the file, with which
// version. Creates the table when it is missing.
class CQorVersionDataCtrl {
public:
    explicit CQorVersionDataCtrl(CQorDatabase_SQLite* db);
    CQorVersionDataCtrl(const CQorVersionDataCtrl&) = delete;
    CQorVersionDataCtrl& operator=(const CQorVersionDataCtrl&) = delete;
    ~CQorVersionDataCtrl() = default;

    bool CreateTable();
    // Adds a row stamped now (Created and LastChange).
    bool Insert(const QString& software, const QString& version);
    // Sets the version and LastChange of every row of `software`.
    bool Update(const QString& software, const QString& version);
    // Sets `version` from the rows of `software` (the last one wins); leaves it as it is when no
    // row comes. False when the table cannot be read.
    bool GetVersion(const QString& software, QString& version);
    // Appends every row to the four lists, index-aligned.
    bool LoadAll(QStringList& software, QStringList& versions, std::vector<TDateTime>& created,
                 std::vector<TDateTime>& lastChange);

    static QString ReadText(sqlite3_stmt* stmt, int column);

private:
    CQorDatabase_SQLite* db_;
};

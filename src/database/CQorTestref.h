#pragma once

#include "core/QorTypes.h"

#include <QString>

// One row of TestReferences: which program keeps rows for persons in which table (that table has
// an integer column PersonID). The fields are public and read directly.
class CQorTestref {
public:
    CQorTestref() = default;
    CQorTestref(const CQorTestref&) = default;
    CQorTestref& operator=(const CQorTestref&) = default;
    ~CQorTestref() = default;

    bool SetID(int id)
    {
        ID = id;
        return true;
    }
    bool SetSoftware(const QString& software)
    {
        Software = software;
        return true;
    }
    bool SetTableName(const QString& tableName)
    {
        TableName = tableName;
        return true;
    }
    bool SetCreated(TDateTime created)
    {
        Created = created;
        return true;
    }

    int ID = 0;
    QString Software;
    QString TableName;
    TDateTime Created = 0.0;  // 0: not set
};

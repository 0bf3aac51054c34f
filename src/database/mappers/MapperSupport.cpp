#include "database/mappers/MapperSupport.h"

#include "database/CQorDatabase_SQLite.h"
#include "database/QorStatement.h"

#include <QRegularExpression>

namespace {

bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

bool IsPlainType(const QString& type)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]+( ?\\([0-9]+\\))?$"));
    return pattern.match(type).hasMatch();
}

// Runs a statement to its end; false when a step failed.
bool RunToEnd(QorStatement& statement)
{
    while (statement.Next()) {
    }
    return !statement.Failed();
}

bool RunChange(CQorDatabase_SQLite* db, const QString& sql)
{
    QorStatement statement(db->GetHandle(), sql);
    if (statement && RunToEnd(statement))
        return true;
    statement.ShowError();
    return false;
}

}  // namespace

namespace MapperSupport {

bool CreateTableWhenMissing(CQorDatabase_SQLite* db, const QString& table, const char* createSql)
{
    return db && db->IsTableMissing(table) == 1 && db->Execute(createSql);
}

bool AddColumnIfMissing(CQorDatabase_SQLite* db, const QString& table, const QString& column, const QString& type,
                        bool zeroExisting)
{
    if (!db || !IsPlainIdentifier(table) || !IsPlainIdentifier(column) || !IsPlainType(type))
        return false;
    {
        const QorStatement probe(db->GetHandle(), QStringLiteral("SELECT COUNT(%1) FROM %2").arg(column, table));
        if (probe)
            return true;
    }
    if (!RunChange(db, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, type)))
        return false;
    return !zeroExisting || RunChange(db, QStringLiteral("UPDATE %1 SET %2 = 0").arg(table, column));
}

}  // namespace MapperSupport

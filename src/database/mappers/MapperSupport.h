#pragma once

#include <QString>

class CQorDatabase_SQLite;

// Table steps shared by the balance table mappers beyond those of their base.
namespace MapperSupport {

// Creates the table when the database says it is missing, for the tables without a change
// counter. True when the table was created now. No message: a failure shows at the first use.
bool CreateTableWhenMissing(CQorDatabase_SQLite* db, const QString& table, const char* createSql);

// Adds `column` of SQL type `type` to `table` when a query over the column does not prepare
// (files made by older software lack it); with `zeroExisting` the rows already stored get 0 in it.
// True when the column exists afterwards; a failing change shows the engine's text. Column and
// type come from the program's own fixed lists: anything but a plain identifier and a plain type
// name is refused.
bool AddColumnIfMissing(CQorDatabase_SQLite* db, const QString& table, const QString& column, const QString& type,
                        bool zeroExisting);

}  // namespace MapperSupport

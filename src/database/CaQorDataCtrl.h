#pragma once

#include "core/QorTypes.h"
#include "database/CQorDatabase_SQLite.h"
#include "database/QorStatement.h"
#include "database/QorTransaction.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QDate>
#include <QString>

// The current local date and time as a day count (days since 30 December 1899).
inline TDateTime CurrentDateTime()
{
    const QDateTime now = GetClock().now();
    return double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// The base of every table mapper: turns records of one type into rows of one table and back, on
// the connection of a database object it does not own (which must outlive the mapper).
//
// Conventions of every mapper: values are bound by position; texts as UTF-16 (an empty text as
// an empty text); date-times as day-count doubles; texts are read with ReadText. A write checks
// the engine's answer: on any failure the engine's text is shown through the prompts seam and the
// operation returns false, leaving the record as it was. Loads show the text when their statement
// cannot be prepared and otherwise fail silently.
template <typename Record>
class CaQorDataCtrl {
public:
    explicit CaQorDataCtrl(CQorDatabase_SQLite* db) : db_(db) {}
    CaQorDataCtrl(const CaQorDataCtrl&) = delete;
    CaQorDataCtrl& operator=(const CaQorDataCtrl&) = delete;
    virtual ~CaQorDataCtrl() = default;

    // Stores a new record; gives it its ID (and what else the mapper stamps) only when stored.
    virtual bool Insert(Record* record) = 0;
    virtual bool Delete(Record* record) = 0;
    virtual bool Update(Record* record) = 0;

    static QString ReadText(sqlite3_stmt* stmt, int column) { return QorStatement::ReadText(stmt, column); }

    CQorDatabase_SQLite* GetDatabase() const { return db_; }

protected:
    QorStatement Prepare(const char* sql) const { return QorStatement(db_ ? db_->GetHandle() : nullptr, sql); }

    // Shows the engine's text of a failed statement and returns false.
    static bool Fail(const QorStatement& st)
    {
        st.ShowError();
        return false;
    }

    // The constructor's pattern: creates the table when it is missing; a table that was already
    // there (or could not be made) gets the connection's change counter.
    void CreateOrWatchTable(const QString& table, const char* createSql)
    {
        if (!db_)
            return;
        if (db_->IsTableMissing(table) == 1 && db_->Execute(createSql))
            return;
        db_->InstallChangeCounter(table);
    }

    // Runs one write: prepares `sql`, lets `bind` bind its values and steps it once.
    template <typename Binder>
    bool RunWrite(const char* sql, Binder&& bind) const
    {
        QorStatement st = Prepare(sql);
        if (!st.IsPrepared() || !bind(st) || !st.Execute())
            return Fail(st);
        return true;
    }

    // Inserts one row under the table's next free ID, both in one write transaction so that no
    // other writer of the file can take the same ID in between. `bind(statement, id)` binds the
    // row. Returns the ID, or 0 after showing the engine's text.
    template <typename Binder>
    int InsertWithNextID(const QString& table, const char* sql, Binder&& bind) const
    {
        if (!db_)
            return 0;
        QorTransaction transaction(*db_);
        if (!transaction.IsActive()) {
            GetPrompts().messageText(db_->LastError());
            return 0;
        }
        const int id = db_->GetNextID(table);
        if (id == 0) {
            GetPrompts().messageText(db_->LastError());
            return 0;
        }
        QorStatement st = Prepare(sql);
        if (!st.IsPrepared() || !bind(st, id) || !st.Execute()) {
            Fail(st);
            return 0;
        }
        if (!transaction.Commit()) {
            GetPrompts().messageText(db_->LastError());
            return 0;
        }
        return id;
    }

private:
    CQorDatabase_SQLite* db_;
};

#pragma once

#include "core/CQorPerson.h"
#include "database/CaQorDataCtrl.h"
#include "database/mappers/MapperSupport.h"

#include <QString>
#include <map>

// The common ground of the questionnaire mappers (dizziness, medical and vestibular history):
// tables of one row per filled questionnaire, keyed by ID and holding the person's ID in column
// 2, with a Created date-time. The mappers differ only in their SQL texts and in how the answers
// are bound and read; the steps around those are here.
template <typename Record>
class QuestionnaireDataCtrl : public CaQorDataCtrl<Record> {
public:
    bool CreateTable() { return this->GetDatabase() && this->GetDatabase()->Execute(createTable_); }

protected:
    // Creates the table when it is missing. Both texts must outlive the mapper.
    QuestionnaireDataCtrl(CQorDatabase_SQLite* db, const char* tableName, const char* createTable)
        : CaQorDataCtrl<Record>(db), tableName_(tableName), createTable_(createTable)
    {
        MapperSupport::CreateTableWhenMissing(db, QString::fromLatin1(tableName), createTable);
    }

    // Inserts the questionnaire of its person under the table's next free ID, which `sql` takes
    // at position 1 and the person's ID at position 2; `bindAnswers(statement, created)` binds the
    // rest. Created becomes now when it is 0; the record receives ID and Created only when the
    // row was written. False for a questionnaire without a person.
    template <typename Binder>
    bool InsertForPerson(Record* record, const char* sql, Binder&& bindAnswers)
    {
        if (!record || !record->GetPerson())
            return false;
        const TDateTime created = record->GetCreated() == 0.0 ? CurrentDateTime() : record->GetCreated();
        const int id = this->InsertWithNextID(QString::fromLatin1(tableName_), sql, [&](QorStatement& st, int newID) {
            return st.BindInt(1, newID) && st.BindInt(2, record->GetPerson()->GetID()) && bindAnswers(st, created);
        });
        if (id == 0)
            return false;
        record->SetID(id);
        record->SetCreated(created);
        return true;
    }

    // Runs `sql`, which takes the record's ID as its only value.
    bool DeleteByID(Record* record, const char* sql)
    {
        return record && this->RunWrite(sql, [record](QorStatement& st) { return st.BindInt(1, record->GetID()); });
    }

    // Rewrites the record's row with the current date-time as Created: `bind(statement, now)`
    // binds every value of `sql`. The record receives the date-time only when the row was written.
    template <typename Binder>
    bool UpdateStampedNow(Record* record, const char* sql, Binder&& bind)
    {
        if (!record)
            return false;
        const TDateTime now = CurrentDateTime();
        const bool written = this->RunWrite(sql, [&](QorStatement& st) { return bind(st, now); });
        if (written)
            record->SetCreated(now);
        return written;
    }

    // Puts the person's stored questionnaire into `cache`: `sql` selects the rows of the person ID
    // bound at position 1, and `readRow(statement, record)` fills everything but the person from
    // one row; the row read last wins. A person without rows keeps the cache as it was. False,
    // with the cache untouched, when the rows cannot be read.
    template <typename Reader>
    bool LoadLastRowForPerson(CQorPerson* person, std::map<CQorPerson*, Record>& cache, const char* sql,
                              Reader&& readRow) const
    {
        if (!person)
            return false;
        QorStatement statement = this->Prepare(sql);
        if (!statement || !statement.BindInt(1, person->GetID()))
            return false;
        Record scratch(person);
        bool found = false;
        while (statement.Next()) {
            readRow(statement, scratch);
            found = true;
        }
        if (statement.Failed())
            return false;
        if (found)
            cache[person] = scratch;
        return true;
    }

private:
    const char* tableName_;
    const char* createTable_;
};

#pragma once

#include "core/CQorVestibular.h"
#include "database/mappers/QuestionnaireDataCtrl.h"

#include <map>

class CQorPerson;

// Mapper of table PersonVestibular: the vestibular history questionnaire, one row per filled
// questionnaire.
class CQorBVestibularDataCtrl : public QuestionnaireDataCtrl<CQorVestibular> {
public:
    using VestibularCache = std::map<CQorPerson*, CQorVestibular>;

    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBVestibularDataCtrl(CQorDatabase_SQLite* db);

    // Stores the questionnaire of its person under the table's next free ID; Created becomes now
    // when it is 0. The record receives both only when the row was written. False for a
    // questionnaire without a person.
    bool Insert(CQorVestibular* record) override;
    // Deletes the row with the record's ID.
    bool Delete(CQorVestibular* record) override;
    // Rewrites every answer of the row with the record's ID and stamps it with the current date
    // and time, which the record receives when the row was written.
    bool Update(CQorVestibular* record) override;

    // Puts the person's stored questionnaire into `cache` (the row read last when there are
    // several). A person without rows keeps the cache as it was. False, with the cache untouched,
    // when the rows cannot be read.
    bool LoadForPerson(CQorPerson* person, VestibularCache& cache);
};

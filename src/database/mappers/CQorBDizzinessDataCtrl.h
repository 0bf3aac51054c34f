#pragma once

#include "core/CQorDizziness.h"
#include "database/mappers/QuestionnaireDataCtrl.h"

#include <map>

class CQorPerson;

// Mapper of table PersonDizziness: the answers of the Dizziness Handicap Inventory, one row per
// filled questionnaire, the answers packed as 4-byte little-endian integers in the Data blob.
class CQorBDizzinessDataCtrl : public QuestionnaireDataCtrl<CQorDizziness> {
public:
    using DizzinessCache = std::map<CQorPerson*, CQorDizziness>;

    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBDizzinessDataCtrl(CQorDatabase_SQLite* db);

    // Stores the questionnaire of its person under the table's next free ID; Created becomes now
    // when it is 0. The record receives both only when the row was written. False for a
    // questionnaire without a person.
    bool Insert(CQorDizziness* record) override;
    // Deletes the row with the record's ID.
    bool Delete(CQorDizziness* record) override;
    // Rewrites the answers and Created (as the record holds it) of the row with the record's ID.
    bool Update(CQorDizziness* record) override;

    // Puts the person's stored questionnaire into `cache` (the row read last when there are
    // several), always with CQorDizziness::ItemCount answers: missing ones read as 0, further
    // ones are dropped. A person without rows keeps the cache as it was. False, with the cache
    // untouched, when the rows cannot be read.
    bool LoadForPerson(CQorPerson* person, DizzinessCache& cache);
};

#pragma once

#include "core/CQorMedical.h"
#include "database/mappers/QuestionnaireDataCtrl.h"

#include <map>

class CQorPerson;

// Mapper of table PersonMedical: the medical history questionnaire, one row per filled
// questionnaire. The two check-box texts SymptomsEar and ExpChronic live in blob columns as their
// UTF-16 code units, little-endian, without terminator.
class CQorBMedicalDataCtrl : public QuestionnaireDataCtrl<CQorMedical> {
public:
    using MedicalCache = std::map<CQorPerson*, CQorMedical>;

    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBMedicalDataCtrl(CQorDatabase_SQLite* db);

    // Stores the questionnaire of its person under the table's next free ID; Created becomes now
    // when it is 0. The record receives both only when the row was written. False for a
    // questionnaire without a person.
    bool Insert(CQorMedical* record) override;
    // Deletes the row with the record's ID.
    bool Delete(CQorMedical* record) override;
    // Rewrites every answer of the row with the record's ID and stamps it with the current date
    // and time, which the record receives when the row was written.
    bool Update(CQorMedical* record) override;

    // Puts the person's stored questionnaire into `cache` (the row read last when there are
    // several). A person without rows keeps the cache as it was. False, with the cache untouched,
    // when the rows cannot be read.
    bool LoadForPerson(CQorPerson* person, MedicalCache& cache);

    // The blob form of a check-box text, and back: reading stops at the first zero code unit.
    static QByteArray TextToBlob(const QString& text);
    static QString TextFromBlob(const QByteArray& blob);
};

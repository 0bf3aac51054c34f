#pragma once

#include "core/CQorTraining.h"
#include "database/CaQorDataCtrl.h"

#include <QStringList>
#include <QVariantList>
#include <list>
#include <map>
#include <vector>

class CQorPerson;

// Mapper of table BalanceTrainings: the finished games, one row per game played and saved by one
// person. Besides the row operations it answers the high-score lists: their statements (written
// by the program, with bound values) and the game kinds stored for a person, a group or everybody.
class CQorBTrainingDataCtrl : public CaQorDataCtrl<CQorTraining> {
public:
    // A list, so that pointers to cached trainings stay valid while others are added.
    using TrainingList = std::list<CQorTraining>;
    using TrainingCache = std::map<CQorPerson*, TrainingList>;

    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing; a table that was already there gets the connection's
    // change counter (so a table made now is counted from the next start on).
    explicit CQorBTrainingDataCtrl(CQorDatabase_SQLite* db);

    // Stores the training of its person under the table's next free ID; Created becomes now when
    // it is 0. The record receives both only when the row was written. False for a training
    // without a person.
    bool Insert(CQorTraining* training) override;
    // Deletes the row with the training's ID (true also when there is none).
    bool Delete(CQorTraining* training) override;
    // A stored training is never rewritten: true without touching the database.
    bool Update(CQorTraining* training) override;

    // Replaces the person's list in `cache` by the person's rows, in the order the engine returns
    // them. A person without rows keeps the cache as it was (no entry is made). False, with the
    // cache untouched, when the rows cannot be read.
    bool LoadForPerson(CQorPerson* person, TrainingCache& cache);

    // Runs a statement of the high-score lists with `parameters` bound by position (integers,
    // reals, texts; a null value as NULL). The statement delivers by position: ID, TrainingName,
    // Created, Result, Type, Speed, Duration, the owner's last name, first name, Data and
    // TrainingInfo; a statement that ends early leaves the later fields empty. On success
    // `trainings` and `owners` ("last name" + blank + "first name", one per training) are replaced
    // by the rows read; on failure both stay as they were. No message is shown.
    bool QueryTrainings(const QString& statement, const QVariantList& parameters,
                        std::vector<CQorTraining>& trainings, QStringList& owners);

    // Appends the display names of the distinct game kinds stored: for everybody (mode "Person"
    // with an empty ID), for one person (mode "Person" with the person's ID) or for the persons of
    // one group (any other mode with the group's ID). IDs are decimal texts. Duplicated display
    // names are kept. False, with `names` untouched, when the table cannot be read.
    bool GetTrainingTypes(QStringList& names, const QString& id, const QString& mode);

    // The name under which a stored game kind is listed, built from the string table; a kind that
    // is not recognised is shown as it is stored.
    static QString DisplayNameOfType(const QString& storedType);

    bool CreateTable();
};

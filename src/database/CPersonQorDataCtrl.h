#pragma once

#include "core/CQorGroup.h"
#include "core/CQorPerson.h"
#include "database/CaQorDataCtrl.h"

#include <list>
#include <memory>

// Mapper of table Persons. Creates the table when it is missing; a table that existed gets the
// connection's change counter. A person's GroupID column is written from its group link.
class CPersonQorDataCtrl : public CaQorDataCtrl<CQorPerson> {
public:
    explicit CPersonQorDataCtrl(CQorDatabase_SQLite* db);

    bool CreateTable();
    // Stores the person under the table's next ID, stamped now; the person gets both when stored.
    bool Insert(CQorPerson* person) override;
    bool Delete(CQorPerson* person) override;
    // Writes every column but Created, which never changes.
    bool Update(CQorPerson* person) override;

    // Adds the group's persons to it in last-name order, each linked to the group.
    bool LoadPersons(CQorGroup* group);
    // The same for every group of the list in one pass over the table; persons of other groups
    // are left out.
    bool LoadPersonsOfGroups(std::list<CQorGroup>& groups);
    // The person with that ID, with its GroupID but no group link; null when there is none.
    std::unique_ptr<CQorPerson> LoadPerson(int id);
    // How many persons have exactly this CustomID (0 also on failure).
    int CountCustomID(const QString& customID);
    // Adds the CustomID column to a table made before it existed; true when it is there.
    bool AddCustomIDColumn();

private:
    static void ReadRow(const QorStatement& st, CQorPerson& person);
    static int GroupIDOf(const CQorPerson& person);
};

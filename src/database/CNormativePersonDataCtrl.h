#pragma once

#include "core/CQorNormativeGroup.h"
#include "core/CQorNormativePerson.h"
#include "database/CaNormDataCtrl.h"

// Mapper of table BalanceNormativePersons. A person's group is stored as the ID of the group its
// link names, so Insert and Update need the link set.
class CNormativePersonDataCtrl : public CaNormDataCtrl<CQorNormativePerson> {
public:
    explicit CNormativePersonDataCtrl(CQorDatabase_SQLite* database);

    // Stores the person under the table's next ID with the current local time as Created, then
    // writes both into the record. False, and the record unchanged, when it has no group link.
    bool Insert(CQorNormativePerson* person) override;
    // Removes the person's row only; its performances stay in their table.
    bool Delete(CQorNormativePerson* person) override;
    // Writes everything but Created.
    bool Update(CQorNormativePerson* person) override;

    // Appends the group's persons, in the table's row order, to the group. False when the
    // statement could not be prepared or bound or a row could not be read.
    bool LoadPersons(CQorNormativeGroup* group);
    bool DeleteAll();

private:
    void CreateTable();
};

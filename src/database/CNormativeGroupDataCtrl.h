#pragma once

#include "core/CQorNormativeGroup.h"
#include "database/CNormativeTypeDataCtrl.h"
#include "database/CaNormDataCtrl.h"

#include <list>

// Mapper of table BalanceNormativeGroups. A group's type is stored as the ID of the type its link
// names, so Insert and Update need the link set.
class CNormativeGroupDataCtrl : public CaNormDataCtrl<CQorNormativeGroup> {
public:
    explicit CNormativeGroupDataCtrl(CQorDatabase_SQLite* database);

    // Stores the group under the table's next ID with the current local time as Created, then
    // writes both into the record. False, and the record unchanged, when it has no type link.
    bool Insert(CQorNormativeGroup* group) override;
    // Removes the group's row only; its persons stay in their table.
    bool Delete(CQorNormativeGroup* group) override;
    // Writes everything but Created.
    bool Update(CQorNormativeGroup* group) override;

    // Appends a copy of every row, by name, to `groups` (without persons), each linked to the
    // type cache's entry of its TypeID; a TypeID without an entry first gets one with empty texts.
    // False when the statement could not be prepared (the engine's text is shown) or a row could
    // not be read.
    bool LoadAll(std::list<CQorNormativeGroup>& groups, CNormativeTypeDataCtrl::TypeCache& types);
    bool DeleteAll();

private:
    void CreateTable();
};

#pragma once

#include "core/CQorGroup.h"
#include "database/CaQorDataCtrl.h"

#include <list>
#include <memory>

// Mapper of table Groups. Creates the table when it is missing; a table that existed gets the
// connection's change counter.
class CGroupQorDataCtrl : public CaQorDataCtrl<CQorGroup> {
public:
    explicit CGroupQorDataCtrl(CQorDatabase_SQLite* db);

    bool CreateTable();
    // Stores the group under the table's next ID, stamped now; the group gets both when stored.
    bool Insert(CQorGroup* group) override;
    bool Delete(CQorGroup* group) override;
    // Writes the six texts and Created as held.
    bool Update(CQorGroup* group) override;

    // Appends every group (without persons) in name order.
    bool LoadAll(std::list<CQorGroup>& groups);
    // The group with that ID (without persons); null when there is none.
    std::unique_ptr<CQorGroup> LoadGroup(int id);

private:
    static void ReadRow(const QorStatement& st, CQorGroup& group);
};

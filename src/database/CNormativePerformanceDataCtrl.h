#pragma once

#include "core/CQorNormativePerformance.h"
#include "core/CQorNormativePerson.h"
#include "database/CaNormDataCtrl.h"

// Mapper of table BalanceNormativePerformances. A performance's person is stored as the ID of
// the person its owner link names, so Insert needs the link set. Stored performances are never
// changed one by one: Delete and Update do nothing.
class CNormativePerformanceDataCtrl : public CaNormDataCtrl<CQorNormativePerformance> {
public:
    // Creates the table when it is missing (showing the engine's text when that fails), else
    // installs its change counter.
    explicit CNormativePerformanceDataCtrl(CQorDatabase_SQLite* database);

    // Stores the performance under the table's next ID, then writes it into the record. False,
    // and the record unchanged, when it has no owner link.
    bool Insert(CQorNormativePerformance* performance) override;
    bool Delete(CQorNormativePerformance* performance) override;
    bool Update(CQorNormativePerformance* performance) override;

    // Appends the person's performances, in the table's row order, to the person. A table or a
    // row from before PersonAge existed gives the age 0. False when the statement could not be
    // prepared (the engine's text is shown) or bound, or a row could not be read.
    bool LoadPerformances(CQorNormativePerson* person);
    bool DeleteAll();

    // Brings a table from before PersonAge up to date. False exactly when the column was missing
    // and has been added now (the stored values then lack ages and are to be replaced); true when
    // it was there already or could not be added (the engine's text is then shown).
    bool AddPersonAgeColumn();

private:
    void CreateTable();
};

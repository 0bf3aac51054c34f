#pragma once

#include "core/CQorNormativeType.h"
#include "database/CaNormDataCtrl.h"

#include <map>

// Mapper of table BalanceNormativeTypes.
class CNormativeTypeDataCtrl : public CaNormDataCtrl<CQorNormativeType> {
public:
    // The type cache of the normative manager: type ID to type, walked in ascending ID.
    using TypeCache = std::map<int, CQorNormativeType>;

    // Creates the table when it is missing, else installs its change counter.
    explicit CNormativeTypeDataCtrl(CQorDatabase_SQLite* database);

    // Stores the type under the table's next ID, which it then writes into the record.
    bool Insert(CQorNormativeType* type) override;
    bool Delete(CQorNormativeType* type) override;
    bool Update(CQorNormativeType* type) override;

    // Reads every row, by name, into the cache entry of its ID (made when absent; an existing
    // entry is overwritten in place, so links to it stay valid). False when the statement could
    // not be prepared (the engine's text is shown) or a row could not be read; the rows read so
    // far stay in the cache.
    bool LoadAll(TypeCache& cache);

private:
    void CreateTable();
};

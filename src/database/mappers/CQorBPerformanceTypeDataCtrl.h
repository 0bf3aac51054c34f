#pragma once

#include "core/CQorBPerformanceType.h"
#include "database/CaQorDataCtrl.h"
#include "database/mappers/BalanceCacheTypes.h"

class CQorDatabase_SQLite;

// Mapper of table BalanceProtocolPerformanceTypes: the catalogue of performance types ("Eyes Open",
// "Eyes Closed", ...) that protocol steps link to.
class CQorBPerformanceTypeDataCtrl : public CaQorDataCtrl<CQorBPerformanceType> {
public:
    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBPerformanceTypeDataCtrl(CQorDatabase_SQLite* db);

    // Gives the record the next free ID of the table and stores it.
    bool Insert(CQorBPerformanceType* type) override;
    // Deletes the rows with the record's ID; steps that link to the type are not touched.
    bool Delete(CQorBPerformanceType* type) override;
    // Rewrites the rows with the record's ID.
    bool Update(CQorBPerformanceType* type) override;

    // Reads every row into `cache`. An entry already cached under a row's ID is assigned in place,
    // so steps that point at it see the new values. The cache is not emptied first.
    bool LoadAll(TypeCache& cache);

    bool CreateTable();
};

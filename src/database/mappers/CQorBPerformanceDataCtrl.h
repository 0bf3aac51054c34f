#pragma once

#include "core/CQorBPerformance.h"
#include "core/CQorBPerformanceType.h"
#include "core/CQorBProtocol.h"
#include "database/CaQorDataCtrl.h"
#include "database/mappers/BalanceCacheTypes.h"

class CQorDatabase_SQLite;

// Mapper of table BalanceProtocolPerformances: the steps of each protocol. A row is addressed by
// its protocol's ID and its ExecuteNumber; the table has no key of its own.
class CQorBPerformanceDataCtrl : public CaQorDataCtrl<CQorBPerformance> {
public:
    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBPerformanceDataCtrl(CQorDatabase_SQLite* db);

    // Writes ProtocolID and PerformanceTypeID from the step's links; a step without a protocol or
    // a type is refused.
    bool Insert(CQorBPerformance* step) override;
    // Deletes every row of the step's protocol and ExecuteNumber.
    bool Delete(CQorBPerformance* step) override;
    // Rewrites type, name and instructions of every row of the step's protocol and ExecuteNumber.
    bool Update(CQorBPerformance* step) override;

    // Adds the protocol's stored steps to it, in ExecuteNumber order, each linked to its type in
    // `types`; a type ID missing from the cache gets an empty type entry there.
    bool LoadForProtocol(CQorBProtocol* protocol, TypeCache& types);

    bool CreateTable();
};

#pragma once

#include "core/CQorBProtocol.h"
#include "database/CaQorDataCtrl.h"
#include "database/mappers/BalanceCacheTypes.h"

#include <QString>
#include <memory>

class CQorDatabase_SQLite;

// Mapper of table BalanceProtocols: one row per test protocol. The protocol's steps are rows of
// BalanceProtocolPerformances, written and read by CQorBPerformanceDataCtrl.
class CQorBProtocolDataCtrl : public CaQorDataCtrl<CQorBProtocol> {
public:
    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing; otherwise installs the table's change counter.
    explicit CQorBProtocolDataCtrl(CQorDatabase_SQLite* db);

    // Gives the record the next free ID and the current time as Created, then stores it.
    bool Insert(CQorBProtocol* protocol) override;
    bool Delete(CQorBProtocol* protocol) override;
    // Rewrites every column but ID; Created is written as the record holds it.
    bool Update(CQorBProtocol* protocol) override;

    // Reads every row into `cache`: an entry under a row's ID takes the row's values and loses its
    // steps (the steps are loaded afterwards). The cache is not emptied first.
    bool LoadAll(ProtocolCache& cache);
    // The protocol stored under `id`, without steps; null when there is none.
    std::unique_ptr<CQorBProtocol> Find(int id);

    // Adds a column that older files lack and sets it to 0 in every stored row. The table is
    // always BalanceProtocols.
    bool AddColumnIfMissing(const QString& table, const QString& column, const QString& type);

    bool CreateTable();
};

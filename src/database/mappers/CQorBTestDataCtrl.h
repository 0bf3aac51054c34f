#pragma once

#include "core/CQorBTest.h"
#include "database/CaQorDataCtrl.h"
#include "database/mappers/BalanceCacheTypes.h"

#include <memory>

class CQorDatabase_SQLite;

// Mapper of table BalanceTests: the stored headers of balance tests. The performances and results
// of a test are rows of BalanceTestPerformances and BalanceTestResult, keyed by the test's ID.
class CQorBTestDataCtrl : public CaQorDataCtrl<CQorBTest> {
public:
    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing; otherwise installs the table's change counter.
    explicit CQorBTestDataCtrl(CQorDatabase_SQLite* db);

    // Stores a new test under the next free ID, writing PersonID and ProtocolID from the person
    // and protocol links (a test without either is refused). A Created of 0 becomes the current
    // time. The record gets its ID (and that time) when the row is stored.
    bool Insert(CQorBTest* test) override;
    // Deletes the test's row; its performances and results are deleted through their own mappers.
    bool Delete(CQorBTest* test) override;
    // A stored test changes only through MoveToPerson: true, nothing written.
    bool Update(CQorBTest* test) override;

    // Writes the stub's person link into the row's PersonID.
    bool MoveToPerson(TestStub* stub);
    // Loads the person's tests, each linked to the person and to its protocol in `protocols`. A
    // test whose protocol is not cached is passed over (and `protocols` never changes). When
    // tests were loaded, they replace the person's list in `tests`; otherwise `tests` is left as
    // it was.
    bool LoadForPerson(CQorPerson* person, ProtocolCache& protocols, TestCache& tests);
    // The test stored under `id`, without a person link; null when there is none or when its
    // protocol is not cached.
    std::unique_ptr<TestStub> LoadByID(int id, ProtocolCache& protocols);
    // The number of stored tests of the protocol; 0 when the count cannot be read.
    int CountForProtocol(const CQorBProtocol* protocol);

    bool CreateTable();
};

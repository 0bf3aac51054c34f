#pragma once

#include "core/CQorBTest.h"
#include "core/CQorBTestPerformance.h"
#include "database/CaQorDataCtrl.h"

#include <QString>
#include <mutex>
#include <optional>

class CQorDatabase_SQLite;

// Mapper of table BalanceTestPerformances: one row per performance of a test, with its three
// sample series as blobs of little-endian single-precision floats (an empty series as NULL).
// Rows are keyed by TestID and ExecuteNumber; they are written once and deleted per test.
class CQorBTestPerformanceDataCtrl : public CaQorDataCtrl<CQorBTestPerformance> {
public:
    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBTestPerformanceDataCtrl(CQorDatabase_SQLite* db);

    // Stores the performance under its test's ID. A performance without a test, or whose DataX
    // and DataY differ in length, is refused.
    bool Insert(CQorBTestPerformance* performance) override;
    // Performances are deleted per test (DeleteForTest) and never updated: true, nothing written.
    bool Delete(CQorBTestPerformance* performance) override;
    bool Update(CQorBTestPerformance* performance) override;

    // Appends every stored performance of the test with all fields and series. The n-th row is
    // paired with the protocol's n-th step when the protocol has steps. A test without a protocol
    // is refused. The protocol's steps are only read (its walking cursor does not move), so threads
    // with mappers of their own may load tests of one protocol at the same time.
    bool LoadForTest(CQorBTest* test);
    // The same without the three series and the start time: the light load of a comparison.
    bool LoadForTestWithoutSeries(CQorBTest* test);
    // Fills DataX and DataY of one performance of a loaded test; a performance without a row keeps
    // its series.
    bool LoadSamples(CQorBTestPerformance* performance);
    bool DeleteForTest(const CQorBTest* test);

    // Adds a column that older files lack and sets it to 0 in every stored row. The table is
    // always BalanceTestPerformances.
    bool AddColumnIfMissing(const QString& table, const QString& column, const QString& type);

    bool CreateTable();

private:
    // Reads the rows of `statement` (bound and ready) into `test`.
    static bool ReadRows(QorStatement& statement, CQorBTest& test, bool withSeries);

    // The light load runs once per test of a comparison, thousands of times in a row, so its
    // statement is prepared once per connection and reset after every use. It belongs to the
    // connection it was prepared on: a reopened database gets a new one.
    std::mutex lightMutex_;
    std::optional<QorStatement> light_;
    const void* lightConnection_ = nullptr;
};

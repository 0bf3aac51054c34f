#pragma once

#include "core/CQorBResult.h"
#include "core/CQorBTest.h"
#include "core/CQorBTestPerformance.h"
#include "database/CaQorDataCtrl.h"

#include <QString>

class CQorDatabase_SQLite;

// Mapper of table BalanceTestResult: the balance measures of each performance of a test, one row
// per performance, keyed by TestID and ExecuteNumber. Rows are written once and deleted per test.
class CQorBPerformanceResultCtrl : public CaQorDataCtrl<CQorBResult> {
public:
    static const char kTableName[];
    static const char kCreateTable[];

    // Creates the table when it is missing.
    explicit CQorBPerformanceResultCtrl(CQorDatabase_SQLite* db);

    // Stores the result under its test's ID; a result without a test is refused.
    bool Insert(CQorBResult* result) override;
    // Results are deleted per test (DeleteForTest) and never updated: true, nothing written.
    bool Delete(CQorBResult* result) override;
    bool Update(CQorBResult* result) override;

    // True when the test has at least one stored result.
    bool HasResults(int testID);
    // Attaches the stored result of the performance (the row of its test and ExecuteNumber; the
    // last one when there are several). Without a row the performance keeps its result link.
    bool LoadForPerformance(CQorBTestPerformance* performance);
    bool DeleteForTest(const CQorBTest* test);

    // Adds a column that older files lack; stored rows hold NULL in it, which reads as 0. The
    // table is always BalanceTestResult.
    bool AddColumnIfMissing(const QString& table, const QString& column, const QString& type);

    bool CreateTable();
};

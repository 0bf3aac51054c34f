#pragma once

#include "tests/IComparisonReader.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class CQorDatabase_SQLite;
class CQorBTestPerformanceDataCtrl;

// Reads the performances of stored tests through a database connection of its own, opened on the
// file of the program's database with the same key. It opens no transaction, so every read is a
// statement of its own and a write of the main thread is never held back for more than one read.
class ComparisonDatabaseReader final : public IComparisonReader {
public:
    // Opens the file at `path` (which must exist) with `key` (none for a plain file).
    ComparisonDatabaseReader(const QString& path, const std::optional<QByteArray>& key);
    ~ComparisonDatabaseReader() override;

    ComparisonDatabaseReader(const ComparisonDatabaseReader&) = delete;
    ComparisonDatabaseReader& operator=(const ComparisonDatabaseReader&) = delete;

    bool IsOpen() const { return mapper_ != nullptr; }

    bool LoadTestPerformancesXY(CQorBTest& test) override;
    bool LoadPerformanceSamples(CQorBTestPerformance& performance) override;

    // Readers on the file and key of `database` (taken now, on the calling thread); a reader that
    // cannot open the file is not made.
    static ComparisonReaderFactory FactoryFor(const CQorDatabase_SQLite& database);

private:
    std::unique_ptr<CQorDatabase_SQLite> db_;
    std::unique_ptr<CQorBTestPerformanceDataCtrl> mapper_;
};

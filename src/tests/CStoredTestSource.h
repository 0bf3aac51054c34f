#pragma once

#include "core/CQorBTest.h"
#include "database/mappers/BalanceCacheTypes.h"
#include "tests/IComparisonReader.h"
#include "tests/IPerformanceSource.h"

#include <memory>
#include <vector>

class CQorBDataManager;

// The analysed test as the analysis threads see it, for a test stored in the program's database.
//
// What the analysis reads from memory (the protocol, the performances' status, weight distributions
// and type names, and the Units setting) is copied when the source is made, on the main thread, so
// neither a later change of the data manager's caches nor one of the settings reaches an analysis
// that is running. The series are read from the file by each calling thread through a reader of its
// own: a database connection opened on first use with the path and key of the program's database
// and closed when that thread ends (or with the source, for a thread that outlives it). The main
// connection, its cursors and its transactions are never touched, so the source may outlive the
// data manager it was made from.
class CStoredTestSource final : public IPerformanceSource {
public:
    // `test` holds its performances in list order (their series are not needed and not used);
    // `readers` makes one reader for one calling thread, or null when none can be made.
    CStoredTestSource(const CQorBTest& test, bool metricUnits, ComparisonReaderFactory readers);
    ~CStoredTestSource() override;

    CStoredTestSource(const CStoredTestSource&) = delete;
    CStoredTestSource& operator=(const CStoredTestSource&) = delete;

    // The stored test of `stored` with its performances read through `manager` (main thread only),
    // the manager's Units setting and readers on the file and key of its database; null when the
    // performances cannot be read.
    static std::shared_ptr<CStoredTestSource> FromDataManager(CQorBDataManager& manager, const TestStub& stored);

    int PerformanceCount() const override;
    AnalysisProtocol Protocol() const override { return protocol_; }
    std::optional<AnalysisPerformance> Describe(int index) const override;
    // False when the calling thread has no reader (the file cannot be opened or read with the key)
    // or the read fails.
    bool LoadSeries(int index, std::vector<double>& dataX, std::vector<double>& dataY) const override;
    bool MetricUnits() const override { return metricUnits_; }

private:
    struct StoredPerformance {
        AnalysisPerformance Description;
        int ExecuteNumber = 0;
    };
    class ThreadReaders;

    static AnalysisProtocol ProtocolOf(const CQorBTest& test);
    static StoredPerformance DescriptionOf(const CQorBTestPerformance& performance);
    const StoredPerformance* At(int index) const;

    AnalysisProtocol protocol_;
    std::vector<StoredPerformance> performances_;
    bool metricUnits_ = true;
    // The test's ID alone: what a reader needs to find the rows of a performance.
    std::unique_ptr<CQorBTest> rowKey_;
    std::shared_ptr<ThreadReaders> readers_;
};

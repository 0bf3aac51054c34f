#pragma once

class CQorBTest;
class CQorBTestPerformance;

// What the comparison reads of stored tests while it gathers its population. An implementation
// serves one thread at a time and reads through a database connection of its own, never the main
// one, so that nothing the comparison does holds a lock or a transaction of the main thread.
class IComparisonReader {
public:
    virtual ~IComparisonReader() = default;

    // Appends the test's stored performances with their status and distributions but without their
    // series; false when they cannot be read.
    virtual bool LoadTestPerformancesXY(CQorBTest& test) = 0;
    // Fills DataX and DataY of one performance of a test; false when they cannot be read.
    virtual bool LoadPerformanceSamples(CQorBTestPerformance& performance) = 0;
};

#include <functional>
#include <memory>

// Makes one reader for one thread of the comparison; null when no reader can be made.
using ComparisonReaderFactory = std::function<std::unique_ptr<IComparisonReader>()>;

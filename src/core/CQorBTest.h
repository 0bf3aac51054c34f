#pragma once

#include "core/CQorBProtocol.h"
#include "core/CQorBTestPerformance.h"
#include "core/CQorTestStub.h"

#include <cstddef>
#include <vector>

// A balance test: its stored header together with its performances, kept in the order they were
// added. The performances are held in a contiguous array: a performance pointer (and the walk)
// stays valid only until the next AddPerformance on the same test. Links to the test itself (the
// performances' and results' Test) stay valid, as the test object never moves.
//
// A test has one walking cursor (GetFirstPerformance / GetNextPerformance): walks over the same
// test must not nest, and one test is walked by one thread at a time.
class CQorBTest : public CQorTestStub<CQorBProtocol> {
public:
    CQorBTest() = default;
    // A new test for `person` (may be null): ID -1, no performances.
    explicit CQorBTest(CQorPerson* person);
    // Opens a listed test: the nine header fields of `stub`, links as they are, no performances.
    explicit CQorBTest(const CQorTestStub<CQorBProtocol>& stub);
    // A deep copy: the header, and a copy of every performance and of every attached result, each
    // pointed at the new test. The copy shares nothing that it owns with `other`.
    CQorBTest(const CQorBTest& other);
    CQorBTest& operator=(const CQorBTest& other);
    ~CQorBTest() = default;

    // Points the caller's `performance` at this test, appends a copy and returns the stored copy.
    // Nothing is sorted or numbered; the cursor is neither reset nor moved. Producers add an empty
    // performance and fill the stored copy through the returned pointer.
    CQorBTestPerformance* AddPerformance(CQorBTestPerformance& performance);
    CQorBTestPerformance* GetFirstPerformance();
    CQorBTestPerformance* GetNextPerformance();

    std::size_t GetPerformanceCount() const { return performances_.size(); }
    const std::vector<CQorBTestPerformance>& GetPerformances() const { return performances_; }
    // The performance at `index` (from 0); throws std::out_of_range outside the list.
    CQorBTestPerformance& GetPerformance(std::size_t index) { return performances_.at(index); }
    const CQorBTestPerformance& GetPerformance(std::size_t index) const { return performances_.at(index); }

private:
    void copyPerformancesFrom(const CQorBTest& other);

    std::vector<CQorBTestPerformance> performances_;
    static constexpr std::size_t NoWalk = static_cast<std::size_t>(-1);

    // Index of the next performance of the walk; past the end before a walk and after its last.
    std::size_t cursor_ = NoWalk;
};

#include "core/CQorBTest.h"

#include <memory>

CQorBTest::CQorBTest(CQorPerson* person)
    : CQorTestStub<CQorBProtocol>(person)
{
}

CQorBTest::CQorBTest(const CQorTestStub<CQorBProtocol>& stub)
    : CQorTestStub<CQorBProtocol>(stub)
{
}

CQorBTest::CQorBTest(const CQorBTest& other)
    : CQorTestStub<CQorBProtocol>(other)
{
    copyPerformancesFrom(other);
}

CQorBTest& CQorBTest::operator=(const CQorBTest& other)
{
    if (this != &other) {
        CQorTestStub<CQorBProtocol>::operator=(other);
        copyPerformancesFrom(other);
    }
    return *this;
}

CQorBTestPerformance* CQorBTest::AddPerformance(CQorBTestPerformance& performance)
{
    performance.SetTest(this);
    performances_.push_back(performance);
    return &performances_.back();
}

CQorBTestPerformance* CQorBTest::GetFirstPerformance()
{
    if (performances_.empty())
        return nullptr;
    cursor_ = 0;
    return &performances_[cursor_++];
}

CQorBTestPerformance* CQorBTest::GetNextPerformance()
{
    if (cursor_ >= performances_.size())
        return nullptr;
    return &performances_[cursor_++];
}

void CQorBTest::copyPerformancesFrom(const CQorBTest& other)
{
    performances_ = other.performances_;
    cursor_ = NoWalk;
    for (auto& performance : performances_) {
        performance.SetTest(this);
        if (const CQorBResult* result = performance.GetResult()) {
            auto copy = std::make_shared<CQorBResult>(*result);
            if (copy->GetTest() == &other)
                copy->SetTest(this);
            performance.SetResult(std::move(copy));
        }
    }
}

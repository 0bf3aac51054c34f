#include "core/CQorBProtocol.h"

CQorBProtocol::CQorBProtocol(const CQorBProtocol& other)
    : CQorTestType(other)
    , sampleFrequency_(other.sampleFrequency_)
    , measureTime_(other.measureTime_)
    , averageFactor_(other.averageFactor_)
    , hasBPerfs_(other.hasBPerfs_)
    , cursor_(performances_.end())
    , limitData_(other.limitData_)
    , limitDataBeginning_(other.limitDataBeginning_)
    , limitDataEnd_(other.limitDataEnd_)
{
    if (other.hasBPerfs_)
        copyStepsFrom(other);
}

CQorBProtocol& CQorBProtocol::operator=(const CQorBProtocol& other)
{
    if (this == &other)
        return *this;
    CQorTestType::operator=(other);
    sampleFrequency_ = other.sampleFrequency_;
    measureTime_ = other.measureTime_;
    averageFactor_ = other.averageFactor_;
    hasBPerfs_ = other.hasBPerfs_;
    limitData_ = other.limitData_;
    limitDataBeginning_ = other.limitDataBeginning_;
    limitDataEnd_ = other.limitDataEnd_;
    copyStepsFrom(other);
    return *this;
}

bool CQorBProtocol::SetSampleFrequency(int hertz)
{
    const auto value = static_cast<std::int16_t>(hertz);
    if (value < 50 || value > 400)
        return false;
    sampleFrequency_ = value;
    return true;
}

bool CQorBProtocol::SetMeasureTime(int seconds)
{
    measureTime_ = seconds;
    return true;
}

bool CQorBProtocol::SetAverageFactor(int samples)
{
    averageFactor_ = samples;
    return true;
}

bool CQorBProtocol::SetHasBPerfs(bool value)
{
    hasBPerfs_ = value;
    return true;
}

CQorBPerformance* CQorBProtocol::AddPerformance(const CQorBPerformance& step)
{
    performances_.push_back(step);
    CQorBPerformance* stored = &performances_.back();
    stored->SetProtocol(this);
    // std::list::sort is a stable merge sort that relinks nodes: no step moves in memory and the
    // cursor keeps naming its step.
    performances_.sort([](const CQorBPerformance& a, const CQorBPerformance& b) {
        return a.GetExecuteNumber() < b.GetExecuteNumber();
    });
    return stored;
}

CQorBPerformance* CQorBProtocol::GetFirstPerformance()
{
    if (performances_.empty())
        return nullptr;
    cursor_ = performances_.begin();
    return &*cursor_++;
}

CQorBPerformance* CQorBProtocol::GetNextPerformance()
{
    if (cursor_ == performances_.end())
        return nullptr;
    return &*cursor_++;
}

void CQorBProtocol::ClearPerformances()
{
    performances_.clear();
    cursor_ = performances_.end();
}

void CQorBProtocol::copyStepsFrom(const CQorBProtocol& other)
{
    performances_ = other.performances_;
    for (auto& step : performances_)
        step.SetProtocol(this);
    cursor_ = performances_.end();
}

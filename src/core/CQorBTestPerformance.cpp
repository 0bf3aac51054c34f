#include "core/CQorBTestPerformance.h"

#include <utility>

bool CQorBTestPerformance::SetTest(CQorBTest* test)
{
    test_ = test;
    return true;
}

bool CQorBTestPerformance::SetResult(std::shared_ptr<CQorBResult> result)
{
    result_ = std::move(result);
    return true;
}

bool CQorBTestPerformance::SetExecuteNumber(int number)
{
    executeNumber_ = number;
    return true;
}

bool CQorBTestPerformance::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorBTestPerformance::SetDataX(std::vector<double> values)
{
    dataX_ = std::move(values);
    return true;
}

bool CQorBTestPerformance::SetDataY(std::vector<double> values)
{
    dataY_ = std::move(values);
    return true;
}

bool CQorBTestPerformance::SetForceData(std::vector<double> values)
{
    forceData_ = std::move(values);
    return true;
}

bool CQorBTestPerformance::SetInfo(const QString& text)
{
    info_ = text;
    return true;
}

bool CQorBTestPerformance::SetRightDistribution(float percent)
{
    rightDistribution_ = percent;
    return true;
}

bool CQorBTestPerformance::SetLeftDistribution(float percent)
{
    leftDistribution_ = percent;
    return true;
}

bool CQorBTestPerformance::SetProtocolPerformance(CQorBPerformance* step)
{
    protocolPerformance_ = step;
    return true;
}

bool CQorBTestPerformance::SetStatus(int status)
{
    status_ = status;
    return true;
}

bool CQorBTestPerformance::SetStartTime(TDateTime value)
{
    startTime_ = value;
    return true;
}

bool CQorBTestPerformance::ResizeData(std::size_t count)
{
    dataX_.resize(count, 0.0);
    dataY_.resize(count, 0.0);
    return true;
}

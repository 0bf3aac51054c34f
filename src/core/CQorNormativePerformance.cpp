#include "core/CQorNormativePerformance.h"

bool CQorNormativePerformance::SetOwner(CQorNormativePerson* owner)
{
    owner_ = owner;
    return true;
}

bool CQorNormativePerformance::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorNormativePerformance::SetMeasurementTime(int seconds)
{
    measurementTime_ = seconds;
    return true;
}

bool CQorNormativePerformance::SetExecuteNumber(int number)
{
    executeNumber_ = number;
    return true;
}

bool CQorNormativePerformance::SetExecuteCount(int count)
{
    executeCount_ = count;
    return true;
}

bool CQorNormativePerformance::SetSamplingRate(int hertz)
{
    samplingRate_ = hertz;
    return true;
}

bool CQorNormativePerformance::SetTraceLength(double value)
{
    traceLength_ = value;
    return true;
}

bool CQorNormativePerformance::SetC95Area(double value)
{
    c95Area_ = value;
    return true;
}

bool CQorNormativePerformance::SetSTDVelocity(double value)
{
    stdVelocity_ = value;
    return true;
}

bool CQorNormativePerformance::SetLWeightDist(double value)
{
    lWeightDist_ = value;
    return true;
}

bool CQorNormativePerformance::SetRWeightDist(double value)
{
    rWeightDist_ = value;
    return true;
}

bool CQorNormativePerformance::SetXMin(double value)
{
    xMin_ = value;
    return true;
}

bool CQorNormativePerformance::SetXMax(double value)
{
    xMax_ = value;
    return true;
}

bool CQorNormativePerformance::SetXMean(double value)
{
    xMean_ = value;
    return true;
}

bool CQorNormativePerformance::SetXSTDev(double value)
{
    xSTDev_ = value;
    return true;
}

bool CQorNormativePerformance::SetYMin(double value)
{
    yMin_ = value;
    return true;
}

bool CQorNormativePerformance::SetYMax(double value)
{
    yMax_ = value;
    return true;
}

bool CQorNormativePerformance::SetYMean(double value)
{
    yMean_ = value;
    return true;
}

bool CQorNormativePerformance::SetYSTDev(double value)
{
    ySTDev_ = value;
    return true;
}

bool CQorNormativePerformance::SetRQ(int percent)
{
    rq_ = percent;
    return true;
}

bool CQorNormativePerformance::SetPerformanceType(const QString& text)
{
    performanceType_ = text;
    return true;
}

bool CQorNormativePerformance::SetPersonAge(int years)
{
    personAge_ = years;
    return true;
}

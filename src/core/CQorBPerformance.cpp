#include "core/CQorBPerformance.h"

bool CQorBPerformance::SetProtocol(CQorBProtocol* protocol)
{
    protocol_ = protocol;
    return true;
}

bool CQorBPerformance::SetPerformanceType(CQorBPerformanceType* type)
{
    performanceType_ = type;
    return true;
}

bool CQorBPerformance::SetExecuteNumber(int number)
{
    executeNumber_ = number;
    return true;
}

bool CQorBPerformance::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorBPerformance::SetInstructions(const QString& text)
{
    instructions_ = text;
    return true;
}

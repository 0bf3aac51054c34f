#include "core/CQorBPerformanceType.h"

bool CQorBPerformanceType::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorBPerformanceType::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorBPerformanceType::SetInstructions(const QString& text)
{
    instructions_ = text;
    return true;
}

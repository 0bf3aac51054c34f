#include "core/CQorNormativeType.h"

bool CQorNormativeType::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorNormativeType::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorNormativeType::SetInformation(const QString& text)
{
    information_ = text;
    return true;
}

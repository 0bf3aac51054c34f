#include "core/CQorTestType.h"

bool CQorTestType::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorTestType::SetName(const QString& text)
{
    name_ = text;
    return true;
}

bool CQorTestType::SetAuthor(const QString& text)
{
    author_ = text;
    return true;
}

bool CQorTestType::SetDescription(const QString& text)
{
    description_ = text;
    return true;
}

bool CQorTestType::SetCreated(const TDateTime& value)
{
    created_ = value;
    return true;
}

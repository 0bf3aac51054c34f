#include "core/CQorDizziness.h"

#include <utility>

CQorDizziness::CQorDizziness()
    : data_(ItemCount, 0)
{
}

void CQorDizziness::SetData(std::vector<std::int32_t> answers)
{
    data_ = std::move(answers);
}

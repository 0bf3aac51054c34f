#include "core/CQorBSettings.h"

bool CQorBSettings::SetDefaultProtocolID(std::int32_t id)
{
    DefaultProtocolID = id;
    return true;
}

bool CQorBSettings::SetPreparationTestTime(std::uint8_t seconds)
{
    PreparationTestTime = seconds;
    return true;
}

CQorBSettings& GetBSettings()
{
    static CQorBSettings settings;
    return settings;
}

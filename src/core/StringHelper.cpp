#include "core/StringHelper.h"

#include <cstring>

StringHelper& StringHelper::Instance()
{
    static StringHelper helper;
    return helper;
}

QString StringHelper::ToUnicodeString(const char* text) const
{
    return text ? QString::fromUtf8(text, static_cast<qsizetype>(std::strlen(text))) : QString();
}

QString StringHelper::ToUnicodeString(const std::string& text) const
{
    return ToUnicodeString(text.c_str());
}

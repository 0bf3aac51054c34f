#pragma once

#include <QString>
#include <string>

// Turns the 8-bit texts that the JSON reader delivers (UTF-8) into the program's texts.
class StringHelper {
public:
    static StringHelper& Instance();

    // The text up to its first zero byte; an empty text for a null pointer.
    QString ToUnicodeString(const char* text) const;
    QString ToUnicodeString(const std::string& text) const;

private:
    StringHelper() = default;
};

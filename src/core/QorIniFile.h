#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A small INI file ("[Section]" lines, "key=value" lines, ";" comments) in UTF-8 (a file that is
// not valid UTF-8 is read as Windows-1252, as the Windows generation wrote it), read whole
// and written whole. Section and key names compare without regard to case; the first of a
// repeated section or key counts. Writing a key replaces its line, or adds it at the end of its
// section, or adds the section at the end of the file; lines the program does not know are kept.
//
// Integers read as decimal text or as hexadecimal text after "0x" or "$"; a value that does not
// convert gives the caller's default, as does a missing key or file. Booleans are written 1 or 0
// and any integer other than 0 reads as true.
class QorIniFile {
public:
    explicit QorIniFile(QString path);

    const QString& Path() const { return path_; }

    // Reads the file. A missing file reads as an empty one; a file that exists but cannot be read
    // (no permission, a folder, too large) gives false and `error`.
    bool Load(QString* error = nullptr);
    // Writes every line to the file, replacing it at once and readable by its owner only. The file
    // is created only inside an existing folder; a file that exists but may not be written is an
    // error and stays as it was.
    bool Save(QString* error = nullptr) const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    std::int32_t ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool HasKey(const QString& section, const QString& key) const;

    // A text's line breaks are written as blanks, since a line break would end the key's line.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, std::int32_t value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void DeleteKey(const QString& section, const QString& key);

    // The file's text as Save writes it.
    QString Text() const;

    // Decimal, "0x" or "$" hexadecimal text, with an optional sign; nothing when it does not
    // convert or does not fit in 32 bits (hexadecimal up to 0xFFFFFFFF, taken as a 32-bit pattern).
    static std::optional<std::int32_t> ToInteger(const QString& text);

private:
    int findSection(const QString& section) const;
    int sectionEnd(int sectionLine) const;
    int findKey(const QString& section, const QString& key) const;

    QString path_;
    QStringList lines_;
};

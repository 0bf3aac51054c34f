#include "core/QorIniFile.h"

#include "platform/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>

namespace {

// A settings file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> sectionOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

std::optional<KeyLine> keyOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return KeyLine{trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed()};
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool enclosedInQuotes(const QString& value)
{
    return value.size() >= 2 && isQuote(value.front()) && value.front() == value.back();
}

// One pair of enclosing quotes is taken off on reading, so a value with blanks at its ends or
// with its own enclosing quotes is written inside one more pair and reads back unchanged.
QString decodeValue(const QString& value)
{
    return enclosedInQuotes(value) ? value.mid(1, value.size() - 2) : value;
}

QString encodeValue(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    const bool blankAtEnd = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    if (blankAtEnd || enclosedInQuotes(value))
        return u'"' + value + u'"';
    return value;
}

int digitOf(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

std::optional<quint64> parseDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        const int digit = digitOf(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return value;
}

// The file is UTF-8; one written by the program's Windows generation is in the ANSI code page
// (Windows-1252), which shows as broken UTF-8 and is read as such.
QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? Windows1252::decode(bytes) : text;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

QorIniFile::QorIniFile(QString path) : path_(std::move(path)) {}

bool QorIniFile::Load(QString* error)
{
    lines_.clear();
    const QFileInfo info(path_);
    if (!info.exists())
        return true;
    if (info.isDir()) {
        setError(error, QStringLiteral("\"%1\" is a folder.").arg(path_));
        return false;
    }
    if (info.size() > kMaxFileSize) {
        setError(error, QStringLiteral("\"%1\" is too large for a settings file.").arg(path_));
        return false;
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileSize) {
        setError(error, file.errorString());
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = decodeText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines_ = text.split(u'\n');
    if (!lines_.isEmpty() && lines_.back().isEmpty())
        lines_.removeLast();
    return true;
}

bool QorIniFile::Save(QString* error) const
{
    const QFileInfo info(path_);
    if (!info.dir().exists()) {
        setError(error, QStringLiteral("The folder of \"%1\" does not exist.").arg(path_));
        return false;
    }
    if (info.exists() && (info.isDir() || !info.isWritable())) {
        setError(error, QStringLiteral("\"%1\" may not be written.").arg(path_));
        return false;
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = Text().toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

QString QorIniFile::Text() const
{
    QString text;
    for (const QString& line : lines_)
        text += line + u'\n';
    return text;
}

int QorIniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const auto name = sectionOf(lines_.at(i));
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

int QorIniFile::sectionEnd(int sectionLine) const
{
    int end = sectionLine + 1;
    while (end < lines_.size() && !sectionOf(lines_.at(end)))
        ++end;
    return end;
}

int QorIniFile::findKey(const QString& section, const QString& key) const
{
    const int start = findSection(section);
    if (start < 0)
        return -1;
    const int end = sectionEnd(start);
    for (int i = start + 1; i < end; ++i) {
        const auto entry = keyOf(lines_.at(i));
        if (entry && sameName(entry->key, key))
            return i;
    }
    return -1;
}

bool QorIniFile::HasKey(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QString QorIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int line = findKey(section, key);
    if (line < 0)
        return defaultValue;
    return decodeValue(keyOf(lines_.at(line))->value);
}

std::int32_t QorIniFile::ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const
{
    const int line = findKey(section, key);
    if (line < 0)
        return defaultValue;
    return ToInteger(decodeValue(keyOf(lines_.at(line))->value)).value_or(defaultValue);
}

bool QorIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void QorIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + u'=' + encodeValue(value);
    const int existing = findKey(section, key);
    if (existing >= 0) {
        lines_[existing] = line;
        return;
    }
    const int start = findSection(section);
    if (start < 0) {
        if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(u'[' + section + u']');
        lines_.append(line);
        return;
    }
    int insertAt = sectionEnd(start);
    while (insertAt > start + 1 && lines_.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    lines_.insert(insertAt, line);
}

void QorIniFile::WriteInteger(const QString& section, const QString& key, std::int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void QorIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void QorIniFile::DeleteKey(const QString& section, const QString& key)
{
    const int line = findKey(section, key);
    if (line >= 0)
        lines_.removeAt(line);
}

std::optional<std::int32_t> QorIniFile::ToInteger(const QString& text)
{
    QStringView rest(text);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    std::optional<quint64> magnitude;
    bool hexadecimal = false;
    if (rest.startsWith(u'$')) {
        hexadecimal = true;
        magnitude = parseDigits(rest.mid(1), 16);
    } else if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        hexadecimal = true;
        magnitude = parseDigits(rest.mid(2), 16);
    } else {
        magnitude = parseDigits(rest, 10);
    }
    if (!magnitude)
        return std::nullopt;
    if (hexadecimal) {
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(*magnitude));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(pattern)) : pattern;
    }
    const quint64 limit = negative ? 2147483648ull : 2147483647ull;
    if (*magnitude > limit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<qint64>(*magnitude) : static_cast<qint64>(*magnitude));
}

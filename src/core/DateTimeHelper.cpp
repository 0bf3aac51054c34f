#include "core/DateTimeHelper.h"

#include "platform/Clock.h"

#include <cmath>
#include <optional>

namespace {

constexpr qint64 kMsPerDay = 86400000;
// 9999-12-31 23:59:59.999 and 0001-01-01 as day counts.
constexpr double kLastDay = 2958466.0;
constexpr double kFirstDay = -693593.0;

const QDate& dayZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

struct DayAndTime {
    QDate date;
    QTime time;
};

// Splits a day count into its calendar date and time of day, to the nearest millisecond; the
// time of a negative count is its fraction's absolute value.
std::optional<DayAndTime> split(TDateTime value)
{
    if (!std::isfinite(value) || value < kFirstDay || value >= kLastDay)
        return std::nullopt;
    const qint64 total = std::llround(value * static_cast<double>(kMsPerDay));
    const qint64 days = total / kMsPerDay;
    const qint64 msOfDay = (total < 0 ? -total : total) % kMsPerDay;
    return DayAndTime{dayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msOfDay))};
}

QByteArray format(TDateTime value, bool withTime)
{
    const auto parts = split(value);
    if (!parts)
        return QByteArray();
    const QDate& d = parts->date;
    const QTime& t = parts->time;
    if (!withTime)
        return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()).toLatin1();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second(), t.msec())
        .toLatin1();
}

// Reads the web service's date texts, one number at a time.
class DateTextReader {
public:
    explicit DateTextReader(QString text) : text_(std::move(text)) {}

    std::optional<TDateTime> read()
    {
        skipBlanks();
        int yearDigits = 0;
        const auto year = number(&yearDigits);
        if (!year || !expect(u'-'))
            return std::nullopt;
        const auto month = number();
        if (!month || !expect(u'-'))
            return std::nullopt;
        const auto day = number();
        if (!day)
            return std::nullopt;
        const QDate date(fullYear(*year, yearDigits), *month, *day);
        if (!date.isValid() || date.year() < 1)
            return std::nullopt;
        skipBlanks();
        QTime time(0, 0);
        if (atDigit()) {
            const auto clock = readTime();
            if (!clock)
                return std::nullopt;
            time = *clock;
        }
        return DateTimeHelper::FromDateAndTime(date, time);
    }

private:
    std::optional<QTime> readTime()
    {
        const auto hour = number();
        int minute = 0, second = 0, ms = 0;
        if (expect(u':')) {
            const auto m = number();
            if (!m)
                return std::nullopt;
            minute = *m;
            if (expect(u':')) {
                const auto s = number();
                if (!s)
                    return std::nullopt;
                second = *s;
                if (expect(u',')) {
                    const auto z = number();
                    if (!z)
                        return std::nullopt;
                    ms = *z;
                }
            }
        }
        if (!hour || *hour > 23 || minute > 59 || second > 59 || ms > 999)
            return std::nullopt;
        return QTime(*hour, minute, second, ms);
    }

    // Digits up to a value of 1000 or more, as the date formats have at most four.
    std::optional<int> number(int* digits = nullptr)
    {
        int value = 0, count = 0;
        while (atDigit() && value < 1000) {
            value = value * 10 + (text_.at(pos_).unicode() - u'0');
            ++pos_;
            ++count;
        }
        if (digits)
            *digits = count;
        return count > 0 ? std::optional<int>(value) : std::nullopt;
    }

    // A year of one or two digits falls within fifty years of the current one.
    static int fullYear(int year, int digits)
    {
        if (digits > 2 || year > 99)
            return year;
        const int centuryBase = GetClock().now().date().year() - 50;
        year += centuryBase / 100 * 100;
        return year < centuryBase ? year + 100 : year;
    }

    bool atDigit() const
    {
        return pos_ < text_.size() && text_.at(pos_) >= u'0' && text_.at(pos_) <= u'9';
    }
    bool expect(QChar c)
    {
        if (pos_ < text_.size() && text_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        while (pos_ < text_.size() && text_.at(pos_) == u' ')
            ++pos_;
    }

    QString text_;
    qsizetype pos_ = 0;
};

}  // namespace

DateTimeHelper& DateTimeHelper::Instance()
{
    static DateTimeHelper helper;
    return helper;
}

QDateTime DateTimeHelper::ToQDateTime(TDateTime value, Qt::TimeSpec spec)
{
    const auto parts = split(value);
    if (!parts)
        return QDateTime();
    return QDateTime(parts->date, parts->time, spec);
}

TDateTime DateTimeHelper::FromDateAndTime(const QDate& date, const QTime& time)
{
    const double days = static_cast<double>(dayZero().daysTo(date));
    const double fraction = static_cast<double>(time.msecsSinceStartOfDay()) / static_cast<double>(kMsPerDay);
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime DateTimeHelper::FromQDateTime(const QDateTime& value)
{
    return FromDateAndTime(value.date(), value.time());
}

TDateTime DateTimeHelper::LocalToUtc(TDateTime local) const
{
    const QDateTime dateTime = ToQDateTime(local, Qt::LocalTime);
    if (!dateTime.isValid())
        return local;
    const QDateTime utc = dateTime.toUTC();
    return utc.isValid() ? FromQDateTime(utc) : local;
}

TDateTime DateTimeHelper::UtcToLocal(TDateTime utc) const
{
    const QDateTime dateTime = ToQDateTime(utc, Qt::UTC);
    if (!dateTime.isValid())
        return utc;
    const QDateTime local = dateTime.toLocalTime();
    return local.isValid() ? FromQDateTime(local) : utc;
}

TDateTime DateTimeHelper::ParseDateTime(const QByteArray& text) const
{
    QString widened = QString::fromLocal8Bit(text);
    widened.replace(u'T', u' ');
    const auto value = DateTextReader(widened).read();
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(QString::fromLocal8Bit(text)).toStdString());
    return *value;
}

QByteArray DateTimeHelper::FormatDateTimeUtc(TDateTime value) const
{
    return format(value, true);
}

QByteArray DateTimeHelper::FormatDate(TDateTime value) const
{
    return format(value, false);
}

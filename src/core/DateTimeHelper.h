#pragma once

#include "core/QorTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <stdexcept>

// A text that is no valid date or date-time.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Conversions of day-count date-times: between local time and UTC (by the system's current time
// zone, $TZ included), to and from the web service's ISO texts, and to and from QDateTime.
// Holds nothing; safe to use from any thread.
class DateTimeHelper {
public:
    static DateTimeHelper& Instance();

    // A value the system cannot convert (outside years 1 to 9999, not a number) comes back as it was.
    TDateTime LocalToUtc(TDateTime local) const;
    TDateTime UtcToLocal(TDateTime utc) const;

    // Reads "yyyy-mm-dd", optionally followed by blanks or a "T" and a time "hh[:mm[:ss[,zzz]]]";
    // text after the last number read (a fraction after a point, a zone "Z") is ignored. No zone
    // conversion takes place. Throws EConvertError for a text that is no valid date.
    TDateTime ParseDateTime(const QByteArray& text) const;
    // "2017-05-03T10:20:30.123Z" of the value as it stands (convert local time with LocalToUtc first).
    QByteArray FormatDateTimeUtc(TDateTime value) const;
    // "2017-05-03".
    QByteArray FormatDate(TDateTime value) const;

    // The day count as a QDateTime in `spec` (local time or UTC); invalid outside years 1 to 9999.
    static QDateTime ToQDateTime(TDateTime value, Qt::TimeSpec spec = Qt::LocalTime);
    // The calendar date and clock time of `value`, in whatever zone it is given, as a day count.
    static TDateTime FromQDateTime(const QDateTime& value);
    static TDateTime FromDateAndTime(const QDate& date, const QTime& time);

private:
    DateTimeHelper() = default;
};

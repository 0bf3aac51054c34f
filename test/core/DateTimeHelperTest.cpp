#include "core/DateTimeHelper.h"

#include "platform/Clock.h"
#include "SettingsTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

constexpr double kMsPerDay = 86400000.0;

TDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return DateTimeHelper::FromDateAndTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// Equal to the millisecond.
void expectSameTime(TDateTime actual, TDateTime expected)
{
    EXPECT_EQ(std::llround(actual * kMsPerDay), std::llround(expected * kMsPerDay))
        << DateTimeHelper::Instance().FormatDateTimeUtc(actual).constData() << " vs "
        << DateTimeHelper::Instance().FormatDateTimeUtc(expected).constData();
}

// Runs with $TZ set to `zone` and puts the old zone back afterwards.
// (The zone is read again by tzset once the old value is back.)
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : env_("TZ", zone) { tzset(); }

private:
    ScopedEnv env_;
};

class TimeZoneRestorer {
public:
    ~TimeZoneRestorer() { tzset(); }
};

TEST(DateTimeHelper, DayCountsMatchTheCalendar)
{
    EXPECT_EQ(at(1899, 12, 30), 0.0);
    EXPECT_EQ(at(2017, 5, 3), 42858.0);
    EXPECT_EQ(at(2017, 5, 3, 12), 42858.5);
    EXPECT_EQ(at(1899, 12, 29, 6), -1.25);
    const QDateTime back = DateTimeHelper::ToQDateTime(-1.25, Qt::UTC);
    EXPECT_EQ(back.date(), QDate(1899, 12, 29));
    EXPECT_EQ(back.time(), QTime(6, 0));
    EXPECT_FALSE(DateTimeHelper::ToQDateTime(1e9).isValid());
    EXPECT_FALSE(DateTimeHelper::ToQDateTime(std::nan("")).isValid());
}

TEST(DateTimeHelper, FormatsUtcTextsAndDates)
{
    const DateTimeHelper& helper = DateTimeHelper::Instance();
    EXPECT_EQ(helper.FormatDateTimeUtc(at(2017, 5, 3, 10, 20, 30, 123)), "2017-05-03T10:20:30.123Z");
    EXPECT_EQ(helper.FormatDate(at(2017, 5, 3, 10, 20, 30, 123)), "2017-05-03");
    EXPECT_EQ(helper.FormatDateTimeUtc(at(2017, 5, 3, 23, 59, 59, 999)), "2017-05-03T23:59:59.999Z");
    EXPECT_EQ(helper.FormatDateTimeUtc(at(1899, 12, 29, 6)), "1899-12-29T06:00:00.000Z");
    EXPECT_EQ(helper.FormatDate(at(5, 1, 2)), "0005-01-02");
    EXPECT_EQ(helper.FormatDate(1e9), "");
}

struct ParseCase {
    const char* text;
    TDateTime expected;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ParseValidText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValidText, GivesTheDateAndTime)
{
    expectSameTime(DateTimeHelper::Instance().ParseDateTime(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseValidText,
    ::testing::Values(ParseCase{"2017-05-03T10:20:30.123Z", at(2017, 5, 3, 10, 20, 30)},
                      ParseCase{"2017-05-03T10:20:30,123", at(2017, 5, 3, 10, 20, 30, 123)},
                      ParseCase{"2017-05-03T10:20:30,5", at(2017, 5, 3, 10, 20, 30, 5)},
                      ParseCase{"2017-05-03", at(2017, 5, 3)}, ParseCase{"2017-05-03Z", at(2017, 5, 3)},
                      ParseCase{"2017-05-03 10:20", at(2017, 5, 3, 10, 20)},
                      ParseCase{"2017-05-03T10", at(2017, 5, 3, 10)},
                      ParseCase{"  2017-5-3   7:08:09", at(2017, 5, 3, 7, 8, 9)},
                      ParseCase{"2017-05-03t10:20", at(2017, 5, 3)},
                      ParseCase{"2016-02-29T23:59:59Z", at(2016, 2, 29, 23, 59, 59)},
                      ParseCase{"1850-01-01T12:00:00Z", at(1850, 1, 1, 12)}));

class ParseInvalidText : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseInvalidText, RaisesTheConversionError)
{
    EXPECT_THROW(DateTimeHelper::Instance().ParseDateTime(GetParam()), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseInvalidText,
                         ::testing::Values("", "2017-13-03", "abc", "2017-02-29", "2017-05-00", "2017-05",
                                           "2017/05/03", "2017-05-03T24:00", "2017-05-03T10:60",
                                           "2017-05-03T10:20:61", "2017-05-03T10:20:30,1000", "2017-05-03T10:",
                                           "0000-01-01", "20170-05-03"));

TEST(DateTimeHelper, TwoDigitYearsFallWithinFiftyYearsOfNow)
{
    auto previous = SetClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 6, 1), QTime(12, 0))));
    const DateTimeHelper& helper = DateTimeHelper::Instance();
    expectSameTime(helper.ParseDateTime("17-05-03"), at(2017, 5, 3));
    expectSameTime(helper.ParseDateTime("80-05-03"), at(1980, 5, 3));
    expectSameTime(helper.ParseDateTime("75-05-03"), at(2075, 5, 3));
    SetClock(std::move(previous));
}

TEST(DateTimeHelper, ParsesWhatItFormats)
{
    const DateTimeHelper& helper = DateTimeHelper::Instance();
    for (const TDateTime value : {at(2017, 5, 3, 10, 20, 30), at(1999, 12, 31, 23, 59, 59), at(2030, 1, 1)})
        expectSameTime(helper.ParseDateTime(helper.FormatDateTimeUtc(value)), value);
}

struct ZoneCase {
    const char* zone;
    TDateTime local;
    TDateTime utc;
};

void PrintTo(const ZoneCase& c, std::ostream* out)
{
    *out << c.zone << ' ' << DateTimeHelper::Instance().FormatDateTimeUtc(c.local).constData();
}

class LocalAndUtc : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(LocalAndUtc, ConvertWithTheZoneInForce)
{
    TimeZoneRestorer restorer;
    ScopedTimeZone zone(GetParam().zone);
    const DateTimeHelper& helper = DateTimeHelper::Instance();
    expectSameTime(helper.LocalToUtc(GetParam().local), GetParam().utc);
    expectSameTime(helper.UtcToLocal(GetParam().utc), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalAndUtc,
    ::testing::Values(ZoneCase{"Europe/Helsinki", at(2017, 5, 3, 10, 20, 30, 123), at(2017, 5, 3, 7, 20, 30, 123)},
                      ZoneCase{"Europe/Helsinki", at(2017, 1, 15, 10), at(2017, 1, 15, 8)},
                      ZoneCase{"Europe/Helsinki", at(2017, 1, 1, 1), at(2016, 12, 31, 23)},
                      ZoneCase{"America/New_York", at(2017, 5, 3, 10, 20, 30, 123), at(2017, 5, 3, 14, 20, 30, 123)},
                      ZoneCase{"America/New_York", at(2017, 1, 15, 22), at(2017, 1, 16, 3)},
                      ZoneCase{"UTC", at(2017, 5, 3, 10), at(2017, 5, 3, 10)}));

TEST(DateTimeHelper, TheZoneCanChangeWhileTheProgramRuns)
{
    TimeZoneRestorer restorer;
    const DateTimeHelper& helper = DateTimeHelper::Instance();
    const TDateTime noon = at(2017, 7, 1, 12);
    TDateTime inHelsinki = 0, inNewYork = 0;
    {
        ScopedTimeZone zone("Europe/Helsinki");
        inHelsinki = helper.LocalToUtc(noon);
    }
    {
        ScopedTimeZone zone("America/New_York");
        inNewYork = helper.LocalToUtc(noon);
    }
    expectSameTime(inHelsinki, at(2017, 7, 1, 9));
    expectSameTime(inNewYork, at(2017, 7, 1, 16));
}

TEST(DateTimeHelper, ValuesOutsideTheCalendarComeBackUnchanged)
{
    const DateTimeHelper& helper = DateTimeHelper::Instance();
    EXPECT_EQ(helper.LocalToUtc(1e9), 1e9);
    EXPECT_EQ(helper.UtcToLocal(-1e9), -1e9);
}

}  // namespace

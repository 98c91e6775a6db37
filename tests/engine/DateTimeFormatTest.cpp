/*
 * Checks the date and time helpers. formatDateTime writes DateTimeParts through letter specifiers,
 * taking separators, names, am and pm texts and the short date format from LocaleSettings.
 * dayNumber and dateFromDayNumber count days from 1899-12-30, and dayOfWeek numbers days from
 * Sunday as 0. dateOrderOfFormat and effectiveDateFormat choose the order in which readDate and
 * convertDateValue read a date. localDateTime turns a clock time into local parts. The two fixed
 * moments, one in the afternoon and one just after midnight, exercise padding and the 12-hour
 * clock.
 */
#include "engine/DateTimeFormat.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string_view>

namespace tomelet {
namespace {

// Tuesday 5 March 2024, 14:07:09.045.
constexpr DateTimeParts Afternoon{2024, 3, 5, 14, 7, 9, 45};
// Sunday 31 December 1999, 00:30:05.
constexpr DateTimeParts JustAfterMidnight{1999, 12, 31, 0, 30, 5, 0};

// One format and the text it gives for each of the two moments.
struct FormatCase {
    std::string_view format;
    std::string_view afternoon;
    std::string_view midnight;
};

// "m" is the month except right after an hour, so "hh:mm" gives "14:07". "y" writes like "yy". Any
// am/pm marker switches the hour to a 12-hour clock, where hour 0 shows as 12, and the marker
// keeps the case it was written in. "z" writes milliseconds unpadded and "zzz" pads them to three
// digits. "c" is the short date followed by "tt". Quoted text is copied, and an unclosed quote
// runs to the end. Unknown characters such as "x#" pass through, and letters may be upper case.
TEST(DateTimeFormatTest, WritesEverySpecifier) {
    const FormatCase cases[] = {
        {"d", "5", "31"},
        {"dd", "05", "31"},
        {"ddd", "Tue", "Fri"},
        {"dddd", "Tuesday", "Friday"},
        {"ddddd", "3/5/2024", "12/31/1999"},
        {"dddddd", "Tuesday, March 5, 2024", "Friday, December 31, 1999"},
        {"m", "3", "12"},
        {"mm", "03", "12"},
        {"mmm", "Mar", "Dec"},
        {"mmmm", "March", "December"},
        {"yy", "24", "99"},
        {"yyyy", "2024", "1999"},
        {"y", "24", "99"},
        {"h", "14", "0"},
        {"hh", "14", "00"},
        {"n", "7", "30"},
        {"nn", "07", "30"},
        {"s", "9", "5"},
        {"ss", "09", "05"},
        {"z", "45", "0"},
        {"zzz", "045", "000"},
        {"h:nn:ss ampm", "2:07:09 PM", "12:30:05 AM"},
        {"h:nn:ss", "14:07:09", "0:30:05"},
        {"hh:mm", "14:07", "00:30"},
        {"h am/pm", "2 pm", "12 am"},
        {"h AM/PM", "2 PM", "12 AM"},
        {"h a/p", "2 p", "12 a"},
        {"h\" ampm\"", "14 ampm", "0 ampm"},
        {"hh 'h' ampm", "02 h PM", "12 h AM"},
        {"yyyy-mm-dd", "2024-03-05", "1999-12-31"},
        {"dd/mm/yyyy", "05/03/2024", "31/12/1999"},
        {"DD.MM.YY", "05.03.24", "31.12.99"},
        {"t", "2:07 PM", "12:30 AM"},
        {"tt", "2:07:09 PM", "12:30:05 AM"},
        {"c", "3/5/2024 2:07:09 PM", "12/31/1999 12:30:05 AM"},
        {"'unterminated", "unterminated", "unterminated"},
        {"x#", "x#", "x#"},
        {"", "", ""},
    };
    // Each format is checked against both moments, and the format names the failing row.
    for (const FormatCase& testCase : cases) {
        EXPECT_EQ(formatDateTime(testCase.format, Afternoon), testCase.afternoon)
            << testCase.format;
        EXPECT_EQ(formatDateTime(testCase.format, JustAfterMidnight), testCase.midnight)
            << testCase.format;
    }
}

// The name arrays are indexed from zero, so index 2 is March among months and, counting from
// Sunday, Tuesday among days.
TEST(DateTimeFormatTest, UsesTheLocaleSeparatorsNamesAndTexts) {
    LocaleSettings german;
    german.dateSeparator = ".";
    german.timeSeparator = "-";
    german.morningText = "vorm.";
    german.afternoonText = "nachm.";
    german.longMonthNames[2] = "M\xE4rz";
    german.shortDayNames[2] = "Di";
    german.shortDateFormat = "dd/mm/yyyy";
    // "/" writes the locale date separator and ":" the time separator; ampm writes the afternoon
    // text.
    EXPECT_EQ(formatDateTime("d/m/yyyy h:nn ampm", Afternoon, german), "5.3.2024 2-07 nachm.");
    EXPECT_EQ(formatDateTime("ddd mmmm", Afternoon, german), "Di M\xE4rz");
    // "ddddd" writes the locale short date format, whose "/" again becomes ".".
    EXPECT_EQ(formatDateTime("ddddd", Afternoon, german), "05.03.2024");
}

// A short date format that contains "ddddd" is not expanded forever; the nested expansion stops,
// leaving two "!".
TEST(DateTimeFormatTest, LocaleFormatsThatNameThemselvesStop) {
    LocaleSettings looping;
    looping.shortDateFormat = "ddddd!";
    EXPECT_EQ(formatDateTime("ddddd", Afternoon, looping), "!!");
}

// Day 0 is 1899-12-30, so 1900-01-01 is day 2 and 1900-03-01 is day 61, because 1900 has no 29
// February.
TEST(DateTimeFormatTest, CountsDaysFromTheEndOf1899) {
    EXPECT_EQ(dayNumber(DateTimeParts{1899, 12, 30}), 0);
    EXPECT_EQ(dayNumber(DateTimeParts{1999, 12, 31}), 36525);
    EXPECT_EQ(dayNumber(DateTimeParts{1900, 3, 1}), 61);
    EXPECT_EQ(dayNumber(DateTimeParts{1899, 12, 1}), -29);
    // The round trip reaches both ends of the range: -693593 is 0001-01-01 and 2958465 is
    // 9999-12-31. One day past either end, and the int64 extremes, give no date.
    for (std::int64_t days : {-693593LL, -1LL, 0LL, 59LL, 60LL, 36525LL, 2958465LL}) {
        const auto date = dateFromDayNumber(days);
        ASSERT_TRUE(date) << days;
        EXPECT_EQ(dayNumber(*date), days);
    }
    // Day 36525 comes back as 1999-12-31.
    const auto date = dateFromDayNumber(36525);
    EXPECT_EQ(formatDateTime("yyyy-mm-dd", *date), "1999-12-31");
    EXPECT_FALSE(dateFromDayNumber(-693594));
    EXPECT_FALSE(dateFromDayNumber(2958466));
    EXPECT_FALSE(dateFromDayNumber(INT64_MAX));
    EXPECT_FALSE(dateFromDayNumber(INT64_MIN));
}

// 1899-12-24 is a Sunday and gives 0; 1899-12-30 is a Saturday and gives 6.
TEST(DateTimeFormatTest, KnowsTheWeekday) {
    EXPECT_EQ(dayOfWeek(DateTimeParts{1899, 12, 30}), 6);
    EXPECT_EQ(dayOfWeek(DateTimeParts{2024, 3, 5}), 2);
    EXPECT_EQ(dayOfWeek(DateTimeParts{1899, 12, 24}), 0);
}

struct OrderCase {
    std::string_view format;
    DateOrder expected;
};

// The first date letter decides the order, and "e" counts as a year letter. "Default", in any
// case, means the locale short date format. A format with no date letter takes the order of the
// locale short date, or month, day, year when that has no date letter either.
TEST(DateTimeFormatTest, TakesTheOrderFromTheFirstDateLetter) {
    const OrderCase cases[] = {
        {"dd.mm.yyyy", DateOrder::DayMonthYear}, {"m/d/y", DateOrder::MonthDayYear},
        {"yyyy-mm-dd", DateOrder::YearMonthDay}, {"ee/mm/dd", DateOrder::YearMonthDay},
        {"Default", DateOrder::MonthDayYear},    {"DEFAULT", DateOrder::MonthDayYear},
        {"#", DateOrder::MonthDayYear},          {"", DateOrder::MonthDayYear},
    };
    for (const OrderCase& testCase : cases) {
        EXPECT_EQ(dateOrderOfFormat(testCase.format), testCase.expected) << testCase.format;
    }
    // With a day-first locale short date, both "Default" and a format without date letters ("x")
    // follow the locale.
    LocaleSettings british;
    british.shortDateFormat = "dd/mm/yyyy";
    EXPECT_EQ(dateOrderOfFormat("Default", british), DateOrder::DayMonthYear);
    EXPECT_EQ(dateOrderOfFormat("x", british), DateOrder::DayMonthYear);
    british.shortDateFormat = "#";
    EXPECT_EQ(dateOrderOfFormat("Default", british), DateOrder::MonthDayYear);
    // effectiveDateFormat replaces "default", case aside, with the locale format, even one without
    // date letters, and returns any other format as given.
    EXPECT_EQ(effectiveDateFormat("default", british), "#");
    EXPECT_EQ(effectiveDateFormat("yyyy", british), "yyyy");
}

// An empty expected value means the text must be rejected.
struct ReadCase {
    std::string_view text;
    DateOrder order;
    std::optional<std::string_view> expected; // yyyy-mm-dd
};

// Parts may be separated by "/", "-" or a backslash, with spaces around them. Two parts take the
// default year 2024 and are read month first unless the order is day first. A year of one or two
// digits up to 73 lands in the 2000s and from 74 in the 1900s, so "0" becomes 2000, while "0075"
// with four digits stays year 75. Impossible days, more than three parts, a time, a "." separator,
// years past 9999 and overflowing digits are all rejected.
TEST(DateTimeFormatTest, ReadsDatesInTheGivenOrder) {
    const ReadCase cases[] = {
        {"12/31/1999", DateOrder::MonthDayYear, "1999-12-31"},
        {"31/12/1999", DateOrder::DayMonthYear, "1999-12-31"},
        {"1999/12/31", DateOrder::YearMonthDay, "1999-12-31"},
        {"1999-12-31", DateOrder::YearMonthDay, "1999-12-31"},
        {"31\\12\\1999", DateOrder::DayMonthYear, "1999-12-31"},
        {" 3 / 4 / 2020 ", DateOrder::MonthDayYear, "2020-03-04"},
        {"3/4", DateOrder::MonthDayYear, "2024-03-04"},
        {"3/4", DateOrder::DayMonthYear, "2024-04-03"},
        {"3/4", DateOrder::YearMonthDay, "2024-03-04"},
        {"1/2/99", DateOrder::MonthDayYear, "1999-01-02"},
        {"1/2/73", DateOrder::MonthDayYear, "2073-01-02"},
        {"1/2/74", DateOrder::MonthDayYear, "1974-01-02"},
        {"1/2/75", DateOrder::MonthDayYear, "1975-01-02"},
        {"1/2/0075", DateOrder::MonthDayYear, "0075-01-02"},
        {"2/29/2024", DateOrder::MonthDayYear, "2024-02-29"},
        {"2/29/2023", DateOrder::MonthDayYear, std::nullopt},
        {"13/1/2020", DateOrder::MonthDayYear, std::nullopt},
        {"0/1/2020", DateOrder::MonthDayYear, std::nullopt},
        {"4/31/2020", DateOrder::MonthDayYear, std::nullopt},
        {"1/1/10000", DateOrder::MonthDayYear, std::nullopt},
        {"1/1/0", DateOrder::MonthDayYear, "2000-01-01"},
        {"1/1/1/1", DateOrder::MonthDayYear, std::nullopt},
        {"1", DateOrder::MonthDayYear, std::nullopt},
        {"1/", DateOrder::MonthDayYear, std::nullopt},
        {"/1/2", DateOrder::MonthDayYear, std::nullopt},
        {"1.2.2020", DateOrder::MonthDayYear, std::nullopt},
        {"1/2/2020 10:00", DateOrder::MonthDayYear, std::nullopt},
        {"1/2/99999999999999", DateOrder::MonthDayYear, std::nullopt},
        {"", DateOrder::MonthDayYear, std::nullopt},
    };
    // The third argument is the year used when the text gives only two parts.
    for (const ReadCase& testCase : cases) {
        const auto date = readDate(testCase.text, testCase.order, 2024);
        if (!testCase.expected) {
            EXPECT_FALSE(date) << testCase.text;
            continue;
        }
        ASSERT_TRUE(date) << testCase.text;
        EXPECT_EQ(formatDateTime("yyyy-mm-dd", *date), *testCase.expected) << testCase.text;
    }
}

// With "." as the locale separator, dotted dates are read and "/" is still accepted.
TEST(DateTimeFormatTest, ReadsWithTheLocaleSeparator) {
    LocaleSettings german;
    german.dateSeparator = ".";
    const auto dotted = readDate("24.12.2023", DateOrder::DayMonthYear, 2024, german);
    ASSERT_TRUE(dotted);
    EXPECT_EQ(dayNumber(*dotted), dayNumber(DateTimeParts{2023, 12, 24}));
    EXPECT_TRUE(readDate("24/12/2023", DateOrder::DayMonthYear, 2024, german));
}

// convertDateValue reads the value in the order of the target format and writes it in that format.
// "m/d/y" gives a two-digit year, "31-12-1999" is read day first for "dd.mm.yyyy", and "2024/3/5"
// fails under the month-first default because 2024 is no month.
TEST(DateTimeFormatTest, ConvertsValuesForDateVariables) {
    EXPECT_EQ(convertDateValue("12/31/1999", "m/d/y", 2024), "12/31/99");
    EXPECT_EQ(convertDateValue("31-12-1999", "dd.mm.yyyy", 2024), "31.12.1999");
    EXPECT_EQ(convertDateValue("2024/3/5", "Default", 2024), std::nullopt);
    EXPECT_EQ(convertDateValue("3/5/2024", "Default", 2024), "3/5/2024");
    EXPECT_EQ(convertDateValue("soon", "Default", 2024), std::nullopt);
}

// TZ is set to UTC and tzset is called so the local conversion gives UTC fields. The earlier value
// is put back, or TZ is removed if it was unset, before the check, so a failing comparison leaves
// the environment as it was.
TEST(DateTimeFormatTest, TakesTheLocalClock) {
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const auto moment = std::chrono::system_clock::time_point(
        std::chrono::milliseconds(951782400123LL)); // 2000-02-29 00:00:00.123 UTC
    const DateTimeParts parts = localDateTime(moment);
    if (zone) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    // The 123 milliseconds come through in "zzz".
    EXPECT_EQ(formatDateTime("yyyy-mm-dd hh:nn:ss.zzz", parts), "2000-02-29 00:00:00.123");
}

} // namespace
} // namespace tomelet

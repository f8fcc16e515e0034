// The calendar of the run: its leap years, the parts of a date and the
// number of days between two dates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "input/calendar.hpp"

namespace shorvex {
namespace {

TEST(RunCalendar, EveryFourthYearIsALeapYearCenturiesIncluded) {
    struct Row {
        i32 year;
        bool leap;
    };
    const Row rows[] = {{2012, true}, {2013, false}, {2014, false}, {2015, false}, {2016, true},
                        {1900, true}, {2000, true},  {2100, true},  {2200, true},  {2300, true},
                        {1, false},   {4, true},     {0, true},     {-1, false},   {-4, true}};
    for (const Row& r : rows) EXPECT_EQ(calendar::leap_year(r.year), r.leap) << r.year;
    EXPECT_EQ(calendar::days_in_month(2100, 2), 29);
    EXPECT_EQ(calendar::days_in_month(2101, 2), 28);
    EXPECT_EQ(calendar::days_in_month(2101, 12), 31);
    EXPECT_EQ(calendar::days_in_month(2101, 4), 30);
}

TEST(RunCalendar, DatesSplitByIntegerDivision) {
    struct Row {
        i32 date;
        i32 year, month, day;
    };
    const Row rows[] = {{20100315, 2010, 3, 15}, {21000229, 2100, 2, 29}, {19991301, 1999, 13, 1},
                        {20100100, 2010, 1, 0},  {1000, 0, 10, 0},        {-20100315, -2010, -3, -15}};
    for (const Row& r : rows) {
        const calendar::Date d = calendar::split(r.date);
        EXPECT_EQ(d.year, r.year) << r.date;
        EXPECT_EQ(d.month, r.month) << r.date;
        EXPECT_EQ(d.day, r.day) << r.date;
        EXPECT_EQ(calendar::join(d.year, d.month, d.day), r.date);
    }
}

// The month and day of a date are the same for that day of every year; any
// value gives them, as the remainder of its division by 10000.
TEST(RunCalendar, MonthAndDay) {
    struct Row {
        i32 date, month_and_day;
    };
    const Row rows[] = {{20120229, 229}, {21001231, 1231}, {20100101, 101},  {19991301, 1301},
                        {1000, 1000},    {0, 0},           {-20100315, -315}};
    for (const Row& r : rows) EXPECT_EQ(calendar::month_and_day(r.date), r.month_and_day) << r.date;
    for (const i32 date : {2147483647, -2147483647 - 1, 18991231, 21000229}) {
        EXPECT_EQ(calendar::month_and_day(date), date % 10000) << date;
    }
}

// A clock time HHMM: its hours from a single-precision division, which a
// value beyond the clock's range shows (1677721599 is 1677721600 in single
// precision), and the minutes that remain.
TEST(RunCalendar, ClockTimesSplitIntoHoursAndMinutes) {
    struct Row {
        i32 hhmm;
        i32 hour, minute;
    };
    const Row rows[] = {{0, 0, 0},        {30, 0, 30},         {1230, 12, 30},
                        {2359, 23, 59},   {2400, 24, 0},       {-150, -1, -50},
                        {32767, 327, 67}, {-32768, -327, -68}, {1677721599, 16777216, -1}};
    for (const Row& r : rows) {
        const calendar::Clock c = calendar::split_clock(r.hhmm);
        EXPECT_EQ(c.hour, r.hour) << r.hhmm;
        EXPECT_EQ(c.minute, r.minute) << r.hhmm;
    }
}

// The minutes and hours from one record of a dated series to the next count
// the days of this calendar between their dates, 29 February 2100 included.
TEST(RunCalendar, RecordIntervals) {
    struct Row {
        i32 date1, time1, date2, time2;
        std::int64_t minutes;
    };
    const Row rows[] = {
        {19990101, 0, 19990101, 300, 180},       {19990105, 1230, 19990105, 1300, 30},
        {19990101, 2300, 19990102, 100, 120},    {19990131, 2100, 19990201, 0, 180},
        {21000228, 2300, 21000301, 100, 1560},   {21010228, 2300, 21010301, 100, 120},
        {19991231, 2300, 20000101, 0, 60},       {19990131, 0, 19990303, 0, 31 * 1440},
        {19990102, 0, 19990101, 2100, -180},     {19990105, 1300, 19990105, 1230, -30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.date1) + " " + std::to_string(r.time1) + " to " + std::to_string(r.date2) +
                     " " + std::to_string(r.time2));
        EXPECT_EQ(calendar::minutes_apart(r.date1, r.time1, r.date2, r.time2), r.minutes);
        EXPECT_EQ(calendar::record_interval(r.date1, r.time1, r.date2, r.time2),
                  static_cast<r32>(r.minutes) / 60.0f);
    }
}

TEST(RunCalendar, DaysBetweenTwoDates) {
    struct Row {
        i32 from, to;
        std::int64_t days;
    };
    const Row rows[] = {
        {20100101, 20110101, 365},  {20000101, 20010101, 366},  {19000101, 19010101, 366},
        {21000101, 21010101, 366},  {20991231, 21010101, 367},  {21000228, 21000301, 2},
        {21000228, 21000229, 1},    {21010228, 21010301, 1},    {19990115, 20000315, 425},
        {20000301, 20010301, 365},  {20000215, 20010301, 380},  {20100131, 20100201, 1},
        {18991231, 19000101, 1},    {20100101, 20100101, 0},    {20110101, 20100101, -365},
        {10101, 50101, 4 * 365 + 1},  // years 1 to 5 hold the leap day of year 4
    };
    for (const Row& r : rows) {
        EXPECT_EQ(calendar::day_number(r.to) - calendar::day_number(r.from), r.days) << r.from << " " << r.to;
    }
}

// The anniversary of a start on 29 February is 28 February in a year without
// a 29 February (2100 has one in this calendar); every other start, and a
// step number that only looks like 29 February, keeps its month and day.
TEST(RunCalendar, AnniversariesOfTheStart) {
    struct Row {
        i32 start, years;
        i32 anniversary;
    };
    const Row rows[] = {
        {20120229, 0, 20120229}, {20120229, 1, 20130228}, {20120229, 3, 20150228}, {20120229, 4, 20160229},
        {20960229, 4, 21000229}, {20960229, 5, 21010228}, {19000229, 1, 19010228}, {20120301, 1, 20130301},
        {20120228, 1, 20130228}, {20120228, 4, 20160228}, {20100101, 2, 20120101}, {21001231, 1, 21011231},
        {229, 1, 10229},         {1000, 2, 21000},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(calendar::anniversary(r.start, r.years), r.anniversary) << r.start << " " << r.years;
    }
}

// The whole years from the start to a date count the anniversaries reached:
// 28 February is one for a 29 February start in a year without a 29
// February, the day before it is not.  Other starts count as ever.
TEST(RunCalendar, WholeYearsCountTheAnniversariesReached) {
    struct Row {
        i32 start, date;
        i32 years;
    };
    const Row rows[] = {
        {20120229, 20120229, 0}, {20120229, 20130227, 0}, {20120229, 20130228, 1}, {20120229, 20130301, 1},
        {20120229, 20150228, 3}, {20120229, 20150315, 3}, {20120229, 20160228, 3}, {20120229, 20160229, 4},
        {20960229, 21000228, 3}, {20960229, 21000229, 4}, {20960229, 21010228, 5}, {20120301, 20130228, 0},
        {20120301, 20130301, 1}, {20120228, 20130227, 0}, {20120228, 20130228, 1}, {20120301, 20150315, 3},
        {229, 10228, 0},         {1000, 25000, 2},
    };
    for (const Row& r : rows) EXPECT_EQ(calendar::whole_years(r.start, r.date), r.years) << r.start << " " << r.date;
}

// Day by day from 1890 to 2110, each day of the calendar is one day after the
// one before it, and a day that is none (31 April) does not come between.
TEST(RunCalendar, EveryDayFollowsTheDayBefore) {
    i32 before = 18900101;
    int days = 0;
    for (i32 year = 1890; year <= 2110; ++year) {
        for (i32 month = 1; month <= 12; ++month) {
            for (i32 day = 1; day <= 31; ++day) {
                const i32 date = calendar::join(year, month, day);
                if (!calendar::is_day(date)) {
                    EXPECT_GT(day, 28) << date;
                    continue;
                }
                if (date == before) continue;
                ASSERT_EQ(calendar::day_number(date) - calendar::day_number(before), 1) << date;
                before = date;
                ++days;
            }
        }
    }
    // 221 years of 365 days and 55 leap days (1892, 1896, ..., 2108), less
    // the first day.
    EXPECT_EQ(days, 221 * 365 + 55 - 1);
}

// The day of a day number is the day that has it: every day from 1 January
// of the year 0 (its January and February have numbers below 0, and it is a
// leap year) to the end of 2110 comes back from its number.
TEST(RunCalendar, DayNumbersGiveTheirDaysBack) {
    for (i32 year = 0; year <= 2110; ++year) {
        for (i32 month = 1; month <= 12; ++month) {
            for (i32 day = 1; day <= calendar::days_in_month(year, month); ++day) {
                const calendar::Date d = calendar::date_of_day_number(calendar::day_number(calendar::join(year, month, day)));
                ASSERT_EQ(calendar::join(d.year, d.month, d.day), calendar::join(year, month, day));
            }
        }
    }
}

// A malformed date still gives a number, without faulting: a record that
// was never set, a month beyond 12, the ends of the integer range.
TEST(RunCalendar, AnyValueGivesADayNumber) {
    for (const i32 date : {0, -1, 19991301, 20109999, 2147483647, -2147483647 - 1}) {
        const std::int64_t n = calendar::day_number(date);
        EXPECT_LT(n < 0 ? -n : n, std::int64_t{1} << 40) << date;
    }
    EXPECT_FALSE(calendar::is_day(0));
    EXPECT_FALSE(calendar::is_day(19991301));
    EXPECT_FALSE(calendar::is_day(21010229));
    EXPECT_TRUE(calendar::is_day(21000229));
}

}  // namespace
}  // namespace shorvex

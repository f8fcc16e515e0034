// The calendar of the run, the one home of its rules.  Dates are integers
// YYYYMMDD; every year divisible by 4 is a leap year, centuries included.
// The readers of dates, the record intervals of the dated series (waves,
// water levels, tidal currents) and the time loop all count by it, so that
// the run's dates and those of its series never disagree by a day.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/groups.hpp"

namespace shorvex::calendar {

// A value of a date keyword above this is a date; a value at or below it is
// a step number, or 0 for a date not given.
inline constexpr i32 kDatesFrom = 18000000;

// The leap rule, from which every count of the calendar follows: the number
// of leap years from year 0 up to the year before `year` (negative before
// year 0).  Every fourth year is one.
constexpr std::int64_t leap_years_before(std::int64_t year) {
    const std::int64_t n = year + 3;
    return (n >= 0 ? n : n - 3) / 4;
}

constexpr bool leap_year(i32 year) { return leap_years_before(std::int64_t{year} + 1) != leap_years_before(year); }

// A date split into its parts by integer division, as the model splits every
// date: any value gives parts, a month or a day out of range included.
struct Date {
    i32 year;
    i32 month;
    i32 day;
};

constexpr Date split(i32 date) {
    const i32 year = date / 10000;
    const i32 month = date / 100 - 100 * year;
    return {year, month, date - 100 * month - 10000 * year};
}

constexpr i32 join(i32 year, i32 month, i32 day) { return year * 10000 + month * 100 + day; }

// The month and day of a date as MMDD, the same for that day of every year.
constexpr i32 month_and_day(i32 date) {
    const Date d = split(date);
    return 100 * d.month + d.day;
}

// A clock time HHMM split into its hours and minutes.  The hours come from a
// single-precision division, as the dated series have always been read.
struct Clock {
    i32 hour;
    i32 minute;
};

Clock split_clock(i32 hhmm);

// Days of a month 1..12 of a year that is not a leap year.
i32 common_month_days(i32 month);

// Days of a month 1..12 of a year.
i32 days_in_month(i32 year, i32 month);

// True when YYYYMMDD names a day of the calendar (a month 1..12, a day of
// that month).
bool is_day(i32 date);

// The anniversary of the start of a run `years` years on: the same month and
// day, except that a start on 29 February has its anniversary on 28 February
// in a year without a 29 February, so that every year has one.  A start that
// is a step number, not a date, moves on by 10000 a year all the same.
i32 anniversary(i32 start, i32 years);

// The whole years from `start` to `date`: the anniversaries of the start
// that `date` has reached.
i32 whole_years(i32 start, i32 date);

// The number of a date counted from a fixed origin: the difference of the
// numbers of two days of the calendar is the number of days between them.
// Any value gives a number, a month or a day out of range included, so that
// an unset or malformed record cannot fault.
std::int64_t day_number(i32 date);

// The day that a number of days counted as day_number counts them falls on:
// the inverse of day_number for every day of the calendar from the year 0
// on.
Date date_of_day_number(std::int64_t number);

// The largest date whose YYYYMMDD a 32-bit integer holds.
inline constexpr i32 kLastDate = 2147481231;

// The last date that the eight columns of a record's date hold.
inline constexpr i32 kLastRecordDate = 99991231;

// Minutes from one record of a dated series to another (dates YYYYMMDD, clock
// times HHMM): records on different days count the days between them in
// this calendar, 29 February of every fourth year included.
std::int64_t minutes_apart(i32 date1, i32 time1, i32 date2, i32 time2);

// The record interval of a dated series in hours, single precision: from its
// first record to its second.
r32 record_interval(i32 date1, i32 time1, i32 date2, i32 time2);

}  // namespace shorvex::calendar

namespace shorvex {

// Stops the run (status 1, a line naming the keyword and the value) when a
// value of a date keyword given as a date is no day of the calendar.  Step
// numbers and values that mean "not given" pass.
void refuse_impossible_date(std::string_view key, i32 value);

}  // namespace shorvex

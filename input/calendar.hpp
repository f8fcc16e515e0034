// The model's calendar.  Dates are integers YYYYMMDD; every year divisible
// by 4 is a leap year, as the run's own calendar counts them.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/groups.hpp"

namespace shorvex::calendar {

// A value of a date keyword above this is a date; a value at or below it is
// a step number, or 0 for a date not given.
inline constexpr i32 kDatesFrom = 18000000;

inline bool leap_year(i32 year) { return year % 4 == 0; }

// Days of a month 1..12 of a year.
i32 days_in_month(i32 year, i32 month);

// True when YYYYMMDD names a day of the calendar (a month 1..12, a day of
// that month).
bool is_day(i32 date);

// The number of a day of the calendar counted from 1 January of year 1, so
// that the difference of two numbers is the days between the two dates.  Only
// for a date that is_day.
std::int64_t day_index(i32 date);

}  // namespace shorvex::calendar

namespace shorvex {

// Stops the run (status 1, a line naming the keyword and the value) when a
// value of a date keyword given as a date is no day of the calendar.  Step
// numbers and values that mean "not given" pass.
void refuse_impossible_date(std::string_view key, i32 value);

}  // namespace shorvex

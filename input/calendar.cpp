#include "input/calendar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "input/stages.hpp"

namespace shorvex {

namespace calendar {

i32 common_month_days(i32 month) {
    static constexpr i32 days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[month - 1];
}

i32 days_in_month(i32 year, i32 month) {
    return month == 2 && leap_year(year) ? 29 : common_month_days(month);
}

bool is_day(i32 date) {
    const Date d = split(date);
    return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= days_in_month(d.year, d.month);
}

namespace {

bool leap_day_start(i32 start) {
    const Date d = split(start);
    return start > kDatesFrom && d.month == 2 && d.day == 29;
}

}  // namespace

i32 anniversary(i32 start, i32 years) {
    if (leap_day_start(start)) {
        const i32 year = split(start).year + years;
        if (!leap_year(year)) return join(year, 2, 28);
    }
    return start + 10000 * years;
}

i32 whole_years(i32 start, i32 date) {
    // Whole years of 10000 in YYYYMMDD are the anniversaries reached, but for
    // a 29 February start on 28 February of a year without 29 February.
    const i32 years = (date - start) / 10000;
    return leap_day_start(start) && date >= anniversary(start, years + 1) ? years + 1 : years;
}

std::int64_t day_number(i32 date) {
    const Date d = split(date);
    // Years are counted from 1 March, so that a leap day ends its year: the
    // year from March of y holds 365 days and the leap day of y + 1.
    const std::int64_t y = std::int64_t{d.year} - (d.month <= 2 ? 1 : 0);
    // Days from 1 March to the first of the month (March 0, ..., February
    // 337); the month lengths from March on are 31, 30, 31, 30, 31 in turn.
    const std::int64_t from_march = (d.month + 9) % 12;
    const std::int64_t before_month = (153 * from_march + 2) / 5;
    return 365 * y + leap_years_before(y + 1) + before_month + d.day - 1;
}

Date date_of_day_number(std::int64_t number) {
    // As day_number counts: day 1 is 1 March of the year 0, years run from
    // 1 March, and four of them (the last one ending on a leap day) are 1461
    // days, so that the year of a day is its whole cycles of four years and
    // the whole years of 365 days within its cycle (the leap day that ends
    // a cycle would count a fifth).
    const std::int64_t days = number - 1;
    const std::int64_t cycle = (days >= 0 ? days : days - 1460) / 1461;
    const std::int64_t in_cycle = days - 1461 * cycle;
    const std::int64_t year_in_cycle = std::min<std::int64_t>(in_cycle / 365, 3);
    const std::int64_t in_year = in_cycle - 365 * year_in_cycle;
    const std::int64_t from_march = (5 * in_year + 2) / 153;
    const i32 day = static_cast<i32>(in_year - (153 * from_march + 2) / 5 + 1);
    const i32 month = static_cast<i32>(from_march < 10 ? from_march + 3 : from_march - 9);
    const i32 year = static_cast<i32>(4 * cycle + year_in_cycle + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

Clock split_clock(i32 hhmm) {
    const i32 hour = static_cast<i32>(static_cast<r32>(hhmm) / 100.0f);
    return {hour, hhmm - 100 * hour};
}

std::int64_t minutes_apart(i32 date1, i32 time1, i32 date2, i32 time2) {
    const auto minutes_of_day = [](i32 hhmm) {
        const Clock c = split_clock(hhmm);
        return 60 * std::int64_t{c.hour} + c.minute;
    };
    return 1440 * (day_number(date2) - day_number(date1)) + minutes_of_day(time2) - minutes_of_day(time1);
}

r32 record_interval(i32 date1, i32 time1, i32 date2, i32 time2) {
    return static_cast<r32>(minutes_apart(date1, time1, date2, time2)) / 60.0f;
}

}  // namespace calendar

void refuse_impossible_date(std::string_view key, i32 value) {
    if (value <= calendar::kDatesFrom || calendar::is_day(value)) return;
    const std::string line =
        " ERROR. \"" + std::string(key) + "\" " + std::to_string(value) + " IS NOT A DAY OF THE CALENDAR.";
    input_detail::fatal({line, " PLEASE CORRECT YOUR .cfg FILE."});
}

}  // namespace shorvex

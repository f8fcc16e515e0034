#include "input/calendar.hpp"

#include <string>

#include "input/stages.hpp"

namespace shorvex {

namespace calendar {

namespace {

struct Date {
    i32 year;
    i32 month;
    i32 day;
};

Date split(i32 date) {
    const i32 year = date / 10000;
    const i32 month = date / 100 - 100 * year;
    return {year, month, date - 100 * month - 10000 * year};
}

}  // namespace

i32 days_in_month(i32 year, i32 month) {
    static constexpr i32 days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : days[month - 1];
}

bool is_day(i32 date) {
    const Date d = split(date);
    return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= days_in_month(d.year, d.month);
}

std::int64_t day_index(i32 date) {
    const Date d = split(date);
    const std::int64_t years = d.year - 1;
    std::int64_t days = 365 * years + years / 4;
    for (i32 m = 1; m < d.month; ++m) days += days_in_month(d.year, m);
    return days + d.day;
}

}  // namespace calendar

void refuse_impossible_date(std::string_view key, i32 value) {
    if (value <= calendar::kDatesFrom || calendar::is_day(value)) return;
    const std::string line =
        " ERROR. \"" + std::string(key) + "\" " + std::to_string(value) + " IS NOT A DAY OF THE CALENDAR.";
    input_detail::fatal({line, " PLEASE CORRECT YOUR .cfg FILE."});
}

}  // namespace shorvex

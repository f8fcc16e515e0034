#include "input/series.hpp"

#include <cmath>
#include <cstdint>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "input/calendar.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace forcing_detail {

namespace {

std::int64_t minutes_of_day(i16 hhmm) {
    const std::int64_t h = static_cast<std::int64_t>(static_cast<r32>(hhmm) / 100.0f);
    return 60 * h + (hhmm - 100 * h);
}

}  // namespace

r32 record_interval(i32 date1, i16 time1, i32 date2, i16 time2) {
    const std::int64_t days = calendar::day_number(date2) - calendar::day_number(date1);
    const std::int64_t minutes = days * 1440 + minutes_of_day(time2) - minutes_of_day(time1);
    return static_cast<r32>(minutes) / 60.0f;
}

void check_interval(r32 interval, r32 dt, const IntervalMessages& m) {
    auto stop = [](const char* const (&lines)[2], const char* summary) {
        textio::list(print_file_and_console()) << lines[0];
        textio::list(print_file_and_console()) << lines[1];
        ERRGEN(summary);
    };
    if (interval > 6.0f) stop(m.over_six, m.over_six_summary);
    if (dt > interval) stop(m.below_step, m.below_step_summary);
    const r32 rest = std::fmod(interval * 1000.0f, dt * 1000.0f);
    if (!(rest == 0.0f)) stop(m.not_multiple, m.not_multiple_summary);
}

void stop_with(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) textio::list(textio::console()) << line;
    ERRGEN(*lines.begin());
}

}  // namespace forcing_detail

i32 interval_steps(r32 interval, r32 dt) {
    const r32 q = interval / dt;
    if (!(q >= 1.5f)) return 1;
    if (q >= 2.0e9f) return 2000000000;
    return static_cast<i32>(std::lround(q));
}

}  // namespace shorvex

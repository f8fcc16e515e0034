#include "input/series.hpp"

#include <cmath>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace forcing_detail {

void check_interval(r32 interval, r32 dt, const IntervalMessages& m) {
    auto stop = [](const char* const (&lines)[2], const char* summary) {
        textio::list(print_file_and_console()) << lines[0];
        textio::list(print_file_and_console()) << lines[1];
        ERRGEN(summary);
    };
    if (interval > 6.0f) stop(m.over_six, m.over_six_summary);
    if (dt > interval) stop(m.below_step, m.below_step_summary);
    if (!multiple_of(interval, dt)) stop(m.not_multiple, m.not_multiple_summary);
}

void stop_with(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) textio::list(textio::console()) << line;
    ERRGEN(*lines.begin());
}

}  // namespace forcing_detail

bool multiple_of(r32 interval, r32 dt) {
    const r32 rest = std::fmod(1000.0f * interval, 1000.0f * dt);
    return rest == 0.0f;
}

i32 interval_steps(r32 interval, r32 dt) {
    const r32 q = interval / dt;
    if (!(q >= 1.5f)) return 1;
    if (q >= 2.0e9f) return 2000000000;
    return static_cast<i32>(std::lround(q));
}

}  // namespace shorvex

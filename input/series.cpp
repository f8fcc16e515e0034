#include "input/series.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace forcing_detail {

namespace {

[[noreturn]] void stop_in_print_file(std::initializer_list<std::string_view> lines, std::string_view summary) {
    for (std::string_view line : lines) textio::list(print_file_and_console()) << line;
    ERRGEN(summary);
}

}  // namespace

void check_interval(r32 interval, r32 dt, const IntervalMessages& m) {
    auto stop = [](const char* const (&lines)[2], const char* summary) {
        stop_in_print_file({lines[0], lines[1]}, summary);
    };
    if (interval > 6.0f) stop(m.over_six, m.over_six_summary);
    // The two are compared as the exact lengths they stand for.
    if (read_length(dt) > read_length(interval)) stop(m.below_step, m.below_step_summary);
    if (!multiple_of(interval, dt)) stop(m.not_multiple, m.not_multiple_summary);
}

void stop_other_interval(const OtherIntervalMessages& m, int station, std::string_view file,
                         std::string_view run_file) {
    const std::string kind = m.kind;
    stop_in_print_file({" ERROR. TIME STEP IN " + kind + " FILE " + std::string(file) + " OF STATION " +
                            std::to_string(station),
                        " DIFFERS FROM THAT IN " + std::string(run_file) + ", THE FILE OF THE LAST " + m.key +
                            " LINE,",
                        " WHICH GIVES THE TIME STEP OF EVERY " + std::string(m.files) + ".",
                        " PLEASE REVIEW AND REVISE YOUR INPUT " + kind + " FILES AS APPROPRIATE."},
                       m.summary);
}

void stop_with(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) textio::list(textio::console()) << line;
    ERRGEN(*lines.begin());
}

}  // namespace forcing_detail

i64 interval_steps(r32 interval, r32 dt) {
    return interval_steps(read_length(interval), interval, read_length(dt), dt);
}

i64 interval_steps(const Hours& interval, r32 interval_value, const Hours& step, r32 dt) {
    // An interval that is a whole multiple of the step has that many steps,
    // counted on the exact lengths (3 hours are 30000 steps of 0.0001, 72
    // hours 7.2e10 steps of 1e-9), as the step numbers are.
    if (interval_value > 0.0f && step.positive() && whole_steps(interval, step)) return steps_in(interval, step);
    const r32 q = interval_value / dt;
    if (!(q >= 1.5f)) return 1;
    // Past any step count a run can reach.
    if (q >= 0x1p62f) return i64{1} << 62;
    return std::llround(q);
}

}  // namespace shorvex

// Beach fills of random width: one drawn perturbation of the advance per
// active fill and step, whose log line waits for the end of the step.
#include <cmath>

#include "extension/extension.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

[[noreturn]] void advance_not_finite(int k) {
    textio::list(textio::stopping_lines()) << " ERROR: the random advance of beach fill" << k
                                           << "is not a finite number; STDRATE_BEACHFILL_WIDTH is too large";
    textio::stop_run(1);
}

r32 draw_deviation(int k, r32 YADD) {
    const r32 STD_YADD = YADD * PARAMETERS_FOR_MAKING_RANDOM_WAVES.STDRATE_BEACHFILL_WIDTH;
    const r32 DYADD = RANDGS(0.0f, STD_YADD, 0);
    // A deviation beyond single precision would put an infinite advance into the shoreline.
    if (!std::isfinite(DYADD)) advance_not_finite(k);
    return DYADD;
}

void log_placement(i64 NUM, r32 YADD, r32 DYADD) {
    if (textio::Stream* log = textio::unit(textio::Role::Extension, FILL_LOG_UNIT)) {
        textio::list(*log) << NUM << YADD << DYADD << YADD + DYADD;
    }
}

// The log lines of the step in hand, per fill.
struct HeldLine {
    bool held = false;
    i64 NUM = 0;
    r32 YADD = 0.0f, DYADD = 0.0f;
};
Arr<HeldLine, MAXSTRUCT> HELD;
int held_lines = 0;

}  // namespace

r32 draw_held_fill_perturbation(int k, i64 NUM, r32 YADD) {
    const r32 DYADD = draw_deviation(k, YADD);
    if (k >= 1 && k <= MAXSTRUCT) {
        if (!HELD(k).held) ++held_lines;
        HELD(k) = {true, NUM, YADD, DYADD};
    }
    return DYADD;
}

void drop_held_fill_line(int k) {
    if (k < 1 || k > MAXSTRUCT || !HELD(k).held) return;
    HELD(k).held = false;
    --held_lines;
}

void write_held_fill_lines() {
    for (int k = 1; k <= MAXSTRUCT && held_lines > 0; ++k) {
        if (!HELD(k).held) continue;
        log_placement(HELD(k).NUM, HELD(k).YADD, HELD(k).DYADD);
        drop_held_fill_line(k);
    }
}

void drop_held_fill_lines() {
    HELD.fill(HeldLine{});
    held_lines = 0;
}

void check_random_fill_widths(const Arr<r32, MAXSTRUCT>& YADD, i32 NBF) {
    for (int k = 1; k <= NBF && k <= MAXSTRUCT; ++k) {
        // The deviation is the advance times the rate times at most 6 (the
        // span of RANDGS); the fill log also holds the advance plus it.
        const r32 widest = YADD(k) * PARAMETERS_FOR_MAKING_RANDOM_WAVES.STDRATE_BEACHFILL_WIDTH * RANDGS_SPAN;
        if (!std::isfinite(widest) || !std::isfinite(YADD(k) + widest) || !std::isfinite(YADD(k) - widest)) {
            advance_not_finite(k);
        }
    }
}

}  // namespace shorvex

// Sources of the shoreline balance: beach fills and sand bypassing.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "input/calendar.hpp"
#include "shoreline/shoreline.hpp"

namespace shorvex {

namespace {
bool cell_in_grid(int J) { return J >= 1 && J <= a2dim.NCELL; }
}  // namespace

bool acts_in(const StepSpan& step, std::int64_t START, std::int64_t END) {
    const i64 num = step.NUM;
    if (START <= num && num < END) return true;
    // Passed over whole: the step reaches the window's end, which lay ahead
    // when the step began, and no step before reached the window's start.
    // The run's first step began on its start, which no step reached.
    const i64 from = step.FROM;
    return START < END && END <= num && (step.FIRST ? from < END : from < START);
}

HourSpan window_hours(const ScheduleHours& step, bool dates, std::int64_t START, std::int64_t END) {
    if (dates) {
        const std::int64_t origin = calendar::day_number(step.start);
        const auto hours_to = [&](std::int64_t date) {
            const i32 day = static_cast<i32>(std::clamp<std::int64_t>(date, 0, calendar::kLastDate));
            const Hours midnight = Hours::whole(24 * (calendar::day_number(day) - origin));
            if (!step.grid.positive()) return midnight;
            // The start of the first configured step that ends on or after
            // the midnight.
            return step.grid * (steps_reaching(midnight, step.grid) - 1);
        };
        return {hours_to(START), hours_to(END)};
    }
    return {step.step * (START - 1), step.step * (END - 1)};
}

Hours hours_taken_from(const ScheduleHours& step, bool dates, const HourSpan& w) {
    // The hours before the run's first step belong to it for the windows of
    // days that end within the reach of the run's first configured step, as
    // that step, passing over such a window whole, takes it: their hours then
    // end by the run's start.  A window that goes on past that step's reach
    // has no hours before the run, however long the adaptive step makes the
    // first step, as it has none with steps that never change.
    if (dates && step.first && step.grid.positive() && !w.hi.positive()) return Hours{} - step.grid;
    return step.from;
}

r64 hours_in(const ScheduleHours& step, bool dates, std::int64_t START, std::int64_t END) {
    const HourSpan w = window_hours(step, dates, START, END);
    const Hours from = hours_taken_from(step, dates, w);
    const Hours hours = std::min(w.hi, step.to) - std::max(w.lo, from);
    if (!hours.positive()) return 0.0;
    // A window that holds the whole step gives it its whole length.
    const Hours whole = step.to - from;
    return (hours < whole ? hours : whole).value();
}

namespace {

// The volume of an advance of cell J (its nominal advance, without the random
// part), booked by the advance's sign; `sign` -1 takes the booking back.  The
// volume is the product of the width, the advance and the profile's height
// as the model holds them in single precision, taken in double: the first
// product of two singles is exact there, the second is rounded once.
void book_fill(int J, r32 advance, r64 sign, WallSums& BFVOLPOS, WallSums& BFVOLNEG, const WallArray& DX,
               const WallArray& DCLOS, const WallArray& ABH) {
    const r64 V = static_cast<r64>(DX(J)) * static_cast<r64>(advance) * static_cast<r64>(DCLOS(J) + ABH(J));
    if (advance > 0.0f) {
        BFVOLPOS(J) = BFVOLPOS(J) + sign * V;
    } else {
        BFVOLNEG(J) = BFVOLNEG(J) + sign * V;
    }
}

}  // namespace

void place_fills(CellArrayD& Y, const Arr<i32, MAXSTRUCT>& BFDATS, const Arr<i32, MAXSTRUCT>& BFDATE,
                 const Arr<i32, MAXSTRUCT>& IBFS, const Arr<i32, MAXSTRUCT>& IBFE, const Arr<r32, MAXSTRUCT>& YADD,
                 i32 NBF, const StepSpan& NUM, WallSums& BFVOLPOS, WallSums& BFVOLNEG, const WallArray& DX,
                 const WallArray& DCLOS, const WallArray& ABH, FillExtra extra, const Arr<i32, MAXSTRUCT>* acting,
                 Arr<r32, MAXSTRUCT>* deviation) {
    for (int k = 1; k <= std::min<int>(NBF, MAXSTRUCT); ++k) {
        if (acting ? (*acting)(k) == 0 : !acts_in(NUM, BFDATS(k), BFDATE(k))) continue;
        const r32 DYADD = extra ? extra(k, NUM.NUM, YADD(k)) : 0.0f;
        if (deviation) (*deviation)(k) = DYADD;
        for (int J = IBFS(k); J <= IBFE(k); ++J) {
            if (!cell_in_grid(J)) continue;
            Y(J) = (Y(J) + static_cast<r64>(YADD(k))) + static_cast<r64>(DYADD);
            book_fill(J, YADD(k), 1.0, BFVOLPOS, BFVOLNEG, DX, DCLOS, ABH);
        }
    }
}

void take_back_fill(CellArrayD& Y, int k, const Arr<i32, MAXSTRUCT>& IBFS, const Arr<i32, MAXSTRUCT>& IBFE,
                    r32 advance, r32 deviation, WallSums& BFVOLPOS, WallSums& BFVOLNEG, const WallArray& DX,
                    const WallArray& DCLOS, const WallArray& ABH) {
    for (int J = IBFS(k); J <= IBFE(k); ++J) {
        if (!cell_in_grid(J)) continue;
        Y(J) = (Y(J) - static_cast<r64>(deviation)) - static_cast<r64>(advance);
        book_fill(J, advance, -1.0, BFVOLPOS, BFVOLNEG, DX, DCLOS, ABH);
    }
}

void BFILL(CellArrayD& Y, const Arr<i32, MAXSTRUCT>& BFDATS, const Arr<i32, MAXSTRUCT>& BFDATE,
           const Arr<i32, MAXSTRUCT>& IBFS, const Arr<i32, MAXSTRUCT>& IBFE, const Arr<r32, MAXSTRUCT>& YADD, i32 NBF,
           const StepSpan& NUM, WallSums& BFVOLPOS, WallSums& BFVOLNEG, const WallArray& DX,
           const WallArray& DCLOS, const WallArray& ABH) {
    place_fills(Y, BFDATS, BFDATE, IBFS, IBFE, YADD, NBF, NUM, BFVOLPOS, BFVOLNEG, DX, DCLOS, ABH, nullptr);
}

r32 fill_active_steps(int k, r32 TLPD, const Arr<r32, 12>& DPM) {
    const auto& spd = a2spd;
    if (spd.BFDATS(1) > calendar::kDatesFrom) {
        const auto [Y1, M1, D1] = calendar::split(spd.BFDATS(k));
        const auto [Y2, M2, D2] = calendar::split(spd.BFDATE(k));
        i32 S = 0;
        if (M2 > M1) {
            for (int m = M1; m <= M2 - 1; ++m) S += static_cast<i32>(DPM(std::clamp(m, 1, 12)));
        } else if (M2 < M1) {
            for (int m = M1 - 1; m >= M2; --m) S -= static_cast<i32>(DPM(std::clamp(m, 1, 12)));
        }
        const i32 L = 365 * (Y2 - Y1) + S + (D2 - D1);
        // A window of 29 February alone has no day in years of 365 days; it
        // lasts its one day of the calendar.
        if (L < 1) {
            const std::int64_t days = calendar::day_number(spd.BFDATE(k)) - calendar::day_number(spd.BFDATS(k));
            return static_cast<r32>(days) * TLPD;
        }
        return static_cast<r32>(L) * TLPD;
    }
    // A window of step numbers acts from its start up to the step before its end.
    return static_cast<r32>(spd.BFDATE(k) - spd.BFDATS(k));
}

namespace {

// The volume that operation k moves in `hours`, booked per cell by the sign
// of its rate.
void book_operation(int k, const Arr<i32, MAXSTRUCT>& IBPS, const Arr<i32, MAXSTRUCT>& IBPE,
                    const Arr<r64, MAXSTRUCT>& QBP, WallSums& BPVOLPOS, WallSums& BPVOLNEG, const WallArray& DX,
                    r64 hours) {
    for (int J = IBPS(k); J <= IBPE(k); ++J) {
        if (!cell_in_grid(J)) continue;
        const r64 V = QBP(k) * static_cast<r64>(DX(J)) * hours;
        if (QBP(k) > 0.0) {
            BPVOLPOS(J) = BPVOLPOS(J) + V;
        } else {
            BPVOLNEG(J) = BPVOLNEG(J) + V;
        }
    }
}

// The hours of the operations of a BPASS2 call given no array for them.
Arr<r64, MAXSTRUCT> ACTING_HOURS;

}  // namespace

void BPASS2(SourceArray& QQ, const Arr<i32, MAXSTRUCT>& BPDATS, const Arr<i32, MAXSTRUCT>& BPDATE,
            const Arr<i32, MAXSTRUCT>& IBPS, const Arr<i32, MAXSTRUCT>& IBPE, const Arr<r64, MAXSTRUCT>& QBP, i32 NBP,
            const StepSpan& NUM, i32 NWAVES, WallSums& BPVOLPOS, WallSums& BPVOLNEG, const WallArray& DX, r32 DT,
            Arr<r64, MAXSTRUCT>* HOURS) {
    // An operation that acts in the step acts for all of its hours.
    Arr<r64, MAXSTRUCT>& hours = HOURS ? *HOURS : ACTING_HOURS;
    for (int k = 1; k <= std::min<int>(NBP, MAXSTRUCT); ++k) {
        hours(k) = acts_in(NUM, BPDATS(k), BPDATE(k)) ? static_cast<r64>(DT) : 0.0;
    }
    bypass_for_hours(QQ, IBPS, IBPE, QBP, NBP, NWAVES, BPVOLPOS, BPVOLNEG, DX, hours, static_cast<r64>(DT), true);
}

void bypass_for_hours(SourceArray& QQ, const Arr<i32, MAXSTRUCT>& IBPS, const Arr<i32, MAXSTRUCT>& IBPE,
                      const Arr<r64, MAXSTRUCT>& QBP, i32 NBP, i32 NWAVES, WallSums& BPVOLPOS, WallSums& BPVOLNEG,
                      const WallArray& DX, const Arr<r64, MAXSTRUCT>& HOURS, r64 STEP, bool sources) {
    for (int k = 1; k <= std::min<int>(NBP, MAXSTRUCT); ++k) {
        if (HOURS(k) == 0.0) continue;
        if (sources) {
            // The source acts over the whole step: its rate is the share of
            // the step's hours that the operation acts.
            const r64 rate = QBP(k) / 3600.0 / static_cast<r64>(NWAVES) * (HOURS(k) / STEP);
            for (int J = IBPS(k); J <= IBPE(k); ++J) {
                if (cell_in_grid(J)) QQ(J) = QQ(J) + rate;
            }
        }
        book_operation(k, IBPS, IBPE, QBP, BPVOLPOS, BPVOLNEG, DX, HOURS(k));
    }
}

void BPASS1(SourceArray& QQ, i32 IBPS, i32 IBPE, i32& DATS1, i32& DATE1, i32& DATS2, i32& DATE2, r32 FLEN, r32 FYD,
            i32 NWAVES, i32& IBPFLH, i32& /*IERR*/, i32& IBPTIPTR, const Arr<i32, MAXSTRUCT>& BPIDATS,
            const Arr<i32, MAXSTRUCT>& BPIDATE, LazyArr2<r64, MAXSTRUCT, MAXWALL>& QNUBP, i32 NBPI) {
    auto period = [](int p) { return p >= 1 && p <= MAXSTRUCT; };
    if (IBPFLH == 0) {
        IBPTIPTR = IBPTIPTR + 1;
        if (period(IBPTIPTR)) {
            DATS1 = BPIDATS(IBPTIPTR);
            DATE1 = BPIDATE(IBPTIPTR);
        }
        IBPFLH = 1;
        return;
    }
    const r32 factor = FYD * FYD * FYD / FLEN / 3600.0f / static_cast<r32>(NWAVES);
    if (period(IBPTIPTR)) {
        int K = 1;
        for (int J = IBPS; J <= IBPE; ++J, ++K) {
            if (cell_in_grid(J) && K <= MAXWALL) QQ(J) = QNUBP(IBPTIPTR, K);
        }
        for (int J = IBPS; J <= IBPE; ++J) {
            if (cell_in_grid(J)) QQ(J) = QQ(J) * static_cast<r64>(factor);
        }
    }
    if (IBPTIPTR + 1 > NBPI) IBPTIPTR = 0;
    if (period(IBPTIPTR + 1)) {
        DATS2 = BPIDATS(IBPTIPTR + 1);
        DATE2 = BPIDATE(IBPTIPTR + 1);
    }
}

}  // namespace shorvex

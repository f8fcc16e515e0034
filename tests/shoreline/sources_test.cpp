// Sources of the shoreline balance: beach fills with their schedule and
// booked volumes, constant-rate bypassing, and the operation with a table of
// rate periods.
#include <gtest/gtest.h>

#include <memory>

#include "shoreline/shoreline.hpp"

namespace shorvex {
namespace {

using Ints = Arr<i32, MAXSTRUCT>;

// Fill and bypass lists of up to three operations over a grid of six cells of
// widths 10, 20, .., 60 m and active profile heights 4 + 1, 5 + 1, ...
struct Schedule {
    // reset_state runs before the grid is written, so these cell values, on the shared a2dim and
    // a2spd as well as the local arrays, are what each test starts from; every shoreline starts at
    // 100 m, so an advance reads as the excess over 100.
    Schedule() {
        reset_state();
        a2dim.NCELL = 6;
        a2spd.NX = 6;
        for (int i = 1; i <= 6; ++i) {
            DX(i) = 10.0f * static_cast<r32>(i);
            // With ABH at 1 the heights come to 5 through 10, e.g. cell 3 gives 6 + 1 = 7.
            DCLOS(i) = 3.0f + static_cast<r32>(i);
            ABH(i) = 1.0f;
            a2spd.Y(i) = 100.0;
        }
    }
    // NBF is raised before the write, so entries are 1-based; fills and bypasses share DATS, DATE,
    // FIRST and LAST, so a bypass added after a fill overwrites the fill's same-numbered dates and
    // cells.
    void add_fill(int s, int e, int first, int last, r32 yadd) {
        ++NBF;
        DATS(NBF) = s, DATE(NBF) = e, FIRST(NBF) = first, LAST(NBF) = last, YADD(NBF) = yadd;
    }
    // BFILL advances a2spd.Y over each active fill's cells and books the volume into POS or NEG;
    // the tests expect width × advance × height per cell.
    void fill(const StepSpan& step) { BFILL(a2spd.Y, DATS, DATE, FIRST, LAST, YADD, NBF, step, POS, NEG, DX, DCLOS, ABH); }
    // The step-number form builds the step's span with StepSpan::at.
    void fill(int num) { fill(StepSpan::at(num)); }
    void add_bypass(int s, int e, int first, int last, double rate) {
        ++NBP;
        DATS(NBP) = s, DATE(NBP) = e, FIRST(NBP) = first, LAST(NBP) = last, QBP(NBP) = rate;
    }
    // The tests expect rate / 3600 added to QQ and rate × width × dt booked per cell.
    void bypass(const StepSpan& step, r32 dt) { BPASS2(QQ, DATS, DATE, FIRST, LAST, QBP, NBP, step, 1, POS, NEG, DX, dt); }
    void bypass(int num, r32 dt) { bypass(StepSpan::at(num), dt); }
    // height() is the same factor the tests multiply width and advance by to get a booked volume.
    r32 height(int i) const { return DCLOS(i) + ABH(i); }

    Ints DATS, DATE, FIRST, LAST;
    Arr<r32, MAXSTRUCT> YADD;
    Arr<r64, MAXSTRUCT> QBP;
    // Both counts start at 0 and are raised by each add.
    i32 NBF = 0, NBP = 0;
    WallArray DX, DCLOS, ABH;
    WallSums POS, NEG;
    // QQ is only added to by bypass, so a test that calls it every step clears it first.
    SourceArray QQ;
};

// Window 5..8 acts in steps 5, 6 and 7; window 9..9 acts in none, so cell 3 keeps its 100 m and
// books nothing.
TEST(BeachFill, StepWindowActsFromItsStartToTheStepBeforeItsEnd) {
    auto s = std::make_unique<Schedule>();
    s->add_fill(5, 8, 2, 2, 0.25f);
    s->add_fill(9, 9, 3, 3, 0.25f);  // an empty window
    for (int step = 1; step <= 10; ++step) {
        const double before = a2spd.Y(2);
        s->fill(step);
        const bool active = step >= 5 && step <= 7;
        EXPECT_EQ(a2spd.Y(2) - before, active ? 0.25 : 0.0) << "step " << step;
    }
    EXPECT_EQ(a2spd.Y(3), 100.0);
    EXPECT_EQ(s->POS(3), 0.0f);
}

// Cell 3, for one, books 30 × 0.5 × 7 = 105.
TEST(BeachFill, VolumesAreBookedAtEachCellOwnIndex) {
    auto s = std::make_unique<Schedule>();
    s->add_fill(1, 2, 3, 5, 0.5f);
    s->fill(1);
    for (int i = 1; i <= 6; ++i) {
        const bool filled = i >= 3 && i <= 5;
        EXPECT_EQ(a2spd.Y(i), filled ? 100.5 : 100.0) << "cell " << i;
        EXPECT_EQ(s->POS(i), filled ? s->DX(i) * 0.5f * s->height(i) : 0.0f) << "cell " << i;
        EXPECT_EQ(s->NEG(i), 0.0f) << "cell " << i;
    }
}

// Cell 4 gets 0.5 + 0.25 = 0.75 and cell 5 gets 0.25 − 0.125 = 0.125, with each part booked on its
// own in POS or NEG; the zero fill at cell 1 books in neither.
TEST(BeachFill, OverlappingFillsAddAndNegativeAdvancesBookAsRemoved) {
    auto s = std::make_unique<Schedule>();
    s->add_fill(1, 5, 2, 4, 0.5f);
    s->add_fill(1, 5, 4, 5, 0.25f);
    s->add_fill(1, 5, 5, 6, -0.125f);
    s->add_fill(1, 5, 1, 1, 0.0f);
    s->fill(3);
    const double advance[] = {0.0, 0.5, 0.5, 0.75, 0.125, -0.125};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(a2spd.Y(i), 100.0 + advance[i - 1]) << "cell " << i;
    EXPECT_EQ(s->POS(4), s->DX(4) * 0.5f * s->height(4) + s->DX(4) * 0.25f * s->height(4));
    EXPECT_EQ(s->POS(5), s->DX(5) * 0.25f * s->height(5));
    EXPECT_EQ(s->NEG(5), s->DX(5) * -0.125f * s->height(5));
    EXPECT_EQ(s->NEG(6), s->DX(6) * -0.125f * s->height(6));
    EXPECT_EQ(s->POS(6), 0.0f);
    EXPECT_EQ(s->POS(1), 0.0f);
    EXPECT_EQ(s->NEG(1), 0.0f);
}

TEST(BeachFill, PerStepAdvanceOfAStepWindowPlacesTheWholeFill) {
    // 1.5 m over the window 5..8 is placed in its three active steps.
    auto s = std::make_unique<Schedule>();
    // These set a2spd's fill window 1, which fill_active_steps reads, apart from the Schedule's
    // own DATS and DATE.
    a2spd.BFDATS(1) = 5;
    a2spd.BFDATE(1) = 8;
    Arr<r32, 12> DPM;
    // For the step window 5..8 the count is 3, so 1.5 / 3 = 0.5 per step places the whole 1.5 m.
    const r32 steps = fill_active_steps(1, 24.0f, DPM);
    EXPECT_EQ(steps, 3.0f);
    s->add_fill(5, 8, 2, 3, 1.5f / steps);
    for (int step = 1; step <= 12; ++step) s->fill(step);
    for (int i : {2, 3}) {
        EXPECT_NEAR(a2spd.Y(i), 101.5, 1e-6) << "cell " << i;
        EXPECT_NEAR(s->POS(i), s->DX(i) * 1.5f * s->height(i), 1e-4) << "cell " << i;
    }
}

TEST(BeachFill, DateWindowLastsItsCalendarDays) {
    Arr<r32, 12> DPM;
    const r32 days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) DPM(m) = days[m - 1];
    struct Case {
        i32 start, end;
        int days;
    };
    // June 1 to September 1 is 30 + 31 + 31 = 92 days; February 1 to April 1 of 2012 is 28 + 31 =
    // 59, the leap day left out; the reversed window gives −1.
    const Case cases[] = {{20010601, 20010901, 92},
                          {20011115, 20020215, 92},
                          {20010110, 20010125, 15},
                          {20010301, 20030301, 730},
                          // Leap days are not counted, but for a window of
                          // 29 February alone.
                          {20120201, 20120401, 59},
                          {20120229, 20120301, 1},
                          {20120228, 20120229, 1},
                          {20120301, 20120229, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end);
        reset_state();
        // Entry 1 holds another window so that the result shows entry 2 is the one read.
        a2spd.BFDATS(1) = 20000101;
        a2spd.BFDATE(1) = 20000102;
        a2spd.BFDATS(2) = c.start;
        a2spd.BFDATE(2) = c.end;
        // The result is the second argument times the days, e.g. 4 × 92 = 368.
        EXPECT_EQ(fill_active_steps(2, 4.0f, DPM), 4.0f * static_cast<r32>(c.days));
    }
}

TEST(Bypassing, ActiveFromItsStartToTheStepBeforeItsEnd) {
    auto s = std::make_unique<Schedule>();
    // Window 3..5 acts in steps 3 and 4.
    s->add_bypass(3, 5, 2, 2, 7.2);
    for (int step = 1; step <= 6; ++step) {
        s->QQ.fill(0.0);
        s->bypass(step, 1.0f);
        EXPECT_EQ(s->QQ(2), step >= 3 && step <= 4 ? 7.2 / 3600.0 : 0.0) << "step " << step;
    }
    // Two active one-hour steps on a 20 m cell book 2 × 7.2 × 20 = 288.
    EXPECT_EQ(s->POS(2), 2.0f * static_cast<r32>(7.2 * 20.0));
}

TEST(Bypassing, RateBooksVolumeAndSource) {
    // Two-hour steps: rate r on a cell of width w books r w 2 and adds r / 3600
    // to the source; a negative rate books as removed; shared cells add.  The
    // volumes are booked and summed in double: a rate of a third books the
    // double product, a second step twice it, which single precision does
    // not hold.
    auto s = std::make_unique<Schedule>();
    s->add_bypass(1, 9, 2, 3, 4.5);
    s->add_bypass(1, 9, 3, 4, -1.5);
    s->add_bypass(1, 9, 6, 6, 0.0);
    s->add_bypass(1, 9, 5, 5, 1.0 / 3.0);
    // Cell 3 lies in the first two operations and gets both rates; the zero rate at cell 6 leaves
    // both source and books untouched.
    s->bypass(1, 2.0f);
    EXPECT_EQ(s->QQ(1), 0.0);
    EXPECT_EQ(s->QQ(2), 4.5 / 3600.0);
    EXPECT_EQ(s->QQ(3), 4.5 / 3600.0 + -1.5 / 3600.0);
    EXPECT_EQ(s->QQ(4), -1.5 / 3600.0);
    EXPECT_EQ(s->QQ(6), 0.0);
    EXPECT_EQ(s->POS(2), 4.5f * 20.0f * 2.0f);
    EXPECT_EQ(s->POS(3), 4.5f * 30.0f * 2.0f);
    EXPECT_EQ(s->NEG(3), -1.5f * 30.0f * 2.0f);
    EXPECT_EQ(s->NEG(4), -1.5f * 40.0f * 2.0f);
    EXPECT_EQ(s->POS(4), 0.0f);
    EXPECT_EQ(s->POS(6), 0.0f);
    // 1/3 × 50 × 2 = 100/3, compared exactly in double.
    const double third = 1.0 / 3.0 * 50.0 * 2.0;
    EXPECT_EQ(s->POS(5), third);
    s->bypass(2, 2.0f);
    EXPECT_EQ(s->POS(5), third + third);
}

// A window of a schedule acts in every step that reaches a value within it,
// and a window that no step reaches acts in the one step that passes over it
// whole: long steps lose no fill and no operation.  Fills and bypassing take
// that rule alike.
TEST(Schedule, AWindowActsInTheStepsThatReachItOrInTheOneThatPassesIt) {
    // Each StepSpan is two dates and a flag; the row names read them as the date the step reaches,
    // the date the step before reached, and whether it is the first step.
    struct Row {
        const char* what;
        StepSpan step;
        i32 start, end;  // end excluded
        bool acts;
    };
    const Row rows[] = {
        {"a step reaches the window", {20100105, 20100104, false}, 20100105, 20100106, true},
        {"a step reaches the window's end", {20100106, 20100105, false}, 20100105, 20100106, false},
        {"a step of three days passes over the window", {20100107, 20100104, false}, 20100105, 20100106, true},
        {"five days pass over a month end", {20100202, 20100128, false}, 20100131, 20100202, true},
        {"the step before reached the window", {20100108, 20100105, false}, 20100105, 20100106, false},
        {"the step before reached into the window", {20100109, 20100106, false}, 20100105, 20100108, false},
        {"a step reaches the window after a step passed it", {20100110, 20100107, false}, 20100105, 20100106, false},
        {"a step passes the window's start only", {20100107, 20100104, false}, 20100105, 20100109, true},
        {"the first step passes over a window from the start", {20100102, 20100101, true}, 20100101, 20100102, true},
        {"the first step passes the end of a window begun before the start", {20100102, 20100101, true}, 20091220,
         20100102, true},
        {"a window that ended on the start", {20100102, 20100101, true}, 20091220, 20100101, false},
        {"an empty window", {20100107, 20100104, false}, 20100105, 20100105, false},
        {"a window that ends before its start", {20100107, 20100104, false}, 20100106, 20100105, false},
        {"step numbers: the step reaches the window", StepSpan::at(5), 5, 6, true},
        {"step numbers: the step before was the window's last", StepSpan::at(6), 5, 6, false},
        {"step numbers: a window of no step", StepSpan::at(1), 0, 1, false},
    };
    // Each row checks acts_in alone, then a fill and a bypass through the same schedule, which
    // must agree with it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(acts_in(r.step, r.start, r.end), r.acts);
        // A fresh Schedule per row resets a2spd.Y, so the fill of one row does not carry into the
        // next.
        auto s = std::make_unique<Schedule>();
        s->add_fill(r.start, r.end, 2, 3, 1.5f);
        s->fill(r.step);
        EXPECT_EQ(a2spd.Y(2), r.acts ? 101.5 : 100.0);
        s->add_bypass(r.start, r.end, 4, 4, 7.2);
        // A 72 h step on the 40 m cell 4 books 7.2 × 40 × 72 = 20736.
        s->bypass(r.step, 72.0f);
        EXPECT_EQ(s->QQ(4), r.acts ? 7.2 / 3600.0 : 0.0);
        EXPECT_EQ(s->POS(4), r.acts ? static_cast<r32>(7.2 * 40.0 * 72.0) : 0.0f);
    }
}

TEST(Bypassing, TableOfPeriodsSetsTheSourcesFromTheSecondCall) {
    // reset_state clears the shared state, and NCELL is set to 6 because no Schedule builds the
    // grid here.
    reset_state();
    a2dim.NCELL = 6;
    auto QQ = std::make_unique<SourceArray>();
    auto QNUBP = std::make_unique<LazyArr2<r64, MAXSTRUCT, MAXWALL>>();
    Ints S, E;
    S(1) = 101, E(1) = 200, S(2) = 201, E(2) = 300;
    for (int k = 1; k <= 3; ++k) {
        (*QNUBP)(1, k) = 10.0 * k;
        (*QNUBP)(2, k) = 100.0 * k;
    }
    // −1 marks cells a call leaves untouched.
    QQ->fill(-1.0);
    i32 DATS1 = 0, DATE1 = 0, DATS2 = 0, DATE2 = 0, IBPFLH = 0, IERR = 0, IPTR = 0;
    const r32 FLEN = 0.3048f, FYD = 0.9144f;
    // The first call only loads period 1's dates, raises IBPFLH to 1 and IPTR to 1, and writes no
    // source.
    BPASS1(*QQ, 2, 4, DATS1, DATE1, DATS2, DATE2, FLEN, FYD, 1, IBPFLH, IERR, IPTR, S, E, *QNUBP, 2);
    EXPECT_EQ(IBPFLH, 1);
    EXPECT_EQ(IPTR, 1);
    EXPECT_EQ(DATS1, 101);
    EXPECT_EQ(DATE1, 200);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ((*QQ)(i), -1.0) << "cell " << i;

    // 0.9144³ / 0.3048 / 3600 comes to about 6.97e-4, so cell 2 gets about 10 × 6.97e-4 = 0.00697.
    const double factor = static_cast<double>(FYD * FYD * FYD / FLEN / 3600.0f);
    // The second call writes period 1's rates into cells 2 to 4 only and loads period 2's dates
    // into DATS2 and DATE2.
    BPASS1(*QQ, 2, 4, DATS1, DATE1, DATS2, DATE2, FLEN, FYD, 1, IBPFLH, IERR, IPTR, S, E, *QNUBP, 2);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ((*QQ)(k + 1), 10.0 * k * factor) << "cell " << k + 1;
    EXPECT_NEAR(factor, 0.9144 * 0.9144 * 0.9144 / 0.3048 / 3600.0, 1e-10);
    EXPECT_EQ((*QQ)(1), -1.0);
    EXPECT_EQ((*QQ)(5), -1.0);
    EXPECT_EQ(DATS2, 201);
    EXPECT_EQ(DATE2, 300);

    // The last period: the table starts again from the first.
    IPTR = 2;
    // With IPTR at the last period, the call writes period 2's rates, sets IPTR back to 0 and
    // loads period 1's dates again.
    BPASS1(*QQ, 2, 4, DATS1, DATE1, DATS2, DATE2, FLEN, FYD, 1, IBPFLH, IERR, IPTR, S, E, *QNUBP, 2);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ((*QQ)(k + 1), 100.0 * k * factor) << "cell " << k + 1;
    EXPECT_EQ(IPTR, 0);
    EXPECT_EQ(DATS2, 101);
    EXPECT_EQ(DATE2, 200);
}

}  // namespace
}  // namespace shorvex

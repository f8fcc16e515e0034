// Longshore transport and shoreline change: the transport rate at every cell
// wall with its corrections at structures and model ends, the explicit
// shoreline update under the seawall limit, the update behind detached
// breakwaters, the stability numbers of the scheme, beach fills, sand
// bypassing and the reservoirs of tidal inlets.
#pragma once

#include <cstdint>

#include "input/exact_hours.hpp"
#include "state/groups.hpp"

namespace shorvex {

using CellArray = Arr<r32, MAXCELL>;
using CellArrayD = Arr<r64, MAXCELL>;
using SourceArray = Arr<r64, MAXWALL>;  // per cell, one spare element
using GroinArray = Arr<r32, MAXGROIN>;
using WallCodes = Arr<i32, MAXWALL>;

// The stretch of a schedule's clock (dates YYYYMMDD, or step numbers) that a
// time step covers: the value it reaches, NUM, and the value the clock had
// when the step began, FROM: what the step before reached or, at the run's
// first step (FIRST), the start, which no step reached.
struct StepSpan {
    i64 NUM = 0;
    i64 FROM = 0;
    bool FIRST = false;
    // A step from the value just before `num`, which passes over nothing:
    // every step of a clock of step numbers with a fixed step.
    static StepSpan at(i64 num) { return {num, num - 1, false}; }
};

// Whether a schedule window from START (included) to END (excluded) acts in
// the step: the step reaches a value within it, or it is the first step to
// pass the whole window (a step of several days passes over a window of a
// day; a window that ends within the run's first step began before any
// step could reach it).  An empty window never acts.
bool acts_in(const StepSpan& step, std::int64_t START, std::int64_t END);

// The step in hand on the run's clock of elapsed hours, for schedules that
// take the hours of their windows that the step covers (`by_hours`): steps
// longer than a day, and every step once the adaptive step has changed the
// length.  A step of a day or less that keeps its length acts whole in the
// windows it reaches (acts_in), as the dates it carries say.
//
// The hours of a window: a window of step numbers S to E (E not included)
// holds the hours after (S - 1) and up to (E - 1) configured steps.  With
// configured steps of a day or less (`grid`, their hours), a window of days
// holds the hours of the configured steps that end on its days: a step
// carries the date it reaches, so a step that keeps its length acts in the
// window when it ends on one of its days, and the hours rule must give the
// window the same hours, or a window under way when the rule changes would
// lose or gain the hours between.  With steps that divide the day these are
// its days' hours one configured step earlier; with 7.2 hours a day's window
// holds the hours of the three or four steps that end on it.  Configured
// steps longer than a day take the hours of the days themselves (grid 0).
// The run's first step, which began on the start date that no step reaches,
// also takes the hours before it of the windows that end within the reach of
// the run's first configured step, whatever its own length.
struct ScheduleHours {
    bool by_hours = false;
    Hours from, to;     // elapsed hours where the step began and where it ends
    bool first = false;  // the run's first step
    i32 start = 0;       // the run's start date
    Hours step;          // hours of the configured step
    Hours grid;          // hours of the configured step of a day or less, else 0
};

// A stretch of the run's elapsed hours, from `lo` (not included) to `hi`,
// exact as the run's clock.
struct HourSpan {
    Hours lo, hi;
};

// The hours of the window from START up to END (not included), days YYYYMMDD
// when `dates`, otherwise step numbers.
HourSpan window_hours(const ScheduleHours& step, bool dates, std::int64_t START, std::int64_t END);
// Where the hours of the window `w` (window_hours) that the step takes begin:
// where the step began, or, for the run's first step and a window of days
// that ends within the reach of the run's first configured step (which that
// step passes over whole), where the configured step before the run began.
Hours hours_taken_from(const ScheduleHours& step, bool dates, const HourSpan& w);
// The hours of that window within the step (0 when none).
r64 hours_in(const ScheduleHours& step, bool dates, std::int64_t START, std::int64_t END);

// The transport step's arguments: the driver's arrays and switches, all by
// reference as the step reads and writes them.
struct TranseArgs {
    WallArray& ZBR;       // undiffracted breaking angle (for the breakwater update)
    WallArray& HBTOT;     // combined breaking height
    WallArray& ZBTOT;     // combined breaking angle
    WallArray& ZSC;       // shoreline angle per wall
    WallArray& CGTOT;     // group speed at breaking
    SourceArray& QQ;      // bypass source per cell, m3/s per metre
    GroinArray& QNX;      // not read
    GroinArray& PBG;      // pass factor per merged groin
    i64& NS;              // not read
    i32& IBEG;            // set to 1
    WallArray& Q;         // out: transport per wall
    i32& BC1;             // 1: the end cell moves by the prescribed amount
    i32& BCN;
    WallCodes& LDG;       // groin state codes (ldg::)
    i32& ISTART;          // transport range (1 and N+1)
    i32& ISTOP;
    WallArray& KAP1N;
    WallArray& KAP2N;     // not read
    r32& SLOPE;           // mean profile slope
    WallArray& QLSUM;     // out: negative, positive parts and magnitude of Q
    WallArray& QRSUM;
    WallArray& QGSUM;
    r32& YC1;             // end-cell movement per call
    r32& YCN;
    i32& INEST1;          // prescribed end transports on/off
    i32& INESTN;
    r32& QNEST1;
    r32& QNESTN;
    CellArrayD& DBY;      // breakwater line
    CellArrayD& YS;       // seawall line
    i32& NDGTP;           // entries of the diffracting-tip lists (full model)
    GroinArray& PERM_ORG;  // configured permeabilities (full model)
};

// One transport step of a wave component: rates and corrections, the model
// ends, the shoreline update, the reported transport and its parts.
void TRANSE(TranseArgs& a);

// Pieces of the transport step, for the steps that run the same phases with a
// depth factor of their own.
//
// What a step adds to the shared phases.
class StepAdditions {
public:
    virtual ~StepAdditions() = default;
    // At wall I of the transport range, right after its open-beach rate and
    // before its corrections: the breaking angle to the shoreline and the
    // wave-driven current of that rate.
    virtual void at_wall(int I, r32 ALPHA_B, r32 VWAVE) = 0;
    // After the shoreline update and the breakwater segments, before the
    // buried groins, with the depth factor of the step.
    virtual void after_update(const CellArray& DD) = 0;
};

// The time factor per cell: DT x 3600 / (DCLOS + ABH), seconds per metre.
void depth_factor(CellArray& DD);
// Every phase of the transport step after the depth factor, with the given
// depth factor and start-of-step shoreline copy; `extra` (may be null) adds a
// step's own work at its two places.
void longshore_phases(TranseArgs& a, const CellArray& DD, CellArrayD& YOLD, StepAdditions* extra);
// Which walls the corrections of the rates visit: those the marking finds a
// correction may change (the model's way), or every wall of the transport
// range, the reference the marking is held to.
enum class CorrectedWalls { Marked, Every };
// Rates with the corrections at groins, breakwater ends and high angles, on
// walls 1..N+1; clears QDB, QLSUM, QRSUM and QGSUM first.
void transport_rates(TranseArgs& a, StepAdditions* extra = nullptr, CorrectedWalls walls = CorrectedWalls::Marked);
// The model ends: prescribed end movements and outer-model transports.
void model_ends(TranseArgs& a, const CellArray& DD);
// Release 1.1: the rates next to walls of (near) zero transport are smoothed.
void smooth_release11(WallArray& Q, int N);
// The reported transport at the edge walls of inlets, and the parts of Q.
void report_transport(TranseArgs& a);
// The groin states from the moved shoreline and the treatment of buried
// groins (full model): the four routines below in their order, over the
// groin lists of the spatial domain.  YOLD is the caller's shoreline at the
// start of its call.
void buried_groins(i32 NDGTP, WallCodes& LDG, WallArray& Q, CellArrayD& Y, const CellArrayD& YOLD,
                   const GroinArray& PERM_ORG);

// Inlet edges: whether a side of inlet cells S..E is fed, with the edge wall's
// transport made the inflow.  The left side is fed by transport arriving from
// the left, the right side by transport arriving from the right.
bool inlet_left_edge(WallArray& Q, const WallCodes& LDG, int S);
bool inlet_right_edge(WallArray& Q, const WallCodes& LDG, int E);

// Tidal inlets.  The inlet stage of a transport step: for every inlet, its
// dredging events active at DATE, then the side fed from the left (direction
// +1) and the side fed from the right (-1), each with the transport at the
// inlet's edge wall as its inflow.  DD is the caller's time factor per cell.
void inlet_stage(WallArray& Q, const WallCodes& LDG, const CellArray& DD);
// The dredging events of inlet JINL acting in the step (acts_in their days,
// first and last included, on the dates of STEP_DATES; or by the hours of
// their days within the step, STEP_HOURS): each takes its volume per step
// (for the hours it acts, of the step's) out of its reservoir (a negative
// volume puts sand in) and books it, removals negative in VDREDSUMNEG,
// placements positive in VDREDSUMPOS.
void inlet_dredging(i32 JINL);
// The dates the step in hand covers, NUM being DATE; the time loop sets them
// at every step head and again when the adaptive step changes the step's
// length, so that dredging goes by the dates of the step's length as it
// acts (FROM is what the step before reached at its own final length).
extern StepSpan STEP_DATES;
// The step in hand on the clock of hours: with `by_hours`, each event takes
// its volume per step for the hours of its days within the step.
extern ScheduleHours STEP_HOURS;
// One step of the reservoir chain of inlet JINL for the side that direction
// IDIR feeds, with the inflow QIN (returned as IDIR x QIN); QOUT is the
// attachment bar's output, placed on the beach.
void INLET(i32 IDIR, r32& QIN, i32 JINL, r32 DDT, r32& QOUT, const CellArray& DD, i32 NCELL);
// Tent-shaped weights RBYP of attachment zone IBYP1..IBYP2 (NBYP cells),
// normalised to add up to 1.
void DISTR(i32 IBYP1, i32 IBYP2, i32 NBYP);
// The shoreline of a cell moved from Y0 over one call by the transports of
// its left wall (QIN) and right wall (QOUT) and its source QQ (DD the time
// factor, DX the cell width).  The transport term is formed in single
// precision and the rest in double.
inline r64 moved_shoreline(r64 Y0, r32 DD, r32 DX, r32 QIN, r32 QOUT, r64 QQ) {
    const r32 change = (DD / DX) * (QOUT - QIN);
    return Y0 - static_cast<r64>(change) + static_cast<r64>(DD) * QQ;
}

// The explicit shoreline update with the seawall limit: every cell once, in
// the direction the sand travels, transports cut where a cell would pass the
// seawall line.  Inlet cells do not move.
void YSEXP(const CellArray& DD, r32 B1, i32 NCELL, i32 IBEG, const SourceArray& QQ, WallArray& Q, const CellArrayD& YS);

// The update behind the detached breakwaters of one segment, cells
// IDBBEG..IDBEND (touching breakwaters form one segment), after the explicit
// update: the transport split off at each end wall (QDB) is deposited along
// the part of the segment next to that end up to the breakwater line DBY,
// the rest crosses the segment and spreads over the cells beyond its far
// end; cells that would pass the breakwater line are held on it by cutting
// the transports that feed them, and a cell the cuts still leave beyond it
// is held on it with its excess leaving through the nearer end wall, so no
// cell of the segment ends seaward of its line.  Every cell whose wall
// transports changed, and one more on each side, is then moved again from
// YOLD, the shoreline at the start of the call, with DD, the caller's time
// factor.  ZBR, ZSC and B1 are not read.
void YTEXP(const WallArray& ZBR, const WallArray& ZSC, const CellArray& DD, r32 B1, i32 NCELL, i32 IBEG, i32 IDBBEG,
           i32 IDBEND, const SourceArray& QQ, CellArrayD& Y, const CellArrayD& YOLD, WallArray& Q,
           const WallCodes& LDG, const CellArrayD& DBY, const WallArray& QDB, const WallArray& DX);

// YTEXP once for every segment of the breakwater stretches (IXDBTP), in
// list order, with the caller's time factor and start-of-call shoreline.
void breakwater_segments(TranseArgs& a, const CellArray& DD, const CellArrayD& YOLD);

// Puts every cell landward of the seawall line back on it (one console warning).
void RECHECK_Y_SEAWALL(i32 NCELL, i32 NDIM, i32 ISW, CellArrayD& Y, const CellArrayD& YS);

// Implicit form of the update over recursion coefficients a caller supplies;
// nothing in the model calls it.
void YSIMP(r32 CQ, const CellArray& GG, i32 NCELL, const WallArray& E, const WallArray& F, const WallArray& P,
           const WallArray& R, i32 IBEG, i32 ISWBEG, i32 ISWEND, const CellArray& YS, CellArray& Y, WallArray& QSUM);

// The two stability numbers of the explicit scheme.
void STABIL(const WallArray& HB, const WallArray& ZB, const WallArray& CGB, const WallArray& ABH, r32& STAB1,
            r32& STAB2, const WallArray& DCLOS, const WallArray& KAP1N, const WallArray& KAP2N, r32 DT,
            const WallArray& DX);

// Permeability of a groin from the breaking height at its wall: the minimum
// rate below the lower height, 1 above the upper, a straight line between.
r32 FPERM_MODEL(r32 H);

// The groin on wall I: limits the shoreline angle at the wall to +-pi/4 in
// place, and returns the share of the transport that passes around the tip
// (BYP), the pass factor of the groin with its permeability PKG (PERBYP) and
// the potential transport at the wall (QNXT).  YL and YR are the lengths of
// the groin seaward of the shoreline on its left and right sides.
void BYPASS(i32 I, r32 A, r32 YL, r32 YR, const WallArray& ZB, WallArray& ZSC, r32 PKG, r32& PERBYP,
            const WallArray& HB, const WallArray& CGB, i32 ISTART, i32 ISTOP, r32& QNXT, r32& BYP, r32 KAP1N,
            r32 KAP2N);

// Groin states from the shoreline: the tip against the higher cell beside
// the groin's wall gives exposed, shoreline at the tip, or buried (codes 1, 3,
// 4 for diffracting groins, -1, -3, -2 for the others), written at the wall.
void CHECK_BURIED_DIFF_GROINS(i32 NDGTP, WallCodes& LDG, const Arr<i32, MAXGROIN>& IXDG,
                              const Arr<r32, MAXGROIN>& YDG, const CellArrayD& Y);
void CHECK_BURIED_NONDIFF_GROIN(i32 NNDG, WallCodes& LDG, const Arr<i32, MAXSTRUCT>& IXNDG,
                                const Arr<r32, MAXSTRUCT>& YNDG, const CellArrayD& Y, const GroinArray& PERM,
                                const GroinArray& PERM_ORG);
// Buried groins: the cell left of the groin passes on the larger of two
// like-signed rates on its walls; at a diffracting groin the cells beside it
// are then held 0.0015 landward of its tip (sand seaward of that line goes).
void TREAT_BURIED_DIFF_GROINS(i32 NDGTP, const WallCodes& LDG, const Arr<i32, MAXGROIN>& IXDG,
                              const Arr<r32, MAXGROIN>& YDG, WallArray& Q, CellArrayD& Y, const CellArrayD& YOLD);
void TREAT_BURIED_NONDIFF_GROINS(i32 NNDG, const WallCodes& LDG, const Arr<i32, MAXSTRUCT>& IXNDG,
                                 const Arr<r32, MAXSTRUCT>& YNDG, WallArray& Q, const CellArrayD& Y,
                                 const CellArrayD& YOLD);
// Older treatments that nothing in the model calls: the cell right of a
// buried diffracting groin set 0.002 landward of the tip in both shorelines;
// at a buried non-diffracting groin a tenth of the up-drift rate moved to the
// down-drift wall and the cells beside it held 0.002 landward of the tip.
void TREAT_BURIED_DIFF_GROINS0(i32 NDGTP, const WallCodes& LDG, const Arr<i32, MAXGROIN>& IXDG,
                               const Arr<r32, MAXGROIN>& YDG, WallArray& Q, CellArrayD& Y, CellArrayD& YOLD);
void TREAT_BURIED_NONDIFF_GROINS_NOGOOD(i32 NNDG, const WallCodes& LDG, const Arr<i32, MAXSTRUCT>& IXNDG,
                                        const Arr<r32, MAXSTRUCT>& YNDG, WallArray& Q, CellArrayD& Y,
                                        CellArrayD& YOLD);

// Beach fills acting in the step (acts_in their window): each widens its
// cells by its advance per step and books the volume at the cell.
void BFILL(CellArrayD& Y, const Arr<i32, MAXSTRUCT>& BFDATS, const Arr<i32, MAXSTRUCT>& BFDATE,
           const Arr<i32, MAXSTRUCT>& IBFS, const Arr<i32, MAXSTRUCT>& IBFE, const Arr<r32, MAXSTRUCT>& YADD, i32 NBF,
           const StepSpan& NUM, WallSums& BFVOLPOS, WallSums& BFVOLNEG, const WallArray& DX,
           const WallArray& DCLOS, const WallArray& ABH);

// The fill loop behind BFILL, shared with the fills of random width: `extra`,
// when given, is asked once per active fill, in fill order, for an advance
// added to the fill's nominal one in this step (cells of the grid only); the
// booked volume stays that of the nominal advance.  The fills that act are
// those of `acting` (non-zero) when given, otherwise those that acts_in
// their window; `deviation`, when given, receives each acting fill's added
// advance.
using FillExtra = r32 (*)(int k, i64 NUM, r32 YADD);
void place_fills(CellArrayD& Y, const Arr<i32, MAXSTRUCT>& BFDATS, const Arr<i32, MAXSTRUCT>& BFDATE,
                 const Arr<i32, MAXSTRUCT>& IBFS, const Arr<i32, MAXSTRUCT>& IBFE, const Arr<r32, MAXSTRUCT>& YADD,
                 i32 NBF, const StepSpan& NUM, WallSums& BFVOLPOS, WallSums& BFVOLNEG, const WallArray& DX,
                 const WallArray& DCLOS, const WallArray& ABH, FillExtra extra,
                 const Arr<i32, MAXSTRUCT>* acting = nullptr, Arr<r32, MAXSTRUCT>* deviation = nullptr);
// Takes back what place_fills placed of fill k in the step: the advance and
// the added `deviation` of each of its cells, and the booked volume.
void take_back_fill(CellArrayD& Y, int k, const Arr<i32, MAXSTRUCT>& IBFS, const Arr<i32, MAXSTRUCT>& IBFE,
                    r32 advance, r32 deviation, WallSums& BFVOLPOS, WallSums& BFVOLNEG, const WallArray& DX,
                    const WallArray& DCLOS, const WallArray& ABH);

// The number of time steps in which fill k acts: the days of its date window
// times the steps per day, or the steps of its step window (end excluded).
// The days of a date window are counted in years of 365 days and the month
// lengths DPM, without leap days: a window over 29 February spreads its
// advance over one day fewer than the run steps through in it, and the fill
// is placed whole a day before the window ends (the time loop never places
// more than the configured advance).  A window of 29 February alone lasts
// its one day.
r32 fill_active_steps(int k, r32 TLPD, const Arr<r32, 12>& DPM);

// Constant-rate bypassing operations acting in the step (acts_in their
// window): sources per cell and the volumes booked, for every hour of the
// step (of either sign) added per cell to BPVOLPOS for a positive rate, to
// BPVOLNEG for a negative one.  HOURS, when given, receives the hours each
// operation acts.
void BPASS2(SourceArray& QQ, const Arr<i32, MAXSTRUCT>& BPDATS, const Arr<i32, MAXSTRUCT>& BPDATE,
            const Arr<i32, MAXSTRUCT>& IBPS, const Arr<i32, MAXSTRUCT>& IBPE, const Arr<r64, MAXSTRUCT>& QBP, i32 NBP,
            const StepSpan& NUM, i32 NWAVES, WallSums& BPVOLPOS, WallSums& BPVOLNEG, const WallArray& DX, r32 DT,
            Arr<r64, MAXSTRUCT>* HOURS = nullptr);
// The constant-rate operations for the hours HOURS(k) that each acts in a
// step of STEP hours: the sources per cell (the rate times HOURS(k) / STEP,
// added to QQ when `sources`) and the volumes booked.  Negative hours take a
// booking back.
void bypass_for_hours(SourceArray& QQ, const Arr<i32, MAXSTRUCT>& IBPS, const Arr<i32, MAXSTRUCT>& IBPE,
                      const Arr<r64, MAXSTRUCT>& QBP, i32 NBP, i32 NWAVES, WallSums& BPVOLPOS, WallSums& BPVOLNEG,
                      const WallArray& DX, const Arr<r64, MAXSTRUCT>& HOURS, r64 STEP, bool sources);

// The one operation with a rate table of periods.
void BPASS1(SourceArray& QQ, i32 IBPS, i32 IBPE, i32& DATS1, i32& DATE1, i32& DATS2, i32& DATE2, r32 FLEN, r32 FYD,
            i32 NWAVES, i32& IBPFLH, i32& IERR, i32& IBPTIPTR, const Arr<i32, MAXSTRUCT>& BPIDATS,
            const Arr<i32, MAXSTRUCT>& BPIDATE, LazyArr2<r64, MAXSTRUCT, MAXWALL>& QNUBP, i32 NBPI);

}  // namespace shorvex

// The driver's own data: the arrays and values of the main program that the
// set-up builds and the time loop works on, passed by reference to the
// routines of the other libraries.  Like the shared groups they exist once
// for the whole run; reset_driver_state() gives them the values every
// realisation starts from.
#pragma once

#include "input/exact_hours.hpp"
#include "input/input.hpp"
#include "shoreline/shoreline.hpp"
#include "state/groups.hpp"

namespace shorvex {

using WindowArray = Arr<i32, MAXWINDOW>;
using CellFlags = Arr<i32, MAXCELL>;

// A point of the run's calendar (the run's clock dates it): the date it has
// reached, the date and the step number that the fills and bypassing of its
// step saw (the step count, or
// with the adaptive step the configured step; both are those of its length
// at the head of the step, which the adaptive step may change later), and
// the date that the records of its step carry.  `start` marks the run's
// start, which no step reached.
struct CalendarPoint {
    i32 date = 0;
    i64 scheduled = 0;
    i32 next = 0;
    i64 step = 0;
    bool start = true;
};

struct DriverState {
    // Values input preparation fills (dates, step counts, structure and tip
    // lists, adaptive-step settings, budget lists).
    InputArgs in;

    // Budget volumes per budget cell.
    Arr<r64, MAXVOXA> VOXAVOLC, VOXABFPOS, VOXABFNEG, VOXABPPOS, VOXABPNEG, VOXABGNEG;

    // Per wall: transport, coefficients, window and groin state.
    WallArray KAP1N, KAP2N, QSUM, CGB, QLSUM, QRSUM, QGSUM;
    WallCodes REG;                   // region code of the diffraction per wall
    // Transport volumes of the period (since the last anniversary) and of the
    // realisation, sums of the steps.
    WallSums VLTOT, VRTOT, VGTOT, VNTOT, VNTOTCUM, VLTOTCUM, VRTOTCUM;
    WallArray QINST;
    WallArray HB, ZB, ZGEOM;
    SourceArray QQ;
    WallCodes LAS, LXTP;
    WallCodes LDG;  // groin state per wall (ldg:: in state/structure_codes.hpp)

    // Per wall: the wave field.
    WallArray HBR, ZBR, KBR, CGBR, DRF, HRF, TRF, ZRF;
    WallArray H1HRF, H2HRF, H1ZRF, H2ZRF, KRF, CGRF, ZOC, ZSC;
    WallArray CNRF;                  // n, group over phase speed, at the reference depth
    WallArray HBTOT, ZBTOT, CGTOT, KBTOT, ZRFPRTOUT;

    // Per cell: shoreline copies and structure lines.
    CellArrayD YOFFIN, YINIT, YS, YS_ORG, DBYIN, DBY;
    CellArray YOFF, YMAX, YMIN, YDIFF;
    Arr<r32, MAXCELL> YREGANGS;  // raw regional-contour angle

    // Per merged groin.
    GroinArray QNX, PBG, PERM_ORG;
    GroinArray YDGTMP;               // groin lengths from the baseline
    Arr<r32, MAXSTRUCT> YNDGTMP;     // non-diffracting groin lengths from the baseline

    // Per breakwater.
    Arr<r32, 501> TRANBW;            // configured transmission coefficients
    Arr<r32, MAXSTRUCT> AVGDDB, SUMKTDB, DBAREA;
    Arr<i32, MAXSTRUCT> IXDBCC;      // middle cell

    // Burial flags.
    Arr<i32, MAXCELL> IBURYDB, IBURYDG;

    // Wave windows.
    i32 NOEW = 0;
    WindowArray IWIND, IOWIND;

    // Scalars of the main program.
    i64 NS = 0;
    r32 KZ = 0.0f, ZZ = 0.0f, T = 0.0f, HZ = 0.0f, CGZ = 0.0f;
    r32 SLOPE = 0.0f, DIFGR = 0.0f;
    i32 INEST1 = 0, INESTN = 0;
    r32 QNEST1 = 0.0f, QNESTN = 0.0f;
    r32 KTP = 0.0f, KTP1 = 0.0f;
    i32 IWARNW = 0;
    i32 DATS1 = 0, DATE1 = 0, DATS2 = 0, DATE2 = 0;
    i32 BC1 = 0, BCN = 0;            // 0 where a groin stands on the end wall
    r32 ANGLE_LEFT = 0.0f, ANGLE_RIGHT = 0.0f;  // end-wall angles of boundary type 2
    r32 DTWAVE = 0.0f;               // wave record interval, hours
    r32 DTNEST = 0.0f;               // outer model's time step, hours (set by nothing)
    i32 IWVPTR = 0;                  // wave record in use
    i64 NWAVESTEP = 0, NNESTSTEP = 0;
    r32 DDAY = 0.0f;
    r64 DAYD = 0.0;                  // the calendar's day of the month with its fraction
    // The hours between save times: the exact length DTSAVE stands for.
    Hours SAVEHOURS;
    i32 IBYPSW = 0;                  // bypassing on
    i32 IBYPKIND = 0;                // 1 time-varying table, 2 constant rates
    i32 IBPTIPTR = 0, IBPFLH = 0, IBPCALL = 0;
    r32 FLUXF = 0.0f;                // 3600 DT / FYD^3
    i32 NOTIP = 0;                   // 1 when the tip list holds no tip
    i32 PERIOD_START = 0;            // start date of the transport-volume period
    r32 VOLTOT = 0.0f;               // total volume change of the realisation, m3

    // Time-loop counters and switches that start every realisation fresh.
    // The run's clock (driver/run_clock.cpp): the exact hours from the start
    // to the end of the step in hand, NOW = CLOCKORIGIN + CLOCKSTEPS x
    // CLOCKLENGTH, a whole count of steps of the step's length from where
    // that length's grid begins (the start, but for a step cut off its grid).
    // Every question of when (the end of the run, the save times, the step
    // numbers, the dates, the schedules' windows of hours) is answered on it.
    // STEPSTART is where the step in hand began (kept, not worked out again
    // at every question), PREVSTART where the step before it began (both
    // set as a step begins on the clock).
    Hours NOW, CLOCKORIGIN, CLOCKLENGTH, STEPSTART, PREVSTART;
    std::int64_t CLOCKSTEPS = 0;
    // 1 from the run's last step cut short to end on the end date on (the
    // steps after it are the pieces of a halved cut step).  Such a step is
    // no whole step of its length: it keeps the count it was given as the
    // step after the one before, and the series take their records by the
    // hours (takes_record).  Set by the clock alone (step_on_clock_from).
    i32 CUT = 0;
    // The exact length of the step that DT holds, which the clock takes up
    // when the step is made at it: the configured step, or what the adaptive
    // step made of it (halved, doubled, DTMIN, DTMAX, or the run's last step
    // cut to the hours left).  DT itself, the physics' single-precision
    // step, follows it: halving and doubling are exact in single precision,
    // DTMIN and DTMAX are as configured, a cut step is rounded up.
    Hours DTHOURS;
    // The configured lengths the adaptive step works on, read once when the
    // clock starts: DTMIN, DTMAX and the record intervals of the series
    // (a series the run does not read has none).
    struct {
        Hours DTMIN, DTMAX, DTWAVE, DTNEST, DTWL, DTTID;
    } LENGTHS;
    i32 NYEAR = 0;                   // year ends passed
    // The calendar the run has reached (its start before the first step),
    // and where the step in hand began.  The step is dated from where it
    // began, again when the adaptive step changes its length, and the
    // schedules of fills, bypassing and dredging see what the step passed.
    CalendarPoint REACHED, STEPFROM;
    i32 RECORDED = 0;                // the date of the last save records written (0 none yet)
    // The save times (every SAVEHOURS from the start) that have their
    // records, and 1 while the step in hand is the one that writes them.
    std::int64_t SAVES = 0;
    i32 SAVING = 0;
    Arr<i32, MAXPRINT> IPRDONE;      // 1 once print date p has had its table
    i32 INSTABFLAG = 1;
    i32 ANNIVERSARIES = 0;           // years of the last anniversary summarised (0 none yet)
    i64 NTRANSEVAL = 0;
    i32 RISE_TAKEN = 0;              // 1 once a transport step of the step took its sea-level rise

    // The step and its wave component.
    i32 DATUT = 0;                   // date one step later
    i32 IWAVE = 0;
    i32 WAVES_PRESENT = 0;
    i64 NUM = 0;                     // schedule clock of fills and bypassing
    r32 ZZDEG = 0.0f, ZZDEGROTBACK = 0.0f;
    r32 T_STORED = 0.0f, HZ_STORED = 0.0f, ZZDEG_STORED = 0.0f;
    r32 RUNSTEPS = 0.0f;             // planned steps before rounding
    i32 ISTART = 0, ISTOP = 0;
    i32 NOACTIVE = 0;                // no tip takes part in the component
    i32 NEWCOMP = 0;                 // 1 until the first diffraction call of a component
    r32 SMAX = 0.0f, WMAX = 0.0f, ZTP = 0.0f, HTP = 0.0f, CGTP = 0.0f;
    r32 KTNXT = 0.0f, KTNXT1 = 0.0f, ZGTP = 0.0f, ZGTP1 = 0.0f, BYP = 0.0f;
    WallArray HB2, ZB2, DLTZ;
    WallArray ZTIP;
    Arr<r32, MAXTIP> LTP;
    WallArray RDY1, RDY2;
    r32 STAB1 = 0.0f, STAB2 = 0.0f, STAB = 0.0f;
    r64 THOUSANDS = 0.0;             // largest gross volume at the last anniversary
    Arr<r64, MAXWALL> QNMEAN, QLMEAN, QRMEAN;
    Arr<r32, MAXSTRUCT> DBKTMIN, DBKTMAX, AVGKTDB;
    Arr<r32, 1000> DBKRF, DBCGRF;
    // Per fill: the configured advance, the advance placed so far, and 1 once
    // the step that ends its window placed what was left.
    Arr<r64, MAXSTRUCT> FILLTOTAL, FILLPLACED;
    Arr<i32, MAXSTRUCT> FILLDONE;
    // 1 once the adaptive step has changed the length of a step: from that
    // step on the schedules of fills, bypassing and dredging go by the hours
    // of their windows that each step covers.  A halving or doubling that
    // leaves the length as it was changes nothing.
    i32 BYHOURS = 0;

    // Run-time record layouts of the result files.
    std::string FORMATSTRING, FORMATSTRINGQ, FORMATSTRINGBFS;
};

extern DriverState drv;

// The starting values of every realisation: everything zero, the month
// lengths, the breakwater line 99999 where there is none.
void reset_driver_state();

// The same value per wall, for loops that run over walls 1..N+1.
inline int walls() { return a2spd.NX + 1; }

}  // namespace shorvex

// The work arrays of the wave routines' passes over walls, private to waves/.
// Each array holds one named quantity, and holds it only during one call of
// the routine it belongs to: nothing here carries a value from one call to
// the next (what does lives in its routine's own file).  They are fixed in
// size and kept for the whole run, so that the step loop takes no memory.
#pragma once

#include "state/groups.hpp"

namespace shorvex {

// DISP_walls, per wall: the wave length, 2kh, and sinh(2kh) where n needs it.
struct DispersionScratch {
    WallArray L, KH2, SINH_KH2;
};

// reference_dispersion: the walls computed anew, packed with their period and
// depth and DISP_walls' results for them, and the walls that take the result
// of the wall before.
struct ReferenceScratch {
    Arr<i32, MAXWALL> PACKED, COPIED;
    WallArray T, D, CG, CN, WK;
};

// BREAK_walls, per wall: the phase speed C of the reference wave and its angle
// THETA to the contour normal with the cosine and sine of that angle, the
// argument of the power and the power (the breaking balance La), the breaking
// depth, the sine of the breaking angle to the contour normal and that angle,
// and n at the breaking depth (not used).
struct BreakingScratch {
    WallArray C, THETA, COS_THETA, SIN_THETA, POWER_ARGUMENT, POWER, DB, SINE, ANGLE, CNB;
};

// The coefficient iteration of the diffraction routine: the walls still
// iterating, packed, and what one pass computes for them.
struct CoefficientScratch {
    Arr<i32, MAXWALL> WALL;  // the wall
    WallArray X;             // its alongshore distance from the tip
    WallArray SPAN;          // the tip's distance from the wall's shoreline
    WallArray R;             // the relaxed coefficient the breaker line is placed by
    WallArray KOLD;          // the coefficient of the pass before
    WallArray D;             // the distance of the breaker line from the tip
    WallArray RATIO;         // X / D
    WallArray RAY;           // its arc tangent: the wall's ray from the tip
    WallArray TURNED;        // the angle of the ray pointing the other way
    WallArray THETA;         // the angle from the shadow line, as the law takes it
    WallArray EXPONENT;      // THETA times the spreading ratio
    WallArray POWER;         // exp(EXPONENT)
    WallArray LAW;           // the coefficient of the law
    WallArray KD;            // the coefficient with the share that passes a groin tip
};

// The diffraction routine's passes over a run of walls of one call, indexed by
// wall.
struct DiffractionScratch {
    WallArray XTIP;    // alongshore distance from the call's tip
    WallArray XTIP1;   // alongshore distance from the window's first tip
    WallArray Y;       // the shoreline at the wall, single precision
    Arr<i32, MAXWALL> MARKED;  // 1 where a wall's own rules may apply: the per-wall course
    // The converged coefficient step: the coefficient, the breaker line's
    // distance from the tip and the angle from the shadow line.
    WallArray KD, D, THETA;
    // The far-end correction: the wall's ray angle at the breaker line and its
    // tangent.
    WallArray FAR_RAY, FAR_TAN;
    // The classification by the rays from the call's tip (1) and from the
    // window's first tip (2): the quotient whose arc tangent is the ray, the
    // ray, the angle of the ray pointing the other way, and the ray angle by
    // the side of the tip the wall lies on; the breaker line's distance from
    // the first tip, whether it is bounded, and the mean of both rays.
    WallArray Q1, RAY1, TURNED1, A1;
    WallArray D2, Q2, RAY2, TURNED2, A2;
    Arr<i32, MAXWALL> BOUNDED;
    WallArray MEAN;
    CoefficientScratch it;
};

// HZSUM, per wall: sin(2 ZB) of the window's walls; the sum of HB^2 and the
// sine of twice the combined angle.
struct EnergyScratch {
    WallArray SIN2Z, SUM, RATIO;
};

// WAVSTA, per wall: twice the angle to the shoreline and its sine.
struct StatisticsScratch {
    WallArray TWO_A, SIN2A;
};

// OFFIN: the curve a smoothing pass takes, and its running window sums.
struct OffshoreScratch {
    Arr<r32, MAXCELL> CURVE, SUMS;
};

// WINDOW: the window transmissions while they are built.
struct WindowScratch {
    Arr<r32, MAXWINDOW> TTRAND;
};

struct WaveScratch {
    DispersionScratch dispersion;
    ReferenceScratch reference;
    BreakingScratch breaking;
    DiffractionScratch diffraction;
    EnergyScratch energy;
    StatisticsScratch statistics;
    OffshoreScratch offshore;
    WindowScratch windows;
};

extern WaveScratch wave_scratch;

}  // namespace shorvex

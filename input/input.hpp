// Input preparation: turns a configuration into working model input.
#pragma once

#include <string_view>

#include "config/getcfg.hpp"
#include "state/groups.hpp"

namespace shorvex {

// The driver's variables that input preparation fills (besides the shared
// state), with the adaptive-time-step settings and the budget lists that it
// hands through to the configuration reader.
struct InputArgs {
    i32 NN = 0;          // cell count N
    r32 TLPD = 0.0f;     // time steps per day
    i32 SIMDTS = 0;      // start date YYYYMMDD
    i32 SIMDTE = 0;      // end date YYYYMMDD, or a step count
    i32 YEAR = 0;        // start year, month and day
    i32 NDAYS = 0;       // days from the start date to the end date
    i32 MON = 0;
    r32 DAY = 0.0f;
    i64 NTS = 0;         // total number of time steps
    i32 INDG = 0;        // 1 when non-diffracting groins exist
    i32 IDG = 0;         // 1 when diffracting groins exist
    i32 NDGTP = 0;       // number of diffracting tips
    Arr<r32, MAXGROIN> YGR;     // merged groin list: lengths, metres
    i32 NDBTP = 0;              // entries of the breakwater endpoint list
    Arr<r32, MAXDBEND> DDB;     // depth at each endpoint, metres
    i32 NTP = 0;                // structure tips
    Arr<i32, MAXTIP> IXTP;      // wall of each tip, or an open model end (tip::)
    Arr<r32, MAXTIP> YTP;       // tip distance from the baseline, metres
    Arr<r32, MAXTIP> DTP;       // depth at each tip, metres
    r32 YC1 = 0.0f;             // end movements per time step, metres
    r32 YCN = 0.0f;
    i32 NEW = 0;                // wave windows
    i32 ISW = 0;                // 1 when seawalls exist
    i32 IBF = 0;                // 1 when beach fills exist
    Arr<r32, 12> DPM;           // days per month, February 28
    i32 IBEG = 0;               // first active cell and wall
    i32 IERRDB = 0;             // diffracting structures overlap
    AdaptiveStepArgs step;
    BudgetArgs budget;

    // The driver's per-realisation values of these variables: the month
    // lengths, everything else zero.
    void reset();
};

// Reads the configuration (through the configuration reader) and prepares
// it in three stages: units, dates, step counts and grid; groins and detached
// breakwaters; boundary conditions, structure tips and beach fills.  Returns
// false only when the configuration reader did; every other failure writes
// its explanatory lines to the console and ends the run through the error stop.
bool INPUT(std::string_view CFGFILE, InputArgs& a);

}  // namespace shorvex

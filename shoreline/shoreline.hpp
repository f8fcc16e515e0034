// Longshore transport and shoreline change: the transport rate at every cell
// wall with its corrections at structures and model ends, the explicit
// shoreline update under the seawall limit, the update behind detached
// breakwaters, the stability numbers of the scheme, beach fills and sand
// bypassing.
#pragma once

#include "state/groups.hpp"

namespace shorvex {

using CellArray = Arr<r32, MAXCELL>;
using CellArrayD = Arr<r64, MAXCELL>;
using SourceArray = Arr<r64, MAXWALL>;  // per cell, one spare element
using GroinArray = Arr<r32, MAXGROIN>;
using WallCodes = Arr<i32, MAXWALL>;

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
    i32& NS;              // not read
    i32& IBEG;            // set to 1
    WallArray& Q;         // out: transport per wall
    i32& BC1;             // 1: the end cell moves by the prescribed amount
    i32& BCN;
    WallCodes& LDG;       // groin state codes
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
// The time factor per cell: DT x 3600 / (DCLOS + ABH), seconds per metre.
void depth_factor(CellArray& DD);
// Rates with the corrections at groins, breakwater ends and high angles, on
// walls 1..N+1; clears QDB, QLSUM, QRSUM and QGSUM first.
void transport_rates(TranseArgs& a);
// The model ends: prescribed end movements and outer-model transports.
void model_ends(TranseArgs& a, const CellArray& DD);
// Release 1.1: the rates next to walls of (near) zero transport are smoothed.
void smooth_release11(WallArray& Q, int N);
// The reported transport at the edge walls of inlets, and the parts of Q.
void report_transport(TranseArgs& a);

// Inlet edges: whether a side of inlet cells S..E is fed, with the edge wall's
// transport made the inflow.  The left side is fed by transport arriving from
// the left, the right side by transport arriving from the right.
bool inlet_left_edge(WallArray& Q, const WallCodes& LDG, int S);
bool inlet_right_edge(WallArray& Q, const WallCodes& LDG, int E);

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

// Beach fills active at the schedule clock NUM: each widens its cells by its
// advance per step and books the volume at the cell.
void BFILL(CellArrayD& Y, const Arr<i32, MAXSTRUCT>& BFDATS, const Arr<i32, MAXSTRUCT>& BFDATE,
           const Arr<i32, MAXSTRUCT>& IBFS, const Arr<i32, MAXSTRUCT>& IBFE, const Arr<r32, MAXSTRUCT>& YADD, i32 NBF,
           i32 NUM, WallArray& BFVOLPOS, WallArray& BFVOLNEG, const WallArray& DX, const WallArray& DCLOS,
           const WallArray& ABH);

// The number of time steps in which fill k acts: the days of its date window
// times the steps per day, or the steps of its step window (end excluded).
r32 fill_active_steps(int k, r32 TLPD, const Arr<r32, 12>& DPM);

// Constant-rate bypassing operations active at NUM: sources per cell and
// booked volumes.
void BPASS2(SourceArray& QQ, const Arr<i32, MAXSTRUCT>& BPDATS, const Arr<i32, MAXSTRUCT>& BPDATE,
            const Arr<i32, MAXSTRUCT>& IBPS, const Arr<i32, MAXSTRUCT>& IBPE, const Arr<r64, MAXSTRUCT>& QBP, i32 NBP,
            i32 NUM, i32 NWAVES, WallArray& BPVOLPOS, WallArray& BPVOLNEG, const WallArray& DX, r32 DT);

// The one operation with a rate table of periods.
void BPASS1(SourceArray& QQ, i32 IBPS, i32 IBPE, i32& DATS1, i32& DATE1, i32& DATS2, i32& DATE2, r32 FLEN, r32 FYD,
            i32 NWAVES, i32& IBPFLH, i32& IERR, i32& IBPTIPTR, const Arr<i32, MAXSTRUCT>& BPIDATS,
            const Arr<i32, MAXSTRUCT>& BPIDATE, LazyArr2<r64, MAXSTRUCT, MAXWALL>& QNUBP, i32 NBPI);

}  // namespace shorvex

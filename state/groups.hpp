// The shared model state: global data groups of fixed capacity that exist for
// the whole run.  Every routine of the model reads and writes them directly.
//
// Each group is declared once, as a table of (type, member, reset) rows in an
// X-macro.  The same table gives the structure, the per-realisation reset and
// the member walk used by tests, so the three can never disagree.
//
//   Zero  - the per-realisation reset sets the member to zero (integers 0,
//           reals 0.0, logicals false); a few members then get a fixed value
//           (see reset_state)
//   Kept  - the reset leaves the member alone; it keeps the value of the
//           previous realisation
//   Texts are never touched by the reset, whatever their row says.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "state/array.hpp"
#include "textio/text.hpp"

namespace shorvex {

enum class Reset { Zero, Kept };

// ---------------------------------------------------------------------------
// Capacity constants
inline constexpr int MAXCELL = 4000;      // cells
inline constexpr int MAXWALL = 4001;      // walls, wave and tidal-current stations
inline constexpr int MAXSTRUCT = 250;     // one structure list
inline constexpr int MAXDB = 125;         // detached breakwaters
inline constexpr int MAXGROIN = 500;      // merged groins, diffracting-groin tips
inline constexpr int MAXTIP = 1000;       // structure tips
inline constexpr int MAXWINDOW = 501;     // wave windows
inline constexpr int MAXPRINT = 500;      // print dates
inline constexpr int MAXVOXA = 500;       // budget cells and flux arrows
inline constexpr int MAXBAND = 500;       // wave-class limits
inline constexpr int MAXDREDGE = 25000;   // dredging events
inline constexpr int MAXREC = 1000000;    // wave and water-level records
inline constexpr int MAXTIDREC = 100000;  // tidal-current records

// Type names used in the group tables (an X-macro argument cannot hold a comma).
using i32 = std::int32_t;
using i16 = std::int16_t;
using i64 = std::int64_t;
using r32 = float;
using r64 = double;
template <std::size_t N>
using Text = textio::FixedText<N>;

// A value per cell wall (or per cell, where entry N+1 is used too).
using WallArray = Arr<r32, MAXWALL>;
// A volume per cell wall (or per cell) summed over the steps of a run: held
// in double, so that a sum of many small steps keeps every digit printed.
using WallSums = Arr<r64, MAXWALL>;

// Array types of the tables, named <element>_<extents>; Lazy and Dyn name the
// arrays whose storage is taken only when used.
using I32_250 = Arr<i32, 250>;
// The breakwater endpoint list: two ends for each of 125 breakwaters and a
// virtual endpoint at each model end.
inline constexpr int MAXDBEND = 2 * MAXDB + 2;
using I32_252 = Arr<i32, MAXDBEND>;
using I32_500 = Arr<i32, 500>;
using I32_1000 = Arr<i32, 1000>;
using I32_4000 = Arr<i32, 4000>;
using I32_4001 = Arr<i32, 4001>;
using I32_25000 = Arr<i32, 25000>;
using I32_3_250 = Arr2<i32, 3, 250>;
using R32_9 = Arr<r32, 9>;
using R32_250 = Arr<r32, 250>;
using R32_252 = Arr<r32, MAXDBEND>;
using R32_500 = Arr<r32, 500>;
using R32_1000 = Arr<r32, 1000>;
using R32_4000 = Arr<r32, 4000>;
using R32_4001 = Arr<r32, 4001>;
using R64_250 = Arr<r64, 250>;
using R64_4000 = Arr<r64, 4000>;
using R64_4001 = Arr<r64, 4001>;
using Text255_250 = Arr<Text<255>, 250>;

// Record arrays: a run uses a small part of their capacity, if any.  The
// water-level arrays are declared with the full model's capacity; release 1.1
// uses only the first 100,000 records (water_level_capacity()).
using LazyI32_1000000 = LazyArr<i32, MAXREC>;
using LazyI16_1000000 = LazyArr<i16, MAXREC>;
using LazyR32_1000000 = LazyArr<r32, MAXREC>;
using LazyI32_100000 = LazyArr<i32, MAXTIDREC>;
using LazyI16_100000 = LazyArr<i16, MAXTIDREC>;
// Dredging tables (inlet, event) and the bypass rates (period, cell).
using LazyI32_250_25000 = LazyArr2<i32, MAXSTRUCT, MAXDREDGE>;
using LazyR32_250_25000 = LazyArr2<r32, MAXSTRUCT, MAXDREDGE>;
using LazyR64_250_4001 = LazyArr2<r64, MAXSTRUCT, MAXWALL>;
// Tidal currents (wall, record): 1.6 GB at full capacity, so the tidal reader
// sizes it to the stations and records of the run.
using DynR32_4001_100000 = DynArr2<r32, MAXWALL, MAXTIDREC>;

// ---------------------------------------------------------------------------
// a2dim: model size and physical constants
#define SHORVEX_A2DIM(M) \
    M(i32, NCELL, Zero)  \
    M(r32, G, Zero)      \
    M(r32, PI, Zero)

// a2cfg: run control, units, print options, logical file numbers, file names,
// run switches, texts, wave factors and boundaries, alongshore parameters,
// transport coefficients and the wave-kernel constants
#define SHORVEX_A2CFG(M)                 \
    /* run control */                    \
    M(i32, SIMDATS, Zero)                \
    M(i32, SIMDATE, Zero)                \
    M(r32, DT, Zero)                     \
    M(r32, DTSAVE, Zero)                 \
    M(i32, DATE, Kept)                   \
    /* units */                          \
    M(i32, IUNITSYS, Zero)               \
    M(bool, FEETUNITS, Zero)             \
    M(r32, FLEN, Zero)                   \
    M(r32, FYD, Zero)                    \
    M(I32_250, IINLIRV, Zero)            \
    M(r32, WAVHFAC, Zero)                \
    /* print options */                  \
    M(bool, PRTOUT, Kept)                \
    M(bool, PRWARN, Kept)                \
    M(i32, NOUT, Kept)                   \
    M(I32_500, TOUT, Zero)               \
    M(i32, IPRWARN, Kept)                \
    /* logical file numbers */           \
    M(i32, U_CFG, Kept)                  \
    M(i32, U_SHOINI, Kept)               \
    M(i32, U_SHOREG, Kept)               \
    M(i32, U_WAV1, Kept)                 \
    M(i32, U_WL, Kept)                   \
    M(i32, U_TID, Kept)                  \
    M(i32, U_PRT, Kept)                  \
    M(i32, U_DX, Kept)                   \
    M(i32, U_QTR, Kept)                  \
    M(i32, U_WAV2, Kept)                 \
    M(i32, U_OFF, Kept)                  \
    M(i32, U_SLO, Kept)                  \
    M(i32, U_MQN, Kept)                  \
    M(i32, U_MQR, Kept)                  \
    M(i32, U_MQL, Kept)                  \
    M(i32, U_VCC, Kept)                  \
    M(i32, U_VCX, Kept)                  \
    M(i32, U_BYP, Kept)                  \
    /* file names */                     \
    M(std::string, CFGNAME, Kept)        \
    M(Text<255>, DWLFIL, Kept)           \
    M(Text<255>, TIDFIL, Kept)           \
    M(Text<255>, PRTFIL, Kept)           \
    M(Text<255>, DXFIL, Kept)            \
    M(Text255_250, IRVFIL, Kept)         \
    M(Text255_250, INLFILNAM, Kept)      \
    M(Text<255>, BYPFIL, Kept)           \
    /* run switches */                   \
    M(i32, IREG, Kept)                   \
    M(i32, ITIDSW, Kept)                 \
    M(i32, IKTMET, Kept)                 \
    M(i32, WAVREGANG, Kept)              \
    M(i32, IWAVREGSMOOTH, Kept)          \
    /* texts */                          \
    M(Text<64>, TITLE, Kept)             \
    M(Text<6>, SHVUN, Kept)              \
    M(Text<2>, VOLUN, Kept)              \
    M(Text<255>, OUTPREFIX, Kept)        \
    M(Text255_250, IRVFILPREFIX, Kept)   \
    M(Text<6>, WAVUN, Kept)              \
    /* wave factors and boundaries */    \
    M(i32, IDEPIN, Zero)                 \
    M(i32, ISMOOTH, Zero)                \
    M(i32, ISTASP, Zero)                 \
    M(i32, LBCTYPE, Zero)                \
    M(i32, RBCTYPE, Zero)                \
    M(i32, LMOVPER, Zero)                \
    M(i32, RMOVPER, Zero)                \
    M(r32, LMOVY, Zero)                  \
    M(r32, RMOVY, Zero)                  \
    M(R32_4001, HCNGF, Zero)             \
    M(R32_4001, ZCNGF, Zero)             \
    M(R32_4001, ZCNGA, Zero)             \
    M(r32, LGROINY, Zero)                \
    M(r32, RGROINY, Zero)                \
    M(r32, GAMMA, Kept)                  \
    /* alongshore parameters */          \
    M(r32, D50, Zero)                    \
    M(R32_4001, ABH, Zero)               \
    M(R32_4001, DCLOS, Zero)             \
    M(r32, KTIDE, Kept)                  \
    /* transport coefficients */         \
    M(R32_4001, K1N, Kept)               \
    M(R32_4001, K2N, Kept)               \
    /* wave kernels */                   \
    M(r32, K0, Zero)                     \
    M(r32, SIGMA, Zero)                  \
    M(R32_9, HUNTD, Zero)                \
    M(r32, KS, Zero)                     \
    M(i32, IFBMSG, Zero)

// a2osw: offshore wave records
#define SHORVEX_A2OSW(M)              \
    M(i32, NWAVES, Zero)              \
    M(i32, NWAVREC, Zero)             \
    M(LazyI32_1000000, YMD1, Zero)    \
    M(LazyI16_1000000, HM1, Zero)

// a2xrw: wave stations and wave classes
#define SHORVEX_A2XRW(M)       \
    M(i32, IXRW1, Zero)        \
    M(i32, IXRW2, Zero)        \
    M(R32_500, HBNDS, Zero)    \
    M(R32_500, ABNDS, Zero)    \
    M(R32_500, TBNDS, Zero)    \
    M(i32, NHBNDS, Zero)       \
    M(i32, NABNDS, Zero)       \
    M(i32, NTBNDS, Zero)       \
    M(i32, NWFIL, Kept)        \
    M(I32_4001, IWBND, Kept)   \
    M(R32_4001, WMDEP, Kept)

// a2dwl: water-level series, all kept from one realisation to the next
#define SHORVEX_A2DWL(M)                  \
    M(i32, NWL, Kept)                     \
    M(i64, NWLSTEP, Kept)                 \
    M(i32, IWL, Kept)                     \
    M(LazyI32_1000000, YMDWL, Kept)       \
    M(LazyI16_1000000, HMWL, Kept)        \
    M(LazyR32_1000000, DLTDEPDB, Kept)    \
    M(r32, DTWL, Kept)

// a2tid: tidal currents, all kept from one realisation to the next
#define SHORVEX_A2TID(M)                   \
    M(i32, NTID, Kept)                     \
    M(LazyI32_100000, YMDTID, Kept)        \
    M(LazyI16_100000, HMTID, Kept)         \
    M(R32_4001, VTIDE, Kept)               \
    M(DynR32_4001_100000, TMPTIDE, Kept)   \
    M(i32, ITID, Kept)                     \
    M(i64, NTIDSTEP, Kept)                 \
    M(r32, DTTID, Kept)                    \
    M(I32_4001, ITIDSTA, Kept)             \
    M(i32, NTIDSTA, Kept)

// a2spd: the spatial domain - grid, structures, fills, bypassing, inlets,
// dredging and the shoreline
#define SHORVEX_A2SPD(M)                        \
    /* grid, fills, bypassing */                \
    M(i32, NX, Zero)                            \
    M(R32_4001, DX, Zero)                       \
    M(R32_4001, XCOORD, Zero)                   \
    M(i32, ISSTART, Zero)                       \
    M(r32, AZIMUTH, Zero)                       \
    M(r32, AZIM90, Zero)                        \
    M(i32, NBF, Zero)                           \
    M(I32_250, IBFS, Zero)                      \
    M(I32_250, IBFE, Zero)                      \
    M(I32_250, BFDATS, Zero)                    \
    M(I32_250, BFDATE, Zero)                    \
    M(R32_250, YADD, Zero)                      \
    M(i32, NBP, Zero)                           \
    M(i32, NBPI, Zero)                          \
    M(I32_250, IBPS, Zero)                      \
    M(I32_250, IBPE, Zero)                      \
    M(I32_250, BPDATS, Zero)                    \
    M(I32_250, BPDATE, Zero)                    \
    M(I32_250, BPIDATS, Zero)                   \
    M(I32_250, BPIDATE, Zero)                   \
    /* breakwaters */                           \
    M(i32, NSW, Zero)                           \
    M(i32, NDB, Zero)                           \
    M(I32_250, DBI1, Zero)                      \
    M(I32_250, DBI2, Zero)                      \
    M(R32_250, DBY1, Zero)                      \
    M(R32_250, DBY2, Zero)                      \
    M(R32_250, DBDEP1, Zero)                    \
    M(R32_250, DBDEP2, Zero)                    \
    M(R32_1000, TRANDB, Zero)                   \
    M(I32_250, KTMETDB, Kept)                   \
    M(R32_250, HDB, Kept)                       \
    M(R32_250, BDB, Kept)                       \
    M(R32_250, PDB, Kept)                       \
    M(R32_250, SSDB, Kept)                      \
    M(R32_250, SHSDB, Kept)                     \
    M(R32_250, D50DB, Kept)                     \
    /* groins, seawalls, contour */             \
    M(i32, NDG, Zero)                           \
    M(I32_500, IXDG, Zero)                      \
    M(R32_500, YDG, Zero)                       \
    M(R32_500, DDG, Zero)                       \
    M(R32_250, PDG, Zero)                       \
    M(i32, NNDG, Zero)                          \
    M(I32_250, IXNDG, Zero)                     \
    M(R32_250, YNDG, Zero)                      \
    M(R32_250, PNDG, Zero)                      \
    M(R32_4000, YREG, Kept)                     \
    M(R32_4000, SWY1, Kept)                     \
    M(R32_4000, SWY2, Kept)                     \
    M(r32, X0, Zero)                            \
    M(R32_4001, YREGANG, Kept)                  \
    M(R32_500, PERM, Zero)                      \
    M(I32_4000, ISWBEGCELLS, Kept)              \
    M(I32_4000, ISWENDCELLS, Kept)              \
    M(R32_4000, VOLCLINEAR, Zero)               \
    M(R32_4000, VOLCCELL, Zero)                 \
    /* volumes booked: sums of the steps */     \
    M(R64_4001, BFVOLPOS, Kept)                 \
    M(R64_4001, BFVOLNEG, Kept)                 \
    M(R64_4001, BPVOLPOS, Kept)                 \
    M(R64_4001, BPVOLNEG, Kept)                 \
    M(R64_4001, BGVOLNEG, Kept)                 \
    /* structure state */                       \
    M(i32, IDBON, Kept)                         \
    M(I32_252, IXDB, Zero)                      \
    M(R32_252, YDB, Zero)                       \
    M(I32_3_250, IXDBTP, Zero)                  \
    /* LDB: codes in structure_codes.hpp */     \
    M(I32_4001, LDB, Zero)                      \
    M(R32_4001, QDB, Zero)                      \
    M(I32_500, IGRTYP, Zero)                    \
    M(r32, A, Kept)                             \
    M(I32_4001, ITRAP, Kept)                    \
    M(I32_1000, IBURYTP, Kept)                  \
    /* shoreline and bypass rates */            \
    M(R64_4000, Y, Zero)                        \
    M(R64_250, QBP, Zero)                       \
    M(LazyR64_250_4001, QNUBP, Zero)            \
    /* seawall range and merged groins */       \
    M(i32, ISWBEG, Zero)                        \
    M(i32, ISWEND, Zero)                        \
    M(I32_500, IXGR, Zero)                      \
    M(i32, NGR, Zero)                           \
    /* inlets and dredging */                   \
    M(i32, IINLSW, Kept)                        \
    M(i32, NINL, Kept)                          \
    M(I32_250, IINLS, Kept)                     \
    M(I32_250, IINLE, Kept)                     \
    M(I32_250, IBYPL1, Kept)                    \
    M(I32_250, IBYPL2, Kept)                    \
    M(I32_250, IBYPR1, Kept)                    \
    M(I32_250, IBYPR2, Kept)                    \
    M(R32_250, VVSE, Kept)                      \
    M(R32_250, VVSF, Kept)                      \
    M(R32_250, VVSBL, Kept)                     \
    M(R32_250, VVSBR, Kept)                     \
    M(R32_250, VVSAL, Kept)                     \
    M(R32_250, VVSAR, Kept)                     \
    M(R32_250, VVSEQ, Kept)                     \
    M(R32_250, VVSFQ, Kept)                     \
    M(R32_250, VVSBQL, Kept)                    \
    M(R32_250, VVSBQR, Kept)                    \
    M(R32_250, VVSAQL, Kept)                    \
    M(R32_250, VVSAQR, Kept)                    \
    M(R32_250, YINLL, Kept)                     \
    M(R32_250, YINLR, Kept)                     \
    M(I32_4000, LINL, Kept)                     \
    M(R32_4000, RBYP, Kept)                     \
    M(i32, IDREDSW, Kept)                       \
    M(i32, NDRED, Kept)                         \
    M(I32_25000, NDREDT, Kept)                  \
    M(LazyI32_250_25000, IDREDS, Kept)          \
    M(LazyI32_250_25000, IDREDE, Kept)          \
    M(LazyI32_250_25000, IMOR, Kept)            \
    M(LazyR32_250_25000, DREDV, Kept)           \
    /* 1 once event j took its reservoir */     \
    /* below zero (the run warned of it) */     \
    M(I32_25000, IDREDNEG, Zero)                \
    M(R32_250, QIEL, Kept)                      \
    M(R32_250, QIER, Kept)                      \
    M(R32_250, QEBL, Kept)                      \
    M(R32_250, QEBR, Kept)                      \
    M(R32_250, QBAL, Kept)                      \
    M(R32_250, QBAR, Kept)                      \
    M(R32_250, QOUTL, Kept)                     \
    M(R32_250, QOUTR, Kept)                     \
    M(R32_250, QQFE, Kept)                      \
    M(R32_250, QQCE, Kept)                      \
    M(R32_250, JBCL, Kept)                      \
    M(R32_250, JBCR, Kept)                      \
    /* volumes booked: sums of the steps */     \
    M(R64_250, VINSUM, Kept)                    \
    M(R64_250, VUTSUM, Kept)                    \
    M(R64_250, VDREDSUMNEG, Kept)               \
    M(R64_250, VDREDSUMPOS, Kept)               \
    M(R64_250, VIELSUM, Kept)                   \
    M(R64_250, VIERSUM, Kept)                   \
    M(R64_250, VICLSUM, Kept)                   \
    M(R64_250, VICRSUM, Kept)                   \
    M(R32_250, QICL, Kept)                      \
    M(R32_250, QICR, Kept)                      \
    M(R64_250, VUTRSUM, Kept)                   \
    M(R64_250, VUTLSUM, Kept)

// One-member blocks
#define SHORVEX_A2OTHER(M) M(i32, NOFFWAV, Zero)
#define SHORVEX_A2ERR(M) M(i32, IERR, Zero)
#define SHORVEX_A2AG(M) M(r32, AG, Zero)

// Every group in walk order: X(struct type, instance, table).
#define SHORVEX_GROUPS(X)                 \
    X(A2dim, a2dim, SHORVEX_A2DIM)        \
    X(A2cfg, a2cfg, SHORVEX_A2CFG)        \
    X(A2osw, a2osw, SHORVEX_A2OSW)        \
    X(A2xrw, a2xrw, SHORVEX_A2XRW)        \
    X(A2dwl, a2dwl, SHORVEX_A2DWL)        \
    X(A2tid, a2tid, SHORVEX_A2TID)        \
    X(A2spd, a2spd, SHORVEX_A2SPD)        \
    X(A2other, a2other, SHORVEX_A2OTHER)  \
    X(A2err, a2err, SHORVEX_A2ERR)        \
    X(A2ag, a2ag, SHORVEX_A2AG)

#define SHORVEX_DECLARE_MEMBER(type, name, reset) type name{};
#define SHORVEX_DECLARE_GROUP(Type, instance, table) \
    struct Type {                                    \
        table(SHORVEX_DECLARE_MEMBER)                \
    };                                               \
    extern Type instance;

SHORVEX_GROUPS(SHORVEX_DECLARE_GROUP)

#undef SHORVEX_DECLARE_GROUP
#undef SHORVEX_DECLARE_MEMBER

// ---------------------------------------------------------------------------
// The release switch: the entry point of each program sets it once, before
// the first realisation; the release-1.1 differences read it at run time.
enum class Release { Full, V1 };
void set_release(Release r);
Release release();
inline bool is_v1() { return release() == Release::V1; }

// Unit number of the regional-contour file: 547, or 5 in release 1.1.
int regional_contour_unit();
// Capacity of the water-level series: 1,000,000 records, or 100,000 in release 1.1.
int water_level_capacity();

// The still-water level of a water-level record, and of the record in use,
// the one before IWL (the step head moves IWL on before the stages read it).
// An index outside the records read takes the nearest record read; without
// records the level is 0 and the series is not touched.
inline r32 water_level_of_record(int record) {
    auto& dwl = a2dwl;
    const int last = std::min(dwl.NWL, water_level_capacity());
    if (last < 1) return 0.0f;
    return dwl.DLTDEPDB(std::clamp(record, 1, last));
}
inline r32 record_water_level() { return water_level_of_record(a2dwl.IWL - 1); }

// ---------------------------------------------------------------------------
// Per-realisation reset: every Zero member to zero, then the fixed values
// G, PI, HUNTD and IFBMSG.  Kept members and texts are left alone.
void reset_state();

// Visits every member of every group as f(group, member, value, reset), in
// table order; tests use it to check the reset member by member.
template <class F>
void for_each_member(F&& f) {
#define SHORVEX_VISIT_MEMBER(type, name, reset) f(group_, #name, g_->name, Reset::reset);
#define SHORVEX_VISIT_GROUP(Type, instance, table) \
    {                                              \
        const char* group_ = #instance;            \
        Type* g_ = &instance;                      \
        table(SHORVEX_VISIT_MEMBER)                \
    }
    SHORVEX_GROUPS(SHORVEX_VISIT_GROUP)
#undef SHORVEX_VISIT_GROUP
#undef SHORVEX_VISIT_MEMBER
}

}  // namespace shorvex

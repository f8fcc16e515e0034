// Input preparation, stage 3: boundary conditions, the structure-tip list and
// beach fills.
//
// Each model end gets either a diffracting groin on its end wall or a virtual
// breakwater endpoint (tip::OPEN_LEFT_END on the left; 9998 on the right,
// after every wall in the merge, and tip::OPEN_RIGHT_END once merged); the
// tip list is the merge of the expanded diffracting tips with the endpoint
// list, so it always holds an even number of tips and every pair of
// neighbours bounds a wave window.
#include <string>

#include "input/stages.hpp"
#include "state/structure_codes.hpp"

namespace shorvex::input_detail {

namespace {

// Opens room at the front of the breakwater endpoint list by copying from the top down, so no
// entry is overwritten before it moves, then makes entry 1 the open left end with distance and
// depth 0.
void insert_left_endpoint(InputArgs& a) {
    auto& spd = a2spd;
    a.NDBTP = a.NDBTP + 1;
    for (int K = a.NDBTP; K >= 2; --K) {
        spd.IXDB(K) = spd.IXDB(K - 1);
        spd.YDB(K) = spd.YDB(K - 1);
        a.DDB(K) = a.DDB(K - 1);
    }
    spd.IXDB(1) = tip::OPEN_LEFT_END;
    spd.YDB(1) = 0.0f;
    a.DDB(1) = 0.0f;
}

// The wall 9998 sorts after every real wall but before the 9999 that merge_tips uses for a drained
// list, so this endpoint merges last; prepare_ends_tips_and_fills later replaces it with
// tip::OPEN_RIGHT_END when no diffracting groin stands on wall N+1.
void append_right_endpoint(InputArgs& a) {
    auto& spd = a2spd;
    a.NDBTP = a.NDBTP + 1;
    spd.IXDB(a.NDBTP) = 9998;
    spd.YDB(a.NDBTP) = 0.0f;
    a.DDB(a.NDBTP) = 0.0f;
}

// Movement of a moving-shoreline end per time step: the configured value is
// for the whole run (period 1), a day (2) or a step (3).
bool movement_per_step(r32 MOVY, i32 PER, r32 run_steps, const InputArgs& a, r32& YC) {
    // YC starts as MOVY scaled by FLEN and is then split per step. For example, MOVY 10, FLEN 1,
    // period 1 and 500 run steps give 0.02; with NWAVES 2 it becomes 0.01. A false return leaves
    // YC at the unsplit value.
    YC = MOVY * a2cfg.FLEN;
    switch (PER) {
        case 1: YC = YC / run_steps; break;
        case 2: YC = YC / a.TLPD; break;
        case 3: break;
        default: return false;
    }
    if (a2osw.NWAVES != 1) YC = YC / static_cast<r32>(a2osw.NWAVES);
    return true;
}

void left_end(InputArgs& a, r32 run_steps) {
    auto& cfg = a2cfg;
    const auto& spd = a2spd;
    // Only the first groin is tested, so a groin on wall 1 is found only when it is listed first.
    const bool groin_on_wall_1 = spd.NGR > 0 && spd.IXGR(1) == 1;
    switch (cfg.LBCTYPE) {
        case 0:
            if (groin_on_wall_1) {
                fatal({" ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
                       " GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY.",
                       " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
            }
            // A pinned beach has no structure on its wall, so a virtual endpoint bounds the first
            // wave window.
            insert_left_endpoint(a);
            if (cfg.LMOVY != 0.0f) {
                warn({" WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED",
                      " ON LEFT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE",
                      " CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE",
                      " ON LEFT-HAND BOUNDARY REASSIGNED TO ZERO."});
                cfg.LMOVY = 0.0f;
            }
            break;
        case 3:
            if (groin_on_wall_1) {
                fatal({" ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
                       " A GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY.",
                       " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
            }
            insert_left_endpoint(a);
            // The per-step movement of the left end is stored in YC1.
            if (!movement_per_step(cfg.LMOVY, cfg.LMOVPER, run_steps, a, a.YC1)) {
                fatal({" ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
                       " ON LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"LMOVPER\" IN YOUR .cfg FILE."});
            }
            break;
        case 1:
        case 2:
            if (cfg.LGROINY == 0.0f) {
                warn({" WARNING. DISTANCE FROM GROIN TIP ON LEFT-HAND BOUNDARY",
                      " TO SHORELINE OUTSIDE GRID SPECIFIED AS ZERO. PLEASE",
                      " VERIFY VALUE OF \"LGROINY\" IN YOUR .cfg FILE."});
            }
            // LGROINY is scaled in place, so running this stage a second time would scale it
            // again.
            cfg.LGROINY = cfg.LGROINY * cfg.FLEN;
            // A diffracting groin on wall 1 already bounds the first window; only without one is
            // the virtual endpoint added.
            if (!(spd.NDG > 0 && spd.IXDG(1) == 1)) insert_left_endpoint(a);
            break;
        default:
            fatal({" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
                   " LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUEOF", " \"LBCTYPE\" IN YOUR .cfg FILE."});
    }
}

void right_end(InputArgs& a, r32 run_steps) {
    auto& cfg = a2cfg;
    const auto& spd = a2spd;
    const int N = a2dim.NCELL;
    // Only the last groin is tested, so a groin on wall N+1 is found only when it is listed last.
    const bool groin_on_wall_n1 = spd.NGR > 0 && spd.IXGR(spd.NGR) == N + 1;
    switch (cfg.RBCTYPE) {
        case 0:
            if (groin_on_wall_n1) {
                fatal({" ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
                       " GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL BOUNDARY.",
                       " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
            }
            append_right_endpoint(a);
            if (cfg.RMOVY != 0.0f) {
                warn({" WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED",
                      " ON RIGHT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE",
                      " CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE",
                      " ON RIGHT-HAND BOUNDARY REASSIGNED TO ZERO."});
                cfg.RMOVY = 0.0f;
            }
            break;
        case 3:
            if (groin_on_wall_n1) {
                fatal({" ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
                       " A GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL  BOUNDARY.",
                       " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."});
            }
            append_right_endpoint(a);
            // The per-step movement of the right end is stored in YCN.
            if (!movement_per_step(cfg.RMOVY, cfg.RMOVPER, run_steps, a, a.YCN)) {
                fatal({" ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
                       " ON RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"RMOVPER\" IN YOUR .cfg FILE."});
            }
            break;
        case 1:
        case 2:
            // On this side a gated boundary stops the run unless the last groin stands on wall
            // N+1.
            if (!groin_on_wall_n1) {
                fatal({" ERROR. GATED BOUNDARY CONDITION SPECIFIED AT N+1,", "BUT NO GROIN SPECIFIED AT N+1"});
            }
            if (cfg.RGROINY == 0.0f) {
                warn({" WARNING. DISTANCE FROM GROIN TIP ON RIGHT-HAND BOUNDARY",
                      " TO SHORELINE OUTSIDE GRID SPECIFIED AS ZERO. PLEASE",
                      " VERIFY VALUE OF \"RGROINY\" IN YOUR .cfg FILE."});
            }
            cfg.RGROINY = cfg.RGROINY * cfg.FLEN;
            // A virtual endpoint is appended only when no diffracting groin stands on wall N+1.
            if (!(spd.NDG > 0 && spd.IXDG(spd.NDG) == N + 1)) append_right_endpoint(a);
            break;
        default:
            fatal({" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
                   " RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"RBCTYPE\" IN YOUR .cfg FILE."});
    }
}

// Every interior diffracting groin gets one entry for each of its sides; a
// groin on an end wall keeps one.
void expand_diffracting_tips(const InputArgs& a) {
    auto& spd = a2spd;
    const int N = a2dim.NCELL;
    for (int I = spd.NDG; I >= 1; --I) {
        if (spd.IXDG(I) == 1 || spd.IXDG(I) == N + 1) continue;
        for (int J = a.NDGTP - 1; J >= I; --J) {
            spd.IXDG(J + 1) = spd.IXDG(J);
            spd.YDG(J + 1) = spd.YDG(J);
            spd.DDG(J + 1) = spd.DDG(J);
        }
    }
}

[[noreturn]] void connection_fault() {
    fatal({" ERROR. DETACHED BREAKWATER CAN ONLY", " CONNECT TO A GROIN AT THE GROIN TIP.",
           " PLEASE CONSULT YOUR MANUAL."});
}

// Merges the diffracting tips and the breakwater endpoints into the tip list;
// on equal walls the endpoint comes first, and it may meet the groin only at
// the groin's tip.
void merge_tips(InputArgs& a) {
    const auto& spd = a2spd;
    int ig = 1;
    int ib = 1;
    for (int K = 1; K <= a.NTP; ++K) {
        // 9999 marks a drained list, so the other list is always taken. Because NTP is the sum of
        // both counts, both lists drain together.
        const i32 JDG = ig <= a.NDGTP ? spd.IXDG(ig) : 9999;
        const i32 JDB = ib <= a.NDBTP ? spd.IXDB(ib) : 9999;
        // Only a strictly smaller groin wall goes first; on equal walls the endpoint is taken.
        if (JDG < JDB) {
            a.IXTP(K) = JDG;
            a.YTP(K) = spd.YDG(ig);
            a.DTP(K) = spd.DDG(ig);
            ++ig;
            continue;
        }
        a.IXTP(K) = JDB;
        a.YTP(K) = spd.YDB(ib);
        a.DTP(K) = a.DDB(ib);
        ++ib;
        if (JDG == JDB && ig <= a.NDGTP) {
            const r32 groin = spd.YDG(ig);
            const r32 end = spd.YDB(ib - 1);
            // On a shared wall the run stops if the groin's distance exceeds the endpoint's
            // distance.
            if (groin > end) connection_fault();
            // A shorter groin on the same wall is refused when the next endpoint also sits on that
            // wall.
            if (groin < end && ib <= a.NDBTP && spd.IXDB(ib) == JDB) connection_fault();
        }
    }
}

void check_overlaps(InputArgs& a) {
    const auto& spd = a2spd;
    // The last endpoint may be tip::OPEN_RIGHT_END, so it is exempt from the rule that walls never
    // decrease.
    if (a.NDBTP > 2) {
        for (int K = 2; K <= a.NDBTP; ++K) {
            if (spd.IXDB(K) < spd.IXDB(K - 1) && spd.IXDB(K) != tip::OPEN_RIGHT_END) a.IERRDB = 1;
        }
    }
    if (spd.IDBON == 1 && a.IDG == 1) {
        // Endpoints pair as (K-1, K) starting after the open left end when it is present. For
        // example, endpoints OPEN_LEFT, 4, 9 check the pair 4 to 9, and a groin on wall 6 is
        // flagged.
        const int IIDB = spd.IXDB(1) == tip::OPEN_LEFT_END ? 3 : 2;
        for (int K = IIDB; K <= a.NDBTP; K += 2) {
            for (int J = 1; J <= a.NDGTP; ++J) {
                if (spd.IXDB(K - 1) < spd.IXDG(J) && spd.IXDG(J) < spd.IXDB(K)) a.IERRDB = 1;
            }
        }
    }
    // Any IERRDB of 1 stops the run here, including a value it held on entry.
    if (a.IERRDB == 1) fatal({" ERROR. DIFFRACTING STRUCTURES OVERLAP.", " PLEASE CONSULT YOUR MANUAL."});
}

}  // namespace

void prepare_ends_tips_and_fills(InputArgs& a, r32 run_steps) {
    auto& spd = a2spd;
    const int N = a2dim.NCELL;

    // The ends run first because they add endpoints, and NTP below must count them.
    left_end(a, run_steps);
    right_end(a, run_steps);

    a.NTP = a.NDGTP + a.NDBTP;
    if (a.NDGTP > 0) expand_diffracting_tips(a);
    if (a.NTP > 0) merge_tips(a);
    // Without a diffracting groin on wall N+1 the right end is open: both the last endpoint and
    // the last tip are marked as tip::OPEN_RIGHT_END.
    if (!(a.NDGTP > 0 && spd.IXDG(a.NDGTP) == N + 1)) {
        if (a.NDBTP > 0) spd.IXDB(a.NDBTP) = tip::OPEN_RIGHT_END;
        a.IXTP(a.NTP) = tip::OPEN_RIGHT_END;
    }
    check_overlaps(a);
    // Each pair of tips bounds one wave window, so six tips give three windows.
    a.NEW = a.NTP / 2;

    a.ISW = spd.NSW > 0 ? 1 : 0;
    // Every seawall segment runs between two cells of the grid.
    for (int k = 1; k <= spd.NSW && k <= MAXCELL; ++k) {
        const i32 first = spd.ISWBEGCELLS(k);
        const i32 last = spd.ISWENDCELLS(k);
        if (first < 1 || first > N || last < 1 || last > N) {
            fatal({" ERROR. SEAWALL SEGMENT " + std::to_string(k) + " LIES OUTSIDE THE CALCULATION GRID.",
                   " PLEASE CORRECT \"ISWBEG\" AND \"ISWEND\" IN YOUR .cfg FILE."});
        }
    }
    // The seawall range is then reset to the whole grid, whatever the segments give.
    spd.ISWBEG = 1;
    spd.ISWEND = N;

    if (spd.NBF == 0) {
        a.IBF = 0;
    } else {
        a.IBF = 1;
        for (int I = 1; I <= spd.NBF; ++I) {
            // Only the start is checked against 1 and only the end against N; the next test then
            // keeps the start at or before the end.
            if (spd.IBFS(I) < 1 || spd.IBFE(I) > N) {
                fatal({" ERROR. BEACH FILL IS OUTSIDE CALCULATION GRID.", " PLEASE CORRECT YOUR .spd FILE."});
            }
            if (spd.IBFS(I) > spd.IBFE(I)) {
                fatal({" START X-COORDINATE OF BEACH FILL IS .GT. END X-COORDINATE.",
                       " PLEASE CORRECT YOUR .spd FILE."});
            }
        }
        // Only when IUNITSYS is 2 are the fill widths scaled by FLEN.
        if (a2cfg.IUNITSYS == 2) {
            for (int I = 1; I <= spd.NBF; ++I) spd.YADD(I) = spd.YADD(I) * a2cfg.FLEN;
        }
    }
}

}  // namespace shorvex::input_detail

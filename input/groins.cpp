// Input preparation, stage 2: groins and detached breakwaters.  Builds the
// merged groin list (both kinds, ascending walls) and the breakwater endpoint
// list (both ends of every breakwater, in the order of the configuration).
#include <algorithm>
#include <string>
#include "input/stages.hpp"

namespace shorvex::input_detail {

namespace {

void depth_or_stop(bool ok, std::string_view key) {
    if (ok) return;
    fatal({" ERROR. TIP DEPTH \"" + std::string(key) + "\" MUST BE GREATER THAN ZERO.",
           " PLEASE CORRECT YOUR .cfg FILE."});
}

// A permeability is the share of the transport that passes through a groin.
void permeability_or_stop(r32 p, std::string_view key, i32 wall) {
    if (p >= 0.0f && p <= 1.0f) return;
    fatal({" ERROR. PERMEABILITY \"" + std::string(key) + "\" OF THE GROIN ON WALL " + std::to_string(wall) +
               " IS NOT IN 0..1.",
           " PLEASE CORRECT YOUR .cfg FILE."});
}

}  // namespace

static void prepare_breakwaters(InputArgs& a);

void prepare_groins_and_breakwaters(InputArgs& a) {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = a2dim.NCELL;
    const bool feet = cfg.IUNITSYS == 2;

    // Non-diffracting groins.
    if (spd.NNDG > 0) {
        a.INDG = 1;
        if (spd.NNDG > MAXSTRUCT) {
            fatal_limit(" ERROR. TOO MANY NON-DIFFRACTING GROINS. PLEASE",
                        " CHANGE VALUE OF \"NNDG\" IN YOUR .spd FILE.", MAXSTRUCT);
        }
        if (spd.IXNDG(1) <= 0 || spd.IXNDG(spd.NNDG) > N + 1) {
            fatal({" ERROR. NON-DIFFRACTING GROIN OUTSIDE CALCULATION GRID.", " PLEASE CHANGE IN YOUR .spd FILE."});
        }
        if (feet) {
            for (int I = 1; I <= spd.NNDG; ++I) spd.YNDG(I) = spd.YNDG(I) * cfg.FLEN;
        }
    } else {
        a.INDG = 0;
    }

    // Diffracting groins: two tips each, one for a groin on a model end.
    if (spd.NDG > 0) {
        a.IDG = 1;
        if (spd.NDG > MAXSTRUCT) {
            fatal_limit(" ERROR. TOO MANY DIFFRACTING GROINS. PLEASE CHANGE", " VALUE OF \"NDG\" IN YOUR .spd FILE.",
                        MAXSTRUCT);
        }
        const i32 IX1 = spd.IXDG(1);
        const i32 IXN = spd.IXDG(spd.NDG);
        if (IX1 <= 0 || IXN > N + 1) {
            fatal({" ERROR. DIFFRACTING GROIN OUTSIDE CALCULATION", " GRID. PLEASE CHANGE IN YOUR .spd FILE."});
        }
        a.NDGTP = 2 * spd.NDG - (IX1 == 1 ? 1 : 0) - (IXN == N + 1 ? 1 : 0);
        if (feet) {
            for (int I = 1; I <= spd.NDG; ++I) spd.YDG(I) = spd.YDG(I) * cfg.FLEN;
            for (int I = 1; I <= spd.NDG; ++I) spd.DDG(I) = spd.DDG(I) * cfg.FLEN;
        }
    } else {
        a.IDG = 0;
        a.NDGTP = 0;
    }

    for (int I = 1; I <= spd.NNDG; ++I) permeability_or_stop(spd.PNDG(I), "PNDG", spd.IXNDG(I));
    for (int I = 1; I <= spd.NDG; ++I) permeability_or_stop(spd.PDG(I), "PDG", spd.IXDG(I));

    spd.NGR = spd.NDG + spd.NNDG;
    if (spd.NGR > 0) {
        // Merge the two sorted lists; a used-up list stands for wall 9999, and
        // on equal walls the diffracting groin comes first.
        int in = 1;
        int id = 1;
        for (int I = 1; I <= spd.NGR; ++I) {
            const i32 JNDG = in <= spd.NNDG ? spd.IXNDG(in) : 9999;
            const i32 JDG = id <= spd.NDG ? spd.IXDG(id) : 9999;
            if (JNDG < JDG) {
                spd.IXGR(I) = JNDG;
                a.YGR(I) = spd.YNDG(in);
                spd.PERM(I) = spd.PNDG(in);
                ++in;
            } else {
                spd.IXGR(I) = JDG;
                a.YGR(I) = spd.YDG(id);
                spd.PERM(I) = spd.PDG(id);
                ++id;
            }
        }
        if (spd.IXGR(1) == 2 || spd.IXGR(spd.NGR) == N) {
            fatal({" ERROR. GROIN NEXT TO GRID BOUNDARY. ", " MOVE GROIN OR GRID ONE STEP IN EITHER DIRECTION."});
        }
        for (int I = 2; I <= spd.NGR; ++I) {
            const r32 DIFGR = static_cast<r32>(spd.IXGR(I) - spd.IXGR(I - 1));
            if (DIFGR < 2.0f) {
                fatal({" ERROR. GROINS MUST BE SEPARATED BY AT LEAST", " TWO CALCULATION CELLS. PLEASE CHANGE."});
            }
        }
    }

    prepare_breakwaters(a);

    // Waves are carried to every tip: a tip without water depth has no wave.
    for (int I = 1; I <= spd.NDG; ++I) depth_or_stop(spd.DDG(I) > 0.0f, "DDG");
    for (int I = 1; I <= a.NDBTP; ++I) depth_or_stop(a.DDB(I) > 0.0f, I % 2 == 1 ? "DBDEP1" : "DBDEP2");
}

// A breakwater given a transmission of 1 or more lets the whole wave through:
// it is no structure, and left out, with a warning that the print file keeps
// too.  Kept in, it would open the windows on
// both sides of it to waves that none of them diffracts.
static void drop_fully_transmitting_breakwaters() {
    auto& spd = a2spd;
    if (a2cfg.IKTMET == 1) return;
    int kept = 0;
    for (int K = 1; K <= std::min(spd.NDB, MAXDB); ++K) {
        // A share of the wave that passes: below 0 would mark a window that
        // blocks every wave, which no breakwater does.
        if (spd.TRANDB(K) < 0.0f) {
            fatal({" ERROR. TRANSMISSION \"TRANDB\" OF DETACHED BREAKWATER " + std::to_string(K) + " IS BELOW 0.",
                   " PLEASE CORRECT YOUR .cfg FILE."});
        }
        if (spd.TRANDB(K) >= 1.0f) {
            warn_in_print_file({" WARNING. DETACHED BREAKWATER " + std::to_string(K) +
                                    " TRANSMITS THE WHOLE WAVE (TRANDB 1 OR MORE);",
                                " IT IS LEFT OUT OF THE RUN."});
            continue;
        }
        ++kept;
        if (kept == K) continue;
        spd.DBI1(kept) = spd.DBI1(K);
        spd.DBI2(kept) = spd.DBI2(K);
        spd.DBY1(kept) = spd.DBY1(K);
        spd.DBY2(kept) = spd.DBY2(K);
        spd.DBDEP1(kept) = spd.DBDEP1(K);
        spd.DBDEP2(kept) = spd.DBDEP2(K);
        spd.TRANDB(kept) = spd.TRANDB(K);
        spd.KTMETDB(kept) = spd.KTMETDB(K);
        spd.HDB(kept) = spd.HDB(K);
        spd.BDB(kept) = spd.BDB(K);
        spd.PDB(kept) = spd.PDB(K);
        spd.SSDB(kept) = spd.SSDB(K);
        spd.SHSDB(kept) = spd.SHSDB(K);
        spd.D50DB(kept) = spd.D50DB(K);
    }
    if (spd.NDB <= MAXDB) spd.NDB = kept;
}

static void prepare_breakwaters(InputArgs& a) {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = a2dim.NCELL;
    drop_fully_transmitting_breakwaters();
    if (spd.NDB <= 0) {
        spd.IDBON = 0;
        a.NDBTP = 0;
        return;
    }
    spd.IDBON = 1;
    a.NDBTP = 2 * spd.NDB;
    if (spd.NDB > MAXDB) {
        fatal_limit(" ERROR. TOO MANY DETACHED BREAKWATERS. PLEASE", " CHANGE VALUE OF \"NDB\" IN YOUR .spd FILE.",
                    MAXDB);
    }
    for (int K = 1; K <= spd.NDB; ++K) {
        spd.IXDB(2 * K - 1) = spd.DBI1(K);
        spd.IXDB(2 * K) = spd.DBI2(K);
    }
    for (int K = 1; K <= spd.NDB; ++K) {
        spd.YDB(2 * K - 1) = spd.DBY1(K);
        spd.YDB(2 * K) = spd.DBY2(K);
    }
    for (int K = 1; K <= spd.NDB; ++K) {
        a.DDB(2 * K - 1) = spd.DBDEP1(K);
        a.DDB(2 * K) = spd.DBDEP2(K);
    }
    if (cfg.IUNITSYS == 2) {
        for (int I = 1; I <= a.NDBTP; ++I) {
            spd.YDB(I) = spd.YDB(I) * cfg.FLEN;
            a.DDB(I) = a.DDB(I) * cfg.FLEN;
        }
        // Crest height, crest width and stone size meet the water depth in
        // the freeboard and the transmission formulas, and the cross-section
        // area is built from them: all in metres, like the depths.
        for (int K = 1; K <= spd.NDB; ++K) {
            spd.HDB(K) = spd.HDB(K) * cfg.FLEN;
            spd.BDB(K) = spd.BDB(K) * cfg.FLEN;
            spd.D50DB(K) = spd.D50DB(K) * cfg.FLEN;
        }
    }
    const i32 IX1 = spd.IXDB(1);
    const i32 IXN = spd.IXDB(a.NDBTP);
    if (IX1 == 1) {
        if (spd.NGR == 0 || spd.IXGR(1) != 1) {
            fatal({" ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " LEFT-HAND BOUNDARY NOT ALLOWED. ",
                   " PLEASE CHANGE IN YOUR .spd FILE."});
        }
        if (spd.NDG > 0 && spd.IXDG(1) == 1 && spd.YDB(1) != spd.YDG(1)) {
            fatal({" ERROR. DETACHED BREAKWATER AND DIFFRACTING  GROIN ON",
                   " LEFT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE", " IN YOUR .spd FILE."});
        }
    }
    if (IXN == N + 1) {
        if (spd.NGR == 0 || spd.IXGR(spd.NGR) != N + 1) {
            fatal({" ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " RIGHT-HAND BOUNDARY NOT ALLOWED. ",
                   " PLEASE CHANGE IN YOUR .spd FILE."});
        }
        if (spd.NDG > 0 && spd.IXDG(spd.NDG) == N + 1 && spd.YDB(a.NDBTP) != spd.YDG(spd.NDG)) {
            fatal({" ERROR. DETACHED BREAKWATER AND DIFFRACTING GROIN ON",
                   " RIGHT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE", " IN YOUR .spd FILE."});
        }
    }
    if (IX1 <= 0 || IXN > N + 1) {
        fatal({" ERROR. DETACHED BREAKWATER TIP OUTSIDE ", " CALCULATION GRID. PLEASE CHANGE IN YOUR .shvFILE."});
    }
    if (cfg.IKTMET == 1) {
        for (int K = 1; K <= spd.NDB; ++K) spd.TRANDB(K) = 0.5f;
    }
}

}  // namespace shorvex::input_detail

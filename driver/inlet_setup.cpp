// Tidal inlets in the driver: their set-up (volume files, virtual shoreline
// across the mouth, inlet cells), the virtual shoreline the offshore contour
// is drawn from and dredging in calm components.  The records of the volume
// files are written with the other save records (records.cpp).
#include <algorithm>
#include <string>

#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "driver/setup.hpp"
#include "shoreline/shoreline.hpp"
#include "state/structure_codes.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"

namespace shorvex {

int inlet_count() { return a2spd.IINLSW == 1 ? std::min(a2spd.NINL, MAXSTRUCT) : 0; }

namespace {

std::string inlet_name(int k) { return std::string(a2cfg.INLFILNAM(k).trimmed()); }

// An inlet must lie in the grid with its zones, and its reservoirs need
// equilibrium volumes to fill toward.
void check_inlet(int k) {
    auto& spd = a2spd;
    const int N = spd.NX;
    const std::string which = " ERROR. INLET " + std::to_string(k) + " (" + inlet_name(k) + ")";
    const auto inside = [&](int a, int b) { return a >= 1 && b <= N && a <= b; };
    if (!inside(spd.IINLS(k), spd.IINLE(k))) {
        setup_fatal({which + " LIES OUTSIDE THE CALCULATION GRID.", " PLEASE CORRECT \"IINLS\" AND \"IINLE\" IN YOUR .cfg FILE."},
                    "ERROR. Inlet cells outside the calculation grid.");
    }
    if (spd.IINLS(k) == 1 && spd.IINLE(k) == N) {
        setup_fatal({which + " COVERS THE WHOLE GRID.", " PLEASE CORRECT \"IINLS\" AND \"IINLE\" IN YOUR .cfg FILE."},
                    "ERROR. Inlet covers the whole grid.");
    }
    const bool zones = (spd.IBYPL1(k) == 0 && spd.IBYPL2(k) == 0 ? true : inside(spd.IBYPL1(k), spd.IBYPL2(k))) &&
                       (spd.IBYPR1(k) == 0 && spd.IBYPR2(k) == 0 ? true : inside(spd.IBYPR1(k), spd.IBYPR2(k)));
    if (!zones) {
        setup_fatal({which + ": AN ATTACHMENT ZONE LIES OUTSIDE THE CALCULATION GRID.",
                     " PLEASE CORRECT \"IBYPL1\", \"IBYPL2\", \"IBYPR1\" AND \"IBYPR2\" IN YOUR .cfg FILE."},
                    "ERROR. Inlet attachment zone outside the calculation grid.");
    }
    if (spd.IDREDSW == 1) {
        for (int j = 1; j <= std::min(spd.NDREDT(k), MAXDREDGE); ++j) {
            const i32 code = spd.IMOR(k, j);
            if (spd.IDREDS(k, j) != 0 && (code < 1 || code > 6)) {
                setup_fatal({which + ": DREDGING EVENT " + std::to_string(j) + " NAMES NO RESERVOIR (\"IMOR\" " +
                                 std::to_string(code) + ").",
                             " THE RESERVOIR CODES ARE 1 TO 6. PLEASE CORRECT YOUR .cfg FILE."},
                            "ERROR. Dredging event with an unknown reservoir code.");
            }
        }
    }
    for (const r32 v : {spd.VVSEQ(k), spd.VVSFQ(k), spd.VVSBQL(k), spd.VVSBQR(k), spd.VVSAQL(k), spd.VVSAQR(k)}) {
        if (!(v > 0.0f)) {
            setup_fatal({which + ": EVERY EQUILIBRIUM VOLUME MUST BE GREATER THAN ZERO.",
                         " PLEASE CORRECT \"VVSEQ\", \"VVSFQ\", \"VVSBQL\", \"VVSBQR\", \"VVSAQL\" AND \"VVSAQR\"."},
                        "ERROR. Inlet equilibrium volume not greater than zero.");
        }
    }
}

// Length from the baseline of the groin on wall w in the merged groin list
// (diffracting) or the non-diffracting list; 0 when none is found there.
// The whole list is searched: groins elsewhere on the coast do not hide the
// one beside the inlet.
r32 groin_length(int w, bool diffracting) {
    const auto& spd = a2spd;
    r32 length = 0.0f;
    if (diffracting) {
        for (int i = 1; i <= std::min<int>(spd.NGR, MAXGROIN); ++i) {
            if (spd.IXGR(i) == w) length = drv.YDGTMP(i);
        }
    } else {
        for (int i = 1; i <= std::min<int>(spd.NNDG, MAXSTRUCT); ++i) {
            if (spd.IXNDG(i) == w) length = drv.YNDGTMP(i);
        }
    }
    return length;
}

void unstructured_warning() {
    textio::list(print_file()) << "WARNING: Unstructured inlet is next to groin";
    textio::list(print_file()) << "Setting virtual shoreline equal to" << " shoreline at inlet ";
}

// The virtual shoreline on one side of the mouth: where a groin stands on
// the side's wall, between its tip and the shoreline by the weight JBC (the
// shoreline taken at the inlet's cell for a diffracting groin, `shore_at` for a
// non-diffracting one); otherwise the beach beside the inlet.
r32 side_shoreline(int wall, r32 JBC, r32 shore_diffracting, r32 shore_at, r32 beach) {
    const i32 code = drv.LDG(wall);
    if (ldg::exposed(code)) {
        const bool diffracting = code == ldg::DIFFRACTING_EXPOSED;
        const r32 YJ = groin_length(wall, diffracting);
        const r32 YN = diffracting ? shore_diffracting : shore_at;
        return YJ - JBC * (YJ - YN);
    }
    if (code != ldg::NONE) unstructured_warning();
    return beach;
}

void virtual_shoreline(int k) {
    auto& spd = a2spd;
    const int N = spd.NX;
    const int S = spd.IINLS(k);
    const int E = spd.IINLE(k);
    const auto& Y = spd.Y;
    // At a grid end the inlet has a beach on one side only; the missing side
    // takes the shoreline of the other.
    const auto left_beach = [&] { return static_cast<r32>(S > 1 ? Y(S - 1) : Y(E + 1)); };
    const auto right_beach = [&] { return static_cast<r32>(E < N ? Y(E + 1) : Y(S - 1)); };
    if (drv.LDG(S) == ldg::NONE) {
        spd.JBCL(k) = 1.0f;
        spd.JBCR(k) = 1.0f;
    }
    if (spd.YINLL(k) != 0.0f) {
        // Given positions are lengths of the run's unit, like every other.
        spd.YINLL(k) = spd.YINLL(k) * a2cfg.FLEN;
        spd.YINLR(k) = spd.YINLR(k) * a2cfg.FLEN;
        return;
    }
    spd.YINLL(k) = side_shoreline(S, spd.JBCL(k), static_cast<r32>(Y(S)), static_cast<r32>(Y(S)), left_beach());
    // On the right a non-diffracting groin is weighed against the beach right
    // of the inlet, a diffracting one against the inlet's own last cell.
    spd.YINLR(k) =
        side_shoreline(E + 1, spd.JBCR(k), static_cast<r32>(Y(E)), right_beach(), right_beach());
}

}  // namespace

void inlet_setup() {
    auto& spd = a2spd;
    auto& cfg = a2cfg;
    const int n = inlet_count();
    // Named first, so that a refusal names the inlet it refuses.
    for (int k = 1; k <= n; ++k) {
        if (cfg.IINLIRV(k) != 1) {
            std::string generated = "Inlet";
            generated += std::to_string(k);
            cfg.INLFILNAM(k).assign(generated);
        }
    }
    for (int k = 1; k <= n; ++k) check_inlet(k);
    for (int k = 1; k <= n; ++k) {
        const std::string name = inlet_name(k) + ".irv";
        // Two inlets of one name would write over each other's records.
        for (int j = 1; j < k; ++j) {
            if (cfg.IRVFIL(j).trimmed() == name) {
                textio::fail_open(name, "already the volume file of inlet " + std::to_string(j));
            }
        }
        cfg.IRVFIL(k) = name;
        textio::open_or_stop(textio::Role::InletVolume, 20 + k, name);
    }
    for (int k = 1; k <= n; ++k) virtual_shoreline(k);
    for (int k = 1; k <= n; ++k) {
        const int S = spd.IINLS(k);
        const int E = spd.IINLE(k);
        spd.Y(S) = spd.YINLL(k);
        const r32 step = E > S ? (spd.YINLR(k) - spd.YINLL(k)) / static_cast<r32>(E - S) : 0.0f;
        for (int i = S + 1; i <= E; ++i) spd.Y(i) = spd.Y(i - 1) + step;
    }
    for (int k = 1; k <= n; ++k) {
        cfg.IRVFILPREFIX(k) = cfg.INLFILNAM(k);
        textio::Stream& s = *textio::unit(textio::Role::InletVolume, 20 + k);
        textio::list(s) << "Inlet Shoal Volumes for " + inlet_name(k);
        s.put_record(
            "      DT        L_Qout         L_Qie      L_Attach         L_Qba      L_Bypass         L_Qeb           Ebb"
            "           Qfe         Flood           Qce         R_Qeb      R_Bypass         R_Qba      R_Attach"
            "         R_Qie        R_Qout       DATE");
    }
}

void mark_inlet_cells() {
    auto& spd = a2spd;
    for (int k = 1; k <= inlet_count(); ++k) {
        for (int i = spd.IINLS(k); i <= spd.IINLE(k); ++i) spd.LINL(i) = 1;
    }
}

void inlet_virtual_contour_shoreline() {
    const auto& spd = a2spd;
    const int N = spd.NX;
    const auto& X = spd.XCOORD;
    for (int k = 1; k <= inlet_count(); ++k) {
        const int S = spd.IINLS(k);
        const int E = spd.IINLE(k);
        // Straight across the mouth between the cells beside it; at a grid
        // end, level with the one beach there is.
        if (S > 1 && E < N) {
            const r32 xL = X(S - 1), xR = X(E + 1);
            const r32 yL = static_cast<r32>(drv.YOFFIN(S - 1)), yR = static_cast<r32>(drv.YOFFIN(E + 1));
            for (int i = S; i <= E; ++i) drv.YOFFIN(i) = (X(i) - xL) / (xR - xL) * (yR - yL) + yL;
        } else {
            const r64 level = S > 1 ? drv.YOFFIN(S - 1) : drv.YOFFIN(E + 1);
            for (int i = S; i <= E; ++i) drv.YOFFIN(i) = level;
        }
    }
}

void calm_dredging() {
    if (a2spd.IINLSW != 1 || a2spd.IDREDSW != 1) return;
    for (int k = 1; k <= inlet_count(); ++k) inlet_dredging(k);
}

}  // namespace shorvex

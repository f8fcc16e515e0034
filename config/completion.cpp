// Completion of a configuration reading: the dredging volumes per step,
// groin order, required content, alongshore expansion of the segment lists,
// unit switches and the checks of the run dates and intervals.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/errgen.hpp"
#include "config/getcfg.hpp"
#include "config/print_file.hpp"
#include "config/reader_memory.hpp"
#include "config/text_helpers.hpp"
#include "textio/listout.hpp"
#include "textio/streams.hpp"

namespace shorvex {

namespace {

// Selection sort of a groin list by wall; the permutation records where each
// entry came from, and the companion lists follow it.  Equal walls may change
// their order (entries are exchanged, not shifted).
template <class Walls, class Perm>
void sort_by_wall(Walls& IX, Perm& INDX, int n) {
    for (int I = 1; I <= n - 1; ++I) {
        int K = I;
        for (int J = I + 1; J <= n; ++J) {
            if (IX(J) < IX(K)) K = J;
        }
        if (K != I) {
            std::swap(IX(I), IX(K));
            std::swap(INDX(I), INDX(K));
        }
    }
}

template <class List, class Perm>
void follow(List& list, const Perm& INDX, int n) {
    List old = list;
    for (int J = 1; J <= n; ++J) list(J) = old(INDX(J));
}

struct Alongshore {
    Arr<r32, MAXWALL>& V;   // segment values
    Arr<i32, MAXWALL>& E;   // segment end cells
    Arr<i32, MAXWALL>& S;   // segment start cells
    Arr<r32, MAXWALL>& T;   // per-cell (per-wall) target
    r32 factor;             // conversion of the values
    const char* value_key;  // keyword of the values
    const char* end_key;    // keyword of the end cells
    bool keeps_preset;      // without a value line the target keeps its preset
    const char* notice;
};

// The cells of the grid that a list leaves at 0 because its value line gave
// fewer values than it has segments: the first and the last, or none (0);
// and the segments of the list that hold cells of the grid.  A segment
// wholly beyond the grid, one that a repeated end leaves empty and one whose
// cells later segments take (ends that go back) hold none.
struct Unvalued {
    int first = 0, last = 0;
    int segments = 0;
};

// `owner` names, for every cell of the grid from 1 on, the segment whose
// value it ends with.
Unvalued unvalued_cells(const Alongshore& p, const std::vector<int>& owner, int values) {
    Unvalued unvalued;
    std::vector<bool> holds(static_cast<std::size_t>(MAXWALL) + 1, false);
    for (std::size_t c = 1; c < owner.size(); ++c) {
        const int I = owner[c];
        if (I == 0) continue;
        if (!holds[static_cast<std::size_t>(I)]) ++unvalued.segments;
        holds[static_cast<std::size_t>(I)] = true;
        // Only a list with a value line says which segments it left out.
        if (values == 0 || I <= values || p.V(I) != 0.0f) continue;
        if (unvalued.first == 0) unvalued.first = static_cast<int>(c);
        unvalued.last = static_cast<int>(c);
    }
    return unvalued;
}

// Segment I covers cells E(I-1)+1 to E(I); the segment whose end is 0 (none
// given) or N runs to N+1.  Only the first segment ending that way means the
// parameter is constant alongshore, which the notice reports.  A segment
// beyond the values given takes the value its list holds there, 0 unless an
// earlier reading gave one.
Unvalued expand(const Alongshore& p, int N) {
    // N is the cell count as read; no wall lies beyond the capacity.
    const int last = N >= MAXWALL ? MAXWALL : N + 1;
    const auto given = cfgmem.values_given.find(p.value_key);
    const int values = given == cfgmem.values_given.end() ? 0 : given->second;
    const bool write = !p.keeps_preset || values > 0;
    std::vector<int> owner(static_cast<std::size_t>(std::clamp(N, 0, MAXWALL)) + 1, 0);
    const int cells = static_cast<int>(owner.size()) - 1;
    auto fill = [&](int I, int from, int to) {
        for (int c = std::max(from, 1); c <= std::min(to, cells); ++c) owner[static_cast<std::size_t>(c)] = I;
        if (!write) return;
        const r32 v = p.V(I);
        for (int c = std::max(from, 1); c <= std::min(to, MAXWALL); ++c) p.T(c) = v * p.factor;
    };
    p.S(1) = 1;
    for (int I = 1; I <= last; ++I) {
        const i32 e = p.E(I);
        if (e == 0 || e == N) {
            if (I == 1) reader_notice(p.notice);
            fill(I, p.S(I), last);
            break;
        }
        if (e < 1 || e > MAXWALL) {
            reader_error(std::string(p.end_key) + ": end cell " + std::to_string(e) + " outside 1 to " +
                         std::to_string(MAXWALL));
        }
        if (I < MAXWALL) p.S(I + 1) = e + 1;
        fill(I, p.S(I), e);
    }
    return unvalued_cells(p, owner, values);
}

// The warnings of the alongshore lists, on the console and in the print file:
// the cells a short value list leaves at 0, and a wave-height factor of 0,
// which makes the wave height 0 at its walls and so every wave step calm on
// the whole coast.  Both are rules that stored cases may rely on.
void warn_of_zeros(const Alongshore& p, const Unvalued& u, int N) {
    textio::Sink& out = print_file_and_console();
    if (u.first > 0) {
        const int values = cfgmem.values_given.at(p.value_key);
        textio::list(out) << " WARNING. \"" + std::string(p.value_key) + "\" GIVES " + std::to_string(values) +
                                 (values == 1 ? " VALUE" : " VALUES") + " FOR " + std::to_string(u.segments) +
                                 " SEGMENTS (\"" + p.end_key + "\"):";
        textio::list(out) << (u.first == u.last ? " CELL " + std::to_string(u.first) + " TAKES 0."
                                                : " CELLS " + std::to_string(u.first) + " TO " +
                                                      std::to_string(u.last) + " TAKE 0.");
    }
    if (std::string_view(p.value_key) != "HAMP") return;
    for (int c = 1; c <= std::min(N, MAXCELL); ++c) {
        if (p.T(c) != 0.0f) continue;
        textio::list(out) << " WARNING. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL " + std::to_string(c) + " IS 0:";
        textio::list(out) << " EVERY WAVE STEP OF THE RUN IS CALM ON THE WHOLE COAST.";
        return;
    }
}

// The unit texts "(ft)" and "(m)", in any case and with leading blanks.
// Returns 2 for feet, 1 for metres, 0 for anything else.
template <std::size_t N>
int unit_system(Text<N>& un) {
    LHJUST(un.chars());
    LOCASE(un.chars());
    if (un(2) == 'f' && un(3) == 't') return 2;
    if (un(2) == 'm') return 1;
    return 0;
}

// An event acts on the days from its start to its end: one that has a
// volume but lacks a date (no line, or 0), or ends before it starts, would
// never act, and its volume would be lost in silence.  The event's volume
// line names a missing date; the later of its two day lines names an end
// before the start, as the line that made the days wrong (an IDREDS line
// meant for a later inlet's event but written before that event's IMOR line
// moves the start of the event before it).
void refuse_events_without_days() {
    auto& spd = a2spd;
    for (const CfgReaderMemory::DredgingEvent& e : cfgmem.events) {
        if (e.volume < 0) continue;
        const CfgReaderMemory::DredgingVolume& v = cfgmem.dredging[static_cast<std::size_t>(e.volume)];
        if (v.per_hour == 0.0f) continue;
        const i32 start = spd.IDREDS(v.inlet, v.event);
        const i32 end = spd.IDREDE(v.inlet, v.event);
        if (e.start < 0 || e.end < 0 || start == 0 || end == 0) invalid_line(v.line);
        if (end < start) invalid_line(cfgmem.day_lines[static_cast<std::size_t>(std::max(e.start, e.end))]);
    }
}

}  // namespace

bool complete_configuration() {
    auto& cfg = a2cfg;
    auto& spd = a2spd;

    textio::close_unit(textio::Role::Config, cfg.U_CFG);

    // The volume per step of every dredging line, in the order of the lines
    // (a later line of an event replaces an earlier one).  A tiny duration
    // can overflow the volume per hour, which no time step mends.  A volume
    // per step that overflows only with the run's step is refused once the
    // step has passed its own checks (refuse_overflowing_dredging).
    for (const CfgReaderMemory::DredgingVolume& d : cfgmem.dredging) {
        if (!std::isfinite(d.per_hour)) invalid_line(d.line);
        spd.DREDV(d.inlet, d.event) = d.per_hour * cfg.DT;
    }
    refuse_events_without_days();

    sort_by_wall(spd.IXNDG, cfgmem.INDXNDG, spd.NNDG);
    follow(spd.YNDG, cfgmem.INDXNDG, spd.NNDG);
    follow(spd.PNDG, cfgmem.INDXNDG, spd.NNDG);
    sort_by_wall(spd.IXDG, cfgmem.INDXDG, spd.NDG);
    follow(spd.YDG, cfgmem.INDXDG, spd.NDG);
    follow(spd.DDG, cfgmem.INDXDG, spd.NDG);
    follow(spd.PDG, cfgmem.INDXDG, spd.NDG);

    if (!cfgmem.marker) ERRGEN("Configuration file not targeted for Shorvex");
    if (cfgmem.SHRINIFIL(1) == ' ') reader_error("Initial Shoreline filename omitted in config file");
    if (cfgmem.WAVINFIL.blank()) reader_error("WAVEINFILE filename omitted in config file");

    if (cfgmem.diffracting && cfgmem.DDDG == 0.0f) {
        textio::list(textio::console()) << "Diffracting groin depth file DDG omitted or set to  zero in config file";
        return false;
    }

    auto& m = cfgmem;
    const Alongshore params[] = {
        {m.K1VARIN, m.IK1NE, m.IK1NS, cfg.K1N, 1.0f, "K1", "IK1END", false,
         "No IK1END specified. K1 is constant alongshore"},
        {m.K2VARIN, m.IK2NE, m.IK2NS, cfg.K2N, 1.0f, "K2", "IK2END", false,
         "No IK2END specified. K2 is constant alongshore"},
        {m.HCNGFVARIN, m.IHCNGFNE, m.IHCNGFNS, cfg.HCNGF, 1.0f, "HAMP", "IHAMPEND", true,
         "No IHAMPEND specified. HAMP is constant alongshore"},
        {m.ZCNGFVARIN, m.IZCNGFNE, m.IZCNGFNS, cfg.ZCNGF, 1.0f, "THETAAMP", "ITHETAAMPEND", true,
         "No ITHETAAMPEND specified. THETAAMP is constant alongshore"},
        {m.ZCNGAVARIN, m.IZCNGANE, m.IZCNGANS, cfg.ZCNGA, 0.017453294f, "THETADEL", "ITHETADELEND", true,
         "No ITHETADELEND specified. THETADEL is constant alongshore"},
        {m.ABHVARIN, m.IABHNE, m.IABHNS, cfg.ABH, 1.0f, "BERMHT", "IBERMHTEND", false,
         "No IBERMHTEND specified. BERMHT is constant alongshore"},
        {m.DCLOSVARIN, m.IDCLOSNE, m.IDCLOSNS, cfg.DCLOS, 1.0f, "DCLOS", "IDCLOSEND", false,
         "No IDCLOSEND specified. DCLOS is constant alongshore"},
    };
    for (const Alongshore& p : params) warn_of_zeros(p, expand(p, spd.NX), spd.NX);

    if (cfg.PRTOUT && cfg.PRTFIL(1) == ' ') reader_error("PRTFILE filename omitted in config file");

    cfg.IPRWARN = cfg.PRWARN ? 1 : 0;

    switch (unit_system(cfg.SHVUN)) {
        case 2:
            cfg.IUNITSYS = 2;
            cfg.FEETUNITS = true;
            cfg.VOLUN = "CY";
            break;
        case 1:
            cfg.IUNITSYS = 1;
            cfg.FEETUNITS = false;
            cfg.VOLUN = "M3";
            break;
        default:
            reader_error("SHVUNITS must be (ft) or (m)");
    }
    switch (unit_system(cfg.WAVUN)) {
        case 2:
            cfg.WAVHFAC = 0.3048f;
            break;
        case 1:
            cfg.WAVHFAC = 1.0f;
            break;
        default:
            reader_error("WAVUNITS must be (ft) or (m)");
    }

    if (cfg.SIMDATE < cfg.SIMDATS) reader_error("SIMDATE must be >= SIMDATS");
    if (!(cfg.DT > 0.0f)) reader_error("DT must be > 0.");
    if (!(cfg.DTSAVE > 0.0f)) reader_error("DTSAVE must be > 0.");
    return true;
}

void refuse_overflowing_dredging() {
    for (const CfgReaderMemory::DredgingVolume& d : cfgmem.dredging) {
        if (!std::isfinite(d.per_hour * a2cfg.DT)) invalid_line(d.line);
    }
}

}  // namespace shorvex

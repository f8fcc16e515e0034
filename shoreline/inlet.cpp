// Tidal inlets: the reservoir chain of the shoal complex (ebb and flood
// shoal, and per side a bypass bar and an attachment bar), the placement of
// its output on the beach, and the dredging events that take sand out of the
// reservoirs or put it in.
#include <algorithm>
#include <cstdint>
#include <string>

#include "config/print_file.hpp"
#include "shoreline/shoreline.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// Smallest volume of a bar that is fed: a bar emptied by dredging starts
// again from almost nothing.
constexpr r32 VMIN = 1.0e-5f;

// Cells of the grid that a routine may touch: 1..N, within the arrays.
int grid_cells(int N) { return std::clamp(N, 0, MAXCELL); }

// The reservoirs that dredging codes IMOR 1 to 6 work on, with their names.
struct DredgedReservoir {
    R32_250 A2spd::*volume;
    const char* name;
};
constexpr DredgedReservoir kDredged[] = {
    {&A2spd::VVSAL, "LEFT ATTACHMENT BAR (\"VVSAL\")"}, {&A2spd::VVSBL, "LEFT BYPASS BAR (\"VVSBL\")"},
    {&A2spd::VVSE, "EBB SHOAL (\"VVSE\")"},              {&A2spd::VVSF, "FLOOD SHOAL (\"VVSF\")"},
    {&A2spd::VVSBR, "RIGHT BYPASS BAR (\"VVSBR\")"},     {&A2spd::VVSAR, "RIGHT ATTACHMENT BAR (\"VVSAR\")"},
};

// The reservoir that dredging code IMOR works on, or none.
const DredgedReservoir* dredged_reservoir(int code) {
    return code >= 1 && code <= 6 ? &kDredged[code - 1] : nullptr;
}

// The model goes on with a reservoir dredged below zero; the user hears of
// it once per event, in the print file and on the console.
void warn_below_zero(int k, int j, const DredgedReservoir& reservoir) {
    auto& spd = a2spd;
    if (spd.IDREDNEG(j) != 0) return;
    spd.IDREDNEG(j) = 1;
    const std::string inlet = std::to_string(k) + " (" + std::string(a2cfg.INLFILNAM(k).trimmed()) + ")";
    const std::string lines[] = {
        " WARNING. DREDGING EVENT " + std::to_string(j) + " OF INLET " + inlet + " TAKES",
        " THE " + std::string(reservoir.name) + " BELOW ZERO ON " + std::to_string(a2cfg.DATE) +
            ". THE RUN GOES ON.",
    };
    for (const std::string& line : lines) textio::list(print_file_and_console()) << line;
    textio::list(print_file());
}

// Share of the captured transport that goes to the ebb shoal: the emptier
// shoal takes more.  Where the two deficits cancel without both shoals being
// full, the share takes its limit: all of it while the ebb shoal is below
// its equilibrium, none once it is above.
r32 ebb_share(r32 RE, r32 RF) {
    if (RE == 1.0f && RF == 1.0f) return 1.0f;
    const r32 deficit = 2.0f - RE - RF;
    if (deficit == 0.0f) return RE < 1.0f ? 1.0f : 0.0f;
    return (1.0f - RE) / deficit;
}

}  // namespace

void DISTR(i32 IBYP1, i32 IBYP2, i32 NBYP) {
    auto& RBYP = a2spd.RBYP;
    if (NBYP < 1 || IBYP1 < 1 || IBYP2 < IBYP1 || IBYP2 > grid_cells(a2dim.NCELL)) return;
    const int MID = (IBYP1 + IBYP2) / 2;
    const r32 HALF = static_cast<r32>(NBYP) * 0.5f;
    if (NBYP % 2 == 1) {
        RBYP(MID) = 1.0f;
        for (int K = MID - 1; K >= IBYP1; --K) RBYP(K) = 1.0f - static_cast<r32>(MID - K) / HALF;
        for (int K = MID + 1; K <= IBYP2; ++K) RBYP(K) = 1.0f - static_cast<r32>(K - MID) / HALF;
    } else {
        for (int K = MID; K >= IBYP1; --K) RBYP(K) = 1.0f - (static_cast<r32>(MID - K) + 0.5f) / HALF;
        for (int K = MID + 1; K <= IBYP2; ++K) RBYP(K) = 1.0f - (static_cast<r32>(K - MID) - 0.5f) / HALF;
    }
    r32 sum = 0.0f;
    for (int K = IBYP1; K <= IBYP2; ++K) sum += RBYP(K);
    for (int K = IBYP1; K <= IBYP2; ++K) RBYP(K) = RBYP(K) / sum;
}

void INLET(i32 IDIR, r32& QIN, i32 JINL, r32 DDT, r32& QOUT, const CellArray& DD, i32 NCELL) {
    if (JINL < 1 || JINL > MAXSTRUCT) return;
    auto& spd = a2spd;
    auto& Y = spd.Y;
    const auto& DX = spd.DX;
    const int k = JINL;
    const int N = grid_cells(NCELL);
    const bool right = IDIR > 0;

    r32 VE = spd.VVSE(k);
    const r32 VEQ = spd.VVSEQ(k);
    r32 VF = spd.VVSF(k);
    const r32 VFQ = spd.VVSFQ(k);
    for (int J = 1; J <= N; ++J) spd.RBYP(J) = 0.0f;

    r32 VB = right ? spd.VVSBR(k) : spd.VVSBL(k);
    const r32 VBQ = right ? spd.VVSBQR(k) : spd.VVSBQL(k);
    r32 VA = right ? spd.VVSAR(k) : spd.VVSAL(k);
    const r32 VAQ = right ? spd.VVSAQR(k) : spd.VVSAQL(k);
    const int IBYP1 = right ? spd.IBYPR1(k) : spd.IBYPL1(k);
    const int IBYP2 = right ? spd.IBYPR2(k) : spd.IBYPL2(k);
    VB = std::max(VB, VMIN);
    VA = std::max(VA, VMIN);

    QIN = static_cast<r32>(IDIR) * QIN;
    spd.VINSUM(k) += QIN * DDT;

    // Capture by the shoal complex, the captured part split between the
    // flood shoal and the ebb shoal; a full flood shoal spills into the ebb
    // shoal at once.
    const r32 RI = (VE + VF) / (VEQ + VFQ);
    const r32 RE = VE / VEQ;
    const r32 RF = VF / VFQ;
    const r32 SE = ebb_share(RE, RF);
    r32 QFE = 0.0f;
    const r32 QC = QIN * (1.0f - RI);
    const r32 QCF = QC * (1.0f - SE);
    VF = VF + DDT * QCF;
    if (VF > VFQ) {
        QFE = (VF - VFQ) / DDT;
        VF = VFQ;
    }

    // Down the chain: each reservoir passes on in proportion to how full it
    // is, and all that it cannot hold.
    const r32 QBYP = QIN * RI;
    const r32 QCE = QC * SE;
    r32 QEB = (QBYP + QFE + QCE) * RE;
    VE = VE + DDT * (QBYP + QCE + QFE - QEB);
    if (VE > VEQ) {
        QEB = QEB + (VE - VEQ) / DDT;
        VE = VEQ;
    }
    r32 QBA = QEB * VB / VBQ;
    VB = VB + DDT * (QEB - QBA);
    if (VB > VBQ) {
        QBA = QBA + (VB - VBQ) / DDT;
        VB = VBQ;
    }
    QOUT = QBA * VA / VAQ;
    VA = VA + DDT * (QBA - QOUT);
    if (VA > VAQ) {
        QOUT = QOUT + (VA - VAQ) / DDT;
        VA = VAQ;
    }

    // The beach: nine tenths spread over the attachment zone, one tenth into
    // the cell next to the inlet.  Each cell's advance uses its own width and
    // profile height, so the volume placed is the volume that left the bar.
    // A share with no cell inside the grid to take it stays in the bar.
    const int IC = right ? spd.IINLE(k) + 1 : spd.IINLS(k) - 1;
    const int J1 = std::max(IBYP1, 1);
    const int J2 = std::min(IBYP2, N);
    const bool zone = J1 <= J2;
    const bool next = IC >= 1 && IC <= N;
    const r32 to_zone = zone ? 0.9f * QOUT : 0.0f;
    const r32 to_next = next ? 0.1f * QOUT : 0.0f;
    if (!zone || !next) {
        VA = VA + DDT * (QOUT - to_zone - to_next);
        QOUT = to_zone + to_next;
    }
    spd.VUTSUM(k) += QOUT * DDT;
    if (zone) {
        DISTR(J1, J2, J2 - J1 + 1);
        for (int J = J1; J <= J2; ++J) Y(J) = Y(J) + static_cast<r64>(to_zone * DD(J) / DX(J) * spd.RBYP(J));
    }
    if (next) Y(IC) = Y(IC) + static_cast<r64>(to_next * DD(IC) / DX(IC));

    spd.VVSE(k) = VE;
    spd.VVSF(k) = VF;
    spd.QQCE(k) = QCE;
    spd.QQFE(k) = QFE;
    if (right) {
        spd.VVSBR(k) = VB;
        spd.VVSAR(k) = VA;
        spd.QIER(k) = QBYP;
        spd.QICR(k) = QC;
        spd.QEBR(k) = QEB;
        spd.QBAR(k) = QBA;
        spd.QOUTR(k) = QOUT;
        spd.VIERSUM(k) += QBYP * DDT;
        spd.VICRSUM(k) += QC * DDT;
        spd.VUTRSUM(k) += QOUT * DDT;
    } else {
        spd.VVSBL(k) = VB;
        spd.VVSAL(k) = VA;
        spd.QIEL(k) = QBYP;
        spd.QICL(k) = QC;
        spd.QEBL(k) = QEB;
        spd.QBAL(k) = QBA;
        spd.QOUTL(k) = QOUT;
        spd.VIELSUM(k) += QBYP * DDT;
        spd.VICLSUM(k) += QC * DDT;
        spd.VUTLSUM(k) += QOUT * DDT;
    }
}

StepSpan STEP_DATES;
ScheduleHours STEP_HOURS;

void inlet_dredging(i32 JINL) {
    if (JINL < 1 || JINL > MAXSTRUCT) return;
    auto& spd = a2spd;
    const int k = JINL;
    const int events = std::min<int>(spd.NDREDT(k), MAXDREDGE);
    for (int j = 1; j <= events; ++j) {
        const i32 start = spd.IDREDS(k, j);
        if (start == 0) continue;
        // The event's last day is one of its days.
        const std::int64_t end = std::int64_t{spd.IDREDE(k, j)} + 1;
        r64 share = 1.0;
        if (STEP_HOURS.by_hours) {
            share = hours_in(STEP_HOURS, true, start, end) / (STEP_HOURS.to - STEP_HOURS.from).value();
            if (share == 0.0) continue;
        } else if (!acts_in(STEP_DATES, start, end)) {
            continue;
        }
        const DredgedReservoir* reservoir = dredged_reservoir(spd.IMOR(k, j));
        if (reservoir == nullptr) continue;
        const r32 V = share == 1.0 ? spd.DREDV(k, j) : static_cast<r32>(static_cast<r64>(spd.DREDV(k, j)) * share);
        // Removals are booked as negative volumes, placements as positive.
        if (V > 0.0f) {
            spd.VDREDSUMNEG(k) -= V;
        } else {
            spd.VDREDSUMPOS(k) -= V;
        }
        r32& volume = (spd.*reservoir->volume)(k);
        volume -= V;
        if (V > 0.0f && volume < 0.0f) warn_below_zero(k, j, *reservoir);
    }
}

void inlet_stage(WallArray& Q, const WallCodes& LDG, const CellArray& DD) {
    const auto& spd = a2spd;
    if (spd.IINLSW != 1) return;
    const int N = a2dim.NCELL;
    const r32 DDT = a2cfg.DT * 3600.0f;
    const int inlets = std::clamp<int>(spd.NINL, 0, MAXSTRUCT);
    for (int k = 1; k <= inlets; ++k) {
        if (spd.IDREDSW == 1) inlet_dredging(k);
        const int S = spd.IINLS(k);
        const int E = spd.IINLE(k);
        r32 QOUT = 0.0f;
        if (inlet_left_edge(Q, LDG, S)) {
            r32 QIN = Q(S);
            INLET(+1, QIN, k, DDT, QOUT, DD, N);
        }
        if (inlet_right_edge(Q, LDG, E)) {
            r32 QIN = Q(E + 1);
            INLET(-1, QIN, k, DDT, QOUT, DD, N);
        }
    }
}

}  // namespace shorvex

// The sediment-budget report at the end of a realisation: for every budget
// cell its volume change, fills, bypassing and the inlets it touches; for
// every flux arrow the transport at its two walls and into and out of the
// inlets whose boundary walls they are.
#include <string>
#include <string_view>

#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "driver/setup.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

using textio::list;

bool cell_in_grid(i32 cell) { return cell >= 1 && cell <= a2spd.NX; }
bool wall_in_grid(i32 wall) { return wall >= 1 && wall <= walls(); }

// A volume in cubic metres in the output volume unit.
template <class T>
T in_unit(T volume) {
    const r32 f = a2cfg.FYD;
    return volume / static_cast<T>(f * f * f);
}

// A volume of the realisation per year of 365 days, in the output unit: over
// the run's days, or over the hours of the steps made before the step of the
// stop when the model stopped it early.
// A run of no whole day (or one counted in steps, which counts no days) has
// no average: it prints as 0 rather than an infinity.
template <class T>
T per_year(T volume) {
    const r32 f = a2cfg.FYD;
    const bool stopped = a2err.IERR == 1 && drv.in.NDAYS > 0;
    const r32 days = stopped ? static_cast<r32>(hours_of_steps_made().value() / 24.0) : static_cast<r32>(drv.in.NDAYS);
    const r32 years = days / 365.0f * (f * f * f);
    return years == 0.0f ? T(0) : volume / static_cast<T>(years);
}

// Every value line of the report: a label made of its head, the volume unit
// and its tail (41 or 43 characters, so that the values of a block line up),
// then the value.
template <class T>
void value_line(std::string_view head, std::string_view tail, T value) {
    list(print_file()) << head << a2cfg.VOLUN << tail << value;
}

// The volumes of the walls and of the inlets are summed over the steps in
// double; the report prints them in single precision, the precision of the
// rates they sum.
r32 single(r64 volume) { return static_cast<r32>(volume); }

void not_included_note() {
    textio::Sink& prt = print_file();
    list(prt) << "    INLET VOLUME CONTRIBUTION " << "NOT INCLUDED IN CALCULATION";
    list(prt);
}

// What a budget cell reports of inlet K: its volumes when the cell holds the
// whole inlet, a warning when the cell ends next to it or cuts through it.
void budget_cell_inlet(int I, int K) {
    textio::Sink& prt = print_file();
    const auto& spd = a2spd;
    const auto& b = drv.in.budget;
    const r32 change = single(spd.VINSUM(K) - spd.VUTSUM(K) + spd.VDREDSUMPOS(K) + spd.VDREDSUMNEG(K));
    const i32 V1 = b.IVOXAV1(I), V2 = b.IVOXAV2(I);
    const i32 S = spd.IINLS(K), E = spd.IINLE(K);
    const std::string_view name = a2cfg.INLFILNAM(K).trimmed();
    if (V1 <= S && V2 >= E) {
        list(prt) << "    VOXA CELL INCLUDES INLET:           " << " " << name;
        const r32 placed = single(spd.VDREDSUMPOS(K)), removed = single(spd.VDREDSUMNEG(K));
        value_line("    VOLUME TRANSPORTED INTO INLET (", "):  ", in_unit(single(spd.VINSUM(K))));
        value_line("    VOLUME TRANSPORTED FROM INLET (", "):  ", in_unit(single(spd.VUTSUM(K))));
        value_line("    DREDGED VOLUME PLACEMENT (", "):       ", in_unit(placed));
        value_line("    DREDGED VOLUME REMOVAL (", "): " "        ", in_unit(removed));
        value_line("    INLET VOLUME CHANGE (", "):    " "        ", in_unit(change));
        value_line("    AVG. DREDGED PLACEMENT RATE (", "/YR): ", per_year(placed));
        value_line("    AVG. DREDGED REMOVAL RATE (", "/YR):   ", per_year(removed));
        value_line("    AVG. INLET VOL. CHANGE RATE (", "/YR): ", per_year(change));
        list(prt);
    } else if (V2 == S - 1 || V1 == E + 1) {
        list(prt) << "    WARNING: VOXA CELL " << I;
        list(prt) << "    IS ADJACENT TO BOUNDARY OF INLET: " << name;
        not_included_note();
    } else if ((S < V1 && V1 < E) || (S < V2 && V2 < E)) {
        list(prt) << "    WARNING: VOXA CELL " << I << " ONLY " << "CONTAINS PART OF INLET: " << name;
        not_included_note();
    }
}

// A fill or bypass block: printed when its sum (cubic metres) passes the
// threshold on its side of zero.
struct SourceBlock {
    Arr<r64, MAXVOXA> DriverState::*sum;
    bool placement;
    std::string_view volume_head, volume_tail, rate_head, rate_tail;
};

const SourceBlock source_blocks[] = {
    {&DriverState::VOXABFPOS, true, "    BEACH FILL VOLUME PLACEMENT (", "):    ", "    AVG. BEACH FILL RATE (",
     "/YR):" "        "},
    {&DriverState::VOXABFNEG, false, "    BEACH EXCAVATION VOLUME REMOVAL (", "):", "    AVG. BEACH EXCAVATION RATE (",
     "/YR):  "},
    {&DriverState::VOXABPPOS, true, "    BYPASS SOURCE VOLUME PLACEMENT (", "): ", "    AVG. BYPASS SOURCE RATE (",
     "/YR):     "},
    {&DriverState::VOXABPNEG, false, "    BYPASS SINK VOLUME REMOVAL (", "):     ", "    AVG. BYPASS SINK RATE (",
     "/YR):" "       "},
    // The sand taken back beside buried diffracting groins (full model only):
    // a budget cell beside none prints no block, as before.
    {&DriverState::VOXABGNEG, false, "    BURIED GROIN VOLUME REMOVAL (", "):    ", "    AVG. BURIED GROIN RATE (",
     "/YR):      "},
};

void budget_cell(int I) {
    textio::Sink& prt = print_file();
    const auto& spd = a2spd;
    const auto& b = drv.in.budget;
    const i32 V1 = b.IVOXAV1(I), V2 = b.IVOXAV2(I);
    // A cell whose last grid cell lies below its first sums nothing.
    for (int j = V1; j <= V2; ++j) {
        drv.VOXAVOLC(I) += spd.VOLCCELL(j);
        drv.VOXABFPOS(I) += spd.BFVOLPOS(j);
        drv.VOXABFNEG(I) += spd.BFVOLNEG(j);
        drv.VOXABPPOS(I) += spd.BPVOLPOS(j);
        drv.VOXABPNEG(I) += spd.BPVOLNEG(j);
        drv.VOXABGNEG(I) += spd.BGVOLNEG(j);
    }
    list(prt) << " VOXA CELL " << I;
    list(prt) << "    SHORVEX GRID CELL RANGE: ";
    list(prt) << "        STARTING GRID CELL:        " << V1;
    list(prt) << "        ENDING   GRID CELL:        " << V2;
    value_line("    VOLUME CHANGE (", "):             " "     ", in_unit(drv.VOXAVOLC(I)));
    value_line("    AVG. VOLUME CHANGE RATE (", "/YR):" "     ", per_year(drv.VOXAVOLC(I)));
    list(prt);
    for (const SourceBlock& s : source_blocks) {
        const r64 sum = (drv.*s.sum)(I);
        if (s.placement ? !(sum > 0.01) : !(sum < -0.01)) continue;
        value_line(s.volume_head, s.volume_tail, in_unit(sum));
        value_line(s.rate_head, s.rate_tail, per_year(sum));
        list(prt);
    }
    for (int K = 1; K <= spd.NINL; ++K) budget_cell_inlet(I, K);
}

// The transport of the realisation at one wall of a flux arrow; the second
// wall's leftward line has its blank after the parenthesis.
void wall_block(i32 W, bool second) {
    list(print_file()) << "    TRANSPORT AT GRID CELL-WALL:   " << W;
    value_line("        VOLUME TO RIGHT (", "):     " "       ", single(drv.VRTOTCUM(W)));
    if (second) {
        value_line("        VOLUME TO LEFT (", "):      " "       ", single(drv.VLTOTCUM(W)));
    } else {
        value_line("        VOLUME TO LEFT  (", "):     " "       ", single(drv.VLTOTCUM(W)));
    }
    value_line("        AVG. RATE TO RIGHT (", "/YR):" "      ", drv.QRMEAN(W));
    value_line("        AVG. RATE TO LEFT  (", "/YR):" "      ", drv.QLMEAN(W));
    list(print_file());
}

// The transport into and out of inlet K at wall W when W is one of its
// boundary walls: wall S on its left, wall E + 1 on its right.  Values are
// positive toward higher cell numbers.
void inlet_wall_block(int K, i32 W) {
    const auto& spd = a2spd;
    const bool left = W == spd.IINLS(K);
    if (!left && W != spd.IINLE(K) + 1) return;
    const r32 into = single(left ? spd.VIERSUM(K) + spd.VICRSUM(K) : -(spd.VIELSUM(K) + spd.VICLSUM(K)));
    const r32 from = single(left ? -spd.VUTLSUM(K) : spd.VUTRSUM(K));
    textio::Sink& prt = print_file();
    list(prt) << "    VOXA FLUX ARROW ADJACENT TO INLET:  " << " " << a2cfg.INLFILNAM(K).trimmed();
    list(prt) << "    TRANSPORT INTO OR OUT OF INLET AT " << "CELL-WALL:" << W;
    value_line(left ? "        VOL. INTO INLET LEFT TO RIGHT (" : "        VOL. INTO INLET RIGHT TO LEFT (", "):",
               in_unit(into));
    value_line(left ? "        VOL. FROM INLET RIGHT TO LEFT (" : "        VOL. FROM INLET LEFT TO RIGHT (", "):",
               in_unit(from));
    value_line(left ? "        AVG. RATE INTO INLET L TO R(" : "        AVG. RATE INTO INLET R TO L(", "/YR):",
               per_year(into));
    value_line(left ? "        AVG. RATE FROM INLET R TO L(" : "        AVG. RATE FROM INLET L TO R(", "/YR):",
               per_year(from));
    list(prt);
}

void flux_arrow(int I) {
    textio::Sink& prt = print_file();
    const auto& b = drv.in.budget;
    const i32 W1 = b.IVOXAQ1(I), W2 = b.IVOXAQ2(I);
    list(prt) << " VOXA FLUX ARROW " << I;
    list(prt) << "    SHORVEX GRID CELL RANGE: ";
    list(prt) << "        STARTING GRID CELL-WALL:   " << W1;
    list(prt) << "        ENDING   GRID CELL-WALL:   " << W2;
    list(prt);
    wall_block(W1, false);
    wall_block(W2, true);
    for (int K = 1; K <= a2spd.NINL; ++K) {
        inlet_wall_block(K, W1);
        inlet_wall_block(K, W2);
    }
}

}  // namespace

void check_budget_lists() {
    const auto& b = drv.in.budget;
    const std::string N = std::to_string(a2spd.NX);
    for (int k = 1; k <= b.NVOXAV; ++k) {
        const i32 V1 = b.IVOXAV1(k), V2 = b.IVOXAV2(k);
        if (cell_in_grid(V1) && cell_in_grid(V2)) continue;
        setup_fatal({" ERROR. VOXA CELL " + std::to_string(k) + " FROM GRID CELL " + std::to_string(V1) + " TO " +
                         std::to_string(V2) + " LIES OUTSIDE GRID CELLS 1 TO " + N + ".",
                     " PLEASE CORRECT \"IVOXAV1\" OR \"IVOXAV2\" IN YOUR .cfg FILE."},
                    "ERROR. Budget cell outside calculation grid.");
    }
    const std::string walls_end = std::to_string(walls());
    for (int k = 1; k <= b.NVOXAQ; ++k) {
        const i32 W1 = b.IVOXAQ1(k), W2 = b.IVOXAQ2(k);
        if (wall_in_grid(W1) && wall_in_grid(W2)) continue;
        setup_fatal({" ERROR. VOXA FLUX ARROW " + std::to_string(k) + " AT CELL-WALLS " + std::to_string(W1) +
                         " AND " + std::to_string(W2) + " LIES OUTSIDE CELL-WALLS 1 TO " + walls_end + ".",
                     " PLEASE CORRECT \"IVOXAQ1\" OR \"IVOXAQ2\" IN YOUR .cfg FILE."},
                    "ERROR. Flux arrow outside calculation grid.");
    }
}

bool sediment_budget_report() {
    const auto& b = drv.in.budget;
    if (b.NVOXAV <= 0 && b.NVOXAQ <= 0) return false;
    textio::Sink& prt = print_file();
    const std::string stars(63, '*');
    list(prt);
    // Each 63-character item is too long to follow another on a line, so the
    // box stands on three lines of its own below a line of blanks.
    list(prt) << std::string(46, ' ') << stars << "*                         VOXA OUTPUT                         *"
              << stars;
    list(prt);
    for (int I = 1; I <= b.NVOXAV; ++I) budget_cell(I);
    for (int I = 1; I <= b.NVOXAQ; ++I) flux_arrow(I);
    return true;
}

void budget_report_closing() {
    textio::Sink& prt = print_file();
    list(prt) << " SIGN CONVENTION:  EROSION (-), ACCRETION (+)";
    // Two items: the row of asterisks begins a line of its own.
    list(prt) << std::string(45, ' ') << std::string(63, '*');
    list(prt);
}

}  // namespace shorvex

// Opening the result files with their headers, and the run-time record
// layouts.
#include <string>

#include "driver/results.hpp"
#include "driver/setup.hpp"
#include "state/extension.hpp"
#include "textio/fields.hpp"

namespace shorvex {

// Width and decimals of one value in a result record; release 1.1 writes cells with 2 decimals and
// walls with none, and slope is F14.5 in both. The closing return covers a value outside the three
// enumerators.
FieldLayout field_layout(Layout layout) {
    const bool v1 = is_v1();
    switch (layout) {
        case Layout::Cell: return {14, v1 ? 2 : 3};
        case Layout::Wall: return {16, v1 ? 0 : 3};
        case Layout::Slope: return {14, 5};
    }
    return {14, 3};
}

namespace {

// The name is the trimmed output prefix followed directly by the extension, with no dot, so "run"
// gives "runslo". The header is written as the file's first record.
void open_result(int unit, std::string_view ext, const std::string& header) {
    const std::string name = std::string(a2cfg.OUTPREFIX.trimmed()) + std::string(ext);
    textio::open_or_stop(textio::Role::Result, unit, name).put_record(header);
}

}  // namespace

void open_result_files() {
    const auto& cfg = a2cfg;
    const auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    const auto& xs = PARAMETERS_SLR_ONSHORE;
    const bool v1 = is_v1();
    // Only the full model labels headers with the realisation; either Monte Carlo switch turns
    // this on.
    const bool monte_carlo = !v1 && (mc.MONTECARLO || mc.RUN_MONTECARLO_BEACHFILL);

    std::string slo = "Shoreline Position Output";
    std::string qtr = "Net Transport Rate";
    // With realisation 7, the shoreline header is a blank, the title in 25 columns and 7 in 6
    // columns; the transport header is the title, a blank and 7 in 5 columns.
    if (monte_carlo) {
        textio::Record s;
        s.a(" ").a(25, slo).i(6, mc.IMONTECARLO);
        slo = s.str();
        textio::Record q;
        q.a(qtr).a(" ").i(5, mc.IMONTECARLO);
        qtr = q.str();
    }
    open_result(cfg.U_SLO, "slo", slo);
    open_result(cfg.U_QTR, "qtr", qtr);
    open_result(cfg.U_OFF, "off", "Calculated Offshore Contour");
    open_result(cfg.U_MQN, "mqn", "Mean Annual Net Transport Rate");
    open_result(cfg.U_MQR, "mqr", "Mean Annual Transport Rate to the Right");
    open_result(cfg.U_MQL, "mql", "Mean Annual Transport Rate to the Left");
    open_result(cfg.U_VCC, "vcc", "Volume Change Per Cell");
    open_result(cfg.U_VCX, "vcx", "Volume Change Per Linear Distance Unit Alongshore");
    // Release 1.1 opens only the eight files above.
    if (v1) return;

    open_result(U_HSO, "hso", " Breaking Wave Height (m)");
    // The transmission file exists only when NDB is positive.
    if (a2spd.NDB > 0) open_result(U_KTV, "ktv", " Transmission coefficient Kt");
    if (xs.INCLUDE_XSHORE_SED) {
        open_result(U_XSH, "xsh", "Cross-shore Transport Rate (length^3/length/year)");
        open_result(U_WVO, "wvo", " Wave Output at the middle of shoreline");
        if (xs.OUTPUT_XSHORE_3PARTS) {
            open_result(U_XSHQW, "xshqw", "Cross-shore Transport Rate due to wave (m^3/(m.year))");
            open_result(U_XSHQC, "xshqc", "Cross-shore Transport Rate due to current (m^3/(m.year))");
            open_result(U_XSHQD, "xshqd", "Cross-shore Transport Rate due to gravity (m^3/(m.year))");
        }
        if (xs.CHANGE_BEACHFACE_SLOPE) {
            open_result(U_BFSLP, "BFslp", "Estimated Beachface slope by Cross-shore Transport model");
        }
    }
}

// The value count NX+1 goes in a 4-column field, so NX=99 gives "(I8, 100F14.3)". Widths and
// decimals match field_layout, and release 1.1 has no slope layout.
void build_record_formats() {
    const std::string count = textio::field_i(4, a2spd.NX + 1);
    const bool v1 = is_v1();
    drv.FORMATSTRING = "(I8," + count + (v1 ? "F14.2)" : "F14.3)");
    drv.FORMATSTRINGQ = "(I8," + count + (v1 ? "F16.0)" : "F16.3)");
    drv.FORMATSTRINGBFS = v1 ? "" : "(I8," + count + "F14.5)";
}

}  // namespace shorvex

/*
 * Builds a test coast whose cross-shore transport state is switched on with fixed wave fields, so
 * each step runs the cross-shore transport step on that state; a separate helper turns yearly
 * sea-level rates into the model's units.
 */
#include "tests/extension/xshore_coast.hpp"

#include <cmath>

namespace shorvex::testing {

XshoreCoast::XshoreCoast(int n) : Coast(n) {
    // Clears the extension state left by an earlier coast before any parameter is set here.
    reset_extension_groups();
    auto& p = PARAMETERS_SLR_ONSHORE;
    p.INCLUDE_XSHORE_SED = true;
    p.OUTPUT_XSHORE_3PARTS = true;
    // With porosity 0.4 this gives 1 / 0.6 ≈ 1.667.
    p.ALPHA_XSHORE = 1.0 / (1.0 - p.POROSITY);
    p.BFSLOPE.allocate(p.BEACHFACE_SLOPE);
    p.W_STAR.allocate(1200.0);
    p.Y_INIT0.allocate(0.0f);
    p.YCHANGESLR.allocate(0.0);
    p.IXSH_PHI_X.allocate(1);
    p.PHIXSHFLUX_ALL.allocate(0.0);
    p.PHIONSHOREX.allocate(0.0);
    p.PHIXSH_QV_CS.allocate(0.0);
    p.PHIXSH_QC_CS.allocate(0.0);
    p.PHIXSH_QGAV_CS.allocate(0.0);
    CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC = 2;
    CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC = n - 1;
    // Must follow the settings above.
    PREP_PARAMETERS_VEL_SKW();
    // Wave number at breaking of an 8 s wave of 1 m breaking at 1.28 m.
    KBTOT.fill(0.2245f);
    TRF.fill(8.0f);
}

void XshoreCoast::step() {
    TranseArgs a = args();
    TRANSE_SLR_XSH(KBTOT, a, TRF);
}

void XshoreCoast::rise_mm_per_year(double slr, double subsidence) {
    const double year = static_cast<double>(31536000.0f);
    // mm per year to metres per second: 3 mm/yr gives 0.003 / 31536000 ≈ 9.5e-11 m/s.
    PARAMETERS_SLR_ONSHORE.SLR_RATE = slr / 1000.0 / year;
    PARAMETERS_SLR_ONSHORE.SUBSIDENCE_RATE = subsidence / 1000.0 / year;
}

bool finite(double x) { return std::isfinite(x); }

}  // namespace shorvex::testing

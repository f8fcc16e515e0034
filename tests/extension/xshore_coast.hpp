// A small coast for the transport step with cross-shore transport and
// sea-level rise: the plain open beach of the longshore tests, with the
// extension's state as start-up leaves it with cross-shore transport on
// (constant beach-face slope 0.01, flux on at every wall, shoreline change on
// cells 2..N-1, no sea-level rise) and a breaking wave of period 8 s.
#pragma once

#include "extension/xshore.hpp"
#include "tests/shoreline/coast.hpp"

namespace shorvex::testing {

struct XshoreCoast : Coast {
    explicit XshoreCoast(int n);

    WallArray KBTOT, TRF;

    void step();  // one transport step with cross-shore transport
    // Sea-level rise and subsidence in mm per year, converted as start-up does.
    static void rise_mm_per_year(double slr, double subsidence = 0.0);
};

// True when x is neither NaN nor infinite.
bool finite(double x);

}  // namespace shorvex::testing

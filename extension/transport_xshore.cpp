// The full model's transport step with cross-shore transport and sea-level
// rise: the sea-level-rise pass gives the depth factor, the longshore phases
// of the transport step run with it, and the cross-shore flux and the
// shoreline change from retreat and flux are added at their two places.
#include "extension/xshore.hpp"

namespace shorvex {

namespace {

// Work arrays of the step, rebuilt in every call.
CellArray DD;     // time factor per cell, s/m
CellArrayD YOLD;  // shoreline at the start of the call

class CrossShoreAdditions final : public StepAdditions {
public:
    CrossShoreAdditions(const WallArray& KBTOT, const WallArray& HBTOT, const WallArray& TRF)
        : KBTOT_(KBTOT), HBTOT_(HBTOT), TRF_(TRF) {}

    void at_wall(int I, r32 ALPHA_B, r32 VWAVE) override {
        queue_cross_shore_flux(I, HBTOT_(I), KBTOT_(I), TRF_(I), ALPHA_B, VWAVE);
    }
    void after_update(const CellArray& D) override {
        finish_cross_shore_fluxes();
        shoreline_change_slr_xshore(D);
    }

private:
    const WallArray& KBTOT_;
    const WallArray& HBTOT_;
    const WallArray& TRF_;
};

}  // namespace

void TRANSE_SLR_XSH(const WallArray& KBTOT, TranseArgs& a, const WallArray& TRF) {
    sea_level_rise_pass(DD);
    CrossShoreAdditions extra(KBTOT, a.HBTOT, TRF);
    longshore_phases(a, DD, YOLD, &extra);
}

}  // namespace shorvex

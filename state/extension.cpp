/*
 * Defines one instance of each extension group, plus a reset that puts every group back to its
 * load-time member values.
 */
#include "state/extension.hpp"

namespace shorvex {

GroinPermModel GROIN_PERM_MODEL;
RandomWaveParameters PARAMETERS_FOR_MAKING_RANDOM_WAVES;
SlrOnshoreParameters PARAMETERS_SLR_ONSHORE;
CrossShoreSedtran CROSS_SHORE_SEDTRAN;
USkew U_SKEW;
DiffusiveSedtran DIFFUSIVE_SEDTRAN;

// Assigning a fresh group also frees any allocated AllocArr storage, so those arrays must be
// allocated again before use.
void reset_extension_groups() {
    GROIN_PERM_MODEL = GroinPermModel{};
    PARAMETERS_FOR_MAKING_RANDOM_WAVES = RandomWaveParameters{};
    PARAMETERS_SLR_ONSHORE = SlrOnshoreParameters{};
    CROSS_SHORE_SEDTRAN = CrossShoreSedtran{};
    U_SKEW = USkew{};
    DIFFUSIVE_SEDTRAN = DiffusiveSedtran{};
}

}  // namespace shorvex

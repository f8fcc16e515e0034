// How far across the shore the longshore transport reaches, and the share of
// it that passes a structure whose seaward end stands in the surf zone.  The
// bypassing of a groin (shoreline/groins.cpp), the split at the end of a
// detached breakwater (shoreline/corrections.cpp) and the tip of a
// diffracting groin in the wave stage (driver/wave_stage.cpp) all ask these
// rules, so that the rules cannot differ between the three.
//
// The depth at the structure's end is each caller's own, and the callers do
// not measure it alike.  The two groin rules add the still-water level of the
// record in use (record_water_level) to the profile depth at the tip.  The
// split at a breakwater end takes the profile depth at the breakwater line
// alone: that is the model's rule for the split, in both programs, and a
// water level reaches a breakwater only through a transmission computed from
// it (waves/transmission.cpp).  So with a water-level file the groins' share
// follows the level and the split's does not; without one the level is 0 and
// the three measure alike.
#pragma once

#include <algorithm>
#include <cmath>

#include "state/groups.hpp"

namespace shorvex {

// Depth of longshore transport under a breaker of height H: 1.27 times the
// breaking depth H / GAMMA, GAMMA being the breaker index.
inline r32 longshore_transport_depth(r32 H, r32 GAMMA) { return 1.27f / GAMMA * H; }

// Depth of the equilibrium profile of shape factor A at a distance x seaward
// of the shoreline.
inline r32 profile_depth(r32 A, r32 x) { return A * std::pow(x, 0.667f); }

// Share of the longshore transport, reaching the depth DLT, that runs
// landward of a structure's end at depth d: 1 - d / DLT, none when the end
// stands deeper than DLT, all when it stands above the water (d < 0).  A surf
// zone of 0.01 m or less carries nothing past.
inline r32 share_landward_of(r32 d, r32 DLT) {
    r32 share = DLT > 0.01f ? 1.0f - d / DLT : 0.0f;
    if (d > DLT) share = 0.0f;
    return std::min(share, 1.0f);
}

}  // namespace shorvex

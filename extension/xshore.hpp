// Cross-shore transport and sea-level rise: the cross-shore sand flux at a
// cell wall (wave, current and gravity parts), the sea-level-rise retreat with
// berm lowering and beach-face slope, and the full model's transport step that
// adds both to the longshore phases.
//
// Fluxes are volumes of sand per second per metre of shoreline (m2/s),
// positive onshore; a positive flux moves the shoreline seaward.
#pragma once

#include "shoreline/shoreline.hpp"
#include "state/extension.hpp"

namespace shorvex {

// ---------------------------------------------------------------------------
// Cross-shore flux

// Start-up: the four transport coefficients of the wave and current parts and
// the velocity samples, with one console line of the coefficients.
void PREP_PARAMETERS_VEL_SKW();

// Wave (skewness) part QV and current (undertow) part QC of one wall, from
// wave number k (1/m), height H (m), period T (s), wave angle THETA to the
// shore normal (rad), depth h (m) and longshore current V (m/s).  A wave
// without a positive wave number or period writes one console line with H, T
// and h, gets QV = QC = 0 and the result false.
bool CAL_PHI_R_FOR_UW(r32 k, r32 H, r32 T, r32 THETA, r32 h, r32 V, r64& QV, r64& QC);

// Near-bed orbital velocity at time t of a wave of angular frequency OMEGA,
// phase PHI, nonlinearity R and amplitude U.
r64 UOBTBED(r32 t, r32 OMEGA, r32 PHI, r32 R, r64 U);

// Volume flux of the surface roller of a wave of height H, length L and phase
// speed C.
r32 Q_ROLLER(r32 H, r64 L, r64 C);

// Gravity part QG of wall I from the beach-face slope of the wall, the height
// H, depth h and period T.
void CAL_QDIFFUSIVE(int I, r32 H, r32 h, r32 T, r64& QG);

// Diffusion coefficient of the gravity part.
r32 MU_TDIFFUSIVE(r32 H, r32 h, r32 T);

// The cross-shore flux of wall I of the transport step, from the breaking wave
// of the wall, the breaking angle to the shoreline and the wave-driven current
// that its longshore rate used: PHIXSHFLUX_ALL, PHIONSHOREX and the three
// parts.  Walls switched off or without cross-shore transport are left alone.
void cross_shore_flux_at_wall(int I, r32 HBTOT, r32 KBTOT, r32 TRF, r32 ALPHA_B, r32 VWAVE);

// The same for the walls of a transport step, wall by wall in the order of
// the step: the flux of a queued wall is written, with the same result, once
// finish_cross_shore_fluxes has run (walls are worked out in batches).  What
// the flux depends on is taken when the wall is queued, and a wave without a
// wave number or period has its console line then.
void queue_cross_shore_flux(int I, r32 HBTOT, r32 KBTOT, r32 TRF, r32 ALPHA_B, r32 VWAVE);
void finish_cross_shore_fluxes();

// ---------------------------------------------------------------------------
// Sea-level rise

// The first pass of the step, cell by cell: the depth factor DD (berm lowered
// by the accumulated rise when asked), the retreat YCHANGESLR (of the step and
// of the rise carried to it) and, when asked,
// the beach-face slope; then the slope beyond the last cell and a cleared
// PHIONSHOREX.
void sea_level_rise_pass(CellArray& DD);

// The rise of a step that ran no transport step (calm, or skipped), in
// seconds, is carried to the next transport step, whose retreat and berm
// lowering take it on top of its own step; a negative value takes back a
// step counted twice.
void carry_sea_level_rise(r64 seconds);

// At the end of a run whose last steps ran no transport step: every cell
// retreats by the rise they carried (with the berm lowered and the slopes
// followed as in a transport step), so that a run's shoreline retreats by
// the rise of all its steps.  Nothing to do when no rise is carried.
void retreat_by_carried_rise();

// After the longshore update: every cell retreats by YCHANGESLR, and the cells
// I_XSH_LEFTBC..I_XSH_RIGHTBC move by the mean flux of their two walls.
void shoreline_change_slr_xshore(const CellArray& DD);

// ---------------------------------------------------------------------------
// Transport step

// One transport step with cross-shore transport and sea-level rise: the
// longshore phases of TRANSE with the depth factor of the sea-level-rise pass,
// the cross-shore flux of every wall and the shoreline change from both.
void TRANSE_SLR_XSH(const WallArray& KBTOT, TranseArgs& a, const WallArray& TRF);

}  // namespace shorvex

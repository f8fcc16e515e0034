// Start-up of the extension: the control file, derived values, the arrays of
// the sea-level-rise and cross-shore state, the slope and switch files, the
// Monte Carlo logs and the settings report.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "config/errgen.hpp"
#include "extension/extension.hpp"
#include "extension/xshore.hpp"
#include "extension/files.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

constexpr std::string_view SLOPE_FILE = "slope_x.dat";
constexpr std::string_view SWITCH_FILE = "icrosstran_x.dat";

// The beach-face slopes as start-up left them, and how many values the slope
// file gave (-1: every cell has the control file's constant slope).
Arr<r64, EXT_N1> start_slopes;
int slope_values = -1;

// One free-format read of up to `count` values into a run of elements from
// `name`; it ends at the end of the file (or at a slash: the elements after
// it keep their values).  A value that cannot be read, or an empty value (a
// null repeat included), stops the run naming the file, its line and the
// value (the `place`, cell or wall, it leaves without one): it must not end
// the file early or keep an element's value in silence.  Returns the number
// of values stored.
template <class T, int N>
int read_values(std::string_view name, AllocArr<T, N>& a, int count, const char* place) {
    textio::Stream& s = extension_files::open_existing(textio::Role::Extension, EXT_INPUT_UNIT, name);
    const int n = std::clamp(count, 0, N);
    int filled = 0;
    if (n > 0) {
        const textio::ReadResult r =
            textio::read_file_every_value(s, {std::span<T>(&a(1), static_cast<std::size_t>(n))});
        if (r.status == textio::ReadStatus::Error && r.empty > 0) {
            textio::fail_read_at_line(s, "no value for " + std::string(place) + " " + std::to_string(r.empty) +
                                             " (a slash, not an empty value, ends the values early)");
        }
        if (r.status == textio::ReadStatus::Error) textio::fail_read_at_line(s, r.detail);
        filled = r.filled;
    }
    textio::close_unit(textio::Role::Extension, EXT_INPUT_UNIT);
    return filled;
}

// The matching constants of the Weibull tail: the tail starts at the Rayleigh
// non-exceedance of the threshold and carries the Rayleigh exceedance there.
void weibull_constants() {
    auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    p.PX_WEIBULL = 1.0f - std::exp(-(0.25f * p.PI_WAVES * p.HX_THRESHOLD * p.HX_THRESHOLD));
    p.CW_WEIBULL = (1.0f - p.PX_WEIBULL) /
                   std::exp(-std::pow((p.HX_THRESHOLD - p.B0_WEIBULL) / p.A0_WEIBULL, p.K0_WEIBULL));
    if (p.PX_WEIBULL < 1.0f - p.CW_WEIBULL) p.PX_WEIBULL = 1.0f - p.CW_WEIBULL;
}

void open_shoreline_files() {
    extension_files::open_output(FINAL_SHORELINE_UNIT, "finalshoreline.dat");
    extension_files::open_output(SEAWARD_MOST_UNIT, "seawardMOST.dat");
    extension_files::open_output(LANDWARD_MOST_UNIT, "landwardMOST.dat");
}

void monte_carlo_mode() {
    auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    textio::Sink& con = textio::console();
    if (!p.TURNOFF_MONTECARLO) {
        textio::list(con) << "Monte Carlo Shoreline Simulations = " << p.NRUNS_MONTECARLO << " (Shorvex runs)";
        textio::list(con) << " Wave data interval for Monte Carlo =" << p.WAVE_INTERVAL_MC << " (hr)";
        extension_files::open_output(p.IUNIT_WAVES, "Wave_inputs.dat");
        open_shoreline_files();
        return;
    }
    p.MONTECARLO = false;
    if (!p.RUN_MONTECARLO_BEACHFILL) {
        p.NRUNS_MONTECARLO = 1;
        textio::list(con) << "No Monte Carlo Simulation, read wave data for computation";
        return;
    }
    textio::list(con) << "Beachfill Monte Carlo Simulation";
    open_shoreline_files();
    textio::list(con) << "NMonteCarlo =" << p.NRUNS_MONTECARLO;
}

}  // namespace

void INPUT_WAVEMAKER_PARAMETERS(i32 N1, i32 /*N2*/, std::string_view FILENAME) {
    auto& gp = GROIN_PERM_MODEL;
    auto& rw = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    auto& slr = PARAMETERS_SLR_ONSHORE;
    auto& xs = CROSS_SHORE_SEDTRAN;
    textio::Sink& con = textio::console();

    READ_CNTMCXSH_DATAFILE(FILENAME);
    if (rw.RUN_MONTECARLO_BEACHFILL) extension_files::open_output(FILL_LOG_UNIT, "Randsample_Yadd.dat");

    PREP_PARAMETERS_VEL_SKW();

    const r64 SECONDS_PER_YEAR = static_cast<r64>(31536000.0f);
    slr.SLR_RATE = (slr.SLR_RATE / 1000.0) / SECONDS_PER_YEAR;
    slr.SUBSIDENCE_RATE = (slr.SUBSIDENCE_RATE / 1000.0) / SECONDS_PER_YEAR;
    slr.DEFAULT_ONSHORE_RATE = slr.DEFAULT_ONSHORE_RATE / SECONDS_PER_YEAR;

    slr.Y_INIT0.allocate(0.0f);
    slr.BFSLOPE.allocate(0.0);
    if (std::fabs(slr.BEACHFACE_SLOPE) >= 999.0) {
        textio::list(con) << "Beachface slope is inputed from a file, slope_x.dat";
        slope_values = read_values(SLOPE_FILE, slr.BFSLOPE, N1, "cell");
        textio::list(con) << "Read to the end of sloep_x.dat, number of data=" << slope_values;
    } else {
        slr.BFSLOPE.fill(slr.BEACHFACE_SLOPE);
        slope_values = -1;
        textio::list(con) << "Constant beachface slope=" << slr.BEACHFACE_SLOPE;
    }
    for (int I = 1; I <= EXT_N1; ++I) start_slopes(I) = slr.BFSLOPE(I);
    slr.W_STAR.allocate(1200.0);
    slr.YCHANGESLR.allocate(0.0);

    if (slr.INCLUDE_XSHORE_SED) {
        slr.PHIONSHOREX.allocate(0.0);
        slr.PHIXSHFLUX_ALL.allocate(0.0);
        if (slr.OUTPUT_XSHORE_3PARTS) {
            slr.PHIXSH_QV_CS.allocate(0.0);
            slr.PHIXSH_QC_CS.allocate(0.0);
            slr.PHIXSH_QGAV_CS.allocate(0.0);
        }
        slr.IXSH_PHI_X.allocate(1);
        if (slr.CROSS_SHORE_DOMAIN_VARYING) {
            textio::list(con) << "Control of cross-shore function at each transect is inputed from a file, "
                                 "icrosstran_x.dat";
            const int n = read_values(SWITCH_FILE, slr.IXSH_PHI_X, N1, "wall");
            textio::list(con) << "Read to the end of icrosstran_x.dat, number of data=" << n;
        }
        textio::list(con) << "Cross-shore transport is included!!";
    } else {
        textio::list(con) << "Cross-shore transport is excluded!";
    }

    textio::list(con) << " SLR =" << slr.SLR_RATE * 1000.0 * SECONDS_PER_YEAR << " mm/year";
    textio::list(con) << " Subsidence=" << slr.SUBSIDENCE_RATE * 1000.0 * SECONDS_PER_YEAR << " mm/year";
    textio::list(con) << " Initial Beachface slope= 1:" << 1.0 / slr.BEACHFACE_SLOPE;
    textio::list(con) << " Onshore sed. transport rate Phi=" << slr.DEFAULT_ONSHORE_RATE * SECONDS_PER_YEAR;
    textio::list(con) << " ALFA_phi = " << slr.ALPHA_XSHORE;
    slr.ALPHA_XSHORE = slr.ALPHA_XSHORE / (1.0 - slr.POROSITY);
    textio::list(con) << " ALFA_phi = " << slr.ALPHA_XSHORE;
    if (slr.INCLUDE_XSHORE_SED && !(slr.ALPHA_XSHORE > 0.0)) {
        textio::list(con) << " ERROR: input of alfa_phi is negative";
        textio::stop_run(1);
    }

    if (slr.CHANGE_BERMHEIGHT_BY_SLR) textio::list(con) << "Berm height changes with sea level.";
    if (slr.CHANGE_BEACHFACE_SLOPE) textio::list(con) << " Slope varyies with shoreline change.";
    if (gp.GROIN_BYPASS_MODEL) {
        textio::list(con) << "Permeability Model of Groin";
        textio::list(con) << "H_PERM_MIN, H_PERM_MAX, PERM_MIN";
        textio::list(con) << gp.MIN_WAVEHEIGHT_PERM << gp.MAX_WAVEHEIGHT_PERM << gp.MIN_PERM_RATE;
        // The permeability runs along a line between the two heights.
        if (!(gp.MAX_WAVEHEIGHT_PERM > gp.MIN_WAVEHEIGHT_PERM)) {
            textio::list(con) << " ERROR: MAX_WAVEHEIGHT_PERM must be greater than MIN_WAVEHEIGHT_PERM";
            textio::stop_run(1);
        }
        // It is the permeability of the groins under the lowest waves.
        if (!(gp.MIN_PERM_RATE >= 0.0f && gp.MIN_PERM_RATE <= 1.0f)) {
            textio::list(con) << " ERROR: MIN_PERM_RATE must lie between 0 and 1";
            textio::stop_run(1);
        }
    }

    xs.I_XSH_LEFTBC = 2;
    if (xs.ADD_XSH_LEFTBC) {
        xs.I_XSH_LEFTBC = 1;
        textio::list(con) << "Cross-shore transport moves shoreline at left (id=1) boundary";
    } else {
        textio::list(con) << "Cross-shore transport does not move shoreline at left (id=1) boundary";
    }
    textio::list(con) << " I_XSH_LEFTBC =" << xs.I_XSH_LEFTBC;

    rw.PI_WAVES = 3.1415925f;
    if (rw.WAVE_PDF == 2) weibull_constants();
    monte_carlo_mode();
    connect_random_waves();
}

void check_monte_carlo_run() {
    const auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    textio::Sink& con = textio::console();
    if (p.MONTECARLO && !(p.MEAN_WAVEHEIGHT > 0.0f)) {
        textio::list(con) << " ERROR: random waves need a MEAN_WAVEHEIGHT above 0 (TURNOFF_MONTECARLO F)";
        textio::list(con) << " PLEASE GIVE MEAN_WAVEHEIGHT, OR TURNOFF_MONTECARLO T TO READ THE WAVE FILES";
        textio::stop_run(1);
    }
    // The Weibull tail divides by its scale and raises to its shape.
    if (p.MONTECARLO && p.WAVE_PDF == 2) {
        for (const auto& [key, value] : {std::pair{"A0_WEIBULL", p.A0_WEIBULL}, std::pair{"K0_WEIBULL", p.K0_WEIBULL}}) {
            if (!(value > 0.0f)) {
                textio::list(con) << " ERROR: " + std::string(key) + " must be above 0 with WAVE_PDF 2";
                textio::stop_run(1);
            }
        }
    }
    if ((p.MONTECARLO || p.RUN_MONTECARLO_BEACHFILL) && p.NRUNS_MONTECARLO < 1) {
        textio::list(con) << " ERROR: NRUNS_MONTECARLO must be at least 1 for random waves or beach fills";
        textio::stop_run(1);
    }
    if (p.MONTECARLO) check_random_wave_values();
}

void restore_extension_start_state() {
    auto& slr = PARAMETERS_SLR_ONSHORE;
    slr.T_SLR = 0.0;
    slr.T_SLR_CARRIED = 0.0;
    if (slr.BFSLOPE.allocated()) {
        for (int I = 1; I <= EXT_N1; ++I) slr.BFSLOPE(I) = start_slopes(I);
    }
    for (auto* flux : {&slr.PHIXSHFLUX_ALL, &slr.PHIONSHOREX, &slr.PHIXSH_QV_CS, &slr.PHIXSH_QC_CS,
                       &slr.PHIXSH_QGAV_CS}) {
        if (flux->allocated()) flux->fill(0.0);
    }
    drop_held_fill_lines();
}

void check_beachface_slopes(i32 N, r64 TAN_PHI) {
    const auto& slr = PARAMETERS_SLR_ONSHORE;
    if (!(slr.INCLUDE_XSHORE_SED || slr.CHANGE_BEACHFACE_SLOPE) || !slr.BFSLOPE.allocated()) return;
    // Checked in every realisation, with its print file open.
    textio::Sink& con = textio::stopping_lines();
    const int cells = std::clamp(N, 0, EXT_N2);
    if (slope_values >= 0 && slope_values < cells) {
        textio::list(con) << " ERROR: the beach-face slope file " + std::string(SLOPE_FILE) + " gives" << slope_values
                          << "slopes for" << cells << "cells";
        textio::stop_run(1);
    }
    for (int I = 1; I <= cells; ++I) {
        const r64 slope = slr.BFSLOPE(I);
        if (!(slope > 0.0) || slope == TAN_PHI) {
            textio::list(con) << " ERROR: beach-face slope of cell" << I << "is" << slope
                              << "; a slope must be above 0 and differ from" << TAN_PHI;
            textio::stop_run(1);
        }
    }
}

void ALLOCATE_SHORELINE_VARIABLES_FOR_MC(i32 /*NX*/) {
    // Every array of the extension already holds one element per possible
    // cell or wall from start-up on: nothing is left to size to the grid.
}

}  // namespace shorvex

// One realisation from the reset to its end, and the program around it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "extension/extension.hpp"
#include "driver/results.hpp"
#include "driver/run.hpp"
#include "driver/setup.hpp"
#include "input/input.hpp"
#include "state/extension.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

void setup_fatal(std::initializer_list<std::string_view> lines, std::string_view summary) {
    // A refused set-up writes no file: the console is where the lines are read.
    for (std::string_view line : lines) {
        if (line.empty()) {
            textio::list(print_file_and_console());
        } else {
            textio::list(print_file_and_console()) << line;
        }
    }
    ERRGEN(summary);
}

void setup_warning(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) textio::list(print_file()) << line;
    textio::list(print_file());
}

namespace {

using textio::list;

// Every realisation starts from the same state.
void reset_realisation() {
    reset_state();
    reset_driver_state();
    reset_wave_statistics();
    reset_transmission();
    // Trapping behind breakwaters is found anew in every realisation.
    auto& spd = a2spd;
    spd.ITRAP.fill(0);
    // Every accumulator of a realisation starts from zero, as in the first.
    for (auto* sums : {&spd.BFVOLPOS, &spd.BFVOLNEG, &spd.BPVOLPOS, &spd.BPVOLNEG, &spd.BGVOLNEG}) sums->fill(0.0);
    for (auto* sums : {&spd.VDREDSUMNEG, &spd.VDREDSUMPOS, &spd.VINSUM, &spd.VUTSUM, &spd.VIELSUM, &spd.VIERSUM,
                       &spd.VICLSUM, &spd.VICRSUM, &spd.VUTRSUM, &spd.VUTLSUM}) {
        sums->fill(0.0);
    }
    for (auto* rates : {&spd.QIEL, &spd.QIER, &spd.QEBL, &spd.QEBR, &spd.QBAL, &spd.QBAR, &spd.QOUTL, &spd.QOUTR,
                        &spd.QQFE, &spd.QQCE, &spd.QICL, &spd.QICR}) {
        rates->fill(0.0f);
    }
    // A virtual shoreline across an inlet that the last realisation derived
    // is no given position: this one derives it again (or reads it again).
    spd.YINLL.fill(0.0f);
    spd.YINLR.fill(0.0f);
    a2other.NOFFWAV = 0;
    std::string title = "Shorvex Model Execution";
    title.resize(80, ' ');
    list(textio::console()) << title;
}

// The cross-shore values that depend on the grid.
void cross_shore_setup() {
    if (is_v1()) return;
    auto& xs = PARAMETERS_SLR_ONSHORE;
    auto& cs = CROSS_SHORE_SEDTRAN;
    const int N = a2spd.NX;
    // Every realisation starts from the slopes of start-up.
    restore_extension_start_state();
    check_beachface_slopes(N, U_SKEW.TAN_PHI);
    if (xs.INCLUDE_XSHORE_SED) {
        cs.I_XSH_RIGHTBC = N - 1;
        if (cs.ADD_XSH_RIGHTBC) {
            cs.I_XSH_RIGHTBC = N;
            list(textio::console()) << "Xshore tran. moves shoreline at right end";
        } else {
            list(textio::console()) << "Xshore tran. does not move shoreline at right end";
        }
        list(textio::console()) << " I_XSH_RIGHTBC =" << cs.I_XSH_RIGHTBC;
    }
    if (xs.CHANGE_BEACHFACE_SLOPE && xs.BFSLOPE.allocated() && xs.W_STAR.allocated()) {
        list(textio::console()) << " Slope varyies with shoreline change.";
        for (int i = 1; i <= N; ++i) xs.W_STAR(i) = static_cast<double>(a2cfg.DCLOS(i)) / xs.BFSLOPE(i);
        // On a one-cell grid the middle cell is cell 1.
        list(textio::console()) << "Width of active profile (m)=" << xs.W_STAR(N / 2 > 0 ? N / 2 : 1);
    }
}

// Sea-level rise and subsidence move the shoreline only in the transport step
// with cross-shore transport: a rate given without it is echoed at start-up
// and would otherwise do nothing unannounced.
void sea_level_rise_warning() {
    const auto& xs = PARAMETERS_SLR_ONSHORE;
    if (is_v1() || xs.INCLUDE_XSHORE_SED || (xs.SLR_RATE == 0.0 && xs.SUBSIDENCE_RATE == 0.0)) return;
    const char* first = " WARNING. SEA-LEVEL RISE (SLR_RATE, SUBSIDENCE_RATE) ACTS ONLY WITH";
    const char* second = " INCLUDE_XSHORE_SED T IN THE CONTROL FILE: IT MOVES NO SHORELINE IN THIS RUN.";
    list(textio::console()) << first;
    list(textio::console()) << second;
    setup_warning({first, second});
}

// The end of a realisation: closing lines, files closed and wave files
// rewound so that the next realisation reads every input from its start.
void end_of_realisation(bool budget_written) {
    textio::Sink& prt = print_file();
    if (budget_written) budget_report_closing();
    list(prt);
    const r64 fyd3 = static_cast<r64>(a2cfg.FYD) * a2cfg.FYD * a2cfg.FYD;
    textio::Record total;
    total.a(" ").a("CALCULATED TOTAL VOLUMETRIC CHANGE = ").e(14, 4, drv.VOLTOT / fyd3);
    if (a2cfg.IUNITSYS == 1) total.a(" (M3)");
    if (a2cfg.IUNITSYS == 2) total.a(" (YARDS3)");
    if (a2cfg.IUNITSYS == 1 || a2cfg.IUNITSYS == 2) total.write_to(prt);
    list(textio::console()) << "<<<Simulation finished>>>";
    list(prt) << " SIGN CONVENTION:  EROSION (-), ACCRETION (+)";

    using textio::Role;
    textio::close_unit(Role::Print, a2cfg.U_PRT);
    textio::close_unit(Role::Result, a2cfg.U_MQN);
    if (is_v1()) return;
    textio::close_unit(Role::InitialShoreline, a2cfg.U_SHOINI);
    textio::close_unit(Role::Result, a2cfg.U_OFF);
    textio::close_unit(Role::CellSpacing, a2cfg.U_DX);
    textio::close_unit(Role::RegionalContour, regional_contour_unit());
    if (a2dwl.NWL > 0) textio::close_unit(Role::WaterLevel, a2cfg.U_WL);
    // The wave units end at the last station's, as after reading its file.
    const int stations = std::min<int>(a2xrw.NWFIL, MAXWALL);
    if (stations >= 1) {
        if (a2osw.NWAVREC != 0) {
            a2cfg.U_WAV2 = 200 + stations;
        } else {
            a2cfg.U_WAV1 = 100 + stations;
        }
    }
    // Wave files, tidal currents and every other input still open.
    textio::rewind_inputs();
}

void run_realisation(std::string_view cfgfile, bool reset_done) {
    const auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    if (!is_v1() && (mc.RUN_MONTECARLO_BEACHFILL || mc.MONTECARLO)) {
        list(textio::console()) << "IMonteCarlo =" << mc.IMONTECARLO << " TOTAL SIMJULATIONS=" << mc.NRUNS_MONTECARLO;
        textio::Record header;
        header.a(" ").i(6, mc.IMONTECARLO).i(6, mc.NRUNS_MONTECARLO);
        const int log_unit = mc.RUN_MONTECARLO_BEACHFILL ? 99 : mc.IUNIT_WAVES;
        if (textio::Stream* log = textio::unit(textio::Role::Extension, log_unit)) header.write_to(*log);
    }
    if (!reset_done) reset_realisation();
    if (!INPUT(cfgfile, drv.in)) textio::stop_run(1);
    open_cell_spacing_file();
    // The budget report at the end reads its cells and walls whichever way
    // the set-up goes, so they are checked first.
    check_budget_lists();
    cross_shore_setup();
    read_cell_files();
    regional_angles();
    if (forcing_setup()) {
        banner_and_echo();
        sea_level_rise_warning();
        structures_relative_to_contour();
        open_result_files();
        boundary_flags_and_groin_codes();
        inlet_setup();
        shoreline_setup();
        setup_checks();
        structure_tables();
        const auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
        if (!is_v1() && mc.MONTECARLO && mc.IMONTECARLO == 1) {
            list(textio::console()) << " NX = " << a2spd.NX;
            ALLOCATE_SHORELINE_VARIABLES_FOR_MC(a2spd.NX);
        }
        // Every output is open, checked against the inputs and each other and
        // locked, and every value and input has been accepted: only now are
        // they emptied and written, so that a refused run leaves the files of
        // an earlier one as they were.
        textio::release_outputs();
        drv.NTRANSEVAL = 0;
        list(textio::console()) << "Time Simulation begins ...";
        if (a2err.IERR != 1) run_time_loop();
    }
    textio::release_outputs();
    final_reports();
    run_statistics();
    const bool budget_written = sediment_budget_report();
    end_of_realisation(budget_written);
    // A run that the model stopped (a diffraction coefficient that does not
    // converge) has written its reports up to the stop; it is not a complete
    // run.
    if (a2err.IERR == 1) textio::stop_run(1);
}

// Every file is written out and closed before the run says it is complete:
// a file whose last records could not be written makes it a failed run, one
// that a signal cut short an interrupted run.
int end_of_run(std::string_view completed) {
    stop_if_interrupted();
    if (!textio::close_all()) {
        stop_if_interrupted();
        textio::stop_run(2);
    }
    list(textio::console()) << completed;
    std::fflush(stdout);
    return 0;
}

}  // namespace

int run_model(int argc, const char* const* argv) {
    catch_interruptions();
    textio::hold_outputs();
    const bool v1 = is_v1();
    // Release 1.1 resets before it looks at the command line.
    if (v1) reset_realisation();
    if (argc != 2) {
        list(textio::console()) << "Please include a valid Shorvex configuration " << "file on the command line.";
        textio::stop_run(1);
    }
    const std::string cfgfile = argv[1];
    if (!textio::file_exists(cfgfile)) {
        std::string name = cfgfile;
        if (name.size() < 256) name.resize(256, ' ');
        textio::console().put_record(" --> Cannot find the input file= " + name);
        // A missing input, like every other: its name and the reason.
        textio::fail_open(cfgfile, textio::open_failure_reason());
    }

    if (v1) {
        // Release 1.1 reads no control file, but the full model reads the one
        // beside the configuration: no output of this run may replace it.
        textio::guard_from_outputs(textio::Role::Control, CONTROL_UNIT, control_file_name(cfgfile));
        run_realisation(cfgfile, true);
        return end_of_run("Model run completed");
    }

    std::string control;
    CREATE_CNTMCXSH_FILENAME(cfgfile, control);
    list(textio::console()) << "Read parameters for random wave makers";
    INPUT_WAVEMAKER_PARAMETERS(EXT_N1, EXT_N2, control);
    check_monte_carlo_run();
    auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    const i32 count = mc.NRUNS_MONTECARLO;
    for (mc.IMONTECARLO = 1; mc.IMONTECARLO <= count; ++mc.IMONTECARLO) {
        run_realisation(cfgfile, false);
        stop_if_interrupted();
    }

    using textio::Role;
    textio::close_unit(Role::Extension, mc.IUNIT_WAVES);
    for (int u : {945, 946, 947}) textio::close_unit(Role::Extension, u);
    const auto& xs = PARAMETERS_SLR_ONSHORE;
    if (xs.INCLUDE_XSHORE_SED) {
        textio::close_unit(Role::Result, U_XSH);
        textio::close_unit(Role::Result, U_WVO);
        if (xs.OUTPUT_XSHORE_3PARTS) {
            for (int u : {U_XSHQW, U_XSHQC, U_XSHQD}) textio::close_unit(Role::Result, u);
        }
        textio::close_unit(Role::Result, U_BFSLP);
    }
    textio::close_unit(Role::Result, U_HSO);
    if (a2spd.NDB > 0) textio::close_unit(Role::Result, U_KTV);
    return end_of_run("Shorvex run completed");
}

}  // namespace shorvex

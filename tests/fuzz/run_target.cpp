// Whole runs: a small straight beach whose configuration (and control file)
// the input extends, run by either program as a user runs it, from the
// command line through the last report.
//
// The input: a first line naming the program ("v1" for release 1.1, anything
// else the full model), then lines appended to the configuration; after a
// line "--" the rest is appended to the control file.  A later line of a
// scalar key wins, so the input's values take the place of the beach's, and
// every data file the input may name for a key is there: regional contour,
// cell widths, dated waves, water levels, tidal currents, beach-face slopes
// and cross-shore switches.
//
// A run whose values are accepted but would take long (a small step over a
// long run, many realisations) is not taken: before the run, the
// configuration is read and prepared as the run will do it, and its planned
// work decides.  Refusals of the reading end the input there, as they end
// the run.
#include <csignal>
#include <string>
#include <string_view>

#include "config/reader_memory.hpp"
#include "driver/run.hpp"
#include "extension/extension.hpp"
#include "input/input.hpp"
#include "state/extension.hpp"
#include "tests/fuzz/harness.hpp"
#include "textio/streams.hpp"

namespace shorvex::fuzz {

namespace {

constexpr int kCells = 12;

const char* const kConfig =
    "SHORVEX:\n"
    "TITLE: Whole-run fuzzing\n"
    "INIFILE: case.shi\n"
    "PRFILE: case.prt\n"
    "NUMWAVES: 1\n"
    "WAVEID: 6 10.0 0 case.wav\n"
    "NX: 12\n"
    "DX: 50\n"
    "SIMDATS: 20000101\n"
    "SIMDATE: 20000105\n"
    "DT: 6\n"
    "DTSAVE: 24\n"
    "PRDATE: 20000103\n"
    "K1: 0.5\n"
    "K2: 0.25\n"
    "SHVUNITS: (m)\n"
    "WAVUNITS: (m)\n"
    "D50: 0.3\n"
    "BERMHT: 1.5\n"
    "DCLOS: 8\n";

// Four header records, then the values ten to a line.
std::string cell_values(int n, double first, double step) {
    std::string text = "header 1\nheader 2\nheader 3\nheader 4\n";
    for (int i = 0; i < n; ++i) {
        text += std::to_string(first + step * i) + (i % 10 == 9 || i == n - 1 ? "\n" : " ");
    }
    return text;
}

// Records every `hours` hours over the five days of the beach's run and a day
// beyond, `value` after the date and the clock time.
std::string dated(int hours, const std::string& value) {
    std::string text;
    for (int h = 0; h <= 6 * 24; h += hours) {
        const int day = 1 + h / 24;
        const int clock = (h % 24) * 100;
        text += std::to_string(20000100 + day) + " " + std::string(clock < 1000 ? "0" : "") +
                (clock < 100 ? "00" : "") + std::to_string(clock) + " " + value + "\n";
    }
    return text;
}

void write_case(std::string_view config_lines, std::string_view control_lines) {
    write_file("case.cfg", std::string(kConfig) + std::string(config_lines));
    write_file("case.cntmcxsh", "TURNOFF_MONTECARLO T\n" + std::string(control_lines));
    write_file("case.shi", cell_values(kCells, 100.0, 0.0));
    write_file("case.reg", cell_values(kCells, 0.0, 2.0));
    write_file("case.dx", cell_values(kCells + 1, 50.0, 0.0));
    write_file("case.wav", "1.2 8.0 15.0\n");
    write_file("dated.wav", dated(6, "1.0 8.0 10.0"));
    write_file("levels.dat", dated(6, "0.5"));
    write_file("tide.tid", dated(1, "0.2"));
    write_file("slope_x.dat", "13*0.05\n");
    write_file("icrosstran_x.dat", "1 1 1 1 1 1 1 1 1 1 1 1 1\n");
}

// Every group back to its state at program start, as before the run.
void program_start() {
    reset_state();
    reset_extension_groups();
    static const CfgReaderMemory fresh{};
    cfgmem = fresh;
    uniform_stream() = UniformStream{};
    textio::close_all();
}

// The largest number of wall-steps (walls times steps times realisations)
// and of steps taken: a run of that size ends well within the harness's time.
constexpr double kWork = 100000.0;
constexpr double kSteps = 10000.0;

// Reads and prepares the configuration as the run will, and the control file
// of the full model; false when the planned work is too large.
bool small_enough(Release release) {
    InputArgs a;
    a.reset();
    if (!INPUT("case.cfg", a)) return true;  // the run stops at the same place
    const double hours = a.SIMDTE > a.SIMDTS ? a.NDAYS * 24.0 : static_cast<double>(a.NTS) * a2cfg.DT;
    double steps = static_cast<double>(a.NTS);
    if (a.step.DTADAPT == 1) steps = hours / a.step.DTMIN;
    double realisations = 1.0;
    if (release == Release::Full) {
        textio::close_all();
        READ_CNTMCXSH_DATAFILE("case.cntmcxsh");
        const auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
        if (!mc.TURNOFF_MONTECARLO || mc.RUN_MONTECARLO_BEACHFILL) realisations = mc.NRUNS_MONTECARLO;
    }
    return steps * (a2spd.NX + 1.0) * realisations <= kWork && steps * realisations <= kSteps;
}

// The run installs its own handlers of SIGINT and SIGTERM; those of the
// fuzzer come back after it.
class KeepSignals {
public:
    KeepSignals() {
        sigaction(SIGINT, nullptr, &int_);
        sigaction(SIGTERM, nullptr, &term_);
    }
    ~KeepSignals() {
        sigaction(SIGINT, &int_, nullptr);
        sigaction(SIGTERM, &term_, nullptr);
    }
    KeepSignals(const KeepSignals&) = delete;
    KeepSignals& operator=(const KeepSignals&) = delete;

private:
    struct sigaction int_ {};
    struct sigaction term_ {};
};

}  // namespace

int fuzz_input(std::string_view data) {
    if (!names_stay_here(data)) return -1;
    const std::size_t first_end = data.find('\n');
    const std::string_view program = data.substr(0, first_end);
    std::string_view rest = first_end == std::string_view::npos ? std::string_view() : data.substr(first_end + 1);
    std::string_view control;
    if (rest.starts_with("--\n")) {
        control = rest.substr(3);
        rest = {};
    } else if (const std::size_t split = rest.find("\n--\n"); split != std::string_view::npos) {
        control = rest.substr(split + 4);
        rest = rest.substr(0, split + 1);
    }
    const Release release = program == "v1" ? Release::V1 : Release::Full;
    write_case(rest, control);

    program_start();
    set_release(release);
    if (!small_enough(release)) return -1;
    program_start();
    set_release(release);
    KeepSignals keep;
    const char* const argv[] = {release == Release::V1 ? "shorvex_v1" : "shorvex_xmc", "case.cfg"};
    run_model(2, argv);
    return 0;
}

}  // namespace shorvex::fuzz

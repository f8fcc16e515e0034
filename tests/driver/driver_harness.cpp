#include "tests/driver/driver_harness.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include "driver/loop.hpp"
#include "driver/run.hpp"
#include "driver/state.hpp"
#include "extension/extension.hpp"
#include "input/forcing.hpp"
#include "input/input.hpp"
#include "state/extension.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/support/child.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex::testing {

std::string cell_file(const std::vector<double>& values) {
    std::ostringstream out;
    out << "cell value file\nsecond header\nthird header\nfourth header\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << values[i] << ((i % 10 == 9 || i + 1 == values.size()) ? "\n" : " ");
    }
    return out.str();
}

std::string cell_file(int n, double value) {
    return cell_file(std::vector<double>(static_cast<std::size_t>(n), value));
}

std::string driver_config(int n, const std::string& extra, std::initializer_list<std::string_view> drop) {
    // The reading fixture with a short run, so that a whole run stays quick.
    return minimal_without(drop, "NX: " + std::to_string(n) + "\nSIMDATE: 20000102\n" + extra);
}

Files beach_files(int n) { return {{"beach.shi", cell_file(n, 100.0)}, {"beach.wav", "1.0 8.0 0.0\n"}}; }

std::string read_file(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool file_exists_here(const std::string& name) { return std::filesystem::exists(name); }

void fresh_process_state() {
    // Every member as at load time: the members that no reset touches (the
    // switches the reader does not default, such as IREG) hold nothing of an
    // earlier test.  Rebuilt in place: the groups are too large for the stack.
#define SHORVEX_FRESH_GROUP(Type, instance, table) \
    instance.~Type();                              \
    new (&instance) Type();
    SHORVEX_GROUPS(SHORVEX_FRESH_GROUP)
#undef SHORVEX_FRESH_GROUP
    reset_extension_groups();
    reset_driver_state();
    // The random stream at its load state and no random waves connected, so
    // that a run draws what a fresh execution draws.
    uniform_stream() = UniformStream{};
    set_random_waves(nullptr, nullptr);
}

DriverRun run_stopping(const std::function<void()>& body) {
    const ChildResult r = run_in_child(body);
    return {r.out, r.exit_code};
}

DriverRun run_program(Release release, const std::vector<std::string>& args) {
    return run_stopping([&] {
        set_release(release);
        fresh_process_state();
        std::vector<const char*> argv{"shorvex"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::exit(run_model(static_cast<int>(argv.size()), argv.data()));
    });
}

namespace {
void write_files(const Files& files) {
    for (const auto& [name, content] : files) {
        std::ofstream f(name, std::ios::binary);
        f << content;
    }
}
}  // namespace

DriverRun run_case(const std::string& config, const Files& files, Release release) {
    write_files(files);
    write_files({{"case.cfg", config}});
    return run_program(release, {"case.cfg"});
}

namespace {
ConsoleCapture* active_capture = nullptr;

// A phase that ends the process while the console is captured would end the
// test silently: give back what it wrote, on standard error.
void report_capture_at_exit() {
    if (!active_capture) return;
    const std::string text = active_capture->take();
    std::fprintf(stderr, "The process ended inside a captured set-up phase; its console:\n%s", text.c_str());
}
}  // namespace

ConsoleCapture::ConsoleCapture() {
    static const bool registered = std::atexit(report_capture_at_exit) == 0;
    (void)registered;
    std::fflush(stdout);
    file_ = std::tmpfile();
    saved_ = dup(STDOUT_FILENO);
    if (file_ && saved_ >= 0) dup2(fileno(file_), STDOUT_FILENO);
    active_capture = this;
}

ConsoleCapture::~ConsoleCapture() { take(); }

std::string ConsoleCapture::take() {
    if (active_capture == this) active_capture = nullptr;
    if (!file_) return text_;
    std::fflush(stdout);
    if (saved_ >= 0) {
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::rewind(file_);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) text_.append(buf, n);
    std::fclose(file_);
    file_ = nullptr;
    return text_;
}

Realisation::Realisation(const std::string& config, const Files& files, Release release) {
    set_release(release);
    fresh_process_state();
    // The full model as its control file sets it for a run without random
    // waves; a test of the Monte Carlo paths switches them on.
    PARAMETERS_FOR_MAKING_RANDOM_WAVES.MONTECARLO = false;
    write_files(files);
    write_files({{"case.cfg", config}});
}

Realisation::~Realisation() {
    textio::close_all();
    set_release(Release::Full);
}

bool Realisation::run_phases(Phase last) {
    static const std::function<bool()> phases[] = {
        [] {
            // What every realisation starts from, then the configuration.
            reset_state();
            reset_driver_state();
            reset_wave_statistics();
            a2spd.ITRAP.fill(0);
            return INPUT("case.cfg", drv.in);
        },
        [] { return read_cell_files(), true; },
        [] { return regional_angles(), true; },
        [] { return forcing_setup(); },
        [] { return banner_and_echo(), true; },
        [] { return structures_relative_to_contour(), true; },
        [] { return open_result_files(), true; },
        [] { return boundary_flags_and_groin_codes(), true; },
        [] { return inlet_setup(), true; },
        [] { return shoreline_setup(), true; },
        [] { return setup_checks(), true; },
        [] { return structure_tables(), true; },
    };
    bool ok = true;
    while (ok && next_ <= static_cast<int>(last)) ok = phases[next_++]();
    return ok;
}

bool Realisation::to(Phase last) {
    ConsoleCapture capture;
    const bool ok = run_phases(last);
    console_ += capture.take();
    return ok;
}

DriverRun Realisation::stopping_to(Phase last) {
    // Input preparation runs here, so that the print file is open in this
    // process too.
    if (next_ == 0) to(Phase::Input);
    return run_stopping([&] { run_phases(last); });
}

std::string Realisation::print() {
    textio::Stream* s = textio::unit(textio::Role::Print, a2cfg.U_PRT);
    if (!s) return "";
    s->flush();
    return read_file(s->name());
}

std::string line(const std::string& text) { return " " + text + "\n"; }

}  // namespace shorvex::testing

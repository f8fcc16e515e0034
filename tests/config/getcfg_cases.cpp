/*
 * Shared fixtures of the reader tests: the minimal configuration and its console lines, builders
 * of expected notice and error lines, and table runners that read each row in a fresh scratch
 * folder. The runners check either one dump item or a stop's console. run_reading adds the open
 * streams to every realisation's dump. dump_section and dump_lines cut a combined dump down to one
 * realisation and then one item, which the tests compare with hand-written lines.
 */
#include "tests/config/getcfg_cases.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/getcfg.hpp"
#include "tests/support/scratch.hpp"
#include "textio/streams.hpp"

namespace shorvex::testing {

// Each key appears once, so minimal_without can drop a key's line by its prefix alone.
const std::string kMinimal =
    "SHORVEX:\n"
    "TITLE: Straight beach\n"
    "INIFILE: beach.shi\n"
    "PRFILE: beach.prt\n"
    "NUMWAVES: 1\n"
    "WAVEID: 1 10.0 0 beach.wav\n"
    "NX: 20\n"
    "DX: 50\n"
    "SIMDATS: 20000101\n"
    "SIMDATE: 20010101\n"
    "DT: 3\n"
    "DTSAVE: 24\n"
    "K1: 0.5\n"
    "K2: 0.25\n"
    "SHVUNITS: (m)\n"
    "D50: 0.3\n"
    "BERMHT: 1.5\n"
    "DCLOS: 8\n";

const std::string kMinimalReading =
    " Reading CONFIGFILE: case.cfg\n"
    " Simulation Title: Straight beach\n"
    " Reading Initial Shoreline: beach.shi\n"
    " Opening Wave Input File: beach.wav\n";

std::string notice(std::string_view text) {
    std::string line(" ");
    line.append(text);
    // One blank plus 73 characters makes 74, and a longer text is cut. "No IK1END specified. K1 is
    // constant alongshore" has 46 characters and gets 27 blanks.
    line.resize(74, ' ');
    return line + "\n";
}

std::string constant_notices() {
    return notice("No IK1END specified. K1 is constant alongshore") +
           notice("No IK2END specified. K2 is constant alongshore") +
           notice("No IHAMPEND specified. HAMP is constant alongshore") +
           notice("No ITHETAAMPEND specified. THETAAMP is constant alongshore") +
           notice("No ITHETADELEND specified. THETADEL is constant alongshore") +
           notice("No IBERMHTEND specified. BERMHT is constant alongshore") +
           notice("No IDCLOSEND specified. DCLOS is constant alongshore");
}

std::string error_line(std::string_view message) {
    std::string line = "ERROR: " + std::string(message);
    // resize both pads and cuts, so a message longer than 73 characters loses its end, as the
    // error-stop test expects.
    line.resize(80, ' ');
    return line + "\n";
}

std::string file_error_line(std::string_view message, std::string_view name, std::string_view reason) {
    std::string line = "ERROR: " + std::string(message) + " " + std::string(name) + ": " + std::string(reason);
    // Unlike error_line, a line already past 80 columns keeps its full length.
    if (line.size() < 80) line.resize(80, ' ');
    return line + "\n";
}

std::string minimal_without(std::initializer_list<std::string_view> keys, const std::string& extra) {
    std::istringstream in(kMinimal);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        bool drop = false;
        // The colon is part of the match, so dropping "DT" keeps the "DTSAVE" line.
        for (std::string_view key : keys) drop = drop || line.starts_with(std::string(key) + ":");
        if (!drop) out += line + "\n";
    }
    return out + extra;
}

std::string repeat(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\n";
    return out;
}

namespace {

// The streams the registry holds open, by role and unit.
void dump_streams(std::ostream& out) {
    using textio::Role;
    struct Named {
        Role role;
        const char* name;
    };
    static const Named roles[] = {
        {Role::Config, "Config"},
        {Role::Print, "Print"},
        {Role::InitialShoreline, "InitialShoreline"},
        {Role::RegionalContour, "RegionalContour"},
        {Role::CellSpacing, "CellSpacing"},
        {Role::WaveConstant, "WaveConstant"},
        {Role::WaveDated, "WaveDated"},
        {Role::WaterLevel, "WaterLevel"},
        {Role::TidalCurrent, "TidalCurrent"},
        {Role::BypassEvents, "BypassEvents"},
        {Role::Result, "Result"},
        {Role::InletVolume, "InletVolume"},
        {Role::Nesting, "Nesting"},
        {Role::Control, "Control"},
        {Role::Extension, "Extension"},
    };
    // The highest unit of the reader is that of the last tidal-current station.
    constexpr int kLastUnit = 600 + MAXWALL;
    for (const Named& r : roles) {
        for (int u = 0; u <= kLastUnit; ++u) {
            if (const textio::Stream* s = textio::unit(r.role, u)) {
                out << "stream." << r.name << "(" << u << ") = \"" << s->name() << "\"\n";
            }
        }
    }
}

}  // namespace

void expect_items(const std::vector<ItemRow>& rows) {
    for (const ItemRow& r : rows) {
        SCOPED_TRACE(r.lines);
        // A fresh folder per row keeps the files one reading writes or opens away from the next
        // row.
        ScratchDir dir;
        const auto run = run_config(kMinimal + r.lines);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(dump_value(run.dump, r.item), r.value);
    }
}

void expect_stops(const std::vector<StopRow>& rows, int status) {
    for (const StopRow& r : rows) {
        SCOPED_TRACE(r.config);
        ScratchDir dir;
        const auto run = run_config(r.config);
        EXPECT_EQ(run.exit_code, status);
        // The console is compared whole, so any extra notice fails the row.
        EXPECT_EQ(run.console, kMinimalReading + r.console);
    }
}

ConfigRun run_reading(const std::string& config, int realisations, bool v1, const std::string& path) {
    // The reader reads `path`, which must already hold the configuration; only a path other than
    // case.cfg is written here.
    if (path != "case.cfg") {
        std::ofstream f(path, std::ios::binary);
        f << config;
    }
    return run_config_at(config, realisations, v1, path, dump_streams);
}

std::string dump_section(const std::string& dump, int realisation) {
    const std::string head = "=== realisation " + std::to_string(realisation) + "\n";
    std::size_t from = dump.find(head);
    // A missing heading yields "", so dump_lines then finds no line.
    if (from == std::string::npos) return "";
    from += head.size();
    // The section ends at the next heading, or at the end of the dump for the last realisation.
    const std::size_t to = dump.find("=== realisation", from);
    return dump.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string dump_lines(const std::string& dump, const std::string& name, int realisation) {
    std::istringstream in(dump_section(dump, realisation));
    std::string lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(name)) continue;
        const std::string_view rest = std::string_view(line).substr(name.size());
        // Requiring " = " or "(" after the name keeps "a2spd.ISWBEG" from also taking
        // "a2spd.ISWBEGCELLS(1)", while still taking lines such as "a2spd.IMOR(1,*)(1)".
        if (rest.starts_with(" = ") || rest.starts_with("(")) lines += line + "\n";
    }
    return lines;
}

}  // namespace shorvex::testing

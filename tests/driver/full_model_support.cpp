/*
 * Writes a case's files into the current folder and runs the full model on them in a child
 * process, then gives the tests readers for what the run leaves. run_full_then stores the control
 * text and the configuration under fixed names before the child starts. The block readers group
 * each line under the last header seen and differ only in the header test they pass. numbers turns
 * a line into values, which block_values and record_values build on.
 */
#include "tests/driver/full_model_support.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "driver/run.hpp"

namespace shorvex::testing {

DriverRun run_full(const std::string& config, Files files, const std::string& control) {
    return run_full_then(config, std::move(files), control, [] {});
}

DriverRun run_full_then(const std::string& config, Files files, const std::string& control,
                        const std::function<void()>& after) {
    // Assigned after the caller's files are taken, so these two replace any entries of the same
    // names in `files`.
    files["case.cntmcxsh"] = control;
    files["case.cfg"] = config;
    for (const auto& [name, content] : files) {
        std::ofstream f(name, std::ios::binary);
        f << content;
    }
    return run_stopping([&] {
        set_release(Release::Full);
        fresh_process_state();
        const char* argv[] = {"shorvex_xmc", "case.cfg"};
        // argv names case.cfg, the name the configuration was just written under.
        const int status = run_model(2, argv);
        // Runs after run_model returns, so `after` sees the state the run left; the child's exit
        // status stays the model's status.
        after();
        std::fflush(stdout);
        std::exit(status);
    });
}

const std::string kRandomWaves =
    "MEAN_WAVEHEIGHT 1.0\nMIN_WAVEHEIGHT 0.2\nMAX_WAVEHEIGHT 3.0\n"
    "MEAN_ANGLE 10\nSTD_ANGLE 10\nMAX_WAVEANGLE 45\nWAVE_INTERVAL_MC 3\n";

const std::string kFirstDayFill = "BFDATS: 20000101\nBFDATE: 20000102\nIBFS: 8\nIBFE: 12\nYADD: 10\n";

Files salient_files(int n) {
    std::vector<double> y(static_cast<std::size_t>(n), 100.0);
    // With n = 20, indices 7 to 11 (cells 8 to 12) become 130; with n = 10 only cells 8 to 10,
    // since the bound i <= n keeps the index inside the vector.
    for (int i = 8; i <= 12 && i <= n; ++i) y[static_cast<std::size_t>(i - 1)] = 130.0;
    Files files = beach_files(n);
    files["beach.shi"] = cell_file(y);
    return files;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes past the end of each match, so overlaps are not counted: "aa" occurs once
    // in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::vector<double> numbers(const std::string& line) {
    std::vector<double> out;
    std::istringstream in(line);
    // strtod with no end pointer gives 0.0 for an item that is not a number, and that 0.0 is still
    // added.
    for (std::string item; in >> item;) out.push_back(std::strtod(item.c_str(), nullptr));
    return out;
}

namespace {

template <class IsHeader>
std::vector<Block> blocks(const std::string& text, IsHeader is_header) {
    std::vector<Block> out;
    for (const std::string& line : lines_of(text)) {
        // The first line always opens a block, even if it is no header, so no line is dropped.
        if (is_header(line) || out.empty()) {
            out.push_back({line, {}});
        } else {
            out.back().lines.push_back(line);
        }
    }
    return out;
}

// A blank, then `count` integers right-justified in six columns.
bool integer_header(const std::string& line, int count) {
    // For count 2 the line must be 13 characters long. Each six-character field needs a non-blank,
    // then digits, with a minus allowed only as its first non-blank.
    if (line.size() != static_cast<std::size_t>(1 + 6 * count) || line[0] != ' ') return false;
    for (int k = 0; k < count; ++k) {
        const std::string field = line.substr(static_cast<std::size_t>(1 + 6 * k), 6);
        const std::size_t first = field.find_first_not_of(' ');
        if (first == std::string::npos) return false;
        for (std::size_t i = first; i < field.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(field[i])) && !(i == first && field[i] == '-')) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<Block> result_blocks(const std::string& text) {
    return blocks(text, [](const std::string& line) {
        // Only a line of at least eight characters whose first eight are all digits counts as a
        // record.
        if (line.size() < 8) return true;
        for (int i = 0; i < 8; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(line[static_cast<std::size_t>(i)]))) return true;
        }
        return false;
    });
}

std::vector<Block> log_blocks(const std::string& text) {
    return blocks(text, [](const std::string& line) { return integer_header(line, 2); });
}

std::vector<Block> shoreline_blocks(const std::string& text) {
    return blocks(text, [](const std::string& line) { return integer_header(line, 3); });
}

std::vector<double> block_values(const Block& block) {
    std::vector<double> out;
    for (const std::string& line : block.lines) {
        const std::vector<double> v = numbers(line);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

// Skips the eight-character date; a record shorter than eight characters makes substr throw
// std::out_of_range.
std::vector<double> record_values(const std::string& record) { return numbers(record.substr(8)); }

Files folder_files() {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        // The iterator does not descend into subfolders, so only files directly in the folder are
        // read, each keyed by its bare file name.
        if (e.is_regular_file()) files[e.path().filename().string()] = read_file(e.path().string());
    }
    return files;
}

}  // namespace shorvex::testing

// Outputs never harm inputs: no output is emptied or written when it is the
// same file as the configuration, the control file, an input or another
// output; a refused run leaves every file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/apps/programs.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using namespace apps_testing;

// Every file of the current folder with its content.
std::map<std::string, std::string> folder() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(".")) {
        if (e.is_regular_file()) files[e.path().filename().string()] = read(e.path());
    }
    return files;
}

const std::string kControl = "TURNOFF_MONTECARLO T\n";
const std::string kRandomWaves =
    "NRUNS_MONTECARLO 2\nMEAN_WAVEHEIGHT 1.0\nMAX_WAVEHEIGHT 3.0\nMEAN_ANGLE 10\nSTD_ANGLE 5\n";

// The names of the files of the folder; a failing comparison of two lists
// shows which file is new or gone without printing whole files.
std::vector<std::string> names(const std::map<std::string, std::string>& files) {
    std::vector<std::string> list;
    for (const auto& [name, content] : files) list.push_back(name);
    return list;
}

// A line of ten equal values.
std::string repeated_line(const std::string& value) {
    std::string line = value;
    for (int k = 1; k < 10; ++k) line += " " + value;
    return line;
}

// Every file of the folder as it was: none new, none gone, none changed.
void expect_unchanged(const std::map<std::string, std::string>& before) {
    const auto after = folder();
    EXPECT_EQ(names(after), names(before));
    for (const auto& [name, content] : before) {
        const auto now = after.find(name);
        EXPECT_TRUE(now != after.end() && now->second == content) << name << " changed";
    }
}

TEST(Outputs, NeverTheSameFileAsAnInput) {
    struct Row {
        const char* what;
        std::string config_name;                       // the configuration's own name
        std::function<void(const std::string&)> set;  // writes the case under that name
        std::vector<std::string> programs;
        std::string said;  // the refusal names both files
    };
    const std::string cfg = read(example_dir("straight_beach") / "beach.cfg");
    const auto plain = [&](const std::string& extra) {
        return [=](const std::string& name) {
            example();
            if (name != "beach.cfg") fs::remove("beach.cfg");
            write(name, cfg + extra);
        };
    };
    // The example names its print file before its wave and shoreline files.
    const auto print_before_waves = [&](const std::string& print) {
        return [=](const std::string& name) {
            example();
            std::string text = cfg;
            text.replace(text.find("PRFILE: beach.prt"), 17, "PRFILE: " + print);
            write(name, text);
        };
    };
    const std::vector<Row> rows = {
        {"print file named as the wave file, before its line", "beach.cfg", print_before_waves("beach.wav"),
         {kV1, kFull}, "the same file as the print file beach.wav"},
        {"print file named ./ the wave file, before its line", "beach.cfg", print_before_waves("./beach.wav"),
         {kV1, kFull}, "the same file as the print file ./beach.wav"},
        {"print file named as the shoreline file", "beach.cfg", print_before_waves("beach.shi"), {kV1, kFull},
         "the same file as the initial shoreline file beach.shi"},
        {"a second print file line naming the wave file", "beach.cfg", plain("PRFILE: beach.wav\n"),
         {kV1, kFull}, "the same file as the wave file beach.wav"},
        {"a configuration named as a result file", "beach.slo", plain(""), {kV1, kFull},
         "the same file as the configuration beach.slo"},
        // Release 1.1 reads no control file, but must not replace the one the
        // full model reads for the same case.
        {"print file named as the control file", "beach.cfg", plain("PRFILE: beach.cntmcxsh\n"), {kV1, kFull},
         "the same file as the control file beach.cntmcxsh"},
    };
    for (const Row& r : rows) {
        for (const std::string& program : r.programs) {
            SCOPED_TRACE(std::string(r.what) + ": " + program);
            testing::ScratchDir dir;
            r.set(r.config_name);
            const std::string control = r.config_name.substr(0, r.config_name.find('.')) + ".cntmcxsh";
            write(control, kControl);
            const auto before = folder();
            const auto run_result = run(program, {}, r.config_name);
            EXPECT_EQ(run_result.exit_code, 2) << run_result.out;
            EXPECT_NE(run_result.out.find(r.said), std::string::npos) << run_result.out;
            // Every input as it was, and no output left behind.
            expect_unchanged(before);
        }
    }
}

// The full model's own files: the slope file it read at start-up, and the
// files of a Monte Carlo run, which are opened before the configuration names
// its inputs.
TEST(Outputs, NeverTheSameFileAsAnInputOfTheFullModel) {
    struct Row {
        const char* what;
        std::string control;
        std::string extra;
        std::string said;
    };
    const Row rows[] = {
        {"print file named as the slope file", kControl + "BEACHFACE_SLOPE 999\n", "PRFILE: slope_x.dat\n",
         "the same file as the input file of the control file slope_x.dat"},
        {"constant wave file named as the wave log", kRandomWaves, "WAVEID: 50 9.144 0 Wave_inputs.dat\n",
         "the same file as the Monte Carlo file Wave_inputs.dat"},
        {"shoreline file named as the final shorelines", kRandomWaves, "INIFILE: finalshoreline.dat\n",
         "the same file as the Monte Carlo file finalshoreline.dat"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        example(r.extra);
        write("beach.cntmcxsh", r.control);
        std::string slopes;  // no header
        for (int line = 0; line < 10; ++line) slopes += "0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05\n";
        write("slope_x.dat", slopes);
        write("Wave_inputs.dat", "1.6 9.5 20.0\n");
        fs::copy_file("beach.shi", "finalshoreline.dat");
        const auto before = folder();
        const auto result = run(kFull);
        EXPECT_EQ(result.exit_code, 2) << result.out;
        EXPECT_NE(result.out.find(r.said), std::string::npos) << result.out;
        expect_unchanged(before);
    }
}

// Two outputs of one run that are the same file would interleave their
// records: the second is refused.
TEST(Outputs, TwoOutputsNeverShareAFile) {
    for (const std::string& program : {kV1, kFull}) {
        SCOPED_TRACE(program);
        testing::ScratchDir dir;
        example();
        write("beach.cntmcxsh", kControl);
        fs::create_symlink("beach.slo", "beach.qtr");
        const auto result = run(program);
        EXPECT_EQ(result.exit_code, 2) << result.out;
        EXPECT_TRUE(result.out.ends_with(" Cannot open file beach.qtr: the same file as the result file beach.slo\n"))
            << result.out;
        EXPECT_FALSE(fs::exists("beach.slo"));
        EXPECT_FALSE(fs::exists("beach.prt"));
    }
    // Two inlets whose names lead to one volume file.
    testing::ScratchDir dir;
    copy_example("tidal_inlet");
    std::string cfg = read("inlet.cfg");
    const std::size_t from = cfg.find("IINLS:");
    std::string second = cfg.substr(from, cfg.find("IVOXAV1:") - from);
    for (const auto& [old_text, new_text] :
         std::vector<std::pair<std::string, std::string>>{{"IINLS: 48", "IINLS: 80"},
                                                         {"IINLE: 52", "IINLE: 82"},
                                                         {"INLNAME: North Pass", "INLNAME: ./North Pass"},
                                                         {"IBYPL1: 38", "IBYPL1: 72"},
                                                         {"IBYPL2: 46", "IBYPL2: 78"},
                                                         {"IBYPR1: 54", "IBYPR1: 84"},
                                                         {"IBYPR2: 62", "IBYPR2: 90"}}) {
        second.replace(second.find(old_text), old_text.size(), new_text);
    }
    write("inlet.cfg", cfg + second);
    const auto result = run(kFull, {}, "inlet.cfg");
    EXPECT_EQ(result.exit_code, 2) << result.out;
    EXPECT_TRUE(result.out.ends_with(
        " Cannot open file ./North Pass.irv: the same file as the inlet volume file North Pass.irv\n"))
        << result.out;
    EXPECT_FALSE(fs::exists("North Pass.irv"));
}

// Everything a pipe's reader gets, until the run closes the pipe for good.
class PipeReader {
public:
    explicit PipeReader(std::string name) : name_(std::move(name)) {
        thread_ = std::thread([this] {
            const int fd = open(name_.c_str(), O_RDONLY);
            if (fd < 0) return;
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got_.append(buffer, static_cast<std::size_t>(n));
            close(fd);
        });
    }
    // What the reader got; a reader still waiting for a writer gets nothing.
    std::string got() {
        const int fd = open(name_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        thread_.join();
        return got_;
    }
    ~PipeReader() {
        if (thread_.joinable()) got();
    }

private:
    std::string name_;
    std::string got_;
    std::thread thread_;
};

// A result file that is a pipe gives its reader, started before the run or
// while the run waits for one, byte for byte what a regular file holds.  A
// file the run writes anew in each realisation (the print file) passes them
// all, one after the other.  A test for each program.
class APipe : public ::testing::TestWithParam<Program> {};

TEST_P(APipe, GetsEveryRecord) {
    struct Row {
        std::string program;
        std::string example;  // "" for the straight beach with daily records
        std::string config;
        std::string pipe;
        bool reader_first;
    };
    const Row rows[] = {
        {kV1, "", "beach.cfg", "beach.slo", true},      {kV1, "", "beach.cfg", "beach.qtr", false},
        {kFull, "", "beach.cfg", "beach.slo", false},   {kFull, "", "beach.cfg", "beach.off", true},
        {kFull, "monte_carlo", "mc.cfg", "finalshoreline.dat", false},
        {kFull, "monte_carlo", "mc.cfg", "mc.prt", true},
    };
    for (const Row& r : rows) {
        if (r.program != path_of(GetParam())) continue;
        SCOPED_TRACE(r.program + ": " + r.pipe + (r.reader_first ? ", reader first" : ", reader later"));
        testing::ScratchDir dir;
        if (r.example.empty()) {
            // More records than a pipe's buffer holds.
            example("DTSAVE: 24\n");
            write("beach.cntmcxsh", kControl);
        } else {
            copy_example(r.example);
        }
        const auto regular = run(r.program, {}, r.config);
        ASSERT_EQ(regular.exit_code, 0) << regular.out;
        const std::string records = read(r.pipe);
        fs::remove(r.pipe);
        ASSERT_EQ(mkfifo(r.pipe.c_str(), 0644), 0);
        std::string got;
        if (r.reader_first) {
            PipeReader reader(r.pipe);
            const auto piped = run(r.program, {}, r.config);
            EXPECT_EQ(piped.exit_code, 0) << piped.out;
            got = reader.got();
        } else {
            Background b(r.program, r.config);
            ASSERT_TRUE(b.wait_blocked_on_a_pipe());
            PipeReader reader(r.pipe);
            EXPECT_EQ(b.wait(), 0);
            got = reader.got();
        }
        if (r.pipe == "mc.prt") {
            // Three realisations, the last as the regular file holds it.
            EXPECT_TRUE(got.ends_with(records));
            std::size_t ends = 0;
            for (const auto& l : lines_of(got)) ends += l.ends_with("SIGN CONVENTION:  EROSION (-), ACCRETION (+)");
            EXPECT_EQ(ends, 3u);
        } else {
            EXPECT_EQ(got.size(), records.size());
            EXPECT_TRUE(got == records);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, APipe, ::testing::Values(Program::V1, Program::Full), test_name_of);

// A reader that goes away before the run ends stops it with status 2 naming
// the file, also when it went between two realisations, so that the next
// one's open of the pipe finds no reader.  The reader takes the first
// realisation's records through a pipe of 4096 bytes and leaves: the later
// realisations' records cannot all wait in the pipe.
TEST(Outputs, APipeWhoseReaderLeavesStopsTheRun) {
    for (const std::string pipe_name : {"mc.mqn", "mc.prt"}) {
        SCOPED_TRACE(pipe_name);
        testing::ScratchDir dir;
        copy_example("monte_carlo");
        ASSERT_EQ(run(kFull, {}, "mc.cfg").exit_code, 0);
        // Every realisation writes as many bytes; the file holds the last.
        const std::size_t first = read(pipe_name).size();
        fs::remove(pipe_name);
        ASSERT_EQ(mkfifo(pipe_name.c_str(), 0644), 0);
        const int fd = open(pipe_name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fcntl(fd, F_SETPIPE_SZ, 4096), 4096);
        std::thread reader([fd, first] {
            char buffer[4096];
            for (std::size_t got = 0; got < first;) {
                struct pollfd p {fd, POLLIN, 0};
                ::poll(&p, 1, -1);
                const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, first - got));
                if (n == 0) break;
                if (n > 0) got += static_cast<std::size_t>(n);
            }
            close(fd);
        });
        Background b(kFull, "mc.cfg");
        const int status = b.wait_at_most_ten_minutes();
        reader.join();
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(read("console.txt").ends_with(" Cannot write file " + pipe_name + ": Broken pipe\n"))
            << read("console.txt");
    }
}

// Writes a text into a named pipe for whoever opens it to read.  A writer
// that no one came for is let go (and what it wrote read away) at the end.
class PipeWriter {
public:
    PipeWriter(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {
        thread_ = std::thread([this] {
            const int fd = open(name_.c_str(), O_WRONLY | O_CLOEXEC);
            for (std::size_t done = 0; fd >= 0 && done < text_.size();) {
                const ssize_t n = ::write(fd, text_.data() + done, text_.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            if (fd >= 0) close(fd);
            done_ = true;
        });
    }
    ~PipeWriter() {
        if (!done_) {
            // A reader of our own lets a writer that waits go on to its end.
            const int fd = open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            char buffer[4096];
            while (fd >= 0 && !done_) {
                struct pollfd p {fd, POLLIN, 0};
                if (::poll(&p, 1, 100) > 0 && ::read(fd, buffer, sizeof buffer) < 0) {
                    // Nothing to read yet.
                }
            }
            if (fd >= 0) close(fd);
        }
        thread_.join();
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    std::string name_;
    std::string text_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// An input that is a named pipe (the output of another program) is read
// once and gives the run what the regular file gives, however often the run
// reads it: the wave files and the control file are read more than once, and
// every input again in each realisation of a Monte Carlo run.
TEST(Inputs, APipeGivesWhatTheRegularFileGives) {
    struct Row {
        std::string program;
        std::string example;
        std::string config;
        std::vector<std::string> pipes;
    };
    const Row rows[] = {
        {kV1, "straight_beach", "beach.cfg", {"beach.wav"}},
        {kFull, "straight_beach", "beach.cfg", {"beach.wav", "beach.cntmcxsh", "beach.shi"}},
        {kFull, "monte_carlo", "mc.cfg", {"mc.cfg", "mc.shi", "mc.cntmcxsh"}},
        {kFull, "tidal_inlet", "inlet.cfg", {"inlet.wav"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.program + ": " + r.example);
        testing::ScratchDir dir;
        copy_example(r.example);
        const auto regular = run(r.program, {}, r.config);
        ASSERT_EQ(regular.exit_code, 0) << regular.out;
        const auto results = folder();
        std::map<std::string, std::string> texts;
        for (const std::string& name : r.pipes) {
            texts[name] = read(name);
            fs::remove(name);
            ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
        }
        testing::ChildResult piped;
        {
            std::vector<std::unique_ptr<PipeWriter>> writers;
            for (const auto& [name, text] : texts) writers.push_back(std::make_unique<PipeWriter>(name, text));
            piped = run(r.program, {}, r.config);
        }
        EXPECT_EQ(piped.exit_code, 0) << piped.out;
        EXPECT_EQ(piped.out, regular.out);
        for (const auto& [name, content] : results) {
            if (texts.contains(name)) continue;
            EXPECT_TRUE(read(name) == content) << name << " differs";
        }
    }
}

// An output named as an input of the run that is a pipe (fed by another
// program) is refused before any open waits, whichever the configuration
// names first.
TEST(Outputs, AnInputPipeIsNeverAnOutput) {
    struct Row {
        const char* what;
        bool print_first;  // the print file's line names the pipe, else a last line
        std::string said;
    };
    const Row rows[] = {
        {"print file before the wave file", true,
         "Cannot not open wave file beach.wav: the same file as the print file beach.wav"},
        {"print file after the wave file", false, "the same file as the wave file beach.wav"},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + ": " + program);
            testing::ScratchDir dir;
            example();
            write("beach.cntmcxsh", kControl);
            std::string cfg = read("beach.cfg");
            if (r.print_first) {
                cfg.replace(cfg.find("PRFILE: beach.prt"), 17, "PRFILE: beach.wav");
            } else {
                cfg += "PRFILE: beach.wav\n";
            }
            write("beach.cfg", cfg);
            const std::string waves = read("beach.wav");
            fs::remove("beach.wav");
            ASSERT_EQ(mkfifo("beach.wav", 0644), 0);
            int status = 0;
            {
                const PipeWriter writer("beach.wav", waves);
                Background b(program);
                status = b.wait_at_most_ten_minutes();
            }
            EXPECT_EQ(status, 2);
            EXPECT_NE(read("console.txt").find(r.said), std::string::npos) << read("console.txt");
            EXPECT_FALSE(fs::exists("beach.prt"));
            EXPECT_FALSE(fs::exists("beach.slo"));
        }
    }
}

// An output that is a pipe the run must not write is refused before the open
// waits for a reader.
TEST(Outputs, APipeOfTheRunIsRefusedBeforeItsOpenWaits) {
    testing::ScratchDir dir;
    example("PRFILE: beach.cntmcxsh\n");
    ASSERT_EQ(mkfifo("beach.cntmcxsh", 0644), 0);
    const auto result = run(kV1);
    EXPECT_EQ(result.exit_code, 2) << result.out;
    EXPECT_NE(result.out.find("the same file as the control file beach.cntmcxsh"), std::string::npos) << result.out;
}

// A program and a share of the rows of a table: rows share + 1,
// share + 1 + kRowShares, and so on.
constexpr int kRowShares = 3;
struct RowShare {
    Program program;
    int share;
};

std::vector<RowShare> row_shares() {
    std::vector<RowShare> shares;
    for (const Program program : {Program::V1, Program::Full}) {
        for (int share = 0; share < kRowShares; ++share) shares.push_back({program, share});
    }
    return shares;
}

void PrintTo(const RowShare& s, std::ostream* out) {
    *out << name_of(s.program) << ", rows " << s.share + 1 << ", " << s.share + 1 + kRowShares << ", "
         << s.share + 1 + 2 * kRowShares << " ...";
}

std::string row_share_name(const ::testing::TestParamInfo<RowShare>& p) {
    return name_of(p.param.program) + "_rows_" + std::to_string(p.param.share + 1) + "_of_" +
           std::to_string(kRowShares);
}

// Every refusal of the configuration, of the control file or of an input's
// contents is decided before any output is written: a refused run leaves the
// files of an earlier run byte for byte as they were, its print file
// included, and says why on the console.  A test for each program and each
// share of the rows, so that none runs long on one core.
class ARefusedValue : public ::testing::TestWithParam<RowShare> {};

TEST_P(ARefusedValue, LeavesTheEarlierRunsFiles) {
    struct Row {
        const char* what;
        std::string extra;                         // configuration lines after the case's own
        std::pair<std::string, std::string> edit;  // a text of the configuration and what replaces it
        std::map<std::string, std::string> files;  // inputs written anew
        std::string said;                          // the console says so
        bool both = true;                          // shorvex_v1 too; else the full model only
        int status = 1;
    };
    const std::string earlier_case =
        "BFDATS: 20100301\nBFDATE: 20100401\nIBFS: 35\nIBFE: 45\nYADD: 30.0\n";
    const std::string breakwater = "DBI1: 40\nDBY1: 150\nDBDEP1: 3\nDBI2: 45\nDBY2: 150\nDBDEP2: 3\n";
    std::string shoreline;
    {
        const auto lines = lines_of(read(example_dir("straight_beach") / "beach.shi"));
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) shoreline += lines[k] + "\n";
    }
    std::string waves = read(example_dir("straight_beach") / "beach.wav");
    waves.replace(waves.find("20100101 0300"), 13, "20100301 0300");
    // A dated wave file with a bad value in a record the run reads late in
    // the year, or a last record cut short.
    std::string late_typo = read(example_dir("straight_beach") / "beach.wav");
    late_typo.replace(late_typo.find("20100908 0000 0.70"), 18, "20100908 0000 0.7x");
    std::string cut_short = read(example_dir("straight_beach") / "beach.wav");
    cut_short.erase(cut_short.rfind(' ', cut_short.size() - 2));
    const std::string station = "WAVEID: 50 9.144 2920 beach.wav";
    const std::string past_the_end =
        read(example_dir("straight_beach") / "beach.wav") + "20110101 0000 0.7x 9.5 24.1\n";
    const std::string no_window =
        " ERROR: MIN_WAVEHEIGHT and MAX_WAVEHEIGHT give a window in which the random\n"
        "  stream can draw no wave height above 0\n";
    // The slope file has no header: 90 slopes for 100 cells.
    std::string slopes;
    for (int k = 0; k < 9; ++k) slopes += "0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05\n";
    // Line 2001 of the wave file (its 2000th record is 20100907 2100) without
    // its direction: the record would take the date of the next line.
    std::string short_record = read(example_dir("straight_beach") / "beach.wav");
    short_record.replace(short_record.find("20100908 0000 0.70 7.4 29.9"), 27, "20100908 0000 0.70 7.4");
    // The straight beach's waves with one text changed.
    const auto waves_with = [](const std::string& from, const std::string& to) {
        std::string text = read(example_dir("straight_beach") / "beach.wav");
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string line_1460 = "20100702 0900 0.80 6.5 21.8";
    // Three-hourly tidal currents, and a series of another interval or of one
    // date throughout, for a station before the last.
    const std::string tides = "20100101 0000 0.1\n20100101 0300 0.1\n20100101 0600 0.1\n";
    const std::string two_stations = "TIDEFILE: 1 3 first.tid\nTIDEFILE: 90 3 beach.tid\n";
    // A slope file of 100 slopes with a typo on line 3.
    std::string slope_typo;
    for (int k = 1; k <= 10; ++k) {
        slope_typo += k == 3 ? "0.05 0.05 0.05 0.O5 0.05 0.05 0.05 0.05 0.05 0.05\n"
                             : "0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05 0.05\n";
    }
    // A cell value file of 100 cells (four header lines) with a typo on line 7.
    const auto cell_typo = [](const std::string& value) {
        std::string text = "header\n\n\n\n";
        for (int k = 5; k <= 14; ++k) text += (k == 7 ? "9 9 9 9 9x9 9 9 9 9 9" : repeated_line(value)) + "\n";
        return text;
    };
    const std::string level_case = breakwater + "KTMETDB: 2\nD50DB: 1.0\nHDB: 4.5\nBDB: 6\nSSDB: 0.5\nSHSDB: 0.5\n";
    const std::string cross_shore = "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\n";
    // The straight beach's first 1,000 wave records, for a station before the last.
    std::string first_records;
    {
        const auto lines = lines_of(read(example_dir("straight_beach") / "beach.wav"));
        for (std::size_t k = 0; k < 1000; ++k) first_records += lines[k] + "\n";
    }
    const std::string two_wave_stations = "WAVEID: 20 9.144 2920 west.wav\n" + station;
    // A carriage return within a line, the line end of another system, named
    // with the file and the line.
    const auto carriage_return = [](const std::string& file, int line) {
        return " Cannot read file " + file + ": line " + std::to_string(line) +
               ": a carriage return within the line; lines end in LF or CR LF";
    };
    std::string cr_only_waves = read(example_dir("straight_beach") / "beach.wav");
    std::replace(cr_only_waves.begin(), cr_only_waves.end(), '\n', '\r');
    // A cell value file of 100 cells whose first value line holds a CR.
    const auto cell_with_cr = [](const std::string& value) {
        std::string text = "header\n\n\n\n";
        for (int k = 5; k <= 14; ++k) text += repeated_line(value) + "\n";
        text[text.find(' ')] = '\r';
        return text;
    };
    const Row rows[] = {
        {"a fill that starts on a day the calendar never shows", "", {"BFDATS: 20100301", "BFDATS: 20100230"}, {},
         "\"BFDATS\" 20100230 IS NOT A DAY OF THE CALENDAR."},
        {"a fill that ends on a day the calendar never shows", "", {"BFDATE: 20100401", "BFDATE: 20100431"}, {},
         "\"BFDATE\" 20100431 IS NOT A DAY OF THE CALENDAR."},
        {"a fill date of a month's 32nd day", "", {"BFDATS: 20100301", "BFDATS: 20100132"}, {},
         "INCORRECT FORMAT ON BEACH FILL DATES."},
        {"an end date the calendar never shows", "SIMDATE: 20100230\n", {}, {},
         "\"SIMDATE\" 20100230 IS NOT A DAY OF THE CALENDAR."},
        {"a save interval that is no multiple of the step", "DTSAVE: 7\n", {}, {},
         "DTSAVE MUST BE A MULTIPLE OF SIMULATION TIME STEP."},
        {"a bypass stretch that ends before it starts",
         "BPDATS: 20100101\nBPDATE: 20100102\nQBP: 100\nIBPS: 6\nIBPE: 5\n", {}, {},
         "BYPASS MATERIAL IS .GT. THE END X-COORDINATE."},
        {"a breakwater without side slopes",
         breakwater + "KTMETDB: 3\nHDB: 2\nBDB: 5\nSSDB: 0\nSHSDB: 0.4\nWLFILE: 3 beach.wl\n", {},
         {{"beach.wl", "20100101 0000 0.5\n20100101 0300 0.6\n20100101 0600 0.7\n"}},
         "OF DETACHED BREAKWATER 1"},
        {"a non-diffracting groin that reaches a breakwater", breakwater + "IXNDG: 40\nYNDG: 160\nPNDG: 0\n", {}, {},
         "GROIN CONNECTED TO DETACHED BREAKWATER MUST BE"},
        {"a tidal-current series that ends before the run", "TIDEFILE: 1 3 beach.tid\n", {},
         {{"beach.tid", "20100101 0000 0.1\n20100101 0300 0.1\n20100101 0600 0.1\n"}},
         "THE TIDAL CURRENT SERIES OF beach.tid ENDS BEFORE THE SIMULATION."},
        {"a shoreline file a value short", "", {}, {{"beach.shi", shoreline}}, "CONTAINS TOO FEW VALUES"},
        {"wave records two months apart", "", {},
         {{"beach.wav", waves}}, "exceeds one month"},
        {"a slope file with too few slopes", "", {},
         {{"beach.cntmcxsh", "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nBEACHFACE_SLOPE 999\n"},
          {"slope_x.dat", slopes}},
         "slopes for", false},
        {"random waves of no height", "", {}, {{"beach.cntmcxsh", "NRUNS_MONTECARLO 2\nMEAN_WAVEHEIGHT 0\n"}},
         "MEAN_WAVEHEIGHT", false},
        {"a wave station beyond the last wall", "", {"WAVEID: 50 ", "WAVEID: 500 "}, {},
         " ERROR. WAVE STATION 1 LIES OUTSIDE THE CALCULATION GRID."},
        {"a wave station on cell 0", "", {"WAVEID: 50 ", "WAVEID: 0 "}, {},
         " ERROR. WAVE STATION 1 LIES OUTSIDE THE CALCULATION GRID."},
        {"a wave station on cell -3", "", {"WAVEID: 50 ", "WAVEID: -3 "}, {},
         " ERROR. WAVE STATION 1 LIES OUTSIDE THE CALCULATION GRID."},
        {"no wave station", "NUMWAVES: 0\n", {}, {}, "\"NUMWAVES\" MUST LIE BETWEEN 1 AND 4001."},
        {"a WAVEID line beyond the stations off the grid", "WAVEID: 105 9.144 2920 beach.wav\n", {}, {},
         " ERROR. THE CELL 105 OF WAVEID LINE 2 LIES OUTSIDE THE CALCULATION GRID."},
        {"a typo in a wave record read late in the run", "", {}, {{"beach.wav", late_typo}},
         " Cannot read file beach.wav: line 2001: not a number: \"0.7x\"", true, 2},
        {"with the adaptive step, a bad wave record past the run's last", "DTADAPT: 1\n", {},
         {{"beach.wav", past_the_end}}, " Cannot read file beach.wav: line 2921: not a number: \"0.7x\"", true, 2},
        {"a last wave record cut short", "", {}, {{"beach.wav", cut_short}},
         " Cannot read file beach.wav: line 2920: the record holds 4 of its 5 values", true, 2},
        {"a constant wave file without a number", "", {station, "WAVEID: 50 9.144 0 beach.cst"},
         {{"beach.cst", "1.0 8.0 high\n"}}, " Cannot read file beach.cst: line 1: not a number: \"high\"", true, 2},
        {"a dated wave record a value short", "", {}, {{"beach.wav", short_record}},
         " Cannot read file beach.wav: line 2001: the record holds 4 of its 5 values", true, 2},
        {"a constant wave record a value short", "", {station, "WAVEID: 50 9.144 0 beach.cst"},
         {{"beach.cst", "1.0 8.0\n10.0\n"}}, " Cannot read file beach.cst: line 1: the record holds 2 of its 3 values",
         true, 2},
        {"a water-level record a value short", level_case + "WLFILE: 3 beach.wl\n", {},
         {{"beach.wl", "20100101 0000 0.5\n20100101 0300\n20100101 0600 0.7\n20100101 0900 0.6\n"}},
         " Cannot read file beach.wl: line 2: the record holds 2 of its 3 values", true, 2},
        {"a tidal-current record a value short", "TIDEFILE: 1 3 beach.tid\n", {},
         {{"beach.tid", "20100101 0000 0.1\n\n20100101 0300 0.1\n20100101 0600\n0.1\n"}},
         " Cannot read file beach.tid: line 4: the record holds 2 of its 3 values", true, 2},
        // Only a slash ends a record early: an empty value or a null repeat
        // would keep a value of the record before in silence.
        {"an empty value in a dated wave record", "", {},
         {{"beach.wav", waves_with(line_1460, "20100702,0900,0.80,6.5,,")}},
         " Cannot read file beach.wav: line 1460: the record leaves value 5 of its 5 empty (a slash, not an empty "
         "value, ends a record early)",
         true, 2},
        {"a null repeat in a dated wave record", "", {}, {{"beach.wav", waves_with(line_1460, "20100702 0900 0.80 2*")}},
         " Cannot read file beach.wav: line 1460: the record leaves value 4 of its 5 empty", true, 2},
        {"an empty period in a constant wave file", "", {station, "WAVEID: 50 9.144 0 beach.cst"},
         {{"beach.cst", "1.0,,15.0\n"}}, " Cannot read file beach.cst: line 1: the record leaves value 2 of its 3 empty",
         true, 2},
        {"water-level records without their levels", level_case + "WLFILE: 3 beach.wl\n", {},
         {{"beach.wl", "20100101,0000,,\n20100101,0300,,\n20100101,0600,,\n"}},
         " Cannot read file beach.wl: line 1: the record leaves value 3 of its 3 empty", true, 2},
        {"an empty value in a tidal-current record", "TIDEFILE: 1 3 beach.tid\n", {},
         {{"beach.tid", "20100101 0000 0.1\n20100101,,0300 0.1\n20100101 0600 0.1\n"}},
         " Cannot read file beach.tid: line 2: the record leaves value 2 of its 3 empty", true, 2},
        // A record cut over two lines is named at its short line, which the
        // read of the record interval reaches first.
        {"a wave record cut over two lines", "", {},
         {{"beach.wav", waves_with(line_1460, "20100702 0900 0.80 6.5\n21.8")}},
         " Cannot read file beach.wav: line 1460: the record holds 4 of its 5 values", true, 2},
        // The read of the record interval takes every line up to the record
        // count, past the records that a short run reads.
        {"a last wave line that holds only its date, past the run's last record", "SIMDATE: 20100201\n", {},
         {{"beach.wav", waves_with("20101231 2100 1.55 9.5 24.1", "20101231")}},
         " Cannot read file beach.wav: line 2920: the record holds 1 of its 5 values", true, 2},
        {"a station's wave file of another record interval than the last WAVEID line's", "NUMWAVES: 2\n",
         {station, "WAVEID: 20 9.144 2920 west.wav\n" + station},
         {{"west.wav", waves_with("20100101 0300", "20100101 0600")}},
         " ERROR. TIME STEP IN WAVE FILE west.wav OF STATION 1\n"
         "  DIFFERS FROM THAT IN beach.wav, THE FILE OF THE LAST WAVEID LINE,\n"
         "  WHICH GIVES THE TIME STEP OF EVERY DATED WAVE FILE.\n"
         "  PLEASE REVIEW AND REVISE YOUR INPUT WAVE FILES AS APPROPRIATE.\n"
         "ERROR: ERROR. Wave time step differs between wave files."},
        // Every tidal station's file is held to the interval rules, not the
        // last one's alone.
        {"a first tidal station's hourly series under three-hour steps", two_stations, {},
         {{"beach.tid", tides}, {"first.tid", "20100101 0000 0.1\n20100101 0100 0.1\n20100101 0200 0.1\n"}},
         " ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN TIDAL CURRENT FILE."},
        {"a first tidal station's series of one date throughout", two_stations, {},
         {{"beach.tid", tides}, {"first.tid", "19990101 0000 0.1\n19990101 0000 0.1\n19990101 0000 0.1\n"}},
         " ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN TIDAL CURRENT FILE."},
        {"tidal stations of two record intervals", two_stations, {},
         {{"beach.tid", tides}, {"first.tid", "20100101 0000 0.1\n20100101 0600 0.1\n20100101 1200 0.1\n"}},
         " ERROR. TIME STEP IN TIDAL CURRENT FILE first.tid OF STATION 1\n"
         "  DIFFERS FROM THAT IN beach.tid, THE FILE OF THE LAST TIDEFILE LINE,\n"
         "  WHICH GIVES THE TIME STEP OF EVERY TIDAL CURRENT FILE.\n"
         "  PLEASE REVIEW AND REVISE YOUR INPUT TIDAL CURRENT FILES AS APPROPRIATE.\n"
         "ERROR: ERROR. Tidal current time step differs between tidal current files."},
        {"a typo in the slope file", "", {},
         {{"beach.cntmcxsh", cross_shore + "BEACHFACE_SLOPE 999\n"}, {"slope_x.dat", slope_typo}},
         " Cannot read file slope_x.dat: line 3: not a number: \"0.O5\"", false, 2},
        {"a letter among the cross-shore switches", "", {},
         {{"beach.cntmcxsh", cross_shore + "CROSS-SHORE_DOMAIN_VARYING T\n"}, {"icrosstran_x.dat", "1 1 1 x 0 1\n"}},
         " Cannot read file icrosstran_x.dat: line 1: not an integer: \"x\"", false, 2},
        {"an empty value among the cross-shore switches", "", {},
         {{"beach.cntmcxsh", cross_shore + "CROSS-SHORE_DOMAIN_VARYING T\n"}, {"icrosstran_x.dat", "1 1 1\n1,,0 1\n"}},
         " Cannot read file icrosstran_x.dat: line 2: no value for wall 5 (a slash, not an empty value, ends the "
         "values early)",
         false, 2},
        {"a null repeat in the slope file", "", {},
         {{"beach.cntmcxsh", cross_shore + "BEACHFACE_SLOPE 999\n"}, {"slope_x.dat", "0.05 0.05 2* 0.05\n"}},
         " Cannot read file slope_x.dat: line 1: no value for cell 3", false, 2},
        {"a typo in the shoreline file", "", {}, {{"beach.shi", cell_typo("60.96")}},
         " Cannot read file beach.shi: line 7: not a number: \"9x9\"", true, 2},
        {"a typo in the regional contour file", "IREG: 1\nREGFILE: beach.reg\n", {},
         {{"beach.reg", cell_typo("20.0")}}, " Cannot read file beach.reg: line 7: not a number: \"9x9\"", true, 2},
        {"a typo in the cell-width file", "DX: -1\nDXFILE: beach.dx\n", {}, {{"beach.dx", cell_typo("45.72")}},
         " Cannot read file beach.dx: line 7: not a number: \"9x9\"", true, 2},
        {"wave files of two forms", "NUMWAVES: 2\n", {station, "WAVEID: 1 9.144 0 beach.cst\n" + station},
         {{"beach.cst", "1.0 8.0 10.0\n"}}, " ERROR. WAVE FILE beach.cst OF STATION 1 IS GIVEN IN THE"},
        // A run that draws random waves reads no wave file, but refuses both
        // forms alike.
        {"random waves, a constant station and a dated last WAVEID line", "",
         {station, "WAVEID: 50 9.144 0 beach.cst\nWAVEID: 80 9.144 2920 beach.wav"},
         {{"beach.cst", "1.0 8.0 10.0\n"}, {"beach.cntmcxsh", kRandomWaves}},
         " ERROR. WAVE FILE beach.cst OF STATION 1 IS GIVEN IN THE\n"
         "  CONSTANT FORM (RECORD COUNT 0) WHILE THE LAST WAVEID LINE GIVES DATED RECORDS.",
         false},
        {"random waves, a dated station and a constant last WAVEID line", "",
         {station, station + "\nWAVEID: 80 9.144 0 beach.cst"},
         {{"beach.cst", "1.0 8.0 10.0\n"}, {"beach.cntmcxsh", kRandomWaves + "WAVE_INTERVAL_MC 3\n"}},
         " ERROR. WAVE FILE beach.wav OF STATION 1 IS GIVEN IN THE\n"
         "  DATED FORM WHILE THE LAST WAVEID LINE GIVES A RECORD COUNT OF 0.",
         false},
        {"a record count above the records of the file", "", {station, "WAVEID: 50 9.144 3000 beach.wav"}, {},
         " Cannot read file beach.wav: end of file: the record count 3000 of WAVEID exceeds the 2920 records found",
         true, 2},
        // Every station's dated file holds the record count, not the last
        // one's alone: the first would be read again from January in May.
        {"a station's wave file of fewer records than the record count", "NUMWAVES: 2\n", {station, two_wave_stations},
         {{"west.wav", first_records}},
         " Cannot read file west.wav: end of file: the record count 2920 of WAVEID exceeds the 1000 records found",
         true, 2},
        // Lines end in LF or CR LF in every file: a CR alone, taken as a
        // blank, would join two lines in silence.
        {"a configuration line that ends in CR alone", "", {"PRDATE: 20100701\n", "PRDATE: 20100701\r"}, {},
         carriage_return("beach.cfg", 13), true, 2},
        {"two water-level records joined by a CR", level_case + "WLFILE: 3 beach.wl\n", {},
         {{"beach.wl", "20100101 0000 0.5\n20100101 0300 0.6\r20100101 0600 0.7\n20100101 0900 0.6\n"}},
         carriage_return("beach.wl", 2), true, 2},
        {"two tidal-current records joined by a CR", "TIDEFILE: 1 3 beach.tid\n", {},
         {{"beach.tid", "20100101 0000 0.1\n\n20100101 0300 0.1\r20100101 0600 0.1\n"}},
         carriage_return("beach.tid", 3), true, 2},
        {"two records of the last wave file joined by a CR", "", {},
         {{"beach.wav", waves_with(line_1460 + "\n", line_1460 + "\r")}}, carriage_return("beach.wav", 1460), true, 2},
        {"a station's wave file whose lines end in CR alone", "NUMWAVES: 2\n", {station, two_wave_stations},
         {{"west.wav", cr_only_waves}}, carriage_return("west.wav", 1), true, 2},
        {"a constant wave file whose values a CR parts", "", {station, "WAVEID: 50 9.144 0 beach.cst"},
         {{"beach.cst", "1.0 8.0\r15.0\n"}}, carriage_return("beach.cst", 1), true, 2},
        {"a CR in the shoreline file", "", {}, {{"beach.shi", cell_with_cr("60.96")}}, carriage_return("beach.shi", 5),
         true, 2},
        {"a CR in the regional contour file", "IREG: 1\nREGFILE: beach.reg\n", {},
         {{"beach.reg", cell_with_cr("20.0")}}, carriage_return("beach.reg", 5), true, 2},
        {"a CR in the cell-width file", "DX: -1\nDXFILE: beach.dx\n", {}, {{"beach.dx", cell_with_cr("45.72")}},
         carriage_return("beach.dx", 5), true, 2},
        {"a CR in the slope file", "", {},
         {{"beach.cntmcxsh", cross_shore + "BEACHFACE_SLOPE 999\n"}, {"slope_x.dat", "0.05 0.05\n0.05\r0.05\n"}},
         carriage_return("slope_x.dat", 2), false, 2},
        {"a CR in the cross-shore switch file", "", {},
         {{"beach.cntmcxsh", cross_shore + "CROSS-SHORE_DOMAIN_VARYING T\n"}, {"icrosstran_x.dat", "1 1\r1 0 1\n"}},
         carriage_return("icrosstran_x.dat", 1), false, 2},
        {"a control file whose lines end in CR alone", "", {},
         {{"beach.cntmcxsh", "TURNOFF_MONTECARLO T\rINCLUDE_XSHORE_SED T\r"}},
         carriage_return("beach.cntmcxsh", 1), false, 1},
        {"a negative wave-height factor", "HAMP: -1.0\n", {}, {},
         " ERROR. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL 1 IS BELOW 0."},
        {"a negative wave-height factor on the last cell only", "HAMP: 1.0 -1.0\nIHAMPEND: 99\n", {}, {},
         " ERROR. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL 100 IS BELOW 0."},
        {"a submerged-crest breakwater whose crest just meets the water",
         breakwater + "KTMETDB: 1\nHDB: 3.5\nBDB: 5\nWLFILE: 3 beach.wl\n", {},
         {{"beach.wl", "20100101 0000 0.5\n20100101 0300 0.6\n20100101 0600 0.7\n"}},
         " ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER\n"
         "  THE CREST OF DETACHED BREAKWATER 1 (\"KTMETDB\" 1) IS NOT UNDER THE WATER LEVEL OF RECORD 1."},
        // The first breakwater's crest stands above the water, as its method
        // allows: the second's is still looked at.
        {"a submerged-crest breakwater after an emerged one of another method",
         level_case + "DBI1: 60\nDBY1: 150\nDBDEP1: 3\nDBI2: 65\nDBY2: 150\nDBDEP2: 3\nKTMETDB: 1\nHDB: 3.5\nBDB: 5\n"
                      "WLFILE: 3 beach.wl\n",
         {},
         {{"beach.wl", "20100101 0000 0.5\n20100101 0300 0.6\n20100101 0600 0.7\n"}},
         " ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER\n"
         "  THE CREST OF DETACHED BREAKWATER 2 (\"KTMETDB\" 1) IS NOT UNDER THE WATER LEVEL OF RECORD 1."},
        {"random waves whose window of heights no draw reaches", "", {},
         {{"beach.cntmcxsh", "NRUNS_MONTECARLO 2\nMEAN_WAVEHEIGHT 1\nMIN_WAVEHEIGHT 50\nMAX_WAVEHEIGHT 60\n"}},
         no_window, false},
        // A window of one height: the stream draws only K / 32767.
        {"random waves whose window holds one height that no draw gives", "", {},
         {{"beach.cntmcxsh", "NRUNS_MONTECARLO 2\nMEAN_WAVEHEIGHT 1\nMIN_WAVEHEIGHT 1.0\nMAX_WAVEHEIGHT 1.0\n"}},
         no_window, false},
        // The number 0 of the stream gives the height 0, the number 1 about
        // 0.0062 times the mean: a calm wave is all the window takes.
        {"random waves whose window only a height of 0 reaches", "", {},
         {{"beach.cntmcxsh", "NRUNS_MONTECARLO 2\nMEAN_WAVEHEIGHT 1\nMIN_WAVEHEIGHT 0\nMAX_WAVEHEIGHT 0.005\n"}},
         no_window, false},
    };
    const std::string& program = path_of(GetParam().program);
    std::map<std::string, std::string> earlier;
    {
        testing::ScratchDir dir;
        example(earlier_case);
        write("beach.cntmcxsh", kControl);
        const auto result = run(program);
        ASSERT_EQ(result.exit_code, 0) << result.out;
        earlier = folder();
    }
    for (std::size_t k = GetParam().share; k < std::size(rows); k += kRowShares) {
        const Row& r = rows[k];
        if (!r.both && program == kV1) continue;
        SCOPED_TRACE(std::string(r.what) + ": " + program);
        testing::ScratchDir dir;
        for (const auto& [name, content] : earlier) write(name, content);
        std::string cfg = earlier.at("beach.cfg") + r.extra;
        if (!r.edit.first.empty()) cfg.replace(cfg.find(r.edit.first), r.edit.first.size(), r.edit.second);
        write("beach.cfg", cfg);
        for (const auto& [name, content] : r.files) write(name, content);
        const auto before = folder();
        const auto result = run(program);
        EXPECT_EQ(result.exit_code, r.status) << result.out;
        EXPECT_NE(result.out.find(r.said), std::string::npos) << result.out;
        expect_unchanged(before);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, ARefusedValue, ::testing::ValuesIn(row_shares()), row_share_name);

// What a run never reads or never reaches is not refused: a bad wave record
// (or one a value short) past the last one that the run reads, the wave
// records of a run that draws random waves (a constant file's, or the values
// after the date and clock time in a dated file's), a water level past the
// last that the run takes which would leave a submerged crest dry.  The run
// completes as it does without it; the same change where the run does reach
// it is refused.
TEST(Outputs, WhatARunNeverReachesIsNotRefused) {
    struct Edit {
        std::string file, from, to;  // a text of the file and what replaces it
    };
    struct Row {
        const char* what;
        std::string example, config;
        std::vector<Edit> setting;  // the case
        Edit unread, reached;       // a change the run never reaches, and the same where it does
        std::string said;           // the refusal of the change that the run reaches
        bool both = true;           // shorvex_v1 too; else the full model only
    };
    const std::string last_record = "20101231 2100 1.55 9.5 24.1\n";
    const std::string line_10 = "20100102 0300 1.74 9.5 25.2\n";
    const std::vector<Edit> random_beach = {{"beach.cntmcxsh", "TURNOFF_MONTECARLO T\n", kRandomWaves},
                                            {"beach.cfg", "SIMDATE: 20110101", "SIMDATE: 20100115"}};
    const Row rows[] = {
        {"a bad wave record past the run's last", "straight_beach", "beach.cfg", {},
         {"beach.wav", last_record, last_record + "20110101 0000 0.7x 9.5 24.1\n"},
         {"beach.wav", last_record, "20101231 2100 0.7x 9.5 24.1\n"}, "line 2920: not a number: \"0.7x\""},
        {"a wave record a value short past the run's last", "straight_beach", "beach.cfg", {},
         {"beach.wav", last_record, last_record + "20110101 0000 0.70 9.5\n20110101 0300 0.70 9.5 24.1\n"},
         {"beach.wav", last_record, "20101231 2100 1.55 9.5\n"}, "line 2920: the record holds 4 of its 5 values"},
        {"a water level past the run's last that leaves the crest dry", "breakwater_transmission", "bwkt.cfg",
         {{"bwkt.cfg", "KTMETDB: 2", "KTMETDB: 1"}, {"bwkt.cfg", "HDB: 4.5", "HDB: 2.5"},
          {"bwkt.cfg", "SIMDATE: 20110101", "SIMDATE: 20100201"}},
         {"levels.dat", "20100201 0000 -0.342", "20100201 0000 -1.500"},
         {"levels.dat", "20100131 2300 -0.538", "20100131 2300 -1.500"}, "OF RECORD 744."},
        {"the wave file of a run that draws random waves", "monte_carlo", "mc.cfg", {},
         {"mc.wav", "1.0 8.0 15.0", "1.0 8.0 high"}, {}, "", false},
        // A run that draws random waves takes only the record interval from
        // a dated file: of each record it reads the date and the clock time.
        {"a dated wave record a value short in a run that draws random waves", "straight_beach", "beach.cfg",
         random_beach, {"beach.wav", line_10, "20100102 0300 1.74 9.5\n"}, {}, "", false},
        {"an empty value in a dated wave record of a run that draws random waves", "straight_beach", "beach.cfg",
         random_beach, {"beach.wav", line_10, "20100102,0300,1.74,,25.2\n"}, {}, "", false},
    };
    const auto apply = [](const Edit& e) {
        std::string text = read(e.file);
        ASSERT_NE(text.find(e.from), std::string::npos) << e.file << ": " << e.from;
        text.replace(text.find(e.from), e.from.size(), e.to);
        write(e.file, text);
    };
    for (const Row& r : rows) {
        for (const std::string& program : {kV1, kFull}) {
            if (!r.both && program == kV1) continue;
            SCOPED_TRACE(std::string(r.what) + ": " + program);
            // Every file of the folder but the input changed, the console and
            // the status: without the change and with it.
            std::map<std::string, std::string> runs[2];
            for (int k = 0; k < 2; ++k) {
                testing::ScratchDir dir;
                copy_example(r.example);
                for (const Edit& e : r.setting) apply(e);
                if (k == 1) apply(r.unread);
                const auto result = run(program, {}, r.config);
                runs[k]["status"] = std::to_string(result.exit_code);
                runs[k]["console"] = result.out;
                for (const auto& e : fs::directory_iterator(".")) {
                    if (e.path().filename() != r.unread.file) runs[k][e.path().filename().string()] = read(e.path());
                }
            }
            EXPECT_EQ(runs[0].at("status"), "0") << runs[0].at("console");
            EXPECT_EQ(runs[1].size(), runs[0].size());
            for (const auto& [name, text] : runs[0]) EXPECT_TRUE(runs[1][name] == text) << name;
            if (r.reached.file.empty()) continue;
            testing::ScratchDir dir;
            copy_example(r.example);
            for (const Edit& e : r.setting) apply(e);
            apply(r.reached);
            const auto refused = run(program, {}, r.config);
            EXPECT_NE(refused.exit_code, 0);
            EXPECT_NE(refused.out.find(r.said), std::string::npos) << refused.out;
        }
    }
}

// A run refused before its outputs are all its own leaves the outputs of the
// earlier run as they were.
TEST(Outputs, ARefusedRunLeavesTheEarlierOutputs) {
    // Refused at start-up for an empty control file: the Monte Carlo files of
    // the earlier run stay.
    {
        testing::ScratchDir dir;
        copy_example("monte_carlo");
        ASSERT_EQ(run(kFull, {}, "mc.cfg").exit_code, 0);
        write("mc.cntmcxsh", "");
        const auto before = folder();
        const auto result = run(kFull, {}, "mc.cfg");
        EXPECT_EQ(result.exit_code, 1) << result.out;
        expect_unchanged(before);
    }
    // Refused for a result file that a running run holds: its own print file
    // is never written, the first run's files hold only its records.
    testing::ScratchDir dir;
    long_example();
    Background first(kV1);
    ASSERT_TRUE(first.wait_for_records());
    std::string second_cfg = read("beach.cfg");
    second_cfg.replace(second_cfg.find("PRFILE: beach.prt"), 17, "PRFILE: beach.prx");
    write("second.cfg", second_cfg + "SIMDATE: 20100301\n");
    const auto second = run(kV1, {}, "second.cfg");
    EXPECT_EQ(second.exit_code, 2) << second.out;
    EXPECT_TRUE(second.out.ends_with(" Cannot open file beach.slo: the file is in use by another run\n"))
        << second.out;
    EXPECT_FALSE(fs::exists("beach.prx"));
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 143);
    expect_whole_records("beach.slo", 100);
}

}  // namespace
}  // namespace shorvex

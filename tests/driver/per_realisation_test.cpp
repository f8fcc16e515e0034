// What the full model sets up in every realisation and what a realisation
// leaves: the cross-shore set-up lines, the fill volumes booked (by plain and
// by random fills, realisation after realisation), and a random-wave
// failure that stops the run with every stream closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "state/groups.hpp"
#include "tests/driver/full_model_support.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::Files;
using testing::line;
using testing::run_full;

// The console lines that the cross-shore set-up writes in each realisation:
// those between the configuration reader's last notice and the water-level
// line.
std::vector<std::vector<std::string>> setup_lines(const std::string& console) {
    std::vector<std::vector<std::string>> out;
    bool inside = false;
    for (const std::string& l : testing::lines_of(console)) {
        if (l.starts_with(" No IDCLOSEND specified.")) {
            out.emplace_back();
            inside = true;
        } else if (l.starts_with("  NWL =")) {
            inside = false;
        } else if (inside) {
            out.back().push_back(l);
        }
    }
    return out;
}

// An expected console line: its text, and the number that follows it.
struct Expected {
    std::string text;
    std::optional<double> value;
};

void expect_lines(const std::vector<std::string>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        const std::string text = " " + want[k].text;
        EXPECT_TRUE(got[k].starts_with(text)) << got[k];
        if (!want[k].value) {
            EXPECT_EQ(got[k], text);
            continue;
        }
        const std::vector<double> v = testing::numbers(got[k].substr(text.size()));
        ASSERT_EQ(v.size(), 1u) << got[k];
        EXPECT_NEAR(v[0], *want[k].value, 1e-9 * *want[k].value) << got[k];
    }
}

// Beach-face slopes of 0.01 + 0.0001 k for cells k = 1..n.
std::string slope_file(int n) {
    std::string text;
    for (int k = 1; k <= n; ++k) text += std::to_string(0.01 + 0.0001 * k) + (k % 7 == 0 ? "\n" : " ");
    return text + "\n";
}

// The last cell of cross-shore change and the active-profile width, set up
// in every realisation from the grid of the configuration.
TEST(CrossShoreSetUp, ConsoleLinesOfEveryRealisation) {
    const std::string fixed = "Xshore tran. does not move shoreline at right end";
    const std::string moves = "Xshore tran. moves shoreline at right end";
    const std::string slope = " Slope varyies with shoreline change.";
    const std::string width = "Width of active profile (m)=";
    struct Row {
        const char* what;
        int n;
        std::string control;
        int realisations;
        std::vector<Expected> lines;
    };
    const Row rows[] = {
        {"without cross-shore transport", 100, "TURNOFF_MONTECARLO T\n", 1, {}},
        {"cross-shore transport on 100 cells", 100, "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\n", 1,
         {{fixed, {}}, {" I_XSH_RIGHTBC =", 99}}},
        {"the last cell included", 100, "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nADD_XSH_RIGHTBC T\n", 1,
         {{moves, {}}, {" I_XSH_RIGHTBC =", 100}}},
        {"in each of two realisations", 30,
         "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\nINCLUDE_XSHORE_SED T\n", 2,
         {{fixed, {}}, {" I_XSH_RIGHTBC =", 29}}},
        // The width of cell 101 / 2 = 50: closure depth 8 over the slope 0.015.
        {"changing slope on 101 cells", 101,
         "TURNOFF_MONTECARLO T\nCHANGE_BEACHFACE_SLOPE T\nBEACHFACE_SLOPE 999\n", 1,
         {{slope, {}}, {width, 8.0 / 0.015}}},
        {"both", 101,
         "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nCHANGE_BEACHFACE_SLOPE T\nBEACHFACE_SLOPE 999\n", 1,
         {{fixed, {}}, {" I_XSH_RIGHTBC =", 100}, {slope, {}}, {width, 8.0 / 0.015}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        Files files = testing::beach_files(r.n);
        files["slope_x.dat"] = slope_file(r.n + 10);
        const auto run = run_full(driver_config(r.n), files, r.control);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const auto found = setup_lines(run.console);
        ASSERT_EQ(found.size(), static_cast<std::size_t>(r.realisations));
        for (const auto& lines : found) expect_lines(lines, r.lines);
    }
}

// The fill volumes booked per cell, as the run left them.
void write_fill_volumes() {
    for (int i = 1; i <= a2spd.NX; ++i) std::printf("volume %d %.9g %.9g\n", i, a2spd.BFVOLPOS(i), a2spd.BFVOLNEG(i));
}

struct Booked {
    std::vector<double> pos, neg;
};

Booked fill_volumes(const std::string& console) {
    Booked b;
    for (const std::string& l : testing::lines_of(console)) {
        if (!l.starts_with("volume ")) continue;
        const std::vector<double> v = testing::numbers(l.substr(7));
        b.pos.push_back(v.at(1));
        b.neg.push_back(v.at(2));
    }
    return b;
}

// Random fills place sand of a drawn width, but book the volume of the
// nominal advance at each cell of the fill, as plain fills do; a second
// realisation books what the first did, not the sum of both.
TEST(FillVolumes, BookedAtTheFillsOwnCellsInEveryRealisation) {
    Files files = testing::beach_files(20);
    files["beach.wav"] = "1.0 8.0 10.0\n";
    // The fill of the second day of three, all of whose eight steps lie in
    // the run, under oblique waves.
    const std::string config =
        driver_config(20, "SIMDATE: 20000104\nBFDATS: 20000102\nBFDATE: 20000103\nIBFS: 8\nIBFE: 12\nYADD: 10\n");

    Booked plain, random;
    std::string plain_print, random_print;
    {
        testing::ScratchDir dir;
        const auto run = testing::run_full_then(config, files, "TURNOFF_MONTECARLO T\n", write_fill_volumes);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        plain = fill_volumes(run.console);
        plain_print = testing::read_file("beach.prt");
    }
    {
        testing::ScratchDir dir;
        const auto run = testing::run_full_then(
            config, files,
            "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\nSTDRATE_BEACHFILL_WIDTH 0.5\n",
            write_fill_volumes);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        random = fill_volumes(run.console);
        random_print = testing::read_file("beach.prt");
        // Every active step drew a perturbation of its own.
        for (const auto& b : testing::log_blocks(testing::read_file("Randsample_Yadd.dat"))) {
            for (const std::string& rec : b.lines) EXPECT_NE(testing::numbers(rec).at(2), 0.0) << rec;
        }
    }
    ASSERT_EQ(plain.pos.size(), 20u);
    EXPECT_EQ(random.pos, plain.pos);
    EXPECT_EQ(random.neg, plain.neg);
    for (int i = 1; i <= 20; ++i) {
        const bool filled = i >= 8 && i <= 12;
        // Width 50 m, advance 10 m, profile 8 + 1.5 m high.
        EXPECT_NEAR(plain.pos[i - 1], filled ? 50.0 * 10.0 * 9.5 : 0.0, 1e-3) << "cell " << i;
        EXPECT_EQ(plain.neg[i - 1], 0.0);
    }
    // The drawn widths moved the shoreline otherwise.
    const std::string final_title = " CALCULATED FINAL SHORELINE POSITION (M)";
    EXPECT_NE(random_print.substr(random_print.find(final_title), 300),
              plain_print.substr(plain_print.find(final_title), 300));
}

// The sand taken back beside a buried diffracting groin, booked per cell.
void write_groin_volumes() {
    for (int i = 1; i <= a2spd.NX; ++i) std::printf("groin %d %.17g\n", i, a2spd.BGVOLNEG(i));
}

std::vector<double> groin_volumes(const std::string& console) {
    std::vector<double> v;
    for (const std::string& l : testing::lines_of(console)) {
        if (l.starts_with("groin ")) v.push_back(testing::numbers(l.substr(6)).at(1));
    }
    return v;
}

// A fill of 10 m on cells 8 to 12 buries the diffracting groin on wall 10,
// whose tip lies 5 m seaward of the beach: the shoreline beside it is taken
// back, and the sand so taken is booked in the cells beside the groin.  A
// second realisation of the same fills (random widths of no spread) books
// what the first did, not the sum of both.
TEST(GroinVolumes, BookedAnewInEveryRealisation) {
    const std::string config = driver_config(20, testing::kFirstDayFill + "IXDG: 10\nYDG: 105\nDDG: 2\nPDG: 0\n");
    std::vector<std::vector<double>> booked;
    for (const char* control :
         {"TURNOFF_MONTECARLO T\n",
          "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\nSTDRATE_BEACHFILL_WIDTH 0\n"}) {
        SCOPED_TRACE(control);
        testing::ScratchDir dir;
        const auto run = testing::run_full_then(config, testing::beach_files(20), control, write_groin_volumes);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        booked.push_back(groin_volumes(run.console));
        ASSERT_EQ(booked.back().size(), 20u);
    }
    EXPECT_EQ(booked[1], booked[0]);
    for (int i = 1; i <= 20; ++i) {
        if (i == 9 || i == 10) {
            EXPECT_LT(booked[0][i - 1], -1.0) << "cell " << i;
        } else {
            EXPECT_EQ(booked[0][i - 1], 0.0) << "cell " << i;
        }
    }
}

// No height within the window in 100 draws: the run stops with its line and
// status 1 at the first wave, and what was written so far stays written.  Of
// the numbers of the stream only 32765 / 32767 gives a height between 3.5
// and 3.6 times the mean, and only the largest, 32766 / 32767, one between
// 3.6 and 3.7: one draw in 32767, so each window can be drawn and the run is
// not refused at start-up.
TEST(RandomWaveFailure, StopsWithEveryStreamClosed) {
    const char* windows[] = {"MIN_WAVEHEIGHT 3.5\nMAX_WAVEHEIGHT 3.6\n", "MIN_WAVEHEIGHT 3.6\nMAX_WAVEHEIGHT 3.7\n"};
    for (const char* heights : windows) {
        const std::string window =
            "NRUNS_MONTECARLO 2\nMEAN_WAVEHEIGHT 1\n" + std::string(heights) + "WAVE_INTERVAL_MC 3\n";
        for (const bool fills : {false, true}) {
            SCOPED_TRACE(std::string(heights) + (fills ? "random fills on" : "random fills off"));
            testing::ScratchDir dir;
            const auto run = run_full(driver_config(20, testing::kFirstDayFill), testing::beach_files(20),
                                      window + (fills ? "RUN_MONTECARLO_BEACHFILL T\n" : ""));
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_TRUE(run.console.ends_with(line("Time Simulation begins ...") + "Fail to make wave height\n"))
                << run.console;
            const std::string header = "      1     2\n";
            EXPECT_EQ(testing::read_file("Wave_inputs.dat"), fills ? "" : header);
            EXPECT_EQ(testing::file_exists_here("Randsample_Yadd.dat"), fills);
            if (fills) {
                EXPECT_EQ(testing::read_file("Randsample_Yadd.dat"), header);
            }
            // The print file holds the set-up's report to its last line and the
            // stop; the result files their headers; no realisation reached its end.
            const std::string print = testing::read_file("beach.prt");
            EXPECT_NE(print.find("  INITIAL SHORELINE POSITION (M)\n"), std::string::npos);
            EXPECT_TRUE(print.ends_with("100.000\nFail to make wave height\n"));
            EXPECT_EQ(testing::read_file("beach.slo"), " Shoreline Position Output     1\n");
            EXPECT_EQ(testing::read_file("beach.hso"), " Breaking Wave Height (m)\n");
            EXPECT_EQ(testing::read_file("finalshoreline.dat"), "");
        }
    }
}

}  // namespace
}  // namespace shorvex

// What the reports say the run did, checked against what it did: the volumes
// the budget report books against the sand the cells gained, the mean annual
// rates of the whole run against its yearly records, and the dates of the
// records up to the last that their eight columns hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/apps/programs.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using namespace apps_testing;

// A coast of five cells under one constant oblique wave, its station in the
// middle; `extra` lines end the configuration (a later line of a key wins).
void five_cells(const std::string& extra) {
    write("five.shi", "Five cells\nmetres from the baseline\none line\n----\n60 60 60 60 60\n");
    write("c.wav", "1.6 9.5 20.0\n");
    write("five.cntmcxsh", "TURNOFF_MONTECARLO T\n");
    write("five.cfg",
          "SHORVEX:\nTITLE: Five cells\nINIFILE: five.shi\nPRFILE: five.prt\nNUMWAVES: 1\n"
          "WAVEID: 3 9.144 0 c.wav\nNX: 5\nDX: 45.72\nK1: 0.5\nK2: 0.25\nSHVUNITS: (m)\nD50: 0.25\n"
          "BERMHT: 1.524\nDCLOS: 7.62\nSIMDATS: 20100101\nSIMDATE: 20110101\nDT: 3\nDTSAVE: 24\n" +
              extra);
}

// A run of `program` on five_cells(extra) in the current folder, and the
// names the folder held before it.
struct FiveCellsRun {
    std::vector<std::string> inputs;
    testing::ChildResult run;
};
FiveCellsRun run_five_cells(const std::string& program, const std::string& extra) {
    five_cells(extra);
    std::vector<std::string> inputs = testing::names_in_current_folder();
    return {inputs, apps_testing::run(program, {}, "five.cfg")};
}

// The last value of each line of the print file that starts with `label`
// (after its blanks), in order.
std::vector<double> values_after(const std::string& print, const std::string& label) {
    std::vector<double> values;
    for (const std::string& line : lines_of(print)) {
        const std::size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, label.size(), label) != 0) continue;
        values.push_back(std::stod(line.substr(line.find_last_of(' ') + 1)));
    }
    return values;
}

// A source or sink alone on cells 2 and 3 (no transport: K1 and K2 are 0),
// for most of a year of 3-hour steps: the volume the budget cell on those
// cells books is the volume its cells gained, to the seven digits that the
// model's single-precision volumes hold.
TEST(Reports, BookedVolumesAreTheSandTheCellsGained) {
    struct Row {
        const char* what;
        std::string lines;
        std::string booked;  // the label of the booked volume
    };
    const std::string bypass = "BPDATS: 20100102\nBPDATE: 20101231\nIBPS: 2\nIBPE: 3\n";
    const std::string fill = "BFDATS: 20100102\nBFDATE: 20101231\nIBFS: 2\nIBFE: 3\n";
    const Row rows[] = {
        {"a bypass source", bypass + "QBP: 37.3\n", "BYPASS SOURCE VOLUME PLACEMENT (M3):"},
        {"a bypass sink", bypass + "QBP: -37.3\n", "BYPASS SINK VOLUME REMOVAL (M3):"},
        {"a beach fill", fill + "YADD: 37.3\n", "BEACH FILL VOLUME PLACEMENT (M3):"},
        {"a beach excavation", fill + "YADD: -37.3\n", "BEACH EXCAVATION VOLUME REMOVAL (M3):"},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(program + ", " + r.what);
            testing::ScratchDir dir;
            five_cells("K1: 0\nK2: 0\nIVOXAV1: 2\nIVOXAV2: 3\n" + r.lines);
            const auto run = apps_testing::run(program, {}, "five.cfg");
            ASSERT_EQ(run.exit_code, 0) << run.out;
            const std::string print = read("five.prt");
            const auto gained = values_after(print, "VOLUME CHANGE (M3):");
            const auto booked = values_after(print, r.booked);
            ASSERT_EQ(gained.size(), 1u);
            ASSERT_EQ(booked.size(), 1u);
            ASSERT_GT(std::fabs(gained[0]), 1e4);
            EXPECT_NEAR(booked[0], gained[0], 1e-6 * std::fabs(gained[0]));
        }
    }
}

// The first budget cell of a print file's budget report, read as the docs'
// recipe reads it: the sand that entered it (at its two end walls, which a
// flux arrow reports, and by the placements and removals of its block) and
// its volume change, the beach's plus its inlets'; `gross` sums the sizes of
// these volumes, the scale of their rounding.
struct Balance {
    double entered = 0.0, change = 0.0, gross = 0.0;
    std::vector<double> walls;  // the flux arrows' walls, in order
};
Balance balance_of(const std::string& print) {
    Balance b;
    const auto value = [](const std::string& line) { return std::stod(line.substr(line.find_last_of(' ') + 1)); };
    const auto starts = [](const std::string& line, const std::string& head) { return line.rfind(head, 0) == 0; };
    std::vector<std::string> lines;
    bool report = false;
    for (const std::string& l : lines_of(print)) {
        const std::size_t at = l.find_first_not_of(' ');
        if (at != std::string::npos && l.find("VOXA OUTPUT") != std::string::npos) report = true;
        if (report) lines.push_back(at == std::string::npos ? "" : l.substr(at));
    }
    int block = 0, first = 0, last = 0, wall = 0;
    std::map<int, double> net;  // the net volume to the right at each wall of the flux arrows
    const std::regex cell_head("VOXA CELL +[0-9]+"), arrow_head("VOXA FLUX ARROW +[0-9]+");
    for (const std::string& l : lines) {
        if (std::regex_match(l, cell_head)) ++block;
        if (std::regex_match(l, arrow_head)) block = 2;
        if (block == 1) {
            if (starts(l, "STARTING GRID CELL:")) first = static_cast<int>(value(l));
            if (starts(l, "ENDING   GRID CELL:")) last = static_cast<int>(value(l));
            if (starts(l, "VOLUME CHANGE (") || starts(l, "INLET VOLUME CHANGE (")) {
                b.change += value(l);
                b.gross += std::fabs(value(l));
            }
            if (l.find("PLACEMENT (") != std::string::npos || l.find("REMOVAL (") != std::string::npos) {
                b.entered += value(l);
                b.gross += std::fabs(value(l));
            }
        } else if (block == 2) {
            if (starts(l, "TRANSPORT AT GRID CELL-WALL:") || starts(l, "TRANSPORT INTO OR OUT OF INLET AT CELL-WALL:")) {
                wall = static_cast<int>(value(l));
                if (starts(l, "TRANSPORT AT")) b.walls.push_back(wall);
            }
            if (starts(l, "VOLUME TO RIGHT (")) net[wall] = value(l);
            // At an inlet's edge the volumes into and out of the inlet count.
            if (starts(l, "VOLUME TO LEFT") || starts(l, "VOL. INTO INLET") || starts(l, "VOL. FROM INLET")) {
                net[wall] += value(l);
            }
        }
    }
    EXPECT_TRUE(net.count(first) && net.count(last + 1)) << "no flux arrow on walls " << first << " and " << last + 1;
    b.entered += net[first] - net[last + 1];
    b.gross += std::fabs(net[first]) + std::fabs(net[last + 1]);
    return b;
}

// Budget cells whose volume change is the sand that entered them, to the
// rounding of the model's single-precision steps:
// - the bundled inlet's budget cell (cells 30 to 70) holds the inlet whole;
//   a second flux arrow on the cell's end walls, walls 30 and 71;
// - a fill of 100 m on cells 41 to 50 of the groin field fills the
//   compartment beside the diffracting groin on wall 51 past its tip: the
//   full model takes the shoreline there back to just landward of the tip,
//   and the sand so taken is booked in the cell.
TEST(Reports, TheBudgetOfACellBalances) {
    struct Row {
        const char* what;
        std::vector<std::string> programs;
        const char* example;
        const char* name;  // of its configuration and print file
        std::string lines;
        std::vector<double> walls;
    };
    const Row rows[] = {
        {"the tidal inlet", {kV1, kFull}, "tidal_inlet", "inlet", "IVOXAQ1: 30\nIVOXAQ2: 71\n", {48, 53, 30, 71}},
        {"a fill beside a buried groin",
         {kFull},
         "groin_field",
         "groins",
         "IVOXAV1: 20\nIVOXAV2: 80\nIVOXAQ1: 20\nIVOXAQ2: 81\n"
         "BFDATS: 20100301\nBFDATE: 20100304\nIBFS: 41\nIBFE: 50\nYADD: 100\n",
         {20, 81}},
    };
    for (const Row& r : rows) {
        for (const std::string& program : r.programs) {
            SCOPED_TRACE(program + ", " + r.what);
            testing::ScratchDir dir;
            copy_example(r.example);
            const std::string name = r.name;
            write(name + ".cfg", read(name + ".cfg") + r.lines);
            write(name + ".cntmcxsh", "TURNOFF_MONTECARLO T\n");
            const auto run = apps_testing::run(program, {}, name + ".cfg");
            ASSERT_EQ(run.exit_code, 0) << run.out;
            const Balance b = balance_of(read(name + ".prt"));
            ASSERT_EQ(b.walls, r.walls);
            ASSERT_GT(b.gross, 1e5);
            EXPECT_NEAR(b.change, b.entered, 1e-7 * b.gross);
        }
    }
}

// Four years with one leap day are four years of 365.25 days: the run's mean
// annual rate at each wall (the last record) is the mean of the four yearly
// volumes (the records at the anniversaries, the last at the last step), to
// the rounding of the printed values.
TEST(Reports, TheMeanAnnualRatesAreTheMeanOfTheYears) {
    for (const std::string& program : {kV1, kFull}) {
        SCOPED_TRACE(program);
        testing::ScratchDir dir;
        five_cells("SIMDATE: 20140101\nDTSAVE: 8766\n");
        const auto run = apps_testing::run(program, {}, "five.cfg");
        ASSERT_EQ(run.exit_code, 0) << run.out;
        for (const char* file : {"five.mqn", "five.mql", "five.mqr"}) {
            SCOPED_TRACE(file);
            const auto records = records_of(file);
            ASSERT_EQ(records.size(), 5u);
            ASSERT_EQ(records[4].values.size(), 6u);
            for (std::size_t wall = 0; wall < 6; ++wall) {
                double years = 0.0;
                for (std::size_t k = 0; k < 4; ++k) years += records[k].values.at(wall);
                const double mean = years / 4.0;
                EXPECT_NEAR(records[4].values[wall], mean, std::max(1e-6 * std::fabs(mean), 1.0))
                    << "wall " << wall + 1;
            }
        }
        // The rates are those of a coast that moves sand.
        EXPECT_GT(records_of("five.mqn")[4].values[2], 1e6);
    }
}

// The configuration `text` without the lines of `keys`, then `extra`.
std::string with_lines(const std::string& text, const std::vector<std::string>& keys, const std::string& extra) {
    std::string kept;
    for (const std::string& line : lines_of(text)) {
        const bool dropped = std::any_of(keys.begin(), keys.end(),
                                         [&](const std::string& key) { return line.starts_with(key + ":"); });
        if (!dropped) kept += line + "\n";
    }
    return kept + extra;
}

// Runs whose adaptive step changes the step's length and cuts the last step
// short to end on the end date, so that no count of steps tells their hours:
// the mean annual rate (a year of 365.25 days, 8766 hours) is the run's
// volume times 8766 over its hours.  The run is shorter than a year, so its
// volume is the record before the means in each mean-annual file (to the
// rounding of its printed digits); the mean rates of the print file's flux
// arrows are checked against their volumes too.
TEST(Reports, TheMeanAnnualRatesOfAnAdaptiveRunAreItsVolumesOverItsHours) {
    struct Row {
        const char* what;
        const char* example;
        const char* name;  // of its configuration and its outputs
        const char* wave;
        std::string lines;
        double hours;
    };
    const std::string arrow = "IVOXAQ1: 20\nIVOXAQ2: 80\n";
    const Row rows[] = {
        {"tidal inlet, steps of 5 to 25 hours over a week", "tidal_inlet", "inlet", "0.5 6.0 10.0\n",
         "WAVEID: 50 8.0 0 c.wav\nSIMDATE: 20100108\nDT: 5\nDTSAVE: 5\nK1: 0.5\nDTADAPT: 1\nDTMAX: 25\n"
         "NSTABDTMIN: 0.02\nSTABMAX: 10\n",
         168.0},
        {"straight beach, steps of 2.3 hours and a cut last one over January", "straight_beach", "beach", "1.0 8.0 10.0\n",
         "WAVEID: 50 9.144 0 c.wav\nSIMDATE: 20100201\nDT: 2.4\nDTSAVE: 2.4\nK1: 5.0\nDTADAPT: 1\nDTMIN: 2.3\n"
         "STABMIN: 0.0001\n",
         744.0},
    };
    const std::vector<std::string> replaced = {"WAVEID", "SIMDATE", "DT", "DTSAVE", "K1", "IVOXAV1", "IVOXAV2"};
    for (const std::string& program : {kV1, kFull}) {
        // Release 1.1's files hold whole numbers, the full model's three decimals.
        const double digit = program == kV1 ? 1.0 : 0.001;
        for (const Row& r : rows) {
            SCOPED_TRACE(program + ", " + r.what);
            testing::ScratchDir dir;
            copy_example(r.example);
            const std::string config = std::string(r.name) + ".cfg";
            write(config, with_lines(read(config), replaced, r.lines + arrow));
            write("c.wav", r.wave);
            const auto run = apps_testing::run(program, {}, config);
            ASSERT_EQ(run.exit_code, 0) << run.out;
            ASSERT_NE(read(std::string(r.name) + ".prt").find("NEW DT"), std::string::npos);
            const double per_year = 8766.0 / r.hours;
            for (const char* suffix : {".mqn", ".mql", ".mqr"}) {
                SCOPED_TRACE(suffix);
                const auto records = records_of(std::string(r.name) + suffix);
                ASSERT_GE(records.size(), 2u);
                const Record& volume = records[records.size() - 2];
                const Record& mean = records.back();
                ASSERT_EQ(mean.values.size(), volume.values.size());
                for (std::size_t wall = 0; wall < mean.values.size(); ++wall) {
                    const double expected = volume.values[wall] * per_year;
                    const double rounding = 0.5 * digit * (per_year + 1.0) + 1e-6 * std::fabs(expected);
                    EXPECT_NEAR(mean.values[wall], expected, rounding) << "wall " << wall + 1;
                }
            }
            // The rates are those of a coast that moves sand.
            EXPECT_GT(std::fabs(records_of(std::string(r.name) + ".mqn").back().values[20]), 1e3);
            const std::string print = read(std::string(r.name) + ".prt");
            for (const char* side : {"RIGHT", "LEFT"}) {
                SCOPED_TRACE(side);
                const auto volumes = values_after(print, std::string("VOLUME TO ") + side);
                const auto rates = values_after(print, std::string("AVG. RATE TO ") + side);
                ASSERT_EQ(rates.size(), volumes.size());
                ASSERT_GE(rates.size(), 2u);
                for (std::size_t k = 0; k < rates.size(); ++k) {
                    EXPECT_NEAR(rates[k], volumes[k] * per_year, 1e-6 * std::fabs(volumes[k] * per_year) + 1e-9);
                }
            }
        }
    }
}

// A record carries the date one step after the step that writes it, and its
// date has eight columns: a run whose last record falls on 99991231 runs, one
// whose last record would fall later is refused before it writes any file.
// The run may end on a date or after a count of steps (then its dates are
// the count read as a date, counted on by the steps: 105 steps from
// 00000105 whose 106th step ends on the midnight that begins 99991231).
TEST(Reports, RecordsAreDatedUpTo99991231) {
    struct Row {
        const char* what;
        std::string lines;
        bool runs;
        std::string keys = "\"SIMDATS\", \"SIMDATE\" OR \"DT\"";  // that a refusal names
    };
    const Row rows[] = {
        {"steps of a day to 99991230", "SIMDATS: 99991225\nSIMDATE: 99991230\nDT: 24\nDTSAVE: 24\n", true},
        {"steps of a day to 99991231", "SIMDATS: 99991225\nSIMDATE: 99991231\nDT: 24\nDTSAVE: 24\n", false},
        {"steps of 3 hours to 99991231", "SIMDATS: 99991225\nSIMDATE: 99991231\nDT: 3\nDTSAVE: 24\n", true},
        {"adaptive steps of 12 hours to 99991231",
         "SIMDATS: 99991225\nSIMDATE: 99991231\nDT: 12\nDTSAVE: 24\nDTADAPT: 1\n", true},
        {"105 steps to 99991231", "SIMDATS: 105\nSIMDATE: 105\nDT: 826980\nDTSAVE: 826980\n", true},
        {"105 steps an hour longer", "SIMDATS: 105\nSIMDATE: 105\nDT: 826981\nDTSAVE: 826981\n", false},
        {"3 steps of 1e30 hours", "SIMDATS: 3\nSIMDATE: 3\nDT: 1e30\nDTSAVE: 1e30\n", false},
        // With the adaptive step: the last step cut to 20 hours is dated
        // 99991231; the last whole step of 50 hours (of DT or DTMAX) before
        // a cut one is dated 50 hours after it, past 99991231.
        {"adaptive steps of 25 hours, the last cut to 20",
         "SIMDATS: 99991201\nSIMDATE: 99991231\nDT: 25\nDTSAVE: 25\nDTADAPT: 1\n", true},
        {"adaptive steps of 50 hours, the last cut to 20",
         "SIMDATS: 99991201\nSIMDATE: 99991231\nDT: 50\nDTSAVE: 50\nDTADAPT: 1\n", false},
        {"adaptive steps of 25 hours that may be raised to 50",
         "SIMDATS: 99991201\nSIMDATE: 99991231\nDT: 25\nDTSAVE: 25\nDTADAPT: 1\nDTMAX: 50\n", false,
         "\"SIMDATS\", \"SIMDATE\", \"DT\" OR \"DTMAX\""},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(program + ", " + r.what);
            testing::ScratchDir dir;
            const auto [inputs, run] = run_five_cells(program, r.lines);
            if (!r.runs) {
                std::string stop = "ERROR: ERROR. Records dated after 99991231.";
                stop.resize(80, ' ');
                EXPECT_EQ(run.exit_code, 1);
                EXPECT_TRUE(run.out.ends_with(
                    "  ERROR. THE LAST RECORDS OF THE RUN WOULD BE DATED AFTER 99991231:\n"
                    "  A RECORD CARRIES THE DATE ONE TIME STEP AFTER THE STEP THAT WRITES IT.\n"
                    "  PLEASE CORRECT " + r.keys + " IN YOUR .cfg FILE.\n" + stop + "\n"))
                    << run.out;
                EXPECT_EQ(testing::names_in_current_folder(), inputs);
                continue;
            }
            ASSERT_EQ(run.exit_code, 0) << run.out;
            EXPECT_TRUE(lines_of(read("five.slo")).back().starts_with("99991231 ")) << read("five.slo");
            // The last step's volumes, then the run's means.
            const auto mean_annual = lines_of(read("five.mqn"));
            ASSERT_GE(mean_annual.size(), 3u);
            for (std::size_t k = mean_annual.size() - 2; k < mean_annual.size(); ++k) {
                EXPECT_TRUE(mean_annual[k].starts_with("99991231 ")) << mean_annual[k];
            }
            const std::string print = read("five.prt");
            const std::size_t last = print.find(" OUTPUT LAST TIMESTEP NO.");
            ASSERT_NE(last, std::string::npos);
            EXPECT_EQ(print.substr(print.find('\n', last) - 17, 17), " DATE IS 99991231");
            EXPECT_EQ(print.find("DATE IS ********"), std::string::npos);
        }
    }
}

// A length of time that the run cannot hold exactly stops it with status 1,
// in both programs, naming what to change on the console and in the print
// file: in the step that reaches it (a run of 9,999 years whose first step,
// unstable, falls to a DTMIN of 30 decimals: the run's hours in its steps
// pass 128 bits; the records written up to then stay), or at set-up, before
// any file is written (a run of four steps whose DTSAVE of 1.2345679e30
// hours is no multiple of DT that can be held).
TEST(Reports, ALengthTheRunCannotHoldStopsItNamingTheKeywords) {
    const std::string said =
        "  CANNOT BE HELD EXACTLY. PLEASE GIVE \"DT\", \"DTSAVE\", \"DTMIN\" AND \"DTMAX\" IN\n"
        "  FEWER DIGITS, OR SHORTEN THE RUN (\"SIMDATS\", \"SIMDATE\"), IN YOUR .cfg FILE.\n";
    struct Row {
        const char* what;
        std::string lines;
        bool begun;  // whether the run had begun (and written its files)
    };
    const Row rows[] = {
        {"in the run", "SIMDATS: 10101\nSIMDATE: 99991230\nDT: 24\nDTADAPT: 1\nDTMIN: 1.2345679e-23\nSTABMIN: 1e-40\n",
         true},
        {"at set-up", "SIMDATS: 4\nSIMDATE: 4\nDT: 6.0000001e-10\nDTSAVE: 1.2345679e30\n", false},
        // The piece of a run of 1.8e21 hours that DTMIN doubled up to DTMAX
        // leaves, in steps of 3 x 2^73 / 5^30 (about 30.4) hours: the run
        // counted in 5^-30 hours passes 128 bits.
        {"at set-up, the run's last piece",
         "SIMDATS: 3\nSIMDATE: 3\nDT: 6.0000001e20\nDTADAPT: 1\nDTMIN: 6.0000001e-30\nDTMAX: 6.0000001e1\n"
         "DTSAVE: 1e-25\nSTABMIN: 1e-40\n",
         false},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(program + ", " + r.what);
            testing::ScratchDir dir;
            const auto [inputs, run] = run_five_cells(program, r.lines);
            EXPECT_EQ(run.exit_code, 1) << run.out;
            EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
            // The length named is a length: more than nothing.
            const std::string about = "A LENGTH OF TIME OF THE RUN, ABOUT ";
            const std::size_t at = run.out.find(about);
            ASSERT_NE(at, std::string::npos) << run.out;
            EXPECT_GT(std::stod(run.out.substr(at + about.size(), 30)), 0.0) << run.out;
            EXPECT_EQ(run.out.find("run completed"), std::string::npos);
            if (r.begun) {
                EXPECT_NE(read("five.prt").find(said), std::string::npos);
                EXPECT_FALSE(records_of("five.slo").empty());
            } else {
                EXPECT_EQ(testing::names_in_current_folder(), inputs);
            }
        }
    }
}

}  // namespace
}  // namespace shorvex

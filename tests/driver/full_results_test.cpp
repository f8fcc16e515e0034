// The full model's result files over whole runs: which files a realisation
// writes afresh and which go on from the one before, the realisation numbers
// of a Monte Carlo run, the Monte Carlo shoreline files, and the cross-shore,
// wave and beach-face slope files with their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/driver/full_model_support.hpp"

namespace shorvex {
namespace {

using testing::Block;
using testing::driver_config;
using testing::Files;

// A detached breakwater 100 m off the beach over cells 8 to 12.
const std::string kBreakwater = "DBI1: 8\nDBY1: 200\nDBDEP1: 3.5\nDBI2: 13\nDBY2: 200\nDBDEP2: 3.5\nTRANDB: 0.3\n";

std::vector<Block> blocks_of(const std::string& name) { return testing::result_blocks(testing::read_file(name)); }

// The lines of the print-file table under `title` (ten values to a line).
std::vector<std::string> print_table(const std::string& print, const std::string& title, int values) {
    const std::size_t at = print.find(title + "\n");
    EXPECT_NE(at, std::string::npos) << title;
    if (at == std::string::npos) return {};
    const auto lines = testing::lines_of(print.substr(at + title.size() + 1));
    return {lines.begin(), lines.begin() + (values + 9) / 10};
}

// One block per realisation in each Monte Carlo shoreline file, the last
// one as the print file of the last realisation shows it, in the length unit
// `unit` of its titles.
void expect_shoreline_files(int n, int realisations, const std::string& unit) {
    const std::string print = testing::read_file("beach.prt");
    struct Shoreline {
        const char* file;
        const char* title;
    };
    const Shoreline files[] = {
        {"finalshoreline.dat", " CALCULATED FINAL SHORELINE POSITION ("},
        {"seawardMOST.dat", " CALCULATED SEAWARDMOST SHORELINE POSITION ("},
        {"landwardMOST.dat", " CALCULATED LANDWARDMOST SHORELINE POSITION ("},
    };
    for (const Shoreline& f : files) {
        SCOPED_TRACE(f.file);
        const auto blocks = testing::shoreline_blocks(testing::read_file(f.file));
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(realisations));
        for (int k = 1; k <= realisations; ++k) {
            const auto& b = blocks[static_cast<std::size_t>(k - 1)];
            char header[32];
            std::snprintf(header, sizeof header, " %6d%6d%6d", k, realisations, n);
            EXPECT_EQ(b.header, header);
            EXPECT_EQ(testing::block_values(b).size(), static_cast<std::size_t>(n));
        }
        EXPECT_EQ(blocks.back().lines, print_table(print, f.title + unit + ")", n));
    }
}

// Three realisations of random waves on a coast with a breakwater.
TEST(FullModelResults, ThreeRealisationsOfRandomWaves) {
    const int n = 20;
    testing::ScratchDir dir;
    const auto run = testing::run_full(driver_config(n, kBreakwater), testing::salient_files(n),
                                       "NRUNS_MONTECARLO 3\n" + testing::kRandomWaves);
    ASSERT_EQ(run.exit_code, 0) << run.console;

    struct Row {
        const char* ext;
        const char* header;  // "" where the realisation is numbered
        int blocks;          // 3: the file goes on; 1: written afresh
        int records;         // per block
        int values;          // per record; 0: at least one
        bool initial;        // a record of the set-up state first, else the
                             // records of the last step and of the run
    };
    const Row rows[] = {
        {"slo", "", 3, 2, n, true},
        {"qtr", "", 3, 2, n + 1, true},
        {"off", "Calculated Offshore Contour", 1, 2, n, true},
        {"mqn", "Mean Annual Net Transport Rate", 1, 2, n + 1, false},
        {"mqr", "Mean Annual Transport Rate to the Right", 3, 2, n + 1, false},
        {"mql", "Mean Annual Transport Rate to the Left", 3, 2, n + 1, false},
        {"vcc", "Volume Change Per Cell", 3, 2, n, true},
        {"vcx", "Volume Change Per Linear Distance Unit Alongshore", 3, 2, n, true},
        {"hso", " Breaking Wave Height (m)", 3, 2, n, true},
        {"ktv", " Transmission coefficient Kt", 3, 2, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ext);
        const auto blocks = blocks_of(std::string("beach.") + r.ext);
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(r.blocks));
        for (int k = 1; k <= r.blocks; ++k) {
            const Block& b = blocks[static_cast<std::size_t>(k - 1)];
            std::string header = r.header;
            if (std::string(r.ext) == "slo") header = " Shoreline Position Output     " + std::to_string(k);
            if (std::string(r.ext) == "qtr") header = "Net Transport Rate     " + std::to_string(k);
            EXPECT_EQ(b.header, header);
            ASSERT_EQ(b.lines.size(), static_cast<std::size_t>(r.records));
            EXPECT_EQ(b.lines[0].substr(0, 8), r.initial ? "20000101" : "20000102");
            EXPECT_EQ(b.lines[1].substr(0, 8), "20000102");
            for (const std::string& rec : b.lines) {
                const std::size_t count = testing::record_values(rec).size();
                if (r.values > 0) {
                    EXPECT_EQ(count, static_cast<std::size_t>(r.values)) << rec;
                } else {
                    EXPECT_GT(count, 0u) << rec;
                }
            }
        }
    }
    // The breaking heights of the first record are those before any wave of
    // the realisation; the waves break by the end of the day.
    for (const Block& b : blocks_of("beach.hso")) {
        for (double h : testing::record_values(b.lines[0])) EXPECT_EQ(h, 0.0);
        double largest = 0.0;
        for (double h : testing::record_values(b.lines[1])) largest = std::max(largest, h);
        EXPECT_GT(largest, 0.1);
    }

    expect_shoreline_files(n, 3, "M");
}

// In a run in feet the Monte Carlo shoreline files hold feet, as the print
// file does.
TEST(FullModelResults, MonteCarloShorelinesInTheRunsLengthUnit) {
    const int n = 20;
    testing::ScratchDir dir;
    const auto run =
        testing::run_full(driver_config(n, "SHVUNITS: (ft)\n" + testing::kFirstDayFill), testing::salient_files(n),
                          "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\n"
                          "STDRATE_BEACHFILL_WIDTH 0.5\n");
    ASSERT_EQ(run.exit_code, 0) << run.console;
    expect_shoreline_files(n, 2, "FT");
    // The last day's fill has moved the salient's cells out from 130 ft.
    const auto blocks = testing::shoreline_blocks(testing::read_file("finalshoreline.dat"));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_GT(testing::block_values(blocks[1])[9], 130.0);
}

// With cross-shore transport on, the cross-shore, wave and slope files of
// each switch: a header per realisation, then the initial, save and final
// records, one value per wall.
TEST(FullModelResults, CrossShoreFiles) {
    const int n = 20;
    struct Row {
        const char* what;
        std::string control;
        std::vector<std::string> files;
    };
    const std::string base =
        "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\nINCLUDE_XSHORE_SED T\n";
    const Row rows[] = {
        {"three parts and the slope",
         base + "CHANGE_BEACHFACE_SLOPE T\n",
         {"xsh", "wvo", "xshqw", "xshqc", "xshqd", "BFslp"}},
        {"the total flux alone", base + "OUTPUT_XSHORE_3PARTS F\n", {"xsh", "wvo"}},
    };
    const std::vector<std::string> all = {"xsh", "wvo", "xshqw", "xshqc", "xshqd", "BFslp"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        // Three days with a record at the end of each: the last is a final
        // record after a step that is no save step.
        const auto run =
            testing::run_full(driver_config(n, "SIMDATE: 20000104\nDTSAVE: 30\n"), testing::beach_files(n), r.control);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        for (const std::string& ext : all) {
            const bool expected = std::find(r.files.begin(), r.files.end(), ext) != r.files.end();
            EXPECT_EQ(testing::file_exists_here("beach." + ext), expected) << ext;
        }
        for (const std::string& ext : r.files) {
            SCOPED_TRACE(ext);
            const auto blocks = blocks_of("beach." + ext);
            ASSERT_EQ(blocks.size(), 2u);
            for (const Block& b : blocks) {
                // Step 1, steps 10 and 20 (every 30 hours), the last step 24.
                ASSERT_EQ(b.lines.size(), 4u);
                const char* dates[] = {"20000101", "20000102", "20000103", "20000104"};
                for (std::size_t j = 0; j < 4; ++j) {
                    const std::string& rec = b.lines[j];
                    EXPECT_EQ(rec.substr(0, 8), dates[j]) << rec;
                    if (ext == "wvo") {
                        EXPECT_EQ(rec.size(), 8u + 1u + 30u) << rec;
                        EXPECT_EQ(rec[8], ' ');
                    } else {
                        EXPECT_EQ(rec.size(), 8u + (ext == "BFslp" ? 14u : 16u) * (n + 1)) << rec;
                    }
                }
            }
        }
        // The first records: the reference wave at the middle wall, no flux
        // yet in either realisation, the slopes of start-up.
        for (const Block& b : blocks_of("beach.wvo")) {
            EXPECT_EQ(b.lines[0], "20000101     1.0000    8.0000    0.0000");
            // Later: the breaking wave, higher than the reference one, with
            // the period of the record and normal to the shore.
            const std::vector<double> later = testing::record_values(b.lines[3]);
            EXPECT_GT(later[0], 1.0);
            EXPECT_EQ(later[1], 8.0);
            EXPECT_EQ(later[2], 0.0);
        }
        for (const Block& b : blocks_of("beach.xsh")) {
            for (double v : testing::record_values(b.lines[0])) EXPECT_EQ(v, 0.0);
        }
        if (testing::file_exists_here("beach.BFslp")) {
            for (const Block& b : blocks_of("beach.BFslp")) {
                for (double v : testing::record_values(b.lines[0])) EXPECT_EQ(v, 0.01);
                EXPECT_NE(b.lines[3], b.lines[0]);
            }
        }
        // The total flux is the sum of its three parts.
        if (testing::file_exists_here("beach.xshqw")) {
            const auto total = blocks_of("beach.xsh");
            const auto qw = blocks_of("beach.xshqw"), qc = blocks_of("beach.xshqc"), qd = blocks_of("beach.xshqd");
            for (std::size_t k = 0; k < total.size(); ++k) {
                for (std::size_t j = 0; j < total[k].lines.size(); ++j) {
                    const auto t = testing::record_values(total[k].lines[j]);
                    const auto w = testing::record_values(qw[k].lines[j]);
                    const auto c = testing::record_values(qc[k].lines[j]);
                    const auto d = testing::record_values(qd[k].lines[j]);
                    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], w[i] + c[i] + d[i], 0.0021) << i;
                }
            }
        }
        // Both realisations are the same run, record for record.
        for (const std::string& ext : r.files) {
            const auto blocks = blocks_of("beach." + ext);
            EXPECT_EQ(blocks[0].lines, blocks[1].lines) << ext;
        }
    }
}

}  // namespace
}  // namespace shorvex

// The full model's run: the control file before everything, the realisation
// loop with its headers in the console and the Monte Carlo logs, what every
// realisation reads and starts from, and the random stream across
// realisations and executions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/driver/full_model_support.hpp"
#include "tests/support/capture.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::Files;
using testing::line;
using testing::run_full;

// The realisation numbers of the console's "IMonteCarlo =" lines, each with
// the count it names.
std::vector<std::pair<int, int>> realisation_lines(const std::string& console) {
    std::vector<std::pair<int, int>> out;
    for (const std::string& l : testing::lines_of(console)) {
        const std::string head = " IMonteCarlo =";
        const std::string count = " TOTAL SIMJULATIONS=";
        if (!l.starts_with(head)) continue;
        const std::size_t at = l.find(count);
        EXPECT_NE(at, std::string::npos) << l;
        if (at == std::string::npos) continue;
        out.emplace_back(std::stoi(l.substr(head.size(), at - head.size())), std::stoi(l.substr(at + count.size())));
    }
    return out;
}

std::string log_header(int k, int count) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %6d%6d", k, count);
    return buf;
}

// Which realisations run, which log gets the realisation headers, and what
// each log then holds, for every combination of the two Monte Carlo modes.
TEST(Realisations, HeadersFollowTheMonteCarloModes) {
    struct Row {
        const char* what;
        std::string control;
        int realisations;
        bool headed;  // "IMonteCarlo =" lines and log headers
        // Per realisation: records of the wave log (-1: no wave log) and of
        // the fill log (-1: no fill log); which one carries the headers.
        int waves, fills;
        bool headers_in_fill_log;
    };
    const Row rows[] = {
        {"random waves off, no random fills: one realisation whatever the count",
         "TURNOFF_MONTECARLO T\nNRUNS_MONTECARLO 50\n", 1, false, -1, -1, false},
        {"random fills with random waves off", "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\n",
         2, true, -1, 7, true},
        {"random fills and random waves", "RUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\n" + testing::kRandomWaves, 2,
         true, 8, 7, true},
        {"random waves", "NRUNS_MONTECARLO 3\n" + testing::kRandomWaves, 3, true, 8, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = run_full(driver_config(20, testing::kFirstDayFill), testing::beach_files(20),
                                  r.control + "STDRATE_BEACHFILL_WIDTH 0.2\n");
        ASSERT_EQ(run.exit_code, 0) << run.console;

        std::vector<std::pair<int, int>> expected;
        if (r.headed) {
            for (int k = 1; k <= r.realisations; ++k) expected.emplace_back(k, r.realisations);
        }
        EXPECT_EQ(realisation_lines(run.console), expected);
        std::string title = "Shorvex Model Execution";
        title.resize(80, ' ');
        EXPECT_EQ(testing::occurrences(run.console, line(title)), r.realisations);
        EXPECT_EQ(testing::occurrences(run.console, line("<<<Simulation finished>>>")), r.realisations);
        EXPECT_TRUE(run.console.ends_with(line("<<<Simulation finished>>>") + line("Shorvex run completed")));

        // The log that carries the headers holds one block per realisation;
        // the other holds its records alone.
        const auto check_log = [&](const std::string& name, int records, bool headers) {
            SCOPED_TRACE(name);
            ASSERT_EQ(testing::file_exists_here(name), records >= 0);
            if (records < 0) return;
            const auto blocks = testing::log_blocks(testing::read_file(name));
            if (!headers) {
                ASSERT_EQ(blocks.size(), 1u);
                EXPECT_EQ(blocks[0].lines.size() + 1, static_cast<std::size_t>(records * r.realisations));
                EXPECT_NE(blocks[0].header, log_header(1, r.realisations));
                return;
            }
            ASSERT_EQ(blocks.size(), static_cast<std::size_t>(r.realisations));
            for (int k = 1; k <= r.realisations; ++k) {
                EXPECT_EQ(blocks[k - 1].header, log_header(k, r.realisations));
                EXPECT_EQ(blocks[k - 1].lines.size(), static_cast<std::size_t>(records)) << "realisation " << k;
            }
        };
        check_log("Wave_inputs.dat", r.waves, r.headed && !r.headers_in_fill_log);
        check_log("Randsample_Yadd.dat", r.fills, r.headers_in_fill_log);
        for (const char* name : {"finalshoreline.dat", "seawardMOST.dat", "landwardMOST.dat"}) {
            EXPECT_EQ(testing::file_exists_here(name), r.headed) << name;
        }
    }
}

// Three realisations of random waves: each begins with its console line and
// title and ends with its closing line; the wave log holds each
// realisation's header and then its waves, one every 3-hour step.
TEST(Realisations, ThreeRealisationsOfRandomWaves) {
    testing::ScratchDir dir;
    const auto run =
        run_full(driver_config(20), testing::salient_files(20), "NRUNS_MONTECARLO 3\n" + testing::kRandomWaves);
    ASSERT_EQ(run.exit_code, 0) << run.console;

    std::size_t at = 0;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const std::size_t head = run.console.find(" IMonteCarlo =", at);
        ASSERT_NE(head, std::string::npos);
        const std::size_t title = run.console.find(" Shorvex Model Execution", head);
        const std::size_t done = run.console.find(line("<<<Simulation finished>>>"), head);
        ASSERT_NE(done, std::string::npos);
        EXPECT_LT(title, done);
        // The next realisation starts after this one has finished.
        EXPECT_EQ(run.console.find(" IMonteCarlo =", head + 1) == std::string::npos, k == 3);
        if (k < 3) {
            EXPECT_GT(run.console.find(" IMonteCarlo =", head + 1), done);
        }
        at = done;
    }
    EXPECT_EQ(run.console.substr(at), line("<<<Simulation finished>>>") + line("Shorvex run completed"));
    // The extension's per-cell arrays are sized once, in the first realisation.
    EXPECT_EQ(testing::occurrences(run.console, "\n  NX = "), 1);

    const auto blocks = testing::log_blocks(testing::read_file("Wave_inputs.dat"));
    ASSERT_EQ(blocks.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const auto& b = blocks[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(b.header, log_header(k, 3));
        ASSERT_EQ(b.lines.size(), 8u);
        // A blank, the record date in 10 columns, then height, period and
        // direction in 9 columns with 3 decimals, each after a blank.
        for (std::size_t j = 0; j < b.lines.size(); ++j) {
            const std::string& w = b.lines[j];
            ASSERT_EQ(w.size(), 41u) << w;
            EXPECT_EQ(w.substr(0, 11), j < 6 ? "   20000101" : "   20000102") << w;
            const std::vector<double> v = testing::numbers(w);
            ASSERT_EQ(v.size(), 4u);
            EXPECT_GE(v[1], 0.2) << w;
            EXPECT_LE(v[1], 3.0) << w;
            EXPECT_NEAR(v[2], 5.0 * std::sqrt(v[1]), 0.002) << w;
            for (std::size_t point : {17u, 27u, 37u}) EXPECT_EQ(w[point], '.') << w;
        }
    }
}

// Runs that would compute nothing are refused after start-up, before the
// first realisation writes anything: random waves without a mean height
// (whatever turned them on: no TURNOFF_MONTECARLO line, or a slip such as
// "TURNOFF_MONTECARLO: T", which is no keyword) make every step calm, and a
// count below one of a run with random waves or random fills runs nothing.
// Without either the count does not matter: the run is one realisation.
// So are random waves whose heights or directions could be no finite number
// (before, infinite directions went into Wave_inputs.dat with status 0).
TEST(Realisations, RunsThatWouldComputeNothingAreRefused) {
    const std::string no_height = line(" ERROR: random waves need a MEAN_WAVEHEIGHT above 0 (TURNOFF_MONTECARLO F)") +
                                  line(" PLEASE GIVE MEAN_WAVEHEIGHT, OR TURNOFF_MONTECARLO T TO READ THE WAVE FILES");
    const std::string no_count = line(" ERROR: NRUNS_MONTECARLO must be at least 1 for random waves or beach fills");
    const auto too_large = [](const char* key) {
        return line(" ERROR: " + std::string(key) + " is too large: random waves would not be finite");
    };
    struct Row {
        const char* what;
        std::string control;
        std::string stop;  // the console's last lines; empty: the run goes on
    };
    const Row rows[] = {
        {"an empty control file", "", no_height},
        {"TURNOFF_MONTECARLO: T is no keyword", "TURNOFF_MONTECARLO: T\n", no_height},
        {"a negative mean height", "MEAN_WAVEHEIGHT -1\nMIN_WAVEHEIGHT 0.2\nMAX_WAVEHEIGHT 3.0\n", no_height},
        {"random waves, no realisation", "NRUNS_MONTECARLO 0\n" + testing::kRandomWaves, no_count},
        {"random waves, a negative count", "NRUNS_MONTECARLO -2\n" + testing::kRandomWaves, no_count},
        {"random fills, no realisation",
         "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 0.2\nNRUNS_MONTECARLO 0\n",
         no_count},
        {"neither: one realisation", "TURNOFF_MONTECARLO T\nNRUNS_MONTECARLO 0\n", ""},
        {"the wave files' waves, no mean height needed", "TURNOFF_MONTECARLO T\nMEAN_WAVEHEIGHT 0\n", ""},
        {"directions of infinite spread", testing::kRandomWaves + "STD_ANGLE 3.4e38\n", too_large("STD_ANGLE")},
        {"a spread whose six deviations pass single precision", testing::kRandomWaves + "STD_ANGLE -6e37\n",
         too_large("STD_ANGLE")},
        {"a mean direction that the spread carries beyond it",
         testing::kRandomWaves + "MEAN_ANGLE 3.4e38\nSTD_ANGLE 1e37\n", too_large("MEAN_ANGLE")},
        {"a mean height whose largest draw is infinite", testing::kRandomWaves + "MEAN_WAVEHEIGHT 1e38\n",
         too_large("MEAN_WAVEHEIGHT")},
        {"directions that stay finite (offshore: calm)", testing::kRandomWaves + "STD_ANGLE 5e37\n", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = run_full(driver_config(20, testing::kFirstDayFill), testing::beach_files(20), r.control);
        if (r.stop.empty()) {
            EXPECT_EQ(run.exit_code, 0) << run.console;
            EXPECT_TRUE(run.console.ends_with(line("Shorvex run completed")));
            EXPECT_EQ(testing::occurrences(run.console, "<<<Simulation finished>>>"), 1);
            continue;
        }
        EXPECT_EQ(run.exit_code, 1) << run.console;
        EXPECT_TRUE(run.console.ends_with(r.stop)) << run.console;
        EXPECT_EQ(run.console.find("Shorvex Model Execution"), std::string::npos);
        EXPECT_EQ(run.console.find("Shorvex run completed"), std::string::npos);
        EXPECT_FALSE(testing::file_exists_here("beach.prt"));
        EXPECT_FALSE(testing::file_exists_here("beach.slo"));
    }
}

// A random fill whose drawn advance could be no finite number is refused at
// the set-up of the realisation, before the time loop.
TEST(Realisations, RandomFillWidthBeyondSinglePrecisionIsRefused) {
    testing::CaptureSink sink;
    textio::list(sink) << " ERROR: the random advance of beach fill" << i32{1}
                       << "is not a finite number; STDRATE_BEACHFILL_WIDTH is too large";
    std::string stop;
    for (const std::string& l : sink.lines) stop += l + "\n";
    testing::ScratchDir dir;
    const auto run = run_full(driver_config(20, testing::kFirstDayFill), testing::beach_files(20),
                              "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 1e38\n");
    EXPECT_EQ(run.exit_code, 1) << run.console;
    EXPECT_TRUE(run.console.ends_with(stop)) << run.console;
    EXPECT_EQ(run.console.find("Time Simulation begins"), std::string::npos);
}

// A coast with variable cell widths, a regional contour, dated waves and
// water levels: every realisation reads the cell-spacing, shoreline, contour,
// wave and water-level files from their first line, so a Monte Carlo run without random draws repeats one
// realisation exactly, and a random-wave run starts every realisation from
// the same coast.
TEST(Realisations, EveryRealisationReadsItsInputFilesFromTheirStart) {
    const int n = 20;
    std::vector<double> widths, contour;
    for (int i = 1; i <= n; ++i) {
        widths.push_back(40.0 + (i % 3) * 10.0);
        contour.push_back(2.0 * i);
    }
    Files files = testing::salient_files(n);
    files["beach.dx"] = testing::cell_file(widths);
    files["beach.reg"] = testing::cell_file(contour);
    // Dated waves every three hours, turning from 20 to -20 degrees.
    std::string waves;
    for (int k = 0; k <= 8; ++k) {
        waves += (k < 8 ? "20000101 " : "20000102 ") + std::to_string(k < 8 ? 300 * k : 0) + " 1.0 8.0 " +
                 std::to_string(20 - 5 * k) + "\n";
    }
    files["beach.wav"] = waves;
    // Water levels every three hours, nine records.
    std::string levels;
    for (int k = 0; k <= 8; ++k) {
        levels += (k < 8 ? "20000101 " : "20000102 ") + std::to_string(k < 8 ? 300 * k : 0) + " " +
                  std::to_string(0.1 * k) + "\n";
    }
    files["beach.wl"] = levels;
    const std::string config = driver_config(n,
                                             "WAVEID: 1 10.0 9 beach.wav\nDX: -1\nDXFILE: beach.dx\nIREG: 1\n"
                                             "REGFILE: beach.reg\nWLFILE: 9 beach.wl\n",
                                             {"WAVEID"});
    const std::string fills = "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\n";

    // One realisation of the fill mode, the reference.
    Files single;
    {
        testing::ScratchDir dir;
        const auto run = run_full(config, files, fills + "NRUNS_MONTECARLO 1\n");
        ASSERT_EQ(run.exit_code, 0) << run.console;
        single = testing::folder_files();
    }
    const auto single_slo = testing::result_blocks(single.at("beach.slo"));
    ASSERT_EQ(single_slo.size(), 1u);
    const auto single_final = testing::shoreline_blocks(single.at("finalshoreline.dat"));
    ASSERT_EQ(single_final.size(), 1u);
    // The waves have reshaped the salient.
    EXPECT_NE(testing::block_values(single_final[0]), testing::record_values(single_slo[0].lines.front()));

    testing::ScratchDir dir;
    const auto run = run_full(config, files, fills + "NRUNS_MONTECARLO 3\n");
    ASSERT_EQ(run.exit_code, 0) << run.console;
    // The files written afresh in every realisation hold the third, which is
    // the single realisation again.
    for (const char* name : {"beach.prt", "beach.off", "beach.mqn"}) {
        EXPECT_EQ(testing::read_file(name), single.at(name)) << name;
    }
    // The files that stay open hold three blocks, each the single one.
    const auto slo = testing::result_blocks(testing::read_file("beach.slo"));
    ASSERT_EQ(slo.size(), 3u);
    for (const char* name : {"finalshoreline.dat", "seawardMOST.dat", "landwardMOST.dat"}) {
        const auto blocks = testing::shoreline_blocks(testing::read_file(name));
        const auto reference = testing::shoreline_blocks(single.at(name));
        ASSERT_EQ(blocks.size(), 3u) << name;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(blocks[k - 1].header, log_header(k, 3) + "    20") << name;
            EXPECT_EQ(blocks[k - 1].lines, reference[0].lines) << name << " realisation " << k;
            EXPECT_EQ(slo[k - 1].lines, single_slo[0].lines) << "realisation " << k;
        }
    }

    // Random waves: the realisations differ, but each starts from the coast
    // of the files, and the last one's offshore contour starts from the
    // regional contour.
    testing::ScratchDir random_dir;
    const auto random = run_full(config, files, "NRUNS_MONTECARLO 3\n" + testing::kRandomWaves);
    ASSERT_EQ(random.exit_code, 0) << random.console;
    const auto random_slo = testing::result_blocks(testing::read_file("beach.slo"));
    ASSERT_EQ(random_slo.size(), 3u);
    for (const auto& b : random_slo) EXPECT_EQ(b.lines.front(), single_slo[0].lines.front());
    const auto off = testing::result_blocks(testing::read_file("beach.off"));
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(testing::record_values(off[0].lines.front()), contour);
    const auto final_blocks = testing::shoreline_blocks(testing::read_file("finalshoreline.dat"));
    ASSERT_EQ(final_blocks.size(), 3u);
    EXPECT_NE(final_blocks[0].lines, final_blocks[1].lines);
}

// Without its control file the full model stops before the first
// realisation, having read and written nothing else.
TEST(Realisations, MissingControlFile) {
    testing::ScratchDir dir;
    const auto run = testing::run_case(driver_config(20), testing::beach_files(20), Release::Full);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.console, "case.cntmcxsh\n" + line("Read parameters for random wave makers") +
                               line("Reading the data input file case.cntmcxsh") +
                               line("Could not find input data file: case.cntmcxsh") + "Abnormal Stop!\n" +
                               line("Cannot open file case.cntmcxsh: No such file or directory"));
    EXPECT_FALSE(testing::file_exists_here("beach.prt"));
    EXPECT_FALSE(testing::file_exists_here("beach.slo"));
}

// The random stream is never seeded: the realisations of one execution
// differ, and two executions of one case write the same files.
TEST(Realisations, RealisationsDifferAndExecutionsRepeat) {
    const std::string control =
        "NRUNS_MONTECARLO 2\nRUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 0.5\n" + testing::kRandomWaves;
    std::vector<Files> outputs;
    std::vector<std::string> consoles;
    for (int execution = 1; execution <= 2; ++execution) {
        testing::ScratchDir dir;
        const auto run = run_full(driver_config(20, testing::kFirstDayFill), testing::salient_files(20), control);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        consoles.push_back(run.console);
        outputs.push_back(testing::folder_files());
    }
    EXPECT_EQ(consoles[0], consoles[1]);
    EXPECT_EQ(outputs[0], outputs[1]);

    const Files& out = outputs[0];
    const auto waves = testing::lines_of(out.at("Wave_inputs.dat"));
    ASSERT_EQ(waves.size(), 16u);
    EXPECT_NE(std::vector<std::string>(waves.begin(), waves.begin() + 8),
              std::vector<std::string>(waves.begin() + 8, waves.end()));
    const auto fills = testing::log_blocks(out.at("Randsample_Yadd.dat"));
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_NE(fills[0].lines, fills[1].lines);
    for (const char* name : {"finalshoreline.dat", "seawardMOST.dat", "landwardMOST.dat"}) {
        const auto blocks = testing::shoreline_blocks(out.at(name));
        ASSERT_EQ(blocks.size(), 2u) << name;
        EXPECT_NE(blocks[0].lines, blocks[1].lines) << name;
    }
}

}  // namespace
}  // namespace shorvex

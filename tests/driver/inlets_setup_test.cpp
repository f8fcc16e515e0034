// The set-up of tidal inlets: the virtual shoreline across each inlet from
// the groins or beaches beside it, the inlet volume files with their names
// and headers, and the inlets the set-up refuses.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/state.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/driver_harness.hpp"
#include "tests/driver/inlets_support.hpp"
#include "tests/driver/loop_support.hpp"
#include "tests/driver/structures_beach.hpp"
#include "textio/streams.hpp"

namespace shorvex {
namespace {

using testing::InletLines;
using testing::line;
using testing::Phase;

// The column line of every inlet volume file.
const std::string kColumns =
    "      DT        L_Qout         L_Qie      L_Attach         L_Qba      L_Bypass         L_Qeb           Ebb"
    "           Qfe         Flood           Qce         R_Qeb      R_Bypass         R_Qba      R_Attach"
    "         R_Qie        R_Qout       DATE";

// 40 cells of 20 m whose shoreline rises 2 m a cell from 102 m, except
// cell 20 at 50 m: the inlet below covers cells 20..24, so the beach beside
// it has Y(19) = 138 and Y(25) = 150.
testing::Files rising_beach() {
    return {{"beach.shi",
             testing::shoreline_file(testing::kBeachCells, [](int i) { return i == 20 ? 50.0 : 100.0 + 2 * i; })},
            {"beach.wav", testing::constant_waves(1.0, 8.0, 0.0)}};
}

InletLines inlet_20_24(double jbcl, double jbcr, double yinll = 0.0, double yinlr = 0.0) {
    InletLines inlet;
    inlet.first = 20;
    inlet.last = 24;
    inlet.jbcl = jbcl;
    inlet.jbcr = jbcr;
    inlet.yinll = yinll;
    inlet.yinlr = yinlr;
    return inlet;
}

const std::string kWarning = line("WARNING: Unstructured inlet is next to groin") +
                             line("Setting virtual shoreline equal to shoreline at inlet ");

// The virtual shoreline across an inlet over cells 20..24: from the beach
// beside it where its walls carry no groin, from the groin and the shoreline
// weighted by JBCL and JBCR where they do, as given where it is given; the
// inlet's cells then run in equal steps from the left value to the right.
TEST(InletSetup, VirtualShorelineAcrossTheInlet) {
    struct Row {
        const char* what;
        std::string lines;  // structures and units
        InletLines inlet;
        float left, right;  // virtual shoreline, m
        float jbcl, jbcr;   // weights after the set-up
        int warnings;
    };
    using testing::diffracting_groin;
    using testing::nondiffracting_groin;
    const Row rows[] = {
        {"no groins: the beach beside the inlet, weights 1", "", inlet_20_24(0.3, 0.7), 138.0f, 150.0f, 1.0f, 1.0f, 0},
        {"jetties of 150 and 160 m, JBCL 0.5, JBCR 0", diffracting_groin(20, 150.0) + diffracting_groin(25, 160.0),
         inlet_20_24(0.5, 0.0), 100.0f, 160.0f, 0.5f, 0.0f, 0},
        {"the same jetties with a field of non-diffracting groins updrift",
         nondiffracting_groin(5, 110.0) + nondiffracting_groin(8, 110.0) + nondiffracting_groin(11, 110.0) +
             diffracting_groin(20, 150.0) + diffracting_groin(25, 160.0),
         inlet_20_24(0.5, 0.0), 100.0f, 160.0f, 0.5f, 0.0f, 0},
        // On the right the non-diffracting groin is weighted against the
        // beach right of the inlet, Y(25).
        {"non-diffracting groins of 150 and 160 m, weights 0.5",
         nondiffracting_groin(20, 150.0) + nondiffracting_groin(25, 160.0), inlet_20_24(0.5, 0.5), 100.0f, 155.0f, 0.5f,
         0.5f, 0},
        {"a jetty on the left wall, a non-diffracting groin on the right",
         diffracting_groin(20, 150.0) + nondiffracting_groin(25, 160.0), inlet_20_24(0.5, 0.5), 100.0f, 155.0f, 0.5f,
         0.5f, 0},
        {"given 80 and 0", "", inlet_20_24(1.0, 1.0, 80.0, 0.0), 80.0f, 0.0f, 1.0f, 1.0f, 0},
        {"given 80 and 0 ft in a feet run", "SHVUNITS: (ft)\n", inlet_20_24(1.0, 1.0, 80.0, 0.0), 80.0f * 0.3048f, 0.0f,
         1.0f, 1.0f, 0},
        {"the left wall next to a diffracting groin", diffracting_groin(19, 150.0), inlet_20_24(0.3, 0.7), 138.0f,
         150.0f, 0.3f, 0.7f, 1},
        {"the right wall next to a diffracting groin", diffracting_groin(26, 170.0), inlet_20_24(0.3, 0.7), 138.0f,
         150.0f, 1.0f, 1.0f, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(r.lines + testing::inlet_lines(r.inlet)), rising_beach());
        ASSERT_TRUE(real.to(Phase::Inlets)) << real.console();
        EXPECT_FLOAT_EQ(a2spd.YINLL(1), r.left);
        EXPECT_FLOAT_EQ(a2spd.YINLR(1), r.right);
        EXPECT_FLOAT_EQ(a2spd.JBCL(1), r.jbcl);
        EXPECT_FLOAT_EQ(a2spd.JBCR(1), r.jbcr);
        const float step = (r.right - r.left) / 4.0f;
        for (int i = 20; i <= 24; ++i) {
            EXPECT_NEAR(a2spd.Y(i), r.left + (i - 20) * step, 1e-4) << "cell " << i;
        }
        // The beach beside the inlet stays where it was.
        EXPECT_NEAR(a2spd.Y(19), 138.0 * a2cfg.FLEN, 1e-9);
        EXPECT_NEAR(a2spd.Y(25), 150.0 * a2cfg.FLEN, 1e-9);
        const std::string print = real.print();
        EXPECT_EQ(testing::occurrences(print, kWarning), r.warnings) << print;
    }
}

// The inlet cells are marked once the shoreline is set up, and the starting
// shoreline of the run includes the virtual shoreline, so that the inlet
// cells show no volume change.
TEST(InletSetup, InletCellsMarkedAndTheirLineTheStart) {
    testing::Realisation real(testing::beach_config(testing::inlet_lines(inlet_20_24(1.0, 1.0))), rising_beach());
    ASSERT_TRUE(real.to(Phase::Shoreline)) << real.console();
    for (int i = 1; i <= testing::kBeachCells; ++i) {
        EXPECT_EQ(a2spd.LINL(i), i >= 20 && i <= 24 ? 1 : 0) << "cell " << i;
        EXPECT_EQ(drv.YINIT(i), a2spd.Y(i)) << "cell " << i;
    }
    EXPECT_NEAR(a2spd.Y(22), 144.0, 1e-4);
}

// `count` inlets of one cell on every other cell from `first`, with the
// names given by inlet number.
std::string one_cell_inlets(int count, int first, const std::map<int, std::string>& names = {}) {
    std::string lines;
    for (int k = 1; k <= count; ++k) {
        InletLines inlet;
        inlet.first = inlet.last = first + 2 * (k - 1);
        if (const auto named = names.find(k); named != names.end()) inlet.name = named->second;
        lines += testing::inlet_lines(inlet);
    }
    return lines;
}

// Volume files: an inlet without a name line is "Inlet" and its number,
// a named one keeps its name, blanks inside included; each file has a stream
// of its own on unit 20 + k, and its two header lines.
TEST(InletSetup, VolumeFilesNamesAndHeaders) {
    const std::string lines = one_cell_inlets(12, 7, {{5, "North Pass"}, {7, "South Pass"}});
    testing::Realisation real(testing::beach_config(lines), testing::beach_files(0.0));
    ASSERT_TRUE(real.to(Phase::Inlets)) << real.console();
    struct Row {
        int k;
        std::string file, name;
    };
    const Row rows[] = {{3, "Inlet3.irv", "Inlet3"},
                        {12, "Inlet12.irv", "Inlet12"},
                        {5, "North Pass.irv", "North Pass"},
                        {7, "South Pass.irv", "South Pass"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        textio::Stream* s = textio::unit(textio::Role::InletVolume, 20 + r.k);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name(), r.file);
        EXPECT_EQ(std::string(a2cfg.INLFILNAM(r.k).trimmed()), r.name);
        s->flush();
        EXPECT_EQ(testing::read_file(r.file), line("Inlet Shoal Volumes for " + r.name) + kColumns + "\n");
    }
    EXPECT_EQ(kColumns.size(), 243u);
    EXPECT_NE(textio::unit(textio::Role::InletVolume, 23), textio::unit(textio::Role::InletVolume, 32));
    for (int k = 1; k <= 12; ++k) {
        EXPECT_TRUE(testing::file_exists_here(k == 5   ? "North Pass.irv"
                                              : k == 7 ? "South Pass.irv"
                                                       : "Inlet" + std::to_string(k) + ".irv"))
            << k;
    }
}

// Inlet 81 writes on unit 101, the unit of the first wave station: each keeps
// its own file, so the run reads its waves and writes the inlet's records.
TEST(InletSetup, InletFileBesideTheWaveFileOfTheSameUnit) {
    const std::string lines = one_cell_inlets(81, 12);
    testing::ScratchDir dir;
    const auto run = testing::run_case(
        testing::driver_config(200, "DTSAVE: 12\n" + lines),
        {{"beach.shi", testing::cell_file(200, 100.0)}, {"beach.wav", testing::constant_waves(1.0, 8.0, 10.0)}});
    ASSERT_EQ(run.exit_code, 0) << run.console;
    const auto records = testing::inlet_records("Inlet81.irv");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].step, 4);
    EXPECT_EQ(records[1].step, 8);
    EXPECT_EQ(testing::read_file("beach.wav"), testing::constant_waves(1.0, 8.0, 10.0));
    // The waves reached the beach at every step.
    EXPECT_GT(testing::result_records("beach.qtr").back().values[189], 0.0);
}

// Volume files that cannot be written stop the run when they are opened,
// with a line naming the file: one in a folder that does not exist, and the
// second of two inlets of one name, which would write into the first one's
// file, the records of one lost under those of the other.
TEST(InletSetup, VolumeFilesThatCannotBeWritten) {
    struct Row {
        const char* what;
        std::map<int, std::string> names;
        std::string console;
    };
    const Row rows[] = {
        {"a folder that does not exist",
         {{2, "nowhere/Pass"}},
         "Cannot open file nowhere/Pass.irv: No such file or directory"},
        {"two inlets of one name",
         {{1, "Pass"}, {3, "Pass"}},
         "Cannot open file Pass.irv: already the volume file of inlet 1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run =
            testing::run_case(testing::driver_config(20, one_cell_inlets(3, 5, r.names)), testing::beach_files(20));
        EXPECT_TRUE(run.console.ends_with(line(r.console))) << run.console;
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(testing::read_file("Pass.irv"), "");
        EXPECT_FALSE(testing::file_exists_here("nowhere"));
    }
}

// A derived virtual shoreline is derived again in every realisation: in a
// feet run with two realisations the inlet cells start where they started
// in the first.  Each realisation writes its header to the volume file,
// which continues after the first realisation's records.
TEST(InletSetup, EveryRealisationDerivesTheVirtualShorelineAgain) {
    for (const bool feet : {false, true}) {
        SCOPED_TRACE(feet ? "feet" : "metres");
        testing::ScratchDir dir;
        testing::Files files = rising_beach();
        files["case.cntmcxsh"] =
            "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\nSTDRATE_BEACHFILL_WIDTH 0.2\n";
        const std::string fill = "BFDATS: 20000101\nBFDATE: 20000102\nIBFS: 5\nIBFE: 8\nYADD: 10\n";
        InletLines inlet = inlet_20_24(1.0, 1.0);
        inlet.position_lines = false;
        const auto run = testing::run_case(testing::beach_config(std::string(feet ? "SHVUNITS: (ft)\n" : "") +
                                                                 "DTSAVE: 24\n" + fill + testing::inlet_lines(inlet)),
                                           files, Release::Full);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        // The first record of each realisation, in the run's length unit.
        std::vector<testing::ResultRecord> first;
        for (const auto& r : testing::result_records("beach.slo")) {
            if (r.date == 20000101) first.push_back(r);
        }
        ASSERT_EQ(first.size(), 2u) << testing::read_file("beach.slo");
        for (std::size_t r = 0; r < first.size(); ++r) {
            for (int i = 20; i <= 24; ++i) {
                EXPECT_NEAR(first[r].values[static_cast<std::size_t>(i - 1)], 138.0 + 3.0 * (i - 20), 1e-3)
                    << "realisation " << r + 1 << ", cell " << i;
            }
        }
        // The volume file stays open: the second realisation's header and
        // records follow those of the first.
        std::vector<std::string> lines;
        std::istringstream irv(testing::read_file("Inlet1.irv"));
        for (std::string l; std::getline(irv, l);) lines.push_back(l);
        ASSERT_EQ(lines.size(), 6u);
        for (const std::size_t at : {std::size_t{0}, std::size_t{3}}) {
            EXPECT_EQ(lines[at], " Inlet Shoal Volumes for Inlet1");
            EXPECT_EQ(lines[at + 1], kColumns);
            EXPECT_TRUE(lines[at + 2].starts_with("       8 ")) << lines[at + 2];
        }
    }
}

// Inlets the set-up refuses: each writes its lines to the print file and
// stops with its summary and status 1, before any inlet file is written, in
// both programs.  Dredging events whose days cannot hold their volumes are
// refused as soon as the configuration is read, naming their lines.
TEST(InletSetup, RefusedInlets) {
    struct Row {
        const char* what;
        InletLines inlet;
        std::vector<std::string> lines;
        std::string summary;
    };
    const auto inlet = [](int first, int last, const std::string& name = "") {
        InletLines in;
        in.first = first;
        in.last = last;
        in.name = name;
        in.left_zone[0] = 1;
        in.left_zone[1] = 3;
        in.right_zone[0] = 18;
        in.right_zone[1] = 20;
        return in;
    };
    const std::string cells_please = " PLEASE CORRECT \"IINLS\" AND \"IINLE\" IN YOUR .cfg FILE.";
    const std::string outside = " LIES OUTSIDE THE CALCULATION GRID.";
    const std::string outside_summary = "ERROR. Inlet cells outside the calculation grid.";
    const std::string zone = ": AN ATTACHMENT ZONE LIES OUTSIDE THE CALCULATION GRID.";
    const std::string zone_please =
        " PLEASE CORRECT \"IBYPL1\", \"IBYPL2\", \"IBYPR1\" AND \"IBYPR2\" IN YOUR .cfg FILE.";
    const std::string zone_summary = "ERROR. Inlet attachment zone outside the calculation grid.";
    const std::string volume = ": EVERY EQUILIBRIUM VOLUME MUST BE GREATER THAN ZERO.";
    const std::string volume_please =
        " PLEASE CORRECT \"VVSEQ\", \"VVSFQ\", \"VVSBQL\", \"VVSBQR\", \"VVSAQL\" AND \"VVSAQR\".";
    const std::string volume_summary = "ERROR. Inlet equilibrium volume not greater than zero.";

    Row rows[] = {
        {"first cell 0", inlet(0, 5), {" ERROR. INLET 1 (Inlet1)" + outside, cells_please}, outside_summary},
        {"last cell N+1",
         inlet(8, 21, "North Pass"),
         {" ERROR. INLET 1 (North Pass)" + outside, cells_please},
         outside_summary},
        {"last cell before the first",
         inlet(10, 8),
         {" ERROR. INLET 1 (Inlet1)" + outside, cells_please},
         outside_summary},
        {"the whole grid",
         inlet(1, 20),
         {" ERROR. INLET 1 (Inlet1) COVERS THE WHOLE GRID.", cells_please},
         "ERROR. Inlet covers the whole grid."},
        {"left zone from cell 0", inlet(8, 10), {" ERROR. INLET 1 (Inlet1)" + zone, zone_please}, zone_summary},
        {"right zone to cell N+1", inlet(8, 10), {" ERROR. INLET 1 (Inlet1)" + zone, zone_please}, zone_summary},
        {"negative ebb shoal equilibrium",
         inlet(8, 10),
         {" ERROR. INLET 1 (Inlet1)" + volume, volume_please},
         volume_summary},
        {"negative right attachment bar equilibrium",
         inlet(8, 10),
         {" ERROR. INLET 1 (Inlet1)" + volume, volume_please},
         volume_summary},
        {"dredging reservoir code 7",
         inlet(8, 10),
         {" ERROR. INLET 1 (Inlet1): DREDGING EVENT 1 NAMES NO RESERVOIR (\"IMOR\" 7).",
          " THE RESERVOIR CODES ARE 1 TO 6. PLEASE CORRECT YOUR .cfg FILE."},
         "ERROR. Dredging event with an unknown reservoir code."},
        {"dredging reservoir code 0",
         inlet(8, 10),
         {" ERROR. INLET 1 (Inlet1): DREDGING EVENT 1 NAMES NO RESERVOIR (\"IMOR\" 0).",
          " THE RESERVOIR CODES ARE 1 TO 6. PLEASE CORRECT YOUR .cfg FILE."},
         "ERROR. Dredging event with an unknown reservoir code."},
        {"a dredged volume without days", inlet(8, 10), {}, "Invalid config data: DREDV: 50000"},
        {"dredging that ends before it starts", inlet(8, 10), {}, "Invalid config data: IDREDE: 20000105"},
    };
    rows[4].inlet.left_zone[0] = 0;
    rows[5].inlet.right_zone[1] = 21;
    rows[6].inlet.equilibrium[0] = -1.0;
    rows[7].inlet.equilibrium[5] = -5.0;
    rows[8].inlet.more = testing::dredging_event(7, 20000101, 20000102, 1000.0, 1.0);
    rows[9].inlet.more = testing::dredging_event(0, 20000101, 20000102, 1000.0, 1.0);
    rows[10].inlet.more = "IMOR: 3\nDRDAY: 5\nDREDV: 50000\n";
    rows[11].inlet.more = testing::dredging_event(3, 20000110, 20000105, 50000.0, 5.0);
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            testing::Files files = testing::beach_files(20);
            if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
            const auto run = testing::run_case(testing::driver_config(20, testing::inlet_lines(r.inlet)), files, release);
            std::string tail;
            for (const std::string& l : r.lines) tail += line(l);
            // A refused run writes no file: the console has the lines.
            EXPECT_TRUE(run.console.ends_with(tail + testing::error_line(r.summary))) << run.console;
            EXPECT_FALSE(testing::file_exists_here("beach.prt"));
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_FALSE(testing::file_exists_here("Inlet1.irv"));
            EXPECT_FALSE(testing::file_exists_here("North Pass.irv"));
        }
    }
}

// Equilibrium volumes of 0 are read as 1e-5 and accepted; a dredging event
// that never starts, and has no volume, needs no reservoir.
TEST(InletSetup, AcceptedEdgeValues) {
    InletLines inlet;
    inlet.first = 8;
    inlet.last = 10;
    for (double& v : inlet.equilibrium) v = 0.0;
    inlet.more = testing::dredging_event(9, 0, 20000102, 0.0, 1.0);
    testing::Realisation real(testing::driver_config(20, testing::inlet_lines(inlet)), testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    EXPECT_FLOAT_EQ(a2spd.VVSEQ(1), 1.0e-5f);
    EXPECT_TRUE(testing::file_exists_here("Inlet1.irv"));
}

}  // namespace
}  // namespace shorvex

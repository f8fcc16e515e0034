// The completion of a reading: groin order, alongshore expansion, unit texts.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/config/cfgdump.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::constant_notices;
using testing::dump_lines;
using testing::dump_value;
using testing::error_line;
using testing::kMinimal;
using testing::kMinimalReading;
using testing::minimal_without;
using testing::notice;
using testing::run_config;

TEST(ConfigCompletion, GroinsSortByWall) {
    struct Case {
        std::string lines;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"IXNDG: 30\nYNDG: 3\nPNDG: 0.3\nIXNDG: 10\nYNDG: 1\nPNDG: 0.1\nIXNDG: 20\nYNDG: 2\nPNDG: 0.2\n",
         "a2spd.IXNDG(1) = 10\na2spd.IXNDG(2) = 20\na2spd.IXNDG(3) = 30\n"
         "a2spd.YNDG(1) = 1\na2spd.YNDG(2) = 2\na2spd.YNDG(3) = 3\n"
         "a2spd.PNDG(1) = 0.100000001\na2spd.PNDG(2) = 0.200000003\na2spd.PNDG(3) = 0.300000012\n"},
        // Walls 3, 3, 1 for groins a, b, c: the exchange sort leaves c, b, a.
        {"IXDG: 3\nYDG: 1\nDDG: 11\nPDG: 0.1\n"
         "IXDG: 3\nYDG: 2\nDDG: 12\nPDG: 0.2\n"
         "IXDG: 1\nYDG: 3\nDDG: 13\nPDG: 0.3\n",
         "a2spd.IXDG(1) = 1\na2spd.IXDG(2:3) = 3\n"
         "a2spd.YDG(1) = 3\na2spd.YDG(2) = 2\na2spd.YDG(3) = 1\n"
         "a2spd.DDG(1) = 13\na2spd.DDG(2) = 12\na2spd.DDG(3) = 11\n"
         "a2spd.PDG(1) = 0.300000012\na2spd.PDG(2) = 0.200000003\na2spd.PDG(3) = 0.100000001\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.lines);
        EXPECT_EQ(run.exit_code, 0);
        std::string sorted;
        for (const char* item : {"a2spd.IXNDG", "a2spd.YNDG", "a2spd.PNDG", "a2spd.IXDG", "a2spd.YDG", "a2spd.DDG",
                                 "a2spd.PDG"}) {
            sorted += dump_lines(run.dump, item);
        }
        EXPECT_EQ(sorted, c.expected);
    }
}

// Each row: the configuration, the per-wall array it gives, and whether the
// parameter's notice is written (to the console and the print file).
TEST(ConfigCompletion, AlongshoreExpansion) {
    struct Case {
        std::string config;
        std::string item;
        std::string expected;
        std::string notice;
        bool written;
    };
    const std::string k1 = notice("No IK1END specified. K1 is constant alongshore");
    const std::string k2 = notice("No IK2END specified. K2 is constant alongshore");
    const std::string hamp = notice("No IHAMPEND specified. HAMP is constant alongshore");
    const std::string thetaamp = notice("No ITHETAAMPEND specified. THETAAMP is constant alongshore");
    const std::string bermht = notice("No IBERMHTEND specified. BERMHT is constant alongshore");
    const std::string dclos = notice("No IDCLOSEND specified. DCLOS is constant alongshore");
    const std::vector<Case> cases = {
        {kMinimal + "K1: 0.5 0.7\nIK1END: 10\n", "a2cfg.K1N",
         "a2cfg.K1N(1:10) = 0.5\na2cfg.K1N(11:21) = 0.699999988\n", k1, false},
        {kMinimal, "a2cfg.K1N", "a2cfg.K1N(1:21) = 0.5\n", k1, true},
        {kMinimal + "K1: 0.5 0.7\nIK1END: 20\n", "a2cfg.K1N", "a2cfg.K1N(1:21) = 0.5\n", k1, true},
        // A value list shorter than the segments leaves 0 to the later ones.
        {kMinimal + "K1: 1\nIK1END: 10\n", "a2cfg.K1N", "a2cfg.K1N(1:10) = 1\n", k1, false},
        // A segment ending below its start writes nothing; the next starts after it.
        {kMinimal + "K1: 1 2 3\nIK1END: 10 5 0\n", "a2cfg.K1N", "a2cfg.K1N(1:5) = 1\na2cfg.K1N(6:21) = 3\n", k1,
         false},
        {kMinimal + "K1: 1 2\nIK1END: 10 4001\n", "a2cfg.K1N", "a2cfg.K1N(1:10) = 1\na2cfg.K1N(11:4001) = 2\n", k1,
         false},
        // Without a value line the wave factors keep their preset of 1 on every wall.
        {kMinimal, "a2cfg.HCNGF", "a2cfg.HCNGF(1:4001) = 1\n", hamp, true},
        {kMinimal, "a2cfg.ZCNGF", "a2cfg.ZCNGF(1:4001) = 1\n", thetaamp, true},
        {kMinimal + "IHAMPEND: 10\n", "a2cfg.HCNGF", "a2cfg.HCNGF(1:4001) = 1\n", hamp, false},
        {kMinimal + "HAMP: 1.25\n", "a2cfg.HCNGF", "a2cfg.HCNGF(1:21) = 1.25\na2cfg.HCNGF(22:4001) = 1\n", hamp,
         true},
        {kMinimal + "HAMP: 1.25 0.5\nIHAMPEND: 10\n", "a2cfg.HCNGF",
         "a2cfg.HCNGF(1:10) = 1.25\na2cfg.HCNGF(11:21) = 0.5\na2cfg.HCNGF(22:4001) = 1\n", hamp, false},
        {kMinimal + "THETAAMP: 0.5\n", "a2cfg.ZCNGF", "a2cfg.ZCNGF(1:21) = 0.5\na2cfg.ZCNGF(22:4001) = 1\n",
         thetaamp, true},
        // The parameters without a preset expand their (here empty) value list.
        {minimal_without({"BERMHT"}), "a2cfg.ABH", "", bermht, true},
        {minimal_without({"K2"}), "a2cfg.K2N", "", k2, true},
        {kMinimal + "DCLOS: 8 12\nIDCLOSEND: 4\n", "a2cfg.DCLOS", "a2cfg.DCLOS(1:4) = 8\na2cfg.DCLOS(5:21) = 12\n",
         dclos, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        SCOPED_TRACE(c.item);
        testing::ScratchDir dir;
        const auto run = run_config(c.config);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(dump_lines(run.dump, c.item), c.expected);
        EXPECT_EQ(run.console.find(c.notice) != std::string::npos, c.written);
        EXPECT_EQ(dir.read("beach.prt").find(c.notice) != std::string::npos, c.written);
    }
}

// Both rules of the alongshore lists hold and are said: a value list shorter
// than its segments leaves the later segments at 0, and a warning names the
// keyword, counts the segments that hold cells of the grid (20 cells) and
// names the first and last cell that take 0; a
// wave-height factor of 0 on a cell, which makes every wave step calm on the
// whole coast, is named with its first cell.  A list without a value line,
// or whose missing segments lie beyond the grid, says nothing.
TEST(ConfigCompletion, ListsThatLeaveCellsAt0AreNamed) {
    struct Case {
        std::string config;
        std::vector<std::string> warning;  // the lines, on the console and in the print file
    };
    const auto short_list = [](const std::string& key, const std::string& end_key, int values, int segments,
                               const std::string& cells) {
        return std::vector<std::string>{" WARNING. \"" + key + "\" GIVES " + std::to_string(values) +
                                            (values == 1 ? " VALUE" : " VALUES") + " FOR " +
                                            std::to_string(segments) + " SEGMENTS (\"" + end_key + "\"):",
                                        " " + cells};
    };
    const auto calm = [](int cell) {
        return std::vector<std::string>{
            " WARNING. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL " + std::to_string(cell) + " IS 0:",
            " EVERY WAVE STEP OF THE RUN IS CALM ON THE WHOLE COAST."};
    };
    const auto both = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {kMinimal + "K1: 1\nIK1END: 10\n", short_list("K1", "IK1END", 1, 2, "CELLS 11 TO 20 TAKE 0.")},
        {kMinimal + "K2: 1 2\nIK2END: 5 10 19\n", short_list("K2", "IK2END", 2, 4, "CELLS 11 TO 20 TAKE 0.")},
        {kMinimal + "BERMHT: 1\nIBERMHTEND: 19\n", short_list("BERMHT", "IBERMHTEND", 1, 2, "CELL 20 TAKES 0.")},
        {kMinimal + "DCLOS: 8\nIDCLOSEND: 4 8\n", short_list("DCLOS", "IDCLOSEND", 1, 3, "CELLS 5 TO 20 TAKE 0.")},
        {kMinimal + "THETAAMP: 0.5\nITHETAAMPEND: 10\n",
         short_list("THETAAMP", "ITHETAAMPEND", 1, 2, "CELLS 11 TO 20 TAKE 0.")},
        {kMinimal + "THETADEL: 5\nITHETADELEND: 1\n",
         short_list("THETADEL", "ITHETADELEND", 1, 2, "CELLS 2 TO 20 TAKE 0.")},
        {kMinimal + "HAMP: 1\nIHAMPEND: 10\n",
         both(short_list("HAMP", "IHAMPEND", 1, 2, "CELLS 11 TO 20 TAKE 0."), calm(11))},
        {kMinimal + "HAMP: 0\n", calm(1)},
        {kMinimal + "HAMP: 1 0\nIHAMPEND: 19\n", calm(20)},
        {kMinimal + "HAMP: 1 1.5\nIHAMPEND: 10\n", {}},
        // A later line fills the list again from its first value.
        {kMinimal + "K1: 1 2 3\nK1: 5\nIK1END: 5 10\n", {}},
        // The segment left without a value lies beyond the grid.
        {kMinimal + "K1: 1 2\nIK1END: 10 30\n", {}},
        // ... and is not counted among the segments of a short list.
        {kMinimal + "K1: 0.5\nIK1END: 10 30\n", short_list("K1", "IK1END", 1, 2, "CELLS 11 TO 20 TAKE 0.")},
        // A segment that holds no cell of the grid is not counted: one that a
        // repeated end leaves empty ...
        {kMinimal + "K1: 0.5\nIK1END: 10 10\n", short_list("K1", "IK1END", 1, 2, "CELLS 11 TO 20 TAKE 0.")},
        {kMinimal + "K2: 1\nIK2END: 5 5 5 10\n", short_list("K2", "IK2END", 1, 3, "CELLS 6 TO 20 TAKE 0.")},
        // ... and one whose cells a later segment takes, when an end goes
        // back; the cells that take 0 are those of the segments that hold
        // them in the end (the second's cells 11 to 15 go to the fourth).
        {kMinimal + "K1: 0.5\nIK1END: 10 15 5\n", short_list("K1", "IK1END", 1, 2, "CELLS 6 TO 20 TAKE 0.")},
        // A value of 0 given for every segment is no short list.
        {kMinimal + "K1: 0.5 0\nIK1END: 10\n", {}},
        {minimal_without({"K2"}, "IK2END: 10\n"), {}},
    };
    for (const bool v1 : {false, true}) {
        SCOPED_TRACE(v1 ? "shorvex_v1" : "shorvex_xmc");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.config);
            testing::ScratchDir dir;
            const auto run = run_config(c.config, 1, v1);
            EXPECT_EQ(run.exit_code, 0);
            std::string said;
            for (const std::string& l : c.warning) said += " " + l + "\n";
            const std::string print = dir.read("beach.prt");
            if (said.empty()) {
                EXPECT_EQ(run.console.find("WARNING"), std::string::npos) << run.console;
                EXPECT_EQ(print.find("WARNING"), std::string::npos) << print;
            } else {
                EXPECT_NE(run.console.find(said), std::string::npos) << run.console;
                EXPECT_NE(print.find(said), std::string::npos) << print;
            }
        }
    }
}

TEST(ConfigCompletion, WaveAngleAddendInRadians) {
    testing::ScratchDir dir;
    const auto run = run_config(kMinimal + "THETADEL: 10\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::string value = dump_value(run.dump, "a2cfg.ZCNGA(1:21)");
    ASSERT_NE(value, "<none>");
    const float expected = 10.0f * 0.017453294f;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(value.c_str(), nullptr)), std::bit_cast<std::uint32_t>(expected));
    EXPECT_EQ(dump_lines(run.dump, "a2cfg.ZCNGA"), "a2cfg.ZCNGA(1:21) = " + value + "\n");
}

TEST(ConfigCompletion, UnitTexts) {
    struct Case {
        std::string lines;
        std::string expected;  // the unit switches, or the error line
    };
    const std::string feet = "a2cfg.IUNITSYS = 2\na2cfg.FEETUNITS = T\na2cfg.VOLUN = \"CY\"\n";
    const std::string metres = "a2cfg.IUNITSYS = 1\na2cfg.FEETUNITS = F\na2cfg.VOLUN = \"M3\"\n";
    const std::vector<Case> cases = {
        {"SHVUNITS: (FT)\n", feet},
        {"SHVUNITS: (meters)\n", metres},
        {"SHVUNITS: (M)\n", metres},
        {"SHVUNITS: ft\n", error_line("SHVUNITS must be (ft) or (m)")},
        {"SHVUNITS: m\n", error_line("SHVUNITS must be (ft) or (m)")},
        {"WAVUNITS: (FT)\n", "a2cfg.WAVHFAC = 0.304800004\n"},
        {"WAVUNITS: (m)\n", "a2cfg.WAVHFAC = 1\n"},
        // Only the second character decides metres; the first is not examined.
        {"WAVUNITS: cm\n", "a2cfg.WAVHFAC = 1\n"},
        {"WAVUNITS: ft\n", error_line("WAVUNITS must be (ft) or (m)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.lines);
        if (c.expected.starts_with("ERROR")) {
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_EQ(run.console, kMinimalReading + constant_notices() + c.expected);
        } else {
            EXPECT_EQ(run.exit_code, 0);
            const std::string got = c.lines.starts_with("SHVUNITS")
                                        ? dump_lines(run.dump, "a2cfg.IUNITSYS") +
                                              dump_lines(run.dump, "a2cfg.FEETUNITS") +
                                              dump_lines(run.dump, "a2cfg.VOLUN")
                                        : dump_lines(run.dump, "a2cfg.WAVHFAC");
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST(ConfigCompletion, LengthUnitDefaultsToFeet) {
    testing::ScratchDir dir;
    const auto run = run_config(minimal_without({"SHVUNITS"}));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dump_value(run.dump, "a2cfg.SHVUN"), "\"(ft)\"");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.IUNITSYS"), "2");
}

TEST(ConfigCompletion, EndDateMayEqualStartDate) {
    testing::ScratchDir dir;
    const auto run = run_config(kMinimal + "SIMDATE: 20000101\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dump_value(run.dump, "result"), "T");
}

}  // namespace
}  // namespace shorvex

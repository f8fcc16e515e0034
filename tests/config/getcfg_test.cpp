#include <gtest/gtest.h>

#include <string>

#include "tests/config/cfgdump.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::dump_value;
using testing::run_config;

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

std::string notice(const std::string& text) { return " " + text + std::string(73 - text.size(), ' ') + "\n"; }

TEST(ConfigReader, MinimalConfiguration) {
    testing::ScratchDir dir;
    const auto run = run_config(kMinimal);
    EXPECT_EQ(run.exit_code, 0);
    const std::string notices = notice("No IK1END specified. K1 is constant alongshore") +
                                notice("No IK2END specified. K2 is constant alongshore") +
                                notice("No IHAMPEND specified. HAMP is constant alongshore") +
                                notice("No ITHETAAMPEND specified. THETAAMP is constant alongshore") +
                                notice("No ITHETADELEND specified. THETADEL is constant alongshore") +
                                notice("No IBERMHTEND specified. BERMHT is constant alongshore") +
                                notice("No IDCLOSEND specified. DCLOS is constant alongshore");
    EXPECT_EQ(run.console,
              " Reading CONFIGFILE: case.cfg\n"
              " Simulation Title: Straight beach\n"
              " Reading Initial Shoreline: beach.shi\n"
              " Opening Wave Input File: beach.wav\n" +
                  notices);
    EXPECT_EQ(dir.read("beach.prt"), notices);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "beach.shi"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "beach.wav"));
    EXPECT_EQ(dump_value(run.dump, "result"), "T");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.K1N(1:21)"), "0.5");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.HCNGF(1:4001)"), "1");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.ZCNGF(1:4001)"), "1");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.IUNITSYS"), "1");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.VOLUN"), "\"M3\"");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.WAVHFAC"), "1");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.OUTPREFIX"), "\"beach.\"");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.U_WAV1"), "101");
    EXPECT_EQ(dump_value(run.dump, "a2spd.DX(1)"), "50");
}

}  // namespace
}  // namespace shorvex

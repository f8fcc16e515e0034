// The forcing set-up of a realisation: the wave record interval from the
// first two dated records, the water-level gate, station depths in metres and
// the breakwater cross-section areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/state.hpp"
#include "state/extension.hpp"
#include "textio/listout.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::error_line;
using testing::line;
using testing::Phase;

std::string dated(const std::string& records) {
    std::string out;
    for (std::size_t from = 0; from < records.size();) {
        const std::size_t to = records.find(';', from);
        out += records.substr(from, to - from) + " 1.0 8.0 0.0\n";
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return out;
}

TEST(WaveInterval, FromTheFirstTwoDatedRecords) {
    struct Row {
        std::string records;  // date and clock time of each record, ';' between
        r32 interval;         // hours, or 0 for a stop
        std::string error;    // the first explanatory line and the summary
        std::string summary;
    };
    const std::string year = " ERROR.  Time step in WAVEFILE exceeds one year.  Please";
    const std::string month = " ERROR.  Time step in WAVEFILE exceeds one month.  Please";
    const Row rows[] = {
        {"19990101 0000;19990101 0300;19990101 0600", 3.0f, "", ""},
        {"19990101 2300;19990102 0100", 2.0f, "", ""},
        {"19990105 1230;19990105 1300", 0.5f, "", ""},
        {"19990105 1230;19990105 1300;19990105 1330", 0.5f, "", ""},
        // Across a month or a year end, as far apart as the calendar makes
        // them, leap days included; a month (31 days) at most.
        {"19991231 2300;20000101 0000", 1.0f, "", ""},
        {"19990131 2100;19990201 0000", 3.0f, "", ""},
        {"19990228 2200;19990301 0100", 3.0f, "", ""},
        {"20000228 2200;20000301 0100", 27.0f, "", ""},
        {"21000228 2200;21000301 0100", 27.0f, "", ""},
        {"19990131 0000;19990303 0000", 744.0f, "", ""},
        {"19991215 0000;20000115 0000", 744.0f, "", ""},
        // Records out of time order or more than a month apart.  (A record
        // count of 1 is refused with the WAVEID lines, before the set-up.)
        {"20000101 0000;19991231 2100", 0.0f, year, "ERROR. Wave time step exceeds one year."},
        {"19990201 0000;19990131 2100", 0.0f, month, "ERROR. Wave time step exceeds one month."},
        {"19990131 0000;19990303 0030", 0.0f, month, "ERROR. Wave time step exceeds one month."},
        {"19991215 0000;20000201 0000", 0.0f, month, "ERROR. Wave time step exceeds one month."},
        {"19990101 0000;20000102 0000", 0.0f, year, "ERROR. Wave time step exceeds one year."},
        {"19990131 2300;19990230 0000", 0.0f, month, "ERROR. Wave time step exceeds one month."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.records);
        const std::string file = dated(r.records);
        const int count = static_cast<int>(std::count(file.begin(), file.end(), '\n'));
        testing::Files files = testing::beach_files(20);
        files["beach.dat"] = file;
        testing::Realisation real(
            driver_config(20, "DT: 0.5\nWAVEID: 1 10.0 " + std::to_string(count) + " beach.dat\n", {"WAVEID"}),
            files);
        ASSERT_TRUE(real.to(Phase::RegionalAngles)) << real.console();
        if (r.interval > 0.0f) {
            ASSERT_TRUE(real.to(Phase::Forcing));
            EXPECT_EQ(drv.DTWAVE, r.interval);
            // The file is back at its first record for the wave input.
            std::string first;
            ASSERT_EQ(textio::unit(textio::Role::WaveDated, 201)->read_record(first), textio::GetStatus::Ok);
            EXPECT_EQ(first, file.substr(0, file.find('\n')));
        } else {
            const auto run = real.stopping_to(Phase::Forcing);
            EXPECT_TRUE(run.console.ends_with(error_line(r.summary))) << run.console;
            EXPECT_TRUE(real.print().ends_with(line(r.error) + line(" review and revise your input wave files.") +
                                               error_line(r.summary)))
                << real.print();
            EXPECT_EQ(run.exit_code, 1);
        }
    }
}

// Constant wave files give a new record every step, random waves one per
// configured interval (unless the run draws random fills).
TEST(WaveInterval, ConstantAndRandomWaves) {
    struct Row {
        const char* what;
        Release release;
        bool random_waves, random_fills;
        r32 interval;
        std::string console;
    };
    const std::string mc = line(" Offshore wave data interval for Monte Carlo=" + textio::list_field(2.5f) + "  (hr)");
    const Row rows[] = {
        {"release 1.1", Release::V1, true, false, 2.0f, ""},
        {"full model", Release::Full, false, false, 2.0f, ""},
        {"random waves", Release::Full, true, false, 2.5f, mc},
        {"random waves and fills", Release::Full, true, true, 2.0f, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(20, "DT: 2\n"), testing::beach_files(20), r.release);
        PARAMETERS_FOR_MAKING_RANDOM_WAVES.MONTECARLO = r.random_waves;
        PARAMETERS_FOR_MAKING_RANDOM_WAVES.RUN_MONTECARLO_BEACHFILL = r.random_fills;
        PARAMETERS_FOR_MAKING_RANDOM_WAVES.WAVE_INTERVAL_MC = 2.5f;
        ASSERT_TRUE(real.to(Phase::RegionalAngles));
        ASSERT_TRUE(real.to(Phase::Forcing));
        EXPECT_EQ(drv.DTWAVE, r.interval);
        EXPECT_TRUE(real.console().ends_with(r.console)) << real.console();
        if (r.console.empty()) {
            EXPECT_EQ(real.console().find("Monte Carlo"), std::string::npos);
        }
    }
}

// Without computed breakwater transmission, release 1.1 reads no water
// levels and says nothing; the full model names the record count.
TEST(WaterLevels, GateOfEachRelease) {
    for (const Release release : {Release::V1, Release::Full}) {
        testing::Realisation real(driver_config(20), testing::beach_files(20), release);
        ASSERT_TRUE(real.to(Phase::RegionalAngles));
        const std::size_t before = real.console().size();
        ASSERT_TRUE(real.to(Phase::Forcing));
        EXPECT_EQ(real.console().substr(before),
                  release == Release::V1 ? "" : line(" NWL =" + textio::list_field(std::int32_t{0})));
        EXPECT_EQ(a2dwl.IWL, 2);
    }
}

// Release 1.1 reads the tidal currents with the water levels; the full model
// reads none here.
// Both programs read a tidal-current file the configuration names.
TEST(TidalCurrents, ReadByBothPrograms) {
    testing::Files files = testing::beach_files(20);
    files["beach.tid"] = "20000101 0000 0.1\n20000101 0300 0.2\n20000101 0600 0.3\n";
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::Realisation real(driver_config(20, "TIDEFILE: 1 3 beach.tid\n"), files, release);
        ASSERT_TRUE(real.to(Phase::Forcing)) << real.console();
        EXPECT_NE(real.console().find("Reading TCRNTFILE"), std::string::npos) << real.console();
        EXPECT_EQ(a2tid.DTTID, 3.0f);
        EXPECT_EQ(a2err.IERR, 0);
        EXPECT_EQ(real.print().find("Not enough tidal current data"), std::string::npos);
        for (int i = 1; i <= 21; ++i) EXPECT_EQ(a2tid.VTIDE(i), 0.0f);
    }
}

TEST(StationDepths, InMetres) {
    testing::Realisation real(driver_config(20, "SHVUNITS: (ft)\nWAVEID: 1 30.0 0 beach.wav\n", {"WAVEID"}),
                              testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Forcing));
    EXPECT_FLOAT_EQ(a2xrw.WMDEP(1), 9.144f);
}

// Waves are carried from a station's depth to breaking: a station at no
// depth (or above the water) would leave every wall without a wave that can
// break, and the run would print asterisks to its end.  It stops at set-up.
TEST(StationDepths, ADepthNotAboveZeroStops) {
    struct Row {
        const char* what;
        std::string stations;
        int station;  // the station named, 0 for none
    };
    const Row rows[] = {
        {"depth 0", "NUMWAVES: 1\nWAVEID: 1 0 0 beach.wav\n", 1},
        {"a negative depth", "NUMWAVES: 1\nWAVEID: 1 -3.5 0 beach.wav\n", 1},
        {"the second of two stations", "NUMWAVES: 2\nWAVEID: 1 10 0 beach.wav\nWAVEID: 15 0 0 beach2.wav\n", 2},
        {"two stations at depth", "NUMWAVES: 2\nWAVEID: 1 10 0 beach.wav\nWAVEID: 15 4 0 beach2.wav\n", 0},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            testing::Files files = testing::beach_files(20);
            files["beach2.wav"] = files["beach.wav"];
            testing::Realisation real(driver_config(20, r.stations, {"NUMWAVES", "WAVEID"}), files, release);
            ASSERT_TRUE(real.to(Phase::RegionalAngles)) << real.console();
            if (r.station == 0) {
                EXPECT_TRUE(real.to(Phase::Forcing)) << real.console();
                continue;
            }
            const auto run = real.stopping_to(Phase::Forcing);
            const std::string first =
                " ERROR. THE DEPTH OF WAVE STATION " + std::to_string(r.station) + " MUST BE GREATER THAN ZERO.";
            EXPECT_TRUE(run.console.ends_with(line(first) + line(" PLEASE CORRECT ITS WAVEID LINE IN YOUR .cfg FILE.") +
                                              error_line(first)))
                << run.console;
            EXPECT_EQ(run.exit_code, 1);
        }
    }
}

// Crest width times height and the two side triangles; a side slope of zero
// cannot give an area.
TEST(BreakwaterArea, CrossSectionAndZeroSlopes) {
    const std::string breakwater =
        "DBI1: 5\nDBY1: 150\nDBDEP1: 3\nDBI2: 8\nDBY2: 150\nDBDEP2: 3.4\nKTMETDB: 3\nHDB: 2\nBDB: 5\n"
        "WLFILE: 3 beach.wl\n";
    testing::Files files = testing::beach_files(20);
    files["beach.wl"] = "20000101 0000 0.5\n20000101 0300 0.6\n20000101 0600 0.7\n";
    {
        testing::Realisation real(driver_config(20, breakwater + "SSDB: 0.5\nSHSDB: 0.4\n"), files);
        ASSERT_TRUE(real.to(Phase::Forcing)) << real.console();
        EXPECT_FLOAT_EQ(drv.DBAREA(1), 19.0f);
        EXPECT_FLOAT_EQ(drv.AVGDDB(1), 3.2f);
    }
    for (const char* slopes : {"SSDB: 0\nSHSDB: 0.4\n", "SSDB: 0.5\nSHSDB: 0\n"}) {
        SCOPED_TRACE(slopes);
        testing::Realisation real(driver_config(20, breakwater + slopes), files);
        const auto run = real.stopping_to(Phase::Forcing);
        EXPECT_TRUE(run.console.ends_with(error_line("ERROR. Breakwater side slope not greater than zero.")))
            << run.console;
        EXPECT_TRUE(real.print().ends_with(
            line(" ERROR. SIDE SLOPES \"SSDB\" AND \"SHSDB\" OF DETACHED BREAKWATER 1") +
            line(" MUST BE GREATER THAN ZERO FOR ITS TRANSMISSION METHOD. PLEASE CORRECT YOUR .cfg FILE.") +
            error_line("ERROR. Breakwater side slope not greater than zero.")))
            << real.print();
        EXPECT_EQ(run.exit_code, 1);
    }
}

}  // namespace
}  // namespace shorvex

// The dated forcing series: water levels and tidal currents, their record
// interval and its checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/exact_hours.hpp"
#include "input/forcing.hpp"
#include "tests/input/input_harness.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::run_in_child;
using textio::Role;

// Pads "ERROR: " plus the summary with blanks to exactly 80 columns; resize also cuts a longer
// summary, so the result is always one 80-character line.
std::string error_line(const std::string& summary) {
    std::string line = "ERROR: " + summary;
    line.resize(80, ' ');
    return line;
}

// Two records of a series: date, clock time, value.
std::string records(i32 date1, const char* time1, i32 date2, const char* time2, r32 value = 0.5f) {
    // std::to_string prints a float with six decimals, so 0.5f is written as "0.500000". Both
    // records carry the same value, so only their dates and clock times differ.
    return std::to_string(date1) + " " + time1 + " " + std::to_string(value) + "\n" + std::to_string(date2) + " " +
           time2 + " " + std::to_string(value) + "\n";
}

// The two print-file lines and the summary of one failing interval check.
struct IntervalStop {
    const char* line1;
    const char* line2;
    const char* summary;
};

// Each stop holds two lines that go to both the console and the print file, and a summary that
// becomes the padded error line. The tests compare these texts character for character.
const IntervalStop kLevelOverSix = {" ERROR.  Time step in water level file exceeds 6 hours.  Please",
                                    " review and revise your input water level file.",
                                    "ERROR. Water level time step exceeds 6 hours."};
const IntervalStop kLevelBelowStep = {
    " ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WATER LEVEL FILE.",
    " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WATER LEVEL FILE AS APPROPRIATE.",
    "ERROR. Simulation time step greater than water level time step."};
const IntervalStop kLevelNotMultiple = {
    " ERROR. TIME STEP IN WATER LEVEL FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
    " PLEASE REVIEW AND REVISE YOUR WATER LEVEL FILE.",
    "ERROR. Water level time step not a multiple of simulation time step."};
const IntervalStop kTideOverSix = {" ERROR.  Time step in tidal current file exceeds 6 hours.  Please",
                                   " review and revise your input tidal current file.",
                                   "ERROR. Tidal current time step exceeds 6 hours."};
const IntervalStop kTideBelowStep = {
    " ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN TIDAL CURRENT FILE.",
    " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT TIDAL CURRENT FILE AS APPROPRIATE.",
    "ERROR. Simulation time step greater than tidal current time step."};
const IntervalStop kTideNotMultiple = {
    " ERROR. TIME STEP IN TIDAL CURRENT FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
    " PLEASE REVIEW AND REVISE YOUR TIDAL CURRENT FILE.",
    "ERROR. Tidal current time step not a multiple of simulation time step."};

// Each line list-directed: one blank before the text.
std::string print_lines(const IntervalStop& s) { return std::string(" ") + s.line1 + "\n " + s.line2 + "\n"; }

// Each test starts from reset global state: print on unit 2 to run.prt, water levels on unit 3,
// empty level and tide arrays, a half-hour step over a day, and a 20-cell grid. Tests that loop
// over cases call close_all and SetUp again before each case, because TearDown runs only once at
// the end.
class ForcingSeries : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        set_release(Release::Full);
        auto& cfg = a2cfg;
        // A length factor of 1 keeps levels as the file gives them. WaterLevelsAreStoredInMetres
        // and the slash test set 0.3048 to check the scaling.
        cfg.FLEN = 1.0f;
        step(0.5f);
        cfg.U_PRT = 2;
        cfg.U_WL = 3;
        // Starts at 0. After a successful tidal read the tests expect 600 plus the highest station
        // number here, for example 602 for two stations.
        cfg.U_TID = 0;
        cfg.DWLFIL = "levels.dat";
        cfg.TIDFIL = "tide1.dat";
        // The print unit must be open before any check runs, because a stop writes its lines to
        // run.prt as well as to the console.
        ASSERT_TRUE(textio::open_unit(Role::Print, 2, "run.prt"));

        auto& dwl = a2dwl;
        // Clears the water-level counts and arrays so that no value from an earlier case in the
        // same test remains.
        dwl.NWL = 0;
        dwl.NWLSTEP = 0;
        dwl.IWL = 0;
        dwl.DTWL = 0.0f;
        dwl.YMDWL.clear();
        dwl.HMWL.clear();
        dwl.DLTDEPDB.clear();

        auto& tid = a2tid;
        tid.NTID = 0;
        tid.NTIDSTA = 0;
        // Station cells go back to 0, so a case with fewer stations leaves none of a previous
        // case's cells set.
        tid.ITIDSTA.fill(0);
        tid.TMPTIDE.clear();
        tid.YMDTID.clear();
        tid.HMTID.clear();
        tid.ITID = 0;
        tid.NTIDSTEP = 0;
        tid.DTTID = 0.0f;
        // 20 cells give N + 1 = 21 walls. This is the range that station cells and tidal arrays
        // are checked against.
        grid(20);
    }
    void TearDown() override {
        // Puts the release back to Full in case a test changed it in this process.
        set_release(Release::Full);
        textio::close_all();
    }

    // The run's step `dt` over a day, and the time base that input
    // preparation sets with it, against which the intervals are read: never
    // the one a test before left.
    static void step(r32 dt) {
        a2cfg.DT = dt;
        const Hours day = Hours::whole(24);
        // Resets the time base together with DT. Intervals are read against the configured step,
        // so a base left by an earlier case would give a different exact DT.
        set_time_base(day, configured_step(dt, day));
    }

    // NX cells of 100 m from X0 = 250; XCOORD(N+1) stays 0 as the driver leaves it.
    void grid(int n) {
        a2spd.NX = n;
        // Filling first leaves every element past n at 0. Cell i then lies at 250 + 100 i, for
        // example 350 for cell 1 and 2250 for cell 20.
        a2spd.XCOORD.fill(0.0f);
        for (int i = 1; i <= n; ++i) a2spd.XCOORD(i) = 250.0f + static_cast<r32>(i) * 100.0f;
    }

    void levels(const std::string& text, i32 count) {
        // NWL is the number of records the reader is told to expect. It may differ from the
        // records in the file, as the capacity test uses.
        dir.write("levels.dat", text);
        a2dwl.NWL = count;
        ASSERT_TRUE(textio::open_unit(Role::WaterLevel, 3, "levels.dat"));
    }

    // Tidal station k at `cell`, its file on unit 600 + k.
    void tide_station(int k, i32 cell, const std::string& text) {
        // NTIDSTA only grows to the largest station number opened. A case that opens station 1
        // alone therefore has one station.
        const std::string name = "tide" + std::to_string(k) + ".dat";
        dir.write(name, text);
        if (k > a2tid.NTIDSTA) a2tid.NTIDSTA = k;
        a2tid.ITIDSTA(k) = cell;
        ASSERT_TRUE(textio::open_unit(Role::TidalCurrent, 600 + k, name));
    }

    bool read_levels() {
        i32 IERR = 0;
        // A stop ends the child process before the IERR check is reached, so the check only
        // applies to reads that return.
        const bool ok = GETWLIN(IERR);
        EXPECT_EQ(IERR, 0);
        return ok;
    }
    bool read_tides(i32& walls) {
        i32 IERR = 0;
        // walls is an output: the number of cell walls the tidal series were spread onto.
        const bool ok = GETTIDIN(walls, IERR);
        EXPECT_EQ(IERR, 0);
        return ok;
    }

    // Holds the series files the tests write and the run.prt that is read back.
    testing::ScratchDir dir;
};

// ---------------------------------------------------------------------------
// Water levels

TEST_F(ForcingSeries, WaterLevelIntervalInHoursAndSteps) {
    struct Case {
        const char* what;
        std::string text;
        r32 dt, interval;
        i32 steps;
    };
    // Each interval is the clock difference across dates: 23:30 on 31 December to midnight is 0.5
    // hours, one step at dt 0.5. Six hours is the largest interval accepted. At dt 1.0000001 the
    // configured step over a day reads as exactly one hour, so one hour is one step.
    const Case cases[] = {
        {"one hour, half-hour steps", records(20000101, "0000", 20000101, "0100"), 0.5f, 1.0f, 2},
        {"one hour, one-hour steps", records(20000101, "0000", 20000101, "0100"), 1.0f, 1.0f, 1},
        {"exactly six hours", records(20000101, "0000", 20000101, "0600"), 1.0f, 6.0f, 6},
        {"half past one to two", records(20000101, "0130", 20000101, "0200"), 0.5f, 0.5f, 1},
        {"over midnight", records(20000101, "2300", 20000102, "0000"), 0.5f, 1.0f, 2},
        {"over the new year", records(19991231, "2330", 20000101, "0000"), 0.5f, 0.5f, 1},
        {"over a leap day", records(20000228, "2300", 20000229, "0100"), 1.0f, 2.0f, 2},
        // The series follow the run's calendar, in which 2100 is a leap year.
        {"over the leap day of 2100", records(21000228, "2300", 21000229, "0100"), 1.0f, 2.0f, 2},
        {"from the leap day of 2100", records(21000229, "2300", 21000301, "0100"), 1.0f, 2.0f, 2},
        // Compared as the exact lengths they stand for: the hour of a day.
        {"one hour, steps of 1.0000001 hours", records(20000101, "0000", 20000101, "0100"), 1.0000001f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        textio::close_all();
        // SetUp sets dt back to 0.5, so the case's own step must come after it.
        SetUp();
        step(c.dt);
        levels(c.text, 2);
        EXPECT_TRUE(read_levels()) << c.what;
        // DTWL is the interval in hours, NWLSTEP is the interval divided by the step (1 / 0.5 =
        // 2), and IWL is the first record.
        EXPECT_EQ(a2dwl.DTWL, c.interval) << c.what;
        EXPECT_EQ(a2dwl.NWLSTEP, c.steps) << c.what;
        EXPECT_EQ(a2dwl.IWL, 1) << c.what;
    }
}

TEST_F(ForcingSeries, WaterLevelsAreStoredInMetres) {
    a2cfg.FLEN = 0.3048f;
    // The second record is separated by commas, which list-directed input accepts as well as
    // blanks. Stored levels are the file's values times FLEN.
    levels("20000101 0000 2.0\n20000101,0100,-1.5\n", 2);
    read_levels();
    EXPECT_EQ(a2dwl.YMDWL(1), 20000101);
    EXPECT_EQ(a2dwl.HMWL(2), 100);
    EXPECT_EQ(a2dwl.DLTDEPDB(1), 2.0f * 0.3048f);
    EXPECT_EQ(a2dwl.DLTDEPDB(2), -1.5f * 0.3048f);
}

TEST_F(ForcingSeries, WaterLevelIntervalChecksStopTheRun) {
    struct Case {
        const char* what;
        std::string text;
        i32 count;
        r32 dt;
        IntervalStop stop;
    };
    // A day at the same clock time is 24 hours. 23:00 on 28 February to 01:00 on 1 March 2100 is
    // 26 hours in the run's calendar. A clock going back gives -23 hours and a single record has
    // no interval: both fall under the step. A one-hour interval is not a whole number of 0.3-hour
    // steps.
    const Case cases[] = {
        {"seven hours", records(20000101, "0000", 20000101, "0700"), 2, 0.5f, kLevelOverSix},
        {"a day at the same clock time", records(20000101, "0000", 20000102, "0000"), 2, 0.5f, kLevelOverSix},
        // A series without the leap day of 2100, which the run's calendar holds.
        {"past a missing 29 February 2100", records(21000228, "2300", 21000301, "0100"), 2, 0.5f, kLevelOverSix},
        {"half hour against one-hour steps", records(20000101, "0130", 20000101, "0200"), 2, 1.0f, kLevelBelowStep},
        {"clock going back", records(20000101, "2300", 20000101, "0000"), 2, 0.5f, kLevelBelowStep},
        {"a single record", "20000101 0000 0.5\n", 1, 0.5f, kLevelBelowStep},
        {"0.3-hour steps in one hour", records(20000101, "0000", 20000101, "0100"), 2, 0.3f, kLevelNotMultiple},
    };
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        step(c.dt);
        levels(c.text, c.count);
        // The stop exits the process with status 1. The read runs in a child whose console output
        // and exit code come back in r.
        const testing::ChildResult r = run_in_child([&] { read_levels(); });
        EXPECT_EQ(r.exit_code, 1) << c.what;
        // The console starts with the reading line. The print file holds the same stop lines
        // without it.
        EXPECT_EQ(r.out, " Reading WTRELFILE\n" + print_lines(c.stop) + error_line(c.stop.summary) + "\n") << c.what;
        EXPECT_EQ(dir.read("run.prt"), print_lines(c.stop) + error_line(c.stop.summary) + "\n") << c.what;
    }
}

TEST_F(ForcingSeries, WaterLevelCountBeyondCapacityStopsBeforeReading) {
    struct Case {
        Release release;
        i32 count;
        int exit_code;  // 2: the count passed and the short file ran out
    };
    // The limit is 1,000,000 records under Full and 100,000 under V1. A count within the limit
    // reaches the read, and the two-line file then runs out with status 2. This is why Full with
    // 100,001 records exits 2.
    const Case cases[] = {{Release::Full, 1000001, 1}, {Release::V1, 100001, 1}, {Release::V1, 100000, 2},
                          {Release::Full, 100001, 2}};
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        levels(records(20000101, "0000", 20000101, "0100"), c.count);
        const testing::ChildResult r = run_in_child([&] {
            // The release is changed inside the child only, so the parent's release is left as it
            // was.
            set_release(c.release);
            read_levels();
        });
        EXPECT_EQ(r.exit_code, c.exit_code) << c.count;
        if (c.exit_code == 1) {
            const std::string limit = c.release == Release::V1 ? "100000" : "1000000";
            // line1 already begins with a blank, so the console line has two leading blanks, and
            // the error line repeats line1 after "ERROR: ".
            const std::string line1 = " ERROR. TOO MANY WATER LEVEL RECORDS: " + std::to_string(c.count) + ".";
            EXPECT_EQ(r.out, " Reading WTRELFILE\n " + line1 + "\n  THE MAXIMUM NUMBER IS " + limit +
                                 ". PLEASE CORRECT \"WLFILE\" IN YOUR .cfg FILE.\n" + error_line(line1) + "\n");
        } else {
            EXPECT_EQ(r.out, " Reading WTRELFILE\n Cannot read file levels.dat: end of file\n");
        }
    }
}

// ---------------------------------------------------------------------------
// Tidal currents

TEST_F(ForcingSeries, TidalCurrentsAreCarriedOntoEveryWall) {
    // Station 1 at cell 5 reads 0.2 and station 2 at cell 15 reads 0.6. Walls at or before cell 5
    // take 0.2, walls at or after cell 15 take 0.6, and walls between are interpolated linearly:
    // 0.2 + 0.04 (J - 5), so wall 10 gets 0.4.
    tide_station(1, 5, records(20000101, "0000", 20000101, "0100", 0.2f));
    tide_station(2, 15, records(20000101, "0000", 20000101, "0100", 0.6f));
    a2tid.NTID = 2;
    i32 walls = 0;
    EXPECT_TRUE(read_tides(walls));
    const int N = a2spd.NX;
    EXPECT_EQ(walls, N + 1);
    // One row per wall, one column per record, so the current at each record time is held for
    // every wall.
    EXPECT_EQ(a2tid.TMPTIDE.extent1(), N + 1);
    EXPECT_EQ(a2tid.TMPTIDE.extent2(), 2);
    for (int i = 1; i <= 2; ++i) {
        for (int J = 1; J <= N + 1; ++J) {
            if (J <= 5) {
                ASSERT_EQ(tidal_current(J, i), 0.2f) << J;
            } else if (J >= 15) {
                ASSERT_EQ(tidal_current(J, i), 0.6f) << J;
            } else {
                ASSERT_NEAR(tidal_current(J, i), 0.2f + 0.04f * static_cast<r32>(J - 5), 1e-6f) << J;
            }
        }
        EXPECT_NEAR(tidal_current(10, i), 0.4f, 1e-6f);
    }
    // Record 3 is past NTID = 2, and walls 0 and N + 2 are outside 1 to N + 1. The tests expect 0
    // for each of these.
    EXPECT_EQ(tidal_current(1, 3), 0.0f);  // past the last record
    EXPECT_EQ(tidal_current(N + 2, 1), 0.0f);
    EXPECT_EQ(tidal_current(0, 1), 0.0f);
    EXPECT_EQ(a2tid.DTTID, 1.0f);
    // A one-hour interval at half-hour steps is two steps. U_TID becomes 600 + 2 for the two
    // stations.
    EXPECT_EQ(a2tid.NTIDSTEP, 2);
    EXPECT_EQ(a2tid.ITID, 1);
    EXPECT_EQ(a2cfg.U_TID, 602);
}

TEST_F(ForcingSeries, TidalRecordsKeepTheirOrderPerStation) {
    tide_station(1, 2, "20000101 0000 1.0\n20000101 0030 -1.0\n20000101 0100 0.5\n");
    tide_station(2, 10, "20000101 0000 2.0\n20000101 0030 -2.0\n20000101 0100 0.0\n");
    // The comma after the clock time is a separator, like the blanks of the other lines.
    tide_station(3, 18, "20000101 0000 3.0\n20000101 0030, -3.0\n20000101 0100 1.0\n");
    a2tid.NTID = 3;
    i32 walls = 0;
    read_tides(walls);
    EXPECT_EQ(a2cfg.U_TID, 603);
    const r32 expected[3][3] = {{1.0f, 2.0f, 3.0f}, {-1.0f, -2.0f, -3.0f}, {0.5f, 0.0f, 1.0f}};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(tidal_current(1, i), expected[i - 1][0]) << i;
        EXPECT_EQ(tidal_current(2, i), expected[i - 1][0]) << i;
        EXPECT_EQ(tidal_current(10, i), expected[i - 1][1]) << i;
        EXPECT_EQ(tidal_current(18, i), expected[i - 1][2]) << i;
        EXPECT_EQ(tidal_current(21, i), expected[i - 1][2]) << i;
        // Wall 6 lies midway between stations at cells 2 and 10, so it gets the mean of their
        // values at each record.
        EXPECT_NEAR(tidal_current(6, i), (expected[i - 1][0] + expected[i - 1][1]) / 2.0f, 1e-6f) << i;
    }
    EXPECT_EQ(a2tid.HMTID(3), 100);
    // Half-hour records at half-hour steps give one step per interval.
    EXPECT_EQ(a2tid.DTTID, 0.5f);
    EXPECT_EQ(a2tid.NTIDSTEP, 1);
}

TEST_F(ForcingSeries, TidalIntervalChecksStopTheRun) {
    struct Case {
        const char* what;
        std::string text;
        r32 dt;
        IntervalStop stop;
        std::string last = "";  // a last station's series that passes, after the station of `text`
    };
    const std::string three_hours = records(20000101, "0000", 20000101, "0300");
    // The cases with a last station check that station 1's series still stops the run when station
    // 2 passes with three hours. A station whose two records share one date and time has an
    // interval of 0, which falls under the three-hour step.
    const Case cases[] = {
        {"seven hours", records(20000101, "0000", 20000101, "0700"), 0.5f, kTideOverSix},
        {"half hour against one-hour steps", records(20000101, "0130", 20000101, "0200"), 1.0f, kTideBelowStep},
        {"0.3-hour steps in one hour", records(20000101, "0000", 20000101, "0100"), 0.3f, kTideNotMultiple},
        // Every station's series is held to the rules, not the last one's alone.
        {"a first station hourly under three-hour steps", records(20000101, "0000", 20000101, "0100"), 3.0f,
         kTideBelowStep, three_hours},
        {"a first station of one date throughout", records(19990101, "0000", 19990101, "0000"), 3.0f, kTideBelowStep,
         three_hours},
        {"a first station of seven hours", records(20000101, "0000", 20000101, "0700"), 1.0f, kTideOverSix,
         three_hours},
    };
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        step(c.dt);
        tide_station(1, 5, c.text);
        // Without a last series only station 1 is opened, so NTIDSTA is 1 and station 1 is also
        // the last.
        if (!c.last.empty()) tide_station(2, 15, c.last);
        a2tid.NTID = 2;
        const testing::ChildResult r = run_in_child([&] {
            i32 walls = 0;
            read_tides(walls);
        });
        EXPECT_EQ(r.exit_code, 1) << c.what;
        // The tidal reading line ends with a colon and a blank before the newline.
        EXPECT_EQ(r.out, " Reading TCRNTFILE: \n" + print_lines(c.stop) + error_line(c.stop.summary) + "\n") << c.what;
        EXPECT_EQ(dir.read("run.prt"), print_lines(c.stop) + error_line(c.stop.summary) + "\n") << c.what;
    }
    // Over midnight the dates count: one hour.
    textio::close_all();
    SetUp();
    // 23:00 to midnight the next day is one hour, and at half-hour steps this passes the checks.
    tide_station(1, 5, records(20000101, "2300", 20000102, "0000"));
    a2tid.NTID = 2;
    i32 walls = 0;
    read_tides(walls);
    EXPECT_EQ(a2tid.DTTID, 1.0f);
}

// A slash ends a record early: the values it leaves out are those of the
// record before in the same file (0 in the first), the water level as the
// file gives it.
TEST_F(ForcingSeries, ASlashLeavesTheValuesOfTheRecordBefore) {
    a2cfg.FLEN = 0.3048f;
    // The first record's slash leaves 0. The third leaves the 2.0 of the record before, which is
    // then scaled like any level. The clock time before a slash is still read, as HMWL(3) = 200
    // shows.
    levels("20000101 0000 /\n20000101 0100 2.0\n20000101 0200 /\n", 3);
    read_levels();
    EXPECT_EQ(a2dwl.DLTDEPDB(1), 0.0f);
    EXPECT_EQ(a2dwl.DLTDEPDB(2), 2.0f * 0.3048f);
    EXPECT_EQ(a2dwl.DLTDEPDB(3), 2.0f * 0.3048f);
    EXPECT_EQ(a2dwl.HMWL(3), 200);

    a2cfg.FLEN = 1.0f;
    // Station 1's slash carries 0.5 from its own record before. Station 2's first slash has no
    // record before and gives 0, and its last slash carries 0.8. Wall 1 takes station 1 and wall
    // 21 takes station 2, so these are the stations' own values.
    tide_station(1, 5, "20000101 0000 0.5\n20000101 0100 /\n20000101 0200 -0.5\n");
    tide_station(2, 15, "20000101 0000 /\n20000101 0100 0.8\n20000101 0200 /\n");
    a2tid.NTID = 3;
    i32 walls = 0;
    read_tides(walls);
    const r32 first[3] = {0.5f, 0.5f, -0.5f};
    const r32 last[3] = {0.0f, 0.8f, 0.8f};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(tidal_current(1, i), first[i - 1]) << i;
        EXPECT_EQ(tidal_current(21, i), last[i - 1]) << i;
    }
    EXPECT_EQ(a2tid.DTTID, 1.0f);
}

TEST_F(ForcingSeries, UnusableTidalStationsStopBeforeReading) {
    struct Case {
        const char* what;
        i32 records;
        std::vector<i32> cells;
        const char* line1;
    };
    // Cells must rise strictly and lie within 1 to N + 1 = 21. The cases are descending, equal, 0
    // and 22.
    const char* kAscend = " ERROR. TIDAL CURRENT STATION CELLS MUST ASCEND WITHIN 1 TO N+1.";
    const Case cases[] = {
        {"too many records", 100001, {5}, " ERROR. TOO MANY TIDAL CURRENT RECORDS: 100001."},
        {"more stations than walls", 2, std::vector<i32>(22, 1), " ERROR. MORE TIDAL CURRENT STATIONS THAN CELL WALLS."},
        {"cells descending", 2, {15, 5}, kAscend},
        {"cells equal", 2, {5, 5}, kAscend},
        {"cell 0", 2, {0, 5}, kAscend},
        {"cell beyond N+1", 2, {5, 22}, kAscend},
    };
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        // No file is open: any read would stop with status 2.
        a2tid.NTID = c.records;
        a2tid.NTIDSTA = static_cast<i32>(c.cells.size());
        for (std::size_t k = 0; k < c.cells.size(); ++k) a2tid.ITIDSTA(static_cast<int>(k + 1)) = c.cells[k];
        const testing::ChildResult r = run_in_child([&] {
            i32 walls = 0;
            read_tides(walls);
        });
        EXPECT_EQ(r.exit_code, 1) << c.what;
        // Requiring position 0 means the stop line comes right after the reading line, before
        // anything else.
        EXPECT_EQ(r.out.find(std::string(" Reading TCRNTFILE: \n ") + c.line1 + "\n"), 0u) << c.what << ": " << r.out;
        EXPECT_NE(r.out.find(error_line(c.line1)), std::string::npos) << c.what;
    }
}

// At least one step, and as many as the interval holds however many that
// is.  Each row's step is the run's configured step, as exactly as the run
// holds it (a day halved 31 times, or 2^-30 hours, has no short decimal):
// 72 hours hold 7.2e10 steps of 1e-9 hours, 3 x 2^31 of a day halved 31
// times and 18 x 2^32 of 2^-30 hours.
TEST_F(ForcingSeries, IntervalStepsAreAtLeastOneAndEveryStepTheIntervalHolds) {
    struct Case {
        r32 interval, dt;
        i64 steps;
        Hours exact = {};  // the step's exact length, where it is not its decimal
    };
    const Hours day = Hours::whole(24);
    // Intervals of 0, 1e-6 and -23 hours give 1 step. Counts of tiny steps pass the 32-bit range,
    // which is why steps is i64: 72 hours hold 72 x 1e9 steps of 1e-9 hours, 3 x 2^31 = 6442450944
    // steps of a day halved 31 times, and 72 x 2^30 = 77309411328 steps of 2^-30 hours.
    for (const Case& c : {Case{1.0f, 0.5f, 2}, Case{1.0f, 1.0f, 1}, Case{6.0f, 0.5f, 12}, Case{0.75f, 0.5f, 2},
                          Case{0.0f, 0.5f, 1}, Case{1e-6f, 0.5f, 1}, Case{-23.0f, 0.5f, 1},
                          Case{72.0f, 1e-9f, 72000000000},
                          Case{72.0f, 24.0f / 2147483648.0f, 6442450944, day / 2147483648},
                          Case{72.0f, 1.0f / 1073741824.0f, 77309411328, Hours::ratio(1, 1073741824)}}) {
        // Hours{} is not positive, so rows without an exact length set their step's decimal as the
        // time base over 72 hours.
        set_time_base(Hours::whole(72), c.exact.positive() ? c.exact : Hours::decimal(c.dt));
        EXPECT_EQ(interval_steps(c.interval, c.dt), c.steps) << c.interval << " / " << c.dt;
    }
}

}  // namespace
}  // namespace shorvex

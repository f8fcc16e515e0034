// The offshore wave of every cell wall: station records read (or drawn),
// cleaned, carried along the coast, turned and capped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "input/forcing.hpp"
#include "state/extension.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/input/input_harness.hpp"
#include "tests/support/capture.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::run_in_child;
using textio::Role;

const std::string kWarning = " WARNING. UNPHYSICAL DEEPWATER WAVE STEEPNESS.";
const std::string kReduced = "  WAVE HEIGHT REDUCED TO MATCH HZ/LZ = 0.142";
const std::string kGiving = "  GIVING HZ = ";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string last_line(const std::string& text) {
    const std::vector<std::string> lines = lines_of(text);
    return lines.empty() ? "" : lines.back();
}

enum class Form { AsRecordCount, Constant, Dated };

class WaveRecords : public ::testing::Test {
protected:
    static constexpr i32 kStart = 20000101;

    void SetUp() override {
        reset_state();
        set_release(Release::Full);
        set_random_waves(nullptr, nullptr);
        auto& cfg = a2cfg;
        cfg.HCNGF.fill(1.0f);
        cfg.ZCNGF.fill(1.0f);
        cfg.WAVHFAC = 1.0f;
        cfg.FLEN = 1.0f;
        cfg.DT = 3.0f;
        cfg.SIMDATS = kStart;
        cfg.IPRWARN = 0;
        cfg.IREG = 0;
        cfg.U_PRT = 2;
        ASSERT_TRUE(textio::open_unit(Role::Print, 2, "run.prt"));
        a2xrw.NWFIL = 0;
        a2xrw.IWBND.fill(0);
        a2xrw.WMDEP.fill(0.0f);
        YREGANG.fill(0.0f);
        IWARNW = 0;
        uniform_grid(100, 1000.0f, 50.0f);
    }
    void TearDown() override {
        set_random_waves(nullptr, nullptr);
        set_release(Release::Full);
        textio::close_all();
    }

    // XCOORD(I) = X0 + I*DX on walls 1..N, and 0 on wall N+1 as the driver leaves it.
    void uniform_grid(int n, r32 x0, r32 dx) {
        N = n;
        XCOORD.fill(0.0f);
        for (int i = 1; i <= n; ++i) XCOORD(i) = x0 + static_cast<r32>(i) * dx;
    }

    // Station k at `cell` with its depth; its records go to wave<k>.wav, opened
    // on the unit of the form the record count selects (or the form given).
    void station(int k, i32 cell, r32 depth, const std::string& records, Form form = Form::AsRecordCount) {
        if (k > a2xrw.NWFIL) a2xrw.NWFIL = k;
        a2xrw.IWBND(k) = cell;
        a2xrw.WMDEP(k) = depth;
        const std::string name = "wave" + std::to_string(k) + ".wav";
        dir.write(name, records);
        const bool dated = form == Form::Dated || (form == Form::AsRecordCount && a2osw.NWAVREC > 0);
        ASSERT_TRUE(textio::open_unit(dated ? Role::WaveDated : Role::WaveConstant, (dated ? 200 : 100) + k, name));
    }

    bool call() {
        return WAVIN(HRF, TRF, DRF, ZRF, T, HZ, ZZDEG, IWARNW, N, XCOORD, ZRFPRTOUT, ZZDEGROTBACK, YREGANG, DATUT);
    }

    // What the driver does with the warning state after each call.
    void driver_after_call() {
        if (IWARNW == 1 || (a2cfg.IPRWARN == 1 && IWARNW == 2)) IWARNW = -1;
    }

    std::string print_text() {
        textio::unit(Role::Print, 2)->flush();
        return dir.read("run.prt");
    }

    // The warning blocks of the print file, each checked line by line; the
    // result is the heights they give.
    std::vector<r32> warnings() {
        const std::vector<std::string> lines = lines_of(print_text());
        std::vector<r32> heights;
        EXPECT_EQ(lines.size() % 4, 0u);
        for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
            EXPECT_EQ(lines[i], kWarning);
            EXPECT_EQ(lines[i + 1], kReduced);
            EXPECT_EQ(lines[i + 2].substr(0, kGiving.size()), kGiving);
            EXPECT_EQ(lines[i + 2].size(), kGiving.size() + 15);  // one real of a list-directed line
            heights.push_back(std::strtof(lines[i + 2].c_str() + kGiving.size(), nullptr));
            EXPECT_EQ(lines[i + 3], "");
        }
        return heights;
    }

    void expect_finite_everywhere() {
        for (int I = 1; I <= N + 1; ++I) {
            for (r32 v : {HRF(I), TRF(I), DRF(I), ZRF(I), ZRFPRTOUT(I)}) ASSERT_TRUE(std::isfinite(v)) << "wall " << I;
        }
    }

    testing::ScratchDir dir;
    int N = 100;
    WallArray XCOORD{}, HRF{}, TRF{}, DRF{}, ZRF{}, ZRFPRTOUT{}, YREGANG{};
    r32 T = 0.0f, HZ = 0.0f, ZZDEG = 0.0f, ZZDEGROTBACK = 0.0f;
    i32 IWARNW = 0;
    i32 DATUT = 20000102;
};

TEST_F(WaveRecords, OneStationGivesEveryWallItsWave) {
    station(1, 40, 7.5f, "1.5 8.0 12.5\n");
    const r32 PI = a2dim.PI;
    for (int call_no = 1; call_no <= 2; ++call_no) {  // the constant record serves every interval
        EXPECT_FALSE(call());
        for (int I = 1; I <= N + 1; ++I) {
            ASSERT_EQ(HRF(I), 1.5f) << I;
            ASSERT_EQ(TRF(I), 8.0f) << I;
            ASSERT_EQ(ZRFPRTOUT(I), 12.5f) << I;
            ASSERT_EQ(DRF(I), 7.5f) << I;
            ASSERT_EQ(ZRF(I), 12.5f * PI / 180.0f) << I;
        }
        EXPECT_EQ(T, 8.0f);
        EXPECT_EQ(HZ, 1.5f);
        EXPECT_NEAR(ZZDEG, 12.5f, 1e-5f);
        EXPECT_NEAR(ZZDEGROTBACK, 12.5f, 1e-5f);
    }
    EXPECT_EQ(a2other.NOFFWAV, 0);
    EXPECT_EQ(print_text(), "");
}

TEST_F(WaveRecords, TwoStationsFollowTheCoordinateBetweenThem) {
    station(1, 10, 5.0f, "1.0 6.0 -10.0\n");
    station(2, 100, 9.0f, "3.0 10.0 30.0\n");
    struct Value {
        const char* name;
        WallArray& wall;
        r32 left, right;
    };
    const Value values[] = {
        {"H", HRF, 1.0f, 3.0f}, {"T", TRF, 6.0f, 10.0f}, {"A", ZRFPRTOUT, -10.0f, 30.0f}, {"D", DRF, 5.0f, 9.0f}};

    for (bool widening : {false, true}) {
        if (widening) {  // cells that widen seaward along the coast: the coordinate, not the wall number, counts
            XCOORD(1) = 1000.0f + 11.0f;
            for (int i = 2; i <= N; ++i) XCOORD(i) = XCOORD(i - 1) + static_cast<r32>(10 + i);
        }
        call();
        const r32 span = XCOORD(100) - XCOORD(10);
        for (const Value& v : values) {
            for (int I = 1; I <= N + 1; ++I) {
                if (I <= 10) {
                    ASSERT_EQ(v.wall(I), v.left) << v.name << " wall " << I;
                } else if (I >= 100) {
                    ASSERT_EQ(v.wall(I), v.right) << v.name << " wall " << I;
                } else {
                    const r32 f = (XCOORD(I) - XCOORD(10)) / span;
                    ASSERT_NEAR(v.wall(I), v.left + (v.right - v.left) * f, 1e-4f) << v.name << " wall " << I;
                    ASSERT_GT(v.wall(I), v.left) << v.name << " wall " << I;
                    ASSERT_LT(v.wall(I), v.right) << v.name << " wall " << I;
                }
            }
        }
        if (!widening) {  // wall 55 lies halfway on the uniform grid
            EXPECT_NEAR(HRF(55), 2.0f, 1e-5f);
            EXPECT_NEAR(TRF(55), 8.0f, 1e-5f);
            EXPECT_NEAR(ZRFPRTOUT(55), 10.0f, 1e-4f);
            EXPECT_NEAR(DRF(55), 7.0f, 1e-5f);
        } else {
            EXPECT_LT(HRF(55), 2.0f);  // the wide cells lie beyond wall 55
        }
    }
}

TEST_F(WaveRecords, CleaningMakesCalmRecordsAndCountsOffshoreOnes) {
    struct Case {
        r32 H, T, A;
        bool calm;
        i32 counted;
    };
    const Case cases[] = {
        {0.05f, 8.0f, 10.0f, true, 0},    // too low
        {1.0f, 0.05f, 10.0f, true, 0},    // too short
        {1.0f, 8.0f, 90.0f, false, 0},    // exactly along the shore passes
        {1.0f, 8.0f, -90.0f, false, 0},
        {1.0f, 8.0f, 90.5f, true, 1},     // offshore
        {1.0f, 8.0f, -120.0f, true, 1},
        {120.0f, 8.0f, 95.0f, true, 0},   // calm by the height rule first
        {1.0f, 99.0f, -95.0f, true, 0},   // calm by the period rule first
    };
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        std::ostringstream record;
        record << c.H << ' ' << c.T << ' ' << c.A << '\n';
        station(1, 1, 6.0f, record.str());
        call();
        const std::string label = record.str();
        EXPECT_EQ(a2other.NOFFWAV, c.counted) << label;
        for (int I : {1, N + 1}) {
            if (c.calm) {
                EXPECT_EQ(HRF(I), 0.0f) << label;
                EXPECT_EQ(TRF(I), 0.1f) << label;
                EXPECT_EQ(ZRFPRTOUT(I), 0.0f) << label;
                EXPECT_EQ(ZRF(I), 0.0f) << label;
            } else {
                EXPECT_EQ(HRF(I), c.H) << label;
                EXPECT_EQ(TRF(I), c.T) << label;
                EXPECT_EQ(ZRFPRTOUT(I), c.A) << label;
            }
        }
    }
    // The count runs over the realisation.
    textio::close_all();
    SetUp();
    station(1, 1, 6.0f, "1.0 8.0 -120.0\n");
    call();
    call();
    EXPECT_EQ(a2other.NOFFWAV, 2);
}

TEST_F(WaveRecords, DatedFileSkipsEarlyRecordsAndCyclesFromTheStartDate) {
    a2osw.NWAVREC = 2;
    station(1, 1, 6.0f,
            "19991231 2300 9.0 9.0 9.0\n"  // the day before: skipped, whatever its clock time
            "20000101 0000 1.0 6.0 10.0\n"
            "20000101 2300 2.0 7.0 20.0\n");
    struct Expected {
        r32 H, A;
        bool cycled;
    };
    const Expected calls[] = {{1.0f, 10.0f, false}, {2.0f, 20.0f, false}, {1.0f, 10.0f, true}, {2.0f, 20.0f, false},
                              {1.0f, 10.0f, true}};
    int n = 0;
    for (const Expected& e : calls) {
        ++n;
        EXPECT_EQ(call(), e.cycled) << "call " << n;
        EXPECT_EQ(HRF(1), e.H) << "call " << n;
        EXPECT_EQ(ZRFPRTOUT(N + 1), e.A) << "call " << n;
    }
}

// A slash ends a record early: in a dated file the values it leaves out are
// those of the record before as the file gives them, not as the cleaning left
// them (0 in the file's first record, and again when the file is read from
// its start); in a constant file they are 0 at every read.
TEST_F(WaveRecords, ASlashLeavesTheValuesOfTheRecordBeforeAsWritten) {
    a2osw.NWAVREC = 3;
    station(1, 1, 6.0f,
            "20000101 0000 1.0 /\n"            // no period: calm
            "20000101 0300 0.05 6.0 10.0\n"    // too low: calm
            "20000101 0600 1.0 /\n");          // the period and direction of the line before
    struct Expected {
        r32 H, T, A;
        bool cycled;
    };
    const Expected calls[] = {{0.0f, 0.1f, 0.0f, false}, {0.0f, 0.1f, 0.0f, false}, {1.0f, 6.0f, 10.0f, false},
                              {0.0f, 0.1f, 0.0f, true}};
    int n = 0;
    for (const Expected& e : calls) {
        ++n;
        EXPECT_EQ(call(), e.cycled) << "call " << n;
        EXPECT_EQ(HRF(1), e.H) << "call " << n;
        EXPECT_EQ(TRF(1), e.T) << "call " << n;
        EXPECT_EQ(ZRFPRTOUT(1), e.A) << "call " << n;
    }

    textio::close_all();
    SetUp();
    station(1, 1, 6.0f, "1.0 /\n");
    for (n = 1; n <= 2; ++n) {
        call();
        EXPECT_EQ(HRF(1), 0.0f) << "call " << n;
        EXPECT_EQ(TRF(1), 0.1f) << "call " << n;
    }
    EXPECT_EQ(print_text(), "");
}

TEST_F(WaveRecords, DatedFileThatCannotServeStopsNamingIt) {
    struct Case {
        const char* what;
        const char* records;
        int calls;
    };
    const Case cases[] = {
        {"nothing at or after the start date", "19991230 0000 1.0 6.0 10.0\n19991231 0000 1.0 6.0 10.0\n", 1},
        {"empty file", "", 1},
        {"truncated last record", "20000101 0000 1.0 6.0 10.0\n20000101 0300 2.0 6.0\n", 2},
        {"value that is not a number", "20000101 0000 1.0 six 10.0\n", 1},
    };
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        a2osw.NWAVREC = 5;
        station(1, 1, 6.0f, c.records);
        const testing::ChildResult r = run_in_child([&] {
            for (int i = 1; i < c.calls; ++i) call();
            call();
        });
        EXPECT_EQ(r.exit_code, 2) << c.what;
        EXPECT_EQ(r.out.rfind(" Cannot read file wave1.wav: ", 0), 0u) << c.what << ": " << r.out;
        EXPECT_EQ(lines_of(r.out).size(), 1u) << c.what << ": " << r.out;
    }
}

TEST_F(WaveRecords, SteepWaveIsCappedAndReportedInTheUsersUnit) {
    struct Case {
        r32 unit;  // WAVHFAC and FLEN
        const char* record;
        r32 printed;
    };
    // T = 5 s: L0 = 1.56 * 25 = 39.0 m, the cap 0.142 * 39.0 = 5.538 m.
    const Case cases[] = {{1.0f, "6.0 5.0 0.0\n", 5.538f}, {0.3048f, "20.0 5.0 0.0\n", 5.538f / 0.3048f}};
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        a2cfg.WAVHFAC = c.unit;
        a2cfg.FLEN = c.unit;
        station(1, 1, 6.0f, c.record);
        call();
        const r32 cap = 0.142f * (1.56f * (5.0f * 5.0f));
        EXPECT_NEAR(cap, 5.538f, 1e-5f);
        for (int I = 1; I <= N + 1; ++I) ASSERT_EQ(HRF(I), cap) << I;
        EXPECT_EQ(HZ, cap);
        const std::vector<r32> heights = warnings();
        ASSERT_EQ(heights.size(), 1u);
        EXPECT_NEAR(heights[0], c.printed, 1e-5f * c.printed);
        EXPECT_EQ(IWARNW, 1);
    }
}

TEST_F(WaveRecords, WithoutPrwarnOneWarningPerRealisation) {
    uniform_grid(10, 0.0f, 100.0f);
    station(1, 1, 6.0f, "6.0 5.0 0.0\n");
    for (int realisation = 1; realisation <= 2; ++realisation) {
        IWARNW = 0;  // the driver's reset
        for (int n = 1; n <= 3; ++n) {
            call();
            EXPECT_EQ(IWARNW, n == 1 ? 1 : -1) << realisation << " " << n;
            driver_after_call();
        }
        EXPECT_EQ(warnings().size(), static_cast<std::size_t>(realisation));
    }
}

TEST_F(WaveRecords, WithPrwarnOneWarningPerCappedWall) {
    a2cfg.IPRWARN = 1;
    uniform_grid(10, 0.0f, 100.0f);
    station(1, 3, 6.0f, "6.0 5.0 0.0\n");  // walls 1 to 3 capped; from wall 4 on the height is 5.0 or less
    station(2, 8, 6.0f, "1.0 5.0 0.0\n");
    call();
    EXPECT_EQ(IWARNW, 1);
    driver_after_call();
    call();
    EXPECT_EQ(IWARNW, 2);
    driver_after_call();
    EXPECT_EQ(IWARNW, -1);
    const std::vector<r32> heights = warnings();
    ASSERT_EQ(heights.size(), 6u);
    for (r32 h : heights) EXPECT_NEAR(h, 5.538f, 1e-5f);
    EXPECT_NEAR(HRF(4), 5.0f, 1e-5f);
}

TEST_F(WaveRecords, SteepnessStaysWithinTheCapAfterEveryCall) {
    a2osw.NWAVREC = 4;
    station(1, 20, 6.0f,
            "20000101 0000 6.0 5.0 0\n20000101 0300 12.0 3.0 10\n"
            "20000101 0600 0.5 1.0 5\n20000101 0900 2.0 10.0 -20\n");
    station(2, 70, 8.0f,
            "20000101 0000 0.4 12.0 0\n20000101 0300 9.0 2.0 10\n"
            "20000101 0600 5.0 1.5 5\n20000101 0900 30.0 4.0 -20\n");
    for (int n = 1; n <= 4; ++n) {
        call();
        driver_after_call();
        for (int I = 1; I <= N + 1; ++I) {
            const r32 steepness = HRF(I) / (1.56f * (TRF(I) * TRF(I)));
            ASSERT_LE(steepness, 0.142f * (1.0f + 1e-6f)) << "call " << n << " wall " << I;
        }
    }
}

TEST_F(WaveRecords, RegionalRotationTurnsTheAngleOnly) {
    a2cfg.IREG = 1;
    YREGANG.fill(0.1f);
    station(1, 1, 6.0f, "1.0 8.0 20.0\n");
    call();
    const r32 PI = a2dim.PI;
    // 20 - 0.1 * 180 / pi = 14.270 degrees
    for (int I = 1; I <= N + 1; ++I) {
        ASSERT_NEAR(ZRF(I) * 180.0f / PI, 14.270f, 1e-3f) << I;
        ASSERT_EQ(ZRFPRTOUT(I), 20.0f) << I;
    }
    EXPECT_NEAR(ZZDEG, 14.270f, 1e-3f);
    EXPECT_NEAR(ZZDEGROTBACK, 20.0f, 1e-4f);
}

TEST_F(WaveRecords, ChangeFactorsAndHeightUnitApplyPerWall) {
    auto& cfg = a2cfg;
    cfg.WAVHFAC = 0.3048f;
    for (int I = 1; I <= N + 1; ++I) {
        cfg.HCNGF(I) = 1.0f + 0.01f * static_cast<r32>(I);
        cfg.ZCNGF(I) = 0.5f;
        cfg.ZCNGA(I) = 0.02f;
    }
    station(1, 1, 6.0f, "4.0 8.0 20.0\n");
    call();
    const r32 PI = a2dim.PI;
    for (int I = 1; I <= N + 1; ++I) {
        ASSERT_EQ(HRF(I), 4.0f * cfg.HCNGF(I) * 0.3048f) << I;
        ASSERT_EQ(ZRF(I), 20.0f * PI / 180.0f * 0.5f + 0.02f) << I;
        ASSERT_EQ(ZRFPRTOUT(I), 20.0f) << I;
    }
    EXPECT_NEAR(ZZDEGROTBACK, 10.0f + 0.02f * 180.0f / PI, 1e-4f);
    EXPECT_EQ(ZZDEG, ZRF(N + 1) * 180.0f / PI);
}

TEST_F(WaveRecords, StationsWithoutDistanceTakeTheLeftStation) {
    struct Case {
        const char* what;
        i32 cell2;
        bool flat;      // XCOORD equal from wall 10 to the second station
        int last_left;  // last wall with station 1's values
    };
    const Case cases[] = {{"both stations on cell 10", 10, false, 10}, {"cells 10 to 20 of no width", 20, true, 19}};
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        if (c.flat) {
            for (int i = 11; i <= c.cell2; ++i) XCOORD(i) = XCOORD(10);
        }
        station(1, 10, 5.0f, "1.0 6.0 -10.0\n");
        station(2, c.cell2, 9.0f, "3.0 10.0 30.0\n");
        call();
        expect_finite_everywhere();
        for (int I = 1; I <= N + 1; ++I) {
            const bool left = I <= c.last_left;
            ASSERT_EQ(HRF(I), left ? 1.0f : 3.0f) << c.what << " wall " << I;
            ASSERT_EQ(TRF(I), left ? 6.0f : 10.0f) << c.what << " wall " << I;
            ASSERT_EQ(DRF(I), left ? 5.0f : 9.0f) << c.what << " wall " << I;
        }
    }
}

// The last wall keeps no coordinate of its own (0): a station there must not
// make the walls before it extrapolate beyond the two stations' values.
TEST_F(WaveRecords, StationOnTheLastWallDoesNotExtrapolate) {
    station(1, 10, 5.0f, "1.0 6.0 -10.0\n");
    station(2, N + 1, 9.0f, "3.0 10.0 30.0\n");
    call();
    expect_finite_everywhere();
    for (int I = 1; I <= N + 1; ++I) {
        ASSERT_GE(HRF(I), 1.0f) << "wall " << I;
        ASSERT_LE(HRF(I), 3.0f) << "wall " << I;
        ASSERT_GE(TRF(I), 6.0f) << "wall " << I;
        ASSERT_GE(DRF(I), 5.0f) << "wall " << I;
    }
}

TEST_F(WaveRecords, UnusableStationsStopTheRun) {
    struct Case {
        const char* what;
        i32 nwavrec;
        i32 stations;
        i32 cell1, cell2;
        Form form1, form2;
        const char* must_name;  // text the message must contain
    };
    const Case cases[] = {
        {"dated count, constant file", 2, 1, 10, 0, Form::Constant, Form::Constant, "wave1.wav OF STATION 1"},
        {"constant count, dated file", 0, 2, 10, 50, Form::Constant, Form::Dated, "wave2.wav OF STATION 2"},
        {"no stations", 0, 0, 0, 0, Form::Constant, Form::Constant, "\"NUMWAVES\""},
        {"station before the grid", 0, 2, 0, 50, Form::Constant, Form::Constant, "WAVE STATION 1 LIES OUTSIDE"},
        {"station beyond wall N+1", 0, 2, 10, 102, Form::Constant, Form::Constant, "WAVE STATION 2 LIES OUTSIDE"},
    };
    for (const Case& c : cases) {
        textio::close_all();
        SetUp();
        a2osw.NWAVREC = c.nwavrec;
        const char* record = c.nwavrec > 0 ? "20000101 0000 1.0 6.0 10.0\n" : "1.0 6.0 10.0\n";
        if (c.stations >= 1) station(1, c.cell1, 5.0f, record, c.form1);
        if (c.stations >= 2) station(2, c.cell2, 5.0f, record, c.form2);
        const testing::ChildResult r = run_in_child([&] {
            call();
        });
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_NE(r.out.find(c.must_name), std::string::npos) << c.what << ": " << r.out;
        EXPECT_EQ(last_line(r.out).rfind("ERROR:  ERROR. ", 0), 0u) << c.what << ": " << r.out;
        EXPECT_EQ(last_line(r.out).size(), 80u) << c.what;
    }
    // The last wall is a cell of the grid for this purpose.
    textio::close_all();
    SetUp();
    station(1, N + 1, 5.0f, "1.0 6.0 10.0\n");
    call();
    EXPECT_EQ(HRF(1), 1.0f);
}

// Monte Carlo wave mode: two stations drawn in turn.
int draws = 0;
void two_draws(r32& H, r32& T, r32& A) {
    ++draws;
    H = draws % 2 == 1 ? 1.5f : 2.0f;
    T = draws % 2 == 1 ? 8.0f : 9.0f;
    A = draws % 2 == 1 ? -12.25f : 95.0f;  // the second draw is offshore
}

TEST_F(WaveRecords, RandomWavesAreDrawnPerStationAndLogged) {
    testing::CaptureSink log;
    draws = 0;
    set_random_waves(two_draws, &log);
    station(1, 10, 5.0f, "");  // constant files are rewound but never read
    station(2, 50, 5.0f, "");
    EXPECT_FALSE(call());
    EXPECT_EQ(draws, 2);
    ASSERT_EQ(log.lines.size(), 2u);
    // 1X, I10, 3(1X, F9.3): the values as drawn, before cleaning
    EXPECT_EQ(log.lines[0], std::string(" ") + "  20000102" + " " + "    1.500" + " " + "    8.000" + " " + "  -12.250");
    EXPECT_EQ(log.lines[1], std::string(" ") + "  20000102" + " " + "    2.000" + " " + "    9.000" + " " + "   95.000");
    EXPECT_EQ(HRF(1), 1.5f);
    EXPECT_EQ(HRF(N + 1), 0.0f);  // the offshore draw is calm
    EXPECT_EQ(a2other.NOFFWAV, 1);

    // Release 1.1 never draws: it reads the files and logs nothing.
    textio::close_all();
    SetUp();
    set_random_waves(two_draws, &log);
    set_release(Release::V1);
    station(1, 10, 5.0f, "1.0 6.0 10.0\n");
    call();
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(HRF(1), 1.0f);

    // Nor does the full model with the Monte Carlo switch off.
    textio::close_all();
    SetUp();
    set_random_waves(two_draws, &log);
    PARAMETERS_FOR_MAKING_RANDOM_WAVES.MONTECARLO = false;
    station(1, 10, 5.0f, "1.25 6.0 10.0\n");
    call();
    PARAMETERS_FOR_MAKING_RANDOM_WAVES.MONTECARLO = true;
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(HRF(1), 1.25f);
}

// A drawn value that is not a finite number never reaches the wave log: the
// run stops (status 1) naming the station and the date.  The log here is the
// console, so that what reached it shows in the child's output.
r32 bad_value = 0.0f;
int bad_field = 0;  // 0 height, 1 period, 2 direction
void second_draw_not_finite(r32& H, r32& T, r32& A) {
    ++draws;
    H = 1.5f;
    T = 8.0f;
    A = 10.0f;
    if (draws == 2) (bad_field == 0 ? H : bad_field == 1 ? T : A) = bad_value;
}

TEST_F(WaveRecords, DrawThatIsNotFiniteStopsBeforeTheLog) {
    const r32 inf = std::numeric_limits<r32>::infinity();
    for (const auto& [field, value] : {std::pair{0, inf}, std::pair{1, std::nanf("")}, std::pair{2, -inf}}) {
        textio::close_all();
        SetUp();
        draws = 0;
        bad_field = field;
        bad_value = value;
        set_random_waves(second_draw_not_finite, &textio::console());
        station(1, 10, 5.0f, "");
        station(2, 50, 5.0f, "");
        const testing::ChildResult r = run_in_child([&] { call(); });
        EXPECT_EQ(r.exit_code, 1) << field;
        EXPECT_EQ(r.out, std::string(" ") + "  20000102" + " " + "    1.500" + " " + "    8.000" + " " + "   10.000\n" +
                             testing::error_line("ERROR. Random wave of station 2 not finite on 20000102."))
            << field;
    }
    set_random_waves(nullptr, nullptr);
}

}  // namespace
}  // namespace shorvex

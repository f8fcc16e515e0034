// Detached-breakwater transmission: the worked numbers of the three methods,
// their limits and the physical trend with the freeboard, the wave and water
// level the routine takes, its print-file lines, the stop for an emerged
// crest, the coefficients kept where the formulas cannot be evaluated, and
// the uncalled band classification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child.hpp"
#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

using testing::PrintFile;
using testing::use_period;

// Deep-water wave length of a period, with the routine's constants.
r32 deep_length(r32 T) { return 9.806f * T * T / (3.141593f + 3.141593f); }

// The numbers of a list-directed line (its words left out).
std::vector<double> numbers_in(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    std::string tok;
    while (in >> tok) {
        char* end = nullptr;
        const double x = std::strtod(tok.c_str(), &end);
        if (end != tok.c_str() && *end == '\0') v.push_back(x);
    }
    return v;
}

// The worked numbers are given to three decimals.
constexpr double THREE_DECIMALS = 0.0005 + 1e-6;

class Transmission : public testing::WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        reset_transmission();
        // The water-level group is not part of the reset.
        a2dwl.NWL = 0;
        a2dwl.IWL = 2;
        a2dwl.NWLSTEP = 1;
    }
};

// One breakwater in a wave that comes from deep water along the shore
// normal, called as the driver does with the deep-water wave number and
// group speed.
struct Breakwater {
    i32 method = 3;
    r32 depth = 5.0f;  // mean depth of the two ends
    r32 T = 8.0f;
    r32 H = 1.0f;  // reference height at the middle cell
    r32 HDB = 4.5f, BDB = 4.0f, D50DB = 0.5f, SSDB = 0.5f, SHSDB = 0.5f;

    r32 area() const { return BDB * HDB + 0.5f * HDB * HDB / SSDB + 0.5f * HDB * HDB / SHSDB; }
    r32 group_speed() const { return a2dim.G / (2.0f * a2cfg.SIGMA); }
    void call(bool new_level, r32& TRANDB, i64 step = 1) const {
        use_period(T);
        const r32 CGZ = group_speed();
        TRANSMISSION(new_level, step, depth, H, T, method, HDB, D50DB, area(), BDB, 1.0f, SSDB, a2dim.PI / (CGZ * T), H, 0.0f,
                     CGZ, 0.0f, TRANDB);
    }
    r32 coefficient(bool new_level = true) const {
        r32 t = -5.0f;
        call(new_level, t);
        return t;
    }
};

TEST(TransmissionMethods, WorkedNumbers) {
    // Method 2: narrow- and wide-crest values and the blend; method 1: the
    // two range numbers; any other method: through the structure and over
    // the crest, submerged and emerged.
    const r32 L0 = deep_length(8.0f);
    EXPECT_NEAR(L0, 99.883, THREE_DECIMALS);
    struct Case {
        const char* name;
        i32 method;
        r32 L, RC, B, SSDB, D50DB, DBAREA, HDB;
        double first, second, KT;
    };
    const Case cases[] = {
        {"method 2, B 4", 2, 0.0f, -0.5f, 4.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.582, 0.355, 0.582},
        {"method 2, B 10", 2, 0.0f, -0.5f, 10.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.488, 0.274, 0.381},
        {"method 1", 1, 31.416f, -1.0f, 5.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.318, 0.400, 0.592},
        {"other, submerged", 3, 0.0f, -0.5f, 0.0f, 0.0f, 0.5f, 20.0f, 2.0f, 0.206, 0.701, 0.708},
        {"other, emerged", 3, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 20.0f, 2.0f, 0.206, 0.414, 0.462},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransmissionTerms t = transmission_terms(c.method, 1.0f, c.L, L0, c.RC, c.B, c.SSDB, c.D50DB, c.DBAREA, c.HDB);
        EXPECT_NEAR(t.first, c.first, THREE_DECIMALS);
        EXPECT_NEAR(t.second, c.second, THREE_DECIMALS);
        EXPECT_NEAR(t.KT, c.KT, THREE_DECIMALS);
        EXPECT_FALSE(t.above_max || t.below_min || t.outside_range);
    }
}

TEST(TransmissionMethods, BlendEndsAndCrestHighAboveTheWater) {
    const r32 L0 = deep_length(8.0f);
    // The blend of method 2 starts at a relative crest width of 8 and ends
    // at 12.
    const TransmissionTerms at8 = transmission_terms(2, 1.0f, 0.0f, L0, -0.5f, 8.0f, 0.5f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(at8.KT, at8.first);
    const TransmissionTerms at12 = transmission_terms(2, 1.0f, 0.0f, L0, -0.5f, 12.0f, 0.5f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(at12.KT, at12.second);
    // Any other method: more than twice the wave height of freeboard lets
    // nothing over the crest.
    const TransmissionTerms high = transmission_terms(3, 1.0f, 0.0f, L0, 2.5f, 0.0f, 0.0f, 0.5f, 20.0f, 2.0f);
    EXPECT_EQ(high.second, 0.0f);
    EXPECT_FLOAT_EQ(high.KT, high.first);
    EXPECT_NEAR(high.KT, 0.206, THREE_DECIMALS);
}

TEST(TransmissionMethods, WithinLimitsAndFallingWithTheFreeboard) {
    // Random breakwaters and waves: every coefficient lies within its
    // method's limits, and a higher crest over the same water transmits no
    // more.  Method 2 falls over the whole range; the other method within
    // the submerged and the emerged range each; method 1 over its
    // submerged range for the data of its worked example.
    std::mt19937 rng(11);
    auto uni = [&](double lo, double hi) { return static_cast<r32>(std::uniform_real_distribution<double>(lo, hi)(rng)); };
    for (int trial = 0; trial < 300; ++trial) {
        const r32 H = uni(0.2, 4.0);
        const r32 T = uni(3.0, 15.0);
        const r32 L0 = deep_length(T);
        const r32 L = uni(0.3, 1.0) * L0;
        const r32 B = uni(0.5, 30.0);
        const r32 SS = uni(0.2, 1.0);
        const r32 D50 = uni(0.1, 2.0);
        const r32 HDB = uni(0.5, 8.0);
        const r32 area = B * HDB + 0.5f * HDB * HDB / SS + 0.5f * HDB * HDB / uni(0.2, 1.0);
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        r32 previous2 = 2.0f, previous3 = 2.0f;
        for (int step = 0; step <= 200; ++step) {
            const r32 RC = -5.0f + 0.05f * static_cast<r32>(step);
            const r32 kt2 = transmission_terms(2, H, L, L0, RC, B, SS, D50, area, HDB).KT;
            const r32 kt3 = transmission_terms(3, H, L, L0, RC, B, SS, D50, area, HDB).KT;
            EXPECT_GE(kt2, 0.075f);
            EXPECT_LE(kt2, 0.8f);
            EXPECT_GE(kt3, 0.0f);
            EXPECT_LE(kt3, 1.5f);
            EXPECT_LE(kt2, previous2) << "RC " << RC;
            if (std::fabs(RC) > 1e-4f) {
                EXPECT_LE(kt3, previous3) << "RC " << RC;
            }
            if (RC < 0.0f) {
                const r32 kt1 = transmission_terms(1, H, L, L0, RC, B, SS, D50, area, HDB).KT;
                EXPECT_GE(kt1, 0.0f);
                EXPECT_LE(kt1, 1.5f);
            }
            previous2 = kt2;
            previous3 = std::fabs(RC) < 1e-4f ? 2.0f : kt3;  // the emerged range starts afresh at 0
        }
    }
    r32 previous = 2.0f;
    for (r32 RC = -3.0f; RC < 0.0f; RC += 0.01f) {
        const r32 kt = transmission_terms(1, 1.0f, 31.416f, 99.883f, RC, 5.0f, 0.0f, 0.5f, 0.0f, 0.0f).KT;
        EXPECT_LE(kt, previous) << "RC " << RC;
        previous = kt;
    }
    previous = 2.0f;
    for (r32 RC = -3.0f; RC < 3.0f; RC += 0.01f) {
        const r32 kt = transmission_terms(3, 1.0f, 0.0f, 99.883f, RC, 0.0f, 0.0f, 0.5f, 20.0f, 2.0f).KT;
        EXPECT_LE(kt, previous) << "RC " << RC;
        previous = kt;
    }
}

TEST_F(Transmission, CarriesTheReferenceWaveToTheStructure) {
    // The coefficient is the method's for the wave refracted and shoaled to
    // the still-water depth at the structure, over the contour angle.
    for (const i32 method : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "method " << method);
        Breakwater b;
        b.method = method;
        b.HDB = method == 1 ? 3.5f : 4.5f;
        b.H = 1.6f;
        use_period(b.T);
        const r32 CGZ = b.group_speed();
        const r32 K = a2dim.PI / (CGZ * b.T);
        const r32 ZRF = 0.2f, ZOC = 0.05f;
        r32 TRK, HIDB, Z2, CG2;
        SNELL(K, b.H, ZRF, CGZ, ZOC, b.depth, TRK, HIDB, Z2, CG2);
        const TransmissionTerms t = transmission_terms(method, HIDB, 2.0f * a2dim.PI / TRK, deep_length(b.T),
                                                       b.HDB - b.depth, b.BDB, b.SSDB, b.D50DB, b.area(), b.HDB);
        r32 out = -5.0f;
        TRANSMISSION(true, 1, b.depth, 0.0f, b.T, method, b.HDB, b.D50DB, b.area(), b.BDB, 0.0f, b.SSDB, K, b.H, ZRF, CGZ,
                     ZOC, out);
        EXPECT_FLOAT_EQ(out, t.KT);
        EXPECT_GT(HIDB, b.H);  // shoaled in 5 m of water
    }
}

TEST_F(Transmission, ReadsTheWaterLevelOfTheRecordInUse) {
    // The driver's record in use is IWL - 1; a record index outside the
    // records read takes the nearest record read, and without records the
    // level is 0.
    struct Case {
        i32 NWL, IWL;
        r32 level;
    };
    const Case cases[] = {{3, 2, 0.5f}, {3, 3, 1.0f}, {3, 4, 1.5f}, {3, 9, 1.5f}, {3, 1, 0.5f}, {0, 2, 0.0f}};
    const r32 levels[] = {0.5f, 1.0f, 1.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "NWL " << c.NWL << " IWL " << c.IWL);
        for (int k = 1; k <= 3; ++k) a2dwl.DLTDEPDB(k) = levels[k - 1];
        a2dwl.NWL = c.NWL;
        a2dwl.IWL = c.IWL;
        Breakwater b;
        b.depth = 4.0f;
        const r32 with_level = b.coefficient();
        a2dwl.NWL = 0;
        b.depth = 4.0f + c.level;
        EXPECT_EQ(with_level, b.coefficient());
    }
}

TEST_F(Transmission, CrestWidthBlendStaysWithinItsLimitsSilently) {
    PrintFile prt;
    Breakwater b;
    b.method = 2;
    b.HDB = 9.0f;  // 4 m above the water
    EXPECT_EQ(b.coefficient(), 0.075f);
    b.HDB = 0.5f;  // 4.5 m below it
    b.BDB = 1.0f;
    EXPECT_EQ(b.coefficient(), 0.8f);
    EXPECT_TRUE(prt.lines().empty());
}

TEST_F(Transmission, SubmergedCrestMethodStopsAtAnEmergedCrest) {
    // A crest exactly at the still water already counts as emerged: the
    // error line goes to the console and the print file and the run ends
    // with status 1.
    PrintFile prt;
    const auto r = testing::run_in_child([] {
        Breakwater b;
        b.method = 1;
        b.HDB = 5.0f;
        b.coefficient();
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "  ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER\n");
    EXPECT_EQ(prt.lines(), std::vector<std::string>{"  ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER"});
}

TEST_F(Transmission, RangeWarningsAtTheFirstStepOfEveryWaterLevelRecord) {
    // Method 1 over small stones: a narrow crest deep under water exceeds
    // 1.5, a wide one falls below 0, and both leave the range of the data.
    // The coefficient is limited at every step; the warnings appear at the
    // steps that take a new water-level record (the caller says which):
    // steps 1, 4 and 7 of records three steps long, whatever the count of
    // water-level steps says, and every step of a series read every step.
    const std::string range = "  !!WARNING-INPUT VALUES OUTSIDE VARIABLE RANGE";
    struct Case {
        i32 NWLSTEP;
        r32 HDB, BDB, limited;
        std::string warning;
        std::vector<i32> printed;
    };
    const Case cases[] = {
        {3, 1.0f, 0.1f, 1.5f, "  !!WARNING-COMPUTED KT GREATER THAN 1.5, SET TO 1.5", {1, 4, 7}},
        {1, 1.0f, 0.1f, 1.5f, "  !!WARNING-COMPUTED KT GREATER THAN 1.5, SET TO 1.5", {1, 4, 7}},
        {1, 4.0f, 40.0f, 0.0f, "  !!WARNING-COMPUTED KT LESS THAN 0, SET TO 0", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        PrintFile prt;
        a2dwl.NWLSTEP = c.NWLSTEP;
        Breakwater b;
        b.method = 1;
        b.HDB = c.HDB;
        b.BDB = c.BDB;
        b.D50DB = 0.05f;
        std::vector<std::string> expected;
        for (i32 NS = 1; NS <= 7; ++NS) {
            const bool new_level = std::find(c.printed.begin(), c.printed.end(), NS) != c.printed.end();
            EXPECT_EQ(b.coefficient(new_level), c.limited);
            if (!new_level) continue;
            expected.push_back(c.warning);
            expected.push_back(range);
        }
        EXPECT_EQ(prt.lines(), expected);
    }
}

TEST_F(Transmission, ExactlyOneIsStoredAsPointNineNine) {
    // Two hundred metres of water over the crest and huge stones: method 1
    // gives 1 - (0 + two terms below 1e-7) = 1.0.
    Breakwater b;
    b.method = 1;
    b.depth = 201.0f;
    b.HDB = 1.0f;
    b.BDB = 5.0f;
    b.D50DB = 1.0e9f;
    use_period(b.T);
    r32 TRK, HIDB, Z2, CG2;
    SNELL(a2cfg.K0, b.H, 0.0f, b.group_speed(), 0.0f, b.depth, TRK, HIDB, Z2, CG2);
    ASSERT_EQ(transmission_terms(1, HIDB, 2.0f * a2dim.PI / TRK, 0.0f, -200.0f, 5.0f, 0.0f, 1.0e9f, 0.0f, 1.0f).KT,
              1.0f);
    EXPECT_EQ(b.coefficient(), 0.99f);
}

TEST_F(Transmission, KeepsItsCoefficientWhereTheFormulasFail) {
    // A dry structure, no wave at it, or data that leave a formula undefined:
    // the window keeps its coefficient, and before the first one of the
    // realisation takes the method's lowest value; one print-file line each.
    PrintFile prt;
    r32& window = a2spd.TRANDB(2);
    Breakwater b;
    b.method = 2;
    b.depth = 0.005f;
    window = 0.5f;  // the starting value of input preparation
    b.call(true, window, 1);
    EXPECT_EQ(window, 0.075f);
    b.depth = 5.0f;
    b.call(true, window, 2);
    const r32 computed = window;
    EXPECT_GT(computed, 0.075f);
    b.depth = -1.0f;  // the water level has left the structure dry
    b.call(true, window, 3);
    EXPECT_EQ(window, computed);

    b.method = 3;
    b.depth = 0.01f;
    r32& other = a2spd.TRANDB(4);
    other = 0.5f;
    b.call(true, other, 4);
    EXPECT_EQ(other, 0.0f);

    // Zero stones and zero area: the submerged crest formula is 0/0.
    b.depth = 5.0f;
    b.D50DB = 0.0f;
    b.BDB = 0.0f;
    b.HDB = 0.0f;
    b.call(true, window, 5);
    EXPECT_EQ(window, computed);
    const auto lines = prt.lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::string dry = "  !!WARNING-DRY BREAKWATER (DEPTH <= 0.01 M), KT KEPT:";
    const r32 kept[] = {0.075f, computed, 0.0f, computed};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(lines[k].starts_with(k < 3 ? dry : "  !!WARNING-KT UNDEFINED FOR THE BREAKWATER DATA, KT KEPT:"))
            << lines[k];
        EXPECT_EQ(static_cast<r32>(numbers_in(lines[k]).back()), kept[k]);
    }

    // A new realisation forgets the coefficients.
    reset_transmission();
    b.method = 2;
    b.depth = 0.0f;
    b.call(true, window, 1);
    EXPECT_EQ(window, 0.075f);
}

TEST_F(Transmission, NoWaveAtTheStructure) {
    // The console line of the wave at the structure, then the kept
    // coefficient; release 1.1 writes no console line.
    for (const Release r : {Release::Full, Release::V1}) {
        SCOPED_TRACE(r == Release::V1 ? "release 1.1" : "full model");
        set_release(r);
        reset_transmission();
        Breakwater b;
        b.method = 3;
        b.H = 0.0005f;
        const auto child = testing::run_in_child([&] {
            PrintFile prt;
            r32 kt = 0.5f;
            b.call(true, kt, 12);
            const auto lines = prt.lines();
            if (kt != 0.0f || lines.size() != 1 ||
                !lines[0].starts_with("  !!WARNING-NO WAVE AT BREAKWATER (HEIGHT <= 0.001 M), KT KEPT:")) {
                std::exit(3);
            }
        });
        EXPECT_EQ(child.exit_code, 0);
        const auto lines = testing::split_lines(child.out);
        if (r == Release::V1) {
            EXPECT_TRUE(lines.empty());
        } else {
            const std::vector<double> v = testing::numbers_of(lines);
            ASSERT_EQ(v.size(), 9u);
            EXPECT_FLOAT_EQ(static_cast<float>(v[1]), 0.0005f);  // HRF
            EXPECT_FLOAT_EQ(static_cast<float>(v[5]), 5.0f);     // depth
            EXPECT_LE(v[7], 0.001);                              // height at the structure
            EXPECT_EQ(v[8], 12.0);                               // step
        }
    }
}

TEST_F(Transmission, BandClassesOfHeightPeriodAndAngle) {
    PrintFile prt;
    auto& x = a2xrw;
    x.NHBNDS = 2;
    x.HBNDS(1) = 0.0f, x.HBNDS(2) = 1.0f, x.HBNDS(3) = 2.0f;
    x.NTBNDS = 2;
    x.TBNDS(1) = 4.0f, x.TBNDS(2) = 8.0f, x.TBNDS(3) = 12.0f;
    x.NABNDS = 2;
    x.ABNDS(1) = 30.0f, x.ABNDS(2) = 0.0f, x.ABNDS(3) = -30.0f;  // descending
    struct Case {
        r32 angle, period, height;
        i32 a, t, h;
    };
    const Case cases[] = {
        {10.0f, 6.0f, 0.5f, 1, 1, 1},    // inside the first bands
        {0.0f, 8.0f, 1.0f, 2, 1, 2},     // on a limit between two bands
        {-30.0f, 12.0f, 2.0f, 2, 2, 2},  // on the outer limit of the last band
    };
    for (const Case& c : cases) {
        i32 h = -1, t = -1, a = -1;
        CLASS(c.angle, c.period, c.height, h, t, a);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(t, c.t);
        EXPECT_EQ(a, c.a);
    }
    EXPECT_TRUE(prt.lines().empty());

    // Outside the bands: class 0; a value below the first band is named by
    // the first band's message and again, as taken by no band, by the last.
    PrintFile again;
    i32 h, t, a;
    CLASS(40.0f, 13.0f, -1.0f, h, t, a);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(a, 0);
    const auto lines = again.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].starts_with(" WAVE HEIGHT LESS THAN MINIMUM HEIGHT BAND (HEIGHT =")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("  WAVE HEIGHT GREATER THAN MAXIMUM HEIGHT BAND (HEIGHT =")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("  WAVE PERIOD GREATER THAN MAXIMUM PERIOD BAND (PERIOD =")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with(" WAVE ANGLE GREATER THAN MAXIMUM ANGLE BAND(ANGLE =")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("  WAVE ANGLE LESS THAN MINIMUMANGLE BAND (ANGLE =")) << lines[4];
    EXPECT_EQ(numbers_in(lines[0]), std::vector<double>{-1.0});

    // No bands at all: class 0 and no line.
    x.NHBNDS = x.NTBNDS = x.NABNDS = 0;
    PrintFile none;
    CLASS(40.0f, 13.0f, -1.0f, h, t, a);
    EXPECT_EQ(h + t + a, 0);
    EXPECT_TRUE(none.lines().empty());
}

}  // namespace
}  // namespace shorvex

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "input/stages.hpp"
#include "tests/input/input_harness.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::beach_config;
using testing::dump_value;
using testing::ends_with;
using testing::fatal_console;
using testing::run_input;

// The run-control stage on its own, in process, for checks over many dates.
class RunControl : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        a.reset();
        a2cfg.IUNITSYS = 1;
        a2cfg.DT = 3.0f;
        a2cfg.GAMMA = 0.78f;
        a2cfg.D50 = 0.3f;
        a2spd.NX = 10;
        a2spd.DX(1) = 50.0f;
        for (int i = 1; i <= 10; ++i) a2cfg.DCLOS(i) = 8.0f;
    }
    r32 run(i32 start, i32 end) {
        a2cfg.SIMDATS = start;
        a2cfg.SIMDATE = end;
        return input_detail::prepare_run_control(a);
    }
    InputArgs a;
};

TEST_F(RunControl, WorkedDatesAndSteps) {
    struct Case {
        i32 start, end;
        r32 dt;
        i32 days, steps;
    };
    for (const Case& c : {Case{20000101, 20010101, 3.0f, 366, 2928}, Case{19990115, 20000315, 24.0f, 425, 425},
                          Case{19000101, 19010101, 24.0f, 366, 366},  // 1900 counts as a leap year
                          Case{20000301, 20010301, 24.0f, 365, 365},  // starts after the leap day
                          Case{20000215, 20010301, 24.0f, 380, 380},  // starts before it
                          Case{20000101, 20000102, 0.1f, 1, 240}}) {  // 0.1 is not exact in binary
        SetUp();
        a2cfg.DT = c.dt;
        run(c.start, c.end);
        EXPECT_EQ(a.NDAYS, c.days) << c.start << " " << c.end;
        EXPECT_EQ(a.NTS, c.steps) << c.start << " " << c.end;
    }
    // With the adaptive step the last step is shortened to end on the end
    // date: 2.5 steps of 9.6 hours round to 3.
    SetUp();
    a.step.DTADAPT = 1;
    a.step.STABMIN = 0.5f;
    a2cfg.DT = 9.6f;
    run(20000101, 20000102);
    EXPECT_EQ(a.NTS, 3);
    SetUp();
    EXPECT_EQ(run(1000, 1000), 1000.0f);  // equal values below 18,000,000 count steps
    EXPECT_EQ(a.NTS, 1000);
    EXPECT_EQ(a.MON, 10);
    EXPECT_EQ(a.DAY, 0.0f);
}

TEST_F(RunControl, DayCountIsTheCalendarDifference) {
    using namespace std::chrono;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> day(0, 365 * 198);
    const sys_days base = sys_days{year{1901} / January / 1};
    for (int n = 0; n < 3000; ++n) {
        sys_days d1 = base + days{day(rng)};
        sys_days d2 = base + days{day(rng)};
        if (d1 == d2) continue;
        if (d2 < d1) std::swap(d1, d2);
        const year_month_day a1{d1}, a2d{d2};
        const auto pack = [](const year_month_day& y) {
            return int(y.year()) * 10000 + int(unsigned(y.month())) * 100 + int(unsigned(y.day()));
        };
        SetUp();
        run(pack(a1), pack(a2d));
        EXPECT_EQ(a.NDAYS, (d2 - d1).count()) << pack(a1) << " " << pack(a2d);
    }
}

TEST_F(RunControl, AdaptiveDefaults) {
    a.step.DTADAPT = 1;
    a.step.STABMIN = 0.5f;  // the reader's default
    a2cfg.DT = 6.0f;
    run(20000101, 20000201);
    EXPECT_EQ(a.step.DTMIN, 1.0e-4);
    EXPECT_EQ(a.step.DTMAX, 6.0f);
    EXPECT_EQ(a.step.NSTABDTMIN, 112.0f);

    SetUp();
    a.step.DTADAPT = 0;
    run(20000101, 20000201);
    EXPECT_EQ(a.step.DTMIN, 0.0);
    EXPECT_EQ(a.step.NSTABDTMIN, 0.0f);
}

TEST_F(RunControl, FeetConversions) {
    a2cfg.IUNITSYS = 2;
    a2spd.DX(1) = 100.0f;
    a2spd.DX(2) = 7.0f;  // only the first value of a uniform grid counts
    a2spd.IINLSW = 1;
    a2spd.NINL = 1;
    a2spd.VVSE(1) = 1000.0f;
    a2spd.IDREDSW = 1;
    a2spd.NDRED = 1;
    a2spd.DREDV(1, 1) = 10.0f;
    a2cfg.ABH(4001) = 10.0f;
    run(20000101, 20000201);
    const r32 f = 0.3048f;
    const r32 y3 = 0.9144f * 0.9144f * 0.9144f;
    EXPECT_NEAR(y3, 0.764555f, 1e-6f);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(a2spd.DX(i), 100.0f * f);
    EXPECT_EQ(a2spd.DX(1), 30.48f);
    EXPECT_EQ(a2spd.VVSE(1), 1000.0f * y3);
    EXPECT_EQ(a2spd.DREDV(1, 1), 10.0f * y3);
    EXPECT_EQ(a2cfg.DCLOS(1), 8.0f * f);
    EXPECT_EQ(a2cfg.ABH(4001), 10.0f * f);  // the whole array
    EXPECT_EQ(a2dim.NCELL, 10);
    EXPECT_EQ(a.IBEG, 1);
}

TEST_F(RunControl, VariableGridKeepsItsMarker) {
    a2spd.DX(1) = -1.0f;
    a2spd.DX(2) = 33.0f;
    run(20000101, 20000201);
    EXPECT_EQ(a2spd.DX(1), -1.0f);
    EXPECT_EQ(a2spd.DX(2), 33.0f);
}

TEST(InputFatal, RunControlChecks) {
    testing::ScratchDir dir;
    std::string prdates;
    for (int i = 0; i < 501; ++i) prdates += "PRDATE: 20000601\n";
    struct Case {
        std::string extra;
        std::string tail;
    };
    const std::string adaptive_positive =
        fatal_console({" ERROR. \"DTMIN\" AND \"STABMIN\" MUST BE GREATER THAN ZERO WITH \"DTADAPT\" 1.",
                       " PLEASE CORRECT YOUR .cfg FILE."});
    const std::string adaptive_order =
        fatal_console({" ERROR. \"DTMIN\" MUST NOT BE GREATER THAN \"DTMAX\" WITH \"DTADAPT\" 1.",
                       " PLEASE CORRECT YOUR .cfg FILE."});
    const std::string tiny_minimum =
        fatal_console({" ERROR. \"DTMIN\" IS TOO SMALL FOR A TIME STEP WITH \"DTADAPT\" 1.",
                       " PLEASE CORRECT YOUR .cfg FILE."});
    const std::string not_dividing =
        fatal_console({" ERROR. \"DT\" DOES NOT DIVIDE THE RUN FROM \"SIMDATS\" TO \"SIMDATE\".",
                       " THE RUN WOULD NOT END ON ITS END DATE. PLEASE CORRECT YOUR .cfg FILE."});
    const std::string too_small =
        fatal_console({" ERROR. \"DT\" IS TOO SMALL: THE RUN WOULD HAVE TOO MANY TIME STEPS TO COUNT.",
                       " PLEASE CORRECT YOUR .cfg FILE."});
    const std::string no_step =
        fatal_console({" ERROR. THE RUN FROM \"SIMDATS\" TO \"SIMDATE\" HOLDS NO TIME STEP \"DT\".",
                       " PLEASE CORRECT YOUR .cfg FILE."});
    const auto not_a_day = [](const std::string& key, const std::string& value) {
        return fatal_console({" ERROR. \"" + key + "\" " + value + " IS NOT A DAY OF THE CALENDAR.",
                              " PLEASE CORRECT YOUR .cfg FILE."});
    };
    const std::string negative_block =
        fatal_console({" ERROR. \"IWAVREGSMOOTH\" MUST NOT BE NEGATIVE.", " PLEASE CORRECT YOUR .cfg FILE."});
    const std::vector<Case> cases = {
        {"SIMDATS: 20001301\nSIMDATE: 20011301\n",
         fatal_console({" ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", " PLEASE CORRECT YOUR .cfg FILE."})},
        {"SIMDATE: 20000101\n", fatal_console({" ERROR. SIMULATION ENDING DATE MUST BE LATER THAN",
                                               " THE STARTING DATE. PLEASE CORRECT YOUR .cfg FILE."})},
        {prdates, testing::fatal_console_limit(" ERROR. TOO MANY INTERMEDIATE PRINT-OUTS REQUESTED.",
                                               " PLEASE CHANGE VALUE OF \"NOUT\" IN START FILE.", 500)},
        {"NX: 4001\n", testing::fatal_console_limit(" ERROR. TOO MANY SHORELINE CELLS.",
                                                    " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE.", 4000)},
        {"NX: 0\n", fatal_console({" ERROR. NO SHORELINE CELLS.",
                                   " PLEASE GIVE THE NUMBER OF CELLS \"NX\" IN YOUR .cfg FILE."})},
        // Counts at the ends of the integer range reach these checks unharmed.
        {"NX: 2147483647\n", testing::fatal_console_limit(" ERROR. TOO MANY SHORELINE CELLS.",
                                                          " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE.", 4000)},
        {"NX: -2147483648\n", fatal_console({" ERROR. NO SHORELINE CELLS.",
                                             " PLEASE GIVE THE NUMBER OF CELLS \"NX\" IN YOUR .cfg FILE."})},
        {"GAMMA: 0\n",
         fatal_console({" ERROR. \"GAMMA\" MUST BE GREATER THAN ZERO.", " PLEASE CORRECT YOUR .cfg FILE."})},
        {"D50: -0.2\n", fatal_console({" ERROR. \"D50\" MUST BE GREATER THAN ZERO.", " PLEASE CORRECT YOUR .cfg FILE."})},
        {"DX: 0\n", fatal_console({" ERROR. \"DX\" MUST BE GREATER THAN ZERO.", " PLEASE CORRECT YOUR .cfg FILE."})},
        {"DCLOS: 10 -1.5\nIDCLOSEND: 50\n",
         fatal_console({" ERROR. DEPTH OF CLOSURE PLUS BERM HEIGHT MUST BE GREATER THAN ZERO",
                        " ON EVERY CELL. PLEASE CORRECT \"DCLOS\" OR \"BERMHT\" IN YOUR .cfg FILE."})},
        // The adaptive step halves DT down to DTMIN while the stability number
        // is above STABMIN, and doubles it up to DTMAX.
        {"DTADAPT: 1\nDTMIN: -1\n", adaptive_positive},
        {"DTADAPT: 1\nSTABMIN: 0\n", adaptive_positive},
        {"DTADAPT: 1\nDTMIN: -1\nSTABMIN: 0\n", adaptive_positive},
        {"DTADAPT: 1\nSTABMIN: -0.5\n", adaptive_positive},
        {"DTADAPT: 1\nDTMIN: 4\nDTMAX: 2\n", adaptive_order},
        {"DTADAPT: 1\nDTMIN: 6\n", adaptive_order},  // DTMAX is the configured step, 3 hours
        // In single precision 1E-300 is 0: the step would be halved to nothing.
        {"DTADAPT: 1\nDTMIN: 1e-300\n", tiny_minimum},
        {"DTADAPT: 1\nDTMIN: 7e-38\n", tiny_minimum},
        // A run of 366 days (8784 hours): a step of 100 hours would end it
        // after 87 steps on 20001226.
        {"DT: 100\n", not_dividing},
        {"DT: 0.7\n", not_dividing},
        {"DT: 1e-45\n", too_small},
        {"DT: 0.000001\n", too_small},  // 8.8E+09 steps
        // 2^31 steps exactly, which single precision counts as fewer: 3072
        // hours in steps of 24 / 2^34 hours, and 432 in steps of 27 / 2^27.
        {"SIMDATE: 20000508\nDT: 1.43051159e-06\n", too_small},
        {"SIMDATE: 20000119\nDT: 0.00000020116569\n", too_small},
        {"DT: 20000\n", no_step},
        {"DT: 3.4e38\n", no_step},
        // A date that is no day of the calendar, in which every fourth year
        // is a leap year; the first value of a key that is not names it.
        {"SIMDATS: 20100131\nSIMDATE: 20100200\n", not_a_day("SIMDATE", "20100200")},
        {"SIMDATE: 20010230\n", not_a_day("SIMDATE", "20010230")},
        {"SIMDATE: 20010431\n", not_a_day("SIMDATE", "20010431")},
        {"SIMDATS: 19990229\n", not_a_day("SIMDATS", "19990229")},
        {"PRDATE: 20000601\nPRDATE: 20000631\n", not_a_day("PRDATE", "20000631")},
        {"BPDATS: 20000301\nBPDATE: 20001301\n", not_a_day("BPDATE", "20001301")},
        {"BPDATS: 20000001\nBPDATE: 20000301\n", not_a_day("BPDATS", "20000001")},
        {"IINLS: 5\nIINLE: 8\nIMOR: 1\nIDREDS: 20000601\nIDREDE: 20000632\n", not_a_day("IDREDE", "20000632")},
        {"IINLS: 5\nIINLE: 8\nIMOR: 1\nIDREDS: 20010229\nIDREDE: 20010301\n", not_a_day("IDREDS", "20010229")},
        {"SIMDATS: 0\nSIMDATE: 0\n",
         fatal_console({" ERROR. NO TIME STEP: \"SIMDATE\" GIVES A STEP COUNT BELOW 1.", " PLEASE CORRECT YOUR .cfg FILE."})},
        {"WAVEID: 50 9 -1 dated.wav\n", fatal_console({" ERROR. THE RECORD COUNT OF \"WAVEID\" MUST NOT BE NEGATIVE.",
                                                          " PLEASE CORRECT YOUR .cfg FILE."})},
        // The regional angles are averaged over blocks of this many cells.
        {"IWAVREGSMOOTH: -1\n", negative_block},
        {"IWAVREGSMOOTH: -2147483648\n", negative_block},
    };
    for (const Case& c : cases) {
        const auto r = run_input(beach_config(c.extra));
        EXPECT_EQ(r.exit_code, 1) << c.extra;
        EXPECT_TRUE(ends_with(r.console, c.tail)) << c.extra << "\n--- got:\n" << r.console << "--- want tail:\n"
                                                   << c.tail;
    }
}

// Steps that divide the run exactly, or within single precision when they are
// not exact in binary; with the adaptive step any step passes, since the last
// one is shortened to end on the end date.  The largest count that can be
// counted passes too.
TEST(InputLimits, StepsThatDivideTheRunPass) {
    testing::ScratchDir dir;
    struct Case {
        std::string extra;
        std::string steps;
    };
    for (const Case& c : {Case{"DT: 0.1\n", "87840"}, Case{"DT: 0.3\n", "29280"}, Case{"DT: 0.01\n", "878400"},
                          Case{"DT: 8784\n", "1"}, Case{"DT: 100\nDTADAPT: 1\n", "88"},
                          Case{"DT: 7000\nDTADAPT: 1\n", "1"},
                          // A DTMIN as long as the configured step (and so as
                          // DTMAX) in decimals that binary does not hold exactly.
                          Case{"DT: 7.2\nDTADAPT: 1\nDTMIN: 7.2\n", "1220"},
                          Case{"DT: 0.3\nDTADAPT: 1\nDTMIN: 0.3\nDTMAX: 0.3\n", "29280"},
                          Case{"SIMDATS: 1\nSIMDATE: 1\n", "1"},
                          Case{"DT: 0.000005\n", "1756800000"},
                          // A year in 2^31 - 16 steps of 15 / 3677198 hours, a
                          // count that single precision rounds up to 2^31, and
                          // in 2^31 - 308 steps of 2 / 490293 hours.
                          Case{"SIMDATS: 20100101\nSIMDATE: 20110101\nDT: 4.079193082e-06\n", "2147483632"},
                          Case{"SIMDATS: 20100101\nSIMDATE: 20110101\nDT: 4.079193994e-06\n", "2147483340"}}) {
        const auto r = run_input(beach_config(c.extra));
        EXPECT_EQ(r.exit_code, 0) << c.extra << r.console;
        EXPECT_EQ(dump_value(r.dump, "in.NTS"), c.steps) << c.extra;
    }
}

// Leap days of the calendar's leap years are dates; step numbers and values
// that mean "not given" are no dates at all.
TEST(InputLimits, DaysOfTheCalendarPass) {
    testing::ScratchDir dir;
    for (const char* extra : {"SIMDATS: 20000229\nSIMDATE: 20040229\nPRDATE: 20000229\nPRDATE: 20001231\n",
                              "SIMDATS: 19000228\nSIMDATE: 19000301\nBPDATS: 19000229\nBPDATE: 19000229\n",
                              "SIMDATS: 1\nSIMDATE: 1\nPRDATE: 17999999\nBPDATS: 0\nBPDATE: 18000000\n",
                              "IINLS: 5\nIINLE: 8\nIMOR: 1\nIDREDS: 20000229\nIDREDE: 20000301\n"}) {
        const auto r = run_input(beach_config(extra));
        EXPECT_EQ(r.exit_code, 0) << extra << r.console;
    }
}

// The limits of the adaptive step bind only with the step on; a DTMIN of 0
// is the default of 1.0E-4 hour, and DTMIN may equal DTMAX.
TEST(InputLimits, AdaptiveLimitsThatPass) {
    testing::ScratchDir dir;
    for (const char* extra : {"DTADAPT: 0\nDTMIN: -1\nSTABMIN: 0\nDTMAX: -2\n", "DTADAPT: 1\nDTMIN: 0\n",
                              "DTADAPT: 1\nDTMIN: 1e-37\n",
                              "DTADAPT: 1\nDTMIN: 3\n", "DTADAPT: 1\nDTMIN: 0.5\nDTMAX: 1\nSTABMIN: 0.01\n"}) {
        const auto r = run_input(beach_config(extra));
        EXPECT_EQ(r.exit_code, 0) << extra << r.console;
    }
}

TEST(InputLimits, FiveHundredPrintDatesAndFourThousandCellsPass) {
    testing::ScratchDir dir;
    std::string prdates;
    for (int i = 0; i < 500; ++i) prdates += "PRDATE: 20000601\n";
    const auto r = run_input(beach_config(prdates + "NX: 4000\n"));
    EXPECT_EQ(r.exit_code, 0) << r.console;
    EXPECT_EQ(dump_value(r.dump, "a2dim.NCELL"), "4000");
    EXPECT_EQ(dump_value(r.dump, "a2spd.DX(1:4000)"), "50");
    EXPECT_EQ(dump_value(r.dump, "in.NTS"), "2928");
    EXPECT_EQ(dump_value(r.dump, "in.NDAYS"), "366");
}

}  // namespace
}  // namespace shorvex

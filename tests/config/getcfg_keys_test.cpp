// What the keyword handlers store, line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/config/cfgdump.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::expect_items;

using testing::constant_notices;
using testing::dump_lines;
using testing::dump_value;
using testing::kMinimal;
using testing::kMinimalReading;
using testing::minimal_without;
using testing::notice;
using testing::run_config;
using testing::run_reading;

// The dump lines of several items, in the order given.
std::string lines_of(const std::string& dump, std::initializer_list<const char*> items) {
    std::string out;
    // The result follows the order of `items`, not the order of the dump, so expected texts list
    // items in the order given.
    for (const char* item : items) out += dump_lines(dump, item);
    return out;
}

// A table row: configuration lines after kMinimal, and the dump lines they
// leave for the items named.
struct Case {
    // Appended to kMinimal.
    std::string lines;
    // All dump lines of the checked items, concatenated; zeros of arrays have no line.
    std::string expected;
};

// Unlike expect_items, this compares every line of several items, so both a missing element and an
// unexpected one fail the row.
void check_table(const std::vector<Case>& cases, std::initializer_list<const char*> items) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.lines);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(lines_of(run.dump, items), c.expected);
    }
}

TEST(ConfigKeys, ScalarKeys) {
    // PRTOUT takes ".FALSE." and "F" alike, and PRWARN takes lower-case "f" as 0. LMOVY reads the
    // number and ignores the words after it. The last row only checks that the reading completes.
    expect_items({
        {"AZIMUTH: 120\n", "a2spd.AZIM90", "30"},
        {"AZIMUTH: ,\n", "a2spd.AZIM90", "0"},  // nothing read, nothing derived
        {"KTIDE: 0.5\n", "a2cfg.KTIDE", "0.5"},
        {"PRTOUT: .FALSE.\n", "a2cfg.PRTOUT", "F"},
        {"PRTOUT: F\n", "a2cfg.PRTOUT", "F"},
        {"PRWARN: f\n", "a2cfg.IPRWARN", "0"},
        {"LMOVPER: 2\n", "a2cfg.LMOVPER", "2"},
        {"LMOVY: 1.5 m per year\n", "a2cfg.LMOVY", "1.5"},
        {"LMOVY: 1.5\nLMOVY: ,\n", "a2cfg.LMOVY", "1.5"},  // a lone comma keeps the value
        {"IDB1: 4\nIDBN: 6\nY0: 12.5\n", "result", "T"},
    });
}

TEST(ConfigKeys, ListKeyLineReadsOverTheEarlierOne) {
    // The second K1 line replaces element 1 and leaves 0.6 in element 2. In "5,,7 / 9" the empty
    // field keeps 20 and the slash ends the list, so 9 is never read and 40 stays. "3*0.2" fills
    // three elements.
    check_table({{"K1: 0.5 0.6\nK1: 0.7\nIK1END: 10\n"
                  "DX: 10 20 30 40\nDX: 5,,7 / 9\n"
                  "K2: 3*0.2\n",
                  "reader.K1VARIN(1) = 0.699999988\nreader.K1VARIN(2) = 0.600000024\n"
                  "a2cfg.K1N(1:10) = 0.699999988\na2cfg.K1N(11:21) = 0.600000024\n"
                  "a2spd.DX(1) = 5\na2spd.DX(2) = 20\na2spd.DX(3) = 7\na2spd.DX(4) = 40\n"
                  "reader.K2VARIN(1:3) = 0.200000003\n"}},
                {"reader.K1VARIN", "a2cfg.K1N", "a2spd.DX", "reader.K2VARIN"});
}

TEST(ConfigKeys, WaveStationsOpenByTheirRecordCount) {
    testing::ScratchDir dir;
    // The second station gives a record count of 200, whereas the minimal file's station gives 0.
    const auto run = run_reading(kMinimal + "WAVEID: 2 12.5 200 second.wav\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console, kMinimalReading + " Opening Wave Input File: second.wav\n" + constant_notices());
    // The station with count 0 opens as WaveConstant on unit 101, and the one with count 200 opens
    // as WaveDated on 202. NWAVREC and WAVINFIL keep the values of the last WAVEID line.
    EXPECT_EQ(lines_of(run.dump, {"a2cfg.U_WAV1", "a2cfg.U_WAV2", "a2osw.NWAVREC", "a2xrw.IWBND", "a2xrw.WMDEP",
                                  "reader.WAVINFIL", "stream.WaveConstant", "stream.WaveDated"}),
              "a2cfg.U_WAV1 = 101\n"
              "a2cfg.U_WAV2 = 202\n"
              "a2osw.NWAVREC = 200\n"
              "a2xrw.IWBND(1) = 1\na2xrw.IWBND(2) = 2\n"
              "a2xrw.WMDEP(1) = 10\na2xrw.WMDEP(2) = 12.5\n"
              "reader.WAVINFIL = \"second.wav\"\n"
              "stream.WaveConstant(101) = \"beach.wav\"\n"
              "stream.WaveDated(202) = \"second.wav\"\n");
}

TEST(ConfigKeys, TidalCurrentStations) {
    testing::ScratchDir dir;
    const auto run =
        run_reading(kMinimal + "TIDEFILE: 5 100 t1.tid\nTIDEFILE: 6 200 t2.tid\nTIDEFILE: 7 300 t3.tid\n");
    EXPECT_EQ(run.exit_code, 0);
    // Each station opens its own TidalCurrent unit, 601 to 603, which is why dump_streams probes
    // units up to 600 plus MAXWALL. NTID, TIDFIL and U_TID keep the values of the last line.
    EXPECT_EQ(lines_of(run.dump,
                       {"a2cfg.ITIDSW", "a2tid.NTIDSTA", "a2tid.NTID", "a2cfg.TIDFIL", "a2cfg.U_TID", "a2tid.ITIDSTA",
                        "stream.TidalCurrent"}),
              "a2cfg.ITIDSW = 1\n"
              "a2tid.NTIDSTA = 3\n"
              "a2tid.NTID = 300\n"
              "a2cfg.TIDFIL = \"t3.tid\"\n"
              "a2cfg.U_TID = 603\n"
              "a2tid.ITIDSTA(1) = 5\na2tid.ITIDSTA(2) = 6\na2tid.ITIDSTA(3) = 7\n"
              "stream.TidalCurrent(601) = \"t1.tid\"\n"
              "stream.TidalCurrent(602) = \"t2.tid\"\n"
              "stream.TidalCurrent(603) = \"t3.tid\"\n");
}

TEST(ConfigKeys, GivenOrComputedTransmission) {
    // The switch follows whichever kind of line comes last: TRANDB lines last leave IKTMET at 0,
    // and a KTMETDB line last leaves it at 1. Each repeated line fills the next element of its
    // array.
    check_table(
        {
            {"TRANDB: 0.4\nTRANDB: 0.6\nKTMETDB: 1\n",
             "a2cfg.IKTMET = 1\na2spd.TRANDB(1) = 0.400000006\na2spd.TRANDB(2) = 0.600000024\n"
             "a2spd.KTMETDB(1) = 1\na2spd.PDB(1) = 1\n"},
            {"KTMETDB: 1\nTRANDB: 0.4\nTRANDB: 0.6\n",
             "a2cfg.IKTMET = 0\na2spd.TRANDB(1) = 0.400000006\na2spd.TRANDB(2) = 0.600000024\n"
             "a2spd.KTMETDB(1) = 1\na2spd.PDB(1) = 1\n"},
            {"KTMETDB: 2\nD50DB: 0.35\nKTMETDB: 1\nPDB: 0.8\nKTMETDB: 7\n",
             "a2cfg.IKTMET = 1\na2spd.KTMETDB(1) = 2\na2spd.KTMETDB(2) = 1\na2spd.KTMETDB(3) = 7\n"
             "a2spd.PDB(2) = 0.800000012\na2spd.D50DB(1) = 0.349999994\n"},
        },
        {"a2cfg.IKTMET", "a2spd.TRANDB", "a2spd.KTMETDB", "a2spd.PDB", "a2spd.D50DB"});
}

TEST(ConfigKeys, SeawallSegments) {
    // NSW counts the segments. ISWBEG and ISWEND keep only the last segment's cells, while the
    // CELLS arrays keep every segment.
    check_table({{"ISWBEG: 10\nISWEND: 20\nISWBEG: 40\nISWEND: 60\n"
                  "SWY1: 100\nSWY1: 110\nSWY2: 120\nSWY2: 130\n",
                  "a2spd.NSW = 2\n"
                  "a2spd.ISWBEGCELLS(1) = 10\na2spd.ISWBEGCELLS(2) = 40\n"
                  "a2spd.ISWENDCELLS(1) = 20\na2spd.ISWENDCELLS(2) = 60\n"
                  "a2spd.ISWBEG = 40\na2spd.ISWEND = 60\n"
                  "a2spd.SWY1(1) = 100\na2spd.SWY1(2) = 110\n"
                  "a2spd.SWY2(1) = 120\na2spd.SWY2(2) = 130\n"}},
                {"a2spd.NSW", "a2spd.ISWBEGCELLS", "a2spd.ISWENDCELLS", "a2spd.ISWBEG", "a2spd.ISWEND", "a2spd.SWY1",
                 "a2spd.SWY2"});
}

// A lone comma reads no value: a key read through a temporary appends the
// value of its previous line again (0 for its first line); a key read
// straight into its new element leaves that element as it was.
TEST(ConfigKeys, LoneCommaInRepeatableKeys) {
    // The YNDG lines append 0, 40, then 40 again, so element 1 is zero and has no line. The SWY1
    // comma leaves element 2 at 0, between 5 and 7.
    check_table({{"YNDG: ,\nYNDG: 40\nYNDG: ,\nSWY1: 5\nSWY1: ,\nSWY1: 7\n",
                  "a2spd.YNDG(2:3) = 40\na2spd.SWY1(1) = 5\na2spd.SWY1(3) = 7\n"}},
                {"a2spd.YNDG", "a2spd.SWY1"});
}

TEST(ConfigKeys, FirstBypassOperationByLineOrder) {
    // Whichever of QQDATS and BPDATS comes last sets the first date. QQ lines alone fill the first
    // operation's fields but leave NBP at 0.
    check_table(
        {
            {"QQDATS: 20000301\nBPDATS: 20000401\n", "a2spd.NBP = 1\na2spd.BPDATS(1) = 20000401\n"},
            {"BPDATS: 20000401\nQQDATS: 20000301\n", "a2spd.NBP = 1\na2spd.BPDATS(1) = 20000301\n"},
            {"QQDATS: 20000301\nQQDATE: 20000501\nIQQS: 4\nIQQE: 6\n",
             "a2spd.NBP = 0\na2spd.BPDATS(1) = 20000301\na2spd.BPDATE(1) = 20000501\n"
             "a2spd.IBPS(1) = 4\na2spd.IBPE(1) = 6\n"},
        },
        {"a2spd.NBP", "a2spd.BPDATS", "a2spd.BPDATE", "a2spd.IBPS", "a2spd.IBPE"});
}

TEST(ConfigKeys, BypassRateIsTheWidenedSinglePrecisionValue) {
    // 0.1 is stored as a float and then printed as a double with 17 digits, which shows its float
    // error. -2.5 is exact in both.
    check_table({{"QBP: 0.1\nQBP: -2.5\n", "a2spd.QBP(1) = 0.10000000149011612\na2spd.QBP(2) = -2.5\n"}},
                {"a2spd.QBP"});
}

// The lines of an event belong to the latest IMOR line, and so to its inlet,
// even after the lines of a later inlet that has no IMOR line of its own.
TEST(ConfigKeys, InletsShareTheDredgingEventCount) {
    // In the first row NDRED counts all three IMOR lines, and the last two belong to inlet 2. The
    // volume 300 is 24000 over 10 days taken per 3-hour step: 24000 / 10 * 3 / 24. In the second
    // row the event lines after the second IINLS still fill inlet 1's event.
    check_table({{"IINLS: 100\nIMOR: 3\nIDREDS: 20000101\nIDREDE: 20000110\nDRDAY: 10\nDREDV: 24000\n"
                  "IINLS: 300\nINLNAME: North inlet\nJBCL: 0.5\nJBCR: 0.25\nIMOR: 4\nIMOR: 5\n",
                  "a2spd.NINL = 2\na2spd.IINLSW = 1\na2spd.NDRED = 3\na2spd.IDREDSW = 1\n"
                  "a2spd.NDREDT(1) = 1\na2spd.NDREDT(2) = 3\n"
                  "a2spd.IMOR(1,*)(1) = 3\na2spd.IMOR(2,*)(2) = 4\na2spd.IMOR(2,*)(3) = 5\n"
                  "a2spd.IDREDS(1,*)(1) = 20000101\na2spd.IDREDE(1,*)(1) = 20000110\n"
                  "a2spd.DREDV(1,*)(1) = 300\n"
                  "a2cfg.INLFILNAM(2) = \"North inlet\"\na2cfg.IINLIRV(2) = 1\n"
                  "a2spd.JBCL(2) = 0.5\na2spd.JBCR(2) = 0.25\n"},
                 {"IINLS: 100\nIMOR: 3\nDRDAY: 10\nIINLS: 300\nINLNAME: North inlet\nIDREDS: 20000101\n"
                  "IDREDE: 20000110\nDREDV: 24000\n",
                  "a2spd.NINL = 2\na2spd.IINLSW = 1\na2spd.NDRED = 1\na2spd.IDREDSW = 1\n"
                  "a2spd.NDREDT(1) = 1\na2spd.IMOR(1,*)(1) = 3\n"
                  "a2spd.IDREDS(1,*)(1) = 20000101\na2spd.IDREDE(1,*)(1) = 20000110\n"
                  "a2spd.DREDV(1,*)(1) = 300\n"
                  "a2cfg.INLFILNAM(2) = \"North inlet\"\na2cfg.IINLIRV(2) = 1\n"}},
                {"a2spd.NINL", "a2spd.IINLSW", "a2spd.NDRED", "a2spd.IDREDSW", "a2spd.NDREDT", "a2spd.IMOR",
                 "a2spd.IDREDS", "a2spd.IDREDE", "a2spd.DREDV", "a2cfg.INLFILNAM", "a2cfg.IINLIRV", "a2spd.JBCL",
                 "a2spd.JBCR"});
}

// The volume per time step takes the run's time step, that of the last DT
// line, whether that line comes before the event's lines or after them.  A
// volume without a duration before it stops the reading.  A volume per step
// that overflows only with the run's step does not: the run refuses a time
// step that it refuses anyway as itself, and only then such a volume, naming
// its own line (InletDredging.TheRunsTimeStepWhereverItsLineStands).
TEST(ConfigKeys, DredgedVolumeUsesTheRunsTimeStepWhereverItsLineStands) {
    // One row of the table: the configuration, and what it is expected to leave.
    struct Row {
        std::string config;
        std::string expected;  // the dump lines of DREDV, or the stop's message
        // When true, `expected` holds the stop's message and not dump lines.
        bool stops = false;
    };
    // The days of an event with a volume (refused without them).
    const std::string days = "IDREDS: 20000102\nIDREDE: 20000103\n";
    const std::string event = "IINLS: 100\nIMOR: 3\n" + days + "DRDAY: 10\nDREDV: 24000\n";
    // With DT 6: 24000 / 10 * 6 / 24 = 600, and a later DT 3 gives 300. The row with "DRDAY: ,"
    // keeps the duration 10. Inlet 200's event has no DRDAY line of its own and gets 12000 / 5 * 6
    // / 24 = 600, from the last duration read. 1e-30 * 3e38 / 24 = 12500000, while 3e38 * 3e38
    // overflows to inf.
    const std::vector<Row> rows = {
        {minimal_without({"DT"}, "DT: 6\n" + event), "a2spd.DREDV(1,*)(1) = 600\n"},
        {minimal_without({"DT"}, event + "DT: 6\n"), "a2spd.DREDV(1,*)(1) = 600\n"},
        {minimal_without({"DT"}, "DT: 6\n" + event + "DT: 3\n"), "a2spd.DREDV(1,*)(1) = 300\n"},
        {minimal_without({"DT"}, "DT: 6\nIINLS: 100\nIMOR: 3\n" + days + "DRDAY: 10\nDRDAY: ,\nDREDV: 24000\n"),
         "a2spd.DREDV(1,*)(1) = 600\n"},
        // Every event of every inlet; a second line of an event replaces the first.
        {minimal_without({"DT"}, event + "IMOR: 4\n" + days + "DRDAY: 5\nDREDV: 100\nDREDV: 24000\n"
                                         "IINLS: 200\nIMOR: 3\n" + days + "DREDV: 12000\nDT: 6\n"),
         "a2spd.DREDV(1,*)(1) = 600\na2spd.DREDV(1,*)(2) = 1200\na2spd.DREDV(2,*)(3) = 600\n"},
        {minimal_without({"DT"}, "IINLS: 5\nIMOR: 3\nDREDV: 24000\nDT: 3\n"), "Invalid config data: DREDV: 24000",
         true},
        {minimal_without({"DT"}, "IINLS: 5\nIMOR: 3\n" + days + "DRDAY: 1\nDREDV: 3e38\nDT: 3e38\n"),
         "a2spd.DREDV(1,*)(1) = inf\n"},
        {minimal_without({"DT"}, "IINLS: 5\nIMOR: 3\n" + days + "DRDAY: 1\nDREDV: 1e-30\nIMOR: 4\n" + days +
                                      "DREDV: 3e38 m3\nDT: 3e38\n"),
         "a2spd.DREDV(1,*)(1) = 12500000\na2spd.DREDV(1,*)(2) = inf\n"},
        {kMinimal + "IINLS: 5\nIMOR: 3\n" + days + "DRDAY: 5\nDREDV: 50000\nDT: 1e38\n", "a2spd.DREDV(1,*)(1) = inf\n"},
        {kMinimal + "DT: 1e38\nIINLS: 5\nIMOR: 3\n" + days + "DRDAY: 5\nDREDV: 50000\n", "a2spd.DREDV(1,*)(1) = inf\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.config);
        testing::ScratchDir dir;
        const auto run = run_config(r.config);
        if (r.stops) {
            EXPECT_EQ(run.exit_code, 1);
            // No alongshore notices come before the error line: the stop comes before the
            // completion writes them.
            EXPECT_EQ(run.console, kMinimalReading + testing::error_line(r.expected));
        } else {
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_EQ(dump_lines(run.dump, "a2spd.DREDV"), r.expected);
        }
    }
}

TEST(ConfigKeys, ZeroReservoirVolumeBecomesTinyWithANotice) {
    testing::ScratchDir dir;
    // The six zero volumes each get 0.00001 and a notice, in line order. The second VVSEQ line's
    // -5 is kept, and VVSE 0 gets no notice and stays 0, so it has no dump line.
    const auto run = run_config(kMinimal +
                                "VVSEQ: 0\nVVSFQ: 0\nVVSBQL: 0\nVVSBQR: 0\nVVSAQL: 0\nVVSAQR: 0\n"
                                "VVSEQ: -5\nVVSE: 0\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::string notices =
        notice("VVSEQ cannot = 0; resetting to 0.00001") + notice("VVSFQ cannot = 0; resetting to 0.00001") +
        notice("VVSBQL cannot = 0; resetting to 0.00001") + notice("VVSBQR cannot = 0; resetting to 0.00001") +
        notice("VVSAQL cannot = 0; resetting to 0.00001") + notice("VVSAQR cannot = 0; resetting to 0.00001");
    EXPECT_EQ(run.console, kMinimalReading + notices + constant_notices());
    // The print file holds the same notices without the console's reading lines.
    EXPECT_EQ(dir.read("beach.prt"), notices + constant_notices());
    // 9.99999975e-06 is 0.00001 as stored in a float.
    EXPECT_EQ(lines_of(run.dump, {"a2spd.VVSEQ", "a2spd.VVSAQR", "a2spd.VVSE"}),
              "a2spd.VVSEQ(1) = 9.99999975e-06\na2spd.VVSEQ(2) = -5\na2spd.VVSAQR(1) = 9.99999975e-06\n");
}

TEST(ConfigKeys, BudgetCellsPairWithTheLatestFirstLine) {
    // Each IVOXAQ2 line pairs with the latest IVOXAQ1 line, so 9 lands in element 3 and elements 1
    // and 2 stay 0.
    check_table({{"IVOXAV1: 10\nIVOXAV2: 20\nIVOXAV1: 30\nIVOXAV2: 40\n"
                  "IVOXAQ1: 1\nIVOXAQ1: 2\nIVOXAQ1: 3\nIVOXAQ2: 9\n",
                  "arg.NVOXAV = 2\narg.IVOXAV1(1) = 10\narg.IVOXAV1(2) = 30\n"
                  "arg.IVOXAV2(1) = 20\narg.IVOXAV2(2) = 40\n"
                  "arg.NVOXAQ = 3\narg.IVOXAQ1(1) = 1\narg.IVOXAQ1(2) = 2\narg.IVOXAQ1(3) = 3\n"
                  "arg.IVOXAQ2(3) = 9\n"}},
                {"arg.NVOXAV", "arg.IVOXAV1", "arg.IVOXAV2", "arg.NVOXAQ", "arg.IVOXAQ1", "arg.IVOXAQ2"});
}

TEST(ConfigKeys, PrintDatesAreCountedPastTheirCapacity) {
    testing::ScratchDir dir;
    std::string dates;
    // The dates are all distinct, so no two neighbours fold into a run and each stored date gets
    // its own dump line.
    for (int i = 1; i <= 501; ++i) dates += "PRDATE: " + std::to_string(20000000 + i) + "\n";
    const auto run = run_config(kMinimal + dates);
    EXPECT_EQ(run.exit_code, 0);
    // NOUT counts all 501 lines, while TOUT keeps only the first 500 dates.
    EXPECT_EQ(dump_value(run.dump, "a2cfg.NOUT"), "501");
    const std::string tout = dump_lines(run.dump, "a2cfg.TOUT");
    EXPECT_EQ(std::count(tout.begin(), tout.end(), '\n'), 500);
    EXPECT_EQ(dump_value(run.dump, "a2cfg.TOUT(1)"), "20000001");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.TOUT(500)"), "20000500");
}

}  // namespace
}  // namespace shorvex

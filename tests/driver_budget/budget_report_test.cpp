// The sediment-budget report: the state set directly, the report written to a
// print file in a scratch folder and compared line by line (texts exactly,
// numbers by value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/run.hpp"
#include "driver/setup.hpp"
#include "tests/support/capture.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using Lines = std::vector<std::string>;

Lines lines_of(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line one list-directed write of these items makes.
template <class... T>
std::string line(const T&... items) {
    testing::CaptureSink sink;
    {
        auto w = textio::list(sink);
        (w << ... << items);
    }
    EXPECT_EQ(sink.lines.size(), 1u);
    return sink.lines.empty() ? "" : sink.lines.front();
}

struct Token {
    std::size_t end;
    std::string text;
};

std::vector<Token> tokens_of(const std::string& s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ') ++i;
        out.push_back({i, s.substr(start, i - start)});
    }
    return out;
}

bool number(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

// Same length, tokens ending in the same columns; numbers agree to a relative
// 1e-6, every other token exactly.
::testing::AssertionResult same_line(const std::string& actual, const std::string& expected) {
    const auto fail = [&] {
        return ::testing::AssertionFailure() << "\n  actual:   [" << actual << "]\n  expected: [" << expected << "]";
    };
    if (actual == expected) return ::testing::AssertionSuccess();
    if (actual.size() != expected.size()) return fail();
    const auto a = tokens_of(actual), e = tokens_of(expected);
    if (a.size() != e.size()) return fail();
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].end != e[k].end) return fail();
        if (a[k].text == e[k].text) continue;
        double x = 0.0, y = 0.0;
        if (!number(a[k].text, x) || !number(e[k].text, y)) return fail();
        if (std::fabs(x - y) > 1e-6 * std::max(std::fabs(y), 1e-30)) return fail();
    }
    return ::testing::AssertionSuccess();
}

void expect_lines(const Lines& actual, const Lines& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << "line counts differ";
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_TRUE(same_line(actual[k], expected[k])) << "line " << k;
}

Lines slice(const Lines& v, std::size_t from, std::size_t count) {
    if (from > v.size()) return {};
    const std::size_t n = std::min(count, v.size() - from);
    return Lines(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n));
}

const std::string kStars(63, '*');

// The opening box and the closing lines as they stand in the print file.
const Lines kOpening = {"", std::string(47, ' '), " " + kStars,
                        " *                         VOXA OUTPUT                         *", " " + kStars, ""};
const Lines kClosing = {"  SIGN CONVENTION:  EROSION (-), ACCRETION (+)", std::string(46, ' '), " " + kStars, ""};
// Opening lines, then the seven header lines of a budget cell.
constexpr std::size_t kCellHead = 6 + 7;

// A metric run of 30 cells and two years of 365 days, so that every average
// is half its volume.
class BudgetReport : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { textio::close_all(); }

    void fresh() {
        textio::close_all();
        std::filesystem::remove("run.prt");
        set_release(Release::Full);
        reset_state();
        reset_driver_state();
        a2cfg.U_PRT = 2;
        ASSERT_TRUE(textio::open_unit(textio::Role::Print, 2, "run.prt"));
        a2spd.NX = 30;
        // The inlet list is the configuration's, and the realisation clears
        // the fill and bypass volumes itself: both are outside the reset.
        a2spd.NINL = 0;
        for (auto* v : {&a2spd.BFVOLPOS, &a2spd.BFVOLNEG, &a2spd.BPVOLPOS, &a2spd.BPVOLNEG, &a2spd.BGVOLNEG}) {
            v->fill(0.0);
        }
        a2cfg.FYD = 1.0f;
        a2cfg.VOLUN = "M3";
        drv.in.NDAYS = 730;
    }
    void cell(i32 first, i32 last) {
        auto& b = drv.in.budget;
        ++b.NVOXAV;
        b.IVOXAV1(b.NVOXAV) = first;
        b.IVOXAV2(b.NVOXAV) = last;
    }
    void arrow(i32 first, i32 second) {
        auto& b = drv.in.budget;
        ++b.NVOXAQ;
        b.IVOXAQ1(b.NVOXAQ) = first;
        b.IVOXAQ2(b.NVOXAQ) = second;
    }
    // An inlet with the volumes of a whole realisation (cubic metres).
    void inlet(i32 first, i32 last, std::string_view name) {
        auto& spd = a2spd;
        const int k = ++spd.NINL;
        spd.IINLS(k) = first;
        spd.IINLE(k) = last;
        a2cfg.INLFILNAM(k) = name;
        spd.VINSUM(k) = 2000.0f;
        spd.VUTSUM(k) = 500.0f;
        spd.VDREDSUMPOS(k) = 300.0f;
        spd.VDREDSUMNEG(k) = -100.0f;
        spd.VIERSUM(k) = 600.0f;
        spd.VICRSUM(k) = 200.0f;
        spd.VUTLSUM(k) = 300.0f;
        spd.VIELSUM(k) = 100.0f;
        spd.VICLSUM(k) = 50.0f;
        spd.VUTRSUM(k) = 400.0f;
    }
    Lines report(bool closing = false) {
        written = sediment_budget_report();
        if (closing) budget_report_closing();
        textio::close_all();
        return lines_of(dir.read("run.prt"));
    }

    testing::ScratchDir dir;
    bool written = false;
};

// The block of a budget cell that holds the inlet made by inlet() above, in
// two years of 365 days.
Lines inlet_block(std::string_view name) {
    return {line("    VOXA CELL INCLUDES INLET:           ", " ", name),
            line("    VOLUME TRANSPORTED INTO INLET ", "(", "M3", "):  ", 2000.0f),
            line("    VOLUME TRANSPORTED FROM INLET ", "(", "M3", "):  ", 500.0f),
            line("    DREDGED VOLUME PLACEMENT (", "M3", ")", ":       ", 300.0f),
            line("    DREDGED VOLUME REMOVAL (", "M3", "): ", "        ", -100.0f),
            line("    INLET VOLUME CHANGE (", "M3", "):    ", "        ", 1700.0f),
            line("    AVG. DREDGED PLACEMENT RATE (", "M3", "/YR): ", 150.0f),
            line("    AVG. DREDGED REMOVAL RATE (", "M3", "/YR):   ", -50.0f),
            line("    AVG. INLET VOL. CHANGE RATE (", "M3", "/YR): ", 850.0f),
            ""};
}

// The blocks of a flux arrow wall on an inlet's left (wall S) or right
// (wall E + 1) boundary, for the volumes of inlet() above.
Lines left_boundary(std::string_view name, i32 wall) {
    return {line("    VOXA FLUX ARROW ADJACENT TO INLET:  ", " ", name),
            line("    TRANSPORT INTO OR OUT OF INLET AT ", "CELL-WALL:", wall),
            line("        VOL. INTO INLET LEFT TO RIGHT ", "(", "M3", "):", 800.0f),
            line("        VOL. FROM INLET RIGHT TO LEFT ", "(", "M3", "):", -300.0f),
            line("        AVG. RATE INTO INLET L TO R", "(", "M3", "/YR):", 400.0f),
            line("        AVG. RATE FROM INLET R TO L", "(", "M3", "/YR):", -150.0f),
            ""};
}
Lines right_boundary(std::string_view name, i32 wall) {
    return {line("    VOXA FLUX ARROW ADJACENT TO INLET:  ", " ", name),
            line("    TRANSPORT INTO OR OUT OF INLET AT ", "CELL-WALL:", wall),
            line("        VOL. INTO INLET RIGHT TO LEFT ", "(", "M3", "):", -150.0f),
            line("        VOL. FROM INLET LEFT TO RIGHT ", "(", "M3", "):", 400.0f),
            line("        AVG. RATE INTO INLET R TO L", "(", "M3", "/YR):", -75.0f),
            line("        AVG. RATE FROM INLET L TO R", "(", "M3", "/YR):", 200.0f),
            ""};
}

Lines joined(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(BudgetReport, NothingConfiguredWritesNothing) {
    EXPECT_TRUE(report().empty());
    EXPECT_FALSE(written);
}

// No budget cell, two flux arrows: the second has both walls on one wall, where
// all transport went to the right.
TEST_F(BudgetReport, FluxArrowsAloneBetweenOpeningAndClosing) {
    arrow(3, 7);
    arrow(7, 7);
    drv.VRTOTCUM(3) = 120.5f;
    drv.VLTOTCUM(3) = -20.25f;
    drv.QRMEAN(3) = 60.25;
    drv.QLMEAN(3) = -10.125;
    drv.VRTOTCUM(7) = 300.0f;
    drv.QRMEAN(7) = 150.0;
    const auto head = [](int n, i32 w1, i32 w2) {
        return Lines{line(" VOXA FLUX ARROW ", n), line("    SHORVEX GRID CELL RANGE: "),
                     line("        STARTING GRID CELL-WALL:   ", w1), line("        ENDING   GRID CELL-WALL:   ", w2),
                     ""};
    };
    const auto wall = [](i32 w, bool second, float right, float left, double rate_right, double rate_left) {
        return Lines{line("    TRANSPORT AT GRID CELL-WALL:   ", w),
                     line("        VOLUME TO RIGHT (", "M3", "):     ", "       ", right),
                     second ? line("        VOLUME TO LEFT (", "M3", "):      ", "       ", left)
                            : line("        VOLUME TO LEFT  (", "M3", "):     ", "       ", left),
                     line("        AVG. RATE TO RIGHT (", "M3", "/YR):", "      ", rate_right),
                     line("        AVG. RATE TO LEFT  (", "M3", "/YR):", "      ", rate_left),
                     ""};
    };
    expect_lines(report(true), joined({kOpening, head(1, 3, 7), wall(3, false, 120.5f, -20.25f, 60.25, -10.125),
                                       wall(7, true, 300.0f, 0.0f, 150.0, 0.0), head(2, 7, 7),
                                       wall(7, false, 300.0f, 0.0f, 150.0, 0.0), wall(7, true, 300.0f, 0.0f, 150.0, 0.0),
                                       kClosing}));
    EXPECT_TRUE(written);
}

// A budget cell sums its own cells only, and prints every fill and bypass
// block whose volume passes the threshold, in their fixed order.
TEST_F(BudgetReport, BudgetCellSumsItsCellsAndPrintsEachSourceBlock) {
    cell(5, 7);
    auto& spd = a2spd;
    spd.VOLCCELL(4) = 1000.0f;
    spd.VOLCCELL(5) = 10.0f;
    spd.VOLCCELL(6) = -2.5f;
    spd.VOLCCELL(7) = 20.0f;
    spd.VOLCCELL(8) = 1000.0f;
    spd.BFVOLPOS(6) = 400.0f;
    spd.BFVOLPOS(8) = 1000.0f;
    spd.BFVOLNEG(5) = -100.0f;
    spd.BPVOLPOS(7) = 50.0f;
    spd.BPVOLNEG(7) = -30.0f;
    spd.BPVOLNEG(4) = -1000.0f;
    expect_lines(report(),
                 joined({kOpening,
                         {line(" VOXA CELL ", 1), line("    SHORVEX GRID CELL RANGE: "),
                          line("        STARTING GRID CELL:        ", 5), line("        ENDING   GRID CELL:        ", 7),
                          line("    VOLUME CHANGE (", "M3", "):             ", "     ", 27.5),
                          line("    AVG. VOLUME CHANGE RATE (", "M3", "/YR):", "     ", 13.75), "",
                          line("    BEACH FILL VOLUME PLACEMENT ", "(", "M3", "):    ", 400.0),
                          line("    AVG. BEACH FILL RATE (", "M3", "/YR):", "        ", 200.0), "",
                          line("    BEACH EXCAVATION VOLUME REMOVAL ", "(", "M3", "):", -100.0),
                          line("    AVG. BEACH EXCAVATION RATE (", "M3", "/YR):  ", -50.0), "",
                          line("    BYPASS SOURCE VOLUME PLACEMENT ", "(", "M3", "): ", 50.0),
                          line("    AVG. BYPASS SOURCE RATE (", "M3", "/YR):     ", 25.0), "",
                          line("    BYPASS SINK VOLUME REMOVAL ", "(", "M3", "):     ", -30.0),
                          line("    AVG. BYPASS SINK RATE (", "M3", "/YR):", "       ", -15.0), ""}}));
    EXPECT_EQ(drv.VOXAVOLC(1), 27.5);
    EXPECT_EQ(drv.VOXABFPOS(1), 400.0);
}

// A fill or bypass block appears once its volume in all passes 0.01 m3 on its
// side of zero; the volume is spread over two cells of the budget cell.
TEST_F(BudgetReport, SourceBlockThreshold) {
    struct Case {
        R64_4001 A2spd::*volumes;
        float per_cell;
        const char* head;  // start of the block's first line
        bool printed;
    };
    const Case cases[] = {
        {&A2spd::BFVOLPOS, 0.0025f, "    BEACH FILL VOLUME PLACEMENT ", false},
        {&A2spd::BFVOLPOS, 0.01f, "    BEACH FILL VOLUME PLACEMENT ", true},
        {&A2spd::BFVOLNEG, -0.0025f, "    BEACH EXCAVATION VOLUME REMOVAL ", false},
        {&A2spd::BFVOLNEG, -0.01f, "    BEACH EXCAVATION VOLUME REMOVAL ", true},
        {&A2spd::BPVOLPOS, 0.0025f, "    BYPASS SOURCE VOLUME PLACEMENT ", false},
        {&A2spd::BPVOLPOS, 0.01f, "    BYPASS SOURCE VOLUME PLACEMENT ", true},
        {&A2spd::BPVOLNEG, -0.0025f, "    BYPASS SINK VOLUME REMOVAL ", false},
        {&A2spd::BPVOLNEG, -0.01f, "    BYPASS SINK VOLUME REMOVAL ", true},
        {&A2spd::BGVOLNEG, -0.0025f, "    BURIED GROIN VOLUME REMOVAL ", false},
        {&A2spd::BGVOLNEG, -0.01f, "    BURIED GROIN VOLUME REMOVAL ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.head) + std::to_string(c.per_cell));
        fresh();
        cell(1, 30);
        (a2spd.*c.volumes)(4) = c.per_cell;
        (a2spd.*c.volumes)(5) = c.per_cell;
        const Lines out = report();
        const Lines block = slice(out, kCellHead, 3);
        if (!c.printed) {
            EXPECT_EQ(out.size(), kCellHead);
            continue;
        }
        ASSERT_EQ(block.size(), 3u);
        std::string head(" ");
        head.append(c.head).append("(M3):");
        EXPECT_EQ(block[0].rfind(head, 0), 0u) << block[0];
        double v = 0.0;
        ASSERT_TRUE(number(tokens_of(block[0]).back().text, v));
        EXPECT_NEAR(v, 2.0 * c.per_cell, 1e-9);
        ASSERT_TRUE(number(tokens_of(block[1]).back().text, v));
        EXPECT_NEAR(v, c.per_cell, 1e-9);
        EXPECT_EQ(block[2], "");
    }
}

// Budget cells against an inlet on cells 10 to 20.
TEST_F(BudgetReport, BudgetCellAgainstAnInlet) {
    enum Kind { Holds, Adjacent, Part, Apart };
    struct Case {
        i32 first, last;
        Kind kind;
    };
    const Case cases[] = {{5, 25, Holds}, {10, 20, Holds},  {5, 9, Adjacent}, {21, 30, Adjacent},
                          {12, 30, Part}, {5, 15, Part},    {20, 30, Apart},  {5, 10, Apart},
                          {1, 4, Apart},  {25, 5, Apart}};
    const Lines note = {line("    INLET VOLUME CONTRIBUTION ", "NOT INCLUDED IN CALCULATION"), ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        fresh();
        inlet(10, 20, "Shark Pass");
        cell(c.first, c.last);
        Lines expected;
        switch (c.kind) {
            case Holds: expected = inlet_block("Shark Pass"); break;
            case Adjacent:
                expected = joined({{line("    WARNING: VOXA CELL ", 1),
                                    line("    IS ADJACENT TO BOUNDARY OF INLET: ", "Shark Pass")},
                                   note});
                break;
            case Part:
                expected =
                    joined({{line("    WARNING: VOXA CELL ", 1, " ONLY ", "CONTAINS PART OF INLET: ", "Shark Pass")},
                            note});
                break;
            case Apart: break;
        }
        const Lines out = report();
        expect_lines(slice(out, kCellHead, out.size()), expected);
    }
}

// The inlet's volumes are the inlet's own: two budget cells that hold it print
// them alike, and neither adds them to its own volume change.
TEST_F(BudgetReport, TwoBudgetCellsOverOneInletPrintItTwice) {
    inlet(10, 20, "Shark Pass");
    cell(5, 25);
    cell(1, 30);
    a2spd.VOLCCELL(15) = 40.0f;
    const Lines out = report();
    const Lines volume = {line("    VOLUME CHANGE (", "M3", "):             ", "     ", 40.0)};
    expect_lines(slice(out, 10, 1), volume);
    expect_lines(slice(out, kCellHead, 10), inlet_block("Shark Pass"));
    expect_lines(slice(out, kCellHead + 10 + 4, 1), volume);
    expect_lines(slice(out, kCellHead + 10 + 7, 10), inlet_block("Shark Pass"));
    EXPECT_EQ(out.size(), kCellHead + 10 + 7 + 10);
}

// A flux arrow's walls against the boundary walls S and E + 1 of inlets:
// blocks come inlet by inlet, the first wall before the second.
TEST_F(BudgetReport, FluxArrowOnInletBoundaryWalls) {
    struct Case {
        i32 w1, w2;
        bool second_inlet;  // a second inlet on cells 21 to 25
        Lines blocks;
    };
    const std::string a = "Shark Pass", b = "Eel Cut";
    const Case cases[] = {
        {10, 21, false, joined({left_boundary(a, 10), right_boundary(a, 21)})},
        {21, 10, false, joined({right_boundary(a, 21), left_boundary(a, 10)})},
        {9, 22, false, {}},
        {11, 20, false, {}},
        {21, 26, true, joined({right_boundary(a, 21), left_boundary(b, 21), right_boundary(b, 26)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w1) + "-" + std::to_string(c.w2));
        fresh();
        inlet(10, 20, a);
        if (c.second_inlet) inlet(21, 25, b);
        arrow(c.w1, c.w2);
        const Lines out = report();
        // Opening, arrow head and its two wall blocks come first.
        expect_lines(slice(out, 6 + 5 + 12, out.size()), c.blocks);
    }
}

// In a customary run the labels read CY and cubic metres become cubic yards;
// the flux arrows' transport volumes are already in the output unit.
TEST_F(BudgetReport, CustomaryRunPrintsCubicYards) {
    struct Case {
        float fyd;
        const char* unit;
    };
    for (const Case& c : {Case{1.0f, "M3"}, Case{0.9144f, "CY"}}) {
        SCOPED_TRACE(c.unit);
        fresh();
        a2cfg.FYD = c.fyd;
        a2cfg.VOLUN = c.unit;
        const double yd3 = static_cast<double>(c.fyd) * c.fyd * c.fyd;
        cell(1, 2);
        a2spd.VOLCCELL(1) = 1000.0f;
        inlet(10, 20, "Shark Pass");
        arrow(10, 11);
        drv.VRTOTCUM(10) = 500.0f;
        const Lines out = report();
        expect_lines(slice(out, 10, 2),
                     {line("    VOLUME CHANGE (", c.unit, "):             ", "     ", 1000.0 / yd3),
                      line("    AVG. VOLUME CHANGE RATE (", c.unit, "/YR):", "     ", 500.0 / yd3)});
        // Arrow head and first wall's rightward line, after the budget cell.
        expect_lines(slice(out, kCellHead + 5 + 1, 1),
                     {line("        VOLUME TO RIGHT (", c.unit, "):     ", "       ", 500.0f)});
        // The inlet block of the arrow's first wall follows its two wall blocks.
        expect_lines(slice(out, kCellHead + 5 + 12 + 2, 2),
                     {line("        VOL. INTO INLET LEFT TO RIGHT ", "(", c.unit, "):", static_cast<float>(800.0 / yd3)),
                      line("        VOL. FROM INLET RIGHT TO LEFT ", "(", c.unit, "):",
                           static_cast<float>(-300.0 / yd3))});
    }
}

// A realisation that stopped early averages over the hours of the steps
// made before the step of the stop, here the first of its two years: the
// rate is the volume.
TEST_F(BudgetReport, AStoppedRunAveragesOverTheHoursItsStepsCovered) {
    cell(5, 7);
    a2spd.VOLCCELL(6) = 30.0f;
    a2err.IERR = 1;
    drv.STEPSTART = Hours::whole(365 * 24);
    drv.NOW = drv.STEPSTART + Hours::whole(3);
    expect_lines(slice(report(), 10, 2),
                 {line("    VOLUME CHANGE (", "M3", "):             ", "     ", 30.0),
                  line("    AVG. VOLUME CHANGE RATE (", "M3", "/YR):", "     ", 30.0)});
}

// A run of no whole day has no averages: they print as 0, the volumes as
// they are, and nothing is infinite or not a number.
TEST_F(BudgetReport, ZeroDaysPrintsZeroAverages) {
    drv.in.NDAYS = 0;
    inlet(10, 20, "Shark Pass");
    cell(5, 25);
    a2spd.VOLCCELL(6) = 30.0f;
    a2spd.BFVOLPOS(6) = 400.0f;
    arrow(10, 21);
    const Lines out = report();
    int averages = 0;
    for (const std::string& l : out) {
        EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
        EXPECT_EQ(l.find("Inf"), std::string::npos) << l;
        // The walls' mean rates come from the steps, not the days.
        if (l.find("AVG.") == std::string::npos || l.find("AVG. RATE TO") != std::string::npos) continue;
        double v = 1.0;
        ASSERT_TRUE(number(tokens_of(l).back().text, v)) << l;
        EXPECT_EQ(v, 0.0) << l;
        ++averages;
    }
    // Volume change, fill, the budget cell's three inlet rates and the two
    // rates of each of the arrow's two inlet blocks.
    EXPECT_EQ(averages, 9);
    expect_lines(slice(out, 10, 1), {line("    VOLUME CHANGE (", "M3", "):             ", "     ", 30.0)});
}

// Budget cells must lie within cells 1..N and flux arrows within walls
// 1..N+1; the first that does not stops the set-up with lines naming it.
TEST(BudgetLists, OutsideTheGridStopsTheSetUp) {
    struct Case {
        i32 v1, v2, q1, q2;
        std::vector<std::string> print;  // empty: accepted
        std::string summary;
    };
    const std::string cells_fix = " PLEASE CORRECT \"IVOXAV1\" OR \"IVOXAV2\" IN YOUR .cfg FILE.";
    const std::string walls_fix = " PLEASE CORRECT \"IVOXAQ1\" OR \"IVOXAQ2\" IN YOUR .cfg FILE.";
    const std::string cell_stop = "ERROR. Budget cell outside calculation grid.";
    const std::string wall_stop = "ERROR. Flux arrow outside calculation grid.";
    const Case cases[] = {
        {1, 30, 1, 31, {}, ""},
        {30, 1, 31, 1, {}, ""},
        {0, 5, 1, 31, {" ERROR. VOXA CELL 2 FROM GRID CELL 0 TO 5 LIES OUTSIDE GRID CELLS 1 TO 30.", cells_fix}, cell_stop},
        {5, 31, 1, 31, {" ERROR. VOXA CELL 2 FROM GRID CELL 5 TO 31 LIES OUTSIDE GRID CELLS 1 TO 30.", cells_fix},
         cell_stop},
        {-4000, 5, 1, 31, {" ERROR. VOXA CELL 2 FROM GRID CELL -4000 TO 5 LIES OUTSIDE GRID CELLS 1 TO 30.", cells_fix},
         cell_stop},
        {1, 30, 0, 5, {" ERROR. VOXA FLUX ARROW 2 AT CELL-WALLS 0 AND 5 LIES OUTSIDE CELL-WALLS 1 TO 31.", walls_fix},
         wall_stop},
        {1, 30, 5, 32, {" ERROR. VOXA FLUX ARROW 2 AT CELL-WALLS 5 AND 32 LIES OUTSIDE CELL-WALLS 1 TO 31.", walls_fix},
         wall_stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        testing::ScratchDir dir;
        const auto r = testing::run_in_child([&] {
            set_release(Release::Full);
            reset_state();
            reset_driver_state();
            a2cfg.U_PRT = 2;
            textio::open_unit(textio::Role::Print, 2, "setup.prt");
            a2spd.NX = 30;
            auto& b = drv.in.budget;
            b.NVOXAV = 2;
            b.IVOXAV1(1) = 3;
            b.IVOXAV2(1) = 4;
            b.IVOXAV1(2) = c.v1;
            b.IVOXAV2(2) = c.v2;
            b.NVOXAQ = 2;
            b.IVOXAQ1(1) = 3;
            b.IVOXAQ2(1) = 4;
            b.IVOXAQ1(2) = c.q1;
            b.IVOXAQ2(2) = c.q2;
            check_budget_lists();
            textio::close_all();
        });
        if (c.print.empty()) {
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_EQ(dir.read("setup.prt"), "");
            continue;
        }
        EXPECT_EQ(r.exit_code, 1);
        std::string summary = "ERROR: " + c.summary;
        summary.resize(80, ' ');
        std::string print;
        for (const std::string& l : c.print) print += line(l) + "\n";
        EXPECT_EQ(dir.read("setup.prt"), print + summary + "\n");
        EXPECT_EQ(r.out, print + summary + "\n");
    }
}

}  // namespace
}  // namespace shorvex

namespace shorvex {
namespace {

// The value at the end of the first print-file line that starts with `label`.
double value_after(const Lines& lines, std::string_view label, int occurrence = 1) {
    for (const std::string& l : lines) {
        if (l.rfind(label, 0) != 0 || --occurrence > 0) continue;
        double v = 0.0;
        EXPECT_TRUE(number(tokens_of(l).back().text, v)) << l;
        return v;
    }
    ADD_FAILURE() << "no line " << label;
    return 0.0;
}

// A whole run of a beach fill under waves that swing from side to side: the
// sand a budget cell gains is the fill placed in it plus what crossed its two
// end walls, which a flux arrow on those walls reports.
TEST(BudgetReportRun, BudgetCellBalancesFillAndWallTransport) {
    testing::ScratchDir dir;
    std::string shoreline = "Straight beach\nPositions in metres\n20 cells\n----\n";
    for (int row = 0; row < 2; ++row) shoreline += "50 50 50 50 50 50 50 50 50 50\n";
    dir.write("b.shi", shoreline);
    std::string waves;
    for (int day = 1; day <= 31; ++day) {
        for (int hour = 0; hour < 24; hour += 3) {
            char rec[64];
            const double t = ((day - 1) * 24 + hour) / 24.0;
            std::snprintf(rec, sizeof rec, "201001%02d %02d00 1.20 7.0 %.1f\n", day, hour, 15.0 * std::sin(t / 3.0));
            waves += rec;
        }
    }
    waves += "20100201 0000 1.20 7.0 0.0\n";
    dir.write("b.wav", waves);
    dir.write("b.cfg",
              "SHORVEX:\nTITLE: Budget balance\nINIFILE: b.shi\nPRFILE: b.prt\nNUMWAVES: 1\n"
              "WAVEID: 10 8.0 249 b.wav\nNX: 20\nDX: 25\nSIMDATS: 20100101\nSIMDATE: 20100201\nDT: 1\n"
              "DTSAVE: 24\nK1: 0.6\nK2: 0.3\nSHVUNITS: (m)\nD50: 0.3\nBERMHT: 2.0\nDCLOS: 8.0\n"
              "BFDATS: 20100105\nBFDATE: 20100115\nIBFS: 8\nIBFE: 12\nYADD: 20.0\n"
              "IVOXAV1: 6\nIVOXAV2: 14\nIVOXAQ1: 6\nIVOXAQ2: 15\n");
    const auto r = testing::run_in_child([] {
        set_release(Release::V1);
        const char* argv[] = {"shorvex_v1", "b.cfg"};
        std::exit(run_model(2, argv));
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const Lines out = lines_of(dir.read("b.prt"));
    const double change = value_after(out, "     VOLUME CHANGE (M3):");
    const double fill = value_after(out, "     BEACH FILL VOLUME PLACEMENT (M3):");
    const double right_in = value_after(out, "         VOLUME TO RIGHT (M3):", 1);
    const double left_in = value_after(out, "         VOLUME TO LEFT  (M3):", 1);
    const double right_out = value_after(out, "         VOLUME TO RIGHT (M3):", 2);
    const double left_out = value_after(out, "         VOLUME TO LEFT (M3):", 1);
    // About five fill cells 20 m wider over 25 m and 10 m of profile (the
    // schedule spreads it over whole steps).
    EXPECT_NEAR(fill, 5 * 20.0 * 25.0 * 10.0, 250.0);
    // Sand moved both ways at both walls.
    EXPECT_GT(right_in, 1.0);
    EXPECT_LT(left_in, -1.0);
    EXPECT_GT(right_out, 1.0);
    EXPECT_LT(left_out, -1.0);
    // Within the single-precision sums and the 0.1 mm cut of each cell.
    EXPECT_NEAR(change, fill + (right_in + left_in) - (right_out + left_out), 0.1);
    // January is 31 days of 365.
    EXPECT_NEAR(value_after(out, "     AVG. VOLUME CHANGE RATE (M3/YR):"), change * 365.0 / 31.0, 1e-6 * std::fabs(change));
}

}  // namespace
}  // namespace shorvex

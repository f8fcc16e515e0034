// The wave windows between structure tips: their transmission values, the
// rewritten tip list, the merged-tip flags and the processing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child.hpp"
#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

// Each test starts from the full model's fresh state, with the release reset again on teardown.
class Window : public testing::WaveTest {};

// Walls -1 and -2 with distance 0 serve as the sentinels at the two ends of a tip list.
struct Tip {
    i32 wall;
    r32 y;  // offshore distance; 0 for a sentinel
};

// A tip's depth follows from its distance, so that the depths can be seen to
// move with their tips.
r32 depth_of(r32 y) { return y == 0.0f ? 0.0f : 0.5f + y / 20.0f; }

// The arrays WINDOW reads and rewrites in place, indexed from 1. TRANDB goes in with one
// coefficient per breakwater, in list order, and comes out with one value per window: 1 for open,
// -1 for a groin, else the breakwater's coefficient.
struct Windows {
    Arr<i32, MAXTIP> IXTP;
    Arr<r32, MAXTIP> YTP, DTP;
    Arr<r32, 1000> TRANDB;
    i32 NTP = 0, NEW = 0, NOEW = 0;
    Arr<i32, MAXWINDOW> IWIND, IOWIND;
    Arr<i32, MAXWALL> LAS;
};

// Tips are appended in order, so NTP ends as the count given. DTP is filled from depth_of, so the
// check after WINDOW can tell whether each depth stayed with its tip when the list was rewritten.
std::unique_ptr<Windows> make_windows(const std::vector<Tip>& tips, const std::vector<r32>& coefficients) {
    auto w = std::make_unique<Windows>();
    for (const Tip& t : tips) {
        ++w->NTP;
        w->IXTP(w->NTP) = t.wall;
        w->YTP(w->NTP) = t.y;
        w->DTP(w->NTP) = depth_of(t.y);
    }
    for (std::size_t k = 0; k < coefficients.size(); ++k) w->TRANDB(static_cast<int>(k) + 1) = coefficients[k];
    return w;
}

// WINDOW rewrites NEW, NOEW, NTP, the tip arrays, IWIND, IOWIND and LAS; only the arrays for walls
// up to N + 1 are checked.
void run(Windows& w, i32 N) {
    WINDOW(N, w.NEW, w.IXTP, w.YTP, w.DTP, w.TRANDB, w.NOEW, w.NTP, w.IWIND, w.IOWIND, w.LAS);
}

// n distinct tips on walls 2..n+1 between the sentinels: open and breakwater
// windows by turns, n + 1 windows in all.
std::vector<Tip> distinct_tips(int n) {
    // For n = 3 the walls are -1, 2, 3, 4, -2. That is five tips on distinct walls, giving four
    // windows between consecutive tips.
    std::vector<Tip> tips{{-1, 0.0f}};
    for (int i = 1; i <= n; ++i) tips.push_back({i + 1, 100.0f});
    tips.push_back({-2, 0.0f});
    return tips;
}

// In the cases, IWIND lists every window, with windows of a partial coefficient moved to the end
// in alongshore order. IOWIND lists the same order without groin and closed windows (0.01) and is
// padded with 0. NOEW is its count.
TEST_F(Window, CutsTheCoastBetweenTips) {
    struct Case {
        const char* what;
        i32 N;
        std::vector<Tip> tips;
        std::vector<r32> coefficients;
        std::vector<r32> windows;  // transmission of windows 1..NEW
        i32 NOEW;
        std::vector<i32> IWIND, IOWIND;
        std::vector<i32> walls;   // the tip list afterwards
        std::vector<i32> merged;  // walls with LAS = 1
    };
    // Each case: the list and coefficients; the windows, NOEW, IWIND and
    // IOWIND; the list afterwards and the merged walls.
    // clang-format off
    const Case cases[] = {
        {"worked example: breakwater 10-21, groin at 30", 40,
         {{-1, 0}, {10, 200}, {21, 200}, {30, 150}, {30, 150}, {-2, 0}}, {0.4f},
         {1.0f, 0.4f, 1.0f, -1.0f, 1.0f}, 4, {1, 3, 4, 5, 2}, {1, 3, 5, 2, 0},
         {-1, 10, 21, 30, 30, -2}, {}},
        {"no structures", 20,
         {{-1, 0}, {-2, 0}}, {},
         {1.0f}, 1, {1}, {1},
         {-1, -2}, {}},
        {"groin on wall 1", 20,
         {{1, 100}, {-2, 0}}, {},
         {-1.0f, 1.0f}, 1, {1, 2}, {2, 0},
         {1, 1, -2}, {}},
        {"groin on wall N+1", 20,
         {{-1, 0}, {21, 100}}, {},
         {1.0f, -1.0f}, 1, {1, 2}, {1, 0},
         {-1, 21, 21}, {}},
        {"interior groin and a groin on wall N+1", 20,
         {{-1, 0}, {5, 80}, {5, 80}, {21, 100}}, {},
         {1.0f, -1.0f, 1.0f, -1.0f}, 2, {1, 2, 3, 4}, {1, 3, 0, 0},
         {-1, 5, 5, 21, 21}, {}},
        {"breakwater ending on the groin at wall N+1", 20,
         {{-1, 0}, {15, 200}, {21, 200}, {21, 200}}, {0.3f},
         {1.0f, 0.3f, -1.0f}, 2, {1, 3, 2}, {1, 2, 0},
         {-1, 15, 21, 21}, {21}},
        {"breakwater whose right end is on an interior groin", 20,
         {{-1, 0}, {5, 150}, {10, 150}, {10, 150}, {10, 150}, {-2, 0}}, {0.4f},
         {1.0f, 0.4f, -1.0f, 1.0f}, 3, {1, 3, 4, 2}, {1, 4, 2, 0},
         {-1, 5, 10, 10, -2}, {10}},
        {"breakwater whose left end is on an interior groin", 20,
         {{-1, 0}, {10, 150}, {10, 150}, {10, 150}, {15, 150}, {-2, 0}}, {0.4f},
         {1.0f, -1.0f, 0.4f, 1.0f}, 3, {1, 2, 4, 3}, {1, 4, 3, 0},
         {-1, 10, 10, 15, -2}, {10}},
        {"two breakwaters sharing an end", 20,
         {{-1, 0}, {5, 150}, {10, 150}, {10, 150}, {15, 150}, {-2, 0}}, {0.3f, 0.6f},
         {1.0f, 0.3f, 0.6f, 1.0f}, 4, {1, 4, 2, 3}, {1, 4, 2, 3},
         {-1, 5, 10, 15, -2}, {10}},
        {"two breakwater ends on one wall at different distances", 20,
         {{-1, 0}, {5, 150}, {10, 150}, {10, 180}, {15, 180}, {-2, 0}}, {0.3f, 0.6f},
         {1.0f, 0.3f, 1.0f, 0.6f, 1.0f}, 5, {1, 3, 5, 2, 4}, {1, 3, 5, 2, 4},
         {-1, 5, 10, 10, 15, -2}, {}},
        {"coefficient 0.999: open, not partial", 20,
         {{-1, 0}, {5, 100}, {10, 100}, {-2, 0}}, {0.999f},
         {1.0f, 0.999f, 1.0f}, 3, {1, 2, 3}, {1, 2, 3},
         {-1, 5, 10, -2}, {}},
        {"coefficient 0.01: closed, keeps its place", 20,
         {{-1, 0}, {5, 100}, {10, 100}, {-2, 0}}, {0.01f},
         {1.0f, 0.01f, 1.0f}, 2, {1, 2, 3}, {1, 3, 0},
         {-1, 5, 10, -2}, {}},
        {"several partial windows last, in alongshore order", 25,
         {{-1, 0}, {3, 100}, {6, 100}, {10, 120}, {10, 120}, {12, 100}, {15, 100}, {17, 90}, {19, 90}, {-2, 0}},
         {0.5f, 0.999f, 0.2f},
         {1.0f, 0.5f, 1.0f, -1.0f, 1.0f, 0.999f, 1.0f, 0.2f, 1.0f}, 8,
         {1, 3, 4, 5, 6, 7, 9, 2, 8}, {1, 3, 5, 6, 7, 9, 2, 8, 0},
         {-1, 3, 6, 10, 10, 12, 15, 17, 19, -2}, {}},
        {"computed transmission: every breakwater at 0.5", 25,
         {{-1, 0}, {3, 100}, {6, 100}, {10, 120}, {10, 120}, {12, 100}, {15, 100}, {-2, 0}}, {0.5f, 0.5f},
         {1.0f, 0.5f, 1.0f, -1.0f, 1.0f, 0.5f, 1.0f}, 6, {1, 3, 4, 5, 7, 2, 6}, {1, 3, 5, 7, 2, 6, 0},
         {-1, 3, 6, 10, 10, 12, 15, -2}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = make_windows(c.tips, c.coefficients);
        run(*w, c.N);
        // Each window lies between two consecutive tips of the rewritten list, so the tip count
        // must be one more than the window count.
        ASSERT_EQ(w->NEW, static_cast<i32>(c.windows.size()));
        ASSERT_EQ(w->NTP, w->NEW + 1);
        EXPECT_EQ(w->NOEW, c.NOEW);
        for (int k = 1; k <= w->NEW; ++k) {
            const auto at = static_cast<std::size_t>(k - 1);
            EXPECT_EQ(w->TRANDB(k), c.windows[at]) << "window " << k;
            EXPECT_EQ(w->IWIND(k), c.IWIND[at]) << "IWIND " << k;
            EXPECT_EQ(w->IOWIND(k), c.IOWIND[at]) << "IOWIND " << k;
        }
        for (int k = 1; k <= w->NTP; ++k) {
            EXPECT_EQ(w->IXTP(k), c.walls[static_cast<std::size_t>(k - 1)]) << "tip " << k;
            // A dropped or doubled tip must carry its own depth, not a neighbour's.
            EXPECT_EQ(w->DTP(k), depth_of(w->YTP(k))) << "tip " << k;
        }
        // LAS is checked on every wall, so a flag set on a wall outside the merged list fails too.
        for (int wall = 1; wall <= c.N + 1; ++wall) {
            const bool merged = std::find(c.merged.begin(), c.merged.end(), wall) != c.merged.end();
            EXPECT_EQ(w->LAS(wall), merged ? 1 : 0) << "wall " << wall;
        }
    }
}

// 502 tips on distinct walls give 501 windows, alternating open (odd) and breakwater (even). The
// 250 coefficients fill the even ones. Since none is a groin or closed, NOEW equals NEW, and the
// odd windows come before the even ones in IWIND.
TEST_F(Window, HoldsFiveHundredAndOneWindows) {
    // 500 tips: 251 open windows and 250 breakwater windows, the latter last.
    auto w = make_windows(distinct_tips(500), std::vector<r32>(250, 0.5f));
    run(*w, 1000);
    ASSERT_EQ(w->NEW, MAXWINDOW);
    EXPECT_EQ(w->NOEW, MAXWINDOW);
    for (int j = 1; j <= 251; ++j) EXPECT_EQ(w->IWIND(j), 2 * j - 1) << j;
    for (int j = 1; j <= 250; ++j) EXPECT_EQ(w->IWIND(251 + j), 2 * j) << j;
}

TEST_F(Window, ListsBeyondItsReachStopTheRun) {
    struct Case {
        const char* what;
        std::vector<Tip> tips;
        const char* summary;
    };
    // distinct_tips(MAXTIP - 2) already fills MAXTIP entries. The groin on wall 1 that replaces
    // the first sentinel is doubled, as in the single-groin case, which needs one entry more.
    std::vector<Tip> full_with_groin_on_wall_1 = distinct_tips(MAXTIP - 2);
    full_with_groin_on_wall_1.front() = {1, 100.0f};
    const Case cases[] = {
        {"502 windows", distinct_tips(501), "ERROR. Too many wave windows."},
        {"a full list whose groin on wall 1 must stand twice", full_with_groin_on_wall_1,
         "ERROR. Too many structure tips."},
        {"a list that begins beyond wall 1", {{2, 100.0f}, {-2, 0.0f}}, "ERROR. Invalid structure tip list."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The child writes run.prt the same way PrintFile does, and this folder is where it is
        // read back after the child has ended.
        testing::ScratchDir dir;
        // WINDOW ends the run on these lists, so it runs in a child process whose exit status and
        // console output can be inspected.
        const auto r = testing::run_in_child([&] {
            a2cfg.U_PRT = 2;
            textio::open_unit(textio::Role::Print, 2, "run.prt");
            // 500 coefficients and N = 3000 keep the stop on the tip list itself, not on a
            // shortage of coefficients or walls.
            auto w = make_windows(c.tips, std::vector<r32>(500, 0.5f));
            run(*w, 3000);
        });
        EXPECT_EQ(r.exit_code, 1);
        // The closing line is "ERROR: " and the summary, padded with blanks to 80 characters.
        std::string line = "ERROR: " + std::string(c.summary);
        line.resize(80, ' ');
        // The lines that say why on the console too, where a refused run
        // leaves them.
        const std::string said = dir.read("run.prt");
        EXPECT_TRUE(said.starts_with("  ERROR. ")) << said;
        EXPECT_TRUE(said.ends_with(line + "\n")) << said;
        // The console receives exactly the same lines as the print file.
        EXPECT_EQ(r.out, said);
    }
}

}  // namespace
}  // namespace shorvex

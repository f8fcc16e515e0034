// Reference depths per wall from evenly spaced wave stations.
#include <gtest/gtest.h>

#include <vector>

#include "input/forcing.hpp"

namespace shorvex {
namespace {

class StationDepths : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        a2xrw.WMDEP.fill(0.0f);
        DRF.fill(-1.0f);  // walls never written keep this
    }
    void stations(std::initializer_list<r32> depths) {
        int k = 0;
        for (r32 d : depths) a2xrw.WMDEP(++k) = d;
    }
    void expect_walls(const std::vector<r32>& walls, const char* what) {
        for (std::size_t i = 0; i < walls.size(); ++i) {
            EXPECT_EQ(DRF(static_cast<int>(i + 1)), walls[i]) << what << " wall " << i + 1;
        }
        EXPECT_EQ(DRF(static_cast<int>(walls.size() + 1)), -1.0f) << what << ": nothing past wall N+1";
    }
    WallArray DRF{};
};

TEST_F(StationDepths, StationsEveryFourWalls) {
    // D1 = 4, D2 = 8, D3 = 16: walls 1, 2 take D1, walls 3 to 6 go in quarters
    // to D2, walls 7 to 10 to D3, and wall 11 keeps D3.
    stations({4.0f, 8.0f, 16.0f});
    DEPIN(DRF, 0, 1, 3, 4, 10, 1.0f);
    expect_walls({4.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 16.0f}, "IS 1");
}

TEST_F(StationDepths, WallOneInsideTheFirstInterval) {
    struct Case {
        const char* what;
        int is, lstop, spacing, ncell;
        std::vector<r32> walls;
    };
    const Case cases[] = {
        // IS at S/2: still the lead-in of S/2 walls
        {"IS 2 of 4", 2, 3, 4, 9, {4.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f}},
        // IS above S/2: no lead-in, the first interval starts at M = IS - S/2.
        {"IS 4 of 4", 4, 3, 4, 6, {6.0f, 7.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f}},
        {"IS 3 of 4", 3, 3, 4, 7, {5.0f, 6.0f, 7.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f}},
        // every wall after the first takes the next station
        {"spacing 1", 1, 3, 1, 4, {4.0f, 8.0f, 16.0f, 16.0f, 16.0f}},
        // a single station covers every wall
        {"one station", 1, 1, 4, 5, {4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f}},
        {"one station, IS 3", 3, 1, 4, 5, {4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f}},
        // intervals reaching past wall N+1 are not written
        {"grid shorter than the stations", 1, 3, 4, 2, {4.0f, 4.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SetUp();
        stations({4.0f, 8.0f, 16.0f});
        DEPIN(DRF, 0, c.is, c.lstop, c.spacing, c.ncell, 1.0f);
        expect_walls(c.walls, c.what);
    }
}

TEST_F(StationDepths, DepthsAreConvertedWithTheLengthFactor) {
    stations({10.0f, 20.0f});
    DEPIN(DRF, 0, 1, 2, 1, 2, 0.3048f);
    expect_walls({10.0f * 0.3048f, 20.0f * 0.3048f, 20.0f * 0.3048f}, "feet");
}

}  // namespace
}  // namespace shorvex

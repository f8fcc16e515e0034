// The straight beach on which the tests of structures in the time loop place
// their groins and breakwaters.
#pragma once

#include <string>

#include "tests/driver/driver_harness.hpp"

namespace shorvex::testing {

// 40 cells of 20 m, the shoreline 100 m from the baseline.
constexpr int kBeachCells = 40;
// The wall in the middle of the beach: 20 walls on either side.
constexpr int kMiddleWall = 21;

// The configuration of that beach (3-hour steps for one day) with `lines`.
std::string beach_config(const std::string& lines, int cells = kBeachCells);
// Its shoreline file and a constant wave of 1 m and 8 s from `degrees`
// (positive angles drive sand towards higher cells).
Files beach_files(double degrees, int cells = kBeachCells);

// The configuration lines of a groin on `wall` whose tip lies `tip` metres
// from the baseline.
std::string diffracting_groin(int wall, double tip, double depth = 3.0, double permeability = 0.0);
std::string nondiffracting_groin(int wall, double tip, double permeability = 0.0);
// A detached breakwater from `first` to `second` wall (cells first..second-1)
// whose ends lie `distance` metres from the baseline in water `depth` deep;
// `transmission` holds its transmission lines.
std::string breakwater(int first, int second, double distance, double depth, const std::string& transmission);

// Runs the set-up of the realisation and makes it ready for its time loop;
// false (with a test failure) when the set-up did not get through.
bool start_loop(Realisation& real);

}  // namespace shorvex::testing

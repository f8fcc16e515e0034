/*
 * Builds the text and files for a straight test beach. beach_config adds 20 m cells to
 * driver_config's lines. beach_files pairs a shoreline at 100 with a one-line wave of height,
 * period and angle. The groin and breakwater helpers turn their arguments into keyed configuration
 * lines, each ending in a newline so they can be concatenated. start_loop runs set-up to the
 * Tables phase and then enters the time loop.
 */
#include "tests/driver/structures_beach.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/driver/loop_steps.hpp"

namespace shorvex::testing {

namespace {
// Default stream formatting keeps six significant digits and drops trailing zeros, so 300.0 is
// written as 300.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

std::string beach_config(const std::string& lines, int cells) { return driver_config(cells, "DX: 20\n" + lines); }

Files beach_files(double degrees, int cells) {
    return {{"beach.shi", cell_file(cells, 100.0)}, {"beach.wav", "1.0 8.0 " + number(degrees) + "\n"}};
}

std::string diffracting_groin(int wall, double tip, double depth, double permeability) {
    return "IXDG: " + std::to_string(wall) + "\nYDG: " + number(tip) + "\nDDG: " + number(depth) +
           "\nPDG: " + number(permeability) + "\n";
}

std::string nondiffracting_groin(int wall, double tip, double permeability) {
    return "IXNDG: " + std::to_string(wall) + "\nYNDG: " + number(tip) + "\nPNDG: " + number(permeability) + "\n";
}

// Both ends get the same distance and depth; transmission is appended verbatim.
std::string breakwater(int first, int second, double distance, double depth, const std::string& transmission) {
    return "DBI1: " + std::to_string(first) + "\nDBY1: " + number(distance) + "\nDBDEP1: " + number(depth) +
           "\nDBI2: " + std::to_string(second) + "\nDBY2: " + number(distance) + "\nDBDEP2: " + number(depth) +
           "\n" + transmission;
}

bool start_loop(Realisation& real) {
    const bool ok = real.to(Phase::Tables);
    EXPECT_TRUE(ok) << real.console();
    enter_time_loop();
    return ok;
}

}  // namespace shorvex::testing

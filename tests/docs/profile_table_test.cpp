// The table of the beach profile in docs/configuration.md ("The depth at a
// groin's tip") states the factor A that the programs take for a grain size
// and the depths it gives: every value must be the programs' own, to the
// decimals the table shows, so that the table fails here when either the
// rule or the document changes.  Its rows at 0.4, 10 and 40 mm lie on the
// bounds of the rule's pieces and hold each bound to the piece the document
// gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/setup.hpp"
#include "shoreline/surf_zone.hpp"

namespace shorvex {
namespace {

// The cells of a table row "| a | b | c |", trimmed.
std::vector<std::string> cells_of(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The number at the start of a cell ("25 m seaward" gives 25), and the count
// of its decimals.
double number_of(const std::string& cell, int* decimals = nullptr) {
    std::size_t used = 0;
    const double value = std::stod(cell, &used);
    if (decimals != nullptr) {
        const std::string text = cell.substr(0, used);
        const auto dot = text.find('.');
        *decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    }
    return value;
}

struct ProfileTable {
    std::vector<double> distances;          // of the depth columns, in metres
    std::vector<std::vector<std::string>> rows;
};

// The table whose header row starts with "| `D50` (mm) | A".
ProfileTable profile_table() {
    std::ifstream doc(SHORVEX_SOURCE_DIR "/docs/configuration.md");
    ProfileTable t;
    std::string line;
    bool in_table = false;
    while (std::getline(doc, line)) {
        if (line.starts_with("| `D50` (mm) | A")) {
            in_table = true;
            const auto header = cells_of(line);
            for (std::size_t c = 2; c < header.size(); ++c) {
                const auto digit = header[c].find_first_of("0123456789");
                t.distances.push_back(number_of(header[c].substr(digit)));
            }
            continue;
        }
        if (!in_table) continue;
        if (!line.starts_with("|")) break;
        if (line.starts_with("|---")) continue;
        t.rows.push_back(cells_of(line));
    }
    return t;
}

// Half a unit of the last decimal shown, and a little for the binary form of
// the decimal.
double rounding(int decimals) { return 0.5 * std::pow(10.0, -decimals) + 1e-9; }

TEST(ProfileTable, StatesTheFactorAndTheDepthsTheProgramsUse) {
    const ProfileTable t = profile_table();
    ASSERT_FALSE(t.rows.empty()) << "no profile table in docs/configuration.md";
    ASSERT_EQ(t.distances, (std::vector<double>{25.0, 50.0, 100.0, 200.0}));
    for (const auto& row : t.rows) {
        ASSERT_EQ(row.size(), 2 + t.distances.size()) << row[0];
        const r32 d50 = static_cast<r32>(number_of(row[0]));
        const r32 A = profile_factor(d50);
        int decimals = 0;
        const double stated_a = number_of(row[1], &decimals);
        EXPECT_EQ(decimals, 4) << "D50 " << row[0];
        EXPECT_NEAR(stated_a, A, rounding(decimals)) << "A for D50 " << row[0];
        for (std::size_t c = 0; c < t.distances.size(); ++c) {
            const double depth = profile_depth(A, static_cast<r32>(t.distances[c]));
            const double stated = number_of(row[2 + c], &decimals);
            EXPECT_EQ(decimals, 2) << "D50 " << row[0] << ", " << t.distances[c] << " m";
            EXPECT_NEAR(stated, depth, rounding(decimals)) << "D50 " << row[0] << ", " << t.distances[c] << " m";
        }
    }
}

}  // namespace
}  // namespace shorvex

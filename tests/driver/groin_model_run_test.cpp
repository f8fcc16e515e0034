// The groin permeability model of the control file in whole runs: it takes
// the place of the configured permeability of every groin, from the breaking
// height at the groin's wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/driver/full_model_support.hpp"

namespace shorvex {
namespace {

// A diffracting groin on wall 11 of 20, 40 m out of the beach, with the
// configured permeability `p`, under oblique waves for a week.
std::string groin_config(const std::string& p) {
    return testing::driver_config(20, "SIMDATE: 20000108\nIXDG: 11\nYDG: 140\nDDG: 2.5\nPDG: " + p + "\n");
}

// What a run leaves in the shoreline, volume-change and transport files:
// the records of each, in order.
using Records = std::vector<std::vector<double>>;
struct Results {
    Records slo, vcc, qtr;
};

Records records_of(const std::string& name) {
    Records out;
    for (const auto& b : testing::result_blocks(testing::read_file(name))) {
        for (const std::string& rec : b.lines) out.push_back(testing::record_values(rec));
    }
    return out;
}

Results results(const std::string& config, const std::string& control) {
    testing::ScratchDir dir;
    testing::Files files = testing::beach_files(20);
    files["beach.wav"] = "1.0 8.0 10.0\n";
    const auto run = testing::run_full(config, files, "TURNOFF_MONTECARLO T\n" + control);
    EXPECT_EQ(run.exit_code, 0) << run.console;
    return {records_of("beach.slo"), records_of("beach.vcc"), records_of("beach.qtr")};
}

// The largest difference between two runs' records, relative to `scale`
// plus the size of the value where `relative` is set.
double largest_difference(const Records& a, const Records& b, bool relative) {
    EXPECT_EQ(a.size(), b.size());
    double d = 0.0;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        EXPECT_EQ(a[k].size(), b[k].size());
        for (std::size_t i = 0; i < a[k].size() && i < b[k].size(); ++i) {
            const double diff = std::fabs(a[k][i] - b[k][i]);
            d = std::max(d, relative ? diff / std::max(1.0, std::fabs(b[k][i])) : diff);
        }
    }
    return d;
}

// Breaking waves of about a metre: below the model's lower height its
// groins pass the lowest rate, above its upper height they pass everything;
// either way the configured permeability no longer counts, but for the
// diffraction at the tip in the first step, before the first groin walk has
// set the model's value.
TEST(GroinPermeabilityModel, TakesThePlaceOfTheConfiguredPermeability) {
    struct Row {
        const char* what;
        std::string control;
        std::string same_as;  // the configured permeability that gives the same run without the model
    };
    const Row rows[] = {
        {"waves below the lower height, the lowest rate 0.6", "GROIN_BYPASS_MODEL T\n", "0.6"},
        {"a lowest rate of 0.3", "GROIN_BYPASS_MODEL T\nMIN_PERM_RATE 0.3\n", "0.3"},
        {"waves above the upper height", "GROIN_BYPASS_MODEL T\nMIN_WAVEHEIGHT_PERM 0.01\nMAX_WAVEHEIGHT_PERM 0.02\n",
         "1.0"},
    };
    const Results impermeable = results(groin_config("0.0"), "");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Results modelled = results(groin_config("0.0"), r.control);
        const Results same = results(groin_config(r.same_as), "");
        EXPECT_LE(largest_difference(modelled.slo, same.slo, false), 0.0011);
        EXPECT_LE(largest_difference(modelled.vcc, same.vcc, false), 0.1);
        EXPECT_LE(largest_difference(modelled.qtr, same.qtr, true), 1e-4);
        // Against the impermeable groin the volumes differ by tens of cubic
        // metres.
        EXPECT_GT(largest_difference(modelled.vcc, impermeable.vcc, false), 10.0);
        // With the configured permeability equal to the model's value, the
        // model changes nothing at all.
        const Results matched = results(groin_config(r.same_as), r.control);
        EXPECT_EQ(matched.slo, same.slo);
        EXPECT_EQ(matched.vcc, same.vcc);
        EXPECT_EQ(matched.qtr, same.qtr);
    }
}

}  // namespace
}  // namespace shorvex

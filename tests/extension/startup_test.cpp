// Start-up of the extension: the console report, the converted rates, the
// arrays and their presets, the slope and switch files, the Weibull
// constants, the Monte Carlo modes with their files, and its stops.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/extension/ext_support.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::list_line;

class StartUp : public testing::ControlFileTest {
protected:
    // Start-up with a control file of this content; returns the console lines.
    std::vector<std::string> start(const std::string& control) {
        // The lambda runs in this process, so the globals start-up sets stay readable by the test
        // after start returns.
        return with_control(control, [] { INPUT_WAVEMAKER_PARAMETERS(4001, 4000, kName); });
    }
    // For start-ups that stop the program: the stop ends only the child, and the test reads the
    // child's exit code and console text from the result.
    testing::ChildResult start_in_child(const std::string& control) {
        return with_control_in_child(control, [] { INPUT_WAVEMAKER_PARAMETERS(4001, 4000, kName); });
    }
    // Looks only inside the fixture's scratch directory, which is where the files start-up opens
    // are expected to appear.
    bool exists(const char* name) const { return std::filesystem::exists(dir.path() / name); }
};

// The lines start-up writes after the control-file reader's last one.
std::vector<std::string> after_reader(const std::vector<std::string>& out) {
    // rfind at position 0 is a starts-with test, so the first line beginning with the reader's
    // closing text is the marker.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i].rfind(" Completed reading the data input file", 0) == 0) {
            // The two lines of the cross-shore coefficients follow the reader.
            return std::vector<std::string>(out.begin() + static_cast<long>(std::min(i + 3, out.size())), out.end());
        }
    }
    // Without the marker the result is empty, so a caller's size assertion fails instead of
    // indexing into nothing.
    return {};
}

// The last n lines of a text.
std::vector<std::string> last_lines(const std::string& text, std::size_t n) {
    const std::vector<std::string> lines = testing::lines_of(text);
    // min clamps n, so a text with fewer than n lines comes back whole.
    return std::vector<std::string>(lines.end() - static_cast<long>(std::min(n, lines.size())), lines.end());
}

// Appends the line(s) of one list-directed write.
template <class... T>
void add(std::vector<std::string>& v, const T&... items) {
    // Each line is pushed on its own so that the expected vector lines up with the console lines
    // one for one.
    for (const std::string& l : list_line(items...)) v.push_back(l);
}

TEST_F(StartUp, ReportOfAnEmptyControlFile) {
    // With no keys set, every value below is a preset or is derived from one.
    const std::vector<std::string> out = start("");
    std::vector<std::string> expected;
    add(expected, "Reading the data input file " + kName);
    add(expected, " Using narrow band pdf: Rayleigh Distribution");
    add(expected, 0.0, 0.0, 0.01, 0.0);
    add(expected, "Completed reading the data input file" + kName);
    // Taking the coefficients from U_SKEW keeps this line in step with whatever values it holds.
    add(expected, " Coefficients for QSkV =", U_SKEW.C_BW, U_SKEW.C_SW, U_SKEW.C_BC, U_SKEW.C_SC);
    add(expected, "Constant beachface slope=", 0.01);
    add(expected, "Cross-shore transport is excluded!");
    add(expected, " SLR =", 0.0, " mm/year");
    add(expected, " Subsidence=", 0.0, " mm/year");
    // The ratio is the inverse of the constant slope in the line above: 1 / 0.01 = 100.
    add(expected, " Initial Beachface slope= 1:", 100.0);
    add(expected, " Onshore sed. transport rate Phi=", 0.0);
    add(expected, " ALFA_phi = ", 1.0);
    // The first ALFA_phi line is the value read and the second is the one derived from it, 1.0 /
    // (1 - 0.4) = 1.6666666666666667, which is also the value stored in the line after the report.
    add(expected, " ALFA_phi = ", 1.6666666666666667);
    add(expected, "Cross-shore transport does not move shoreline at left (id=1) boundary");
    // When cross-shore transport does not move the left boundary, the left index is 2; with
    // ADD_XSH_LEFTBC set it is 1, as CrossShoreStateAndSwitchFile checks.
    add(expected, " I_XSH_LEFTBC =", i32{2});
    add(expected, "Monte Carlo Shoreline Simulations = ", i32{1}, " (Shorvex runs)");
    add(expected, " Wave data interval for Monte Carlo =", 1.0f, " (hr)");
    // The whole report is compared, so any added, dropped or reordered line fails here.
    EXPECT_EQ(out, expected);

    // Every member keeps its initial value but those start-up derives.
    const auto& s = PARAMETERS_SLR_ONSHORE;
    const auto& w = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    EXPECT_EQ(s.ALPHA_XSHORE, 1.6666666666666667);
    EXPECT_EQ(s.SLR_RATE, 0.0);
    EXPECT_EQ(CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC, 2);
    EXPECT_EQ(CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC, 0);
    EXPECT_TRUE(w.MONTECARLO);
    EXPECT_EQ(w.NRUNS_MONTECARLO, 1);
    // Both Weibull constants stay 0 unless WAVE_PDF selects the Weibull matching, as in
    // WeibullMatchingConstants.
    EXPECT_EQ(w.PX_WEIBULL, 0.0f);
    EXPECT_EQ(w.CW_WEIBULL, 0.0f);
    EXPECT_EQ(w.PI_WAVES, 3.1415925f);
    // The arrays of every run, with their presets; none of the cross-shore ones.
    for (int I : {1, 2000, 4000}) {
        EXPECT_EQ(s.Y_INIT0(I), 0.0f);
        EXPECT_EQ(s.YCHANGESLR(I), 0.0);
    }
    // The slope and W_STAR arrays run one index further, to 4001.
    for (int I : {1, 2000, 4001}) {
        EXPECT_EQ(s.BFSLOPE(I), 0.01);
        EXPECT_EQ(s.W_STAR(I), 1200.0);
    }
    // With cross-shore transport off, none of the six cross-shore arrays is allocated.
    for (bool allocated : {s.IXSH_PHI_X.allocated(), s.PHIXSHFLUX_ALL.allocated(), s.PHIONSHOREX.allocated(),
                           s.PHIXSH_QV_CS.allocated(), s.PHIXSH_QC_CS.allocated(), s.PHIXSH_QGAV_CS.allocated()}) {
        EXPECT_FALSE(allocated);
    }
    // Start-up leaves no control unit open: looking up its role and number finds nothing.
    EXPECT_EQ(textio::unit(textio::Role::Control, CONTROL_UNIT), nullptr);
}

TEST_F(StartUp, RatesBecomePerSecondAndAreReportedMultipliedBack) {
    const std::vector<std::string> out = start("SLR_RATE 3\nSUBSIDENCE_RATE 1.5\nDEFAULT_ONSHORE_RATE 12\n"
                                               "ALPHA_XSHORE 0.3\n");
    const auto& s = PARAMETERS_SLR_ONSHORE;
    // Rates read in mm/year become m/s by dividing by 1000 and by 31536000, the seconds in 365
    // days; 3 mm/year gives about 9.51e-11 m/s.
    EXPECT_EQ(s.SLR_RATE, 3.0 / 1000.0 / 31536000.0);
    EXPECT_EQ(s.SUBSIDENCE_RATE, 1.5 / 1000.0 / 31536000.0);
    // The onshore rate is converted only per second, without the division by 1000.
    EXPECT_EQ(s.DEFAULT_ONSHORE_RATE, 12.0 / 31536000.0);
    // The multiplier is divided by 1 - 0.4, so 0.3 becomes 0.5.
    EXPECT_EQ(s.ALPHA_XSHORE, 0.3 / (1.0 - 0.4));
    std::vector<std::string> expected;
    // The report multiplies the stored rates back, so the printed value is that floating-point
    // round trip rather than the literal 3; the last check bounds how far it may drift.
    add(expected, " SLR =", s.SLR_RATE * 1000.0 * 31536000.0, " mm/year");
    add(expected, " Subsidence=", s.SUBSIDENCE_RATE * 1000.0 * 31536000.0, " mm/year");
    add(expected, " Initial Beachface slope= 1:", 100.0);
    add(expected, " Onshore sed. transport rate Phi=", s.DEFAULT_ONSHORE_RATE * 31536000.0);
    add(expected, " ALFA_phi = ", 0.3);
    add(expected, " ALFA_phi = ", 0.5);
    // Only the first line is searched for, so the six lines must come as one unbroken block.
    const auto from = std::find(out.begin(), out.end(), expected.front());
    ASSERT_NE(from, out.end());
    EXPECT_EQ(std::vector<std::string>(from, from + 6), expected);
    EXPECT_NEAR(s.SLR_RATE * 1000.0 * 31536000.0, 3.0, 1e-12);
}

TEST_F(StartUp, BeachSlopeFile) {
    struct Case {
        const char* what;
        std::string control;
        std::string file;  // "" writes no file
        // Any negative count means the constant-slope report is expected instead of a file report.
        int count;         // values reported; -1 for the constant slope
        double first, last_read;
    };
    std::string many;
    // 5000 values from 0.001 to 5.000, seven to a line, separated by commas; std::to_string writes
    // each with six decimals.
    for (int k = 1; k <= 5000; ++k) many += std::to_string(0.001 * k) + (k % 7 == 0 ? "\n" : ", ");
    std::string hundred_one;
    // 101 values from 0.0101 to 0.0201, ten to a line, which makes 11 lines, the last holding a
    // single value.
    for (int k = 1; k <= 101; ++k) hundred_one += std::to_string(0.01 + 0.0001 * k) + (k % 10 == 0 ? "\n" : " ");
    const Case cases[] = {
        {"101 values on 11 lines", "BEACHFACE_SLOPE 999\n", hundred_one, 101, 0.0101, 0.0201},
        {"5000 values", "BEACHFACE_SLOPE 999\n", many, 4001, 0.001, 4.001},
        {"an empty file", "BEACHFACE_SLOPE -999.0\n", "\n", 0, 0.0, 0.0},
        {"a slash after the third item", "BEACHFACE_SLOPE 1000\n", "0.02 0.03 0.04 / 0.05\n", 3, 0.02, 0.04},
        {"just below the threshold", "BEACHFACE_SLOPE 998.99\n", "", -1, 998.99, 998.99},
    };
    for (const Case& c : cases) {
        // The empty-file case still writes its single newline; only the constant-slope case writes
        // no file at all.
        if (!c.file.empty()) dir.write("slope_x.dat", c.file);
        const std::vector<std::string> out = after_reader(start(c.control));
        ASSERT_GE(out.size(), 2u);
        const auto& s = PARAMETERS_SLR_ONSHORE;
        if (c.count < 0) {
            EXPECT_EQ(out[0], list_line("Constant beachface slope=", 998.99)[0]) << c.what;
            EXPECT_EQ(s.BFSLOPE(4001), 998.99) << c.what;
        } else {
            EXPECT_EQ(out[0], " Beachface slope is inputed from a file, slope_x.dat") << c.what;
            // The reported count is the number of values actually stored, compared with the line
            // exactly as start-up writes it.
            EXPECT_EQ(out[1], list_line("Read to the end of sloep_x.dat, number of data=", i32{c.count})[0]) << c.what;
        }
        if (c.count > 0) {
            EXPECT_EQ(s.BFSLOPE(1), c.first) << c.what;
            // The last value read is checked with a tolerance because it passed through text
            // formatting and back.
            EXPECT_NEAR(s.BFSLOPE(c.count), c.last_read, 1e-12) << c.what;
        }
        // The slope file is removed so the next case never reads one left over from this one.
        std::filesystem::remove("slope_x.dat");
    }
}

TEST_F(StartUp, MissingSlopeOrSwitchFile) {
    struct Case {
        const char* control;
        const char* explained;
        const char* file;
    };
    // Each control asks for a file that the scratch directory does not hold.
    const Case cases[] = {
        {"BEACHFACE_SLOPE 999\n", " Beachface slope is inputed from a file, slope_x.dat", "slope_x.dat"},
        {"INCLUDE_XSHORE_SED T\nCROSS-SHORE_DOMAIN_VARYING T\n",
         " Control of cross-shore function at each transect is inputed from a file, icrosstran_x.dat",
         "icrosstran_x.dat"},
    };
    for (const Case& c : cases) {
        // A missing file stops the program, so start-up runs in a child.
        const auto r = start_in_child(c.control);
        EXPECT_EQ(r.exit_code, 2) << c.control;
        const std::vector<std::string> lines = testing::lines_of(r.out);
        ASSERT_GE(lines.size(), 2u);
        // The line before the error names the source of the values, and the error itself carries
        // the system's reason.
        EXPECT_EQ(lines[lines.size() - 2], c.explained);
        EXPECT_EQ(lines.back(), std::string(" Cannot open file ") + c.file + ": No such file or directory");
        // Trying to open the file for reading must not create it.
        EXPECT_FALSE(exists(c.file));  // not created by the attempt
    }
}

TEST_F(StartUp, CrossShoreStateAndSwitchFile) {
    // Five switches for the first five walls, with 0 at walls 3 and 4.
    dir.write("icrosstran_x.dat", "1, 1, 0, 0, 1\n");
    const std::vector<std::string> out =
        start("INCLUDE_XSHORE_SED T\nCROSS-SHORE_DOMAIN_VARYING T\nADD_XSH_LEFTBC T\n");
    const auto& s = PARAMETERS_SLR_ONSHORE;
    // Walls 1 to 5 take the file's values and every wall from 6 to 4001 keeps the preset 1.
    for (int I = 1; I <= 4001; ++I) ASSERT_EQ(s.IXSH_PHI_X(I), I == 3 || I == 4 ? 0 : 1) << "wall " << I;
    // With cross-shore transport on, all five flux arrays are allocated and zeroed up to the last
    // wall.
    for (const auto* flux : {&s.PHIXSHFLUX_ALL, &s.PHIONSHOREX, &s.PHIXSH_QV_CS, &s.PHIXSH_QC_CS, &s.PHIXSH_QGAV_CS}) {
        ASSERT_TRUE(flux->allocated());
        EXPECT_EQ((*flux)(4001), 0.0);
    }
    EXPECT_EQ(CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC, 1);
    const std::vector<std::string> report = {
        " Control of cross-shore function at each transect is inputed from a file, icrosstran_x.dat",
        list_line("Read to the end of icrosstran_x.dat, number of data=", i32{5})[0],
        " Cross-shore transport is included!!",
    };
    const auto from = std::find(out.begin(), out.end(), report[0]);
    ASSERT_NE(from, out.end());
    // The switch-file lines and the inclusion notice must follow one another without gaps.
    EXPECT_EQ(std::vector<std::string>(from, from + 3), report);
    EXPECT_NE(std::find(out.begin(), out.end(), " Cross-shore transport moves shoreline at left (id=1) boundary"),
              out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), list_line(" I_XSH_LEFTBC =", i32{1})[0]), out.end());

    // A slash ends the switches, the walls after them keep 1; a decimal value
    // is no switch and stops the run naming its line, where it once ended
    // the reading in silence.  The switches without cross-shore transport
    // are neither read nor required.
    const std::string varying = "INCLUDE_XSHORE_SED T\nCROSS-SHORE_DOMAIN_VARYING T\nOUTPUT_XSHORE_3PARTS F\n";
    dir.write("icrosstran_x.dat", "0 0 / 0\n");
    start(varying);
    // Both switches before the slash are read, while wall 3 keeps 1.
    EXPECT_EQ(s.IXSH_PHI_X(1), 0);
    EXPECT_EQ(s.IXSH_PHI_X(3), 1);
    // With OUTPUT_XSHORE_3PARTS off, the per-part arrays are not allocated.
    EXPECT_FALSE(s.PHIXSH_QV_CS.allocated());
    dir.write("icrosstran_x.dat", "0 0\n1.0 0\n");
    const auto decimal = start_in_child(varying);
    EXPECT_EQ(decimal.exit_code, 2);
    // The message gives the line number and the token exactly as written, in quotes.
    EXPECT_EQ(testing::lines_of(decimal.out).back(),
              " Cannot read file icrosstran_x.dat: line 2: not an integer: \"1.0\"");
    std::filesystem::remove("icrosstran_x.dat");
    // Without INCLUDE_XSHORE_SED, the missing switch file stops nothing and no cross-shore array
    // is allocated, even with OUTPUT_XSHORE_3PARTS on.
    start("CROSS-SHORE_DOMAIN_VARYING T\nOUTPUT_XSHORE_3PARTS T\n");
    EXPECT_FALSE(s.IXSH_PHI_X.allocated());
    EXPECT_FALSE(s.PHIXSH_QV_CS.allocated());
}

TEST_F(StartUp, MultiplierNotAboveZeroWithCrossShoreTransport) {
    // Zero counts as not above zero, just as a negative value does.
    for (const char* alpha : {"0", "-1.5"}) {
        const auto r = start_in_child(std::string("INCLUDE_XSHORE_SED T\nRUN_MONTECARLO_BEACHFILL T\nALPHA_XSHORE ") +
                                      alpha + "\n");
        EXPECT_EQ(r.exit_code, 1) << alpha;
        EXPECT_EQ(testing::lines_of(r.out).back(), "  ERROR: input of alfa_phi is negative") << alpha;
        EXPECT_TRUE(exists("Randsample_Yadd.dat"));  // opened before, closed by the stop
        // Together with the line above, this places the check after Randsample_Yadd.dat is opened
        // and before Wave_inputs.dat would be.
        EXPECT_FALSE(exists("Wave_inputs.dat"));
    }
    start("ALPHA_XSHORE 0\n");  // without cross-shore transport the run goes on
    // The value is stored as given, with no division applied.
    EXPECT_EQ(PARAMETERS_SLR_ONSHORE.ALPHA_XSHORE, 0.0);
}

TEST_F(StartUp, GroinPermeabilityModel) {
    const std::vector<std::string> out = start("GROIN_BYPASS_MODEL T\nMIN_WAVEHEIGHT_PERM 1\nMAX_WAVEHEIGHT_PERM 2.5\n");
    std::vector<std::string> expected;
    add(expected, "Permeability Model of Groin");
    add(expected, "H_PERM_MIN, H_PERM_MAX, PERM_MIN");
    // Neither rate is set by the control, so the third value is the preset lowest permeability.
    add(expected, 1.0f, 2.5f, 0.6f);
    const auto from = std::find(out.begin(), out.end(), expected[0]);
    ASSERT_NE(from, out.end());
    EXPECT_EQ(std::vector<std::string>(from, from + 3), expected);

    // The straight line between the two heights needs the upper one above the lower.
    for (const char* heights : {"MIN_WAVEHEIGHT_PERM 3\nMAX_WAVEHEIGHT_PERM 3\n", "MIN_WAVEHEIGHT_PERM 12\n"}) {
        const auto r = start_in_child(std::string("GROIN_BYPASS_MODEL T\n") + heights);
        EXPECT_EQ(r.exit_code, 1) << heights;
        EXPECT_EQ(testing::lines_of(r.out).back(),
                  "  ERROR: MAX_WAVEHEIGHT_PERM must be greater than MIN_WAVEHEIGHT_PERM")
            << heights;
    }
    start("MIN_WAVEHEIGHT_PERM 12\n");  // not checked while the model is off

    // The lowest permeability is a share of the transport, 0 to 1.
    const std::string model = "GROIN_BYPASS_MODEL T\nMIN_WAVEHEIGHT_PERM 1\nMAX_WAVEHEIGHT_PERM 2\n";
    // 3.4e38 tests the range check near the top of float range.
    for (const char* rate : {"-0.1", "1.5", "3.4e38"}) {
        const auto r = start_in_child(model + "MIN_PERM_RATE " + rate + "\n");
        EXPECT_EQ(r.exit_code, 1) << rate;
        EXPECT_EQ(testing::lines_of(r.out).back(), "  ERROR: MIN_PERM_RATE must lie between 0 and 1") << rate;
    }
    // Both ends of the range are accepted, so neither of these start-ups stops.
    start(model + "MIN_PERM_RATE 0\n");
    start(model + "MIN_PERM_RATE 1\n");
    start("GROIN_BYPASS_MODEL F\nMIN_PERM_RATE 7\n");  // not checked while the model is off
}

TEST_F(StartUp, SwitchReport) {
    const std::vector<std::string> out = start("CHANGE_BERMHEIGHT_BY_SLR T\nCHANGE_BEACHFACE_SLOPE T\n");
    const auto berm = std::find(out.begin(), out.end(), " Berm height changes with sea level.");
    ASSERT_NE(berm, out.end());
    // The slope line must come straight after the berm line.
    EXPECT_EQ(*(berm + 1), "  Slope varyies with shoreline change.");
}

TEST_F(StartUp, WeibullMatchingConstants) {
    // Threshold 2, location 0, scale 1 and shape 2 give exceedance ((2 - 0) / 1)^2 = 4 in the
    // tail's exponent.
    start("WAVE_PDF 2\nHX_THRESHOLD 2.0\nB0_WEIBULL 0.0\nA0_WEIBULL 1.0\nK0_WEIBULL 2.0\n");
    const auto& w = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    EXPECT_NEAR(w.PX_WEIBULL, 1.0 - std::exp(-std::numbers::pi), 1e-6);
    EXPECT_NEAR(w.CW_WEIBULL, std::exp(4.0 - std::numbers::pi), 1e-5);
    // The tail carries the body's exceedance at the threshold.
    EXPECT_NEAR(w.CW_WEIBULL * std::exp(-4.0), 1.0 - w.PX_WEIBULL, 1e-6);

    // A tail that would start below the body's probability takes over at 1 - CW.
    start("WAVE_PDF 2\nHX_THRESHOLD 1.0\nB0_WEIBULL 2.0\nA0_WEIBULL 1.0\nK0_WEIBULL 1.0\n");
    EXPECT_NEAR(w.CW_WEIBULL, std::exp(-std::numbers::pi / 4.0) / std::exp(1.0), 1e-6);
    EXPECT_EQ(w.PX_WEIBULL, 1.0f - w.CW_WEIBULL);

    // A scale of 0 gives a normalisation that is not a finite number; start-up goes on.
    start("WAVE_PDF 2\nHX_THRESHOLD 1.0\nK0_WEIBULL 2.0\n");
    // The scale keeps its preset here; the check accepts an infinity, a NaN or a value that is not
    // positive, and running start-up in this process shows that it does not stop.
    EXPECT_FALSE(std::isfinite(w.CW_WEIBULL) && w.CW_WEIBULL > 0.0f);
}

TEST_F(StartUp, MonteCarloModes) {
    struct Case {
        const char* control;
        bool montecarlo;
        int runs;
        std::vector<const char*> files;
        std::vector<const char*> absent;
        // Each entry is the output of one list_line call; the entries are joined and must match
        // the last lines of the output.
        std::vector<std::vector<std::string>> lines;  // the mode's console lines, in order, at the end
    };
    const char* shoreline_files[] = {"finalshoreline.dat", "seawardMOST.dat", "landwardMOST.dat"};
    // The cases are the default mode with 7 runs, Monte Carlo turned off, beachfill Monte Carlo
    // with Monte Carlo turned off, and beachfill Monte Carlo with zero runs.
    const Case cases[] = {
        {"NRUNS_MONTECARLO 7\nWAVE_INTERVAL_MC 3\n", true, 7,
         {"Wave_inputs.dat", shoreline_files[0], shoreline_files[1], shoreline_files[2]},
         {"Randsample_Yadd.dat"},
         {list_line("Monte Carlo Shoreline Simulations = ", i32{7}, " (Shorvex runs)"),
          list_line(" Wave data interval for Monte Carlo =", 3.0f, " (hr)")}},
        {"TURNOFF_MONTECARLO T\nNRUNS_MONTECARLO 50\n", false, 1,
         {},
         {"Wave_inputs.dat", shoreline_files[0], shoreline_files[1], shoreline_files[2], "Randsample_Yadd.dat"},
         {list_line("No Monte Carlo Simulation, read wave data for computation")}},
        {"TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 5\n", false, 5,
         {"Randsample_Yadd.dat", shoreline_files[0], shoreline_files[1], shoreline_files[2]},
         {"Wave_inputs.dat"},
         {list_line("Beachfill Monte Carlo Simulation"), list_line("NMonteCarlo =", i32{5})}},
        {"RUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 0\n", true, 0,
         {"Randsample_Yadd.dat", "Wave_inputs.dat", shoreline_files[0], shoreline_files[1], shoreline_files[2]},
         {},
         {list_line("Monte Carlo Shoreline Simulations = ", i32{0}, " (Shorvex runs)"),
          list_line(" Wave data interval for Monte Carlo =", 1.0f, " (hr)")}},
    };
    for (const Case& c : cases) {
        // The directory is emptied so no file from an earlier case counts toward this one.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
        // A file from an earlier run is emptied, not left behind.
        dir.write("Wave_inputs.dat", "   20000102     1.000     5.000     0.000\n");
        if (std::find(c.absent.begin(), c.absent.end(), std::string("Wave_inputs.dat")) != c.absent.end()) {
            // In a case where the file must be absent, it is removed first, so its absence shows
            // that start-up never creates it.
            std::filesystem::remove("Wave_inputs.dat");
        }
        const std::vector<std::string> out = start(c.control);
        const auto& w = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
        EXPECT_EQ(w.MONTECARLO, c.montecarlo) << c.control;
        EXPECT_EQ(w.NRUNS_MONTECARLO, c.runs) << c.control;
        for (const char* f : c.files) {
            EXPECT_TRUE(exists(f)) << c.control << f;
            // Every file the mode opens must exist and be empty after start-up.
            EXPECT_EQ(dir.read(f), "") << c.control << f;
        }
        for (const char* f : c.absent) EXPECT_FALSE(exists(f)) << c.control << f;
        std::vector<std::string> tail;
        for (const auto& l : c.lines) tail.insert(tail.end(), l.begin(), l.end());
        ASSERT_GE(out.size(), tail.size());
        EXPECT_EQ(std::vector<std::string>(out.end() - static_cast<long>(tail.size()), out.end()), tail) << c.control;
        // The beachfill notice appears only in the third case, where Monte Carlo is off and 5 runs
        // are asked for.
        EXPECT_EQ(std::find(out.begin(), out.end(), " Beachfill Monte Carlo Simulation") != out.end(),
                  !c.montecarlo && c.runs == 5);
    }
}

TEST_F(StartUp, RealisationsStartFromTheStartUpState) {
    // Only four slopes are given, so the remaining indices are not filled from the file.
    dir.write("slope_x.dat", "0.02 0.03 0.04 0.05\n");
    start("BEACHFACE_SLOPE 999\nINCLUDE_XSHORE_SED T\n");
    auto& s = PARAMETERS_SLR_ONSHORE;
    // Each value changed here differs from its start-up value, so the reset is visible.
    s.T_SLR = 3600.0;
    s.BFSLOPE(2) = 0.5;
    s.BFSLOPE(4001) = 0.7;
    s.PHIXSHFLUX_ALL(10) = 1e-5;
    s.PHIXSH_QGAV_CS(1) = -2e-6;
    restore_extension_start_state();
    EXPECT_EQ(s.T_SLR, 0.0);
    // The slope is reset to the value read from the file, not to the preset.
    EXPECT_EQ(s.BFSLOPE(2), 0.03);
    // Past the values read, the slope reset for index 4001 is 0.
    EXPECT_EQ(s.BFSLOPE(4001), 0.0);
    // The flux arrays exist because cross-shore transport is on, and they are reset to zero.
    EXPECT_EQ(s.PHIXSHFLUX_ALL(10), 0.0);
    EXPECT_EQ(s.PHIXSH_QGAV_CS(1), 0.0);
}

TEST_F(StartUp, SlopesAreCheckedForTheGridOfTheRealisation) {
    // The float is widened to double so that the file value 0.6299999952316284, its exact double
    // form, compares equal.
    const double TAN_PHI = static_cast<double>(0.63f);
    struct Case {
        const char* what;
        std::string control;
        std::string slopes;  // "" writes no file
        // The number of cells checked, independent of the 4000 cells start-up is given.
        int cells;
        std::vector<std::string> lines;  // the stop's line(s), none when the slopes pass
    };
    const Case cases[] = {
        {"a constant slope", "INCLUDE_XSHORE_SED T\n", "", 4000, {}},
        {"a value for every cell", "BEACHFACE_SLOPE 999\nCHANGE_BEACHFACE_SLOPE T\n", "0.02 0.03 0.04\n", 3, {}},
        {"fewer values than cells", "BEACHFACE_SLOPE 999\nINCLUDE_XSHORE_SED T\n", "0.02 0.03 0.04\n", 4,
         list_line(" ERROR: the beach-face slope file slope_x.dat gives", i32{3}, "slopes for", i32{4}, "cells")},
        {"fewer values, nothing reads the slopes", "BEACHFACE_SLOPE 999\n", "0.02\n", 40, {}},
        {"a zero slope", "BEACHFACE_SLOPE 999\nINCLUDE_XSHORE_SED T\n", "0.02 0 0.04\n", 3,
         list_line(" ERROR: beach-face slope of cell", i32{2}, "is", 0.0, "; a slope must be above 0 and differ from",
                   TAN_PHI)},
        {"a negative constant slope", "BEACHFACE_SLOPE -0.01\nCHANGE_BEACHFACE_SLOPE T\n", "", 10,
         list_line(" ERROR: beach-face slope of cell", i32{1}, "is", -0.01, "; a slope must be above 0 and differ from",
                   TAN_PHI)},
        {"the friction slope", "BEACHFACE_SLOPE 999\nINCLUDE_XSHORE_SED T\n", "0.02 0.6299999952316284\n", 2,
         list_line(" ERROR: beach-face slope of cell", i32{2}, "is", TAN_PHI, "; a slope must be above 0 and differ from",
                   TAN_PHI)},
    };
    for (const Case& c : cases) {
        if (!c.slopes.empty()) dir.write("slope_x.dat", c.slopes);
        dir.write(kName, c.control);
        // Each case runs in a child because a failed check ends the program.
        const auto r = testing::run_in_child([&] {
            testing::fresh_extension();
            INPUT_WAVEMAKER_PARAMETERS(4001, 4000, kName);
            // The check runs once on the start-up state and again after the reset, so the reset
            // state must pass the same check.
            check_beachface_slopes(c.cells, TAN_PHI);
            restore_extension_start_state();
            check_beachface_slopes(c.cells, TAN_PHI);
        });
        if (c.lines.empty()) {
            EXPECT_EQ(r.exit_code, 0) << c.what << r.out;
        } else {
            EXPECT_EQ(r.exit_code, 1) << c.what;
            // Only the last lines are compared, because the reader's report comes before them.
            EXPECT_EQ(last_lines(r.out, c.lines.size()), c.lines) << c.what;
        }
    }
}

}  // namespace
}  // namespace shorvex

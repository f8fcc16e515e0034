// The command line of both programs: exactly one argument, the name of a
// configuration file that exists; anything else ends the run with one console
// record, status 1, and nothing read or written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/driver/driver_harness.hpp"

namespace shorvex {
namespace {

using testing::line;

// Release 1.1 resets, and so writes its title line, before it looks at the
// command line.
std::string title() {
    std::string t = "Shorvex Model Execution";
    t.resize(80, ' ');
    return line(t);
}

const std::string kPlease = line("Please include a valid Shorvex configuration file on the command line.");

// The release's own line, then the name and the reason, as for every input
// that cannot be opened.
std::string cannot_find(std::string name, const std::string& reason = "No such file or directory") {
    std::string padded = name;
    if (padded.size() < 256) padded.resize(256, ' ');
    return " --> Cannot find the input file= " + padded + "\n Cannot open file " + name + ": " + reason + "\n";
}

// Wrong arguments are a stop of the program's own (status 1); a missing
// configuration is a file that cannot be opened (status 2).
TEST(CommandLine, WrongArgumentsAndMissingFilesStopWithTheirLines) {
    const std::string long_name = std::string(300, 'x') + ".cfg";
    struct Row {
        Release release;
        std::vector<std::string> args;
        std::string console;
        int status;
    };
    const Row rows[] = {
        {Release::V1, {}, title() + kPlease, 1},
        {Release::V1, {"case.cfg", "case.cfg"}, title() + kPlease, 1},
        {Release::Full, {}, kPlease, 1},
        {Release::Full, {"case.cfg", "case.cfg"}, kPlease, 1},
        {Release::V1, {"missing.cfg"}, title() + cannot_find("missing.cfg"), 2},
        {Release::Full, {"missing.cfg"}, cannot_find("missing.cfg"), 2},
        // A name longer than 256 characters is named whole.
        {Release::V1, {long_name}, title() + cannot_find(long_name, "File name too long"), 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.empty() ? "(no argument)" : r.args.front());
        testing::ScratchDir dir;
        // A valid case in the folder, so that a run that went on would leave
        // its print and result files.
        dir.write("case.cfg", testing::driver_config(20));
        for (const auto& [name, content] : testing::beach_files(20)) dir.write(name, content);
        const auto before = testing::names_in_current_folder();

        const testing::DriverRun run = testing::run_program(r.release, r.args);
        EXPECT_EQ(run.console, r.console);
        EXPECT_EQ(run.exit_code, r.status);
        EXPECT_EQ(testing::names_in_current_folder(), before);  // no print file, nothing created
    }
}

TEST(CommandLine, OneExistingFileRunsTheModel) {
    testing::ScratchDir dir;
    const testing::DriverRun run = testing::run_case(testing::driver_config(20), testing::beach_files(20));
    EXPECT_EQ(run.exit_code, 0) << run.console;
    EXPECT_TRUE(run.console.starts_with(title() + line("Reading CONFIGFILE: case.cfg"))) << run.console;
    EXPECT_TRUE(run.console.ends_with(line("Model run completed"))) << run.console;
    EXPECT_TRUE(testing::file_exists_here("beach.prt"));
}

// The closing lines of a realisation: the total volume change in the user's
// volume unit, the sign convention, and the console's last words.
TEST(EndOfRun, ClosingLines) {
    for (const bool feet : {false, true}) {
        SCOPED_TRACE(feet ? "feet" : "metres");
        testing::ScratchDir dir;
        const auto run = testing::run_case(testing::driver_config(20, feet ? "SHVUNITS: (ft)\n" : ""),
                                           testing::beach_files(20));
        EXPECT_EQ(run.exit_code, 0) << run.console;
        EXPECT_TRUE(run.console.ends_with(line("<<<Simulation finished>>>") + line("Model run completed")));
        const std::string print = testing::read_file("beach.prt");
        const std::string head = "\n\n CALCULATED TOTAL VOLUMETRIC CHANGE = ";
        const std::string tail = std::string(feet ? " (YARDS3)" : " (M3)") + "\n" +
                                 line(" SIGN CONVENTION:  EROSION (-), ACCRETION (+)");
        ASSERT_TRUE(print.ends_with(tail)) << print.substr(print.size() - 200);
        const std::size_t at = print.size() - tail.size() - 14 - head.size();
        EXPECT_EQ(print.substr(at, head.size()), head);
        // The volume in the exponent form of 14 columns: "    d.ddddE+dd".
        const std::string value = print.substr(at + head.size(), 14);
        EXPECT_EQ(value.substr(0, 3), "   ") << value;
        EXPECT_EQ(value[5], '.') << value;
        EXPECT_EQ(value[10], 'E') << value;
    }
}

}  // namespace
}  // namespace shorvex

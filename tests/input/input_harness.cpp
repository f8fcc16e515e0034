/*
 * Builds the expected output of input preparation for tests. run_input hands run_case a body that
 * resets all state, runs INPUT on "case.cfg" and writes the state dump followed by each driver
 * variable as an "in.NAME" item. beach_config and the two fatal_console helpers build the
 * configuration text and the expected console output that tests compare against.
 */
#include "tests/input/input_harness.hpp"

#include "tests/config/getcfg_cases.hpp"

#include "textio/listout.hpp"

namespace shorvex::testing {

ConfigRun run_input(const std::string& config) {
    // The body runs inside run_case and writes its dump to the stream it is given. The dump is
    // what the test compares.
    return run_case(config, [](std::ostream& dump) {
        reset_state();
        InputArgs a;
        // Resetting the arguments before INPUT means a field that INPUT leaves alone is dumped
        // with its reset value.
        a.reset();
        const bool ok = INPUT("case.cfg", a);
        dump << "=== realisation 1\n";
        // ok is passed to the dump, so a failed INPUT shows in the compared text as well as in the
        // state.
        dump_state(dump, a.step, a.budget, ok);
        Dumper d{dump};
        d.item("in.NN", a.NN);
        d.item("in.TLPD", a.TLPD);
        d.item("in.SIMDTS", a.SIMDTS);
        d.item("in.SIMDTE", a.SIMDTE);
        d.item("in.YEAR", a.YEAR);
        d.item("in.NDAYS", a.NDAYS);
        d.item("in.MON", a.MON);
        d.item("in.DAY", a.DAY);
        d.item("in.NTS", a.NTS);
        d.item("in.INDG", a.INDG);
        d.item("in.IDG", a.IDG);
        d.item("in.NDGTP", a.NDGTP);
        d.item("in.YGR", a.YGR);
        d.item("in.NDBTP", a.NDBTP);
        d.item("in.DDB", a.DDB);
        d.item("in.NTP", a.NTP);
        d.item("in.IXTP", a.IXTP);
        d.item("in.YTP", a.YTP);
        d.item("in.DTP", a.DTP);
        d.item("in.YC1", a.YC1);
        d.item("in.YCN", a.YCN);
        d.item("in.NEW", a.NEW);
        d.item("in.ISW", a.ISW);
        d.item("in.IBF", a.IBF);
        d.item("in.IBEG", a.IBEG);
        d.item("in.IERRDB", a.IERRDB);
        dump.flush();
    });
}

std::string beach_config(const std::string& extra) {
    // The minimal reading fixture on 100 cells: a later line of a scalar key wins.
    return kMinimal + "NX: 100\n" + extra;
}

std::string fatal_console(std::initializer_list<std::string> texts) {
    std::string out;
    for (const std::string& t : texts) out += " " + t + "\n";
    // At least one text is required: the first is dereferenced as the summary of the 80-column
    // error line, and longer summaries are cut at column 80.
    std::string err = "ERROR: " + *texts.begin();
    err.resize(80, ' ');
    return out + err + "\n";
}

std::string fatal_console_limit(const std::string& line1, const std::string& line2, int limit) {
    std::string err = "ERROR: " + line1;
    err.resize(80, ' ');
    // The limit is formatted by list_field as a list-directed integer field, so the expected text
    // matches how the program writes that number.
    return " " + line1 + "\n " + line2 + "\n  MAXIMUM NUMBER IS " + textio::list_field(std::int32_t{limit}) + "\n" +
           err + "\n";
}

}  // namespace shorvex::testing

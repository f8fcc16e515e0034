/*
 * Runs configuration-reading cases in a child process and turns the resulting state into a text
 * dump that tests can query. run_case writes the text to case.cfg, creates empty files for the
 * inputs it names unless an InputsAsGiven is alive, runs a body in a child that writes dump.txt,
 * then collects that dump, the console and the exit code. The body built by run_config_at resets
 * state and calls GETCFG once per realisation, writing a "=== realisation k" header followed by
 * "key = value" lines. dump_value and dump_array then pick values out of one realisation's block.
 */
#include "tests/config/cfgdump.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "config/reader_memory.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/streams.hpp"

namespace shorvex::testing {

void dump_state(std::ostream& out, const AdaptiveStepArgs& step_in, const BudgetArgs& budget_in, bool result) {
    Dumper d{out};
    // Every member visited by for_each_member is written under the key "group.name"; the Reset
    // argument is not used here.
    for_each_member([&](const char* group, const char* name, auto& member, Reset) {
        std::string key(group);
        key.append(".").append(name);
        d.item(key, member);
    });
    auto& m = cfgmem;
#define SHORVEX_DUMP(x) d.item("reader." #x, m.x)
    SHORVEX_DUMP(K1VARIN);
    SHORVEX_DUMP(K2VARIN);
    SHORVEX_DUMP(HCNGFVARIN);
    SHORVEX_DUMP(ZCNGFVARIN);
    SHORVEX_DUMP(ZCNGAVARIN);
    SHORVEX_DUMP(ABHVARIN);
    SHORVEX_DUMP(DCLOSVARIN);
    SHORVEX_DUMP(IK1NE);
    SHORVEX_DUMP(IK2NE);
    SHORVEX_DUMP(IHCNGFNE);
    SHORVEX_DUMP(IZCNGFNE);
    SHORVEX_DUMP(IZCNGANE);
    SHORVEX_DUMP(IABHNE);
    SHORVEX_DUMP(IDCLOSNE);
    SHORVEX_DUMP(INDXNDG);
    SHORVEX_DUMP(INDXDG);
    SHORVEX_DUMP(DRDAYI);
    SHORVEX_DUMP(SHRINIFIL);
    SHORVEX_DUMP(SHRREGFIL);
    SHORVEX_DUMP(WAVINFIL);
#undef SHORVEX_DUMP
    AdaptiveStepArgs step = step_in;
    BudgetArgs budget = budget_in;
    d.item("arg.DTADAPT", step.DTADAPT);
    d.item("arg.DTMIN", step.DTMIN);
    d.item("arg.DTMAX", step.DTMAX);
    d.item("arg.NSTABDT", step.NSTABDT);
    d.item("arg.NSTABDTMIN", step.NSTABDTMIN);
    d.item("arg.STABMIN", step.STABMIN);
    d.item("arg.STABMAX", step.STABMAX);
    d.item("arg.NVOXAV", budget.NVOXAV);
    d.item("arg.IVOXAV1", budget.IVOXAV1);
    d.item("arg.IVOXAV2", budget.IVOXAV2);
    d.item("arg.NVOXAQ", budget.NVOXAQ);
    d.item("arg.IVOXAQ1", budget.IVOXAQ1);
    d.item("arg.IVOXAQ2", budget.IVOXAQ2);
    // The last line of each block records what GETCFG returned, as T or F.
    out << "result = " << (result ? "T" : "F") << "\n";
}

void create_named_inputs(const std::string& config) {
    std::istringstream in(config);
    for (std::string line; std::getline(in, line);) {
        const std::string name = input_file_named(line);
        // Empty names and names holding a double quote are skipped.
        if (name.empty() || name.find('"') != std::string::npos) continue;
        bool plain = true;
        // Any control byte (below 32) or DEL makes a name not plain.
        for (const char c : name) plain = plain && static_cast<unsigned char>(c) >= 32 && c != 127;
        std::error_code ec;
        // A name that is not plain, or a file that already exists, is left alone, so existing
        // inputs are never truncated.
        if (!plain || std::filesystem::exists(name, ec)) continue;
        // Opening the stream creates an empty file, which is closed as the stream leaves scope.
        std::ofstream touch(name, std::ios::binary);
    }
}

namespace {
// Set by the InputsAsGiven constructor and cleared by its destructor, whatever value it held
// before.
bool inputs_as_given = false;
}  // namespace

InputsAsGiven::InputsAsGiven() { inputs_as_given = true; }
InputsAsGiven::~InputsAsGiven() { inputs_as_given = false; }

ConfigRun run_case(const std::string& config, const std::function<void(std::ostream&)>& body) {
    {
        std::ofstream f("case.cfg", std::ios::binary);
        f << config;
    }
    if (!inputs_as_given) create_named_inputs(config);
    // A stale dump is removed, so a child that dies before writing leaves run.dump empty rather
    // than holding an earlier case's output.
    std::remove("dump.txt");
    ConfigRun run;
    const ChildResult r = run_in_child([&] {
        std::ofstream dump("dump.txt");
        body(dump);
        // The dump is flushed before stop_run(0) ends the child.
        dump.flush();
        textio::stop_run(0);
    });
    run.console = r.out;
    run.exit_code = r.exit_code;
    std::ifstream in("dump.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    run.dump = ss.str();
    return run;
}

ConfigRun run_config_at(const std::string& config, int realisations, bool v1, const std::string& path,
                        const std::function<void(std::ostream&)>& after_each) {
    return run_case(config, [&](std::ostream& dump) {
        if (v1) set_release(Release::V1);
        for (int k = 1; k <= realisations; ++k) {
            // State is reset before each realisation, so every GETCFG call starts from the same
            // point and reads the same path.
            reset_state();
            AdaptiveStepArgs step;
            BudgetArgs budget;
            const bool ok = GETCFG(path, step, budget);
            dump << "=== realisation " << k << "\n";
            dump_state(dump, step, budget, ok);
            if (after_each) after_each(dump);
            dump.flush();
        }
    });
}

ConfigRun run_config(const std::string& config, int realisations, bool v1) {
    return run_config_at(config, realisations, v1, "case.cfg", {});
}

std::string dump_value(const std::string& dump, const std::string& name, int realisation) {
    const std::string head = "=== realisation " + std::to_string(realisation) + "\n";
    std::size_t from = dump.find(head);
    if (from == std::string::npos) return "<none>";
    const std::size_t to = dump.find("=== realisation", from + head.size());
    const std::string key = "\n" + name + " = ";
    const std::size_t at = dump.find(key, from + head.size() - 1);
    if (at == std::string::npos || (to != std::string::npos && at > to)) return "<none>";
    const std::size_t start = at + key.size();
    return dump.substr(start, dump.find('\n', start) - start);
}

// Only realisation 1 is read. Unnamed indices stay "0", and later lines overwrite earlier ones.
// For example, with n = 5, "X(2:4) = 7" gives 0,7,7,7,0.
std::vector<std::string> dump_array(const std::string& dump, const std::string& name, int n) {
    std::vector<std::string> values(static_cast<std::size_t>(std::max(n, 0)), "0");
    const std::string head = "=== realisation 1\n";
    std::size_t from = dump.find(head);
    if (from == std::string::npos) return values;
    from += head.size();
    std::size_t to = dump.find("=== realisation", from);
    if (to == std::string::npos) to = dump.size();
    std::istringstream in(dump.substr(from, to - from));
    const std::string open = name + "(";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(open, 0) != 0) continue;
        // "name(i) = v" or "name(i:j) = v"
        const std::size_t close = line.find(") = ", open.size());
        if (close == std::string::npos) continue;
        const std::string range = line.substr(open.size(), close - open.size());
        const std::string value = line.substr(close + 4);
        const std::size_t colon = range.find(':');
        const int first = std::atoi(range.substr(0, colon).c_str());
        const int last = colon == std::string::npos ? first : std::atoi(range.substr(colon + 1).c_str());
        // Indices are clamped to 1..n. A non-numeric bound parses to 0 through atoi.
        for (int i = std::max(first, 1); i <= std::min(last, n); ++i) values[static_cast<std::size_t>(i - 1)] = value;
    }
    return values;
}

}  // namespace shorvex::testing

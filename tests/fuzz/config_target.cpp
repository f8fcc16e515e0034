// The configuration reader: the per-realisation reset, the whole reading and
// its completion, with the input as the configuration file.
#include <string_view>

#include "config/getcfg.hpp"
#include "config/reader_memory.hpp"
#include "tests/fuzz/harness.hpp"

namespace shorvex::fuzz {

namespace {

// The reader opens and writes the files the input names.  Every name
// must stay in the scratch folder: no absolute name, no climbing out.  A name
// is a piece of the input, so an input is taken only when none of its slashes
// can start a name (each follows a character of a plain name) and it holds
// no "..".
bool names_stay_here(std::string_view data) {
    if (data.find("..") != std::string_view::npos) return false;
    for (std::size_t i = data.find('/'); i != std::string_view::npos; i = data.find('/', i + 1)) {
        if (i == 0) return false;
        const char c = data[i - 1];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

int fuzz_input(std::string_view data) {
    if (!names_stay_here(data)) return -1;
    static const CfgReaderMemory fresh{};
    cfgmem = fresh;
    write_file("case.cfg", data);
    // The data files the seeds name exist, empty, as in a prepared case, so
    // that reading goes on past their lines; any other name is a missing file.
    for (const char* name : {"beach.shi", "beach.wav", "second.wav", "levels.dat", "t1.tid", "t2.tid", "regional.reg",
                             "cells.dx", "bypass.dat"}) {
        write_file(name, "");
    }
    reset_state();
    AdaptiveStepArgs step;
    BudgetArgs budget;
    GETCFG("case.cfg", step, budget);
    return 0;
}

}  // namespace shorvex::fuzz

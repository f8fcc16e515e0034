// The configuration reader: the per-realisation reset, the whole reading and
// its completion, with the input as the configuration file.
#include <string_view>

#include "config/getcfg.hpp"
#include "config/reader_memory.hpp"
#include "tests/fuzz/harness.hpp"

namespace shorvex::fuzz {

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

// Test-only program: reads a configuration like the model does, for one or
// more realisations, in the current folder, and prints the state it filled.
//
//   cfgdump [-n realisations] [-v1] case.cfg
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "config/getcfg.hpp"
#include "tests/config/cfgdump.hpp"
#include "textio/streams.hpp"

int main(int argc, char** argv) {
    using namespace shorvex;
    textio::start_process();
    int realisations = 1;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            realisations = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "-v1") == 0) {
            set_release(Release::V1);
        } else {
            file = argv[i];
        }
    }
    if (!file) {
        std::cerr << "usage: cfgdump [-n realisations] [-v1] case.cfg\n";
        return 2;
    }
    for (int k = 1; k <= realisations; ++k) {
        reset_state();
        AdaptiveStepArgs step;
        BudgetArgs budget;
        const bool ok = GETCFG(file, step, budget);
        std::cout.flush();
        std::cout << "=== realisation " << k << "\n";
        testing::dump_state(std::cout, step, budget, ok);
        std::cout.flush();
    }
    textio::stop_run(0);
}

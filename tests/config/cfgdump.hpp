// A canonical text dump of the state a configuration reading filled, for
// tests that compare it with expectations written by hand.
//
// One line per item: "a2spd.NX = 20"; arrays list their non-zero elements,
// runs of equal values folded: "a2cfg.HCNGF(1:4001) = 1"; texts trimmed in
// quotes; reals as round-trip decimals.
#pragma once

#include <ostream>
#include <string>

#include "config/getcfg.hpp"

namespace shorvex::testing {

void dump_state(std::ostream& out, const AdaptiveStepArgs& step, const BudgetArgs& budget, bool result);

struct ConfigRun {
    std::string console;  // what the realisations wrote to standard output
    std::string dump;     // the dump after each realisation, each after a "=== realisation k" line
    int exit_code = -1;
};

// Writes `config` to case.cfg in the current (scratch) folder and runs, in a
// child process, the per-realisation reset and the reader `realisations` times.
ConfigRun run_config(const std::string& config, int realisations = 1, bool v1 = false);

// The value of a dump line "name = value" of the first (or given) realisation,
// or "<none>" when the dump has no such line.
std::string dump_value(const std::string& dump, const std::string& name, int realisation = 1);

}  // namespace shorvex::testing

// shorvex_xmc: the full model with cross-shore transport, sea-level rise and
// Monte Carlo runs.
#include "driver/run.hpp"
#include "state/groups.hpp"

int main(int argc, char** argv) {
    shorvex::set_release(shorvex::Release::Full);
    return shorvex::run_model(argc, argv);
}

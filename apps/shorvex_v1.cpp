// shorvex_v1: the release-1.1 model.
#include "driver/run.hpp"
#include "state/groups.hpp"

int main(int argc, char** argv) {
    shorvex::set_release(shorvex::Release::V1);
    return shorvex::run_model(argc, argv);
}

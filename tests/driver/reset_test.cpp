// The per-realisation reset as the program runs it: whatever an earlier
// realisation left in the shared state, the run starts from the reset values.
#include <gtest/gtest.h>

#include <string>

#include "driver/run.hpp"
#include "driver/state.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex {
namespace {

TEST(Reset, ARunStartsFromTheResetState) {
    testing::ScratchDir dir;
    for (const auto& [name, content] : testing::beach_files(20)) dir.write(name, content);
    dir.write("case.cfg", testing::driver_config(20));
    set_release(Release::V1);
    testing::fresh_process_state();

    // What a previous realisation might have left behind.
    a2spd.ITRAP.fill(1);
    a2other.NOFFWAV = 5;
    a2err.IERR = 1;
    a2spd.NBF = 7;
    a2dim.G = 0.0f;
    drv.BC1 = 9;

    const char* argv[] = {"shorvex_v1", "case.cfg"};
    int status = -1;
    {
        testing::ConsoleCapture quiet;
        status = run_model(2, argv);
    }
    EXPECT_EQ(status, 0);
    // The trapping flags of the end walls are written by nothing but the
    // reset.
    EXPECT_EQ(a2spd.ITRAP(1), 0);
    EXPECT_EQ(a2spd.ITRAP(21), 0);
    EXPECT_EQ(a2other.NOFFWAV, 0);
    EXPECT_EQ(a2err.IERR, 0);
    EXPECT_EQ(a2spd.NBF, 0);
    EXPECT_EQ(a2dim.G, 9.806f);
    EXPECT_EQ(drv.BC1, 1);
    set_release(Release::Full);
}

}  // namespace
}  // namespace shorvex

// The wave file reader: two stations read the input as their wave file, first
// in the constant form (one record, read again at every interval), then in the
// dated form (one record per interval, those before the start date skipped,
// the file read again from its start when it runs out).
#include <string>
#include <string_view>

#include "input/forcing.hpp"
#include "tests/fuzz/harness.hpp"
#include "textio/streams.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    using textio::Role;
    reset_state();
    set_random_waves(nullptr, nullptr);
    write_file("station.wav", data);
    auto& cfg = a2cfg;
    cfg.HCNGF.fill(1.0f);
    cfg.ZCNGF.fill(1.0f);
    cfg.WAVHFAC = 1.0f;
    cfg.FLEN = 1.0f;
    cfg.DT = 3.0f;
    cfg.SIMDATS = 20000101;
    cfg.IPRWARN = 1;
    cfg.U_PRT = 2;
    if (!textio::open_unit(Role::Print, 2, "run.prt")) return 0;
    const int N = 10;
    a2xrw.NWFIL = 2;
    a2xrw.IWBND(1) = 1;
    a2xrw.IWBND(2) = 6;
    a2xrw.WMDEP(1) = 10.0f;
    a2xrw.WMDEP(2) = 12.0f;
    static WallArray XCOORD, HRF, TRF, DRF, ZRF, ZRFPRTOUT, YREGANG;
    for (int I = 1; I <= N; ++I) XCOORD(I) = 50.0f * static_cast<r32>(I);
    r32 T = 0.0f, HZ = 0.0f, ZZDEG = 0.0f, ZZDEGROTBACK = 0.0f;
    i32 IWARNW = 0;
    auto call = [&] {
        WAVIN(HRF, TRF, DRF, ZRF, T, HZ, ZZDEG, IWARNW, N, XCOORD, ZRFPRTOUT, ZZDEGROTBACK, YREGANG, 20000102);
    };

    a2osw.NWAVREC = 0;
    for (int k = 1; k <= 2; ++k) {
        if (!textio::open_unit(Role::WaveConstant, 100 + k, "station.wav")) return 0;
    }
    call();
    call();

    a2osw.NWAVREC = 3;
    for (int k = 1; k <= 2; ++k) {
        if (!textio::open_unit(Role::WaveDated, 200 + k, "station.wav")) return 0;
    }
    for (int call_number = 0; call_number < 16; ++call_number) call();
    return 0;
}

}  // namespace shorvex::fuzz

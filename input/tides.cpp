// The tidal-current series: every station's records, interpolated onto the
// walls record by record.
#include <string>

#include "input/calendar.hpp"
#include "input/series.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

const forcing_detail::IntervalMessages kTidalCurrent = {
    {" ERROR.  Time step in tidal current file exceeds 6 hours.  Please",
     " review and revise your input tidal current file."},
    "ERROR. Tidal current time step exceeds 6 hours.",
    {" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN TIDAL CURRENT FILE.",
     " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT TIDAL CURRENT FILE AS APPROPRIATE."},
    "ERROR. Simulation time step greater than tidal current time step.",
    {" ERROR. TIME STEP IN TIDAL CURRENT FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
     " PLEASE REVIEW AND REVISE YOUR TIDAL CURRENT FILE."},
    "ERROR. Tidal current time step not a multiple of simulation time step.",
};

// Current of every station for the record being processed.
Arr<r32, MAXWALL> TMPNX;

// Counts and stations must fit the series and the grid before anything is read.
void check_stations(int N) {
    const auto& tid = a2tid;
    if (tid.NTID < 0) {
        forcing_detail::stop_with({" ERROR. THE TIDAL CURRENT RECORD COUNT MUST NOT BE NEGATIVE.",
                                   " PLEASE CORRECT \"TIDEFILE\" IN YOUR .cfg FILE."});
    }
    if (tid.NTID > MAXTIDREC) {
        forcing_detail::stop_with({" ERROR. TOO MANY TIDAL CURRENT RECORDS: " + std::to_string(tid.NTID) + ".",
                                   " THE MAXIMUM NUMBER IS 100000. PLEASE CORRECT \"TIDEFILE\" IN YOUR .cfg FILE."});
    }
    if (tid.NTIDSTA < 1) {
        forcing_detail::stop_with({" ERROR. NO TIDAL CURRENT STATIONS.",
                                   " PLEASE GIVE A \"TIDEFILE\" LINE FOR EVERY STATION IN YOUR .cfg FILE."});
    }
    if (tid.NTIDSTA > N + 1) {
        forcing_detail::stop_with({" ERROR. MORE TIDAL CURRENT STATIONS THAN CELL WALLS.",
                                   " PLEASE CORRECT THE \"TIDEFILE\" LINES OF YOUR .cfg FILE."});
    }
    for (int k = 1; k <= tid.NTIDSTA; ++k) {
        const i32 cell = tid.ITIDSTA(k);
        if (cell < 1 || cell > N + 1 || (k > 1 && cell <= tid.ITIDSTA(k - 1))) {
            forcing_detail::stop_with({" ERROR. TIDAL CURRENT STATION CELLS MUST ASCEND WITHIN 1 TO N+1.",
                                       " PLEASE CORRECT THE \"TIDEFILE\" LINES OF YOUR .cfg FILE."});
        }
    }
}

}  // namespace

bool GETTIDIN(i32& WALLS, i32& /*IERR*/) {
    auto& tid = a2tid;
    const int N = a2spd.NX;
    textio::list(textio::console()) << "Reading TCRNTFILE: ";
    check_stations(N);
    tid.TMPTIDE.resize(N + 1, tid.NTID);

    for (int i = 1; i <= tid.NTID; ++i) {
        a2cfg.U_TID = 600;
        for (int k = 1; k <= tid.NTIDSTA; ++k) {
            ++a2cfg.U_TID;
            textio::Stream* s = textio::unit(textio::Role::TidalCurrent, a2cfg.U_TID);
            if (!s) textio::fail_read(a2cfg.TIDFIL.trimmed(), "not open");
            r32 current = 0.0f;
            textio::read_line_record_or_stop(*s, {tid.YMDTID(i), tid.HMTID(i), current});
            tid.TMPTIDE(k, i) = current;
            TMPNX(k) = current;
        }
        forcing_detail::along_stations(tid.NTIDSTA, tid.ITIDSTA, N, a2spd.XCOORD, [&](int J, int l, int r, r32 f) {
            tid.TMPTIDE(J, i) = TMPNX(l) + (TMPNX(r) - TMPNX(l)) * f;
        });
    }
    a2cfg.U_TID = 600 + tid.NTIDSTA;

    tid.DTTID = calendar::record_interval(tid.YMDTID(1), tid.HMTID(1), tid.YMDTID(2), tid.HMTID(2));
    forcing_detail::check_interval(tid.DTTID, a2cfg.DT, kTidalCurrent);
    tid.NTIDSTEP = interval_steps(tid.DTTID, a2cfg.DT);
    tid.ITID = 1;
    WALLS = N + 1;
    return true;
}

r32 tidal_current(int wall, int record) {
    const auto& t = a2tid.TMPTIDE;
    if (wall < 1 || wall > t.extent1() || record < 1 || record > t.extent2()) return 0.0f;
    return t(wall, record);
}

}  // namespace shorvex

// The tidal-current series: every station's records, interpolated onto the
// walls record by record.
#include <cstdint>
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

const forcing_detail::OtherIntervalMessages kOtherTidalInterval = {
    "TIDAL CURRENT", "TIDEFILE", "TIDAL CURRENT FILE",
    "ERROR. Tidal current time step differs between tidal current files."};

// Current of every station for the record being processed.
Arr<r32, MAXWALL> TMPNX;

// The dates of every station's series: those of the record last read, and of
// its first two records, which give the station's record interval.
struct StationDates {
    i32 date = 0;
    i16 time = 0;
    i32 first_date[2] = {0, 0};
    i16 first_time[2] = {0, 0};

    std::int64_t interval_minutes() const {
        return calendar::minutes_apart(first_date[0], first_time[0], first_date[1], first_time[1]);
    }
    r32 interval() const { return calendar::record_interval(first_date[0], first_time[0], first_date[1], first_time[1]); }
};
Arr<StationDates, MAXWALL> DATES;

std::string station_file(int k) {
    const textio::Stream* s = textio::unit(textio::Role::TidalCurrent, 600 + k);
    return s != nullptr ? s->name() : std::string();
}

// Every station's file is held to the interval rules, and all must have the
// interval of the last station's file, which the run takes for every one of
// them (one record of every station a record interval).
void check_station_intervals() {
    const auto& tid = a2tid;
    for (int k = 1; k <= tid.NTIDSTA; ++k) forcing_detail::check_interval(DATES(k).interval(), a2cfg.DT, kTidalCurrent);
    const int last = tid.NTIDSTA;
    for (int k = 1; k < last; ++k) {
        if (DATES(k).interval_minutes() == DATES(last).interval_minutes()) continue;
        forcing_detail::stop_other_interval(kOtherTidalInterval, k, station_file(k), station_file(last));
    }
}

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
    for (int k = 1; k <= tid.NTIDSTA; ++k) {
        DATES(k) = StationDates{};
        TMPNX(k) = 0.0f;
    }

    for (int i = 1; i <= tid.NTID; ++i) {
        a2cfg.U_TID = 600;
        for (int k = 1; k <= tid.NTIDSTA; ++k) {
            ++a2cfg.U_TID;
            textio::Stream* s = textio::unit(textio::Role::TidalCurrent, a2cfg.U_TID);
            if (!s) textio::fail_read(a2cfg.TIDFIL.trimmed(), "not open");
            // A record that a slash ends early keeps the values of the
            // station's record before it (0 in the first) for those it
            // leaves out.
            StationDates& d = DATES(k);
            r32 current = TMPNX(k);
            textio::read_line_record_or_stop(*s, {d.date, d.time, current});
            if (i <= 2) {
                d.first_date[i - 1] = d.date;
                d.first_time[i - 1] = d.time;
            }
            tid.TMPTIDE(k, i) = current;
            TMPNX(k) = current;
        }
        tid.YMDTID(i) = DATES(tid.NTIDSTA).date;
        tid.HMTID(i) = DATES(tid.NTIDSTA).time;
        forcing_detail::along_stations(tid.NTIDSTA, tid.ITIDSTA, N, a2spd.XCOORD, [&](int J, int l, int r, r32 f) {
            tid.TMPTIDE(J, i) = TMPNX(l) + (TMPNX(r) - TMPNX(l)) * f;
        });
    }
    a2cfg.U_TID = 600 + tid.NTIDSTA;

    check_station_intervals();
    tid.DTTID = DATES(tid.NTIDSTA).interval();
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

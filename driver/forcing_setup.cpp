// Water levels, breakwater areas and depths, and the wave record interval.
#include <cstdint>
#include <span>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "driver/setup.hpp"
#include "input/calendar.hpp"
#include "input/forcing.hpp"
#include "state/extension.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"
#include "textio/process.hpp"

namespace shorvex {

namespace {

void water_levels() {
    i32& IERR = a2err.IERR;
    if (a2cfg.IKTMET == 1) {
        if (!GETWLIN(IERR)) textio::stop_run(1);
        return;
    }
    if (!is_v1()) {
        textio::list(textio::console()) << " NWL =" << a2dwl.NWL;
        if (a2dwl.NWL > 0 && !GETWLIN(IERR)) textio::stop_run(1);
    }
    a2dwl.IWL = 2;
}

// The tidal currents of a run with a tidal-current file, in both programs:
// a file the configuration names is read and used.  Too few points end the
// realisation's set-up.
bool tidal_currents() {
    if (a2cfg.ITIDSW != 1) return true;
    i32 points = 0;
    if (!GETTIDIN(points, a2err.IERR)) textio::stop_run(1);
    if (points <= a2spd.NX) {
        textio::list(print_file_and_console()) << " Not enough tidal current data" << points << " points provided"
                                   << static_cast<i32>(a2spd.NX + 1) << " points needed";
        a2err.IERR = 1;
        return false;
    }
    return true;
}

// Cross-section area of breakwater k: crest width times height and the two
// side triangles.  Only the computed methods other than 1 and 2 use it; they
// need positive side slopes, which are checked before dividing by them.
void breakwater_areas() {
    if (a2spd.NDB <= 0 || a2cfg.IKTMET != 1) return;
    const auto& spd = a2spd;
    for (int k = 1; k <= spd.NDB; ++k) {
        const i32 method = spd.KTMETDB(k);
        if (method == 1 || method == 2) {
            drv.DBAREA(k) = 0.0f;
            continue;
        }
        if (!(spd.SSDB(k) > 0.0f) || !(spd.SHSDB(k) > 0.0f)) {
            setup_fatal({" ERROR. SIDE SLOPES \"SSDB\" AND \"SHSDB\" OF DETACHED BREAKWATER " + std::to_string(k),
                         " MUST BE GREATER THAN ZERO FOR ITS TRANSMISSION METHOD. PLEASE CORRECT YOUR .cfg FILE."},
                        "ERROR. Breakwater side slope not greater than zero.");
        }
        const r32 h = spd.HDB(k);
        drv.DBAREA(k) = spd.BDB(k) * h + 0.5f * h * h / spd.SSDB(k) + 0.5f * h * h / spd.SHSDB(k);
    }
}

// The interval of the dated wave files, from their first two records.
r32 dated_wave_interval() {
    auto& osw = a2osw;
    textio::Stream* s = textio::unit(textio::Role::WaveDated, a2cfg.U_WAV2);
    if (!s) textio::fail_open("dated wave file of the last WAVEID line", "file is not open");
    if (osw.NWAVREC > MAXREC) {
        setup_fatal({" ERROR. TOO MANY RECORDS IN THE DATED WAVE FILES.",
                     " MAXIMUM NUMBER IS " + std::to_string(MAXREC)},
                    "ERROR. Too many wave records.");
    }
    // A record a line, as the run reads the file: a line that holds only its
    // date, or only part of its values (a record cut over two lines), is
    // refused at that line, never completed from the next line.  A run that
    // draws random waves reads the date and the clock time of each line only.
    const auto count = static_cast<std::size_t>(osw.NWAVREC);
    read_wave_dates(*s, osw.NWAVREC, std::span<i32>(&osw.YMD1(1), count), std::span<i16>(&osw.HM1(1), count));

    const i32 date1 = osw.YMD1(1);
    const i32 date2 = osw.YMD1(2);
    const calendar::Date d1 = calendar::split(date1);
    const calendar::Date d2 = calendar::split(date2);
    if (d1.year != d2.year || d1.month != d2.month) {
        // Records across a month or a year end are as far apart as the
        // calendar makes them; records more than a month apart (or out of
        // time order) give no record interval.
        constexpr std::int64_t kMonthMinutes = 31 * 1440;
        const bool dated = calendar::is_day(date1) && calendar::is_day(date2);
        const std::int64_t apart = dated ? calendar::minutes_apart(date1, osw.HM1(1), date2, osw.HM1(2)) : -1;
        if (apart <= 0 || apart > kMonthMinutes) {
            if (d1.year != d2.year && (apart <= 0 || apart > 365 * 1440)) {
                setup_fatal({" ERROR.  Time step in WAVEFILE exceeds one year.  Please",
                             " review and revise your input wave files."},
                            "ERROR. Wave time step exceeds one year.");
            }
            setup_fatal({" ERROR.  Time step in WAVEFILE exceeds one month.  Please",
                         " review and revise your input wave files."},
                        "ERROR. Wave time step exceeds one month.");
        }
    }
    return calendar::record_interval(date1, osw.HM1(1), date2, osw.HM1(2));
}

void wave_interval() {
    if (a2osw.NWAVREC == 0) {
        if (draws_random_waves_at_their_interval()) {
            drv.DTWAVE = PARAMETERS_FOR_MAKING_RANDOM_WAVES.WAVE_INTERVAL_MC;
            textio::list(textio::console()) << " Offshore wave data interval for Monte Carlo=" << drv.DTWAVE
                                            << " (hr)";
        } else {
            drv.DTWAVE = a2cfg.DT;
        }
    } else if (a2osw.NWAVREC > 0) {
        drv.DTWAVE = dated_wave_interval();
    }
}

}  // namespace

bool forcing_setup() {
    water_levels();
    if (!tidal_currents()) return false;
    for (int i = 1; i <= MAXWALL; ++i) a2tid.VTIDE(i) = 0.0f;
    breakwater_areas();

    wave_interval();
    check_station_depths();
    for (int i = 1; i <= MAXWALL; ++i) a2xrw.WMDEP(i) = a2xrw.WMDEP(i) * a2cfg.FLEN;
    const auto& spd = a2spd;
    for (int k = 1; k <= spd.NDB; ++k) {
        const auto& DDB = drv.in.DDB;
        drv.AVGDDB(k) = spd.IXDG(1) == 1 ? 0.5f * (DDB(2 * k) + DDB(2 * k - 1)) : 0.5f * (DDB(2 * k + 1) + DDB(2 * k));
    }
    drv.PERIOD_START = drv.in.SIMDTS;
    return true;
}

}  // namespace shorvex

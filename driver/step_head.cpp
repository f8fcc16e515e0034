// The head of a time step: calendar, bypass sources, water level and tidal
// currents, and the wave field of the component.
#include <algorithm>
#include <cmath>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "input/calendar.hpp"
#include "input/forcing.hpp"
#include "shoreline/shoreline.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// The day of the month a day count with its fraction has reached.  The count
// is kept in double precision and a step that ends at midnight belongs to the
// new day: hourly steps (a day fraction that no binary number holds exactly)
// keep the calendar without losing a step a month.
i32 day_of_month(r64 day) { return static_cast<i32>(std::floor(day + 1.0e-9)); }

}  // namespace

void advance_calendar() {
    auto& in = drv.in;
    drv.MONHEAD = in.MON;
    if (drv.ANNIVLATCH) {
        drv.LATCHDAY = drv.NS == 1 ? static_cast<i32>(std::lround(drv.DAYD)) : day_of_month(drv.DAYD);
    }
    drv.DAYD = drv.DAYD + drv.DDAYD;
    if (drv.DAYD < 1.0) drv.DAYD = 1.0;
    if (drv.ANNIVLATCH && day_of_month(drv.DAYD) != drv.LATCHDAY) drv.ANNIVLATCH = 0;
    // The days of a month of the year; a month outside 1..12 counts as its
    // nearer end of the year.
    const auto days_of = [&](i32 month) { return calendar::days_in_month(in.YEAR, std::clamp(month, 1, 12)); };
    const i32 day = day_of_month(drv.DAYD);
    if (day > days_of(in.MON)) {
        in.MON = in.MON + 1;
        // A step that ends past midnight (a step that does not divide the day,
        // or one the adaptive step put off the day's grid) keeps its hours in
        // the new month, so that the calendar keeps pace with the elapsed
        // hours; whole days beyond the month end are lost as ever.
        const r64 past_midnight = drv.DAYD - day;
        drv.DAYD = past_midnight > 1.0e-6 ? 1.0 + past_midnight : 1.0;
    }
    // The flag is cleared before the year roll-over is tested, so that a
    // realisation whose first step passes the year end (a start on
    // 31 December with daily steps) goes on into January instead of
    // dating that step in a month 13.
    if (in.MON >= 2) drv.JANFLAG = 0;
    if (in.MON == 13 && drv.JANFLAG == 0) {
        in.MON = 1;
        in.YEAR = in.YEAR + 1;
        drv.JANFLAG = 1;
        drv.NYEAR = drv.NYEAR + 1;
    }
    in.DAY = static_cast<r32>(drv.DAYD);
    a2cfg.DATE = calendar::join(in.YEAR, in.MON, day_of_month(drv.DAYD));

    // The date the next step reaches.
    i32 year = in.YEAR;
    i32 month = in.MON;
    i32 next = day_of_month(drv.DAYD + drv.DDAYD);
    if (next > days_of(drv.MONHEAD)) {
        month = month + 1;
        next = 1;
    }
    if (month == 13) {
        month = 1;
        year = year + 1;
    }
    drv.DATUT = calendar::join(year, month, next);
}

void bypass_sources() {
    auto& spd = a2spd;
    const int N = spd.NX;
    if (drv.IBPFLH == 0) {
        for (int i = 1; i <= N + 1; ++i) drv.QQ(i) = 0.0;
    }
    if (drv.IBYPSW != 1) return;
    drv.NUM = spd.BPDATS(1) > calendar::kDatesFrom ? a2cfg.DATE : drv.NS;
    const i32 NUM = drv.NUM;
    if (drv.IBYPKIND == 1) {
        const auto call = [&] {
            BPASS1(drv.QQ, spd.IBPS(1), spd.IBPE(1), drv.DATS1, drv.DATE1, drv.DATS2, drv.DATE2, a2cfg.FLEN,
                   a2cfg.FYD, a2osw.NWAVES, drv.IBPFLH, a2err.IERR, drv.IBPTIPTR, spd.BPIDATS, spd.BPIDATE, spd.QNUBP,
                   spd.NBPI);
        };
        if (spd.BPDATS(1) <= NUM && NUM <= spd.BPDATE(1) + 1) {
            if (NUM == spd.BPDATS(1) && drv.IBPFLH == 0) call();
            if (NUM == drv.DATS1 && drv.IBPCALL == 0) {
                call();
                drv.IBPCALL = 1;
            }
        }
        if (NUM > drv.DATE1 && drv.IBPCALL == 1) {
            for (int i = 1; i <= N + 1; ++i) drv.QQ(i) = 0.0;
            drv.DATS1 = drv.DATS2;
            drv.DATE1 = drv.DATE2;
            drv.IBPCALL = 0;
            drv.IBPTIPTR = drv.IBPTIPTR + 1;
        }
    } else {
        BPASS2(drv.QQ, spd.BPDATS, spd.BPDATE, spd.IBPS, spd.IBPE, spd.QBP, spd.NBP, NUM, a2osw.NWAVES, spd.BPVOLPOS,
               spd.BPVOLNEG, spd.DX, a2cfg.DT);
    }
}

void water_level_and_tides() {
    auto& dwl = a2dwl;
    const bool advance = is_v1() ? a2cfg.IKTMET == 1 : (a2cfg.IKTMET == 1 || dwl.NWL > 1);
    if (advance && (drv.NS - 1) % dwl.NWLSTEP == 0) {
        dwl.IWL = dwl.IWL + 1;
        if (dwl.IWL > dwl.NWL + 1) dwl.IWL = 2;
    }
    auto& tid = a2tid;
    if (a2cfg.ITIDSW != 0 && tid.NTIDSTEP > 0 && (drv.NS - 1) % tid.NTIDSTEP == 0) {
        if (tid.ITID > tid.TMPTIDE.extent2()) tidal_series_ended();
        for (int i = 1; i <= a2spd.NX + 1; ++i) tid.VTIDE(i) = tidal_current(i, tid.ITID) * a2cfg.KTIDE;
        tid.ITID = tid.ITID + 1;
    }
}

void store_component() {
    drv.T_STORED = drv.T;
    drv.HZ_STORED = drv.HZ;
    drv.ZZDEG_STORED = drv.ZZDEG;
    for (int i = 1; i <= a2spd.NX + 1; ++i) {
        drv.H1HRF(i) = drv.HRF(i);
        drv.H1ZRF(i) = drv.ZRF(i);
    }
}

namespace {

void cycling_notice() {
    const std::string stars(63, '*');
    textio::list(print_file()) << std::string(44, ' ') << stars
                               << " WARNING: Current wave event exceeds maximum number of wave    "
                               << "          events as specified in control file(*.shv).          "
                               << "          Cycling back to first wave event.                    "
                               << "          Specified maximum number of wave events: " << a2osw.NWAVREC << " "
                               << "          Current simulation date is:             " << drv.DATUT
                               << "          Newly cycled wave event date is:        " << a2osw.YMD1(1) << stars;
}

}  // namespace

void component_waves() {
    const int N = a2spd.NX;
    if ((drv.NS - 1) % drv.NWAVESTEP == 0) {
        const bool cycled = WAVIN(drv.HRF, drv.TRF, drv.DRF, drv.ZRF, drv.T, drv.HZ, drv.ZZDEG, drv.IWARNW, a2spd.NX,
                                  a2spd.XCOORD, drv.ZRFPRTOUT, drv.ZZDEGROTBACK, a2spd.YREGANG, drv.DATUT);
        drv.IWVPTR = drv.IWVPTR + 1;
        if (a2osw.NWAVREC > 0 && drv.IWVPTR > a2osw.NWAVREC) drv.IWVPTR = 1;
        if (cycled) cycling_notice();
        if (drv.IWARNW == 1 || (drv.IWARNW == 2 && a2cfg.IPRWARN == 1)) {
            textio::list(print_file()) << " DATE IS " << a2cfg.DATE << ".  TIME STEP IS " << drv.NS;
            drv.IWARNW = -1;
        }
    } else {
        drv.T = drv.T_STORED;
        drv.HZ = drv.HZ_STORED;
        drv.ZZDEG = drv.ZZDEG_STORED;
        for (int i = 1; i <= N + 1; ++i) {
            drv.HRF(i) = drv.H1HRF(i);
            drv.ZRF(i) = drv.H1ZRF(i);
        }
    }
    if (drv.NWAVESTEP != 1) store_component();
}

}  // namespace shorvex

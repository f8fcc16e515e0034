// The water-level series.
#include <string>

#include "input/calendar.hpp"
#include "input/series.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// The console and print-file lines, with their summaries, that check_interval writes when the
// water-level interval is over 6 hours, shorter than the time step, or not a whole multiple of it.
const forcing_detail::IntervalMessages kWaterLevel = {
    {" ERROR.  Time step in water level file exceeds 6 hours.  Please",
     " review and revise your input water level file."},
    "ERROR. Water level time step exceeds 6 hours.",
    {" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WATER LEVEL FILE.",
     " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WATER LEVEL FILE AS APPROPRIATE."},
    "ERROR. Simulation time step greater than water level time step.",
    {" ERROR. TIME STEP IN WATER LEVEL FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
     " PLEASE REVIEW AND REVISE YOUR WATER LEVEL FILE."},
    "ERROR. Water level time step not a multiple of simulation time step.",
};

}  // namespace

// Every failure stops the run through the error stop, so a return always gives true; IERR is left
// untouched.
bool GETWLIN(i32& /*IERR*/) {
    auto& dwl = a2dwl;
    textio::list(textio::console()) << "Reading WTRELFILE";
    // Both counts are refused before the file is touched, so the record arrays are never written
    // past their capacity.
    if (dwl.NWL < 0) {
        forcing_detail::stop_with({" ERROR. THE WATER LEVEL RECORD COUNT MUST NOT BE NEGATIVE.",
                                   " PLEASE CORRECT \"WLFILE\" IN YOUR .cfg FILE."});
    }
    if (dwl.NWL > water_level_capacity()) {
        forcing_detail::stop_with({" ERROR. TOO MANY WATER LEVEL RECORDS: " + std::to_string(dwl.NWL) + ".",
                                   " THE MAXIMUM NUMBER IS " + std::to_string(water_level_capacity()) +
                                       ". PLEASE CORRECT \"WLFILE\" IN YOUR .cfg FILE."});
    }
    if (dwl.NWL > 0) {
        textio::Stream* s = textio::unit(textio::Role::WaterLevel, a2cfg.U_WL);
        if (!s) textio::fail_read(a2cfg.DWLFIL.trimmed(), "not open");
        // A record that a slash ends early keeps the values of the record
        // before it (0 in the first) for those it leaves out.
        for (int k = 1; k <= dwl.NWL; ++k) {
            dwl.YMDWL(k) = k > 1 ? dwl.YMDWL(k - 1) : 0;
            dwl.HMWL(k) = k > 1 ? dwl.HMWL(k - 1) : i16{0};
            dwl.DLTDEPDB(k) = k > 1 ? dwl.DLTDEPDB(k - 1) : 0.0f;
            textio::read_line_record_or_stop(*s, {dwl.YMDWL(k), dwl.HMWL(k), dwl.DLTDEPDB(k)});
        }
    }
    // FLEN is 1 for metres and 0.3048 for feet, so the depth changes end up in metres whatever
    // units the configuration gave.
    for (int k = 1; k <= dwl.NWL; ++k) dwl.DLTDEPDB(k) = dwl.DLTDEPDB(k) * a2cfg.FLEN;

    // Only the first two records set the interval; the run takes the later records to keep that
    // spacing.
    dwl.DTWL = calendar::record_interval(dwl.YMDWL(1), dwl.HMWL(1), dwl.YMDWL(2), dwl.HMWL(2));
    forcing_detail::check_interval(dwl.DTWL, a2cfg.DT, kWaterLevel);
    // Counted on the exact lengths: for example, 3-hour records with a DT of 0.5 give 6 steps per
    // record.
    dwl.NWLSTEP = interval_steps(dwl.DTWL, a2cfg.DT);
    dwl.IWL = 1;
    return true;
}

}  // namespace shorvex

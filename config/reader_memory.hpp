// What the configuration reader keeps for itself: the segment lists of the
// alongshore parameters and the groin permutations, which persist from one
// reading to the next, and the items of the current reading that only the
// reader and its completion use.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "state/groups.hpp"

namespace shorvex {

struct CfgReaderMemory {
    // Segment values, segment end cells and segment start cells of the seven
    // alongshore parameters; kept between readings.
    Arr<r32, MAXWALL> K1VARIN, K2VARIN, HCNGFVARIN, ZCNGFVARIN, ZCNGAVARIN, ABHVARIN, DCLOSVARIN;
    Arr<i32, MAXWALL> IK1NE, IK2NE, IHCNGFNE, IZCNGFNE, IZCNGANE, IABHNE, IDCLOSNE;
    Arr<i32, MAXWALL> IK1NS, IK2NS, IHCNGFNS, IZCNGFNS, IZCNGANS, IABHNS, IDCLOSNS;

    // Order of the groins as read; permuted by the sort at completion.
    Arr<i32, MAXSTRUCT> INDXNDG, INDXDG;

    // Duration of the next dredging volume, days (value of the latest DRDAY line).
    r32 DRDAYI = 0.0f;
    // Value of IDB1, which nothing else reads.
    i32 IDB1 = 0;

    // Items of the current reading.
    Text<255> SHRINIFIL, SHRREGFIL, WAVINFIL;
    bool marker = false;          // a SHORVEX line was read
    bool diffracting = false;     // an IXDG line was read
    r32 DDDG = 0.0f;              // value of the latest DDG line
    bool drday_given = false;     // a DRDAY line came before
    int event_inlet = 0;          // the inlet of the latest IMOR line
    // The dredging volumes per hour, in the order of their lines, with the
    // event each belongs to and its line: they become volumes per time step
    // with the run's time step, that of the last DT line, wherever it stands.
    // They stay until the next reading: the run refuses an overflowing volume
    // per step only once its time step is accepted.
    struct DredgingVolume {
        int inlet = 0, event = 0;
        r32 per_hour = 0.0f;
        Text<255> line;
    };
    std::vector<DredgingVolume> dredging;
    // The IDREDS and IDREDE lines, in their order.
    std::vector<Text<255>> day_lines;
    // The dredging events in the order of their IMOR lines: the latest
    // volume line of each (an index into `dredging`) and its latest IDREDS
    // and IDREDE lines (indices into `day_lines`), -1 before any, which the
    // completion names when the event's days cannot hold its volume.
    struct DredgingEvent {
        int volume = -1, start = -1, end = -1;
    };
    std::vector<DredgingEvent> events;
    // Running counts and read temporaries of the repeatable keys, by keyword.
    std::unordered_map<std::string, int> count;
    std::unordered_map<std::string, i32> itemp;
    std::unordered_map<std::string, r32> rtemp;
    // The alongshore keys whose lines gave values, with the most values one
    // of their lines gave (each line fills the list from its first value).
    std::unordered_map<std::string, int> values_given;
};

extern CfgReaderMemory cfgmem;

// The completion that runs when the line loop meets the end of the file.
bool complete_configuration();

// A notice of the reader, written as a 73-character text to the console and
// then to the print file when one is open.
void reader_notice(std::string_view text);

// Stops the run through the error stop with the message given.
[[noreturn]] void reader_error(std::string_view message);

// Stops the run as invalid data, naming the configuration line `record`.
[[noreturn]] void invalid_line(const Text<255>& record);

}  // namespace shorvex

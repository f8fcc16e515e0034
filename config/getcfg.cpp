// The configuration reader's frame and its keyword handlers.
//
// A configuration line is a key, a colon and a value.  The key is the text
// before the first colon, in any case; the value is the rest of the line up to
// column 255, without the blanks and tabs at its ends.  Lines without a colon,
// with an empty value or with a key that is no keyword are remarks.  A line
// that names a file and runs on past column 255 is refused rather than cut.  Every keyword reads its value in
// one of four modes (text; an integer from the first 8 characters; a logical
// from the first 7; list-directed values) and stores it as written: units are
// converted and ranges checked later.
#include "config/getcfg.hpp"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "config/reader_memory.hpp"
#include "config/text_helpers.hpp"
#include "textio/fields.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"
#include "textio/streams.hpp"

namespace shorvex {

CfgReaderMemory cfgmem;

using textio::ReadResult;
using textio::ReadStatus;
using textio::Role;

void reader_notice(std::string_view text) {
    const Text<73> ERMSG(text);
    textio::list(textio::console()) << ERMSG;
    // Before the print file is named there is no file for the copy.
    textio::list(print_file()) << ERMSG;
}

void reader_error(std::string_view message) {
    const Text<73> ERMSG(message);
    ERRGEN(ERMSG.view());
}

void invalid_line(const Text<255>& record) { reader_error("Invalid config data: " + record.sub(1, 52)); }

namespace {

// The current line.
Text<255> RECORD;
std::string RECTYP;  // the key, upper case, without trailing blanks
Text<255> RECDAT;    // the value, left-justified

[[noreturn]] void invalid() { invalid_line(RECORD); }

// The value left-justified: blanks and tabs at both ends go alike, and so do
// carriage returns at its end.
std::string_view trim_value(std::string_view v) {
    const std::size_t first = v.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = v.find_last_not_of(" \t\r");
    return v.substr(first, last + 1 - first);
}

// A line as the reader takes it apart: its first 255 characters, the key
// (the text before the first colon, upper case, without blanks at its end)
// and the value (the rest of the line, or the whole line without a colon,
// left-justified).
struct SplitLine {
    Text<255> record;
    std::string key;
    Text<255> value;
};

SplitLine split_line(std::string_view line) {
    SplitLine s;
    s.record = line;
    const std::string_view rec = s.record.view();
    const std::size_t colon = rec.find(':');
    Text<255> key;
    if (colon != std::string_view::npos) key = rec.substr(0, colon);
    UPCASE(key.chars());
    s.key = std::string(key.trimmed());
    s.value = trim_value(colon == std::string_view::npos ? rec : rec.substr(colon + 1));
    return s;
}

// A remark: a line with an empty value, or with no key or one longer than
// any keyword (at most 13 characters).
bool remark(const SplitLine& s) { return s.value(1) == ' ' || s.key.empty() || s.key.size() > 15; }

// The keys whose value names a file.
bool names_a_file(const std::string& k) {
    for (const char* f : {"INIFILE", "REGFILE", "WAVEID", "WLFILE", "TIDEFILE", "PRFILE", "DXFILE", "BYPFILE",
                          "INLNAME"}) {
        if (k == f) return true;
    }
    return false;
}

// A line of a file key that runs on past column 255: refused, so that a file
// name is never cut.
bool cut_file_line(const std::string& key, std::string_view line) {
    return names_a_file(key) && line.find_first_not_of(" \t", Text<255>::length) != std::string::npos;
}

// ---------------------------------------------------------------------------
// Read modes.  Each returns true when the value was read; a value that cannot
// be read enters the error chain (at `message`, or as invalid data).

bool read_integer(i32& v, const char* message = nullptr) {
    if (textio::read_field_i(RECDAT.sub(1, 8), v)) return true;
    if (message) reader_error(message);
    invalid();
}

bool read_logical(bool& v) {
    if (textio::read_field_l(RECDAT.sub(1, 7), v)) return true;
    invalid();
}

// List-directed values; the end of the value text before the last item is
// filled is not an error (the items read so far keep their values).
ReadResult read_values(std::initializer_list<textio::Item> items) {
    const ReadResult r = textio::read_text(RECDAT.view(), items);
    if (r.status == ReadStatus::Error) invalid();
    return r;
}

// List-directed values that must all be there: a line with too few values or
// an unreadable number ends the process as an unreadable file.
void stop_unless_read(const ReadResult& r) {
    if (r.status == ReadStatus::End) {
        textio::fail_read(a2cfg.CFGNAME, RECTYP + ": too few values");
    }
    if (r.status == ReadStatus::Error) textio::fail_read(a2cfg.CFGNAME, RECTYP + ": " + r.detail);
}

template <class T, int N>
std::span<T> whole(Arr<T, N>& a, int n = N) {
    return std::span<T>(a.at(1), static_cast<std::size_t>(n));
}

// The values of the lines that name a file among other values, in their
// order, the name last; the same for the reading and for input_file_named.
ReadResult read_wave_station(std::string_view value, i32& wall, r32& depth, i32& records, Text<255>& name) {
    return textio::read_text(value, {wall, depth, records, name});
}
ReadResult read_water_levels(std::string_view value, i32& records, Text<255>& name) {
    return textio::read_text(value, {records, name});
}
ReadResult read_tidal_station(std::string_view value, i32& wall, i32& records, Text<255>& name) {
    return textio::read_text(value, {wall, records, name});
}

// ---------------------------------------------------------------------------
// Kinds of keys.

int& own_count() { return cfgmem.count[RECTYP]; }

void scalar_int(i32& v) { read_integer(v); }
void scalar_real(r32& v) { read_values({v}); }
void scalar_list_int(i32& v) { read_values({v}); }

// The value line of an alongshore list: one value per segment, from the
// first; how many it gave tells the completion which segments had none.
void alongshore_values(Arr<r32, MAXWALL>& values) {
    const int filled = read_values({whole(values)}).filled;
    if (filled == 0) return;
    int& given = cfgmem.values_given[RECTYP];
    given = std::max(given, filled);
}

// A repeatable key: the value is read into the key's temporary, then counted
// and stored.  A line with no value stores the temporary again.  Returns the
// new count, or 0 when nothing was stored.
template <class A>
int append_integer(A& list, int capacity, int& count) {
    i32& t = cfgmem.itemp[RECTYP];
    read_integer(t);
    if (count >= capacity) invalid();
    ++count;
    list(count) = t;
    return count;
}

template <class A>
int append_real(A& list, int capacity, int& count) {
    r32& t = cfgmem.rtemp[RECTYP];
    if (read_values({t}).status == ReadStatus::End) return 0;
    if (count >= capacity) invalid();
    ++count;
    list(count) = t;
    return count;
}

// A key counted before its read, which goes straight into the new element.
template <class A>
void counted_real(A& list, int capacity, int& count) {
    if (count >= capacity) invalid();
    ++count;
    read_values({list(count)});
}

// A position opened by another key's line must exist before it is written.
int opened(int position) {
    if (position < 1) invalid();
    return position;
}

// ---------------------------------------------------------------------------
// File keys.

// A name that begins with a double quote loses it, and the next double quote
// becomes a blank: "my file.dat" remark names `my file.dat  remark`.
void dequote(Text<255>& name) {
    if (name(1) != '"') return;
    name = name.sub(2, 255);
    for (std::size_t i = 1; i <= Text<255>::length; ++i) {
        if (name(i) == '"') {
            name(i) = ' ';
            break;
        }
    }
}

void announce(std::string_view label, const Text<255>& name) {
    textio::list(textio::console()) << std::string(label) + std::string(name.trimmed());
}

// The key's own message, the file's name (the key's, when its line names no
// file) and the reason ("Cannot not open wave file typo.wav: No such file or
// directory").
void open_or_stop(Role role, int unit, std::string_view name, const char* message) {
    textio::open_or_stop(role, unit, name, {RECTYP, message});
}

// Text-mode file key: the whole value is the name.
void file_key(Text<255>& name, const char* label, Role role, int unit, const char* message) {
    name = RECDAT.view();
    dequote(name);
    if (label) announce(label, name);
    if (message) open_or_stop(role, unit, name.view(), message);
}

// The output base name: the print file's name up to and including the first
// dot of its last path component; without a dot there, the whole name and a dot.
void set_output_prefix() {
    const std::string_view name = a2cfg.PRTFIL.trimmed();
    const std::size_t slash = name.rfind('/');
    const std::size_t from = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', from);
    if (dot != std::string_view::npos) {
        a2cfg.OUTPREFIX = name.substr(0, dot + 1);
    } else {
        a2cfg.OUTPREFIX = std::string(name) + ".";
    }
}

// ---------------------------------------------------------------------------
// Start of reading.

void start_of_reading(AdaptiveStepArgs& step, BudgetArgs& budget) {
    budget = BudgetArgs{};
    cfgmem.marker = false;
    cfgmem.diffracting = false;
    cfgmem.DDDG = 0.0f;
    cfgmem.drday_given = false;
    cfgmem.event_inlet = 0;
    cfgmem.dredging.clear();
    cfgmem.day_lines.clear();
    cfgmem.events.clear();
    cfgmem.count.clear();
    cfgmem.values_given.clear();
    cfgmem.itemp.clear();
    cfgmem.rtemp.clear();

    a2cfg.U_CFG = 1;
    a2cfg.U_PRT = 2;
    a2cfg.U_WL = 3;
    a2cfg.U_SHOINI = 4;
    a2cfg.U_SHOREG = regional_contour_unit();
    a2cfg.U_DX = 6;
    a2cfg.U_QTR = 8;
    a2cfg.U_OFF = 9;
    a2cfg.U_SLO = 10;
    a2cfg.U_MQN = 11;
    a2cfg.U_MQR = 12;
    a2cfg.U_MQL = 13;
    a2cfg.U_VCC = 14;
    a2cfg.U_VCX = 15;
    a2cfg.U_BYP = 16;
    a2cfg.U_WAV1 = 100;
    a2cfg.U_WAV2 = 200;
    a2cfg.U_TID = 600;

    cfgmem.SHRINIFIL = "";
    cfgmem.SHRREGFIL = "";
    cfgmem.WAVINFIL = "";
    a2cfg.PRTFIL = "";
    a2cfg.DXFIL = "";
    a2cfg.TITLE = "";

    // Run control, files, grid, waves and alongshore parameters.
    a2xrw.NWFIL = 0;
    a2cfg.ITIDSW = 0;
    a2cfg.KTIDE = 1.0f;
    a2cfg.SHVUN = "(ft)";
    a2spd.X0 = 0.0f;
    a2spd.AZIMUTH = 0.0f;
    a2spd.NX = 0;
    for (int i = 1; i <= MAXCELL; ++i) a2spd.DX(i) = 0.0f;
    a2cfg.SIMDATS = 0;
    a2cfg.SIMDATE = 0;
    a2cfg.DT = 0.0f;
    a2cfg.DTSAVE = 0.0f;
    a2cfg.PRTOUT = true;
    a2cfg.PRWARN = true;
    a2cfg.IPRWARN = 1;
    a2cfg.NOUT = 0;
    a2cfg.ISMOOTH = 11;
    a2cfg.HCNGF.fill(1.0f);
    a2cfg.ZCNGF.fill(1.0f);
    a2cfg.ZCNGA.fill(0.0f);
    a2cfg.GAMMA = 0.78f;
    a2cfg.WAVREGANG = 0;
    a2cfg.IWAVREGSMOOTH = 0;
    a2cfg.WAVUN = "(m)";
    a2cfg.WAVHFAC = 0.0f;
    a2cfg.IUNITSYS = 2;
    a2cfg.D50 = 0.0f;
    for (int i = 1; i <= MAXCELL; ++i) {
        a2cfg.ABH(i) = 0.0f;
        a2cfg.DCLOS(i) = 0.0f;
    }
    a2osw.NWAVES = 1;
    a2cfg.IDEPIN = 0;
    a2cfg.ISTASP = 1;

    // Boundaries, groins, breakwaters and seawalls.
    a2cfg.LBCTYPE = 0;
    a2cfg.RBCTYPE = 0;
    a2cfg.LGROINY = 0.0f;
    a2cfg.RGROINY = 0.0f;
    a2spd.NNDG = 0;
    a2spd.NDG = 0;
    a2spd.NDB = 0;
    cfgmem.IDB1 = 0;
    a2cfg.IKTMET = 0;
    a2spd.ISWBEG = 0;
    a2spd.ISWEND = 0;

    // Fills, bypassing, inlets, dredging.
    a2spd.NBF = 0;
    a2spd.NBP = 0;
    a2spd.NINL = 0;
    a2spd.IINLSW = 0;
    a2spd.NDRED = 0;
    a2spd.IDREDSW = 0;

    step.DTADAPT = 0;
    step.DTMIN = 0.0;
    step.DTMAX = 0.0f;
    step.NSTABDT = 0;
    step.NSTABDTMIN = 0.0f;
    step.STABMAX = 0.5f;
    step.STABMIN = 0.5f;
}

// ---------------------------------------------------------------------------
// The keyword handlers, in their order of testing.  Returns false for a key
// that is no keyword.

bool run_control_key(const std::string& k, AdaptiveStepArgs& step) {
    auto& cfg = a2cfg;
    auto& spd = a2spd;
    if (k == "SHORVEX") {
        cfgmem.marker = true;
    } else if (k == "TITLE") {
        cfg.TITLE = RECDAT.view();
        textio::list(textio::console()) << "Simulation Title: " + std::string(cfg.TITLE.trimmed());
    } else if (k == "INIFILE") {
        file_key(cfgmem.SHRINIFIL, "Reading Initial Shoreline: ", Role::InitialShoreline, cfg.U_SHOINI,
                 "Cannot not open initial shoreline file");
    } else if (k == "REGFILE") {
        file_key(cfgmem.SHRREGFIL, "Reading Regional Shoreline: ", Role::RegionalContour, cfg.U_SHOREG,
                 "Cannot not open regional shoreline file");
    } else if (k == "NUMWAVES") {
        read_integer(a2xrw.NWFIL, "Cannot not open wave file");
    } else if (k == "WAVEID") {
        int& n = own_count();
        if (n >= MAXWALL) invalid();
        const int kst = ++n;
        stop_unless_read(
            read_wave_station(RECDAT.view(), a2xrw.IWBND(kst), a2xrw.WMDEP(kst), a2osw.NWAVREC, cfgmem.WAVINFIL));
        dequote(cfgmem.WAVINFIL);
        announce("Opening Wave Input File: ", cfgmem.WAVINFIL);
        if (a2osw.NWAVREC == 0) {
            cfg.U_WAV1 = 100 + kst;
            open_or_stop(Role::WaveConstant, cfg.U_WAV1, cfgmem.WAVINFIL.view(), "Cannot not open wave file");
        } else {
            cfg.U_WAV2 = 200 + kst;
            open_or_stop(Role::WaveDated, cfg.U_WAV2, cfgmem.WAVINFIL.view(), "Cannot not open wave file");
        }
    } else if (k == "WLFILE") {
        stop_unless_read(read_water_levels(RECDAT.view(), a2dwl.NWL, cfg.DWLFIL));
        dequote(cfg.DWLFIL);
        announce("Opening Water Level Input File: ", cfg.DWLFIL);
        open_or_stop(Role::WaterLevel, cfg.U_WL, cfg.DWLFIL.view(), "Cannot not open water level file");
    } else if (k == "TIDEFILE") {
        int& n = own_count();
        if (n >= MAXWALL) invalid();
        cfg.ITIDSW = 1;
        const int kst = ++n;
        a2tid.NTIDSTA = kst;
        stop_unless_read(read_tidal_station(RECDAT.view(), a2tid.ITIDSTA(kst), a2tid.NTID, cfg.TIDFIL));
        dequote(cfg.TIDFIL);
        announce("Opening Tidal Current Input File: ", cfg.TIDFIL);
        cfg.U_TID = 600 + kst;
        open_or_stop(Role::TidalCurrent, cfg.U_TID, cfg.TIDFIL.view(), "Cannot not open tidal current file");
    } else if (k == "KTIDE") {
        scalar_real(cfg.KTIDE);
    } else if (k == "PRFILE") {
        file_key(cfg.PRTFIL, nullptr, Role::Print, cfg.U_PRT, "Cannot not open prtfil file");
        set_output_prefix();
    } else if (k == "DXFILE") {
        file_key(cfg.DXFIL, "Reading Variable Grid Cell Spacing File: ", Role::CellSpacing, 0, nullptr);
    } else if (k == "SHVUNITS") {
        cfg.SHVUN = RECDAT.view();
    } else if (k == "X0") {
        scalar_real(spd.X0);
    } else if (k == "Y0") {
        r32 ignored = 0.0f;
        read_values({ignored});
    } else if (k == "AZIMUTH") {
        if (read_values({spd.AZIMUTH}).filled == 1) spd.AZIM90 = spd.AZIMUTH - 90.0f;
    } else if (k == "NX") {
        scalar_list_int(spd.NX);
    } else if (k == "DX") {
        read_values({whole(spd.DX, MAXCELL)});
    } else if (k == "SIMDATS") {
        scalar_int(cfg.SIMDATS);
    } else if (k == "SIMDATE") {
        scalar_int(cfg.SIMDATE);
    } else if (k == "DT") {
        scalar_real(cfg.DT);
    } else if (k == "DTSAVE") {
        scalar_real(cfg.DTSAVE);
    } else if (k == "K1") {
        alongshore_values(cfgmem.K1VARIN);
    } else if (k == "IK1END") {
        read_values({whole(cfgmem.IK1NE)});
    } else if (k == "K2") {
        alongshore_values(cfgmem.K2VARIN);
    } else if (k == "IK2END") {
        read_values({whole(cfgmem.IK2NE)});
    } else if (k == "PRTOUT") {
        read_logical(cfg.PRTOUT);
    } else if (k == "PRWARN") {
        read_logical(cfg.PRWARN);
    } else if (k == "PRDATE") {
        // The count goes on past the capacity; input preparation rejects it.
        i32 date = 0;
        read_integer(date);
        if (cfg.NOUT < std::numeric_limits<i32>::max()) ++cfg.NOUT;
        if (cfg.NOUT <= MAXPRINT) cfg.TOUT(cfg.NOUT) = date;
    } else if (k == "ISMOOTH") {
        scalar_int(cfg.ISMOOTH);
    } else if (k == "IREG") {
        scalar_int(cfg.IREG);
    } else if (k == "DTADAPT") {
        read_values({step.DTADAPT});
    } else if (k == "DTMIN") {
        read_values({step.DTMIN});
    } else if (k == "DTMAX") {
        read_values({step.DTMAX});
    } else if (k == "NSTABDTMIN") {
        read_values({step.NSTABDTMIN});
    } else if (k == "STABMIN") {
        read_values({step.STABMIN});
    } else if (k == "STABMAX") {
        read_values({step.STABMAX});
    } else if (k == "HAMP") {
        alongshore_values(cfgmem.HCNGFVARIN);
    } else if (k == "IHAMPEND") {
        read_values({whole(cfgmem.IHCNGFNE)});
    } else if (k == "THETAAMP") {
        alongshore_values(cfgmem.ZCNGFVARIN);
    } else if (k == "ITHETAAMPEND") {
        read_values({whole(cfgmem.IZCNGFNE)});
    } else if (k == "THETADEL") {
        alongshore_values(cfgmem.ZCNGAVARIN);
    } else if (k == "ITHETADELEND") {
        read_values({whole(cfgmem.IZCNGANE)});
    } else if (k == "GAMMA") {
        scalar_real(cfg.GAMMA);
    } else if (k == "WAVREGANG") {
        scalar_list_int(cfg.WAVREGANG);
    } else if (k == "IWAVREGSMOOTH") {
        scalar_list_int(cfg.IWAVREGSMOOTH);
    } else if (k == "WAVUNITS") {
        cfg.WAVUN = RECDAT.view();
    } else if (k == "D50") {
        scalar_real(cfg.D50);
    } else if (k == "BERMHT") {
        alongshore_values(cfgmem.ABHVARIN);
    } else if (k == "IBERMHTEND") {
        read_values({whole(cfgmem.IABHNE)});
    } else if (k == "DCLOS") {
        alongshore_values(cfgmem.DCLOSVARIN);
    } else if (k == "IDCLOSEND") {
        read_values({whole(cfgmem.IDCLOSNE)});
    } else {
        return false;
    }
    return true;
}

bool structure_key(const std::string& k) {
    auto& cfg = a2cfg;
    auto& spd = a2spd;
    if (k == "LBCTYPE") {
        scalar_int(cfg.LBCTYPE);
    } else if (k == "LMOVY") {
        scalar_real(cfg.LMOVY);
    } else if (k == "LMOVPER") {
        scalar_int(cfg.LMOVPER);
    } else if (k == "LGROINY") {
        scalar_real(cfg.LGROINY);
    } else if (k == "RBCTYPE") {
        scalar_int(cfg.RBCTYPE);
    } else if (k == "RMOVY") {
        scalar_real(cfg.RMOVY);
    } else if (k == "RMOVPER") {
        scalar_int(cfg.RMOVPER);
    } else if (k == "RGROINY") {
        scalar_real(cfg.RGROINY);
    } else if (k == "IXNDG") {
        if (const int n = append_integer(spd.IXNDG, MAXSTRUCT, spd.NNDG)) cfgmem.INDXNDG(n) = n;
    } else if (k == "YNDG") {
        append_real(spd.YNDG, MAXSTRUCT, own_count());
    } else if (k == "PNDG") {
        append_real(spd.PNDG, MAXSTRUCT, own_count());
    } else if (k == "IXDG") {
        i32& t = cfgmem.itemp[RECTYP];
        read_integer(t);
        if (spd.NDG >= MAXSTRUCT) invalid();
        cfgmem.diffracting = true;
        ++spd.NDG;
        spd.IXDG(spd.NDG) = t;
        cfgmem.INDXDG(spd.NDG) = spd.NDG;
    } else if (k == "YDG") {
        append_real(spd.YDG, MAXGROIN, own_count());
    } else if (k == "DDG") {
        if (const int n = append_real(spd.DDG, MAXGROIN, own_count())) cfgmem.DDDG = spd.DDG(n);
    } else if (k == "PDG") {
        append_real(spd.PDG, MAXSTRUCT, own_count());
    } else if (k == "DBI1") {
        append_integer(spd.DBI1, MAXSTRUCT, spd.NDB);
    } else if (k == "DBY1") {
        append_real(spd.DBY1, MAXSTRUCT, own_count());
    } else if (k == "DBDEP1") {
        append_real(spd.DBDEP1, MAXSTRUCT, own_count());
    } else if (k == "DBI2") {
        append_integer(spd.DBI2, MAXSTRUCT, own_count());
    } else if (k == "DBY2") {
        append_real(spd.DBY2, MAXSTRUCT, own_count());
    } else if (k == "DBDEP2") {
        append_real(spd.DBDEP2, MAXSTRUCT, own_count());
    } else if (k == "TRANDB") {
        r32& t = cfgmem.rtemp[RECTYP];
        if (read_values({t}).status == ReadStatus::Ok) {
            int& n = own_count();
            if (n >= 1000) invalid();
            cfg.IKTMET = 0;
            spd.TRANDB(++n) = t;
        }
    } else if (k == "IDB1") {
        scalar_int(cfgmem.IDB1);
    } else if (k == "IDBN") {
        i32 dropped = 0;
        read_integer(dropped);
    } else if (k == "KTMETDB") {
        i32& t = cfgmem.itemp[RECTYP];
        read_integer(t);
        int& m = own_count();
        if (m >= MAXSTRUCT) invalid();
        cfg.IKTMET = 1;
        ++m;
        spd.KTMETDB(m) = t;
        if (t == 0 || t == 1) spd.PDB(m) = 1.0f;
        if (t == 2) spd.D50DB(m) = 0.0f;
    } else if (k == "HDB") {
        append_real(spd.HDB, MAXSTRUCT, own_count());
    } else if (k == "BDB") {
        append_real(spd.BDB, MAXSTRUCT, own_count());
    } else if (k == "SSDB") {
        append_real(spd.SSDB, MAXSTRUCT, own_count());
    } else if (k == "SHSDB") {
        append_real(spd.SHSDB, MAXSTRUCT, own_count());
    } else if (k == "D50DB" || k == "PDB") {
        const int m = opened(cfgmem.count["KTMETDB"]);
        r32& t = cfgmem.rtemp[RECTYP];
        if (read_values({t}).status == ReadStatus::Ok) (k == "PDB" ? spd.PDB(m) : spd.D50DB(m)) = t;
    } else if (k == "DTWL") {
        scalar_real(a2dwl.DTWL);
    } else if (k == "ISWBEG") {
        if (spd.NSW >= MAXCELL) invalid();
        ++spd.NSW;
        read_integer(spd.ISWBEG);
        spd.ISWBEGCELLS(spd.NSW) = spd.ISWBEG;
    } else if (k == "ISWEND") {
        const int n = opened(spd.NSW);
        read_integer(spd.ISWEND);
        spd.ISWENDCELLS(n) = spd.ISWEND;
    } else if (k == "SWY1") {
        counted_real(spd.SWY1, MAXCELL, own_count());
    } else if (k == "SWY2") {
        counted_real(spd.SWY2, MAXCELL, own_count());
    } else {
        return false;
    }
    return true;
}

// Equilibrium volumes of the inlet reservoirs: zero is replaced by 1.0E-5.
void equilibrium_volume(Arr<r32, MAXSTRUCT>& list) {
    r32& t = cfgmem.rtemp[RECTYP];
    if (read_values({t}).status == ReadStatus::End) return;
    int& n = own_count();
    if (n >= MAXSTRUCT) invalid();
    ++n;
    if (t == 0.0f) {
        reader_notice(RECTYP + " cannot = 0; resetting to 0.00001");
        t = 1.0e-5f;
    }
    list(n) = t;
}

bool operation_key(const std::string& k, BudgetArgs& budget) {
    auto& cfg = a2cfg;
    auto& spd = a2spd;
    if (k == "BFDATS") {
        append_integer(spd.BFDATS, MAXSTRUCT, spd.NBF);
    } else if (k == "BFDATE") {
        append_integer(spd.BFDATE, MAXSTRUCT, own_count());
    } else if (k == "IBFS") {
        append_integer(spd.IBFS, MAXSTRUCT, own_count());
    } else if (k == "IBFE") {
        append_integer(spd.IBFE, MAXSTRUCT, own_count());
    } else if (k == "YADD") {
        append_real(spd.YADD, MAXSTRUCT, own_count());
    } else if (k == "BYPFILE") {
        cfg.BYPFIL = RECDAT.view();
        dequote(cfg.BYPFIL);
        announce("Opening Non-uniform Bypass Event Input File: ", cfg.BYPFIL);
        open_or_stop(Role::BypassEvents, cfg.U_BYP, cfg.BYPFIL.view(), "Cannot not open bypass file");
    } else if (k == "QQDATS") {
        read_integer(spd.BPDATS(1));
    } else if (k == "QQDATE") {
        read_integer(spd.BPDATE(1));
    } else if (k == "IQQS") {
        read_integer(spd.IBPS(1));
    } else if (k == "IQQE") {
        read_integer(spd.IBPE(1));
    } else if (k == "BPDATS") {
        append_integer(spd.BPDATS, MAXSTRUCT, spd.NBP);
    } else if (k == "BPDATE") {
        append_integer(spd.BPDATE, MAXSTRUCT, own_count());
    } else if (k == "IBPS") {
        append_integer(spd.IBPS, MAXSTRUCT, own_count());
    } else if (k == "IBPE") {
        append_integer(spd.IBPE, MAXSTRUCT, own_count());
    } else if (k == "QBP") {
        // Read in single precision, kept in double: the stored rate is the
        // widened 32-bit value.
        r32& t = cfgmem.rtemp[RECTYP];
        if (read_values({t}).status == ReadStatus::Ok) {
            int& n = own_count();
            if (n >= MAXSTRUCT) invalid();
            spd.QBP(++n) = static_cast<r64>(t);
        }
    } else if (k == "IINLS") {
        i32& t = cfgmem.itemp[RECTYP];
        read_integer(t);
        if (spd.NINL >= MAXSTRUCT) invalid();
        spd.IINLSW = 1;
        spd.IINLS(++spd.NINL) = t;
    } else if (k == "IINLE") {
        append_integer(spd.IINLE, MAXSTRUCT, own_count());
    } else if (k == "INLNAME") {
        const int n = opened(spd.NINL);
        cfg.IINLIRV(n) = 1;
        cfg.INLFILNAM(n) = RECDAT.view();
        dequote(cfg.INLFILNAM(n));
    } else if (k == "IBYPL1") {
        append_integer(spd.IBYPL1, MAXSTRUCT, own_count());
    } else if (k == "IBYPL2") {
        append_integer(spd.IBYPL2, MAXSTRUCT, own_count());
    } else if (k == "IBYPR1") {
        append_integer(spd.IBYPR1, MAXSTRUCT, own_count());
    } else if (k == "IBYPR2") {
        append_integer(spd.IBYPR2, MAXSTRUCT, own_count());
    } else if (k == "VVSE") {
        append_real(spd.VVSE, MAXSTRUCT, own_count());
    } else if (k == "VVSF") {
        append_real(spd.VVSF, MAXSTRUCT, own_count());
    } else if (k == "VVSBL") {
        append_real(spd.VVSBL, MAXSTRUCT, own_count());
    } else if (k == "VVSBR") {
        append_real(spd.VVSBR, MAXSTRUCT, own_count());
    } else if (k == "VVSAL") {
        append_real(spd.VVSAL, MAXSTRUCT, own_count());
    } else if (k == "VVSAR") {
        append_real(spd.VVSAR, MAXSTRUCT, own_count());
    } else if (k == "VVSEQ") {
        equilibrium_volume(spd.VVSEQ);
    } else if (k == "VVSFQ") {
        equilibrium_volume(spd.VVSFQ);
    } else if (k == "VVSBQL") {
        equilibrium_volume(spd.VVSBQL);
    } else if (k == "VVSBQR") {
        equilibrium_volume(spd.VVSBQR);
    } else if (k == "VVSAQL") {
        equilibrium_volume(spd.VVSAQL);
    } else if (k == "VVSAQR") {
        equilibrium_volume(spd.VVSAQR);
    } else if (k == "YINLL") {
        append_real(spd.YINLL, MAXSTRUCT, own_count());
    } else if (k == "YINLR") {
        append_real(spd.YINLR, MAXSTRUCT, own_count());
    } else if (k == "JBCL" || k == "JBCR") {
        const int n = opened(spd.NINL);
        r32& t = cfgmem.rtemp[RECTYP];
        if (read_values({t}).status == ReadStatus::Ok) (k == "JBCL" ? spd.JBCL(n) : spd.JBCR(n)) = t;
    } else if (k == "IMOR") {
        const int inlet = opened(spd.NINL);
        i32& t = cfgmem.itemp[RECTYP];
        read_integer(t);
        if (spd.NDRED >= MAXDREDGE) invalid();
        spd.IDREDSW = 1;
        ++spd.NDRED;
        spd.NDREDT(inlet) = spd.NDRED;
        spd.IMOR(inlet, spd.NDRED) = t;
        cfgmem.event_inlet = inlet;
        cfgmem.events.emplace_back();
    } else if (k == "IDREDS" || k == "IDREDE") {
        // The lines of an event belong to the latest IMOR line, and so to
        // its inlet, even when the lines of a later inlet stand between them.
        const int event = opened(spd.NDRED);
        i32& t = cfgmem.itemp[RECTYP];
        read_integer(t);
        CfgReaderMemory::DredgingEvent& e = cfgmem.events[static_cast<std::size_t>(event - 1)];
        (k == "IDREDS" ? e.start : e.end) = static_cast<int>(cfgmem.day_lines.size());
        cfgmem.day_lines.push_back(RECORD);
        (k == "IDREDS" ? spd.IDREDS(cfgmem.event_inlet, event) : spd.IDREDE(cfgmem.event_inlet, event)) = t;
    } else if (k == "DRDAY") {
        if (read_values({cfgmem.DRDAYI}).filled == 1) {
            // A negative duration would turn a removal into a placement.
            if (cfgmem.DRDAYI < 0.0f) invalid();
            cfgmem.drday_given = true;
        }
    } else if (k == "DREDV") {
        const int event = opened(spd.NDRED);
        r32& v = cfgmem.rtemp[RECTYP];
        if (read_values({v}).status == ReadStatus::Ok) {
            // A volume needs a duration to become a volume per time step.
            if (!cfgmem.drday_given || cfgmem.DRDAYI == 0.0f) invalid();
            cfgmem.events[static_cast<std::size_t>(event - 1)].volume = static_cast<int>(cfgmem.dredging.size());
            cfgmem.dredging.push_back({cfgmem.event_inlet, event, (v / cfgmem.DRDAYI) / 24.0f, RECORD});
        }
    } else if (k == "IVOXAV1") {
        if (budget.NVOXAV >= MAXVOXA) invalid();
        ++budget.NVOXAV;
        read_integer(budget.IVOXAV1(budget.NVOXAV));
    } else if (k == "IVOXAV2") {
        read_integer(budget.IVOXAV2(opened(budget.NVOXAV)));
    } else if (k == "IVOXAQ1") {
        if (budget.NVOXAQ >= MAXVOXA) invalid();
        ++budget.NVOXAQ;
        read_integer(budget.IVOXAQ1(budget.NVOXAQ));
    } else if (k == "IVOXAQ2") {
        read_integer(budget.IVOXAQ2(opened(budget.NVOXAQ)));
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool GETCFG(std::string_view CFGFIL, AdaptiveStepArgs& step, BudgetArgs& budget) {
    start_of_reading(step, budget);

    a2cfg.CFGNAME = std::string(textio::trim_right(CFGFIL));
    if (a2cfg.CFGNAME.empty()) reader_error("Specify a config file");
    open_or_stop(Role::Config, a2cfg.U_CFG, a2cfg.CFGNAME, "Cannot not open config file");
    textio::list(textio::console()) << "Reading CONFIGFILE: " + a2cfg.CFGNAME;
    textio::Stream& cfg = *textio::unit(Role::Config, a2cfg.U_CFG);

    std::string line;
    for (;;) {
        const textio::GetStatus got = cfg.read_record(line);
        if (got == textio::GetStatus::End) break;
        if (got == textio::GetStatus::Error) reader_error("Specify a config file");
        const SplitLine split = split_line(line);
        RECORD = split.record;
        RECTYP = split.key;
        RECDAT = split.value;
        if (RECTYP == "SHORVEX") cfgmem.marker = true;
        if (remark(split)) continue;
        if (cut_file_line(RECTYP, line)) reader_error("Line longer than 255 characters: " + RECORD.sub(1, 40));
        if (!run_control_key(RECTYP, step) && !structure_key(RECTYP)) operation_key(RECTYP, budget);
    }
    return complete_configuration();
}

std::string input_file_named(std::string_view line) {
    const SplitLine split = split_line(line);
    if (remark(split) || cut_file_line(split.key, line)) return "";
    const std::string& k = split.key;
    const std::string_view value = split.value.view();
    Text<255> name;
    i32 wall = 0, records = 0;
    r32 depth = 0.0f;
    if (k == "INIFILE" || k == "REGFILE" || k == "DXFILE" || k == "BYPFILE") {
        name = value;
    } else if (k == "WAVEID") {
        if (!read_wave_station(value, wall, depth, records, name).ok()) return "";
    } else if (k == "WLFILE") {
        if (!read_water_levels(value, records, name).ok()) return "";
    } else if (k == "TIDEFILE") {
        if (!read_tidal_station(value, wall, records, name).ok()) return "";
    } else {
        return "";
    }
    dequote(name);
    return std::string(name.trimmed());
}

}  // namespace shorvex

/*
 * Tests the global state groups: the per-realisation reset, the lazily allocated arrays, the
 * release switch, the water-level record lookup and, when compiled in, the array index checks. The
 * reset test visits every member through for_each_member, writes a mark into each with the mark
 * overloads, calls reset_state, then checks each with holds or holds_fixed against the test's own
 * lists of kept and fixed members. Large lazy and dynamic arrays are marked and inspected only at
 * probe elements rather than over their whole capacity. Tests that change the release or the
 * water-level series set them back to their defaults at the end.
 */
#include "state/groups.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tests/support/child.hpp"

namespace {

using namespace shorvex;

// Members the per-realisation reset must leave alone, written out here from
// the Reset columns of the group tables rather than taken from the X-macros,
// so that a wrong row in a table shows up as a failure.
const std::map<std::string, std::set<std::string>> kKept = {
    {"a2cfg",
     {"DATE",      "PRTOUT",    "PRWARN",   "NOUT",      "IPRWARN",      "U_CFG",
      "U_SHOINI",  "U_SHOREG",  "U_WAV1",   "U_WL",      "U_TID",        "U_PRT",
      "U_DX",      "U_QTR",     "U_WAV2",   "U_OFF",     "U_SLO",        "U_MQN",
      "U_MQR",     "U_MQL",     "U_VCC",    "U_VCX",     "U_BYP",        "CFGNAME",
      "DWLFIL",    "TIDFIL",    "PRTFIL",   "DXFIL",     "IRVFIL",       "INLFILNAM",
      "BYPFIL",    "IREG",      "ITIDSW",   "IKTMET",    "WAVREGANG",    "IWAVREGSMOOTH",
      "TITLE",     "SHVUN",     "VOLUN",    "OUTPREFIX", "IRVFILPREFIX", "WAVUN",
      "GAMMA",     "KTIDE",     "K1N",      "K2N"}},
    {"a2xrw", {"NWFIL", "IWBND", "WMDEP"}},
    {"a2dwl", {"NWL", "NWLSTEP", "IWL", "YMDWL", "HMWL", "DLTDEPDB", "DTWL"}},
    {"a2tid",
     {"NTID", "YMDTID", "HMTID", "VTIDE", "TMPTIDE", "ITID", "NTIDSTEP", "DTTID", "ITIDSTA",
      "NTIDSTA"}},
    {"a2spd",
     {"KTMETDB",     "HDB",         "BDB",         "PDB",         "SSDB",        "SHSDB",
      "D50DB",       "YREG",        "SWY1",        "SWY2",        "YREGANG",     "ISWBEGCELLS",
      "ISWENDCELLS", "BFVOLPOS",    "BFVOLNEG",    "BPVOLPOS",    "BPVOLNEG",    "BGVOLNEG",
      "IDBON",       "A",           "ITRAP",       "IBURYTP",     "IINLSW",      "NINL",
      "IINLS",       "IINLE",       "IBYPL1",      "IBYPL2",      "IBYPR1",      "IBYPR2",
      "VVSE",        "VVSF",        "VVSBL",       "VVSBR",       "VVSAL",       "VVSAR",
      "VVSEQ",       "VVSFQ",       "VVSBQL",      "VVSBQR",      "VVSAQL",      "VVSAQR",
      "YINLL",       "YINLR",       "LINL",        "RBYP",        "IDREDSW",     "NDRED",
      "NDREDT",      "IDREDS",      "IDREDE",      "IMOR",        "DREDV",       "QIEL",
      "QIER",        "QEBL",        "QEBR",        "QBAL",        "QBAR",        "QOUTL",
      "QOUTR",       "QQFE",        "QQCE",        "JBCL",        "JBCR",        "VINSUM",
      "VUTSUM",      "VDREDSUMNEG", "VDREDSUMPOS", "VIELSUM",     "VIERSUM",     "VICLSUM",
      "VICRSUM",     "QICL",        "QICR",        "VUTRSUM",     "VUTLSUM"}},
};

// Members the reset sets to a value of its own (element by element for arrays).
const std::map<std::string, std::vector<float>> kFixed = {
    {"a2dim.G", {9.806f}},
    {"a2dim.PI", {3.141593f}},
    {"a2cfg.HUNTD",
     {0.66667f, 0.35555f, 0.16084f, 0.0632f, 0.02174f, 0.00654f, 0.00171f, 0.00039f, 0.00011f}},
    {"a2cfg.IFBMSG", {1.0f}},
};

// Nonzero, so a marked member can be told apart from one the reset cleared to zero.
constexpr int kMark = 7;
// A dynamic array is resized to this shape before it is marked, and holds expects exactly this
// shape back when the array was kept.
constexpr int kDynRows = 3;
constexpr int kDynCols = 4;

// The elements of a large array that the test marks and inspects: first,
// middle and last.
std::vector<int> probes(int n) { return {1, (n + 1) / 2, n}; }

// Arithmetic types, bool included, so logicals are marked and compared like numbers.
template <class T>
inline constexpr bool is_number = std::is_arithmetic_v<T>;

// Texts and arrays of texts.
template <class T>
struct is_text : std::false_type {};
// A text and an array of texts count as texts, so the reset test expects them to keep the mark
// whether listed as kept or not.
template <std::size_t N>
struct is_text<Text<N>> : std::true_type {};
template <std::size_t N, int M>
struct is_text<Arr<Text<N>, M>> : std::true_type {};

// ---- marking -------------------------------------------------------------

template <class T>
    requires is_number<T>
void mark(T& x) {
    x = static_cast<T>(kMark);  // true for logicals
}
template <std::size_t N>
void mark(Text<N>& t) {
    // A text shorter than four characters keeps only its first N, which is why holds cuts the
    // expected string to N.
    t = "MARK";
}
void mark(std::string& t) { t = "MARK"; }
template <class T, int N>
void mark(Arr<T, N>& a) {
    for (T& e : a.v) mark(e);
}
template <class T, int N1, int N2>
void mark(Arr2<T, N1, N2>& a) {
    for (T& e : a.v) mark(e);
}
template <class T, int N>
void mark(LazyArr<T, N>& a) {
    // Only the probe elements are written, so marking does not fill the whole capacity; writing
    // still takes the array's storage, which the reset must then give back.
    for (int i : probes(N)) mark(a(i));
}
template <class T, int N1, int N2>
void mark(LazyArr2<T, N1, N2>& a) {
    for (int i : probes(N1))
        for (int j : probes(N2)) mark(a(i, j));
}
template <class T, int N1, int N2>
void mark(DynArr2<T, N1, N2>& a) {
    // The elements exist only after the resize, since an index beyond the current size aborts when
    // checks are on; ASSERT_TRUE stops this mark at once if the resize fails.
    ASSERT_TRUE(a.resize(kDynRows, kDynCols));
    for (int i : probes(kDynRows))
        for (int j : probes(kDynCols)) mark(a(i, j));
}

// ---- inspection ----------------------------------------------------------
// holds(x, marked): every inspected element holds the mark (marked) or zero.
// Texts are never cleared, so they must hold the mark either way.

template <class T>
    requires is_number<T>
bool holds(T& x, bool marked) {
    // T{} is zero for every arithmetic type, false for bool.
    return x == (marked ? static_cast<T>(kMark) : T{});
}
template <std::size_t N>
bool holds(Text<N>& t, bool) {
    return t == std::string_view("MARK").substr(0, N);  // cut to a short text's length
}
bool holds(std::string& t, bool) { return t == "MARK"; }
template <class T, int N>
bool holds(Arr<T, N>& a, bool marked) {
    for (T& e : a.v)
        if (!holds(e, marked)) return false;
    return true;
}
template <class T, int N1, int N2>
bool holds(Arr2<T, N1, N2>& a, bool marked) {
    for (T& e : a.v)
        if (!holds(e, marked)) return false;
    return true;
}
template <class T, int N>
bool holds(LazyArr<T, N>& a, bool marked) {
    // A cleared array must have given its storage back.
    if (!marked && a.allocated()) return false;
    // The && stops reading once one probe fails.
    bool ok = true;
    for (int i : probes(N)) ok = ok && holds(a(i), marked);
    // Clearing again after the probes keeps the array unallocated for whatever runs next.
    if (!marked) a.clear();  // reading it took storage again
    return ok;
}
template <class T, int N1, int N2>
bool holds(LazyArr2<T, N1, N2>& a, bool marked) {
    if (!marked && a.allocated()) return false;
    bool ok = true;
    for (int i : probes(N1))
        for (int j : probes(N2)) ok = ok && holds(a(i, j), marked);
    if (!marked) a.clear();
    return ok;
}
template <class T, int N1, int N2>
bool holds(DynArr2<T, N1, N2>& a, bool marked) {
    // A cleared dynamic array must have both extents back at zero; its elements are not read then.
    if (!marked) return a.extent1() == 0 && a.extent2() == 0;
    // A kept array must still have the 3 by 4 shape the mark gave it.
    if (a.extent1() != kDynRows || a.extent2() != kDynCols) return false;
    for (int i : probes(kDynRows))
        for (int j : probes(kDynCols))
            if (!holds(a(i, j), true)) return false;
    return true;
}

template <class T>
    requires is_number<T>
bool holds_fixed(T& x, const std::vector<float>& want) {
    // Both sides go through double, so an integer member such as IFBMSG matches 1.0f and a float
    // member must equal the listed float exactly.
    return want.size() == 1 && static_cast<double>(x) == static_cast<double>(want[0]);
}
template <class T, int N>
    requires is_number<T>
bool holds_fixed(Arr<T, N>& a, const std::vector<float>& want) {
    // The list must give one value per element, for example the nine values of HUNTD.
    if (want.size() != static_cast<std::size_t>(N)) return false;
    for (int i = 1; i <= N; ++i)
        if (!holds_fixed(a(i), {want[i - 1]})) return false;
    return true;
}
// Any other kind of member has no fixed reset value.
template <class T>
    requires(!is_number<T>)
bool holds_fixed(T&, const std::vector<float>&) {
    // A kFixed entry that names a text or a lazy array therefore fails the test.
    return false;
}

long resident_kb() {
    // Linux only: VmRSS in this file is the resident size in kB; strtol skips the spaces after the
    // label.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    // No VmRSS line, or no such file, gives -1, which the memory test rejects.
    return -1;
}

// ---- tests ---------------------------------------------------------------

// First in the file, so that the parent has not yet touched any large array
// when the child is forked.
TEST(StateMemory, ResetDoesNotCommitTheLargeCapacities) {
    // 64 MiB of resident memory.
    constexpr long limit_kb = 64 * 1024;
    // The child's output and exit code come back in r; the checks run there so the parent's memory
    // is not counted.
    const auto r = shorvex::testing::run_in_child([] {
        reset_state();
        const long after_reset = resident_kb();
        // A corner of every large table is all a run may touch.
        a2spd.IDREDS(MAXSTRUCT, MAXDREDGE) = 1;
        a2spd.IDREDE(1, 1) = 1;
        a2spd.IMOR(MAXSTRUCT, 1) = 1;
        a2spd.DREDV(1, MAXDREDGE) = 1.0f;
        a2spd.QNUBP(MAXSTRUCT, MAXWALL) = 1.0;
        a2osw.YMD1(MAXREC) = 1;
        a2dwl.DLTDEPDB(MAXREC) = 1.0f;
        a2tid.YMDTID(MAXTIDREC) = 1;
        const long after_touch = resident_kb();
        // Printed so that the failure message below can show both readings.
        std::printf("%ld %ld", after_reset, after_touch);
        // A positive reading is required, so a missing VmRSS line fails instead of passing as -1.
        std::exit(after_reset > 0 && after_reset < limit_kb && after_touch < limit_kb ? 0 : 1);
    });
    EXPECT_EQ(r.exit_code, 0) << "resident kB after reset, after touching corners: " << r.out;
}

TEST(StateMemory, ClearedLazyArrayGivesItsStorageBack) {
    LazyArr<i32, MAXREC> a;
    EXPECT_FALSE(a.allocated());
    a(1) = 1;
    a(MAXREC) = 2;
    EXPECT_TRUE(a.allocated());
    a.clear();
    EXPECT_FALSE(a.allocated());
    // Reading a cleared array gives zero.
    EXPECT_EQ(a(MAXREC), 0);

    LazyArr2<r64, MAXSTRUCT, MAXWALL> b;
    b(MAXSTRUCT, MAXWALL) = 1.0;
    b.clear();
    EXPECT_FALSE(b.allocated());
    EXPECT_EQ(b(MAXSTRUCT, MAXWALL), 0.0);
}

TEST(StateReset, ClearsZeroMembersAndLeavesKeptMembersAndTexts) {
    // Kept members are marked too, so each kept name must survive the reset and each other one
    // must be cleared.
    for_each_member([](const char*, const char*, auto& m, Reset) { mark(m); });
    reset_state();

    std::set<std::string> seen;
    std::set<std::string> names;
    for_each_member([&](const char* group, const char* name, auto& m, Reset) {
        const std::string key = std::string(group) + "." + name;
        seen.insert(key);
        // Member names must be unique across all groups, not only within one.
        EXPECT_TRUE(names.insert(name).second) << "member name used twice: " << key;

        const auto fixed = kFixed.find(key);
        // A member with a fixed reset value is checked only against that value and skips the kept
        // and text checks.
        if (fixed != kFixed.end()) {
            EXPECT_TRUE(holds_fixed(m, fixed->second)) << key << " does not hold its reset value";
            return;
        }
        const auto kept_group = kKept.find(group);
        const bool kept = kept_group != kKept.end() && kept_group->second.contains(name);
        // Texts must hold the mark whether or not they are listed as kept.
        if constexpr (is_text<std::remove_cvref_t<decltype(m)>>::value) {
            EXPECT_TRUE(holds(m, true)) << key << ": a text was touched by the reset";
        } else {
            EXPECT_TRUE(holds(m, kept)) << key << (kept ? " lost its value" : " was not cleared");
        }
    });

    // Every name of the test's own lists must be a member, so that a typo
    // cannot hide one.
    for (const auto& [group, members] : kKept)
        for (const auto& name : members)
            EXPECT_TRUE(seen.contains(group + "." + name)) << "no member " << group << "." << name;
    // The same check for the keys of kFixed, which carry their group in the name.
    for (const auto& [key, value] : kFixed) EXPECT_TRUE(seen.contains(key)) << "no member " << key;
}

TEST(StateReset, PiIsTheModelsOwnConstantNotTheNearestToPi) {
    reset_state();
    // 3.141593 rounds to the float just above pi_v<float> (about 3.14159274), so the two floats
    // differ and the second check shows which one the reset stores.
    EXPECT_EQ(a2dim.PI, 3.141593f);
    EXPECT_NE(a2dim.PI, std::numbers::pi_v<float>);
}

TEST(StateRelease, SwitchSelectsContourUnitAndWaterLevelCapacity) {
    EXPECT_EQ(release(), Release::Full);  // the default
    struct Case {
        Release release;
        int contour_unit;
        int water_levels;
    };
    for (const Case& c : {Case{Release::V1, 5, 100000}, Case{Release::Full, 547, 1000000}}) {
        // The release is global, so each case sets it and the test restores Full at the end.
        set_release(c.release);
        EXPECT_EQ(is_v1(), c.release == Release::V1);
        EXPECT_EQ(regional_contour_unit(), c.contour_unit);
        EXPECT_EQ(water_level_capacity(), c.water_levels);
        // The water-level series must have room for the largest count either release allows.
        EXPECT_GE(decltype(a2dwl.YMDWL)::capacity, water_level_capacity());
    }
    set_release(Release::Full);
}

TEST(StateWaterLevel, LevelOfTheRecordBeforeTheIndex) {
    // The record in use is the one before IWL; an index outside the records
    // read takes the nearest one read, within the release's capacity.
    struct Case {
        Release release;
        i32 NWL, IWL;
        int record;  // 0: no record, level 0
    };
    // The record is IWL minus 1, raised to 1 and lowered to the smaller of NWL and the capacity:
    // NWL 3 and IWL 9 give 3; NWL 200000 and IWL 150002 give 100000 under V1 and 150001 under
    // Full; NWL 0 or -1 gives no record.
    const Case cases[] = {
        {Release::Full, 3, 2, 1},       {Release::Full, 3, 4, 3},          {Release::Full, 3, 9, 3},
        {Release::Full, 3, 1, 1},       {Release::Full, 1, 2, 1},          {Release::Full, 0, 2, 0},
        {Release::Full, -1, 2, 0},      {Release::V1, 200000, 150002, 100000}, {Release::Full, 200000, 150002, 150001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "NWL " << c.NWL << " IWL " << c.IWL);
        set_release(c.release);
        // Cleared before each case, so values of an earlier case cannot leak in and the allocation
        // check below starts from an unallocated series.
        a2dwl.DLTDEPDB.clear();
        a2dwl.NWL = c.NWL;
        a2dwl.IWL = c.IWL;
        if (c.record == 0) {
            EXPECT_EQ(record_water_level(), 0.0f);
            // Without records the step loop does not take the series' storage.
            EXPECT_FALSE(a2dwl.DLTDEPDB.allocated());
            continue;
        }
        // Its neighbours hold other levels, so that a record off by one shows.
        if (c.record > 1) a2dwl.DLTDEPDB(c.record - 1) = -1.0f;
        a2dwl.DLTDEPDB(c.record + 1) = 2.0f;
        // The record is written after its neighbours and holds a level neither of them holds.
        a2dwl.DLTDEPDB(c.record) = 1.5f;
        EXPECT_EQ(record_water_level(), 1.5f);
    }
    set_release(Release::Full);
    // Leaves the series empty and the counts at zero, as a reset would, for the tests that follow.
    a2dwl.DLTDEPDB.clear();
    a2dwl.NWL = 0;
    a2dwl.IWL = 0;
}

#ifdef SHORVEX_BOUNDS_CHECK
// A runtime index, so that the compiler cannot see the fault coming.
int at(int i) {
    // The volatile read stops the compiler from folding the index into a constant.
    static volatile int sink;
    sink = i;
    return sink;
}

TEST(ArrayIndexDeathTest, OutOfRangeIndexAborts) {
    struct Case {
        const char* what;
        void (*touch)();
        const char* message;
    };
    // The expected messages are regular expressions, hence the escaped dots and parentheses.
    const Case cases[] = {
        {"Arr below", [] { Arr<i32, 4> a; a(at(0)) = 1; }, "0 not in 1\\.\\.4"},
        {"Arr above", [] { Arr<i32, 4> a; a(at(5)) = 1; }, "5 not in 1\\.\\.4"},
        {"Arr2 first index", [] { Arr2<i32, 3, 250> a; a(at(4), 1) = 1; },
         "\\(4, 1\\) not in \\(1\\.\\.3, 1\\.\\.250\\)"},
        {"Arr2 second index", [] { Arr2<i32, 3, 250> a; a(1, at(251)) = 1; },
         "\\(1, 251\\) not in \\(1\\.\\.3, 1\\.\\.250\\)"},
        {"LazyArr above", [] { LazyArr<i32, 10> a; a(at(11)) = 1; }, "11 not in 1\\.\\.10"},
        {"LazyArr2 first index", [] { LazyArr2<i32, 2, 5> a; a(at(0), 1) = 1; },
         "\\(0, 1\\) not in \\(1\\.\\.2, 1\\.\\.5\\)"},
        {"DynArr2 beyond its size", [] {
             DynArr2<r32, 10, 10> a;
             (void)a.resize(2, 3);
             // The check is against the size set by resize, 2 by 3, not the capacity of 10 by 10.
             a(2, at(4)) = 1.0f;
         },
         "\\(2, 4\\) not in \\(1\\.\\.2, 1\\.\\.3\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(c.touch(), c.message);
    }
}
#else
TEST(ArrayIndexDeathTest, OutOfRangeIndexAborts) {
    // Without the index checks an out-of-range index does not abort, so there is nothing to test.
    GTEST_SKIP() << "index checks are compiled only with SHORVEX_BOUNDS_CHECK";
}
#endif

}  // namespace

#include "state/groups.hpp"

#include <type_traits>

namespace shorvex {

#define SHORVEX_DEFINE_GROUP(Type, instance, table) Type instance;
SHORVEX_GROUPS(SHORVEX_DEFINE_GROUP)
#undef SHORVEX_DEFINE_GROUP

namespace {

Release current_release = Release::Full;

// Zeroing by member kind.  Arrays in place are written element by element;
// the large arrays give their storage back instead, so that the reset never
// commits their capacity.
template <class T>
    requires std::is_arithmetic_v<T>
void zero(T& x) {
    x = T{};
}
template <std::size_t N>
void zero(Text<N>&) {}  // texts keep their value through the reset
void zero(std::string&) {}
template <class T, int N>
void zero(Arr<T, N>& a) {
    for (T& e : a.v) zero(e);
}
template <class T, int N1, int N2>
void zero(Arr2<T, N1, N2>& a) {
    for (T& e : a.v) zero(e);
}
template <class T, int N>
void zero(LazyArr<T, N>& a) {
    a.clear();
}
template <class T, int N1, int N2>
void zero(LazyArr2<T, N1, N2>& a) {
    a.clear();
}
template <class T, int N1, int N2>
void zero(DynArr2<T, N1, N2>& a) {
    a.clear();
}

}  // namespace

void set_release(Release r) { current_release = r; }
Release release() { return current_release; }

int regional_contour_unit() { return is_v1() ? 5 : 547; }
int water_level_capacity() { return is_v1() ? 100000 : MAXREC; }

void reset_state() {
    for_each_member([](const char*, const char*, auto& member, Reset reset) {
        if (reset == Reset::Zero) zero(member);
    });

    a2dim.G = 9.806f;
    // The model's own value of pi, not the float nearest to pi: results are
    // reproduced with this constant.
    a2dim.PI = 3.141593f;
    constexpr r32 huntd[9] = {0.66667f, 0.35555f, 0.16084f, 0.0632f,  0.02174f,
                              0.00654f, 0.00171f, 0.00039f, 0.00011f};
    for (int i = 1; i <= 9; ++i) a2cfg.HUNTD(i) = huntd[i - 1];
    a2cfg.IFBMSG = 1;
}

}  // namespace shorvex

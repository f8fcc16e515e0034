// Wave windows: the stretches of coast between consecutive structure tips,
// through which waves reach the beach.
#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "state/structure_codes.hpp"
#include "textio/listout.hpp"
#include "waves/scratch.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

constexpr r32 OPEN_WATER = 1.0f;
constexpr r32 BLOCKED = -1.0f;

bool is_open(r32 t) { return t > 0.01f; }
bool is_partial(r32 t) { return t > 0.01f && t < 0.999f; }

[[noreturn]] void too_many(const char* explanation, const char* summary) {
    textio::list(print_file_and_console()) << explanation;
    textio::list(print_file_and_console()) << " PLEASE REDUCE THE NUMBER OF GROINS AND DETACHED BREAKWATERS.";
    ERRGEN(summary);
}

[[noreturn]] void bad_list() {
    textio::list(print_file_and_console()) << " ERROR. THE STRUCTURE TIP LIST DOES NOT BEGIN AND END AT THE MODEL ENDS.";
    ERRGEN("ERROR. Invalid structure tip list.");
}

struct Tips {
    Arr<i32, MAXTIP>& IX;
    Arr<r32, MAXTIP>& Y;
    Arr<r32, MAXTIP>& D;
    i32& n;

    bool coincide(int a, int b) const { return IX(a) == IX(b) && Y(a) == Y(b); }
    void copy(int to, int from) {
        IX(to) = IX(from);
        Y(to) = Y(from);
        D(to) = D(from);
    }
    // Entry i stands twice: entries i.. move one place up.
    void repeat(int i) {
        if (n >= MAXTIP) too_many(" ERROR. TOO MANY STRUCTURE TIPS.", "ERROR. Too many structure tips.");
        ++n;
        for (int k = n; k > i; --k) copy(k, k - 1);
    }
    // Entry i disappears: entries i+1.. move one place down.
    void remove(int i) {
        for (int k = i; k < n; ++k) copy(k, k + 1);
        IX(n) = 0;
        Y(n) = 0.0f;
        D(n) = 0.0f;
        --n;
    }
};

}  // namespace

void WINDOW(i32 NCELL, i32& NEW, Arr<i32, MAXTIP>& IXTP, Arr<r32, MAXTIP>& YTP, Arr<r32, MAXTIP>& DTP,
            Arr<r32, 1000>& TRANDB, i32& NOEW, i32& NTP, Arr<i32, MAXWINDOW>& IWIND, Arr<i32, MAXWINDOW>& IOWIND,
            Arr<i32, MAXWALL>& LAS) {
    Tips tips{IXTP, YTP, DTP, NTP};
    auto& TTRAND = wave_scratch.windows.TTRAND;
    int IW = 1;
    int IB = 1;
    bool open_next = true;  // the kind of the next window
    auto set = [&](int w, r32 t) {
        if (w < 1 || w > MAXWINDOW)
            too_many(" ERROR. TOO MANY WAVE WINDOWS BETWEEN STRUCTURE TIPS.", "ERROR. Too many wave windows.");
        TTRAND(w) = t;
    };

    if (NTP < 2) bad_list();
    if (IXTP(1) <= 0) {
        open_next = true;
    } else if (IXTP(1) == 1) {
        tips.repeat(1);  // a groin on wall 1: its far side is a blocked window
        open_next = false;
    } else {
        bad_list();
    }

    int I = 2;
    while (I <= NTP - 1) {
        if (!tips.coincide(I, I - 1)) {
            if (open_next) {
                set(IW, OPEN_WATER);
            } else {
                set(IW, TRANDB(IB));
                ++IB;
            }
            open_next = !open_next;
            ++IW;
            ++I;
        } else if (!open_next) {
            set(IW, BLOCKED);  // the two sides of one groin
            open_next = true;
            ++IW;
            ++I;
        } else {
            // A breakwater end on a groin tip or on another breakwater's end:
            // the two entries merge into one tip.
            LAS(IXTP(I)) = 1;
            tips.remove(I);
            open_next = false;
        }
    }

    if (tips.coincide(NTP, NTP - 1)) {
        tips.remove(NTP);
        --IW;
        open_next = false;
        if (IXTP(NTP) == NCELL + 1) LAS(NCELL + 1) = 1;
    }
    if (IXTP(NTP) == NCELL + 1) {
        // A groin on the right model end: its far side is a blocked window.
        tips.repeat(NTP);
        ++IW;
        set(IW, BLOCKED);
        if (open_next) set(IW - 1, OPEN_WATER);
    } else if (IXTP(NTP) == tip::OPEN_RIGHT_END) {
        set(IW, OPEN_WATER);
    } else {
        bad_list();
    }
    NEW = IW;

    NOEW = 0;
    for (int k = 1; k <= NEW; ++k) {
        TRANDB(k) = TTRAND(k);
        if (is_open(TTRAND(k))) ++NOEW;
    }

    // Processing order: partly transmitting windows last, in alongshore order.
    for (int k = 1; k <= NEW; ++k) {
        IWIND(k) = k;
        IOWIND(k) = k;
    }
    int tail = NEW + 1;  // first position of the moved windows
    for (int k = 1; k <= NEW; ++k) {
        if (!is_partial(TTRAND(k))) continue;
        int j = 1;
        while (IWIND(j) != k) ++j;
        if (j >= tail) continue;
        for (int p = j; p < NEW; ++p) {
            IWIND(p) = IWIND(p + 1);
            IOWIND(p) = IOWIND(p + 1);
        }
        IWIND(NEW) = k;
        IOWIND(NEW) = k;
        --tail;
    }

    // The open windows in processing order, then zeros.
    int p = 1;
    while (p <= NEW) {
        if (IOWIND(p) != 0 && !is_open(TTRAND(IOWIND(p)))) {
            for (int q = p; q < NEW; ++q) IOWIND(q) = IOWIND(q + 1);
            IOWIND(NEW) = 0;
        } else {
            ++p;
        }
    }
}

}  // namespace shorvex

// What the forcing readers share: the interpolation of station values along
// the coast, and the checks of the record interval of a dated series.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "input/forcing.hpp"

namespace shorvex::forcing_detail {

// For every wall I = 1..N+1 calls f(I, left, right, fraction): the value of
// the wall is left + (right - left) * fraction between two stations (numbers
// 1..nsta).  Walls before the first station's cell take station 1, walls
// from the last station's cell on the last station; between two stations the
// fraction follows the coordinate XCOORD.  Where both ends are one station,
// or two stations share a coordinate, the fraction is 0.
template <class F>
void along_stations(int nsta, const Arr<i32, MAXWALL>& cell, int N, const WallArray& XCOORD, F f) {
    int J = 1;
    for (int I = 1; I <= N + 1; ++I) {
        if (I >= cell(J)) ++J;
        const int lsta = J == 1 ? 1 : J - 1;
        const int lcell = J == 1 ? 1 : cell(J - 1);
        int rsta = J;
        int rcell;
        if (J > nsta) {
            rcell = N + 1;
            rsta = nsta;
            J = nsta;
        } else {
            rcell = cell(J);
        }
        r32 fraction = 0.0f;
        if (lsta != rsta) {
            const r32 span = XCOORD(rcell) - XCOORD(lcell);
            if (span != 0.0f) fraction = (XCOORD(I) - XCOORD(lcell)) / span;
            // A wall never lies outside its two stations: the coordinate of
            // the last wall is not kept, so a station there must not make the
            // walls before it extrapolate.
            fraction = std::clamp(fraction, 0.0f, 1.0f);
        }
        f(I, lsta, rsta, fraction);
    }
}

// The print-file lines and summaries of the interval checks of one series.
struct IntervalMessages {
    const char* over_six[2];
    const char* over_six_summary;
    const char* below_step[2];
    const char* below_step_summary;
    const char* not_multiple[2];
    const char* not_multiple_summary;
};

// The interval must be at most 6 hours, at least the time step and a whole
// multiple of it; a failing check writes its lines to the print file and
// stops the run.
void check_interval(r32 interval, r32 dt, const IntervalMessages& m);

// The run takes one record interval for every file of a series given per
// station, that of the file of the last line of its keyword: a station's
// file whose own first two records give another interval is refused, naming
// both files, with print-file lines and a summary as the interval checks.
struct OtherIntervalMessages {
    const char* kind;     // "WAVE", "TIDAL CURRENT"
    const char* key;      // the keyword of the lines: "WAVEID", "TIDEFILE"
    const char* files;    // the files the interval is for: "DATED WAVE FILE"
    const char* summary;
};
[[noreturn]] void stop_other_interval(const OtherIntervalMessages& m, int station, std::string_view file,
                                      std::string_view run_file);

// Console lines, then the error stop with the first line as its summary.
[[noreturn]] void stop_with(std::initializer_list<std::string_view> lines);

}  // namespace shorvex::forcing_detail

// A small coast for the transport step: owns every array the step takes by
// reference and puts the shared state in the form of a plain open beach of N
// cells (no structures, no seawalls, no inlets, uniform waves), which each
// test then changes where it matters.
#pragma once

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "shoreline/shoreline.hpp"

namespace shorvex::testing {

// KAP1N as the driver derives it from K1N.
inline constexpr r32 KAP_PER_K = 1.0f / (16.0f * 2.3620732f);

// Sets the release for the life of the object and goes back to the full model.
class UseRelease {
public:
    explicit UseRelease(Release r) { set_release(r); }
    ~UseRelease() { set_release(Release::Full); }
    UseRelease(const UseRelease&) = delete;
    UseRelease& operator=(const UseRelease&) = delete;
};

struct Coast {
    // Resets the shared state and sets up N cells of 10 m, an active profile
    // of 8 + 2 m, a one-hour step, K1 = 0.5, K2 = 0, breaking waves of 1 m
    // and group speed 3 m/s normal to a straight shoreline at Y = 100.
    explicit Coast(int n);
    ~Coast();
    Coast(const Coast&) = delete;
    Coast& operator=(const Coast&) = delete;

    int N;

    WallArray ZBR, HBTOT, ZBTOT, ZSC, CGTOT;
    SourceArray QQ;
    GroinArray QNX, PBG, PERM_ORG;
    i64 NS = 1;
    i32 IBEG = 1, BC1 = 1, BCN = 1, ISTART = 1, ISTOP = 0;
    WallArray Q, KAP1N, KAP2N, QLSUM, QRSUM, QGSUM;
    WallCodes LDG;
    r32 SLOPE = 0.05f, YC1 = 0.0f, YCN = 0.0f, QNEST1 = 0.0f, QNESTN = 0.0f;
    i32 INEST1 = 0, INESTN = 0;
    CellArrayD DBY, YS;
    i32 NDGTP = 0;

    TranseArgs args();
    void transe();
    // transport_rates alone, its corrections visiting the walls given.
    void rates(CorrectedWalls walls = CorrectedWalls::Marked);

    // The same coefficients on every wall, KAP1N and KAP2N derived from them.
    void coefficients(r32 k1, r32 k2);
    // Coefficients of one wall.
    void coefficients_at(int wall, r32 k1, r32 k2);
    // Groins on the given walls (increasing), with their state codes and
    // pass factors.
    void groins(const std::vector<int>& walls, const std::vector<int>& codes, const std::vector<r32>& pass);
    // Profile volume, sum over cells of DX (DCLOS + ABH) Y, in double precision.
    static double volume(int n);
};

// A coast drawn at random, held apart from the shared state so that it can be
// mirrored and applied to a fresh Coast.  Cells 1..n, walls 1..n+1.
struct Field {
    int n = 0;
    r32 dt = 1.0f;
    std::vector<double> y, qq;                    // per cell (index 0 unused)
    std::vector<r32> dx, dclos, abh;              // per cell
    std::vector<r32> hb, zb, zsc, cg, k1, k2, vt;  // per wall
    std::vector<int> itrap;                       // per wall
    std::vector<std::pair<int, int>> groin;       // (wall, code), walls increasing
    std::vector<r32> pbg;                         // per groin
    i32 bc1 = 1, bcn = 1, inest1 = 0, inestn = 0;
    r32 yc1 = 0, ycn = 0, qnest1 = 0, qnestn = 0;

    // Cell I becomes cell n+1-I, wall I wall n+2-I; angles and currents
    // change sign and the two ends swap.
    Field mirrored() const;
    // Writes the field into the coast and the shared state.
    void apply(Coast& c) const;
};

struct FieldOptions {
    bool uniform_dx = false;
    bool groins = true;
    bool high_angles = true;
    bool ends = true;     // random end movements and prescribed end transports
    bool sources = true;  // bypass sources
};

Field random_field(std::mt19937& rng, int n, const FieldOptions& opt);

}  // namespace shorvex::testing

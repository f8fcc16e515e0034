/*
 * Builds the test coast for the transport step and draws random coasts to run on it. The Coast
 * constructor calls reset_state and then lays an open beach into the shared blocks (a2dim, a2spd,
 * a2cfg, a2tid) and its own arrays. args hands those arrays to TRANSE or transport_rates by
 * position in TranseArgs. A Field keeps a drawn coast outside the shared state: mirrored flips it
 * end for end, and apply writes it into a Coast. Because the constructor resets the shared state,
 * apply must come after the Coast is built. random_field draws only from the generator it is
 * given, so trials repeat from a seed.
 */
#include "tests/shoreline/coast.hpp"

#include <cmath>

namespace shorvex::testing {

Coast::Coast(int n) : N(n) {
    reset_state();
    a2dim.NCELL = n;
    auto& spd = a2spd;
    auto& cfg = a2cfg;
    spd.NX = n;
    spd.DX.fill(10.0f);
    spd.Y.fill(100.0);
    spd.ISWBEG = 1;
    spd.ISWEND = n;
    spd.A = 0.1f;
    // Members the reset keeps from one realisation to the next.
    spd.ITRAP.fill(0);
    spd.LINL.fill(0);
    spd.IINLSW = 0;
    spd.NINL = 0;
    a2tid.VTIDE.fill(0.0f);
    cfg.DT = 1.0f;
    cfg.GAMMA = 0.78f;
    cfg.DCLOS.fill(8.0f);
    cfg.ABH.fill(2.0f);
    // Sets K1N and K2N on every wall through coefficients_at, so KAP1N and KAP2N start consistent
    // with them.
    coefficients(0.5f, 0.0f);

    HBTOT.fill(1.0f);
    CGTOT.fill(3.0f);
    PBG.fill(1.0f);
    PERM_ORG.fill(1.0f);
    DBY.fill(99999.0);
    YS.fill(-9999.0);
    // With ISTART at 1, the transport range covers every wall, 1 to N+1.
    ISTOP = n + 1;
}

// Puts the full model back, so a release chosen by one test does not carry into the next Coast.
Coast::~Coast() { set_release(Release::Full); }

TranseArgs Coast::args() {
    // Aggregate initialisation is positional, so this order must follow the field order of
    // TranseArgs.
    return TranseArgs{ZBR,   HBTOT, ZBTOT, ZSC,   CGTOT, QQ,     QNX,    PBG,    NS,     IBEG,   Q,
                      BC1,   BCN,   LDG,   ISTART, ISTOP, KAP1N, KAP2N,  SLOPE,  QLSUM,  QRSUM,  QGSUM,
                      YC1,   YCN,   INEST1, INESTN, QNEST1, QNESTN, DBY,  YS,     NDGTP,  PERM_ORG};
}

void Coast::transe() {
    TranseArgs a = args();
    TRANSE(a);
}

void Coast::rates(CorrectedWalls walls) {
    TranseArgs a = args();
    transport_rates(a, nullptr, walls);
}

void Coast::coefficients(r32 k1, r32 k2) {
    for (int w = 1; w <= MAXWALL; ++w) coefficients_at(w, k1, k2);
}

void Coast::coefficients_at(int wall, r32 k1, r32 k2) {
    a2cfg.K1N(wall) = k1;
    a2cfg.K2N(wall) = k2;
    // With k1 = 0.5, KAP1N = 0.5 / (16 × 2.3620732), about 0.01323.
    KAP1N(wall) = k1 * KAP_PER_K;
    KAP2N(wall) = k2 * KAP_PER_K;
}

// walls, codes and pass must be the same length. Codes are stored by wall number in LDG, while
// wall numbers and pass factors are stored by groin number 1..NGR.
void Coast::groins(const std::vector<int>& walls, const std::vector<int>& codes, const std::vector<r32>& pass) {
    a2spd.NGR = static_cast<i32>(walls.size());
    for (std::size_t g = 0; g < walls.size(); ++g) {
        const int k = static_cast<int>(g) + 1;
        a2spd.IXGR(k) = walls[g];
        LDG(walls[g]) = codes[g];
        PBG(k) = pass[g];
    }
}

// Reads the shared arrays only. With the constructor's defaults, each cell adds 10 × (8 + 2) × 100
// = 10000.
double Coast::volume(int n) {
    double v = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double h = static_cast<double>(a2cfg.DCLOS(i)) + a2cfg.ABH(i);
        v += static_cast<double>(a2spd.DX(i)) * h * a2spd.Y(i);
    }
    return v;
}

Field Field::mirrored() const {
    Field m = *this;
    for (int i = 1; i <= n; ++i) {
        // Cell i maps to n+1-i: with n = 5, cell 1 becomes cell 5 and cell 3 stays in place.
        const int j = n + 1 - i;
        m.y[j] = y[i];
        m.qq[j] = qq[i];
        m.dx[j] = dx[i];
        m.dclos[j] = dclos[i];
        m.abh[j] = abh[i];
    }
    for (int w = 1; w <= n + 1; ++w) {
        // Wall w maps to n+2-w, so wall 1 of 6 becomes wall 6. Angles and tidal currents change
        // sign; heights, speeds and coefficients keep theirs.
        const int v = n + 2 - w;
        m.hb[v] = hb[w];
        m.zb[v] = -zb[w];
        m.zsc[v] = -zsc[w];
        m.cg[v] = cg[w];
        m.k1[v] = k1[w];
        m.k2[v] = k2[w];
        m.vt[v] = -vt[w];
        m.itrap[v] = itrap[w];
    }
    m.groin.clear();
    m.pbg.clear();
    // The groins are walked backwards so the mirrored walls stay in increasing order, with pbg
    // reversed alongside.
    for (std::size_t g = groin.size(); g-- > 0;) {
        m.groin.emplace_back(n + 2 - groin[g].first, groin[g].second);
        m.pbg.push_back(pbg[g]);
    }
    std::swap(m.bc1, m.bcn);
    std::swap(m.yc1, m.ycn);
    std::swap(m.inest1, m.inestn);
    // Positive transport points the other way after mirroring, so each prescribed end transport
    // swaps ends and changes sign.
    m.qnest1 = -qnestn;
    m.qnestn = -qnest1;
    return m;
}

void Field::apply(Coast& c) const {
    a2cfg.DT = dt;
    for (int i = 1; i <= n; ++i) {
        a2spd.Y(i) = y[i];
        a2spd.DX(i) = dx[i];
        a2cfg.DCLOS(i) = dclos[i];
        a2cfg.ABH(i) = abh[i];
        c.QQ(i) = qq[i];
    }
    for (int w = 1; w <= n + 1; ++w) {
        c.HBTOT(w) = hb[w];
        c.ZBTOT(w) = zb[w];
        c.ZSC(w) = zsc[w];
        c.CGTOT(w) = cg[w];
        // Goes through coefficients_at so that KAP1N and KAP2N are recomputed from the field's K1
        // and K2.
        c.coefficients_at(w, k1[w], k2[w]);
        a2tid.VTIDE(w) = vt[w];
        a2spd.ITRAP(w) = itrap[w];
    }
    std::vector<int> walls, codes;
    for (const auto& [w, code] : groin) {
        walls.push_back(w);
        codes.push_back(code);
    }
    c.groins(walls, codes, pbg);
    c.BC1 = bc1;
    c.BCN = bcn;
    c.YC1 = yc1;
    c.YCN = ycn;
    c.INEST1 = inest1;
    c.INESTN = inestn;
    c.QNEST1 = qnest1;
    c.QNESTN = qnestn;
}

Field random_field(std::mt19937& rng, int n, const FieldOptions& opt) {
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto unf = [&](double lo, double hi) { return static_cast<r32>(uni(lo, hi)); };
    auto chance = [&](double p) { return uni(0.0, 1.0) < p; };

    Field f;
    f.n = n;
    f.dt = unf(0.25, 6.0);
    f.y.assign(n + 1, 0.0);
    f.qq.assign(n + 1, 0.0);
    f.dx.assign(n + 1, 0.0f);
    f.dclos.assign(n + 1, 0.0f);
    f.abh.assign(n + 1, 0.0f);
    // Wall arrays take n+2 entries so that index n+1 is valid; index 0 is unused.
    for (auto* v : {&f.hb, &f.zb, &f.zsc, &f.cg, &f.k1, &f.k2, &f.vt}) v->assign(n + 2, 0.0f);
    f.itrap.assign(n + 2, 0);

    const r32 dx0 = unf(5.0, 100.0);
    double y = uni(50.0, 150.0);
    for (int i = 1; i <= n; ++i) {
        // Random walk: neighbouring cells differ by at most 0.1 × dx0.
        y += uni(-0.1, 0.1) * dx0;
        f.y[i] = y;
        f.dx[i] = opt.uniform_dx ? dx0 : unf(5.0, 100.0);
        f.dclos[i] = unf(3.0, 12.0);
        f.abh[i] = unf(0.5, 3.0);
        if (opt.sources && chance(0.2)) f.qq[i] = uni(-2e-4, 2e-4);
    }
    int last_high = -10;
    for (int w = 1; w <= n + 1; ++w) {
        f.hb[w] = chance(0.1) ? 0.0f : unf(0.1, 3.0);
        f.cg[w] = unf(1.0, 6.0);
        if (w >= 2 && w <= n) {
            const double width = 0.5 * (f.dx[w - 1] + f.dx[w]);
            // Shoreline angle from the neighbouring cells over their mean width. For a rise of 2
            // across widths of 10 and 30, atan(2/20) ≈ 0.0997. Walls 1 and n+1 keep 0.
            f.zsc[w] = static_cast<r32>(std::atan((f.y[w] - f.y[w - 1]) / width));
        }
        f.zb[w] = unf(-1.3, 1.3);
        // High angles lie beyond π/2 in magnitude and are spaced at least three walls apart.
        if (opt.high_angles && w - last_high >= 3 && chance(0.1)) {
            f.zb[w] = (chance(0.5) ? 1.0f : -1.0f) * unf(1.8, 2.5);
            last_high = w;
        }
        f.k1[w] = chance(0.05) ? 0.0f : unf(0.2, 1.0);
        f.k2[w] = chance(0.3) ? 0.0f : unf(0.0, 1.0);
        f.vt[w] = chance(0.2) ? unf(-0.3, 0.3) : 0.0f;
        f.itrap[w] = chance(0.1) ? 1 : 0;
    }
    if (opt.groins) {
        static const int codes[] = {1, 3, -1, -3, 2, 4, -2};
        // Not on walls 2, 3, N-1 and N: a wall with reasons for both one-sided
        // height differences takes the backward one, which no mirror repeats.
        for (int w = 1; w <= n + 1; ++w) {
            if ((w >= 2 && w <= 3) || (w >= n - 1 && w <= n)) continue;
            if (!chance(0.15)) continue;
            // Groins are kept at least three walls apart, and groin stays in increasing wall
            // order.
            if (!f.groin.empty() && w - f.groin.back().first < 3) continue;
            f.groin.emplace_back(w, codes[std::uniform_int_distribution<int>(0, 6)(rng)]);
            f.pbg.push_back(chance(0.2) ? 0.0f : unf(0.0, 1.0));
        }
    }
    if (opt.ends) {
        f.bc1 = chance(0.8) ? 1 : 0;
        f.bcn = chance(0.8) ? 1 : 0;
        f.yc1 = chance(0.5) ? unf(-0.01, 0.01) : 0.0f;
        f.ycn = chance(0.5) ? unf(-0.01, 0.01) : 0.0f;
        f.inest1 = chance(0.2) ? 1 : 0;
        f.inestn = chance(0.2) ? 1 : 0;
        f.qnest1 = unf(-0.05, 0.05);
        f.qnestn = unf(-0.05, 0.05);
    }
    return f;
}

}  // namespace shorvex::testing

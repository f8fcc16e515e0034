// Shoreline updates: the explicit transport-direction sweep with the seawall
// limit, the seawall recheck, and the implicit form.
#include <algorithm>

#include "shoreline/scratch.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

enum class Cut { None, RightWall, LeftWall, Divergence };

// Moves cell I by its wall transports and source; where it would pass the
// seawall line it ends on the line and the outflow wall is cut so that the
// transport difference alone takes it there.  Inlet cells stay.
void update_cell(int I, Cut cut, const CellArray& DD, const SourceArray& QQ, WallArray& Q, const CellArrayD& YS) {
    auto& Y = a2spd.Y;
    const auto& DX = a2spd.DX;
    if (a2spd.LINL(I) == 1) return;
    const r32 YPRE = static_cast<r32>(Y(I));
    Y(I) = moved_shoreline(Y(I), DD(I), DX(I), Q(I), Q(I + 1), QQ(I));
    if (cut == Cut::None || !(Y(I) < YS(I))) return;
    Y(I) = YS(I);
    switch (cut) {
        case Cut::RightWall: {
            const r32 DYS = static_cast<r32>(YS(I) - static_cast<r64>(YPRE));
            Q(I + 1) = Q(I) - (DYS / DD(I)) * DX(I);
            break;
        }
        case Cut::LeftWall: {
            const r32 DYS = static_cast<r32>(YS(I) - static_cast<r64>(YPRE));
            Q(I) = Q(I + 1) + (DYS / DD(I)) * DX(I);
            break;
        }
        case Cut::Divergence: {
            const r32 DYS = static_cast<r32>(static_cast<r64>(YPRE) - YS(I));
            const r32 DQS = Q(I + 1) - Q(I);
            const r32 right = Q(I + 1);
            Q(I) = ((Q(I) * DYS) / DD(I)) * DX(I) / DQS;
            Q(I + 1) = ((right * DYS) / DD(I)) * DX(I) / DQS;
            break;
        }
        case Cut::None:
            break;
    }
}

// The cells FIRST..LAST moved at once, when none of them would pass the
// seawall line: the sweep then cuts no transport, every cell moves by the
// transport of its own walls, and the order of the cells does not matter.
// Returns false, moving nothing, when a cell would pass the line.
bool moved_without_cut(int FIRST, int LAST, const CellArray& DD, const SourceArray& QQ, const WallArray& Q,
                       const CellArrayD& YS) {
    auto& Y = a2spd.Y;
    const auto& DX = a2spd.DX;
    const auto& LINL = a2spd.LINL;
    auto& YNEW = shoreline_scratch::YNEW;
    for (int I = FIRST; I <= LAST; ++I) YNEW(I) = moved_shoreline(Y(I), DD(I), DX(I), Q(I), Q(I + 1), QQ(I));
    for (int I = FIRST; I <= LAST; ++I) {
        if (LINL(I) != 1 && YNEW(I) < YS(I)) return false;
    }
    // Inlet cells stay.
    for (int I = FIRST; I <= LAST; ++I) {
        if (LINL(I) != 1) Y(I) = YNEW(I);
    }
    return true;
}

}  // namespace

void YSEXP(const CellArray& DD, r32 /*B1*/, i32 /*NCELL*/, i32 IBEG, const SourceArray& QQ, WallArray& Q,
           const CellArrayD& YS) {
    const int FIRST = std::max<int>(IBEG, a2spd.ISWBEG);
    const int LAST = a2spd.ISWEND;
    if (moved_without_cut(FIRST, LAST, DD, QQ, Q, YS)) return;
    auto cell = [&](int I, Cut cut) { update_cell(I, cut, DD, QQ, Q, YS); };
    int J = FIRST;
    int JLOW = FIRST;
    // Cells JLOW..J-1 of a leftward stretch, after the cell that feeds them.
    auto backward = [&] {
        for (int K = J - 1; K >= JLOW; --K) cell(K, Cut::LeftWall);
        ++J;
    };
    // Walk through a leftward stretch to the divergence cell or the last cell
    // that feeds it, then sweep back.
    auto walk = [&] {
        for (;;) {
            if (Q(J + 1) >= 0.0f) {
                cell(J, Cut::Divergence);
                break;
            }
            if (J == LAST) {
                cell(LAST, Cut::LeftWall);
                break;
            }
            ++J;
            if (J == LAST && Q(LAST + 1) <= 0.0f) {
                cell(LAST, Cut::LeftWall);
                break;
            }
        }
        backward();
    };
    while (J <= LAST) {
        if (Q(J) >= 0.0f) {
            if (Q(J + 1) >= 0.0f) {
                cell(J, Cut::RightWall);
                ++J;
                continue;
            }
            // A convergence cell closes the leftward stretch that follows.
            JLOW = J;
            ++J;
            if (J == LAST + 1) {
                cell(LAST, Cut::None);
                return;
            }
            if (J == LAST) {
                J = LAST + 1;
                backward();
                continue;
            }
            walk();
        } else {
            // A leftward start; after the first cell only when a cut turned
            // the transport round, and then the cells before J are done.
            JLOW = J;
            walk();
        }
    }
}

void RECHECK_Y_SEAWALL(i32 NCELL, i32 NDIM, i32 ISW, CellArrayD& Y, const CellArrayD& YS) {
    if (ISW != 1) return;
    int count = 0;
    for (int I = 1; I <= std::min(NCELL, NDIM); ++I) {
        if (Y(I) < YS(I)) {
            Y(I) = YS(I);
            ++count;
        }
    }
    if (count > 0) textio::list(textio::console()) << " WARNING:: Rechecking Y<YS";
}

void YSIMP(r32 CQ, const CellArray& GG, i32 NCELL, const WallArray& E, const WallArray& F, const WallArray& P,
           const WallArray& R, i32 IBEG, i32 ISWBEG, i32 ISWEND, const CellArray& YS, CellArray& Y, WallArray& QSUM) {
    const int FIRST = std::max(IBEG, ISWBEG);
    const int LAST = ISWEND;
    auto store = [&](int I) { Y(I) = GG(I) + CQ * (QSUM(I) - QSUM(I + 1)); };
    // The cell's position with the transports as they stand decides; a cut
    // makes it land on the seawall line.
    auto seawall = [&](int I, Cut cut) {
        const r32 trial = GG(I) + CQ * (QSUM(I) - QSUM(I + 1));
        if (!(trial < YS(I))) return;
        const r32 DQ = (YS(I) - GG(I)) / CQ;
        switch (cut) {
            case Cut::RightWall: QSUM(I + 1) = QSUM(I) - DQ; break;
            case Cut::LeftWall: QSUM(I) = QSUM(I + 1) + DQ; break;
            case Cut::Divergence: {
                const r32 factor = DQ / (QSUM(I) - QSUM(I + 1));
                QSUM(I) = QSUM(I) * factor;
                QSUM(I + 1) = QSUM(I + 1) * factor;
                break;
            }
            case Cut::None: break;
        }
    };
    int J = FIRST;
    int JLOW = FIRST;
    bool flag = false;
    auto backward = [&] {
        for (int K = J - 1; K >= JLOW; --K) {
            if (K != JLOW) QSUM(K) = E(K) * QSUM(K + 1) + F(K);
            seawall(K, Cut::LeftWall);
            store(K);
        }
        ++J;
        flag = true;
    };
    auto walk = [&] {
        for (;;) {
            if (QSUM(J + 1) >= 0.0f) {
                seawall(J, Cut::Divergence);
                store(J);
                break;
            }
            if (J == LAST) {
                seawall(LAST, Cut::LeftWall);
                store(LAST);
                break;
            }
            ++J;
            if (J == LAST && QSUM(LAST + 1) <= 0.0f) {
                seawall(LAST, Cut::LeftWall);
                store(LAST);
                break;
            }
        }
        backward();
    };
    while (J <= LAST) {
        if (QSUM(J) >= 0.0f || flag) {
            flag = false;
            if (QSUM(J + 1) >= 0.0f) {
                QSUM(J + 1) = P(J + 1) * QSUM(J) + R(J + 1);
                seawall(J, Cut::RightWall);
                store(J);
                ++J;
                flag = true;
                continue;
            }
            JLOW = J;
            ++J;
            if (J == LAST + 1) {
                store(LAST);
                break;
            }
            if (J == LAST) {
                J = LAST + 1;
                backward();
                continue;
            }
            walk();
        } else {
            JLOW = ISWBEG;
            walk();
        }
    }
    if (ISWBEG > IBEG) {
        for (int K = ISWBEG - 1; K >= IBEG; --K) {
            QSUM(K) = E(K) * QSUM(K + 1) + F(K);
            store(K);
        }
    }
    if (ISWEND != NCELL) {
        for (int K = ISWEND + 1; K <= NCELL; ++K) {
            QSUM(K + 1) = P(K + 1) * QSUM(K) + R(K + 1);
            store(K);
        }
    }
}

}  // namespace shorvex

// The shoreline behind detached breakwaters.  The beach in the lee of a
// breakwater may grow up to the breakwater line (a tombolo) but not beyond
// it.  Sand that the transport step split off at a segment's end walls is
// laid down in the lee next to those ends; what finds no room there crosses
// the segment and is spread beyond its far end.  Every change is a change of
// wall transports, and the shoreline of every cell they touch is moved again
// from the start of the call, so that the sand balance of the transports
// holds exactly.
#include <algorithm>

#include "shoreline/scratch.hpp"
#include "state/structure_codes.hpp"

namespace shorvex {

namespace {

using shoreline_scratch::QADD;

// One call: the caller's arrays, the segment S..E and the range of walls
// whose transports changed.
class Segment {
public:
    Segment(const CellArray& DD, i32 NCELL, i32 IBEG, i32 S, i32 E, const SourceArray& QQ, CellArrayD& Y,
            const CellArrayD& YOLD, WallArray& Q, const WallCodes& LDG, const CellArrayD& DBY, const WallArray& DX)
        : DD_(DD), N_(NCELL), IBEG_(IBEG), S_(S), E_(E), QQ_(QQ), Y_(Y), YOLD_(YOLD), Q_(Q), LDG_(LDG), DBY_(DBY),
          DX_(DX), WLO_(S), WHI_(E + 1) {}

    void run(const WallArray& QDB);

private:
    // The shoreline of cell K moved from the start of the call by the
    // transports as they stand.
    r64 trial(int K) const { return moved_shoreline(YOLD_(K), DD_(K), DX_(K), Q_(K), Q_(K + 1), QQ_(K)); }
    // The transport that alone brings cell K to its breakwater line in one
    // call: formed in double precision for the deposit sums, from the
    // single-precision distance for the cuts.
    r64 room(int K) const { return (DBY_(K) - YOLD_(K)) / static_cast<r64>(DD_(K)) * static_cast<r64>(DX_(K)); }
    r32 cut_room(int K) const { return static_cast<r32>(DBY_(K) - YOLD_(K)) / DD_(K) * DX_(K); }

    // Moves cell K by the transports; true when it ends seaward of its line.
    bool passes_line(int K) {
        Y_(K) = trial(K);
        return Y_(K) > DBY_(K);
    }
    void visit(int wall) {
        WLO_ = std::min(WLO_, wall);
        WHI_ = std::max(WHI_, wall);
    }
    // Cell K fed from the right: its right wall brings only what the room
    // takes.
    void cut_right_wall(int K) {
        Q_(K + 1) = Q_(K) - cut_room(K);
        Y_(K) = DBY_(K);
        visit(K + 1);
    }
    // Cell K fed from the left: its left wall brings only what the room takes.
    void cut_left_wall(int K) {
        Q_(K) = Q_(K + 1) + cut_room(K);
        Y_(K) = DBY_(K);
        visit(K);
    }
    // Cell K fed from both sides: both walls scaled alike.
    void scale_both_walls(int K) {
        const r32 converging = Q_(K) - Q_(K + 1);
        if (!(converging > 0.0f)) {
            // Only a cell beyond the segment's end can get here; without
            // converging walls there is nothing to scale.
            cut_left_wall(K);
            return;
        }
        const r32 F = cut_room(K) / converging;
        Q_(K) = F * Q_(K);
        Q_(K + 1) = F * Q_(K + 1);
        Y_(K) = DBY_(K);
        visit(K);
        visit(K + 1);
    }

    bool is_groin(int wall) const { return ldg::diffracts(LDG_(wall)); }

    void end_transports(const WallArray& QDB);
    void left_deposit();
    void right_deposit();
    void limit_to_line();
    void hold_on_line();
    void backward(int P, int JLOW);
    void spread_left();
    void spread_right();

    const CellArray& DD_;
    const int N_, IBEG_, S_, E_;
    const SourceArray& QQ_;
    CellArrayD& Y_;
    const CellArrayD& YOLD_;
    WallArray& Q_;
    const WallCodes& LDG_;
    const CellArrayD& DBY_;
    const WallArray& DX_;

    r32 QTHRL_ = 0.0f;  // through-transport entering at wall S
    r32 QTHRR_ = 0.0f;  // through-transport entering at wall E+1 (negative)
    r32 QDEPL_ = 0.0f;  // end inflow to lay down at the left end
    r32 QDEPR_ = 0.0f;  // and at the right end (negative)
    int WLO_, WHI_;     // lowest and highest wall whose transport changed
};

// The split-off transports of the end walls; one of the wrong sign goes back
// to its wall.  With inflow at both ends nothing crosses the segment.
void Segment::end_transports(const WallArray& QDB) {
    QTHRL_ = QDB(S_);
    if (QTHRL_ < 0.0f) {
        Q_(S_) = Q_(S_) + QTHRL_;
        QTHRL_ = 0.0f;
    }
    QDEPL_ = QTHRL_;
    Q_(S_) = Q_(S_) - QDEPL_;
    QTHRR_ = QDB(E_ + 1);
    if (QTHRR_ > 0.0f) {
        Q_(E_ + 1) = Q_(E_ + 1) + QTHRR_;
        QTHRR_ = 0.0f;
    }
    QDEPR_ = QTHRR_;
    Q_(E_ + 1) = Q_(E_ + 1) - QDEPR_;
    if (QTHRL_ > 0.0f && QTHRR_ < 0.0f) {
        Q_(S_) = Q_(S_) + QTHRL_;
        Q_(E_ + 1) = Q_(E_ + 1) + QTHRR_;
        QTHRL_ = 0.0f;
        QTHRR_ = 0.0f;
    }
}

// The left end's inflow along cells S..M, by cell width, up to their room;
// the zone ends at a groin inside the segment, or at its middle when the
// right end is open.
void Segment::left_deposit() {
    int G = 0;
    for (int W = E_; W >= S_; --W) {
        if (is_groin(W)) G = W;
    }
    if (!(LDG_(S_) == ldg::NONE && QDEPL_ > 0.0f)) return;
    const int M = G != 0 ? G - 1 : LDG_(E_ + 1) == ldg::NONE ? (S_ + E_) / 2 : E_;
    r32 ROOM = 0.0f;
    r32 ZLEN = 0.0f;
    for (int K = S_; K <= M; ++K) {
        ROOM = static_cast<r32>(static_cast<r64>(ROOM) + room(K));
        ZLEN = ZLEN + DX_(K);
    }
    if (QDEPL_ - ROOM > 0.0f) {
        QTHRL_ = QTHRL_ + (QDEPL_ - ROOM);
    } else {
        ROOM = QDEPL_;
    }
    QADD(M + 1) = 0.0f;
    for (int K = M; K >= S_ + 1; --K) {
        QADD(K) = QADD(K + 1) + (ROOM / ZLEN) * DX_(K);
        Q_(K) = Q_(K) + QADD(K);
    }
    Q_(S_) = Q_(S_) + ROOM;
}

// The right end's inflow along cells M'..E; the zone starts at a groin
// inside the segment, or after its middle when the left end is open.
void Segment::right_deposit() {
    int G = 0;
    for (int W = S_; W <= E_; ++W) {
        if (is_groin(W)) G = W;
    }
    // The zone is open when the left face of the last cell carries no groin.
    if (!(LDG_(E_) == ldg::NONE && QDEPR_ < 0.0f)) return;
    int M = G != 0 ? G : LDG_(S_) == ldg::NONE ? (S_ + E_) / 2 + 1 : S_;
    M = std::min(M, E_);
    r32 ROOM = 0.0f;
    r32 ZLEN = 0.0f;
    for (int K = E_; K >= M; --K) {
        ROOM = static_cast<r32>(static_cast<r64>(ROOM) + room(K));
        ZLEN = ZLEN + DX_(K);
    }
    if (-QDEPR_ - ROOM > 0.0f) {
        QTHRR_ = QTHRR_ - (-QDEPR_ - ROOM);
    } else {
        ROOM = -QDEPR_;
    }
    QADD(M) = 0.0f;
    for (int K = M; K <= E_ - 1; ++K) {
        QADD(K + 1) = QADD(K) - (ROOM / ZLEN) * DX_(K);
        Q_(K + 1) = Q_(K + 1) + QADD(K + 1);
    }
    Q_(E_ + 1) = Q_(E_ + 1) - ROOM;
}

// Cells P down to JLOW of a stretch fed from the left, after the cell that
// ends it; cells of the segment are held on their line.
void Segment::backward(int P, int JLOW) {
    for (int K = P; K >= JLOW; --K) {
        if (passes_line(K) && K >= S_) cut_left_wall(K);
    }
}

// Holds every cell of the segment on or behind its breakwater line.  Cells
// fed from the right are taken from left to right, stretches fed from the
// left from their downstream end back to their start, so that a cut wall is
// one that the cell beyond it has not used yet.
void Segment::limit_to_line() {
    int J = std::max(IBEG_, S_);
    int JLOW = 0;  // first cell of the pending backward pass; 0 unset
    while (J <= E_) {
        int start;
        if (Q_(J) < 0.0f) {
            if (!(Q_(J + 1) > 0.0f)) {
                if (passes_line(J)) cut_right_wall(J);
                JLOW = J + 1;
                ++J;
                continue;
            }
            // A divergence cell loses sand on both sides.
            JLOW = J;
            if (J == E_) {
                Y_(E_) = trial(E_);
                return;
            }
            if (J + 1 == E_) {
                backward(E_, JLOW);
                return;
            }
            start = J + 1;
        } else {
            if (JLOW == 0) JLOW = S_ <= IBEG_ ? IBEG_ : S_ - 1;
            start = J;
        }
        // A stretch fed from the left, to its convergence cell or its end.
        int K = start;
        bool end_cell = false;
        for (;;) {
            if (Q_(K + 1) < 0.0f) break;
            ++K;
            if (K == E_ && !(Q_(E_ + 1) < 0.0f)) {
                end_cell = true;
                break;
            }
            if (K >= E_) break;
        }
        // The grid's last cell ends every stretch that reaches it.
        if (K > N_) {
            K = N_;
            end_cell = true;
        }
        if (end_cell) {
            if (passes_line(K)) cut_left_wall(K);
        } else {
            if (passes_line(K)) scale_both_walls(K);
        }
        backward(K - 1, JLOW);
        J = K + 1;
    }
}

// The sweep can leave a cell seaward of its line: one whose wall a later cut
// changed, a divergence cell at the segment's end, one with a source.  Such
// a cell is held on its line, and the sand beyond it leaves the segment
// through the nearer end wall (half through each when both are equally
// near), not through a model end while the other end is inside the grid.
// The walls between the cell and that end carry the sand alike, so no other
// cell changes.
void Segment::hold_on_line() {
    for (int K = S_; K <= E_; ++K) {
        const r64 T = trial(K);
        if (!(T > DBY_(K))) continue;
        const r32 excess = static_cast<r32>((T - DBY_(K)) / static_cast<r64>(DD_(K)) * static_cast<r64>(DX_(K)));
        const int to_left = K - S_ + 1;   // walls S..K
        const int to_right = E_ + 1 - K;  // walls K+1..E+1
        r32 left_share;
        if (S_ == 1 && E_ < N_) {
            left_share = 0.0f;
        } else if (E_ == N_ && S_ > 1) {
            left_share = 1.0f;
        } else {
            left_share = to_left < to_right ? 1.0f : to_left > to_right ? 0.0f : 0.5f;
        }
        const r32 out_left = excess * left_share;
        const r32 out_right = excess - out_left;
        for (int W = S_; W <= K; ++W) Q_(W) = Q_(W) - out_left;
        for (int W = K + 1; W <= E_ + 1; ++W) Q_(W) = Q_(W) + out_right;
        Y_(K) = DBY_(K);
    }
}

// The through-transport leaving at wall S spread over the cells left of the
// segment, as far as the gap between the breakwater line and the shoreline
// there reaches, and never past an exposed groin or a cell on a breakwater
// line.
void Segment::spread_left() {
    if (S_ == 1) return;
    const r32 GAP = static_cast<r32>(DBY_(S_) - Y_(S_ - 1));
    int L = 0;
    r32 width = 0.0f;
    for (int K = S_ - 1; K >= IBEG_; --K) {
        width = width + DX_(K);
        if (width > GAP) break;
        ++L;
    }
    int A = std::max(S_ - 1 - L, IBEG_);
    for (int K = S_ - 1; K >= A; --K) {
        if (ldg::exposed(LDG_(K)) || DBY_(K) <= Y_(K)) {
            A = K;
            break;
        }
    }
    // A range that reaches the first cell leaves all to cell S-1.
    if (A == 1) return;
    const int n = S_ - A;
    int weight = n;
    for (int j = 1; j <= n; ++j) {
        --weight;
        Q_(S_ - j) = Q_(S_ - j) + QTHRR_ * static_cast<r32>(weight) / static_cast<r32>(n);
    }
    visit(A);
    for (int K = S_ - 1; K >= std::max(A - 1, 1); --K) Y_(K) = trial(K);
}

// The through-transport leaving at wall E+1 spread over the cells right of
// the segment in the same way; a segment at the grid's last cell spreads
// nothing.
void Segment::spread_right() {
    if (E_ >= N_) return;
    const r32 GAP = static_cast<r32>(DBY_(E_) - Y_(E_ + 1));
    int L = 0;
    r32 width = 0.0f;
    for (int K = E_ + 1; K <= N_; ++K) {
        width = width + DX_(K);
        if (width > GAP) break;
        ++L;
    }
    int B = std::min(E_ + 1 + L, N_);
    for (int K = E_ + 1; K <= B; ++K) {
        if (ldg::exposed(LDG_(K)) || DBY_(K) <= Y_(K)) {
            B = K;
            break;
        }
    }
    const int n = B - E_;
    for (int j = 1; j <= n - 1; ++j) {
        Q_(E_ + 1 + j) = Q_(E_ + 1 + j) + QTHRL_ * static_cast<r32>(n - j) / static_cast<r32>(n);
    }
    if (B >= E_ + 2) visit(B);
}

void Segment::run(const WallArray& QDB) {
    end_transports(QDB);
    left_deposit();
    right_deposit();
    limit_to_line();
    hold_on_line();
    // The through-transports cross the segment without changing its cells.
    for (int K = S_; K <= E_ + 1; ++K) Q_(K) = Q_(K) + QTHRL_ + QTHRR_;
    spread_left();
    spread_right();
    for (int K = std::max(IBEG_, WLO_ - 1); K <= std::min(N_, WHI_ + 1); ++K) Y_(K) = trial(K);
}

}  // namespace

void YTEXP(const WallArray& /*ZBR*/, const WallArray& /*ZSC*/, const CellArray& DD, r32 /*B1*/, i32 NCELL, i32 IBEG,
           i32 IDBBEG, i32 IDBEND, const SourceArray& QQ, CellArrayD& Y, const CellArrayD& YOLD, WallArray& Q,
           const WallCodes& LDG, const CellArrayD& DBY, const WallArray& QDB, const WallArray& DX) {
    Segment(DD, NCELL, IBEG, IDBBEG, IDBEND, QQ, Y, YOLD, Q, LDG, DBY, DX).run(QDB);
}

void breakwater_segments(TranseArgs& a, const CellArray& DD, const CellArrayD& YOLD) {
    auto& spd = a2spd;
    const int N = a2dim.NCELL;
    const r32 B1 = 0.0f;
    int k = 1;
    while (k <= spd.NDB) {
        const int S = spd.IXDBTP(1, k);
        int E = spd.IXDBTP(2, k);
        // Touching stretches form one segment.
        while (k < spd.NDB && spd.IXDBTP(1, k + 1) == E + 1) {
            ++k;
            E = spd.IXDBTP(2, k);
        }
        ++k;
        if (S < 1 || E < S || E > N) continue;
        YTEXP(a.ZBR, a.ZSC, DD, B1, N, a.IBEG, S, E, a.QQ, spd.Y, YOLD, a.Q, a.LDG, a.DBY, spd.QDB, spd.DX);
    }
}

}  // namespace shorvex

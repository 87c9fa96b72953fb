/*
 * Plays a position on to its end with quick, partly random moves and returns the area difference.
 * PlayOut asks ChooseMove for one move at a time; ChooseMove tries the answers near the last move
 * in a fixed order and falls back on a random empty point. Whatever a source suggests passes
 * through Chosen, which drops it, keeps it or swaps a self-atari for a better point. The
 * self-atari readers work on the board before the stone is placed, so they treat the still empty P
 * as occupied. Candidates and Weights are scratch lists the sources refill in turn, so one policy
 * object must not serve two threads at once.
 */
#include "player/UPlayout.h"

#include "player/ULadder.h"
#include "player/UPatterns.h"

#include <algorithm>
#include <array>

namespace {
// X is advanced in place, so repeated calls on one variable give successive numbers. The mixing
// maps different inputs to different outputs, so at most one of the four words seeded from it can
// be zero; an all-zero state would make TRandom return zero for good.
std::uint64_t SplitMix(std::uint64_t& X) {
    std::uint64_t z = (X += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// K must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined for a
// 64-bit value.
std::uint64_t Rotate(std::uint64_t X, int K) {
    return (X << K) | (X >> (64 - K));
}

// Random moves drawn for SampledMove: enough to pass over a bad one, few enough to stay quick.
constexpr std::size_t SampledMoves = 3;

// Keeps a move from being listed twice, which would double its chance in PickFrom's even draw. The
// search is linear, fit only for short lists.
void AddOnce(std::vector<std::int32_t>& Moves, std::int32_t P) {
    if (std::find(Moves.begin(), Moves.end(), P) == Moves.end())
        Moves.push_back(P);
}

// The eye shapes of four that one stone at their vital point kills, as the space a captured
// group leaves: one point beside the three others (a pyramid), or a square. Shapes of three or
// fewer always die; a line or a bend of four lives.
constexpr std::int32_t LargestDeadShape = 4;

// The side to move's group after a stone on P that leaves it one liberty at most: the groups
// it joins, its size, the stones the move takes and the one liberty.
struct TSelfAtari {
    // Only the first FriendCount entries count; the others stay 0, which could pass for a point,
    // so every search must end at FriendCount.
    std::array<std::int32_t, 4> Friends{}; // heads of the mover's groups beside P
    std::int32_t FriendCount = 0;
    // Starts at one for the stone on P itself: joining groups of two and three stones gives 1 + 2
    // + 3 = 6.
    std::int32_t Size = 1;
    std::int32_t Taken = 0;
    std::int32_t Liberty = NoPoint;

    bool Joins(const TPlayoutBoard& Board, std::int32_t S) const {
        const std::int32_t head = Board.GroupHead(S);
        return std::find(Friends.begin(), Friends.begin() + FriendCount, head) !=
               Friends.begin() + FriendCount;
    }
    // Whether S is one of the group's stones once P is played.
    bool Holds(const TPlayoutBoard& Board, std::int32_t P, std::int32_t S) const {
        // P is tested by itself because the board still shows it empty, and the colour is tested
        // before Joins so that only stones of the mover are asked for their group.
        return S == P || (Board.Colour(S) == Board.ToMove() && Joins(Board, S));
    }
};

// Follows the ring of a group's stones from Head until it comes round again. Visit can't end the
// walk: a caller with a limit returns early from its own body, but the remaining stones are still
// stepped through.
template <typename TVisit>
void ForEachStone(const TPlayoutBoard& Board, std::int32_t Head, TVisit Visit) {
    std::int32_t s = Head;
    do {
        Visit(s);
        s = Board.NextStone(s);
    } while (s != Head);
}

template <typename TVisit>
void ForEachNeighbour(const TGraph& Graph, std::int32_t P, TVisit Visit) {
    const auto& links = Graph.Neighbours[static_cast<std::size_t>(P)];
    for (std::int32_t k = 0; k < Graph.NeighbourCount[static_cast<std::size_t>(P)]; ++k)
        Visit(links[static_cast<std::size_t>(k)]);
}

// Reads the group a stone on P makes; requires P legal and the group left one liberty.
TSelfAtari ReadSelfAtari(const TPlayoutBoard& Board, std::int32_t P) {
    const TGraph& graph = Board.Board();
    const TStone mover = Board.ToMove();
    TSelfAtari result;
    std::array<std::int32_t, 4> taken{};
    std::int32_t takenCount = 0;
    ForEachNeighbour(graph, P, [&](std::int32_t m) {
        const TStone c = Board.Colour(m);
        if (c == TStone::Empty) {
            // Overwriting is harmless: with one liberty left at most, every find is the same
            // point.
            result.Liberty = m;
        } else if (c == mover) {
            if (!result.Joins(Board, m)) {
                result.Friends[static_cast<std::size_t>(result.FriendCount++)] = Board.GroupHead(m);
                result.Size += Board.GroupSize(m);
            }
        } else if (Board.InAtari(m)) {
            result.Liberty = m; // the point of the stone taken
            // Several stones beside P can belong to one group, so its head is remembered and its
            // size added once: a group of three touching P twice counts 3, not 6.
            const std::int32_t head = Board.GroupHead(m);
            if (std::find(taken.begin(), taken.begin() + takenCount, head) ==
                taken.begin() + takenCount) {
                taken[static_cast<std::size_t>(takenCount++)] = head;
                result.Taken += Board.GroupSize(m);
            }
        }
    });
    // Only when nothing beside P is or becomes free can the liberty lie elsewhere, beside a joined
    // group. P has to be left out there, since it is still empty on the board and touches each of
    // those groups.
    for (std::int32_t f = 0; f < result.FriendCount && result.Liberty == NoPoint; ++f)
        ForEachStone(Board, result.Friends[static_cast<std::size_t>(f)], [&](std::int32_t s) {
            ForEachNeighbour(graph, s, [&](std::int32_t m) {
                if (m != P && Board.Colour(m) == TStone::Empty)
                    result.Liberty = m;
            });
        });
    return result;
}

// Whether the group's points, once taken, leave an eye space that a stone at its vital point
// kills: three points or fewer, or a pyramid or a square of four.
bool DeadShape(const TPlayoutBoard& Board, std::int32_t P, const TSelfAtari& Group) {
    if (Group.Size < LargestDeadShape)
        return true;
    if (Group.Size > LargestDeadShape)
        return false;
    // Size is exactly four here and the heads in Friends are distinct, so the joined groups bring
    // three stones and fill the array without passing its end.
    std::array<std::int32_t, LargestDeadShape> stones{P};
    std::int32_t count = 1;
    for (std::int32_t f = 0; f < Group.FriendCount; ++f)
        ForEachStone(Board, Group.Friends[static_cast<std::size_t>(f)],
                     [&](std::int32_t s) { stones[static_cast<std::size_t>(count++)] = s; });
    // The shape is told by how many of the other three stones each one touches. A pyramid's centre
    // touches 3; in a square all four touch 2, so twos reaches 4; a line gives 1, 2, 2, 1, so twos
    // stops at 2 and the answer is no.
    std::int32_t twos = 0;
    for (const std::int32_t s : stones) {
        std::int32_t inside = 0;
        for (const std::int32_t t : stones) {
            const auto& links = Board.Board().Neighbours[static_cast<std::size_t>(s)];
            const auto end =
                links.begin() + Board.Board().NeighbourCount[static_cast<std::size_t>(s)];
            inside += t != s && std::find(links.begin(), end, t) != end;
        }
        if (inside == 3)
            return true;
        twos += inside == 2;
    }
    return twos == LargestDeadShape;
}

// Whether the group's one liberty is the last point of an enemy eye space: beside it only the
// group and enemy stones that are not in atari themselves.
bool ClosedLiberty(const TPlayoutBoard& Board, std::int32_t P, const TSelfAtari& Group) {
    bool closed = true;
    ForEachNeighbour(Board.Board(), Group.Liberty, [&](std::int32_t m) {
        const TStone c = Board.Colour(m);
        if (Group.Holds(Board, P, m))
            return;
        // An empty point, a stone of the mover outside the group, or an enemy stone in atari each
        // opens the space. The flag is only ever cleared, so the order of the neighbours doesn't
        // matter.
        if (c != Opponent(Board.ToMove()) || Board.InAtari(m))
            closed = false;
    });
    return closed;
}

// Whether the enemy's stone on the group's liberty, taking it, would be left in atari: the
// liberties of that stone and the enemy groups it joins, the taken points among them.
bool TakerInAtari(const TPlayoutBoard& Board, std::int32_t P, const TSelfAtari& Group) {
    const TGraph& graph = Board.Board();
    const std::int32_t taker = Group.Liberty;
    std::int32_t first = NoPoint;
    bool two = false;
    const auto count = [&](std::int32_t m) {
        // Free after the capture are the points empty now, except P and the taker's own, and the
        // points of the group itself, P among them through Holds.
        const bool free = (Board.Colour(m) == TStone::Empty && m != P && m != taker) ||
                          (m != taker && Group.Holds(Board, P, m));
        if (!free || m == first)
            return;
        // Only whether there is a second, different liberty matters, so one point and a flag are
        // enough. If the taker and the stones it joins touch two separate points of the taken
        // group, two is set and the answer is no.
        if (first == NoPoint)
            first = m;
        else
            two = true;
    };
    std::array<std::int32_t, 4> joined{};
    std::int32_t joinedCount = 0;
    ForEachNeighbour(graph, taker, [&](std::int32_t m) {
        count(m);
        if (Board.Colour(m) != Opponent(Board.ToMove()))
            return;
        const std::int32_t head = Board.GroupHead(m);
        if (std::find(joined.begin(), joined.begin() + joinedCount, head) !=
            joined.begin() + joinedCount)
            return;
        joined[static_cast<std::size_t>(joinedCount++)] = head;
        // Once two liberties are known the neighbours are no longer read, though the walk round
        // the group runs to its end.
        ForEachStone(Board, head, [&](std::int32_t s) {
            if (!two)
                ForEachNeighbour(graph, s, count);
        });
    });
    return !two;
}
} // namespace

// Takes over ReadSelfAtari's conditions: P legal, and one liberty left. RefusedSelfAtari checks
// the liberties before calling; the legality is its caller's part.
bool SelfAtariPays(const TPlayoutBoard& Board, std::int32_t P) {
    const TSelfAtari group = ReadSelfAtari(Board, P);
    // A move that takes at least as many stones as it puts at risk pays at once, as when a group
    // of two takes two; the costlier readings below are then skipped.
    if (group.Taken >= group.Size)
        return true;
    // At a liberty of two links (a corner, every point of a slanted border) one enemy stone
    // closes the space and a taker there has one other link at most, so both readings nearly
    // always say yes: on the diamond, whose whole border is such points, they cost its games.
    if (Board.Board().NeighbourCount[static_cast<std::size_t>(group.Liberty)] < 3)
        return false;
    if (DeadShape(Board, P, group) && ClosedLiberty(Board, P, group))
        return true;
    return TakerInAtari(Board, P, group);
}

// Seed is a copy that SplitMix moves on at each call, so the words differ from each other and
// equal seeds give equal sequences.
TRandom::TRandom(std::uint64_t Seed) {
    for (auto& s : State)
        s = SplitMix(Seed);
}

// This is the xoshiro256** step. Both the result and t must be taken from State[1] before the
// lines below change it, and the order of the exclusive-ors is part of the generator.
std::uint64_t TRandom::Next() {
    const std::uint64_t result = Rotate(State[1] * 5, 7) * 9;
    const std::uint64_t t = State[1] << 17;
    State[2] ^= State[0];
    State[3] ^= State[1];
    State[1] ^= State[2];
    State[0] ^= State[3];
    State[2] ^= t;
    State[3] = Rotate(State[3], 45);
    return result;
}

// Only the graph's address is kept, so the graph must outlive the policy. The reserved room spares
// the playouts allocations while the lists stay within 64 entries.
TPlayoutPolicy::TPlayoutPolicy(const TGraph& Graph, TPlayoutOptions Options)
    : Graph(&Graph), Options(Options) {
    Candidates.reserve(64);
    Weights.reserve(64);
}

// Tests neither occupancy, ko nor legality, so P must already be a legal move; Judge is the full
// test.
bool TPlayoutPolicy::Unwanted(const TPlayoutBoard& Board, std::int32_t P) const {
    const TStone mover = Board.ToMove();
    if (Board.IsEyeOf(P, mover))
        return true;
    return Options.SelfAtari && RefusedSelfAtari(Board, P);
}

bool TPlayoutPolicy::RefusedSelfAtari(const TPlayoutBoard& Board, std::int32_t P) const {
    // Throwing in a single stone is often right; putting a group in atari seldom.
    std::int32_t size = 0;
    if (Board.LibertiesAfter(P, 2, size) >= 2 || size == 1)
        return false;
    // Reached only for groups of two stones or more left with one liberty at most. With
    // GoodSelfAtari off, all of those are refused without a reading.
    return !Options.GoodSelfAtari || !SelfAtariPays(Board, P);
}

std::int32_t TPlayoutPolicy::SelfAtariReplacement(const TPlayoutBoard& Board,
                                                  std::int32_t P) const {
    const TGraph& graph = *Graph;
    const TSelfAtari group = ReadSelfAtari(Board, P);
    // Starting from 1 means a replacement must leave two liberties or more. On equal counts the
    // earlier candidate stays, so the group's own liberty goes before captures.
    std::int32_t best = NoPoint, most = 1;
    const auto consider = [&](std::int32_t M) {
        if (M == P || M == best || !Board.IsLegal(M))
            return;
        std::int32_t size = 0;
        const std::int32_t liberties = Board.LibertiesAfter(M, 4, size);
        // Playable asks Judge, not Chosen, so a replacement that is a self-atari itself is turned
        // down instead of being replaced in its turn, and the search can't recurse.
        if (liberties > most && Playable(Board, M)) {
            best = M;
            most = liberties;
        }
    };
    consider(group.Liberty);
    for (std::int32_t f = 0; f < group.FriendCount; ++f) {
        std::int32_t walked = 0;
        ForEachStone(Board, group.Friends[static_cast<std::size_t>(f)], [&](std::int32_t s) {
            if (++walked > 64)
                return;
            ForEachNeighbour(graph, s, [&](std::int32_t m) {
                // Taking an enemy group beside the joined ones is the other way to relieve them.
                // The limit of 64 stones above bounds this reading for long groups.
                if (Board.Colour(m) == Opponent(Board.ToMove()) && Board.InAtari(m))
                    consider(Board.AtariLiberty(m));
            });
        });
    }
    return best;
}

bool TPlayoutPolicy::Playable(const TPlayoutBoard& Board, std::int32_t P) const {
    return Judge(Board, P) == TVerdict::Wanted;
}

TPlayoutPolicy::TVerdict TPlayoutPolicy::Judge(const TPlayoutBoard& Board, std::int32_t P) const {
    // These two tests must come first: the early return in the loop below calls a point wanted
    // without asking IsLegal.
    if (Board.Colour(P) != TStone::Empty || P == Board.KoPoint())
        return TVerdict::Refused;
    const TStone mover = Board.ToMove();
    const auto& links = Graph->Neighbours[static_cast<std::size_t>(P)];
    const std::int32_t count = Graph->NeighbourCount[static_cast<std::size_t>(P)];
    std::int32_t empty = NoPoint;
    bool allOwn = true;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        const TStone c = Board.Colour(m);
        if (c == TStone::Empty) {
            // Two different empty neighbours: legal, no eye, two liberties at least.
            if (empty != NoPoint && empty != m)
                return TVerdict::Wanted;
            empty = m;
            allOwn = false;
        } else if (c != mover) {
            allOwn = false;
        }
    }
    // An own eye needs every neighbour to be the mover's, so IsEyeOf is asked only when the loop
    // saw nothing else.
    if (allOwn && Board.IsEyeOf(P, mover))
        return TVerdict::Refused;
    // One empty neighbour already makes the move legal once ko is ruled out; only a point with
    // none needs the full test for suicide.
    if (empty == NoPoint && !Board.IsLegal(P))
        return TVerdict::Refused;
    // Comes after the legality test because the self-atari reading requires a legal move.
    if (Options.SelfAtari && RefusedSelfAtari(Board, P))
        return TVerdict::SelfAtari;
    return TVerdict::Wanted;
}

// The answer may be a point other than P, one that was in no candidate list, so callers must play
// what is returned and not what they passed in.
std::int32_t TPlayoutPolicy::Chosen(const TPlayoutBoard& Board, std::int32_t P) const {
    switch (Judge(Board, P)) {
    case TVerdict::Wanted:
        return P;
    case TVerdict::SelfAtari:
        return Options.SwapSelfAtari ? SelfAtariReplacement(Board, P) : NoPoint;
    case TVerdict::Refused:
        break;
    }
    return NoPoint;
}

void TPlayoutPolicy::AtariAnswers(const TPlayoutBoard& Board,
                                  std::vector<std::int32_t>& Moves) const {
    Moves.clear();
    const std::int32_t last = Board.LastMove();
    const TStone mover = Board.ToMove();
    // Requires a last move that is a point, which ChooseMove checks. If the stone just played is
    // in atari itself, taking it is the first answer listed.
    if (Board.InAtari(last))
        AddOnce(Moves, Board.AtariLiberty(last));
    const auto& links = Graph->Neighbours[static_cast<std::size_t>(last)];
    const std::int32_t count = Graph->NeighbourCount[static_cast<std::size_t>(last)];
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        if (Board.Colour(m) != mover || !Board.InAtari(m))
            continue;
        // Run out when that gives three liberties, or two and no ladder...
        const std::int32_t liberty = Board.AtariLiberty(m);
        std::int32_t size = 0;
        // Three liberties after running are enough, one never is. Two are enough only if Laddered
        // says no, or without that reading when Options.Ladders is off.
        const std::int32_t after = Board.LibertiesAfter(liberty, 3, size);
        if (after >= 3 || (after == 2 && (!Options.Ladders || !Laddered(Board, m))))
            AddOnce(Moves, liberty);
        // ...or take an enemy group beside ours that is in atari itself.
        const std::int32_t head = Board.GroupHead(m);
        std::int32_t s = head, walked = 0;
        // Unlike ForEachStone this walk really stops, after 64 stones. Two neighbours of the last
        // move in one group repeat it, and AddOnce drops the doubles.
        do {
            const auto& around = Graph->Neighbours[static_cast<std::size_t>(s)];
            const std::int32_t n = Graph->NeighbourCount[static_cast<std::size_t>(s)];
            for (std::int32_t j = 0; j < n; ++j) {
                const std::int32_t e = around[static_cast<std::size_t>(j)];
                if (Board.Colour(e) == Opponent(mover) && Board.InAtari(e))
                    AddOnce(Moves, Board.AtariLiberty(e));
            }
            s = Board.NextStone(s);
        } while (s != head && ++walked < 64);
    }
}

void TPlayoutPolicy::RaceAnswers(const TPlayoutBoard& Board,
                                 std::vector<std::int32_t>& Moves) const {
    Moves.clear();
    const TStone mover = Board.ToMove();
    std::array<std::int32_t, 4> ours{};
    std::int32_t ourCount = 0;
    ForEachNeighbour(*Graph, Board.LastMove(), [&](std::int32_t m) {
        if (Board.Colour(m) != mover)
            return;
        const std::int32_t head = Board.GroupHead(m);
        if (std::find(ours.begin(), ours.begin() + ourCount, head) != ours.begin() + ourCount)
            return;
        ours[static_cast<std::size_t>(ourCount++)] = head;
        std::int32_t liberties[2];
        // Only a group with exactly two liberties is in the race; one in atari is left to
        // AtariAnswers.
        if (Board.TwoLiberties(m, liberties) != 2)
            return;
        std::array<std::int32_t, 8> enemies{};
        std::int32_t enemyCount = 0, walked = 0;
        ForEachStone(Board, head, [&](std::int32_t s) {
            if (++walked > 64)
                return;
            ForEachNeighbour(*Graph, s, [&](std::int32_t e) {
                if (Board.Colour(e) != Opponent(mover) || enemyCount == std::ssize(enemies))
                    return;
                const std::int32_t enemy = Board.GroupHead(e);
                if (std::find(enemies.begin(), enemies.begin() + enemyCount, enemy) !=
                    enemies.begin() + enemyCount)
                    return;
                // Noted before its liberties are counted, so that a group failing the test isn't
                // read again from the next stone. After eight enemy groups the rest are passed
                // over.
                enemies[static_cast<std::size_t>(enemyCount++)] = enemy;
                std::int32_t theirs[2];
                if (Board.TwoLiberties(e, theirs) != 2)
                    return;
                // Either liberty puts the enemy group in atari. Two such groups sharing one
                // liberty give three moves, not four.
                AddOnce(Moves, theirs[0]);
                AddOnce(Moves, theirs[1]);
            });
        });
    });
}

void TPlayoutPolicy::ShapeMoves(const TPlayoutBoard& Board,
                                std::vector<std::int32_t>& Moves) const {
    Moves.clear();
    const std::int32_t last = Board.LastMove();
    // The edge's shapes read the pattern ring; the others only the regular ring of eight.
    const auto hasRing = [&](std::int32_t P) {
        return Options.EdgeShapes ? Graph->HasPatternRing(P) : Graph->HasRing(P);
    };
    // A ring place off the board or Unseen is no move.
    const auto around = [&](std::int32_t P) {
        if (P >= 0 && Board.Colour(P) == TStone::Empty && hasRing(P) && GoodShape(Board, P))
            Moves.push_back(P);
    };
    // Without a ring round the last move only its direct neighbours are tried, and each of them
    // still needs a ring of its own to be matched.
    if (hasRing(last)) {
        for (const std::int32_t p : Graph->PatternRing[static_cast<std::size_t>(last)])
            around(p);
    } else {
        const auto& links = Graph->Neighbours[static_cast<std::size_t>(last)];
        for (std::int32_t k = 0; k < Graph->NeighbourCount[static_cast<std::size_t>(last)]; ++k)
            around(links[static_cast<std::size_t>(k)]);
    }
}

std::int32_t TPlayoutPolicy::GammaMove(const TPlayoutBoard& Board, TRandom& Random) {
    Candidates.clear();
    Weights.clear();
    const std::int32_t last = Board.LastMove();
    double sum = 0;
    const auto add = [&](std::int32_t P, std::int32_t Distance) {
        if (P < 0 || Board.Colour(P) != TStone::Empty ||
            std::find(Candidates.begin(), Candidates.end(), P) != Candidates.end())
            return;
        // The weight of a candidate is its pattern's gamma times the one for its distance from the
        // last move.
        const float w = PatternGamma(Board, P) * NearGamma(*Graph, P, Distance);
        Candidates.push_back(P);
        Weights.push_back(w);
        sum += w;
    };
    if (Graph->HasPatternRing(last)) {
        const auto& ring = Graph->PatternRing[static_cast<std::size_t>(last)];
        // Even places of the ring are weighed at distance 1, odd ones at distance 2.
        for (std::size_t i = 0; i < 8; ++i)
            add(ring[i], i % 2 == 0 ? 1 : 2);
    } else {
        const auto& links = Graph->Neighbours[static_cast<std::size_t>(last)];
        for (std::int32_t k = 0; k < Graph->NeighbourCount[static_cast<std::size_t>(last)]; ++k)
            add(links[static_cast<std::size_t>(k)], 1);
    }
    // All the empty points that are no candidates share one lump of weight, so the draw can also
    // decide to leave the neighbourhood.
    const double far =
        FarMoveGamma() * static_cast<double>(Board.EmptyCount() - std::ssize(Candidates));
    while (!Candidates.empty()) {
        // With sum 3 and far 1, a draw in four reaches sum and returns NoPoint, and ChooseMove
        // goes on to a move from the whole board.
        double r = Random.Unit() * (sum + far);
        if (r >= sum)
            return NoPoint;
        std::size_t i = 0;
        // Steps through the weights: with 2, 1, 1 and r = 2.5, the first leaves 0.5, which falls
        // within the second. Stopping at the last candidate keeps rounding from running past the
        // end.
        while (i + 1 < Candidates.size() && r >= Weights[i])
            r -= Weights[i++];
        const std::int32_t p = Chosen(Board, Candidates[i]);
        if (p != NoPoint)
            return p;
        // A refused candidate leaves the draw with its weight while far stays, so playing
        // elsewhere grows likelier: if a weight of 2 goes from sum 3 with far 1, the chance rises
        // from a quarter to a half.
        sum -= Weights[i];
        Candidates[i] = Candidates.back();
        Weights[i] = Weights.back();
        Candidates.pop_back();
        Weights.pop_back();
    }
    return NoPoint;
}

// Draws evenly without putting back, until a move is accepted. Moves is used up on the way: the
// last entry fills each gap, so its order is lost.
std::int32_t TPlayoutPolicy::PickFrom(const TPlayoutBoard& Board, TRandom& Random,
                                      std::vector<std::int32_t>& Moves) const {
    while (!Moves.empty()) {
        const std::uint32_t i = Random.Below(static_cast<std::uint32_t>(Moves.size()));
        const std::int32_t p = Chosen(Board, Moves[i]);
        if (p != NoPoint)
            return p;
        Moves[i] = Moves.back();
        Moves.pop_back();
    }
    return NoPoint;
}

std::int32_t TPlayoutPolicy::RandomMove(const TPlayoutBoard& Board, TRandom& Random) const {
    const std::int32_t count = Board.EmptyCount();
    if (count == 0)
        return NoPoint;
    // From a random start the scan goes once round all the empty points, as 3, 4, 0, 1, 2 for a
    // start of 3 among five. NoPoint therefore means that no point at all is acceptable. The draw
    // isn't quite even: a point behind a run of refused ones is reached from each of their starts
    // too.
    const std::int32_t start =
        static_cast<std::int32_t>(Random.Below(static_cast<std::uint32_t>(count)));
    for (std::int32_t i = start, seen = 0; seen < count; ++seen, i = i + 1 == count ? 0 : i + 1) {
        const std::int32_t p = Chosen(Board, Board.EmptyPoint(i));
        if (p != NoPoint)
            return p;
    }
    return NoPoint;
}

std::int32_t TPlayoutPolicy::SampledMove(const TPlayoutBoard& Board, TRandom& Random) const {
    std::array<std::int32_t, SampledMoves> moves{};
    std::array<float, SampledMoves> weights{};
    float sum = 0;
    std::size_t found = 0;
    // The draws are independent, so one point can come up more than once; its weight then counts
    // each time.
    for (; found < SampledMoves; ++found) {
        const std::int32_t p = RandomMove(Board, Random);
        if (p == NoPoint)
            break;
        moves[found] = p;
        weights[found] = PatternGamma(Board, p) * NearGamma(*Graph, p, 0);
        sum += weights[found];
    }
    if (found == 0)
        return NoPoint;
    float r = static_cast<float>(Random.Unit()) * sum;
    // With weights 1, 3, 2 and r = 4.5, the first two leave 3.5 and then 0.5, so the third is
    // played. The last move needs no test, which also catches rounding.
    for (std::size_t i = 0; i + 1 < found; ++i) {
        if (r < weights[i])
            return moves[i];
        r -= weights[i];
    }
    return moves[found - 1];
}

std::int32_t TPlayoutPolicy::ChooseMove(const TPlayoutBoard& Board, TRandom& Random) {
    // After a pass, or with no move yet, there is no point to answer near, and the sources that
    // read LastMove must be skipped.
    if (Board.LastMove() != NoPoint) {
        if (Options.CaptureEscape) {
            // The order of the sources is their priority: the first to yield an acceptable move
            // decides, and the later ones aren't asked. Each clears Candidates before filling it.
            AtariAnswers(Board, Candidates);
            const std::int32_t p = PickFrom(Board, Random, Candidates);
            if (p != NoPoint)
                return p;
        }
        if (Options.Races) {
            RaceAnswers(Board, Candidates);
            const std::int32_t p = PickFrom(Board, Random, Candidates);
            if (p != NoPoint)
                return p;
        }
        if (Options.Gammas) {
            const std::int32_t p = GammaMove(Board, Random);
            if (p != NoPoint)
                return p;
        } else if (Options.Patterns) {
            ShapeMoves(Board, Candidates);
            const std::int32_t p = PickFrom(Board, Random, Candidates);
            if (p != NoPoint)
                return p;
        }
    }
    // NoPoint from here means that nothing is left worth playing, and PlayOut turns it into a
    // pass.
    return Options.SampledGammas ? SampledMove(Board, Random) : RandomMove(Board, Random);
}

// Plays on Board itself, which is left at the final position. FirstPlayer needs one entry per
// point; entries already set on entry are kept.
std::int32_t TPlayoutPolicy::PlayOut(TPlayoutBoard& Board, TRandom& Random,
                                     std::vector<TStone>& FirstPlayer) {
    // Games that run on through long ko fights and recaptures end somewhere.
    const std::int32_t limit = 3 * Graph->PointCount + 20;
    std::int32_t passes = 0;
    // Ends after two passes in a row or at the limit, which for 361 points is 3 * 361 + 20 = 1103
    // moves, passes included.
    for (std::int32_t move = 0; move < limit && passes < 2; ++move) {
        const std::int32_t p = ChooseMove(Board, Random);
        if (p == NoPoint) {
            Board.Pass();
            ++passes;
            continue;
        }
        passes = 0;
        // Must run before Play, while ToMove is still the side making this move. Only the first
        // colour to play a point is kept, so a later stone there after a capture changes nothing.
        if (FirstPlayer[static_cast<std::size_t>(p)] == TStone::Empty)
            FirstPlayer[static_cast<std::size_t>(p)] = Board.ToMove();
        Board.Play(p);
    }
    return Board.AreaDifference();
}

#pragma once
// TPlayoutBoard: a board made for fast random games on any graph of points. It keeps groups
// with their liberties incrementally, the empty points in a list and the one point the
// repetition rule forbids, and plays by the rules of TBoard::PlayStone with alternation.

#include "engine/UBasic.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TBoard;

// A ring place beyond the edge of the board, in TGraph::PatternRing.
constexpr std::int32_t OffBoard = -3;
// A ring place where a lattice would have a diagonal and the graph has none (beyond a slanted
// border's step), in TGraph::PatternRing; the patterns read it as empty.
constexpr std::int32_t Unseen = -4;

// The points and links of a board, copied once; shared read-only by every playout board.
constexpr std::int32_t MaxLine = 8;

struct TGraph {
    std::int32_t PointCount = 0;
    std::vector<std::array<std::int32_t, 4>> Neighbours; // duplicates kept, as the board links
    std::vector<std::uint8_t> NeighbourCount;
    // The eight points around a point in cyclic order, orthogonal ones at even places, where
    // the point sits in a regular square lattice ring; Ring[p][0] == NoPoint elsewhere.
    std::vector<std::array<std::int32_t, 8>> Ring;
    // Ring, and where the lattice ends at a straight edge or a square corner the same walk
    // with OffBoard beyond it, where four neighbours lack one diagonal beyond a slanted border
    // the walk with it Unseen, and round the faces of a polyhedron's corner (the sphere) the
    // walk with the places no diagonal fills Unseen: the ring the move patterns read.
    // [0] == NoPoint elsewhere.
    std::vector<std::array<std::int32_t, 8>> PatternRing;
    // The points that two different neighbours of a point share, besides the point itself: its
    // diagonals on a lattice, fewer at a border. They tell a false eye from a true one.
    std::vector<std::array<std::int32_t, 4>> Diagonals;
    std::vector<std::uint8_t> DiagonalCount;
    // The line of each point counted from the board's edge, 1 on it, up to MaxLine; 0 on a
    // graph without an edge (a torus, a sphere, a cube's faces). The edge is the points short
    // of the graph's most neighbours along a run of them, or short of two or more: a lone
    // point short of one is a cube's corner, in the middle of the surface.
    std::vector<std::uint8_t> Line;

    explicit TGraph(const TBoard& Board);
    // The graph as the floods (engine/UFloods.h) read it.
    auto Links() const {
        return [this](std::int32_t P) {
            const auto at = static_cast<std::size_t>(P);
            return std::span<const std::int32_t>(Neighbours[at].data(), NeighbourCount[at]);
        };
    }
    bool HasRing(std::int32_t P) const { return Ring[static_cast<std::size_t>(P)][0] != NoPoint; }
    bool HasPatternRing(std::int32_t P) const {
        return PatternRing[static_cast<std::size_t>(P)][0] != NoPoint;
    }
};

class TPlayoutBoard {
    struct TGroupInfo {
        std::int32_t Size = 0;
        std::int32_t Pseudo = 0; // liberties counted once per stone side
        std::int64_t Sum = 0, SumSquares = 0;
    };

public:
    // Requires Graph to outlive the board.
    explicit TPlayoutBoard(const TGraph& Graph);

    // Sets the stones and the side to move; Previous (empty for none) is the position the next
    // move may not recreate, as TBoard compares it (colours only, the side to move alternates).
    void SetPosition(const std::vector<TStone>& Colours, const std::vector<TStone>& Previous,
                     TStone ToMove);

    // Whether the side to move may play P: empty, no suicide, not the forbidden repetition.
    bool IsLegal(std::int32_t P) const;
    // Plays P for the side to move and alternates. Requires IsLegal(P).
    void Play(std::int32_t P);
    // Alternates without a stone; lifts the repetition ban.
    void Pass();

    TStone ToMove() const { return Mover; }
    TStone Colour(std::int32_t P) const { return Colours[static_cast<std::size_t>(P)]; }
    std::int32_t KoPoint() const { return Ko; }
    std::int32_t LastMove() const { return Last; }
    // The move before LastMove (NoPoint for a pass or none): the side to move's own last move.
    std::int32_t MoveBefore() const { return Before; }
    std::int32_t PointCount() const { return Graph->PointCount; }
    std::int32_t EmptyCount() const { return static_cast<std::int32_t>(Empty.size()); }
    std::int32_t EmptyPoint(std::int32_t I) const { return Empty[static_cast<std::size_t>(I)]; }
    const TGraph& Board() const { return *Graph; }
    // Stones of each colour taken off since SetPosition.
    std::int32_t Captured(TStone Colour) const { return Captures[Colour == TStone::White]; }

    // Exact liberty count of the group on P, counting at most Limit of them.
    std::int32_t Liberties(std::int32_t P, std::int32_t Limit) const;
    // The liberties of the group on P, up to two, into Found: returns how many, 3 for more.
    std::int32_t TwoLiberties(std::int32_t P, std::int32_t (&Found)[2]) const;
    // The one liberty of the group on P; requires the group to be in atari.
    std::int32_t AtariLiberty(std::int32_t P) const {
        const TGroupInfo& g = Info(P);
        return static_cast<std::int32_t>(g.Sum / g.Pseudo);
    }
    bool InAtari(std::int32_t P) const {
        const TGroupInfo& g = Info(P);
        return OnOnePoint(g.Pseudo, g.Sum, g.SumSquares);
    }
    std::int32_t GroupSize(std::int32_t P) const { return Info(P).Size; }
    // The first stone of P's group and the next one after S (NoPoint at the end).
    std::int32_t GroupHead(std::int32_t P) const { return Group[static_cast<std::size_t>(P)]; }
    std::int32_t NextStone(std::int32_t S) const { return Next[static_cast<std::size_t>(S)]; }

    // Liberties the side to move's group on P would have after playing there, counting at most
    // Limit of them, and the size of that group; captures are taken into account.
    std::int32_t LibertiesAfter(std::int32_t P, std::int32_t Limit, std::int32_t& Size) const;
    // Whether every neighbour of P holds a stone of Side and the diagonals make it no false
    // eye: at most one enemy diagonal where P has four neighbours and four diagonals, none
    // elsewhere.
    bool IsEyeOf(std::int32_t P, TStone Side) const;
    // Who P counts for at the end: its stone, or the one colour of all its neighbours.
    TStone Owner(std::int32_t P) const;
    // Black's area minus White's: the sum over the points' owners.
    std::int32_t AreaDifference() const;

    // Cross-checks every incremental table against a full recount; for tests.
    bool Consistent() const;

private:
    // Whether the group on P has more than Count liberties by its pseudo-liberties alone; false
    // says nothing.
    bool MoreLibertiesThan(std::int32_t P, std::int32_t Count) const;
    // Whether Count pseudo-liberties, one or more, with these sums of points and of their
    // squares all lie on one point: their sum squared is their count times their squares.
    static bool OnOnePoint(std::int64_t Count, std::int64_t Sum, std::int64_t Squares) {
        return Count > 0 && Squares * Count == Sum * Sum;
    }
    const TGroupInfo& Info(std::int32_t P) const {
        return Groups[static_cast<std::size_t>(Group[static_cast<std::size_t>(P)])];
    }
    // The liberties of the group headed by Head besides the empty point P: Count 0, 1 (at
    // Point) or 2 for two or more.
    struct TOtherLiberties {
        std::int32_t Count;
        std::int32_t Point;
    };
    TOtherLiberties LibertiesBesides(std::int32_t Head, std::int32_t P) const;
    void AddLiberty(std::int32_t G, std::int32_t L);
    void RemoveLiberty(std::int32_t G, std::int32_t L);
    void Merge(std::int32_t Into, std::int32_t From);
    std::int32_t Capture(std::int32_t G);
    void SetEmpty(std::int32_t P);
    void SetStone(std::int32_t P);

    const TGraph* Graph;
    std::vector<TStone> Colours;
    std::vector<std::int32_t> Group; // head stone of each stone's group
    std::vector<std::int32_t> Next;  // circular list of a group's stones
    std::vector<TGroupInfo> Groups;  // indexed by head stone
    std::vector<std::int32_t> Empty;
    std::vector<std::int32_t> EmptyIndex;
    mutable std::vector<std::uint32_t> Marks;
    mutable std::uint32_t Mark = 0;
    TStone Mover = TStone::Black;
    std::int32_t Ko = NoPoint;
    std::int32_t Last = NoPoint;
    std::int32_t Before = NoPoint;
    std::array<std::int32_t, 2> Captures{};
    std::uint32_t NextMark() const;
};

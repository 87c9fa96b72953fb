#include "player/UPlayoutBoard.h"

#include "engine/UBoard.h"

#include <algorithm>

namespace {
// The one point that both A and B link to besides Centre, or NoPoint when there is not
// exactly one: adjacent sides of a lattice point share their diagonal, opposite sides none.
std::int32_t CommonNeighbour(const TBoard& Board, std::int32_t Centre, std::int32_t A,
                             std::int32_t B) {
    std::int32_t found = NoPoint, count = 0;
    const TBoardPoint& a = Board.Points[static_cast<std::size_t>(A)];
    const TBoardPoint& b = Board.Points[static_cast<std::size_t>(B)];
    for (std::int32_t i = 0; i < a.NeighbourCount; ++i) {
        const std::int32_t n = a.Neighbours[static_cast<std::size_t>(i)];
        if (n == Centre || n == found)
            continue;
        for (std::int32_t k = 0; k < b.NeighbourCount; ++k)
            if (b.Neighbours[static_cast<std::size_t>(k)] == n) {
                found = n;
                ++count;
                break;
            }
    }
    return count == 1 ? found : NoPoint;
}

// The ring's first seven places, walked round P from Side[Start]: each next side is one that
// shares a diagonal with the current one. False when the walk finds none.
bool WalkRound(const TBoard& Board, std::int32_t P, const std::array<std::int32_t, 4>& Side,
               std::size_t Start, std::array<std::int32_t, 8>& Ring) {
    std::array<bool, 4> used{};
    used[Start] = true;
    Ring[0] = Side[Start];
    for (std::size_t step = 1; step < 4; ++step) {
        bool advanced = false;
        for (std::size_t k = 0; k < 4 && !advanced; ++k) {
            if (used[k])
                continue;
            const std::int32_t diagonal = CommonNeighbour(Board, P, Ring[2 * step - 2], Side[k]);
            if (diagonal != NoPoint) {
                Ring[2 * step - 1] = diagonal;
                Ring[2 * step] = Side[k];
                used[k] = true;
                advanced = true;
            }
        }
        if (!advanced)
            return false;
    }
    return true;
}

// A point's ring where it has none: every place NoPoint.
std::array<std::int32_t, 8> NoRing() {
    std::array<std::int32_t, 8> none;
    none.fill(NoPoint);
    return none;
}

// Whether P has four neighbours, all different and none P itself; Side gets them.
bool FourDistinctSides(const TBoard& Board, std::int32_t P, std::array<std::int32_t, 4>& Side) {
    const TBoardPoint& point = Board.Points[static_cast<std::size_t>(P)];
    if (point.NeighbourCount != 4)
        return false;
    Side = point.Neighbours;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = i + 1; k < 4; ++k)
            if (Side[i] == Side[k] || Side[i] == P)
                return false;
    return true;
}

// Whether the first Places of a ring walk round P are all different points (Unseen places aside),
// none P and no diagonal also a side: a board too small for a ring fails it.
bool DistinctRing(const std::array<std::int32_t, 8>& Ring, std::int32_t P,
                  const std::array<std::int32_t, 4>& Side, std::size_t Places) {
    for (std::size_t i = 0; i < Places; ++i) {
        if (Ring[i] == P)
            return false;
        for (std::size_t k = i + 1; k < Places; ++k)
            if (Ring[i] == Ring[k] && Ring[i] != Unseen)
                return false;
    }
    for (std::size_t i = 1; i < Places; i += 2)
        for (std::size_t k = 0; k < 4; ++k)
            if (Ring[i] == Side[k])
                return false;
    return true;
}

// The ring of eight around P when P and its four distinct neighbours form a square lattice
// patch with four distinct diagonals; all NoPoint otherwise.
std::array<std::int32_t, 8> RingOf(const TBoard& Board, std::int32_t P) {
    const std::array<std::int32_t, 8> none = NoRing();
    std::array<std::int32_t, 4> side;
    std::array<std::int32_t, 8> ring;
    if (!FourDistinctSides(Board, P, side) || !WalkRound(Board, P, side, 0, ring))
        return none;
    ring[7] = CommonNeighbour(Board, P, ring[6], ring[0]);
    if (ring[7] == NoPoint || !DistinctRing(ring, P, side, 8))
        return none;
    return ring;
}

// The ring walk where P is the middle of a straight edge (three neighbours, two of them
// opposite) or a square corner (two neighbours sharing a diagonal): the places beyond the edge
// are OffBoard. All NoPoint for any other point.
std::array<std::int32_t, 8> EdgeRingOf(const TBoard& Board, std::int32_t P) {
    const std::array<std::int32_t, 8> none = NoRing();
    const TBoardPoint& point = Board.Points[static_cast<std::size_t>(P)];
    std::array<std::int32_t, 4> side{};
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < point.NeighbourCount; ++i) {
        const std::int32_t m = point.Neighbours[static_cast<std::size_t>(i)];
        if (m != P && std::find(side.begin(), side.begin() + count, m) == side.begin() + count)
            side[static_cast<std::size_t>(count++)] = m;
    }
    std::array<std::int32_t, 8> ring;
    ring.fill(OffBoard);
    if (count == 2) {
        ring[0] = side[0];
        ring[1] = CommonNeighbour(Board, P, side[0], side[1]);
        ring[2] = side[1];
    } else if (count == 3) {
        // The one side that shares a diagonal with both others is the inward one.
        std::int32_t inward = -1;
        for (std::int32_t k = 0; k < 3; ++k) {
            const std::int32_t a = side[static_cast<std::size_t>((k + 1) % 3)];
            const std::int32_t b = side[static_cast<std::size_t>((k + 2) % 3)];
            const std::int32_t s = side[static_cast<std::size_t>(k)];
            if (CommonNeighbour(Board, P, a, b) == NoPoint &&
                CommonNeighbour(Board, P, a, s) != NoPoint &&
                CommonNeighbour(Board, P, s, b) != NoPoint) {
                if (inward >= 0)
                    return none;
                inward = k;
            }
        }
        if (inward < 0)
            return none;
        const std::int32_t a = side[static_cast<std::size_t>((inward + 1) % 3)];
        const std::int32_t b = side[static_cast<std::size_t>((inward + 2) % 3)];
        const std::int32_t s = side[static_cast<std::size_t>(inward)];
        ring[0] = a;
        ring[1] = CommonNeighbour(Board, P, a, s);
        ring[2] = s;
        ring[3] = CommonNeighbour(Board, P, s, b);
        ring[4] = b;
    } else {
        return none;
    }
    for (std::size_t i = 0; i < 8; ++i) {
        if (ring[i] == NoPoint || ring[i] == P)
            return none;
        for (std::size_t k = i + 1; k < 8; ++k)
            if (ring[i] != OffBoard && ring[i] == ring[k])
                return none;
    }
    return ring;
}

// Whether A and B are linked.
bool Linked(const TBoard& Board, std::int32_t A, std::int32_t B) {
    const TBoardPoint& a = Board.Points[static_cast<std::size_t>(A)];
    return std::find(a.Neighbours.begin(), a.Neighbours.begin() + a.NeighbourCount, B) !=
           a.Neighbours.begin() + a.NeighbourCount;
}

// The ring walk where P has four distinct neighbours and all but one pair of them that follow
// each other round P share a diagonal, that pair not linked (inside a slanted border's step,
// the diagonal beyond the border): the one missing diagonal is Unseen. All NoPoint for any
// other point, among them a Face Cube's face corner, whose two sides across the seams are
// linked to each other where three faces meet.
std::array<std::int32_t, 8> GappedRingOf(const TBoard& Board, std::int32_t P) {
    const std::array<std::int32_t, 8> none = NoRing();
    std::array<std::int32_t, 4> side;
    if (!FourDistinctSides(Board, P, side))
        return none;
    // Started just after the gap, the walk goes round the other three diagonals.
    for (std::size_t start = 0; start < 4; ++start) {
        std::array<std::int32_t, 8> ring;
        if (!WalkRound(Board, P, side, start, ring) ||
            CommonNeighbour(Board, P, ring[6], ring[0]) != NoPoint ||
            Linked(Board, ring[6], ring[0]) || !DistinctRing(ring, P, side, 7))
            continue;
        ring[7] = Unseen;
        return ring;
    }
    return none;
}

// The ring walk round the faces of a polyhedron's corner (the sphere's triangle, square,
// pentagon and square): four distinct sides, each but the last linked to the next or sharing
// a diagonal with it, the last and the first neither. A shared diagonal takes its place; the
// others, a triangle's (its sides linked) and the last face's (at [7]), are Unseen. All
// NoPoint for any other point.
std::array<std::int32_t, 8> FacedRingOf(const TBoard& Board, std::int32_t P) {
    const std::array<std::int32_t, 8> none = NoRing();
    std::array<std::int32_t, 4> side;
    if (!FourDistinctSides(Board, P, side))
        return none;
    const auto faced = [&](std::int32_t A, std::int32_t B) {
        return Linked(Board, A, B) || CommonNeighbour(Board, P, A, B) != NoPoint;
    };
    std::sort(side.begin(), side.end());
    do {
        if (!faced(side[0], side[1]) || !faced(side[1], side[2]) || !faced(side[2], side[3]) ||
            faced(side[3], side[0]))
            continue;
        std::array<std::int32_t, 8> ring;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int32_t diagonal =
                k < 3 ? CommonNeighbour(Board, P, side[k], side[k + 1]) : NoPoint;
            ring[2 * k] = side[k];
            ring[2 * k + 1] = diagonal == NoPoint ? Unseen : diagonal;
        }
        if (DistinctRing(ring, P, side, 8))
            return ring;
    } while (std::next_permutation(side.begin(), side.end()));
    return none;
}

void FindDiagonals(const TBoard& Board, std::int32_t P, std::array<std::int32_t, 4>& Diagonals,
                   std::uint8_t& Count) {
    Count = 0;
    const TBoardPoint& point = Board.Points[static_cast<std::size_t>(P)];
    for (std::int32_t i = 0; i < point.NeighbourCount; ++i)
        for (std::int32_t k = i + 1; k < point.NeighbourCount; ++k) {
            const TBoardPoint& a = Board.Points[static_cast<std::size_t>(
                point.Neighbours[static_cast<std::size_t>(i)])];
            const TBoardPoint& b = Board.Points[static_cast<std::size_t>(
                point.Neighbours[static_cast<std::size_t>(k)])];
            for (std::int32_t x = 0; x < a.NeighbourCount; ++x)
                for (std::int32_t y = 0; y < b.NeighbourCount; ++y) {
                    const std::int32_t d = a.Neighbours[static_cast<std::size_t>(x)];
                    if (d != P && d == b.Neighbours[static_cast<std::size_t>(y)] &&
                        std::find(Diagonals.begin(), Diagonals.begin() + Count, d) ==
                            Diagonals.begin() + Count &&
                        std::find(point.Neighbours.begin(),
                                  point.Neighbours.begin() + point.NeighbourCount,
                                  d) == point.Neighbours.begin() + point.NeighbourCount &&
                        Count < 4)
                        Diagonals[Count++] = d;
                }
        }
}

// Neighbours counted once each: a narrow board links a point to one neighbour twice.
std::int32_t DistinctNeighbours(const TGraph& Graph, std::size_t P) {
    const auto& links = Graph.Neighbours[P];
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < Graph.NeighbourCount[P]; ++k)
        count += std::find(links.begin(), links.begin() + k, links[static_cast<std::size_t>(k)]) ==
                 links.begin() + k;
    return count;
}

// Breadth first from the edge points, as TGraph::Line says.
std::vector<std::uint8_t> LinesOf(const TGraph& Graph) {
    const auto n = static_cast<std::size_t>(Graph.PointCount);
    std::vector<std::int32_t> distinct(n);
    std::int32_t most = 0;
    for (std::size_t p = 0; p < n; ++p) {
        distinct[p] = DistinctNeighbours(Graph, p);
        most = std::max(most, distinct[p]);
    }
    std::vector<std::uint8_t> line(n, 0);
    std::vector<std::int32_t> queue;
    for (std::size_t p = 0; p < n; ++p) {
        if (distinct[p] >= most)
            continue;
        bool run = distinct[p] <= most - 2;
        for (std::int32_t k = 0; k < Graph.NeighbourCount[p]; ++k)
            run |= distinct[static_cast<std::size_t>(Graph.Neighbours[p][static_cast<std::size_t>(k)])] < most;
        if (run) {
            line[p] = 1;
            queue.push_back(static_cast<std::int32_t>(p));
        }
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const auto p = static_cast<std::size_t>(queue[next]);
        if (line[p] >= MaxLine)
            continue;
        for (std::int32_t k = 0; k < Graph.NeighbourCount[p]; ++k) {
            const auto m = static_cast<std::size_t>(Graph.Neighbours[p][static_cast<std::size_t>(k)]);
            if (line[m] == 0) {
                line[m] = static_cast<std::uint8_t>(line[p] + 1);
                queue.push_back(static_cast<std::int32_t>(m));
            }
        }
    }
    return line;
}
} // namespace

TGraph::TGraph(const TBoard& Board) : PointCount(Board.PointCount) {
    const auto n = static_cast<std::size_t>(PointCount);
    Neighbours.resize(n);
    NeighbourCount.resize(n);
    Ring.resize(n);
    PatternRing.resize(n);
    Diagonals.resize(n);
    DiagonalCount.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
        Neighbours[p] = Board.Points[p].Neighbours;
        NeighbourCount[p] = static_cast<std::uint8_t>(Board.Points[p].NeighbourCount);
        Ring[p] = RingOf(Board, static_cast<std::int32_t>(p));
        FindDiagonals(Board, static_cast<std::int32_t>(p), Diagonals[p], DiagonalCount[p]);
        PatternRing[p] = HasRing(static_cast<std::int32_t>(p))
                             ? Ring[p]
                             : EdgeRingOf(Board, static_cast<std::int32_t>(p));
        if (!HasPatternRing(static_cast<std::int32_t>(p)))
            PatternRing[p] = GappedRingOf(Board, static_cast<std::int32_t>(p));
        if (!HasPatternRing(static_cast<std::int32_t>(p)))
            PatternRing[p] = FacedRingOf(Board, static_cast<std::int32_t>(p));
    }
    Line = LinesOf(*this);
}

TPlayoutBoard::TPlayoutBoard(const TGraph& Graph) : Graph(&Graph) {
    const auto n = static_cast<std::size_t>(Graph.PointCount);
    Colours.assign(n, TStone::Empty);
    Group.assign(n, NoPoint);
    Next.assign(n, NoPoint);
    Groups.assign(n, TGroupInfo{});
    EmptyIndex.assign(n, 0);
    Marks.assign(n, 0);
    Empty.reserve(n);
    for (std::size_t p = 0; p < n; ++p) {
        EmptyIndex[p] = static_cast<std::int32_t>(p);
        Empty.push_back(static_cast<std::int32_t>(p));
    }
}

std::uint32_t TPlayoutBoard::NextMark() const {
    if (++Mark == 0) {
        std::fill(Marks.begin(), Marks.end(), 0);
        Mark = 1;
    }
    return Mark;
}

void TPlayoutBoard::AddLiberty(std::int32_t G, std::int32_t L) {
    TGroupInfo& g = Groups[static_cast<std::size_t>(G)];
    ++g.Pseudo;
    g.Sum += L;
    g.SumSquares += static_cast<std::int64_t>(L) * L;
}

void TPlayoutBoard::RemoveLiberty(std::int32_t G, std::int32_t L) {
    TGroupInfo& g = Groups[static_cast<std::size_t>(G)];
    --g.Pseudo;
    g.Sum -= L;
    g.SumSquares -= static_cast<std::int64_t>(L) * L;
}

void TPlayoutBoard::SetEmpty(std::int32_t P) {
    const auto p = static_cast<std::size_t>(P);
    Colours[p] = TStone::Empty;
    Group[p] = NoPoint;
    EmptyIndex[p] = static_cast<std::int32_t>(Empty.size());
    Empty.push_back(P);
}

void TPlayoutBoard::SetStone(std::int32_t P) {
    const auto p = static_cast<std::size_t>(P);
    const std::int32_t moved = Empty.back();
    Empty[static_cast<std::size_t>(EmptyIndex[p])] = moved;
    EmptyIndex[static_cast<std::size_t>(moved)] = EmptyIndex[p];
    Empty.pop_back();
    Colours[p] = Mover;
    Group[p] = P;
    Next[p] = P;
    Groups[p] = TGroupInfo{1, 0, 0, 0};
}

void TPlayoutBoard::SetPosition(const std::vector<TStone>& Stones,
                                const std::vector<TStone>& Previous, TStone ToMove) {
    const std::int32_t n = Graph->PointCount;
    Empty.clear();
    for (std::int32_t p = 0; p < n; ++p)
        SetEmpty(p);
    Captures = {};
    Ko = NoPoint;
    Last = NoPoint;
    Before = NoPoint;
    // Stones go down one by one; a group without liberties stays, as the position says.
    for (std::int32_t p = 0; p < n; ++p) {
        const TStone c = Stones[static_cast<std::size_t>(p)];
        if (c == TStone::Empty)
            continue;
        Mover = c;
        SetStone(p);
        const auto& links = Graph->Neighbours[static_cast<std::size_t>(p)];
        const std::int32_t count = Graph->NeighbourCount[static_cast<std::size_t>(p)];
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t m = links[static_cast<std::size_t>(k)];
            const TStone mc = Colours[static_cast<std::size_t>(m)];
            if (mc == TStone::Empty)
                AddLiberty(p, m);
            else
                RemoveLiberty(Group[static_cast<std::size_t>(m)], p);
        }
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t m = links[static_cast<std::size_t>(k)];
            if (Colours[static_cast<std::size_t>(m)] == c &&
                Group[static_cast<std::size_t>(m)] != Group[static_cast<std::size_t>(p)])
                Merge(Group[static_cast<std::size_t>(m)], Group[static_cast<std::size_t>(p)]);
        }
    }
    Mover = ToMove;
    if (Previous.empty())
        return;
    // Only a stone of the mover on a point now empty can bring the earlier position back.
    for (std::int32_t p = 0; p < n; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (Colours[i] != TStone::Empty || Previous[i] != ToMove || !IsLegal(p))
            continue;
        TPlayoutBoard trial = *this;
        trial.Play(p);
        if (trial.Colours == Previous) {
            Ko = p;
            break;
        }
    }
}

void TPlayoutBoard::Merge(std::int32_t Into, std::int32_t From) {
    TGroupInfo& big = Groups[static_cast<std::size_t>(Into)];
    TGroupInfo& small = Groups[static_cast<std::size_t>(From)];
    if (big.Size < small.Size) {
        Merge(From, Into);
        return;
    }
    big.Size += small.Size;
    big.Pseudo += small.Pseudo;
    big.Sum += small.Sum;
    big.SumSquares += small.SumSquares;
    std::int32_t s = From;
    do {
        Group[static_cast<std::size_t>(s)] = Into;
        s = Next[static_cast<std::size_t>(s)];
    } while (s != From);
    std::swap(Next[static_cast<std::size_t>(Into)], Next[static_cast<std::size_t>(From)]);
}

std::int32_t TPlayoutBoard::Capture(std::int32_t G) {
    const std::int32_t size = Groups[static_cast<std::size_t>(G)].Size;
    std::int32_t s = G;
    do {
        const std::int32_t next = Next[static_cast<std::size_t>(s)];
        SetEmpty(s);
        s = next;
    } while (s != G);
    // The stones are all off before their points are handed out as liberties.
    s = G;
    do {
        const auto& links = Graph->Neighbours[static_cast<std::size_t>(s)];
        const std::int32_t count = Graph->NeighbourCount[static_cast<std::size_t>(s)];
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t m = links[static_cast<std::size_t>(k)];
            if (Colours[static_cast<std::size_t>(m)] != TStone::Empty)
                AddLiberty(Group[static_cast<std::size_t>(m)], s);
        }
        s = Next[static_cast<std::size_t>(s)];
    } while (s != G);
    return size;
}

bool TPlayoutBoard::IsLegal(std::int32_t P) const {
    const auto p = static_cast<std::size_t>(P);
    if (Colours[p] != TStone::Empty || P == Ko)
        return false;
    const auto& links = Graph->Neighbours[p];
    const std::int32_t count = Graph->NeighbourCount[p];
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        const TStone c = Colours[static_cast<std::size_t>(m)];
        if (c == TStone::Empty)
            return true;
        // A friend with another liberty keeps the stone alive; an enemy in atari is taken.
        if ((c == Mover) != InAtari(m))
            return true;
    }
    return false;
}

void TPlayoutBoard::Play(std::int32_t P) {
    const auto p = static_cast<std::size_t>(P);
    const auto& links = Graph->Neighbours[p];
    const std::int32_t count = Graph->NeighbourCount[p];
    SetStone(P);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        if (Colours[static_cast<std::size_t>(m)] == TStone::Empty)
            AddLiberty(P, m);
        else
            RemoveLiberty(Group[static_cast<std::size_t>(m)], P);
    }
    std::int32_t captured = 0, koPoint = NoPoint;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        const TStone c = Colours[static_cast<std::size_t>(m)];
        const std::int32_t g = Group[static_cast<std::size_t>(m)];
        if (c == Mover) {
            if (g != Group[p])
                Merge(g, Group[p]);
        } else if (c != TStone::Empty && Groups[static_cast<std::size_t>(g)].Pseudo == 0) {
            koPoint = m;
            captured += Capture(g);
        }
    }
    Captures[Opponent(Mover) == TStone::White] += captured;
    // Retaking at once would bring back the position of two moves before.
    Ko = captured == 1 && GroupSize(P) == 1 && InAtari(P) ? koPoint : NoPoint;
    Before = Last;
    Last = P;
    Mover = Opponent(Mover);
}

void TPlayoutBoard::Pass() {
    Ko = NoPoint;
    Before = Last;
    Last = NoPoint;
    Mover = Opponent(Mover);
}

// A liberty lies on at most MaxNeighbours links of a group's stones (links go both ways), so
// a group with more pseudo-liberties than that many times Count has more than Count liberties.
bool TPlayoutBoard::MoreLibertiesThan(std::int32_t P, std::int32_t Count) const {
    return Info(P).Pseudo > MaxNeighbours * Count;
}

std::int32_t TPlayoutBoard::Liberties(std::int32_t P, std::int32_t Limit) const {
    if (MoreLibertiesThan(P, Limit - 1))
        return Limit;
    const std::uint32_t mark = NextMark();
    const std::int32_t head = Group[static_cast<std::size_t>(P)];
    std::int32_t found = 0, s = head;
    do {
        const auto& links = Graph->Neighbours[static_cast<std::size_t>(s)];
        const std::int32_t count = Graph->NeighbourCount[static_cast<std::size_t>(s)];
        for (std::int32_t k = 0; k < count; ++k) {
            const auto m = static_cast<std::size_t>(links[static_cast<std::size_t>(k)]);
            if (Colours[m] == TStone::Empty && Marks[m] != mark) {
                Marks[m] = mark;
                if (++found >= Limit)
                    return found;
            }
        }
        s = Next[static_cast<std::size_t>(s)];
    } while (s != head);
    return found;
}

std::int32_t TPlayoutBoard::TwoLiberties(std::int32_t P, std::int32_t (&Found)[2]) const {
    if (MoreLibertiesThan(P, 2))
        return 3;
    std::int32_t count = 0;
    const std::int32_t head = Group[static_cast<std::size_t>(P)];
    std::int32_t s = head;
    do {
        const auto& links = Graph->Neighbours[static_cast<std::size_t>(s)];
        for (std::int32_t k = 0; k < Graph->NeighbourCount[static_cast<std::size_t>(s)]; ++k) {
            const std::int32_t m = links[static_cast<std::size_t>(k)];
            if (Colours[static_cast<std::size_t>(m)] != TStone::Empty ||
                (count > 0 && Found[0] == m) || (count > 1 && Found[1] == m))
                continue;
            if (count == 2)
                return 3;
            Found[count++] = m;
        }
        s = Next[static_cast<std::size_t>(s)];
    } while (s != head);
    return count;
}

std::int32_t TPlayoutBoard::LibertiesAfter(std::int32_t P, std::int32_t Limit,
                                           std::int32_t& Size) const {
    const std::uint32_t mark = NextMark();
    const auto& links = Graph->Neighbours[static_cast<std::size_t>(P)];
    const std::int32_t count = Graph->NeighbourCount[static_cast<std::size_t>(P)];
    Marks[static_cast<std::size_t>(P)] = mark;
    std::int32_t found = 0;
    Size = 1;
    auto addLiberty = [&](std::int32_t L) {
        const auto l = static_cast<std::size_t>(L);
        if (Marks[l] == mark)
            return false;
        Marks[l] = mark;
        return ++found >= Limit;
    };
    // Friendly groups are walked once each: their head is marked as seen too.
    std::array<std::int32_t, 4> friends{};
    std::int32_t friendCount = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        const TStone c = Colours[static_cast<std::size_t>(m)];
        if (c == TStone::Empty) {
            if (addLiberty(m))
                return found;
        } else if (c != Mover && InAtari(m)) {
            if (addLiberty(m)) // the captured stone's point at least
                return found;
        } else if (c == Mover) {
            const std::int32_t g = Group[static_cast<std::size_t>(m)];
            if (std::find(friends.begin(), friends.begin() + friendCount, g) ==
                friends.begin() + friendCount)
                friends[static_cast<std::size_t>(friendCount++)] = g;
        }
    }
    for (std::int32_t f = 0; f < friendCount; ++f) {
        const std::int32_t head = friends[static_cast<std::size_t>(f)];
        Size += Groups[static_cast<std::size_t>(head)].Size;
        // The pseudo-liberties tell most groups' share without a walk: none, one point, or
        // two points at least, which bring the count to two whatever it held before.
        const TOtherLiberties other = LibertiesBesides(head, P);
        if (other.Count == 0)
            continue;
        if (other.Count == 1) {
            if (addLiberty(other.Point))
                return found;
            continue;
        }
        if (Limit <= 2)
            return Limit;
        std::int32_t s = head;
        do {
            const auto& around = Graph->Neighbours[static_cast<std::size_t>(s)];
            const std::int32_t n = Graph->NeighbourCount[static_cast<std::size_t>(s)];
            for (std::int32_t k = 0; k < n; ++k) {
                const std::int32_t m = around[static_cast<std::size_t>(k)];
                if (Colours[static_cast<std::size_t>(m)] == TStone::Empty && addLiberty(m))
                    return found;
            }
            s = Next[static_cast<std::size_t>(s)];
        } while (s != head);
    }
    return found;
}

TPlayoutBoard::TOtherLiberties TPlayoutBoard::LibertiesBesides(std::int32_t Head,
                                                               std::int32_t P) const {
    // P's links to the group are its pseudo-liberties on P; the rest are the others.
    const auto& links = Graph->Neighbours[static_cast<std::size_t>(P)];
    const std::int32_t count = Graph->NeighbourCount[static_cast<std::size_t>(P)];
    std::int64_t onP = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        const auto m = static_cast<std::size_t>(links[static_cast<std::size_t>(k)]);
        onP += Colours[m] != TStone::Empty && Group[m] == Head;
    }
    const TGroupInfo& g = Groups[static_cast<std::size_t>(Head)];
    const std::int64_t pseudo = g.Pseudo - onP;
    const std::int64_t sum = g.Sum - onP * P;
    const std::int64_t squares = g.SumSquares - onP * P * P;
    if (pseudo == 0)
        return {0, NoPoint};
    if (OnOnePoint(pseudo, sum, squares))
        return {1, static_cast<std::int32_t>(sum / pseudo)};
    return {2, NoPoint};
}

bool TPlayoutBoard::IsEyeOf(std::int32_t P, TStone Side) const {
    const auto p = static_cast<std::size_t>(P);
    const auto& links = Graph->Neighbours[p];
    const std::int32_t count = Graph->NeighbourCount[p];
    for (std::int32_t k = 0; k < count; ++k)
        if (Colours[static_cast<std::size_t>(links[static_cast<std::size_t>(k)])] != Side)
            return false;
    const TStone enemy = Opponent(Side);
    const std::int32_t diagonals = Graph->DiagonalCount[p];
    std::int32_t enemies = 0;
    for (std::int32_t i = 0; i < diagonals; ++i)
        enemies +=
            Colours[static_cast<std::size_t>(Graph->Diagonals[p][static_cast<std::size_t>(i)])] ==
            enemy;
    return enemies <= (count == 4 && diagonals == 4 ? 1 : 0);
}

TStone TPlayoutBoard::Owner(std::int32_t P) const {
    const auto i = static_cast<std::size_t>(P);
    if (Colours[i] != TStone::Empty)
        return Colours[i];
    const auto& links = Graph->Neighbours[i];
    const std::int32_t count = Graph->NeighbourCount[i];
    const TStone first = count > 0 ? Colours[static_cast<std::size_t>(links[0])] : TStone::Empty;
    for (std::int32_t k = 1; k < count; ++k)
        if (Colours[static_cast<std::size_t>(links[static_cast<std::size_t>(k)])] != first)
            return TStone::Empty;
    return first;
}

std::int32_t TPlayoutBoard::AreaDifference() const {
    std::int32_t score = 0;
    for (std::int32_t p = 0; p < Graph->PointCount; ++p) {
        const TStone c = Owner(p);
        score += c == TStone::Black ? 1 : c == TStone::White ? -1 : 0;
    }
    return score;
}

bool TPlayoutBoard::Consistent() const {
    const std::int32_t n = Graph->PointCount;
    std::int32_t empties = 0;
    for (std::int32_t p = 0; p < n; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (Colours[i] == TStone::Empty) {
            ++empties;
            if (Empty[static_cast<std::size_t>(EmptyIndex[i])] != p)
                return false;
            continue;
        }
        const std::int32_t head = Group[i];
        if (head == p) {
            // Recount the group from its stones.
            TGroupInfo fresh;
            std::int32_t s = p;
            do {
                if (Group[static_cast<std::size_t>(s)] != p ||
                    Colours[static_cast<std::size_t>(s)] != Colours[i])
                    return false;
                ++fresh.Size;
                const auto& links = Graph->Neighbours[static_cast<std::size_t>(s)];
                for (std::int32_t k = 0; k < Graph->NeighbourCount[static_cast<std::size_t>(s)];
                     ++k) {
                    const std::int32_t m = links[static_cast<std::size_t>(k)];
                    const TStone c = Colours[static_cast<std::size_t>(m)];
                    if (c == TStone::Empty) {
                        ++fresh.Pseudo;
                        fresh.Sum += m;
                        fresh.SumSquares += static_cast<std::int64_t>(m) * m;
                    } else if (c == Colours[i] && Group[static_cast<std::size_t>(m)] != p) {
                        return false;
                    }
                }
                s = Next[static_cast<std::size_t>(s)];
                if (fresh.Size > n)
                    return false;
            } while (s != p);
            const TGroupInfo& kept = Groups[i];
            if (kept.Size != fresh.Size || kept.Pseudo != fresh.Pseudo || kept.Sum != fresh.Sum ||
                kept.SumSquares != fresh.SumSquares)
                return false;
        }
    }
    return empties == static_cast<std::int32_t>(Empty.size());
}

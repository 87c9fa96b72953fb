// The 3 x 3 shapes, matched in every turn, mirror and colouring, on the ring of the middle
// point of a 5 x 5 grid.
#include "player/UPatterns.h"
#include "shapes/UKinds.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
// Whether the shape of Rows, set into an empty 5 x 5 grid from row Top in columns 1-3, is good
// for Black at (2, Y).
bool ShapeOnGrid(const std::vector<std::string>& Rows, int Top, int Y) {
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::Black);
    std::vector<std::string> rows(5, ".....");
    for (std::size_t r = 0; r < Rows.size(); ++r)
        rows[static_cast<std::size_t>(Top) + r].replace(1, 3, Rows[r]);
    SetStones(*board, rows);
    const TGraph graph(*board);
    TPlayoutBoard fast(graph);
    const auto& c = board->Position().Colours;
    fast.SetPosition({c.begin(), c.begin() + board->PointCount}, {}, TStone::Black);
    return GoodShape(fast, board->At(2, Y));
}

bool ShapeAtCentre(const std::vector<std::string>& Rows) { return ShapeOnGrid(Rows, 1, 2); }

// The same with the centre on the lower edge of the grid: the two rows above it and its own.
bool ShapeAtEdge(const std::vector<std::string>& Rows) { return ShapeOnGrid(Rows, 3, 4); }

TEST(Patterns, AtTheEdgeOnlyShapesWhoseWildcardsLieOffTheBoard) {
    struct TShapeCase {
        std::vector<std::string> Rows; // the line above the edge, then the edge's own
        bool Good;
    };
    const std::vector<TShapeCase> cases = {
        {{"XOX", "..."}, true},  // the enclosing hane, its open row off the board
        {{"XO.", "O.."}, true},  // the unprotected cut, its row of 'o' off the board
        {{"XO.", "O.X"}, true},  // the cut after a peep
        {{"XO.", "..."}, false}, // the hane that does not cut wants a point beyond the edge
        {{".O.", "X.."}, false}, // the diagonal attachment too
        {{"...", "..."}, false}, // nothing around
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShapeAtEdge(c.Rows), c.Good) << c.Rows[0] << "/" << c.Rows[1];
}

TEST(Patterns, MatchesTheShapesInEveryOrientation) {
    struct TShapeCase {
        std::vector<std::string> Rows; // the centre is always empty
        bool Good;
    };
    const std::vector<TShapeCase> cases = {
        {{"XOX", "...", "..."}, true},  // hane that encloses
        {{"...", "...", "OXO"}, true},  // the same turned and recoloured
        {{"X..", "O..", "X.."}, true},  // and turned a quarter
        {{"XO.", "...", "..."}, true},  // hane that does not cut
        {{".OX", "...", "..."}, true},  // its mirror
        {{"XO.", "...", ".X."}, false}, // ...but not with a stone below
        {{"XO.", "O..", "..."}, true},  // unprotected cut
        {{".X.", "O.O", "..."}, true},  // cut between two stones
        {{".X.", "O.O", ".X."}, false}, // not when the other side is closed
        {{"...", "...", "..."}, false}, // nothing around
        {{"X..", "...", "..."}, false}, // a lone diagonal stone
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShapeAtCentre(c.Rows), c.Good)
            << c.Rows[0] << "/" << c.Rows[1] << "/" << c.Rows[2];
}
} // namespace

namespace {
struct TSetUp {
    std::unique_ptr<TGridGraph> Board;
    std::unique_ptr<TGraph> Graph;
    std::unique_ptr<TPlayoutBoard> Fast;
};

TSetUp Positioned(const std::vector<std::string>& Rows, TStone ToMove) {
    TSetUp s;
    s.Board = NewBoard<TGridGraph>(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
    s.Board->NewGame(TStone::Black);
    SetStones(*s.Board, Rows);
    s.Graph = std::make_unique<TGraph>(*s.Board);
    s.Fast = std::make_unique<TPlayoutBoard>(*s.Graph);
    const auto& c = s.Board->Position().Colours;
    s.Fast->SetPosition({c.begin(), c.begin() + s.Board->PointCount}, {}, ToMove);
    return s;
}

// An empty board of Kind with Black to move, as the playouts see it.
struct TEmptySetUp {
    std::unique_ptr<TBoard> Board;
    std::unique_ptr<TGraph> Graph;
    std::unique_ptr<TPlayoutBoard> Fast;
};

TEmptySetUp EmptyOfKind(TKind Kind, TBoardSize Size) {
    TEmptySetUp s;
    s.Board = NewBoardOfKind(Kind, Size);
    s.Board->NewGame(TStone::Black);
    s.Graph = std::make_unique<TGraph>(*s.Board);
    s.Fast = std::make_unique<TPlayoutBoard>(*s.Graph);
    s.Fast->SetPosition(
        std::vector<TStone>(static_cast<std::size_t>(s.Board->PointCount), TStone::Empty), {},
        TStone::Black);
    return s;
}

// Rows (square) turned by Turn quarter turns and mirrored when Mirror; colours swapped when
// Swap. The point at Column, Row goes along into Moved.
std::vector<std::string> Transformed(const std::vector<std::string>& Rows, int Turn, bool Mirror,
                                     bool Swap, int& Column, int& Row) {
    const int n = static_cast<int>(Rows.size());
    const auto move = [&](int C, int R) {
        if (Mirror)
            C = n - 1 - C;
        for (int t = 0; t < Turn; ++t) {
            const int c = n - 1 - R;
            R = C;
            C = c;
        }
        return std::pair{C, R};
    };
    std::vector<std::string> out(Rows.size(), std::string(Rows.size(), '.'));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            char stone = Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (Swap && stone != '.')
                stone = stone == 'X' ? 'O' : 'X';
            const auto [mc, mr] = move(c, r);
            out[static_cast<std::size_t>(mr)][static_cast<std::size_t>(mc)] = stone;
        }
    std::tie(Column, Row) = move(Column, Row);
    return out;
}

std::uint32_t KeyAt(const std::vector<std::string>& Rows, TStone ToMove, int Column, int Row) {
    const TSetUp s = Positioned(Rows, ToMove);
    return CanonicalPatternKey(PatternKey(*s.Fast, s.Board->At(Column, Row)));
}

// The diamond's least key; the diamond always exists on a grid.
std::uint32_t LargeKeyAt(const std::vector<std::string>& Rows, TStone ToMove, int Column, int Row) {
    const TSetUp s = Positioned(Rows, ToMove);
    std::uint32_t key = 0;
    EXPECT_TRUE(LargePatternKey(*s.Fast, s.Board->At(Column, Row), key));
    return CanonicalLargeKey(key);
}

struct TPatternCase {
    std::vector<std::string> Rows;
    int Column, Row; // the empty point whose pattern is read, Black to move
};

// Positions with stones of both colours around the move, and with some liberties in atari.
const std::vector<TPatternCase> PatternCases = {
    // A cut in the middle, the white stones with three and two liberties.
    {{".....", //
      ".XO..", //
      "XO.X.", //
      "..XX.", //
      "....."},
     2,
     2},
    // At the edge, beside a black stone in atari.
    {{"..XO.", //
      ".XOX.", //
      ".O...", //
      ".....", //
      "....."},
     1,
     0},
    // In the corner.
    {{".X...", //
      "OX...", //
      ".....", //
      ".....", //
      "....."},
     0,
     0},
};

// The 3 x 3 and the diamond keys.
TEST(Patterns, KeyIsTheSameInEveryTurnMirrorAndColourSwap) {
    for (const auto& c : PatternCases) {
        const std::uint32_t key = KeyAt(c.Rows, TStone::Black, c.Column, c.Row);
        const std::uint32_t large = LargeKeyAt(c.Rows, TStone::Black, c.Column, c.Row);
        for (int turn = 0; turn < 4; ++turn)
            for (const bool mirror : {false, true})
                for (const bool swap : {false, true}) {
                    int column = c.Column, row = c.Row;
                    const auto rows = Transformed(c.Rows, turn, mirror, swap, column, row);
                    const TStone mover = swap ? TStone::White : TStone::Black;
                    EXPECT_EQ(KeyAt(rows, mover, column, row), key)
                        << rows[0] << "/" << rows[1] << "/" << rows[2] << " turn " << turn
                        << " mirror " << mirror << " swap " << swap;
                    EXPECT_EQ(LargeKeyAt(rows, mover, column, row), large)
                        << rows[0] << "/" << rows[1] << "/" << rows[2] << " turn " << turn
                        << " mirror " << mirror << " swap " << swap;
                }
        // The other side to move sees the colours the other way round: another pattern.
        EXPECT_NE(KeyAt(c.Rows, TStone::White, c.Column, c.Row), key) << c.Rows[0];
    }
}

TEST(Patterns, KeyTellsTheLibertiesOfTheStonesBesideTheMove) {
    // The white group north of the move at the centre with three, two and one liberties; the
    // ring around the move is the same in all three.
    const std::vector<std::vector<std::string>> positions = {
        {"..O..", ".XOX.", ".....", ".....", "....."},
        {".XO..", ".XOX.", ".....", ".....", "....."},
        {".XOX.", ".XOX.", ".....", ".....", "....."},
    };
    std::vector<std::uint32_t> keys;
    for (const auto& rows : positions)
        keys.push_back(KeyAt(rows, TStone::Black, 2, 2));
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[1], keys[2]);
    EXPECT_NE(keys[0], keys[2]);
}

TEST(Patterns, EveryRectanglePointHasAPatternRingAndItsLine) {
    const TSetUp s = Positioned(std::vector<std::string>(9, "........."), TStone::Black);
    for (std::int32_t p = 0; p < s.Graph->PointCount; ++p)
        EXPECT_TRUE(s.Graph->HasPatternRing(p)) << p;
    struct TLineCase {
        int Column, Row, Line;
    };
    for (const TLineCase& c : std::vector<TLineCase>{{0, 0, 1},
                                                     {4, 0, 1},
                                                     {8, 3, 1},
                                                     {1, 1, 2},
                                                     {7, 4, 2},
                                                     {2, 6, 3},
                                                     {3, 3, 4},
                                                     {4, 4, 5}})
        EXPECT_EQ(s.Graph->Line[static_cast<std::size_t>(s.Board->At(c.Column, c.Row))], c.Line)
            << c.Column << "," << c.Row;
    // The corner's ring: its two neighbours and their diagonal, the rest beyond the board.
    const auto& corner = s.Graph->PatternRing[static_cast<std::size_t>(s.Board->At(0, 0))];
    EXPECT_EQ(std::count(corner.begin(), corner.end(), OffBoard), 5);
}

TEST(Patterns, GammaFallsBackToNeutralWhereNoRingIsRegular) {
    for (const TKind kind : {KindFaceCube, KindEdgeCube}) {
        const TEmptySetUp s = EmptyOfKind(kind, {9, 9, 4, 5});
        const TGraph& graph = *s.Graph;
        const TPlayoutBoard& fast = *s.Fast;
        std::int32_t without = 0;
        for (std::int32_t p = 0; p < graph.PointCount; ++p) {
            const double gamma = MoveGamma(fast, p, TacticalFeatures(fast, p));
            EXPECT_TRUE(std::isfinite(gamma) && gamma > 0) << GeometryOf(kind).Name << " " << p;
            if (!graph.HasPatternRing(p)) {
                ++without;
                EXPECT_EQ(PatternGamma(fast, p), 1.0f) << GeometryOf(kind).Name << " " << p;
            }
        }
        EXPECT_GT(without, 0) << GeometryOf(kind).Name;
    }
}
TEST(Patterns, MeanPatternGammaIsTheGeometricMeanOfTheRingedPoints) {
    const TSetUp s = Positioned({".....", ".XO..", ".....", ".....", "....."}, TStone::Black);
    const std::int32_t a = s.Board->At(1, 0), b = s.Board->At(3, 3);
    const double expected =
        std::sqrt(PatternGamma(*s.Fast, a) * static_cast<double>(PatternGamma(*s.Fast, b)));
    ASSERT_NE(PatternGamma(*s.Fast, a), PatternGamma(*s.Fast, b));
    EXPECT_NEAR(MeanPatternGamma(*s.Fast, std::vector<std::int32_t>{a, NoPoint, b}), expected,
                1e-4 * expected);
}

TEST(Patterns, APointWithoutARingTakesTheStandInForItsPattern) {
    // The Edge Cube's corners have three neighbours and no ring.
    const TEmptySetUp s = EmptyOfKind(KindEdgeCube, {9, 9, 4, 5});
    const TGraph& graph = *s.Graph;
    const TPlayoutBoard& fast = *s.Fast;
    std::vector<std::int32_t> points, unringed;
    for (std::int32_t p = 0; p < graph.PointCount; ++p) {
        points.push_back(p);
        if (!graph.HasPatternRing(p))
            unringed.push_back(p);
    }
    ASSERT_FALSE(unringed.empty());
    ASSERT_LT(unringed.size(), points.size());
    const auto ringed = std::find_if(points.begin(), points.end(),
                                     [&](std::int32_t P) { return graph.HasPatternRing(P); });
    // On the empty board every ring is empty: the stand-in is the empty ring's gamma.
    const double mean = MeanPatternGamma(fast, points);
    EXPECT_NEAR(mean, PatternGamma(fast, *ringed), 1e-4 * mean);
    EXPECT_EQ(MeanPatternGamma(fast, unringed), 1.0);
    const TMoveFeatures none;
    const double plain = MoveGamma(fast, unringed[0], none);
    EXPECT_NEAR(MoveGamma(fast, unringed[0], none, mean), plain * mean, 1e-6 * plain * mean);
}

TEST(Patterns, TheSpheresRingGoesRoundItsFacesWithTheUnfilledPlacesUnseen) {
    const TEmptySetUp s = EmptyOfKind(KindSphere, {9, 9, 4, 5});
    const TGraph& graph = *s.Graph;
    for (std::int32_t p = 0; p < graph.PointCount; ++p) {
        ASSERT_TRUE(graph.HasPatternRing(p)) << p;
        const auto& ring = graph.PatternRing[static_cast<std::size_t>(p)];
        const auto& links = graph.Neighbours[static_cast<std::size_t>(p)];
        const auto linked = [&](std::int32_t A, std::int32_t B) {
            const auto& around = graph.Neighbours[static_cast<std::size_t>(A)];
            return std::find(around.begin(), around.end(), B) != around.end();
        };
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NE(std::find(links.begin(), links.end(), ring[2 * k]), links.end()) << p;
        // The triangle's sides are linked and leave no diagonal; the squares' share one; the
        // pentagon closes the walk.
        EXPECT_EQ(ring[7], Unseen) << p;
        EXPECT_EQ(std::count(ring.begin(), ring.end(), Unseen), 2) << p;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::int32_t a = ring[2 * k], d = ring[2 * k + 1], b = ring[2 * k + 2];
            if (d == Unseen) {
                EXPECT_TRUE(linked(a, b)) << p;
            } else {
                EXPECT_TRUE(linked(a, d) && linked(b, d) && !linked(p, d)) << p;
            }
        }
        EXPECT_FALSE(linked(ring[6], ring[0])) << p;
        EXPECT_EQ(PatternKey(*s.Fast, p), 0u) << p;
    }
}

TEST(Patterns, FourNeighboursShortOfOneDiagonalHaveARingWithThatPlaceUnseen) {
    struct TGapCase {
        TKind Kind;
        TBoardSize Size;
        std::int32_t Gapped; // points whose pattern ring has an Unseen place
    };
    // The diamond's and the octagon's points inside a step of the slanted border, short of the
    // diagonal beyond it (beside the diamond's tips two are missing, and no ring is made); none
    // of the Face Cube's face corners, whose sides across the seams touch each other.
    for (const TGapCase c :
         {TGapCase{KindFaceCube, {9, 9, 4, 5}, 0}, TGapCase{KindDiamond, {11, 11, 4, 5}, 12},
          TGapCase{KindOctagon, {11, 11, 4, 3}, 12}}) {
        const TEmptySetUp s = EmptyOfKind(c.Kind, c.Size);
        const TGraph& graph = *s.Graph;
        const TPlayoutBoard& fast = *s.Fast;
        std::int32_t gapped = 0;
        for (std::int32_t p = 0; p < graph.PointCount; ++p) {
            const auto& ring = graph.PatternRing[static_cast<std::size_t>(p)];
            const auto unseen = std::count(ring.begin(), ring.end(), Unseen);
            if (unseen == 0)
                continue;
            ++gapped;
            EXPECT_EQ(unseen, 1) << GeometryOf(c.Kind).Name << " " << p;
            EXPECT_FALSE(graph.HasRing(p)) << GeometryOf(c.Kind).Name << " " << p;
            EXPECT_EQ(std::count(ring.begin(), ring.end(), OffBoard), 0)
                << GeometryOf(c.Kind).Name << " " << p;
            // Read as empty: on the empty board the pattern of a ring of eight empty points.
            EXPECT_EQ(PatternKey(fast, p), 0u) << GeometryOf(c.Kind).Name << " " << p;
        }
        EXPECT_EQ(gapped, c.Gapped) << GeometryOf(c.Kind).Name;
    }
}

// The shapes read an Unseen place as empty: two stones on the sides either side of it make the
// diagonal attachment, on the sphere's ring round its faces and the diamond's inside a step.
TEST(Patterns, TheShapesReadAnUnseenPlaceAsEmpty) {
    for (const TKind kind : {KindSphere, KindDiamond}) {
        const TEmptySetUp s = EmptyOfKind(kind, {11, 11, 4, 5});
        const TGraph& graph = *s.Graph;
        std::int32_t p = 0;
        while (graph.PatternRing[static_cast<std::size_t>(p)][7] != Unseen)
            ++p;
        const auto& ring = graph.PatternRing[static_cast<std::size_t>(p)];
        std::vector<TStone> colours(static_cast<std::size_t>(graph.PointCount), TStone::Empty);
        colours[static_cast<std::size_t>(ring[6])] = TStone::Black;
        colours[static_cast<std::size_t>(ring[0])] = TStone::White;
        s.Fast->SetPosition(colours, {}, TStone::Black);
        EXPECT_TRUE(GoodShape(*s.Fast, p)) << GeometryOf(kind).Name << " " << p;
    }
}

} // namespace

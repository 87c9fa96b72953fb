// The playout board against TBoard::PlayStone: the same legal moves, the same captures and the
// same repetition rule, on random games of every shape.
#include "player/UPlayout.h"
#include "shapes/UKinds.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
// One parameter of the shape tests: GetParam hands them an entry of Shapes, and the board is built
// from both fields together.
struct TShapeCase {
    TKind Kind;
    TBoardSize Size;
};

// Every shape, small enough for long games, and narrow boards where a point meets a
// neighbour twice.
const std::vector<TShapeCase> Shapes = {
    {KindNormal, {9, 9, 6, 5}},   {KindNormal, {2, 3, 6, 5}},   {KindCylinder, {7, 6, 6, 5}},
    {KindCylinder, {2, 4, 6, 5}}, {KindTorus, {9, 8, 6, 5}},    {KindTorus, {2, 2, 6, 5}},
    {KindTorus, {3, 2, 6, 5}},    {KindMoebius, {8, 5, 6, 5}},  {KindMoebius, {2, 3, 6, 5}},
    {KindKlein, {6, 7, 6, 5}},    {KindKlein, {3, 2, 6, 5}},    {KindDiamond, {9, 9, 6, 5}},
    {KindOctagon, {9, 9, 6, 3}},  {KindFaceCube, {9, 9, 4, 5}}, {KindFaceCube, {9, 9, 2, 5}},
    {KindEdgeCube, {9, 9, 4, 5}}, {KindSphere, {9, 9, 6, 5}},
};

// Only the first PointCount entries are taken, so the result has the same length as that of the
// overload below and == compares the two boards point by point.
std::vector<TStone> ColoursOf(const TBoard& Board) {
    const auto& c = Board.Position().Colours;
    return {c.begin(), c.begin() + Board.PointCount};
}

std::vector<TStone> ColoursOf(const TPlayoutBoard& Board) {
    std::vector<TStone> result;
    for (std::int32_t p = 0; p < Board.PointCount(); ++p)
        result.push_back(Board.Colour(p));
    return result;
}

// Which points PlayStone accepts now, each trial taken back at once.
std::vector<bool> AcceptedMoves(TBoard& Board) {
    std::vector<bool> accepted;
    for (std::int32_t p = 0; p < Board.PointCount; ++p) {
        // An accepted trial stays on the board until PopPosition, so it must be popped before the
        // next point is tried. A refused one is not popped, as that pop would take back a move of
        // the game itself.
        const bool ok = Board.PlayStone(p, true);
        if (ok)
            Board.PopPosition();
        accepted.push_back(ok);
    }
    return accepted;
}

// Occupied points are asked as well, so index p means point p here and in AcceptedMoves, and the
// two vectors can be compared whole.
std::vector<bool> LegalMoves(const TPlayoutBoard& Board) {
    std::vector<bool> legal;
    for (std::int32_t p = 0; p < Board.PointCount(); ++p)
        legal.push_back(Board.IsLegal(p));
    return legal;
}

// The liberties of P's group by a plain walk: the empty neighbours of its stones, sorted.
std::vector<std::int32_t> WalkedLiberties(const TPlayoutBoard& Board, std::int32_t P) {
    const TGraph& graph = Board.Board();
    // P must hold a stone. The list grows while it is walked, which is why the loop goes by index:
    // push_back may move the storage and would leave iterators dangling.
    std::vector<std::int32_t> stones{P}, liberties;
    for (std::size_t next = 0; next < stones.size(); ++next)
        for (const std::int32_t m : graph.Links()(stones[next])) {
            // An enemy neighbour also picks the stones list here, but the colour test below keeps
            // it out. The search in the list drops points met twice, from two stones or through a
            // doubled link on a narrow board.
            std::vector<std::int32_t>& into =
                Board.Colour(m) == TStone::Empty ? liberties : stones;
            if ((Board.Colour(m) == TStone::Empty || Board.Colour(m) == Board.Colour(P)) &&
                std::find(into.begin(), into.end(), m) == into.end())
                into.push_back(m);
        }
    std::sort(liberties.begin(), liberties.end());
    return liberties;
}

// LibertiesAfter as a plain walk: P's empty neighbours, its enemy neighbours in atari, and the
// empty neighbours of every stone of its friendly groups, counted up to Limit.
std::int32_t WalkedLibertiesAfter(const TPlayoutBoard& Board, std::int32_t P, std::int32_t Limit,
                                  std::int32_t& Size) {
    const TGraph& graph = Board.Board();
    const TStone mover = Board.ToMove();
    // P starts in the list so that a neighbour's link back to it is never counted as a liberty:
    // the stone will stand there. The count is therefore the list's length minus one.
    std::vector<std::int32_t> seen{P}, heads;
    Size = 1;
    // Returns true only when a new point brings the count to Limit. With Limit 2, the first
    // liberty makes two entries and 2 - 1 < 2 goes on; the second makes three, and the caller
    // returns Limit.
    const auto add = [&](std::int32_t L) {
        if (std::find(seen.begin(), seen.end(), L) != seen.end())
            return false;
        seen.push_back(L);
        return std::ssize(seen) - 1 >= Limit;
    };
    for (const std::int32_t m : graph.Links()(P)) {
        const TStone c = Board.Colour(m);
        // An enemy group in atari beside the empty point P has P as its last liberty, so the move
        // captures it and m falls empty. Other stones of that group are not added, since the walk
        // below takes only points that are empty already.
        if ((c == TStone::Empty || (c != mover && Board.InAtari(m))) && add(m))
            return Limit;
        // A group may touch P at several points. Keeping its head once stops its size from being
        // added twice.
        if (c == mover && std::find(heads.begin(), heads.end(), Board.GroupHead(m)) == heads.end())
            heads.push_back(Board.GroupHead(m));
    }
    for (const std::int32_t head : heads) {
        // Sizes are added group by group, so a return at Limit leaves Size without the groups not
        // reached yet. It is complete only when the result is below Limit.
        Size += Board.GroupSize(head);
        std::vector<bool> inGroup(static_cast<std::size_t>(Board.PointCount()));
        std::vector<std::int32_t> stones{head};
        inGroup[static_cast<std::size_t>(head)] = true;
        while (!stones.empty()) {
            const std::int32_t s = stones.back();
            stones.pop_back();
            for (const std::int32_t m : graph.Links()(s)) {
                if (Board.Colour(m) == TStone::Empty && add(m))
                    return Limit;
                // The flag is set when a stone is pushed, not when it is popped, so a stone
                // reached from two sides enters the stack once and the walk ends.
                if (Board.Colour(m) == mover && !inGroup[static_cast<std::size_t>(m)]) {
                    inGroup[static_cast<std::size_t>(m)] = true;
                    stones.push_back(m);
                }
            }
        }
    }
    return static_cast<std::int32_t>(std::ssize(seen) - 1);
}

class PlayoutBoardShapes : public ::testing::TestWithParam<TShapeCase> {};

// Both boards play the same game in step, with the moves drawn from TBoard's accepted ones. The
// checks are ASSERTs because after a first difference the boards no longer hold the same position,
// and later comparisons would say nothing.
TEST_P(PlayoutBoardShapes, AgreesWithPlayStoneOnRandomGames) {
    const TShapeCase shape = GetParam();
    auto board = NewBoardOfKind(shape.Kind, shape.Size);
    const TGraph graph(*board);
    TPlayoutBoard fast(graph);
    const TPlayoutPolicy policy(graph, {});
    // The seed depends only on the shape, so a failing move number can be reached again. The
    // distribution used below is not fixed by the standard, so another standard library may draw
    // other games.
    std::mt19937 random(static_cast<std::uint32_t>(shape.Kind * 131 + board->PointCount));
    const std::int32_t n = board->PointCount;
    // moves and kos add up over all games, while captures is overwritten after every move with the
    // current total.
    std::int32_t moves = 0, captures = 0, kos = 0;

    // The limit is looked at between games only, so the last game runs to its end and the total
    // may pass 3000. On the plain 9 by 9 board one game has at most 4 * 81 + 20 = 344 moves.
    while (moves < 3000) {
        board->NewGame(TStone::Black);
        fast.SetPosition(ColoursOf(*board), {}, TStone::Black);
        // Long games: most of each is played on a crowded board full of captures.
        for (std::int32_t turn = 0; turn < 4 * n + 20 && board->Current < MaxHistory - 1; ++turn) {
            // This must come before the move is played: both boards are in the same position with
            // the same side to move, and the trials leave TBoard as they found it.
            const std::vector<bool> accepted = AcceptedMoves(*board);
            ASSERT_EQ(LegalMoves(fast), accepted) << "move " << moves;
            // The playouts' quick tests are the slow ones' answers.
            for (std::int32_t p = 0; p < n; ++p) {
                ASSERT_EQ(policy.Playable(fast, p), fast.IsLegal(p) && !policy.Unwanted(fast, p))
                    << "point " << p << " move " << moves;
                // The walks below run on turns 0, 3, 6 and so on; the legality and Playable checks
                // above run on every turn.
                if (turn % 3 != 0)
                    continue;
                if (fast.Colour(p) != TStone::Empty) {
                    const std::vector<std::int32_t> walked = WalkedLiberties(fast, p);
                    const auto walkedCount = static_cast<std::int32_t>(walked.size());
                    // Liberties stops counting at its limit: a group with three liberties must
                    // answer 1, 2, 3, 3 for the limits 1 to 4.
                    for (std::int32_t limit = 1; limit <= 4; ++limit)
                        ASSERT_EQ(fast.Liberties(p, limit), std::min(limit, walkedCount))
                            << "stone " << p << " limit " << limit << " move " << moves;
                    std::int32_t found[2];
                    // A result of 3 means more than two liberties, and the points in found are
                    // then not looked at. With one or two, found holds that many, in no promised
                    // order, hence the sort.
                    const std::int32_t two = fast.TwoLiberties(p, found);
                    ASSERT_EQ(two, std::min(3, walkedCount)) << "stone " << p << " move " << moves;
                    if (two <= 2) {
                        std::vector<std::int32_t> listed(found, found + two);
                        std::sort(listed.begin(), listed.end());
                        ASSERT_EQ(listed, walked) << "stone " << p << " move " << moves;
                    }
                    continue;
                }
                // Every empty point is asked, even one where the move is illegal, so both counts
                // must agree there too.
                for (std::int32_t limit = 1; limit <= 4; ++limit) {
                    std::int32_t size = 0, walkedSize = 0;
                    const std::int32_t liberties = fast.LibertiesAfter(p, limit, size);
                    ASSERT_EQ(liberties, WalkedLibertiesAfter(fast, p, limit, walkedSize))
                        << "point " << p << " limit " << limit << " move " << moves;
                    // At the limit either count may have stopped before meeting all the joined
                    // groups, so the sizes are comparable only below it.
                    if (liberties < limit) {
                        ASSERT_EQ(size, walkedSize) << "point " << p << " move " << moves;
                    }
                }
            }
            std::vector<std::int32_t> choices;
            for (std::int32_t p = 0; p < n; ++p)
                if (accepted[static_cast<std::size_t>(p)])
                    choices.push_back(p);
            // The test must stand before the draw: with no choices, size() - 1 would wrap round to
            // a huge upper bound. Nobody passes here; a side without a legal move ends the game.
            if (choices.empty())
                break;
            const std::int32_t p =
                choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
            ASSERT_TRUE(board->PlayStone(p, true));
            fast.Play(p);
            ++moves;
            kos += fast.KoPoint() != NoPoint;
            ASSERT_EQ(ColoursOf(fast), ColoursOf(*board)) << "move " << moves;
            // Captured counts the stones lost by the given colour, not those it took: when Black
            // takes one white stone, Captured(White) goes up by one.
            ASSERT_EQ(fast.Captured(TStone::Black), board->Position().Captives[TStone::Black]);
            ASSERT_EQ(fast.Captured(TStone::White), board->Position().Captives[TStone::White]);
            ASSERT_EQ(fast.ToMove(), board->Position().ToMove);
            captures = fast.Captured(TStone::Black) + fast.Captured(TStone::White);
            // The strides 3, 5 and 7 share no factor, so over a long game the sampled checks fall
            // on varying combinations of turns.
            if (turn % 7 == 0) {
                ASSERT_TRUE(fast.Consistent()) << "move " << moves;
            }
            // A board set from the position and the one before knows the same ban.
            if (turn % 5 == 0 || fast.KoPoint() != NoPoint) {
                TPlayoutBoard fresh(graph);
                // The move has just been played, so Current is at least 1 and the entry before it
                // is the position the move was made in. The fast board got its ban from Play; the
                // fresh one must work out the same from the two positions alone.
                const auto& before = board->History[static_cast<std::size_t>(board->Current - 1)];
                fresh.SetPosition(ColoursOf(*board),
                                  {before->Colours.begin(), before->Colours.begin() + n},
                                  board->Position().ToMove);
                ASSERT_EQ(fresh.KoPoint(), fast.KoPoint()) << "move " << moves;
                ASSERT_TRUE(fresh.Consistent());
            }
            if (fast.KoPoint() != NoPoint) {
                ASSERT_FALSE(fast.IsLegal(fast.KoPoint()));
            }
        }
    }
    // The games must have reached the rules that matter.
    EXPECT_GT(captures, 0);
    // Small shapes are excused, such as the plain 2 by 3 board with its six points, where a ko
    // need not turn up.
    if (n >= 30) {
        EXPECT_GT(kos, 0);
    }
}

// Drawn by the gammas, near the last move or among random ones, a playout's move is one the
// policy wants: legal, no own eye, no group put in atari; the patterns fall back where the
// shape has no ring.
TEST_P(PlayoutBoardShapes, GammaPlayoutsPlayOnlyWantedMoves) {
    const TShapeCase shape = GetParam();
    // This board only supplies the graph and the point count; the games are played on the fast
    // board alone.
    auto board = NewBoardOfKind(shape.Kind, shape.Size);
    const TGraph graph(*board);
    TPlayoutBoard fast(graph);
    TPlayoutOptions options;
    options.Gammas = true;
    options.SampledGammas = true;
    TPlayoutPolicy policy(graph, options);
    TRandom random(static_cast<std::uint64_t>(shape.Kind * 131 + board->PointCount));
    const std::int32_t n = board->PointCount;
    std::int32_t played = 0;
    for (std::int32_t game = 0; game < 20; ++game) {
        fast.SetPosition(std::vector<TStone>(static_cast<std::size_t>(n), TStone::Empty), {},
                         TStone::Black);
        // Captures free points again, so a playout need not run out of moves by itself; the bound
        // of 3 * n turns ends it in any case.
        for (std::int32_t turn = 0; turn < 3 * n; ++turn) {
            const std::int32_t p = policy.ChooseMove(fast, random);
            if (p == NoPoint)
                break;
            // Playable is asked before Play, since it judges for the side to move. The random
            // games above hold it equal to legal and not Unwanted, so this one call covers both.
            ASSERT_TRUE(policy.Playable(fast, p)) << "point " << p << " game " << game;
            fast.Play(p);
            ++played;
        }
        ASSERT_TRUE(fast.Consistent()) << "game " << game;
    }
    // Keeps the test from passing on playouts that stop at once: with 81 points, the 20 games must
    // make more than 810 moves together.
    EXPECT_GT(played, 20 * n / 2);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, PlayoutBoardShapes, ::testing::ValuesIn(Shapes),
                         [](const auto& info) {
                             // Kinds repeat in Shapes, and gtest wants unique test names, so the
                             // index is added: the three torus cases end in 4, 5 and 6.
                             return std::string(GeometryOf(info.param.Kind).Name) +
                                    std::to_string(info.index);
                         });

// A point needs eight different points around it. On the plain 9 by 9 board that leaves 7 * 7 =
// 49; the cylinder closes one direction, which gives 9 * 7 = 63.
TEST(PlayoutBoard, RingsOnLatticesOnly) {
    struct TRingCase {
        TKind Kind;
        TBoardSize Size;
        std::int32_t Rings; // points with a regular ring of eight
    };
    const std::vector<TRingCase> cases = {
        {KindNormal, {9, 9, 6, 5}, 49},   // the interior
        {KindTorus, {9, 9, 6, 5}, 81},    // everywhere
        {KindCylinder, {9, 9, 6, 5}, 63}, // all but the two open edges
        {KindTorus, {3, 3, 6, 5}, 9},     // the ring covers the whole board once
        {KindTorus, {2, 5, 6, 5}, 0},     // too narrow: sides repeat
    };
    for (const auto& c : cases) {
        auto board = NewBoardOfKind(c.Kind, c.Size);
        const TGraph graph(*board);
        std::int32_t rings = 0;
        for (std::int32_t p = 0; p < graph.PointCount; ++p)
            rings += graph.HasRing(p);
        EXPECT_EQ(rings, c.Rings) << GeometryOf(c.Kind).Name;
    }
}

TEST(PlayoutBoard, LinesCountFromTheEdge) {
    // The board is not square, so an exchange of column and row would show. A line is the distance
    // to the nearest edge counted from 1: column 3, row 2 is two steps from the top and bottom, so
    // its line is 3.
    auto board = NewBoard<TGridGraph>(7, 5);
    const TGraph graph(*board);
    const std::vector<std::string> lines = {
        "1111111", //
        "1222221", //
        "1233321", //
        "1222221", //
        "1111111", //
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(graph.Line[static_cast<std::size_t>(board->At(column, row))],
                      lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] - '0')
                << column << ", " << row;
}

TEST(PlayoutBoard, ShapesWithoutAnEdgeHaveNoLines) {
    struct TLineCase {
        TKind Kind;
        TBoardSize Size;
        std::int32_t FirstLine; // points on the edge
        std::int32_t NoLine;    // points with no line at all
    };
    const std::vector<TLineCase> cases = {
        {KindNormal, {9, 9, 6, 5}, 32, 0},
        {KindCylinder, {9, 9, 6, 5}, 18, 0}, // the two open edges
        {KindMoebius, {9, 9, 6, 5}, 18, 0},  // one edge, twice round
        {KindDiamond, {9, 9, 6, 5}, 16, 0},  // a staircase: one or two neighbours each
        {KindTorus, {9, 9, 6, 5}, 0, 81},
        {KindKlein, {9, 9, 6, 5}, 0, 81},
        {KindFaceCube, {9, 9, 4, 5}, 0, 96},
        {KindEdgeCube, {9, 9, 4, 5}, 0, 56}, // the corners' three neighbours are no edge
        {KindSphere, {9, 9, 6, 5}, 0, 60},
    };
    for (const auto& c : cases) {
        auto board = NewBoardOfKind(c.Kind, c.Size);
        const TGraph graph(*board);
        const auto count = [&](std::uint8_t Line) {
            return std::count(graph.Line.begin(), graph.Line.end(), Line);
        };
        EXPECT_EQ(count(1), c.FirstLine) << GeometryOf(c.Kind).Name;
        EXPECT_EQ(count(0), c.NoLine) << GeometryOf(c.Kind).Name;
    }
}

TEST(PlayoutBoard, AtariAndLibertiesAfterMove) {
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::Black);
    // X is Black and O is White, and At takes the column first, then the row from the top. The
    // white stone at (1, 1) has black stones on three sides and only (2, 1) left.
    SetStones(*board, {
                          ".XO..",
                          "XO...",
                          ".X...",
                          ".....",
                          ".....",
                      });
    const TGraph graph(*board);
    TPlayoutBoard fast(graph);
    fast.SetPosition(ColoursOf(*board), {}, TStone::Black);
    EXPECT_TRUE(fast.InAtari(board->At(1, 1)));
    EXPECT_EQ(fast.AtariLiberty(board->At(1, 1)), board->At(2, 1));
    // The limit of 10 is above any count here, so the full number comes back: (3, 0) and (2, 1).
    EXPECT_EQ(fast.Liberties(board->At(2, 0), 10), 2);
    std::int32_t size = 0;
    // Black at the corner joins two stones into a group left with one liberty.
    EXPECT_EQ(fast.LibertiesAfter(board->At(0, 0), 10, size), 1);
    // The new stone joins those at (1, 0) and (0, 1), which makes three. Their one liberty is (0,
    // 2), as White holds the other points around them; a move into atari is still legal.
    EXPECT_EQ(size, 3);
    EXPECT_TRUE(fast.IsLegal(board->At(0, 0)));
    fast.Play(board->At(2, 1)); // captures the white stone in the middle
    EXPECT_EQ(fast.Colour(board->At(1, 1)), TStone::Empty);
    EXPECT_EQ(fast.Captured(TStone::White), 1);
    EXPECT_TRUE(fast.Consistent());
}
// All neighbours of the point must be black. In the corner or on the edge a single enemy diagonal
// then spoils the eye, in the middle it takes two; an empty diagonal does no harm.
TEST(PlayoutBoard, TellsTrueEyesFromFalseOnes) {
    struct TEyeCase {
        std::vector<std::string> Rows;
        int Column, Row;
        bool Eye; // for Black
    };
    const std::vector<TEyeCase> cases = {
        {{".X.", "XX.", "..."}, 0, 0, true},  // corner
        {{".X.", "XO.", "..."}, 0, 0, false}, // corner, diagonal taken
        {{"X.X", "XXX", "..."}, 1, 0, true},  // edge
        {{"X.X", "OXX", "..."}, 1, 0, false}, // edge, one enemy diagonal
        {{"OX.", "X.X", ".X."}, 1, 1, true},  // middle, one enemy diagonal
        {{"OX.", "X.X", ".XO"}, 1, 1, false}, // middle, two
        {{"...", "X.X", ".X."}, 1, 1, false}, // not closed
    };
    for (const auto& c : cases) {
        // A 3 by 3 board is enough, as it has corners, edge points and one middle point with all
        // four diagonals.
        auto board = NewBoard<TGridGraph>(3, 3);
        board->NewGame(TStone::Black);
        SetStones(*board, c.Rows);
        const TGraph graph(*board);
        TPlayoutBoard fast(graph);
        fast.SetPosition(ColoursOf(*board), {}, TStone::Black);
        EXPECT_EQ(fast.IsEyeOf(board->At(c.Column, c.Row), TStone::Black), c.Eye)
            << c.Rows[0] << "/" << c.Rows[1] << "/" << c.Rows[2];
        // In each case the point has at least one black neighbour, so it can never be White's eye.
        EXPECT_FALSE(fast.IsEyeOf(board->At(c.Column, c.Row), TStone::White));
    }
}
} // namespace

// The game a GTP program keeps: area scoring and random legal play on every shape.

#include "gtp/UGtpGame.h"
#include "gtp/UVertex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
struct Shape {
    TKind Kind;
    TBoardSize Size;
};
// Small boards of all ten kinds, so that random games reach captures and two passes quickly.
const Shape Shapes[] = {
    {KindNormal, {9, 9, 6, 5}},  {KindCylinder, {7, 6, 6, 5}}, {KindTorus, {9, 9, 6, 5}},
    {KindMoebius, {8, 5, 6, 5}}, {KindKlein, {7, 7, 6, 5}},    {KindDiamond, {9, 9, 6, 5}},
    {KindOctagon, {9, 9, 6, 2}}, {KindFaceCube, {9, 9, 3, 5}}, {KindEdgeCube, {9, 9, 3, 5}},
    {KindSphere, {9, 9, 6, 5}},
};

// Stones plus the board's own territory count, Black less White, less the komi.
double StonesAndTerritory(const TGtpGame& Game) {
    // Counts from the board's position instead of calling AreaScore, so the two results can be
    // checked against each other.
    const TBoard& board = Game.Board();
    TColourCounts area;
    board.CountTerritory(area);
    for (std::int32_t p = 0; p < board.PointCount; ++p) {
        const TStone stone = board.Position().Colours[static_cast<std::size_t>(p)];
        if (stone != TStone::Empty)
            ++area[stone];
    }
    return area[TStone::Black] - area[TStone::White] - Game.Komi;
}
} // namespace

TEST(GtpGame, RandomGamesOnEveryShapeScoreAsTheBoardCounts) {
    // A fixed seed, so a failing game can be played again move for move.
    std::mt19937_64 random(11);
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(GeometryOf(shape.Kind).Name);
        TGtpGame game;
        game.SetGeometry(shape.Kind, shape.Size);
        game.Komi = 0.5;
        // An empty list means that no stone is dead.
        const std::vector<bool> noneDead;
        TStone colour = TStone::Black;
        std::size_t moves = 0;
        // The limit stops a game that would not end by itself, and the TwoPasses check after the
        // loop then fails.
        while (!game.TwoPasses() && moves < 2000) {
            const std::int32_t before = game.Board().Current;
            const std::int32_t move = game.PlayRandomMove(colour, random);
            // A pass also adds a step, so this holds whether or not move is NoPoint.
            ASSERT_EQ(game.Board().Current, before + 1);
            if (move != NoPoint) {
                EXPECT_EQ(game.Board().Position().Colours[static_cast<std::size_t>(move)], colour);
            }
            // Exact comparison works here: the counts are whole numbers and a komi of 0.5 has an
            // exact binary form.
            ASSERT_EQ(game.AreaScore(noneDead), StonesAndTerritory(game));
            colour = Opponent(colour);
            ++moves;
        }
        EXPECT_TRUE(game.TwoPasses());
        EXPECT_EQ(game.Moves().size(), moves);
    }
}

TEST(GtpGame, DeadStonesCountForTheSurroundingColour) {
    // . . X O .
    // . O X O .
    // . . X O .
    // . . X O .
    // . . X O .     the white stone on B4 is dead
    TGtpGame game;
    game.SetGeometry(KindNormal, {5, 5, 6, 5});
    game.Komi = 0.5;
    const char* stones[] = {"C1", "D1", "C2", "D2", "C3", "D3", "C4", "D4", "C5", "D5"};
    for (int i = 0; i < 10; ++i) {
        std::int32_t p = 0;
        ASSERT_TRUE(ParseVertex(game.Board(), stones[i], p));
        // Even entries are the C column for Black and odd ones the D column for White, which
        // leaves A and B to Black and E to White.
        ASSERT_TRUE(game.Play(i % 2 == 0 ? TStone::Black : TStone::White, p));
    }
    std::int32_t b4 = 0;
    ASSERT_TRUE(ParseVertex(game.Board(), "B4", b4));
    // White also made the move before this one. Play takes the colour it is given and does not
    // insist on turns.
    ASSERT_TRUE(game.Play(TStone::White, b4));
    std::vector<bool> dead(25, false);
    // Black has 5 stones. White has 6 and the 5 points of column E. The open points in A and B
    // touch both colours and count for neither, giving -6.5.
    EXPECT_EQ(game.AreaScore(dead), 5 - (6 + 5) - 0.5);
    dead[static_cast<std::size_t>(b4)] = true;
    // With B4 dead, columns A and B are all Black's: 5 + 10 = 15. White keeps 5 stones and 5
    // points, giving 4.5.
    EXPECT_EQ(game.AreaScore(dead), 15 - 10 - 0.5);
    EXPECT_EQ(ScoreText(game.AreaScore(dead)), "B+4.5");
    EXPECT_EQ(ScoreText(-3), "W+3");
    EXPECT_EQ(ScoreText(0), "0");
}

TEST(GtpGame, PlayRefusesWhatTheBoardRefusesAndKeepsTheGame) {
    TGtpGame game;
    game.SetGeometry(KindTorus, {4, 4, 6, 5});
    ASSERT_TRUE(game.Play(TStone::Black, 5));
    const std::int32_t current = game.Board().Current;
    EXPECT_FALSE(game.Play(TStone::White, 5));
    // The points run from 0 to 15, so 16 is the first number past the end. The -7 below checks
    // that a negative number is not simply taken as a pass.
    EXPECT_FALSE(game.Play(TStone::White, 16));
    EXPECT_FALSE(game.Play(TStone::White, -7));
    EXPECT_EQ(game.Board().Current, current);
    EXPECT_EQ(game.Moves().size(), 1u);
    // IsLegal must leave no trace, so the move list and the step are checked again after it.
    EXPECT_TRUE(game.IsLegal(TStone::White, 6));
    EXPECT_EQ(game.Moves().size(), 1u);
    EXPECT_EQ(game.Board().Current, current);
}

// A pass is a move as players count them, as on the window's board; undo takes it back.
TEST(GtpGame, PassTakesAMoveNumberAndTheMovesListReadsTheBoard) {
    TGtpGame game;
    game.SetGeometry(KindNormal, {5, 5, 6, 5});
    ASSERT_TRUE(game.Play(TStone::Black, NoPoint));
    ASSERT_TRUE(game.Play(TStone::Black, 12));
    // The pass was move 1, so the stone carries number 2.
    EXPECT_EQ(game.Board().Position().MoveNumbers[12], 2);
    ASSERT_TRUE(game.Play(TStone::White, NoPoint));
    EXPECT_TRUE(game.Board().IsPass(1));
    const std::vector<TMove> moves = game.Moves();
    ASSERT_EQ(moves.size(), 3u);
    // The list counts from 0 while IsPass counts steps from 1, so entry 0 is step 1.
    EXPECT_EQ(moves[0].Point, NoPoint);
    EXPECT_EQ(moves[0].Colour, TStone::Black);
    EXPECT_EQ(moves[1].Point, 12);
    EXPECT_EQ(moves[2].Colour, TStone::White);
    ASSERT_TRUE(game.Undo());
    EXPECT_EQ(game.Moves().size(), 2u);
    // Only the pass at the start is left, followed by a stone.
    EXPECT_FALSE(game.TwoPasses());
}

#include "game/UGameEnd.h"

#include "flat/USquare.h"
#include "game/USession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using TRows = std::vector<std::string>;

// A 9 x 9 game set up stone by stone as clicks would play it ('X' Black, 'O' White), then
// the side to move.
class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Session.MakeBoard(KindNormal, {9, 9, 6, 5}));
        Session.StartBoard(TStone::Black);
    }
    TSquare& Board() { return static_cast<TSquare&>(*Session.Board); }
    std::int32_t At(int Column, int Row) { return Board().PointIndex(Column, Row); }
    void Set(const TRows& Rows) {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const char ch = Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                if (ch == '.')
                    continue;
                Session.SetToMove(ch == 'X' ? TStone::Black : TStone::White);
                ASSERT_TRUE(Board().PlayStone(At(c + 1, r + 1), true));
            }
        Board().AcceptStep();
        Session.SetToMove(TStone::Black);
    }
    TStone StoneAt(int Column, int Row) {
        return Board().Position().Colours[static_cast<std::size_t>(At(Column, Row))];
    }
    TSession Session;
};

// Black owns the left, White the right; a white stone lies dead inside Black's side.
const TRows Prepared = {
    "...XO....", "...XO....", ".O.XO....", "...XO....", "...XO....",
    "...XO....", "...XO....", "...XO....", "...XO....",
};
} // namespace

TEST_F(GameEndTest, TwoPassesInARowEndTheGame) {
    Set(Prepared);
    EXPECT_FALSE(GameEnded(Board()));
    ASSERT_TRUE(Session.Pass());
    EXPECT_FALSE(GameEnded(Board()));
    EXPECT_EQ(Session.ToMove(), TStone::White);
    ASSERT_TRUE(Session.Pass());
    EXPECT_TRUE(GameEnded(Board()));
    Session.Undo();
    EXPECT_FALSE(GameEnded(Board()));
    Session.Redo();
    EXPECT_TRUE(GameEnded(Board()));
}

TEST_F(GameEndTest, MarkedGroupsComeOffWithKillStepsThatUndoTakesBack) {
    Set(Prepared);
    Session.Pass();
    Session.Pass();
    const std::int32_t steps = Board().Current;
    TDeadMarks marks;
    marks.Propose(Board(), {At(2, 3), At(1, 1)}); // an empty point is passed over
    EXPECT_TRUE(marks.IsDead(At(2, 3)));
    EXPECT_FALSE(marks.IsDead(At(4, 3)));
    EXPECT_EQ(StoneAt(2, 3), TStone::White); // marked, not removed
    // The player changes the marks: the whole white wall too, then not.
    ASSERT_TRUE(marks.ToggleGroup(Board(), At(5, 9)));
    for (int row = 1; row <= 9; ++row)
        EXPECT_TRUE(marks.IsDead(At(5, row))) << row;
    ASSERT_TRUE(marks.ToggleGroup(Board(), At(5, 1)));
    EXPECT_FALSE(marks.IsDead(At(5, 5)));
    EXPECT_FALSE(marks.ToggleGroup(Board(), At(1, 1)));

    ASSERT_TRUE(marks.Confirm(Board()));
    EXPECT_EQ(Board().Current, steps + 1);
    EXPECT_EQ(StoneAt(2, 3), TStone::Empty);
    const TScores scores = Session.Scores();
    // Black: 27 points left of the wall, the dead stone's point among them, and 1 prisoner;
    // White: the 36 points right of its wall.
    EXPECT_EQ(scores.Territory[TStone::Black], 27);
    EXPECT_EQ(scores.Territory[TStone::White], 36);
    EXPECT_EQ(scores.Captives[TStone::White], 1);
    EXPECT_EQ(ResultText(scores.Difference, 6.5), "W+14.5");
    Session.Undo();
    EXPECT_EQ(StoneAt(2, 3), TStone::White);
}

TEST_F(GameEndTest, ResultsAreWrittenAsPlayersWriteThem) {
    struct Case {
        std::int32_t Difference;
        double Komi;
        const char* Text;
    };
    for (const Case& c : {Case{18, 6.5, "B+11.5"}, Case{6, 6.5, "W+0.5"}, Case{10, 7, "B+3"},
                          Case{7, 7, "Draw"}, Case{-4, 0, "W+4"}, Case{0, 0.5, "W+0.5"}})
        EXPECT_EQ(ResultText(c.Difference, c.Komi), c.Text) << c.Difference << " " << c.Komi;
}

// White against a handicap plays on until half the board holds stones, and the move search
// plays against the handicap's worth, 7 points a stone falling to nothing there; otherwise
// either side may give up at any time and the komi is the game's.
TEST_F(GameEndTest, AgainstAHandicapWhitePlaysOnToTheMiddleOfTheGame) {
    struct Case {
        std::int32_t Handicap;
        // Played alternately after the setup, Black's from the first point on, White's from the
        // last point back, so that nothing is taken.
        std::int32_t StonesAfter;
        bool WhiteMay, BlackMay;
        double Komi; // 7 x handicap x (1 - 2 x stones / 81), rounded
    };
    const Case cases[] = {
        {0, 0, true, true, 0},    {0, 10, true, true, 0},  {5, 0, false, true, 31},
        {5, 20, false, true, 13}, {5, 35, false, true, 0}, {5, 36, true, true, 0},
        {2, 39, true, true, 0},
    };
    for (const Case& c : cases) {
        TGameTerms terms;
        terms.Handicap = c.Handicap;
        ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, terms));
        std::int32_t black = 0, white = Session.Board->PointCount - 1;
        for (std::int32_t k = 0; k < c.StonesAfter; ++k) {
            const TStone side = Session.ToMove();
            std::int32_t& p = side == TStone::Black ? black : white;
            while (Session.Board->Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty)
                p += side == TStone::Black ? 1 : -1;
            ASSERT_EQ(Session.Play({side, p, true}), TRefusal::None) << p;
        }
        EXPECT_EQ(MayResign(*Session.Board, TStone::White), c.WhiteMay)
            << c.Handicap << " " << c.StonesAfter;
        EXPECT_EQ(MayResign(*Session.Board, TStone::Black), c.BlackMay);
        EXPECT_EQ(HandicapKomi(*Session.Board), c.Komi);
    }
    // A single setup stone is a position, not a handicap.
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, TGameTerms{}));
    const TSetupStone one[] = {{At(5, 5), TStone::Black}};
    ASSERT_EQ(Session.Board->PlaceStones(one), 1);
    EXPECT_TRUE(MayResign(*Session.Board, TStone::White));
    EXPECT_EQ(HandicapKomi(*Session.Board), 0);
}

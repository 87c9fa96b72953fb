#include "game/UComputerGame.h"

#include "flat/USquare.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {
using TRows = std::vector<std::string>;

// The computer beside a 9 x 9 game, searching a few hundred playouts a move.
class ComputerGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Session.MakeBoard(KindNormal, {9, 9, 6, 5}));
        Session.StartBoard(TStone::Black);
        Computer.PlayoutBudget = 300;
    }
    std::int32_t At(int Column, int Row) {
        return static_cast<TSquare&>(*Session.Board).PointIndex(Column, Row);
    }
    // Plays the player's stone as the window does.
    void Play(int Column, int Row) {
        ASSERT_TRUE(Session.Board->PlayStone(At(Column, Row), true));
        Session.Board->AcceptStep();
        Computer.GameChanged(true);
    }
    void Set(const TRows& Rows) {
        for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(Rows[0].size()); ++c) {
                const char ch = Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                if (ch == '.')
                    continue;
                Session.SetToMove(ch == 'X' ? TStone::Black : TStone::White);
                ASSERT_TRUE(Session.Board->PlayStone(At(c + 1, r + 1), true));
            }
        Session.Board->AcceptStep();
        Session.SetToMove(TStone::Black);
    }
    // Polls until the search has answered; the event of the answer.
    TComputerEvent Wait() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            const TComputerEvent event = Computer.Poll();
            if (event != TComputerEvent::Progress)
                return event;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return TComputerEvent::Progress;
    }
    // An answer of the search to the current position.
    TAnswer Found(std::int32_t Move, double WinRate) {
        TAnswer answer;
        answer.Result.Move = Move;
        answer.Result.WinRate = WinRate;
        answer.Position = Computer.GamePosition();
        return answer;
    }
    TSession Session;
    TComputerGame Computer{Session};
};
} // namespace

TEST_F(ComputerGameTest, PlaysTheColoursOfTheChoiceAndNeverKillMode) {
    struct Case {
        TComputerPlays Plays;
        TStone ToMove;
        bool Turn;
    };
    const Case cases[] = {
        {TComputerPlays::Nobody, TStone::Black, false},
        {TComputerPlays::Nobody, TStone::White, false},
        {TComputerPlays::Black, TStone::Black, true},
        {TComputerPlays::Black, TStone::White, false},
        {TComputerPlays::White, TStone::Black, false},
        {TComputerPlays::White, TStone::White, true},
        {TComputerPlays::Both, TStone::Black, true},
        {TComputerPlays::Both, TStone::White, true},
        {TComputerPlays::Both, TStone::Empty, false},
    };
    for (const Case& c : cases) {
        Computer.Plays = c.Plays;
        Session.SetToMove(c.ToMove);
        EXPECT_EQ(Computer.ComputersTurn(), c.Turn)
            << static_cast<int>(c.Plays) << " " << static_cast<int>(c.ToMove);
    }
}

TEST_F(ComputerGameTest, AnswersThePlayersMoveAndPlaysThroughTheSession) {
    Computer.ChoiceChanged(TComputerPlays::White);
    EXPECT_FALSE(Computer.Thinking()); // Black to move: the player's
    Play(5, 5);
    ASSERT_EQ(Computer.Purpose(), TPurpose::Move);
    EXPECT_TRUE(Computer.WaitsForComputer());
    EXPECT_FALSE(Computer.Pass()); // not the player's to do
    ASSERT_EQ(Wait(), TComputerEvent::Played);
    EXPECT_EQ(Session.Board->Current, 2);
    EXPECT_EQ(Session.ToMove(), TStone::Black);
    EXPECT_FALSE(Computer.ComputersTurn());
}

TEST_F(ComputerGameTest, AChangeOfTheGameDropsTheAnswerToThePositionBefore) {
    Computer.ChoiceChanged(TComputerPlays::White);
    Play(5, 5);
    const TAnswer stale = Found(At(3, 3), 0.5);
    Computer.GameChanged(false); // a load, say: the computer starts again
    EXPECT_EQ(Computer.Purpose(), TPurpose::Move);
    EXPECT_EQ(Computer.Answer(stale), TComputerEvent::None);
    EXPECT_EQ(Session.Board->Current, 1);
}

TEST_F(ComputerGameTest, ResignsAfterThreeOfItsMovesInARowFarBehind) {
    Computer.ChoiceChanged(TComputerPlays::Both);
    // Black moves first; each colour counts its own poor answers, and a good one starts the
    // count over. White's third poor answer in a row is a resignation.
    struct Case {
        double WinRate;
        TComputerEvent Event;
    };
    const Case cases[] = {
        {0.01, TComputerEvent::Played}, {0.01, TComputerEvent::Played},
        {0.01, TComputerEvent::Played}, {0.9, TComputerEvent::Played},
        {0.9, TComputerEvent::Played},  {0.01, TComputerEvent::Played},
        {0.01, TComputerEvent::Played}, {0.01, TComputerEvent::Played},
        {0.01, TComputerEvent::Played}, {0.01, TComputerEvent::Resigned},
    };
    for (int k = 0; k < 10; ++k) {
        ASSERT_EQ(Computer.Purpose(), TPurpose::Move) << k;
        const TAnswer answer = Found(At(k % 9 + 1, k % 2 == 0 ? 1 : 9), cases[k].WinRate);
        const TComputerEvent event = Computer.Answer(answer);
        ASSERT_EQ(event, cases[k].Event) << k;
        if (event == TComputerEvent::Played)
            Computer.GameChanged(true);
    }
    EXPECT_EQ(Computer.Resigner(), TStone::White);
    EXPECT_EQ(Computer.Result(), "B+R");
    EXPECT_EQ(Computer.Plays, TComputerPlays::Nobody);
    EXPECT_EQ(Session.Board->Current, 9); // the resigning move is not played; the game stays
    EXPECT_FALSE(Computer.Thinking());
}

TEST_F(ComputerGameTest, AgainstAHandicapItPlaysOnThoughFarBehind) {
    TGameTerms terms;
    terms.Handicap = 5;
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, terms));
    Computer.ChoiceChanged(TComputerPlays::Both);
    // White moves first; its three hopeless answers are played, Black's third is a resignation.
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(Computer.Purpose(), TPurpose::Move) << k;
        const TComputerEvent event = Computer.Answer(Found(At(k + 1, k % 2 == 0 ? 1 : 9), 0.01));
        ASSERT_EQ(event, k == 5 ? TComputerEvent::Resigned : TComputerEvent::Played) << k;
        Computer.GameChanged(true);
    }
    EXPECT_EQ(Computer.Resigner(), TStone::Black);
}

TEST_F(ComputerGameTest, TwoPassesMarkTheDeadAndCountWritesTheResult) {
    // Black owns the three columns on the left, White the four on the right; a white stone
    // lies in atari in Black's side.
    Set({"...XO....", ".X.XO....", "XO.XO....", ".X.XO....", "...XO....", "...XO....", "...XO....",
         "...XO....", "...XO...."});
    Computer.PlayoutBudget = 4000;
    ASSERT_TRUE(Computer.Pass());
    Computer.GameChanged(true);
    ASSERT_TRUE(Computer.Pass());
    Computer.GameChanged(true);
    ASSERT_TRUE(Computer.Counting());
    EXPECT_EQ(Computer.Purpose(), TPurpose::Count);
    EXPECT_EQ(Computer.Count(), TCountResult::NotNow); // the estimate is not done
    EXPECT_FALSE(Computer.ToggleMark(At(4, 1)));
    ASSERT_EQ(Wait(), TComputerEvent::Marked);
    EXPECT_TRUE(Computer.Marks().IsDead(At(2, 3)));
    EXPECT_FALSE(Computer.Marks().IsDead(At(4, 5)));
    EXPECT_TRUE(Computer.ToggleMark(At(4, 1))); // the black wall dead, then alive again
    EXPECT_TRUE(Computer.Marks().IsDead(At(4, 9)));
    EXPECT_TRUE(Computer.ToggleMark(At(4, 9)));
    const std::int32_t before = Session.Board->Current;
    ASSERT_EQ(Computer.Count(), TCountResult::Counted);
    EXPECT_FALSE(Computer.Counting());
    EXPECT_EQ(Session.Board->Current, before + 1);
    EXPECT_EQ(Computer.Result(), "W+17.5");
    Computer.GameChanged(false);
    EXPECT_TRUE(Computer.Result().empty());
}

// Veltane's own terms count territory: after the player's pass a stone in its own area would
// cost the computer a point, and it passes on the won count instead.
TEST_F(ComputerGameTest, AfterThePlayersPassItPassesOnAWonCount) {
    Set({"...XO....", "...XO....", "...XO....", "...XO....", "...XO....", "...XO....", "...XO....",
         "...XO....", "...XO...."});
    ASSERT_EQ(Session.Notes.Terms.Count, TCountRule::Territory);
    Computer.PlayoutBudget = 2000;
    Computer.ChoiceChanged(TComputerPlays::White);
    ASSERT_TRUE(Computer.Pass());
    Computer.GameChanged(true);
    ASSERT_EQ(Wait(), TComputerEvent::Played);
    EXPECT_TRUE(Session.Board->IsPass(Session.Board->Current));
    Computer.GameChanged(true);
    EXPECT_TRUE(Computer.Counting());
}

TEST_F(ComputerGameTest, OwnershipShownEstimatesOnceAndAfterEveryChange) {
    Play(5, 5);
    EXPECT_FALSE(Computer.Thinking());
    Computer.OwnershipChanged(true);
    ASSERT_EQ(Computer.Purpose(), TPurpose::Estimate);
    ASSERT_EQ(Wait(), TComputerEvent::Estimated);
    EXPECT_EQ(Computer.Ownership().size(), static_cast<std::size_t>(Session.Board->PointCount));
    Computer.OwnershipChanged(true); // known already
    EXPECT_FALSE(Computer.Thinking());
    Computer.GameChanged(false);
    EXPECT_TRUE(Computer.Ownership().empty());
    EXPECT_EQ(Computer.Purpose(), TPurpose::Estimate);
    Computer.Stop();
}

TEST_F(ComputerGameTest, UndoAndRedoWalkInPairsWhileTheComputerPlaysOneColour) {
    Play(5, 5);
    Play(3, 3);
    Play(7, 7); // Black to move at 0 and 2, White at 1 and 3
    ASSERT_EQ(Session.Board->Current, 3);
    struct Case {
        TComputerPlays Plays;
        bool Back;
        std::int32_t From, To;
    };
    // Each step ends with the player to move, except where the line runs out.
    const Case cases[] = {
        {TComputerPlays::White, true, 3, 2},  // the player's move, not answered yet
        {TComputerPlays::White, true, 2, 0},  // the answer and the move before it
        {TComputerPlays::White, false, 0, 2}, // the move and its answer
        {TComputerPlays::Black, true, 2, 1},
        {TComputerPlays::Black, false, 1, 3},
        {TComputerPlays::Nobody, true, 3, 2}, // one step each without the computer,
        {TComputerPlays::Nobody, false, 2, 3},
        {TComputerPlays::Both, true, 3, 2}, // and when it plays both colours
    };
    for (const Case& c : cases) {
        Computer.Stop();
        Computer.Plays = c.Plays;
        while (Session.Board->Current != c.From)
            ASSERT_TRUE(Session.Board->Current > c.From ? Session.Undo() : Session.Redo());
        ASSERT_TRUE(c.Back ? Computer.Undo() : Computer.Redo());
        EXPECT_EQ(Session.Board->Current, c.To) << static_cast<int>(c.Plays) << " " << c.From;
        Computer.GameChanged(false);
        EXPECT_EQ(Computer.Thinking(), Computer.ComputersTurn());
    }
    Computer.Stop();
}

namespace {
// The computer plays White and thinks on the player's time; Black has played at the centre
// and the computer has answered.
class ComputerGamePonderTest : public ComputerGameTest {
protected:
    void SetUp() override {
        ComputerGameTest::SetUp();
        StartPondering();
    }
    // A new game where Black has played at the centre and the computer, now pondering, has
    // answered.
    void StartPondering() {
        Computer.Stop();
        Session.StartBoard(TStone::Black);
        Computer.Plays = TComputerPlays::White;
        Computer.PonderChanged(true);
        Play(5, 5);
        ASSERT_EQ(Wait(), TComputerEvent::Played);
        Computer.GameChanged(true); // as the window does after showing the move
        ASSERT_EQ(Computer.Purpose(), TPurpose::Ponder);
    }
    void TearDown() override { Computer.Stop(); }
    // Waits until the ponder has a favourite reply of the player's, and gives it.
    std::int32_t Favourite() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            EXPECT_EQ(Computer.Poll(), TComputerEvent::Progress);
            const TSearchProgress progress = Computer.Progress();
            if (progress.Playouts > 1000 && !progress.Candidates.empty() &&
                progress.Candidates.front().Move >= 0)
                return progress.Candidates.front().Move;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return NoPoint;
    }
};
} // namespace

TEST_F(ComputerGameTest, ThinksOnlyOnItsOwnTimeUnlessPonderingIsOn) {
    EXPECT_FALSE(Computer.Ponders());
    Computer.ChoiceChanged(TComputerPlays::White);
    Play(5, 5);
    ASSERT_EQ(Wait(), TComputerEvent::Played);
    Computer.GameChanged(true);
    EXPECT_FALSE(Computer.Thinking());
    // Turned on now, it thinks on the position after its move; below the top level never.
    Computer.PonderChanged(true);
    EXPECT_EQ(Computer.Purpose(), TPurpose::Ponder);
    Computer.Level = MaxLevel - 1;
    Computer.GameChanged(false);
    EXPECT_FALSE(Computer.Thinking());
}

// The player's move during a ponder is played at once, and the computer's answer goes on from
// the ponder's subtree of that move.
TEST_F(ComputerGamePonderTest, ThePlayersMoveEndsThePonderAndTheAnswerGoesOnFromIt) {
    ASSERT_EQ(Computer.Purpose(), TPurpose::Ponder);
    EXPECT_FALSE(Computer.WaitsForComputer()); // a click is the player's
    EXPECT_FALSE(Computer.ComputersTurn());
    const std::int32_t reply = Favourite();
    ASSERT_GE(reply, 0);
    ASSERT_TRUE(Session.Board->PlayStone(reply, true));
    Session.Board->AcceptStep();
    Computer.GameChanged(true);
    EXPECT_EQ(Session.Board->Position().Colours[static_cast<std::size_t>(reply)], TStone::Black);
    EXPECT_EQ(Computer.Purpose(), TPurpose::Move);
    ASSERT_EQ(Wait(), TComputerEvent::Played);
    EXPECT_EQ(Session.Board->Current, 4);
    EXPECT_GT(Computer.Reused(), 0);
    Computer.GameChanged(true);
    EXPECT_EQ(Computer.Purpose(), TPurpose::Ponder);
}

// Whatever else changes the game or the choice ends the ponder, and none begins after it.
TEST_F(ComputerGamePonderTest, EveryOtherChangeEndsThePonder) {
    struct Case {
        const char* Change;
        std::function<void(TSession&, TComputerGame&)> Make;
    };
    const std::vector<Case> cases = {
        {"undo",
         [](TSession&, TComputerGame& C) {
             ASSERT_TRUE(C.Undo());
             C.GameChanged(false);
         }},
        {"load or new game",
         [](TSession& S, TComputerGame& C) {
             S.StartBoard(TStone::Black);
             C.GameChanged(true);
         }},
        {"the computer's colour", [](TSession&, TComputerGame& C) {
             C.ChoiceChanged(TComputerPlays::Black);
         }},
        {"pondering off", [](TSession&, TComputerGame& C) { C.PonderChanged(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Change);
        StartPondering();
        c.Make(Session, Computer);
        EXPECT_NE(Computer.Purpose(), TPurpose::Ponder);
    }
}

// With the owners shown, the estimate has the player's time first and the ponder goes on after.
TEST_F(ComputerGamePonderTest, TheEstimateComesFirst) {
    ASSERT_EQ(Computer.Purpose(), TPurpose::Ponder);
    Computer.OwnershipChanged(true);
    EXPECT_EQ(Computer.Purpose(), TPurpose::Estimate);
    ASSERT_EQ(Wait(), TComputerEvent::Estimated);
    EXPECT_FALSE(Computer.Ownership().empty());
    EXPECT_EQ(Computer.Purpose(), TPurpose::Ponder);
}

TEST_F(ComputerGameTest, WhileMarkingTheScoresAreThoseCountWillLeave) {
    Set({"..XXO.O..", ".X.XO....", "XO.XO.XO.", ".X.XOO...", "..XXO.O..", "X..XO..X.", "..XXOO...",
         ".O.XO.O..", "...XO...."});
    ASSERT_TRUE(Computer.Pass());
    Computer.GameChanged(true);
    ASSERT_TRUE(Computer.Pass());
    Computer.GameChanged(true);
    const std::int32_t ended = Session.Board->Current;
    std::uint32_t seed = 7;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Computer.Counting());
        EXPECT_FALSE(Computer.CanCount());
        ASSERT_EQ(Wait(), TComputerEvent::Marked);
        ASSERT_TRUE(Computer.CanCount());
        for (int k = 0; k < round; ++k)
            Computer.ToggleMark(static_cast<std::int32_t>(next() >> 8) % Session.Board->PointCount);
        const TScores marked = Computer.Scores();
        const std::string result = Computer.Result();
        const std::string note = Computer.ResultNote();
        ASSERT_EQ(Computer.Count(), TCountResult::Counted);
        const TScores counted = Session.Scores();
        EXPECT_EQ(marked.Territory, counted.Territory);
        EXPECT_EQ(marked.Captives, counted.Captives);
        EXPECT_EQ(marked.Difference, counted.Difference);
        EXPECT_EQ(Computer.Scores().Difference, counted.Difference);
        EXPECT_EQ(Computer.Result(), result);
        EXPECT_EQ(Computer.Result(), ResultText(counted.Difference, Session.Notes.Terms.Komi));
        EXPECT_EQ(Computer.ResultNote(), note);
        // Back to the two passes: the count begins again.
        while (Session.Board->Current > ended)
            ASSERT_TRUE(Session.Undo());
        Computer.GameChanged(true);
    }
    Computer.Stop();
}

TEST(ResultNote, SaysTheBoardsFigureAndTheKomi) {
    EXPECT_EQ(ResultNote(-11, 6.5), "White by 11 on the board, komi 6.5 for White");
    EXPECT_EQ(ResultNote(20, 6.5), "Black by 20 on the board, komi 6.5 for White");
    EXPECT_EQ(ResultNote(0, 0), "Even on the board, komi 0 for White");
}

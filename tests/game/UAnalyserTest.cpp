// The analysis of a position on its own thread: the move it puts first is the computer's own
// choice, superko's forbidden moves never show, and no stop, restart or change of board leaves
// a search running.
#include "game/UAnalyser.h"

#include "game/UComputerGame.h"
#include "shapes/UKinds.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;

// Waits for the analysis to end its budget; false after a minute.
bool WaitForEnd(const TAnalyser& Analyser) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (Analyser.Running())
        if (std::chrono::steady_clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

// Waits until the figures show playouts.
bool WaitForPlayouts(const TAnalyser& Analyser) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (Analyser.Latest().Playouts == 0)
        if (std::chrono::steady_clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

// With the computer's budget and seed, the best candidate is the move it plays, on a flat
// board and on a solid one.
TEST(Analyser, BestCandidateIsTheMoveTheComputerPlays) {
    struct Case {
        TKind Kind;
        TBoardSize Size;
    };
    for (const Case& c : {Case{KindNormal, {9, 9, 6, 5}}, Case{KindFaceCube, {9, 9, 4, 5}},
                          Case{KindMoebius, {9, 7, 6, 5}}}) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        TSession session;
        ASSERT_TRUE(session.MakeBoard(c.Kind, c.Size));
        session.StartBoard(TStone::Black);
        for (const std::int32_t p : {5, 20, 33})
            ASSERT_EQ(session.Play({session.ToMove(), p, true}), TRefusal::None);

        TAnalyser analyser;
        analyser.Settings.Threads = 1;
        analyser.Settings.Playouts = 1500;
        analyser.Settings.Seed = 4;
        const std::uint64_t id = analyser.Start(*session.Board, session.Notes.Terms);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(WaitForEnd(analyser));
        const TAnalysis figures = analyser.Latest();
        EXPECT_EQ(figures.Position, id);
        EXPECT_FALSE(figures.Running);
        EXPECT_EQ(figures.ToMove, TStone::White);
        EXPECT_EQ(figures.Playouts, 1500);
        ASSERT_FALSE(figures.Candidates.empty());
        EXPECT_EQ(figures.WinRate, figures.Candidates[0].WinRate);

        TComputerGame computer(session);
        computer.PlayoutBudget = 1500;
        computer.Seed = 4;
        computer.ChoiceChanged(TComputerPlays::White);
        const auto end = std::chrono::steady_clock::now() + 60s;
        TComputerEvent event = TComputerEvent::Progress;
        while (event == TComputerEvent::Progress && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1ms);
            event = computer.Poll();
        }
        ASSERT_EQ(event, TComputerEvent::Played);
        EXPECT_EQ(session.Board->StepAt(session.Board->Current).Point,
                  figures.Candidates[0].Move);
    }
}

TEST(Analyser, UnderSuperkoTheRetakeIsNoCandidate) {
    for (const TRepetitionRule rule : {TRepetitionRule::Basic, TRepetitionRule::Superko}) {
        const auto board = KoTakenAndBothPassed(rule);
        ASSERT_EQ(board->Current, 4);
        TAnalyser analyser;
        analyser.Settings.Threads = 2;
        analyser.Settings.Playouts = 3000;
        ASSERT_NE(analyser.Start(*board, TGameTerms{}), 0u);
        ASSERT_TRUE(WaitForEnd(analyser));
        bool retake = false;
        for (const TCandidate& c : analyser.Latest().Candidates)
            retake |= c.Move == board->At(1, 1);
        EXPECT_EQ(retake, rule == TRepetitionRule::Basic);
    }
}

// Starts and stops in quick succession, on boards that go away at once after the start:
// after every Stop nothing searches and the figures stand still; after every Start the figures
// are the new position's.
TEST(Analyser, StopRestartAndAnotherBoardNeverLeaveASearchRunning) {
    TAnalyser analyser;
    analyser.Settings.Threads = 3;
    analyser.Settings.RefreshSeconds = 0.005;
    std::uint64_t last = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const TKind kind = round % 3 == 0 ? KindTorus : round % 3 == 1 ? KindNormal : KindSphere;
        auto board = NewBoardOfKind(kind, {9 + round % 4, 9, 6, 5});
        board->NewGame(round % 2 == 0 ? TStone::Black : TStone::White);
        for (std::int32_t k = 0; k < round; ++k)
            board->PlayStone(k * 7 % board->PointCount, true);
        const std::uint64_t id = analyser.Start(*board, TGameTerms{});
        board.reset(); // copied: the search never reads it again
        ASSERT_GT(id, last);
        last = id;
        EXPECT_TRUE(analyser.Running());
        EXPECT_EQ(analyser.Latest().Position, id);
        if (round % 4 == 3)
            continue; // the next Start stops this one
        ASSERT_TRUE(WaitForPlayouts(analyser));
        EXPECT_TRUE(analyser.Latest().Running);
        if (round % 2 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(round));
        analyser.Stop();
        EXPECT_FALSE(analyser.Running());
        const TAnalysis stopped = analyser.Latest();
        EXPECT_FALSE(stopped.Running);
        EXPECT_EQ(stopped.Position, id);
        std::this_thread::sleep_for(10ms);
        EXPECT_EQ(analyser.Latest().Playouts, stopped.Playouts);
    }
    // Kill mode has no side to move: nothing starts.
    auto board = NewBoardOfKind(KindNormal, {9, 9, 6, 5});
    board->NewGame(TStone::Empty);
    EXPECT_EQ(analyser.Start(*board, TGameTerms{}), 0u);
    EXPECT_FALSE(analyser.Running());
    EXPECT_FALSE(analyser.Latest().Running);
}
} // namespace

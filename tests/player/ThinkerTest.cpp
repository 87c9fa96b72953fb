/*
 * Runs real searches through TThinker and polls for what they bring back. An answer carries the
 * position number given to its Start, which tells one search's result from another's. Stop, Hurry
 * and a second Start are tried on searches set to last ten minutes, so a return or an answer
 * within seconds shows that the call cut the search short.
 */
#include "player/UThinker.h"

#include "shapes/UKinds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using TClock = std::chrono::steady_clock;

std::unique_ptr<TBoard> StartedBoard(TKind Kind) {
    auto board = NewBoardOfKind(Kind, {9, 9, 4, 2});
    board->NewGame(TStone::Black);
    return board;
}

// Polls as the window's timer does, until the answer comes or the time is up.
std::optional<TAnswer> WaitForAnswer(TThinker& Thinker, double Seconds) {
    // A lost answer cannot hang a test: once Seconds have passed the result is empty and the
    // caller's ASSERT_TRUE fails.
    const auto end = TClock::now() + std::chrono::duration<double>(Seconds);
    while (TClock::now() < end) {
        if (auto answer = Thinker.TakeAnswer())
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}
} // namespace

TEST(Thinker, AnswersTheCopiedPositionWithALegalMove) {
    for (TKind kind : {KindNormal, KindTorus, KindFaceCube, KindSphere}) {
        auto board = StartedBoard(kind);
        // This stone makes the copy testable: the live board gets a new game right after Start, so
        // a search that read it could choose point 0.
        ASSERT_TRUE(board->PlayStone(0, true));
        TThinker thinker;
        thinker.Start(*board, {1, 300, 0, 7, 100000}, 6.5, 41);
        EXPECT_TRUE(thinker.Busy());
        // The board is free for the window again at once: the search has its own copy.
        board->NewGame(TStone::White);
        const auto answer = WaitForAnswer(thinker, 30);
        ASSERT_TRUE(answer) << GeometryOf(kind).Name;
        EXPECT_EQ(answer->Position, 41u);
        EXPECT_FALSE(thinker.Busy());
        EXPECT_GE(answer->Result.Playouts, 300);
        ASSERT_GE(answer->Result.Move, 0) << GeometryOf(kind).Name;
        EXPECT_NE(answer->Result.Move, 0) << "point 0 holds a stone";
    }
}

TEST(Thinker, StopEndsALongSearchAtOnceAndDropsItsAnswer) {
    auto board = StartedBoard(KindNormal);
    TThinker thinker;
    thinker.Start(*board, {2, 0, 600, 1, 1000000}, 6.5, 1);
    // Gives the search time to get under way, so that Stop meets running threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = TClock::now();
    thinker.Stop();
    // The search would run ten minutes; a loaded machine may take a while to join the threads.
    EXPECT_LT(std::chrono::duration<double>(TClock::now() - before).count(), 2.0);
    EXPECT_FALSE(thinker.Busy());
    EXPECT_FALSE(thinker.TakeAnswer());
}

TEST(Thinker, HurryAnswersWithTheBestMoveSoFar) {
    auto board = StartedBoard(KindNormal);
    TThinker thinker;
    thinker.Start(*board, {2, 0, 600, 1, 1000000}, 6.5, 5);
    // Progress comes a few times a second.
    const auto end = TClock::now() + std::chrono::seconds(5);
    // Waits for a first reported playout, so that Hurry has a best move to return; the deadline
    // turns missing progress into a failed check.
    while (thinker.Progress().Playouts == 0 && TClock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(thinker.Progress().Playouts, 0);
    thinker.Hurry();
    const auto answer = WaitForAnswer(thinker, 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Position, 5u);
    EXPECT_GE(answer->Result.Move, 0);
}

TEST(Thinker, ANewSearchReplacesTheRunningOne) {
    auto board = StartedBoard(KindNormal);
    TThinker thinker;
    thinker.Start(*board, {2, 0, 600, 1, 1000000}, 6.5, 1);
    // If this call queued behind the first search, no answer would come in the 30 seconds waited;
    // a leftover answer of the first would carry number 1.
    thinker.Start(*board, {1, 200, 0, 1, 100000}, 6.5, 2);
    const auto answer = WaitForAnswer(thinker, 30);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Position, 2u);
}

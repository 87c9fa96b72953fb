// The review of a whole game: figures for every position, the same whatever the threads,
// a cancel that ends it at once, and the mistakes.
#include "game/UReview.h"

#include "game/USession.h"
#include "shapes/UKinds.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

bool WaitForEnd(const TReview& Review) {
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (Review.Progress().Running)
        if (std::chrono::steady_clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

// Twelve moves and a pass on a torus, the game standing in the middle of them.
std::unique_ptr<TBoard> TorusGame() {
    auto board = NewBoardOfKind(KindTorus, {9, 9, 6, 5});
    board->NewGame(TStone::Black);
    for (const std::int32_t p : {40, 41, 0, 8, 72, 80, 31, 49, NoPoint, 22, 58, 13, 67})
        EXPECT_TRUE(p == NoPoint ? board->Pass() : board->PlayStone(p, true));
    board->AcceptStep();
    for (int k = 0; k < 5; ++k)
        board->UndoStep();
    return board;
}

TEST(Review, EveryPositionGetsTheSameFiguresOnAnyNumberOfThreads) {
    auto board = TorusGame();
    std::vector<TPositionReview> first;
    for (const std::int32_t threads : {3, 1}) {
        SCOPED_TRACE(threads);
        TReview review;
        review.Settings.Playouts = 300;
        review.Settings.Threads = threads;
        review.Start(*board, TGameTerms{});
        EXPECT_EQ(board->Current, 8); // put back where it stood
        EXPECT_EQ(board->RedoLimit, 13);
        ASSERT_TRUE(WaitForEnd(review));
        EXPECT_TRUE(review.Finished());
        const TReviewProgress progress = review.Progress();
        EXPECT_EQ(progress.Total, 14);
        EXPECT_EQ(progress.Done, 14);
        EXPECT_EQ(progress.SecondsLeft, 0);
        const std::vector<TPositionReview> figures = review.Figures();
        ASSERT_EQ(figures.size(), 14u);
        for (std::size_t at = 0; at < figures.size(); ++at) {
            const TPositionReview& f = figures[at];
            SCOPED_TRACE(at);
            EXPECT_TRUE(f.Known);
            EXPECT_EQ(f.Playouts, 300);
            EXPECT_GE(f.BlackWinRate, 0.0);
            EXPECT_LE(f.BlackWinRate, 1.0);
            EXPECT_LE(std::abs(f.ScoreLead), 81 + 6.5);
            // The preferred move is one the rules allow there.
            board->Current = static_cast<std::int32_t>(at);
            if (f.Preferred != NoPoint) {
                EXPECT_EQ(board->Refusal({board->Position().ToMove, f.Preferred, true}),
                          TRefusal::None);
            }
            board->Current = 8;
        }
        if (first.empty())
            first = figures;
        else
            EXPECT_EQ(figures, first);
    }
}

TEST(Review, CancelEndsItAtOnceAndKeepsThePositionsDone) {
    auto board = NewBoardOfKind(KindNormal, {19, 19, 6, 5});
    board->NewGame(TStone::Black);
    for (std::int32_t k = 0; k < 40; ++k)
        ASSERT_TRUE(board->PlayStone(k * 37 % 361, true));
    TReview review;
    review.Settings.Playouts = 1'000'000;
    review.Settings.Threads = 2;
    review.Start(*board, TGameTerms{});
    EXPECT_TRUE(review.Progress().Running);
    std::this_thread::sleep_for(20ms);
    const auto before = std::chrono::steady_clock::now();
    review.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    const TReviewProgress progress = review.Progress();
    EXPECT_FALSE(progress.Running);
    EXPECT_FALSE(review.Finished());
    std::int32_t known = 0;
    for (const TPositionReview& f : review.Figures())
        known += f.Known;
    EXPECT_EQ(known, progress.Done);
    // A new review after the cancel starts afresh.
    review.Settings.Playouts = 50;
    review.Start(*board, TGameTerms{});
    ASSERT_TRUE(WaitForEnd(review));
    EXPECT_TRUE(review.Finished());
}

// Black, to move, should take the white pair in atari at (4, 2) and win with komi 5; Black
// plays the neutral point (4, 0) instead and White saves the pair.
//   .X.X.O.O
//   XXXXXOOO
//   XXOO.OOO
//   XXXXXOOO
//   .X.X.O.O
TEST(Review, FindsTheMoveThatLostTheGameAndTheBetterOne) {
    auto board = NewBoard<TGridGraph>(8, 5);
    board->NewGame(TStone::Black);
    SetStones(*board, {".X.X.O.O", "XXXXXOOO", "XXOO.OOO", "XXXXXOOO", ".X.X.O.O"});
    ASSERT_TRUE(board->PlayStone(board->At(4, 0), true));
    ASSERT_TRUE(board->PlayStone(board->At(4, 2), true));
    ASSERT_TRUE(board->PlayStone(board->At(4, 4), true));
    TGameTerms terms;
    terms.Komi = 5;
    terms.Count = TCountRule::Area; // the stones count as they are played
    TReview review;
    review.Settings.Playouts = 1000;
    review.Start(*board, terms);
    ASSERT_TRUE(WaitForEnd(review));
    const std::vector<TMistake> mistakes = Mistakes(*board, review.Figures());
    ASSERT_FALSE(mistakes.empty());
    EXPECT_EQ(mistakes[0].Step, 2);
    EXPECT_EQ(mistakes[0].Mover, TStone::Black);
    EXPECT_EQ(mistakes[0].Played, board->At(4, 0));
    EXPECT_EQ(mistakes[0].Better, board->At(4, 2));
    EXPECT_GT(mistakes[0].Drop, 0.5);
}

TEST(Mistakes, TheBiggestDropsOfTheMoversWinRateFirst) {
    // Steps: 1 Black stone, 2 White stone, 3 Black pass, 4 White stone, 5 Black stone.
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::Black);
    ASSERT_TRUE(board->PlayStone(12, true));
    ASSERT_TRUE(board->PlayStone(7, true));
    ASSERT_TRUE(board->Pass());
    ASSERT_TRUE(board->PlayStone(17, true));
    ASSERT_TRUE(board->PlayStone(11, true));
    board->AcceptStep();
    const auto known = [](double Black, std::int32_t Preferred) {
        TPositionReview f;
        f.Known = true;
        f.BlackWinRate = Black;
        f.Preferred = Preferred;
        return f;
    };
    // Black's rate by position: 0.6, 0.5 (Black's move lost 0.1), 0.8 (White's lost 0.3),
    // 0.4 (Black's pass lost 0.4), 0.45 (White's gained), unknown after step 5.
    const std::vector<TPositionReview> figures = {known(0.6, 1), known(0.5, 2), known(0.8, 3),
                                                  known(0.4, 4), known(0.45, 5), {}};
    struct Case {
        std::size_t Most;
        double MinDrop;
        std::vector<std::int32_t> Steps;
    };
    for (const Case& c : std::vector<Case>{{10, 0.05, {3, 2, 1}},
                                            {2, 0.05, {3, 2}},
                                            {10, 0.2, {3, 2}},
                                            {10, 0.5, {}}}) {
        const std::vector<TMistake> found = Mistakes(*board, figures, c.Most, c.MinDrop);
        std::vector<std::int32_t> steps;
        for (const TMistake& m : found)
            steps.push_back(m.Step);
        EXPECT_EQ(steps, c.Steps) << c.Most << " " << c.MinDrop;
    }
    const std::vector<TMistake> all = Mistakes(*board, figures);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Mover, TStone::Black);
    EXPECT_EQ(all[0].Played, NoPoint); // the pass
    EXPECT_EQ(all[0].Better, 3);
    EXPECT_NEAR(all[0].Drop, 0.4, 1e-9);
    EXPECT_EQ(all[1].Mover, TStone::White);
    EXPECT_EQ(all[1].Played, 7);
    EXPECT_EQ(all[1].Better, 2);
    EXPECT_NEAR(all[1].Drop, 0.3, 1e-9);
    // Fewer figures than positions: only the moves between known ones count.
    EXPECT_EQ(Mistakes(*board, {known(0.6, 1), known(0.5, 2)}).size(), 1u);
}
// A review of a Face Cube game kept in the record: reopened, the figures are there as the record
// rounds them; a move played over the line drops the figures of the line it replaced.
TEST(Review, FiguresGoIntoTheRecordAndComeBackWithIt) {
    TSession session;
    ASSERT_TRUE(session.MakeBoard(KindFaceCube, {9, 9, 3, 5}));
    session.StartBoard(TStone::Black);
    for (const std::int32_t p : {4, 13, 22, 31, 40, 49, 3, 12})
        ASSERT_EQ(session.Play({session.ToMove(), p, true}), TRefusal::None);
    TReview review;
    review.Settings.Playouts = 200;
    review.Start(*session.Board, session.Notes.Terms);
    ASSERT_TRUE(WaitForEnd(review));
    session.Notes.Review = review.Figures();
    session.Notes.Hints = 2;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("veltane-review-" + std::to_string(::getpid()) + ".sgf");
    session.Save(file, "01/02/03");

    TSession reopened;
    reopened.Load(file, KindNormal, {19, 19, 6, 5});
    std::filesystem::remove(file);
    EXPECT_EQ(reopened.Notes.Hints, 2);
    const std::vector<TPositionReview>& back = reopened.Notes.Review;
    const std::vector<TPositionReview> figures = review.Figures();
    ASSERT_EQ(back.size(), figures.size());
    for (std::size_t at = 0; at < back.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_TRUE(back[at].Known);
        EXPECT_NEAR(back[at].BlackWinRate, figures[at].BlackWinRate, 0.00051);
        EXPECT_NEAR(back[at].ScoreLead, figures[at].ScoreLead, 0.051);
        EXPECT_EQ(back[at].Preferred, figures[at].Preferred);
        EXPECT_EQ(back[at].Playouts, 200);
    }
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(reopened.Undo());
    ASSERT_EQ(reopened.Play({reopened.ToMove(), 50, true}), TRefusal::None);
    EXPECT_EQ(reopened.Notes.Review.size(), 6u); // positions 0 to 5 stay; 6 is new
    reopened.StartBoard(TStone::Black);
    EXPECT_TRUE(reopened.Notes.Review.empty());
    EXPECT_EQ(reopened.Notes.Hints, 0);
}
} // namespace

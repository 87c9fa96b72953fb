// The engine's searches against the plain full-pass versions on many random boards.
#include "support/RecordingCanvas.h"
#include "support/Reference.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Stones are written straight into the current position, past the rules of play, so groups without
// a liberty can occur as well. The searches have to agree on those too.
std::unique_ptr<TGridGraph> RandomBoard(std::mt19937& random) {
    std::uniform_int_distribution<int> side(2, 24);
    auto board = NewBoard<TGridGraph>(side(random), side(random), random() % 2 == 0);
    board->NewGame(TStone::Black);
    std::discrete_distribution<int> stone({45, 30, 25}); // sparse to crowded mixes
    const double fill = std::uniform_real_distribution<double>(0.1, 0.95)(random);
    // Outcomes 0 and 2 both give stone value 1 and outcome 1 gives 2, so the weights 45, 30 and 25
    // split the stones about 70 to 30.
    for (int p = 0; p < board->PointCount; ++p)
        if (std::uniform_real_distribution<double>(0, 1)(random) < fill)
            board->Position().Colours[static_cast<std::size_t>(p)] =
                static_cast<TStone>(1 + stone(random) % 2);
    return board;
}
} // namespace

TEST(FastSearch, RemoveGroupMatchesFullPasses) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        auto board = RandomBoard(random);
        for (int p = 0; p < board->PointCount; ++p) {
            if (board->Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty)
                continue;
            for (bool forced : {false, true}) {
                // The reference works on a copy but RemoveGroup changes the board itself. The
                // position is therefore saved first and put back at the end, so that each start
                // point and each value of forced meets the same stones.
                TPosition expected = board->Position();
                const int expectedCount = ReferenceRemoveGroup(*board, expected, p, forced);
                const TPosition saved = board->Position();
                const int count = board->RemoveGroup(p, forced);
                ASSERT_EQ(count, expectedCount) << trial << " " << p;
                ASSERT_EQ(board->Position().Colours, expected.Colours);
                ASSERT_EQ(board->Position().MoveNumbers, expected.MoveNumbers);
                ASSERT_EQ(board->Position().Captives, expected.Captives);
                board->Position() = saved;
            }
        }
    }
}

TEST(FastSearch, CountTerritoryMatchesFullPasses) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 2000; ++trial) {
        auto board = RandomBoard(random);
        TColourCounts fast, plain;
        // The board counts its own current position; the reference is handed that same position,
        // so both read the same stones.
        board->CountTerritory(fast);
        ReferenceCountTerritory(*board, board->Position(), plain);
        ASSERT_EQ(fast, plain) << trial;
    }
}

TEST(FastSearch, LinkQuantileMatchesInsertionSort) {
    std::mt19937 random(13);
    for (int trial = 0; trial < 500; ++trial) {
        auto board = RandomBoard(random);
        // Uneven pixel positions make many different link lengths, with repeats.
        for (int p = 0; p < board->PointCount; ++p) {
            board->Points[static_cast<std::size_t>(p)].ScreenX = static_cast<int>(random() % 50);
            board->Points[static_cast<std::size_t>(p)].ScreenY = static_cast<int>(random() % 50);
        }
        // The results are compared without a tolerance, so LinkQuantile must return the very value
        // the sorted list gives. The fraction 0.0 covers the low end of that list.
        for (double fraction : {0.0, 0.2, 0.5, 0.8})
            ASSERT_EQ(board->LinkQuantile(fraction), ReferenceLinkQuantile(*board, fraction))
                << trial << " " << fraction;
    }
}

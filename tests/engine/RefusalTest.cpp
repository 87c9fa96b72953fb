// The question "would this stone be played, and if not why" against PlayStone itself.
#include "support/Reference.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <random>

namespace {
using TRows = std::vector<std::string>;

// Why a stone on an empty point is refused, found the plain way on a copy.
TRefusal ReferenceReason(const TBoard& Board, std::int32_t P) {
    // The trial is a copy, so trying the stone and removing groups leaves the board as it was for
    // the real call.
    TPosition trial = Board.Position();
    const TStone mover = trial.ToMove;
    trial.Colours[static_cast<std::size_t>(P)] = mover;
    bool captured = false;
    const TBoardPoint& point = Board.Points[static_cast<std::size_t>(P)];
    for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
        const std::int32_t n = point.Neighbours[static_cast<std::size_t>(k)];
        // Removing a group empties its points in the trial, so a second neighbour from the same
        // group no longer matches and is not counted again.
        if (trial.Colours[static_cast<std::size_t>(n)] == Opponent(mover) &&
            ReferenceRemoveGroup(Board, trial, n, false) > 0)
            captured = true;
    }
    // A capture frees a point beside the new stone, so that stone cannot be suicide. What is
    // neither occupied nor suicide is called a repetition by elimination, even when the move is
    // legal, so the result means something just for a move that was refused. A full history is not
    // considered; 400 actions a game do not reach it.
    return captured || ReferenceRemoveGroup(Board, trial, P, false) == 0 ? TRefusal::Repetition
                                                                         : TRefusal::Suicide;
}
} // namespace

TEST(Refusal, AnswersAsPlayStoneOnRandomGames) {
    std::mt19937 random(29);
    int refusedEmpty = 0;
    for (int game = 0; game < 60; ++game) {
        auto board = NewBoard<TGridGraph>(2 + game % 5, 2 + game / 5 % 4, game % 3 == 1);
        board->NewGame(TStone::Black);
        for (int action = 0; action < 400; ++action) {
            if (random() % 12 == 0 && board->Current > 0) {
                --board->Current; // Undo
                continue;
            }
            // Changing the side at random lets one colour move several times running, which
            // alternating play would not give.
            if (random() % 15 == 0)
                board->Position().ToMove = random() % 2 ? TStone::Black : TStone::White;
            const auto p = static_cast<std::int32_t>(random() % board->PointCount);
            const bool alternate = random() % 4 != 0;
            const bool occupied =
                board->Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty;
            // The expected reason is worked out before PlayStone, which changes the position it
            // depends on.
            const TRefusal expected = occupied ? TRefusal::Occupied : ReferenceReason(*board, p);
            const TRefusal answer = board->Refusal(p, alternate);
            const int before = board->Current;
            const bool played = board->PlayStone(p, alternate);
            ASSERT_EQ(answer == TRefusal::None, played) << game << " " << action;
            if (!played) {
                // The reason is compared after a refusal alone, because ReferenceReason also says
                // Repetition for legal moves.
                ASSERT_EQ(answer, expected) << game << " " << action;
                refusedEmpty += occupied ? 0 : 1;
            } else {
                // PlayStone is called directly here, so the test ends the redo line itself, as
                // Play does for an accepted move.
                board->RedoLimit = board->Current;
            }
            ASSERT_EQ(board->Current, before + (played ? 1 : 0));
        }
    }
    // The games must have met suicides and repetitions, not only occupied points.
    EXPECT_GT(refusedEmpty, 100);
}

TEST(Refusal, NamesEachReasonAndChangesNothing) {
    struct Case {
        const char* Name;
        TRows Rows;
        int C, R;
        TRefusal Expected;
    };
    // In the third case Black at (0, 0) has no empty neighbour, but the white stones at (1, 0) and
    // (0, 1) each had that point as their last liberty. Both are taken, so the move stands.
    const std::vector<Case> cases = {
        {"occupied", {"X..", "...", "..."}, 0, 0, TRefusal::Occupied},
        {"suicide", {".O.", "O..", "..."}, 0, 0, TRefusal::Suicide},
        {"capture beats suicide", {".OX", "OX.", "X.."}, 0, 0, TRefusal::None},
        {"open point", {"...", "...", "..."}, 1, 1, TRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto board = NewBoard<TGridGraph>(3, 3);
        board->NewGame(TStone::Black);
        SetStones(*board, c.Rows);
        const std::int32_t current = board->Current;
        EXPECT_EQ(board->Refusal(board->At(c.C, c.R), true), c.Expected);
        EXPECT_EQ(Diagram(*board), c.Rows);
        EXPECT_EQ(board->Current, current);
    }
}

TEST(Refusal, KoRetakeIsARepetitionUntilPlayElsewhere) {
    auto board = NewBoard<TGridGraph>(6, 4);
    board->NewGame(TStone::Black);
    SetStones(*board, {".XO...", "XO.O..", ".XO...", "......"});
    ASSERT_TRUE(board->PlayStone(board->At(2, 1), true)); // Black takes the ko
    // White would restore the diagram's stones with Black to move, exactly the position before the
    // capture.
    EXPECT_EQ(board->Refusal(board->At(1, 1), true), TRefusal::Repetition);
    // Without passing the move on, the side to move differs: not a repetition.
    EXPECT_EQ(board->Refusal(board->At(1, 1), false), TRefusal::None);
    // White plays (5, 3) and Black (4, 3), which gives the turn back to White. The retake then
    // leaves two stones the earlier position lacked, so it repeats nothing.
    ASSERT_TRUE(board->PlayStone(board->At(5, 3), true));
    ASSERT_TRUE(board->PlayStone(board->At(4, 3), true));
    EXPECT_EQ(board->Refusal(board->At(1, 1), true), TRefusal::None);
}

TEST(Refusal, FullHistoryIsNamed) {
    auto board = NewBoard<TGridGraph>(3, 3);
    board->NewGame(TStone::Black);
    // The end of the history is reached by setting Current instead of playing thousands of moves.
    // The position there must be created by hand, because Refusal reads the current one.
    board->Current = MaxHistory;
    board->History[MaxHistory] = std::make_unique<TPosition>(board->PointCount);
    board->History[MaxHistory]->ToMove = TStone::Black;
    EXPECT_EQ(board->Refusal(0, true), TRefusal::HistoryFull);
    EXPECT_FALSE(board->PlayStone(0, true));
}

// Long random games on small graphs: the invariants hold after every action.
#include "support/Invariants.h"
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <random>

TEST(RandomPlay, InvariantsHoldAfterEveryAction) {
    std::mt19937 random(17);
    for (int game = 0; game < 40; ++game) {
        // The 40 games give 40 different sizes, from 2 to 8 columns and 2 to 7 rows: game 39 has 2
        // + 4 = 6 columns and 2 + 5 = 7 rows. Odd games set the third argument.
        auto board = NewBoard<TGridGraph>(2 + game % 7, 2 + game / 7 % 6, game % 2 == 1);
        board->NewGame(TStone::Black);
        TRecordingImage image(120, 90);
        // Click is given pixels, so the points need their screen positions before the first
        // action. One drawing is enough, as the image keeps its size.
        board->Draw(image, false, false, false);
        for (int action = 0; action < 600; ++action) {
            const int p = static_cast<int>(random() % static_cast<unsigned>(board->PointCount));
            const TBoardPoint& point = board->Points[static_cast<std::size_t>(p)];
            switch (random() % 10) {
            case 0: // Undo
                board->PopPosition();
                break;
            case 1: // Redo
                if (board->Current < board->RedoLimit)
                    ++board->Current;
                break;
            case 2: // the player choice
                board->Position().ToMove = static_cast<TStone>(random() % 3);
                break;
            default: {
                const bool kill = board->Position().ToMove == TStone::Empty;
                const int before = board->Current;
                board->Click(image, point.ScreenX, point.ScreenY, random() % 4 != 0);
                // A refused click leaves Current alone and a kill adds no stone, so this check
                // runs just after a stone was played.
                if (!kill && board->Current != before) {
                    ASSERT_EQ(CheckEveryGroupBreathes(*board), "") << game << " " << action;
                }
            }
            }
            ASSERT_EQ(CheckInvariants(*board), "") << game << " " << action;
        }
    }
}

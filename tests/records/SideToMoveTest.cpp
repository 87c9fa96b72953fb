// Setup stays setup and the side to move survives a save and a load: moves that keep the
// turn, setup of one stone, and a side to move the record names.
#include "RecordsTestSupport.h"
#include "records/USGF.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Reads records into boards, writes them back and reads the result again, and requires steps, side
// to move and text to survive. The first test starts from fixed records whose steps are known, the
// second from random games played on a board. Both go through GameText and ReadGame, and the one
// fixed date keeps two texts of the same game comparable.
constexpr TStone B = TStone::Black;
constexpr TStone W = TStone::White;
const std::string Date = "01/02/03";

TEST(SideToMove, ARecordsSetupAndSideComeBackAsTheyWere) {
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<TAction> Steps;
        TStone ToMove;
        const char* Written; // in the record written back
    };
    // The closing bracket in a Written text pins the end of the record: nothing, not even a side
    // to move, may follow AddBlack[cc]. In the fourth case PL[B] hands the turn back to Black
    // without adding a step, so one stone is all that is expected.
    const Case cases[] = {
        {"one setup stone", "(;SZ[9];AB[cc])", {TAction::Setup}, B, "AddBlack[cc])"},
        {"one white setup stone", "(;SZ[9];AW[cc])", {TAction::Setup}, B, "AddWhite[cc])"},
        {"handicap, then White", "(;SZ[9]AB[cc][gg]PL[W])", {TAction::Setup}, W, "PLayer[W]"},
        {"a move that keeps the turn", "(;SZ[9];B[cc];PL[B])", {TAction::Stone}, B, "PLayer[B]"},
        {"moves only", "(;SZ[9];B[cc];W[dd])", {TAction::Stone, TAction::Stone}, B, "White[dd])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto board = StartedSquare(9, 9);
        ReadGame(*board, c.Text);
        const std::string written = GameText(*board, Date);
        EXPECT_NE(written.find(c.Written), std::string::npos) << written;
        auto again = StartedSquare(9, 9);
        ReadGame(*again, written);
        for (TBoard* read : {static_cast<TBoard*>(board.get()), static_cast<TBoard*>(again.get())}) {
            // Steps count from 1 and RedoLimit is the number of the last, so a PL that turned into
            // a step of its own would show here.
            ASSERT_EQ(read->RedoLimit, static_cast<int>(c.Steps.size()));
            for (std::size_t i = 0; i < c.Steps.size(); ++i)
                EXPECT_EQ(read->StepAt(static_cast<std::int32_t>(i) + 1).Action, c.Steps[i]);
            EXPECT_EQ(read->Position().ToMove, c.ToMove);
        }
        EXPECT_EQ(GameText(*again, Date), written);
    }
}

// Random games of clicks, Shift-clicks, passes and setup of one to three stones.
TEST(SideToMove, SurvivesSaveAndLoadOfRandomGames) {
    std::mt19937 random(6);
    // Of 84000 actions about one in ten is of this kind, so the bound at the end leaves ample room
    // for refused moves.
    int kept = 0;
    for (int game = 0; game < 2100; ++game) {
        const int side = 5 + game % 9;
        auto board = StartedSquare(side, side);
        // Points are drawn without a look at the board, so a call may well be refused; only
        // accepted steps reach the comparison.
        std::uniform_int_distribution<int> point(0, board->PointCount - 1), kind(0, 9);
        for (int action = 0; action < 40; ++action) {
            const TStone colour = board->Position().ToMove;
            switch (kind(random)) {
            case 0:
                board->Play({colour, NoPoint, true});
                break;
            case 1:
                kept += board->Play({colour, point(random), false}) == TRefusal::None;
                break;
            case 2:
            case 3: {
                std::vector<TSetupStone> stones;
                for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k)
                    stones.push_back({point(random), random() % 2 == 0 ? B : W});
                board->PlaceStones(stones);
                break;
            }
            default:
                board->Play({colour, point(random), true});
            }
        }
        const std::string written = GameText(*board, Date);
        auto again = StartedSquare(side, side);
        ReadGame(*again, written);
        ASSERT_EQ(again->RedoLimit, board->RedoLimit) << written;
        for (std::int32_t i = 1; i <= board->RedoLimit; ++i) {
            ASSERT_EQ(again->StepAt(i).Action, board->StepAt(i).Action) << written << " at " << i;
            ASSERT_EQ(again->History[static_cast<std::size_t>(i)]->Colours,
                      board->History[static_cast<std::size_t>(i)]->Colours)
                << written << " at " << i;
        }
        ASSERT_EQ(again->Position().ToMove, board->Position().ToMove) << written;
        EXPECT_EQ(GameText(*again, Date), written);
    }
    EXPECT_GT(kept, 1000); // moves that keep the turn are well tried
}

} // namespace

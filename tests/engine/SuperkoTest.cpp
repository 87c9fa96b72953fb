// Positional superko through the one way to play: no earlier position's stones may return,
// found by the position hashes and proved against comparing every earlier position.
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <random>

namespace {
using TRows = std::vector<std::string>;
constexpr TStone B = TStone::Black;
constexpr TStone W = TStone::White;

std::uint64_t HashOfStones(const TBoard& Board) {
    std::uint64_t hash = 0;
    for (std::int32_t p = 0; p < Board.PointCount; ++p)
        if (const TStone s = Board.Position().Colours[static_cast<std::size_t>(p)];
            s != TStone::Empty)
            hash ^= StoneKey(p, s);
    return hash;
}

// The straightforward rule: the stones of the current position stood in an earlier one.
bool StoodEarlier(const TBoard& Board) {
    const TPosition& now = Board.Position();
    for (std::int32_t i = 0; i < Board.Current; ++i) {
        const TPosition& earlier = *Board.History[static_cast<std::size_t>(i)];
        if (std::equal(now.Colours.begin(), now.Colours.begin() + Board.PointCount,
                       earlier.Colours.begin()))
            return true;
    }
    return false;
}
} // namespace

TEST(Superko, TheKoMayBeRetakenAfterTwoPassesOnlyUnderTheBasicRule) {
    // . X O .    Black takes the white stone at (1, 1) by playing at (2, 1); both pass;
    // X O . O    White's retake brings back the stones of the position before Black's take.
    // . X O .
    const TRows ko = {".XO.", "XO.O", ".XO."};
    for (const TRepetitionRule rule : {TRepetitionRule::Basic, TRepetitionRule::Superko}) {
        auto board = NewBoard<TGridGraph>(4, 3);
        board->NewGame(B);
        board->Repetition = rule;
        SetStones(*board, ko);
        ASSERT_EQ(board->Play({B, board->At(2, 1), true}), TRefusal::None);
        EXPECT_EQ(board->Refusal({W, board->At(1, 1), true}), TRefusal::Repetition);
        ASSERT_EQ(board->Play({W, NoPoint, true}), TRefusal::None);
        ASSERT_EQ(board->Play({B, NoPoint, true}), TRefusal::None);
        const TRefusal expected =
            rule == TRepetitionRule::Superko ? TRefusal::Repetition : TRefusal::None;
        const TMove retake{W, board->At(1, 1), true};
        EXPECT_EQ(board->Refusal(retake), expected);
        const std::int32_t current = board->Current;
        EXPECT_EQ(board->Play(retake), expected);
        EXPECT_EQ(board->Current, current + (expected == TRefusal::None ? 1 : 0));
        if (expected != TRefusal::None) {
            EXPECT_EQ(Diagram(*board), (TRows{".XO.", "X.XO", ".XO."}));
        }
    }
}

TEST(Superko, HashesFindExactlyTheRepeatsOfEveryEarlierPosition) {
    std::mt19937 random(2024);
    int repeats = 0;
    for (int game = 0; game < 120; ++game) {
        auto board = NewBoard<TGridGraph>(3 + game % 2, 3 + game % 3 / 2, game % 3 == 0);
        board->NewGame(B);
        board->Repetition = TRepetitionRule::Superko;
        for (int move = 0; move < 300; ++move) {
            const TStone mover = board->Position().ToMove;
            const std::int32_t p =
                std::uniform_int_distribution<std::int32_t>(-1, board->PointCount - 1)(random);
            const TMove trial{mover, p < 0 ? NoPoint : p, true};
            const TRefusal superko = board->Refusal(trial);
            // The same move under the basic rule, judged the straightforward way.
            board->Repetition = TRepetitionRule::Basic;
            const TRefusal basic = board->Play(trial);
            TRefusal expected = basic;
            if (basic == TRefusal::None) {
                if (p >= 0 && StoodEarlier(*board))
                    expected = TRefusal::Repetition;
                board->UndoStep();
                board->AcceptStep();
            }
            board->Repetition = TRepetitionRule::Superko;
            ASSERT_EQ(superko, expected) << "game " << game << " move " << move;
            ASSERT_EQ(board->Play(trial), expected) << "game " << game << " move " << move;
            repeats += basic == TRefusal::None && expected == TRefusal::Repetition;
            ASSERT_EQ(board->Position().Hash, HashOfStones(*board));
        }
    }
    EXPECT_GT(repeats, 20); // the games did meet repeats the basic rule allows
}

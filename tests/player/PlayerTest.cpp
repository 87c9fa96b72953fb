// The search: the same game from the same seed, the obvious tactics, the end of the game,
// ownership and dead stones, and stopping on request.
#include "game/UGeometry.h"
#include "player/UPlayer.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
// A grid with a position from a diagram, and a player set to it.
struct TDiagram {
    std::unique_ptr<TGridGraph> Board;
    std::unique_ptr<TPlayer> Player;

    TDiagram(const std::vector<std::string>& Rows, TStone ToMove) {
        Board =
            NewBoard<TGridGraph>(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
        Board->NewGame(ToMove);
        SetStones(*Board, Rows);
        Player = std::make_unique<TPlayer>(*Board);
        Player->SetPosition(*Board);
    }
    std::int32_t At(int Column, int Row) const { return Board->At(Column, Row); }
};

TSearchLimits Playouts(std::int64_t Count, std::int32_t Threads = 1, std::uint64_t Seed = 1) {
    TSearchLimits limits;
    limits.Playouts = Count;
    limits.Threads = Threads;
    limits.Seed = Seed;
    return limits;
}

TEST(PlayerSearch, OneThreadAndOneSeedGiveTheSameSearch) {
    auto board = NewBoardOfKind(KindNormal, {9, 9, 6, 5});
    board->NewGame(TStone::Black);
    for (const std::int32_t p : {40, 41, 30, 50})
        ASSERT_TRUE(board->PlayStone(p, true));
    TPlayer player(*board);
    player.SetPosition(*board);
    const TSearchResult a = player.Search(Playouts(2000, 1, 7));
    const TSearchResult b = player.Search(Playouts(2000, 1, 7));
    EXPECT_EQ(a.Move, b.Move);
    EXPECT_EQ(a.WinRate, b.WinRate);
    EXPECT_EQ(a.Ownership, b.Ownership);
    EXPECT_EQ(a.Playouts, 2000);
    // Another seed plays other games.
    const TSearchResult c = player.Search(Playouts(2000, 1, 8));
    EXPECT_NE(a.Ownership, c.Ownership);
}

// A white block of nine with one liberty left, at the right of its fourth row, where it would
// join a free white stone.
const std::vector<std::string> BlockInAtari = {
    "XXXXX....", //
    "XOOOX....", //
    "XOOOX....", //
    "XOOO.O...", //
    "XXXX.....", //
    ".........", //
    ".........", //
    ".........", //
    ".........", //
};

TEST(PlayerSearch, CapturesTheBlockInAtari) {
    TDiagram d(BlockInAtari, TStone::Black);
    d.Player->Komi = 0.5;
    const TSearchResult r = d.Player->Search(Playouts(2000));
    EXPECT_EQ(r.Move, d.At(4, 3));
    EXPECT_GT(r.WinRate, 0.8);
}

TEST(PlayerSearch, SavesItsOwnBlockInAtari) {
    TDiagram d(BlockInAtari, TStone::White);
    d.Player->Komi = 0.5;
    const TSearchResult r = d.Player->Search(Playouts(2000));
    EXPECT_EQ(r.Move, d.At(4, 3));
}

} // namespace

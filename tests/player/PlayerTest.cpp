// The search: the same game from the same seed, the obvious tactics, the end of the game,
// ownership and dead stones, and stopping on request.
#include "player/UPlayer.h"
#include "shapes/UKinds.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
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

std::vector<TStone> ColoursOf(const TBoard& Board) {
    const auto& c = Board.Position().Colours;
    return {c.begin(), c.begin() + Board.PointCount};
}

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
    const TSearchResult a = player.Search(Playouts(1000, 1, 7));
    const TSearchResult b = player.Search(Playouts(1000, 1, 7));
    EXPECT_EQ(a.Move, b.Move);
    EXPECT_EQ(a.WinRate, b.WinRate);
    EXPECT_EQ(a.Ownership, b.Ownership);
    EXPECT_EQ(a.Playouts, 1000);
    // Another seed plays other games.
    const TSearchResult c = player.Search(Playouts(1000, 1, 8));
    EXPECT_NE(a.Ownership, c.Ownership);
}

// Both sides alive with two eyes each; a white pair inside Black's wall has one liberty left,
// at (4, 2), where it would join White's group. Taking it or saving it swings six points; the
// two neutral points on the edges are worth one. With komi 5 the pair decides the game.
const std::vector<std::string> BlockInAtari = {
    ".X.X.O.O", //
    "XXXXXOOO", //
    "XXOO.OOO", //
    "XXXXXOOO", //
    ".X.X.O.O", //
};

TEST(PlayerSearch, CapturesTheBlockInAtari) {
    TDiagram d(BlockInAtari, TStone::Black);
    d.Player->Komi = 5;
    const TSearchResult r = d.Player->Search(Playouts(1000));
    EXPECT_EQ(r.Move, d.At(4, 2));
    EXPECT_GT(r.WinRate, 0.8);
}

TEST(PlayerSearch, SavesItsOwnBlockInAtari) {
    TDiagram d(BlockInAtari, TStone::White);
    d.Player->Komi = 5;
    const TSearchResult r = d.Player->Search(Playouts(1000));
    EXPECT_EQ(r.Move, d.At(4, 2));
    EXPECT_GT(r.WinRate, 0.8);
}

// Every empty point an eye, but one neutral point at the top between the two walls.
const std::vector<std::string> SettledGame = {
    ".X.X.O.O", //
    "XXXXOOOO", //
    ".X.XO.O.", //
};

TEST(PlayerEnd, PassesWhenNothingIsLeftToPlay) {
    std::vector<std::string> rows = SettledGame;
    rows[0][4] = 'X';
    TDiagram d(rows, TStone::Black);
    EXPECT_EQ(d.Player->Search(Playouts(300)).Move, NoPoint);
}

TEST(PlayerEnd, PassesAfterTheOpponentWhenThatWins) {
    TDiagram d(SettledGame, TStone::Black);
    d.Player->Komi = 0.5;
    d.Player->SetPosition(ColoursOf(*d.Board), {}, TStone::Black, true);
    const TSearchResult r = d.Player->Search(Playouts(1000));
    EXPECT_EQ(r.Move, NoPoint);
    EXPECT_EQ(d.Player->AreaScore(d.Player->DeadStones(r.Ownership)), 0.5);
}

TEST(PlayerEnd, TakesTheLastPointRatherThanLoseByPassing) {
    TDiagram d(SettledGame, TStone::White);
    d.Player->Komi = 0.5;
    d.Player->SetPosition(ColoursOf(*d.Board), {}, TStone::White, true);
    EXPECT_EQ(d.Player->Search(Playouts(1000)).Move, d.At(4, 0));
}

// A lone white stone inside Black's corridor at the left; the two sides' walls meet between.
const std::vector<std::string> DeadStoneInside = {
    "...XO...", //
    "...XO...", //
    "...XO...", //
    "...XO...", //
    ".O.XO...", //
    "...XO...", //
    "...XO...", //
    "...XO...", //
    "...XO...", //
};

TEST(PlayerEnd, OwnershipFindsTheDeadStone) {
    TDiagram d(DeadStoneInside, TStone::Black);
    const TSearchResult r = d.Player->Search(Playouts(3000));
    ASSERT_EQ(r.Ownership.size(), 72u);
    EXPECT_GT(r.Ownership[static_cast<std::size_t>(d.At(0, 0))], 0.5f);
    EXPECT_LT(r.Ownership[static_cast<std::size_t>(d.At(7, 8))], -0.5f);
    EXPECT_GT(r.Ownership[static_cast<std::size_t>(d.At(1, 4))], 0.5f);
    const std::vector<std::int32_t> dead = d.Player->DeadStones(r.Ownership);
    EXPECT_EQ(dead, std::vector<std::int32_t>{d.At(1, 4)});
    // 36 points each side once the stone is off; with it on, Black's corridor is nobody's.
    EXPECT_EQ(d.Player->AreaScore(dead), -6.5);
    EXPECT_EQ(d.Player->AreaScore({}), 9 - 37 - 6.5);
}

// Groups the naive count takes as alive, the empty points beside them for nobody's: a white
// pair in Black's eye space, either point it could fill putting it in atari; and the end of a
// game against GNU Go, White's lone stone in Black's wide right side, alive in some playouts,
// the count then GNU Go's, White by 2.
TEST(PlayerEnd, OwnershipFindsTheDeadGroupsTheNaiveCountCallsAlive) {
    struct TCase {
        std::vector<std::string> Rows;
        double Komi;
        std::int64_t Playouts;
        std::vector<std::pair<int, int>> Dead;
        double Score, NaiveScore;
    };
    const TCase cases[] = {
        {{
             ".X.X.XO.O", //
             "XXXXXXOOO", //
             "X.OO.XOOO", //
             "XXXXXXOOO", //
             ".X.X.XO.O", //
         },
         0.5,
         4000,
         {{2, 2}, {3, 2}},
         30 - 15 - 0.5,
         26 - 17 - 0.5},
        {{
             "...OXX...", //
             "..OOOX...", //
             ".O.OXX...", //
             "..OOX....", //
             "...OXXO..", //
             "...OOOX..", //
             "..OXXXX..", //
             "..OOX....", //
             "...OX....", //
         },
         7,
         2000,
         {{6, 4}},
         -2,
         -31},
    };
    for (const TCase& c : cases) {
        TDiagram d(c.Rows, TStone::Black);
        d.Player->Komi = c.Komi;
        const TSearchResult r = d.Player->Search(Playouts(c.Playouts));
        const std::vector<std::int32_t> dead = d.Player->DeadStones(r.Ownership);
        std::vector<std::int32_t> expected;
        for (const auto& [column, row] : c.Dead)
            expected.push_back(d.At(column, row));
        EXPECT_EQ(dead, expected) << c.Rows[0];
        EXPECT_EQ(d.Player->AreaScore(dead), c.Score) << c.Rows[0];
        EXPECT_EQ(d.Player->AreaScore({}), c.NaiveScore) << c.Rows[0];
    }
}

std::vector<float> EvenOwnership(const TDiagram& D, float Value = 0) {
    return std::vector<float>(static_cast<std::size_t>(D.Board->PointCount), Value);
}

// White's stone at (1, 1) has one liberty left; whatever the playouts said, it is taken.
TEST(PlayerEnd, AStoneInAtariIsNeverCountedAlive) {
    TDiagram d(
        {
            ".X.O.", //
            "XOXO.", //
            "...O.", //
            "...O.", //
        },
        TStone::Black);
    // Nobody's, or every stone its own colour's in every playout.
    std::vector<float> alive = EvenOwnership(d);
    for (std::int32_t p = 0; p < d.Board->PointCount; ++p) {
        const TStone c = d.Board->Position().Colours[static_cast<std::size_t>(p)];
        alive[static_cast<std::size_t>(p)] = c == TStone::Black   ? 1.0f
                                             : c == TStone::White ? -1.0f
                                                                  : 0.0f;
    }
    for (const std::vector<float>& owned : {EvenOwnership(d), alive})
        EXPECT_EQ(d.Player->DeadStones(owned), std::vector<std::int32_t>{d.At(1, 1)});
}

// Three stones in atari against each other: Black's two share (0, 0), White's one (2, 1).
// The group the playouts gave least chance is taken first, and the other side lives.
TEST(PlayerEnd, OfTwoGroupsInAtariAgainstEachOtherTheCapturerLives) {
    TDiagram d(
        {
            ".XO.", //
            "XO..", //
        },
        TStone::Black);
    std::vector<float> owned = EvenOwnership(d);
    owned[static_cast<std::size_t>(d.At(1, 1))] = 0.2f; // White's stone leans Black's
    EXPECT_EQ(d.Player->DeadStones(owned), std::vector<std::int32_t>{d.At(1, 1)});
    owned[static_cast<std::size_t>(d.At(1, 1))] = -0.2f;
    owned[static_cast<std::size_t>(d.At(1, 0))] = -0.3f; // Black's lean White's
    owned[static_cast<std::size_t>(d.At(0, 1))] = -0.3f;
    EXPECT_EQ(d.Player->DeadStones(owned), (std::vector<std::int32_t>{d.At(1, 0), d.At(0, 1)}));
}

// A seki: the two pairs share both liberties, and whoever fills one is taken. Both live, the
// shared points count for nobody, and Black, winning so, passes.
TEST(PlayerEnd, BothSidesOfASekiLive) {
    const std::vector<std::string> seki = {
        "X.O", //
        "X.O", //
    };
    TDiagram d(seki, TStone::Black);
    d.Player->Komi = -0.5;
    const TSearchResult r = d.Player->Search(Playouts(2000));
    EXPECT_EQ(r.Move, NoPoint);
    EXPECT_TRUE(d.Player->DeadStones(r.Ownership).empty());
    EXPECT_EQ(d.Player->AreaScore(d.Player->DeadStones(r.Ownership)), 0.5);
}

// After the opponent's pass a winning count alone is not enough: the search must agree.
TEST(PlayerEnd, PassesOnAWinningCountOnlyWhenTheSearchAgrees) {
    TDiagram d(SettledGame, TStone::Black);
    d.Player->Komi = 0.5;
    d.Player->SetPosition(ColoursOf(*d.Board), {}, TStone::Black, true);
    d.Player->PassWinRate = 1.01; // no search is that sure
    const TSearchResult r = d.Player->Search(Playouts(1000));
    EXPECT_EQ(r.Move, d.At(4, 0));
}

// Lost whatever it plays, the player gives up only when far behind for the board's size: a
// game lost by a few points, and on a larger board by more, is played out.
TEST(PlayerEnd, ResignsOnlyWhenFarBehindForTheBoard) {
    struct Case {
        std::int32_t Blocks; // SettledGame stacked: Black leads by 1 a block, 2 with its open point
        double Komi;
        bool Resigns;
    };
    const Case cases[] = {
        {1, 3, false}, {1, 5, false}, {1, 20, true}, // 24 points: a fifth is 4.8
        {3, 14, false}, {3, 30, true},               // 72 points: 14.4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Blocks << " blocks, komi " << c.Komi);
        std::vector<std::string> rows;
        for (std::int32_t b = 0; b < c.Blocks; ++b)
            rows.insert(rows.end(), SettledGame.begin(), SettledGame.end());
        TDiagram d(rows, TStone::Black);
        d.Player->Komi = c.Komi;
        const TSearchResult r = d.Player->Search(Playouts(2000));
        EXPECT_LT(r.WinRate, ResignLine);
        EXPECT_EQ(r.Move == ResignMove, c.Resigns);
    }
}

// Black has more stones on the board and less territory than White; both sides live.
const std::vector<std::string> BlackWall = {
    "X.XXXO.O.", //
    "XXX.XOOOO", //
    "XXXXXO.O.", //
};

// The area count gives Black 15 - 12, the territory count 2 - 4 and the prisoners: the search
// and the count of a pass judge the game by the count in force.
TEST(PlayerCount, TheSearchAndThePassJudgeByTheCountInForce) {
    struct Case {
        TCountRule Count;
        std::int32_t BlackPrisoners, WhitePrisoners; // stones of the other colour taken
        double Score;
        bool BlackWins;
    };
    const Case cases[] = {
        {TCountRule::Area, 0, 0, 2.5, true},      {TCountRule::Territory, 0, 0, -2.5, false},
        {TCountRule::Territory, 5, 0, 2.5, true}, {TCountRule::Territory, 5, 1, 1.5, true},
        {TCountRule::Area, 0, 4, 2.5, true},
    };
    for (const Case& c : cases) {
        TDiagram d(BlackWall, TStone::Black);
        d.Player->Komi = 0.5;
        d.Player->Count = c.Count;
        d.Player->Captives[TStone::White] = c.BlackPrisoners;
        d.Player->Captives[TStone::Black] = c.WhitePrisoners;
        EXPECT_EQ(d.Player->CountScore({}), c.Score);
        const TSearchResult r = d.Player->Search(Playouts(500));
        EXPECT_EQ(r.WinRate > 0.9, c.BlackWins) << r.WinRate;
        EXPECT_EQ(r.WinRate < 0.1, !c.BlackWins) << r.WinRate;
    }
}

// White's area to the right, Black's with a corner of four points to the left. By territory
// Black wins by half a point and loses it with any stone of its own: it passes where the area
// count fills its corner. Taking the count from a board, the player hears of White's pass.
TEST(PlayerCount, UnderTheTerritoryCountEveryStoneCostsAPoint) {
    const std::vector<std::string> corner = {
        "..XXXO.O.", //
        "..X.XOOOO", //
        "XXXXXO.O.", //
    };
    for (const TCountRule count : {TCountRule::Area, TCountRule::Territory}) {
        TDiagram d(corner, TStone::Black);
        d.Player->Komi = 0.5;
        d.Player->Count = count;
        const TSearchResult r = d.Player->Search(Playouts(3000));
        EXPECT_EQ(r.Move == NoPoint, count == TCountRule::Territory) << r.Move;
        // After White's pass the count decides at once.
        d.Board->Play({TStone::White, NoPoint, true});
        d.Board->Play({TStone::Black, d.At(0, 0), true});
        d.Board->Play({TStone::White, NoPoint, true});
        d.Player->SetPosition(*d.Board);
        d.Player->Count = count;
        EXPECT_EQ(d.Player->Search(Playouts(1000)).Move == NoPoint, count == TCountRule::Area);
    }
}

TEST(PlayerLimits, StopEndsTheSearchOnEveryThread) {
    auto board = NewBoardOfKind(KindNormal, {19, 19, 6, 5});
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    player.SetPosition(*board);
    for (const std::int32_t threads : {1, 4}) {
        TSearchLimits limits;
        limits.Threads = threads;
        limits.Seconds = 600;
        std::atomic<bool> stop{false};
        const auto caller = std::this_thread::get_id();
        std::int32_t reports = 0;
        const auto start = std::chrono::steady_clock::now();
        // Progress runs on the calling thread: it stops the search at its second report.
        const TSearchResult r = player.Search(limits, &stop, [&](const TSearchProgress& p) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_GT(p.Playouts, 0);
            if (++reports == 2)
                stop = true;
        });
        EXPECT_EQ(reports, 2);
        EXPECT_GT(r.Playouts, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        EXPECT_GE(r.Move, 0);
    }
    // A stop set before the search leaves it no playout at all.
    std::atomic<bool> stop{true};
    EXPECT_EQ(player.Search(Playouts(1000, 2), &stop).Playouts, 0);
}

// Two walls: Black's area 45 points, White's 36, a game of 9 points before komi.
const std::vector<std::string> BlackNinePointsAhead(9, "....XO...");

TEST(PlayerKomi, DynamicKomiMovesTowardAnEvenGame) {
    for (const TStone mover : {TStone::Black, TStone::White}) {
        TDiagram d(BlackNinePointsAhead, mover);
        d.Player->Komi = 0.5;
        d.Player->Options.DynamicKomi = true;
        const TSearchResult first = d.Player->Search(Playouts(1000));
        // Black is far ahead: the komi rises whoever is to move.
        EXPECT_GT(mover == TStone::Black ? first.WinRate : 1 - first.WinRate, 0.6);
        EXPECT_GT(d.Player->KomiShift, 0);
        double sum = 0;
        constexpr int searches = 10;
        for (int search = 0; search < searches; ++search) {
            d.Player->Search(Playouts(1000, 1, static_cast<std::uint64_t>(search + 2)));
            // Never beyond an eighth of the points from the game's komi.
            EXPECT_LE(std::fabs(d.Player->KomiShift), 10);
            sum += d.Player->Komi + d.Player->KomiShift;
        }
        // Around the 9 points the game is worth, where either side may win.
        EXPECT_GE(sum / searches, 4.5) << static_cast<int>(mover);
    }
    // Without the option the komi stays the game's.
    TDiagram d(BlackNinePointsAhead, TStone::Black);
    d.Player->Search(Playouts(1000));
    EXPECT_EQ(d.Player->KomiShift, 0);
}

TEST(PlayerLimits, ThreadsShareThePlayoutBudgetAndFindTheCapture) {
    TDiagram d(BlockInAtari, TStone::Black);
    d.Player->Komi = 5;
    const TSearchResult r = d.Player->Search(Playouts(2000, 4));
    EXPECT_EQ(r.Playouts, 2000);
    EXPECT_EQ(r.Move, d.At(4, 2));
}

TEST(PlayerLimits, NodeLimitBoundsTheTree) {
    auto board = NewBoardOfKind(KindTorus, {9, 9, 6, 5});
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    player.SetPosition(*board);
    TSearchLimits limits = Playouts(3000, 2);
    limits.MaxNodes = 500;
    const TSearchResult r = player.Search(limits);
    EXPECT_LE(r.Nodes, 500);
    EXPECT_GT(r.Nodes, 82); // the root's children at least
    EXPECT_EQ(r.Playouts, 3000);
    EXPECT_GE(r.Move, 0);
}

TEST(PlayerPosition, KnowsTheKoBanOfTheBoard) {
    // White has just taken at the left of the middle; Black may not take back at once.
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::White);
    SetStones(*board, {
                          ".....",
                          ".XO..",
                          "X.XO.",
                          ".XO..",
                          ".....",
                      });
    ASSERT_TRUE(board->PlayStone(board->At(1, 2), true)); // White takes (2, 2)
    TPlayer player(*board);
    player.SetPosition(*board);
    for (std::uint64_t seed = 1; seed <= 5; ++seed)
        EXPECT_NE(player.Search(Playouts(200, 1, seed)).Move, board->At(2, 2));
}
} // namespace

TEST(PlayerSearch, UnderSuperkoTheSearchNeverOffersAnEarlierPosition) {
    for (const TRepetitionRule rule : {TRepetitionRule::Basic, TRepetitionRule::Superko}) {
        const auto board = KoTakenAndBothPassed(rule);
        ASSERT_EQ(board->Current, 4);
        const std::int32_t retake = board->At(1, 1);
        TPlayer player(*board);
        player.SetPosition(*board);
        player.PassWinRate = 1.01; // Black's pass ends no game here: the retake is the question
        int retakes = 0;
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            const TSearchResult result = player.Search(Playouts(2000, 1, seed));
            retakes += result.Move == retake;
            if (result.Move >= 0) {
                EXPECT_NE(board->Refusal({TStone::White, result.Move, true}),
                          TRefusal::Repetition);
            }
        }
        if (rule == TRepetitionRule::Basic) {
            EXPECT_GT(retakes, 0);
        } else {
            EXPECT_EQ(retakes, 0);
        }
    }
}

namespace {
// The search goes on from the subtree of the two moves played since the last one, and only
// from that.
TEST(PlayerTree, GoesOnFromTheSubtreeOfTheMovesPlayed) {
    auto board = NewBoardOfKind(KindNormal, {9, 9, 6, 5});
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    player.SetPosition(*board);
    const TSearchResult first = player.Search(Playouts(4000));
    EXPECT_EQ(first.Reused, 0);
    ASSERT_GE(first.Move, 0);
    ASSERT_TRUE(board->PlayStone(first.Move, true));
    // The reply the search expects, which it has surely looked at.
    ASSERT_FALSE(first.Candidates.empty());
    ASSERT_GE(first.Candidates[0].Line.size(), 2u);
    const std::int32_t reply = first.Candidates[0].Line[1];
    ASSERT_GE(reply, 0);
    ASSERT_TRUE(board->PlayStone(reply, true));
    player.SetPosition(*board);
    const TSearchResult second = player.Search(Playouts(1000));
    EXPECT_GT(second.Reused, 0);
    EXPECT_EQ(second.Playouts, 1000);
    EXPECT_GE(second.Move, 0);
    EXPECT_EQ(board->Position().Colours[static_cast<std::size_t>(second.Move)], TStone::Empty);

    // The same position searched again, another position, or reuse switched off: a new tree.
    EXPECT_EQ(player.Search(Playouts(500)).Reused, 0);
    std::vector<TStone> other = player.Colours();
    for (const std::int32_t p : {0, 80})
        other[static_cast<std::size_t>(p)] = TStone::Black;
    player.SetPosition(other, {}, TStone::White);
    EXPECT_EQ(player.Search(Playouts(500)).Reused, 0);
    player.Options.ReuseTree = false;
    board->NewGame(TStone::Black);
    player.SetPosition(*board);
    player.Search(Playouts(2000));
    ASSERT_TRUE(board->PlayStone(40, true));
    ASSERT_TRUE(board->PlayStone(41, true));
    player.SetPosition(*board);
    EXPECT_EQ(player.Search(Playouts(500)).Reused, 0);
}
} // namespace

// A search on the opponent's time: after one move of the side searched, the search with the
// other side to move goes on from that move's subtree, and the next one of the first side from
// the subtree of the reply; a stone of the wrong side since is another position.
TEST(PlayerTree, GoesOnAfterOneMoveOfTheSideSearched) {
    auto board = NewBoardOfKind(KindNormal, {9, 9, 6, 5});
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    player.SetPosition(*board);
    const TSearchResult first = player.Search(Playouts(4000));
    ASSERT_GE(first.Move, 0);
    ASSERT_TRUE(board->PlayStone(first.Move, true));
    player.SetPosition(*board);
    const TSearchResult pondered = player.Search(Playouts(4000));
    EXPECT_GT(pondered.Reused, 0);
    ASSERT_FALSE(pondered.Candidates.empty());
    const std::int32_t reply = pondered.Candidates.front().Move;
    ASSERT_GE(reply, 0);
    ASSERT_TRUE(board->PlayStone(reply, true));
    player.SetPosition(*board);
    const TSearchResult next = player.Search(Playouts(1000));
    EXPECT_GE(next.Reused, pondered.Candidates.front().Visits);
    EXPECT_EQ(next.Playouts, 1000);

    std::vector<TStone> wrong = player.Colours();
    const std::int32_t empty = next.Move >= 0 ? next.Move : 0;
    wrong[static_cast<std::size_t>(empty)] = TStone::White;
    player.SetPosition(wrong, {}, TStone::White);
    EXPECT_EQ(player.Search(Playouts(500)).Reused, 0);
}

// However many searches go on from each other, the tree stays within MaxNodes.
TEST(PlayerTree, SearchesThatGoOnStayWithinMaxNodes) {
    auto board = NewBoardOfKind(KindNormal, {9, 9, 6, 5});
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    TSearchLimits limits = Playouts(6000);
    limits.MaxNodes = 2000;
    for (int move = 0; move < 6; ++move) {
        player.SetPosition(*board);
        const TSearchResult result = player.Search(limits);
        EXPECT_LE(result.Nodes, limits.MaxNodes) << "search " << move;
        if (move > 0) {
            EXPECT_GT(result.Reused, 0) << "search " << move;
        }
        ASSERT_GE(result.Move, 0);
        ASSERT_TRUE(board->PlayStone(result.Move, true));
    }
}

namespace {
// Plays Line from Board's current position, alternating from the side to move; false at the
// first move the rules refuse. The board is put back as it was.
bool LinePlays(TBoard& Board, const std::vector<std::int32_t>& Line) {
    const std::int32_t start = Board.Current, redo = Board.RedoLimit;
    TStone mover = Board.Position().ToMove;
    bool legal = true;
    for (const std::int32_t move : Line) {
        if (Board.Play({mover, move, true}) != TRefusal::None) {
            legal = false;
            break;
        }
        mover = Opponent(mover);
    }
    while (Board.Current > start)
        Board.UndoStep();
    Board.RedoLimit = redo;
    return legal;
}

// The candidates, during the search and after it, on a torus: most visited first, the first the move played, each line a game the rules allow.
TEST(PlayerCandidates, BestFirstWithLinesTheRulesAllow) {
    auto board = NewBoardOfKind(KindTorus, {9, 9, 6, 5});
    board->NewGame(TStone::Black);
    for (const std::int32_t p : {40, 41, 0, 8, 72})
        ASSERT_TRUE(board->PlayStone(p, true));
    TPlayer player(*board);
    player.SetPosition(*board);
    TSearchLimits limits = Playouts(6000);
    limits.ProgressSeconds = 0;
    std::vector<TSearchProgress> reports;
    const TSearchResult r = player.Search(limits, nullptr, [&](const TSearchProgress& p) {
        if (reports.size() < 20)
            reports.push_back(p);
    });
    ASSERT_GE(r.Candidates.size(), 3u);
    EXPECT_EQ(r.Candidates[0].Move, r.Move);
    EXPECT_EQ(r.Candidates[0].WinRate, r.WinRate);
    std::int64_t visits = 0;
    bool deepLine = false;
    for (std::size_t i = 0; i < r.Candidates.size(); ++i) {
        const TCandidate& c = r.Candidates[i];
        SCOPED_TRACE(i);
        EXPECT_GT(c.Visits, 0);
        if (i > 0) {
            EXPECT_LE(c.Visits, r.Candidates[i - 1].Visits);
        }
        EXPECT_GE(c.WinRate, 0.0);
        EXPECT_LE(c.WinRate, 1.0);
        ASSERT_FALSE(c.Line.empty());
        EXPECT_EQ(c.Line[0], c.Move);
        EXPECT_LE(static_cast<std::int32_t>(c.Line.size()), MaxLineLength);
        EXPECT_TRUE(LinePlays(*board, c.Line));
        deepLine |= c.Line.size() >= 3;
        visits += c.Visits;
    }
    EXPECT_TRUE(deepLine);
    EXPECT_LE(visits, r.Playouts);
    EXPECT_GT(visits, r.Playouts * 9 / 10);
    // The reports on the way: their first candidate is the best move so far.
    ASSERT_FALSE(reports.empty());
    for (const TSearchProgress& p : reports) {
        ASSERT_FALSE(p.Candidates.empty());
        EXPECT_EQ(p.Candidates[0].Move, p.BestMove);
        EXPECT_EQ(p.Candidates[0].WinRate, p.WinRate);
    }
    // The same seed and budget give the same candidates; another seed other playouts.
    const TSearchResult again = player.Search(Playouts(6000));
    ASSERT_EQ(again.Candidates.size(), r.Candidates.size());
    for (std::size_t i = 0; i < r.Candidates.size(); ++i) {
        EXPECT_EQ(again.Candidates[i].Move, r.Candidates[i].Move);
        EXPECT_EQ(again.Candidates[i].Line, r.Candidates[i].Line);
    }
    EXPECT_EQ(again.ScoreLead, r.ScoreLead);
}

// The score lead is Black's area less White's less komi, whoever is to move. In the settled
// game Black has 12 points and White 11; the neutral point goes to either side.
TEST(PlayerCandidates, ScoreLeadIsBlacksWithKomiIncluded) {
    struct Case {
        TStone ToMove;
        double Komi;
    };
    for (const Case& c : std::vector<Case>{{TStone::Black, 0.5},
                                            {TStone::White, 0.5},
                                            {TStone::White, -9.5},
                                            {TStone::Black, 20.5}}) {
        SCOPED_TRACE(c.Komi);
        TDiagram d(SettledGame, c.ToMove);
        d.Player->Komi = c.Komi;
        const TSearchResult r = d.Player->Search(Playouts(500));
        EXPECT_GE(r.ScoreLead, 0 - c.Komi - 0.01);
        EXPECT_LE(r.ScoreLead, 2 - c.Komi + 0.01);
    }
    // Before any playout there is no lead to give.
    TDiagram d(SettledGame, TStone::Black);
    std::atomic<bool> stop{true};
    EXPECT_EQ(d.Player->Search(Playouts(500), &stop).ScoreLead, 0);
}
} // namespace

namespace {
// The superko moves the position hands the search are those the board refuses as repetition,
// asked of every empty point, along random games full of captures and passes on small boards.
TEST(PlayerPosition, SuperkoRefusalsAreThoseTheBoardGivesEveryPoint) {
    std::mt19937 random(5);
    std::int32_t refusals = 0;
    for (int game = 0; game < 40; ++game) {
        auto board = NewBoard<TGridGraph>(3 + game % 3, 3 + game % 2, game % 4 == 0);
        board->NewGame(TStone::Black);
        board->Repetition = TRepetitionRule::Superko;
        for (int move = 0; move < 150; ++move) {
            const TStone mover = board->Position().ToMove;
            std::vector<std::int32_t> expected;
            for (std::int32_t p = 0; p < board->PointCount; ++p)
                if (board->Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty &&
                    board->Refusal({mover, p, true}) == TRefusal::Repetition)
                    expected.push_back(p);
            ASSERT_EQ(SearchPositionOf(*board).Refused, expected) << game << " " << move;
            refusals += static_cast<std::int32_t>(expected.size());
            const std::int32_t p = static_cast<std::int32_t>(random() % (board->PointCount + 2));
            if (p >= board->PointCount || board->Play({mover, p, true}) != TRefusal::None)
                board->Play({mover, NoPoint, true});
        }
    }
    EXPECT_GT(refusals, 50); // the games did come back to earlier positions
}
} // namespace

// The playouts' answer to a race of two liberties: where the last move leaves a group of the
// mover's with two liberties beside an enemy group of two, the mover puts that group in atari.
#include "player/UPlayout.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
struct TRaceCase {
    const char* Name;
    std::vector<std::string> Rows; // White's last move still empty, White to move
    std::pair<int, int> Last;
    std::vector<std::pair<int, int>> Answers; // RaceAnswers for Black, in any order
};

// Black's corner group is left with two liberties by White's stone at (2, 1); White's wall
// beside it has two, (3, 0) and (3, 1), when Black's bottom row closes it.
const std::vector<TRaceCase> Cases = {
    {"two liberties each: Black takes one of White's",
     {".XO.X..", //
      ".X..X..", //
      "XXOX...", //
      "OOOX...", //
      "XXX....", //
      "......."},
     {2, 1},
     {{3, 0}, {3, 1}}},
    {"White has a third liberty: no race to win by one move",
     {".XO.X..", //
      ".X..X..", //
      "XXOX...", //
      "OOOX...", //
      "XX.....", //
      "......."},
     {2, 1},
     {}},
    {"the same race away from the last move",
     {".XO.X..", //
      ".XO.X..", //
      "XXOX...", //
      "OOOX...", //
      "XXX....", //
      "......."},
     {6, 5},
     {}},
};

TEST(Race, AnswersAreTheEnemyLibertiesOfATwoLibertyRace) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        auto board = NewBoard<TGridGraph>(static_cast<int>(c.Rows[0].size()),
                                          static_cast<int>(c.Rows.size()));
        board->NewGame(TStone::Black);
        SetStones(*board, c.Rows);
        const TGraph graph(*board);
        TPlayoutBoard fast(graph);
        const auto& colours = board->Position().Colours;
        fast.SetPosition({colours.begin(), colours.begin() + board->PointCount}, {},
                         TStone::White);
        const auto at = [&](std::pair<int, int> P) { return board->At(P.first, P.second); };
        fast.Play(at(c.Last));
        TPlayoutPolicy policy(graph, {});
        std::vector<std::int32_t> answers, expected;
        policy.RaceAnswers(fast, answers);
        for (const auto& p : c.Answers)
            expected.push_back(at(p));
        std::sort(answers.begin(), answers.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(answers, expected);

        // Nothing is in atari, so the playout's move is the race's answer whenever there is
        // one; without the rule it is one only by chance.
        if (expected.empty())
            continue;
        TPlayoutOptions plain;
        plain.Races = false;
        TPlayoutPolicy without(graph, plain);
        std::int32_t answered = 0, byChance = 0;
        for (std::uint64_t seed = 0; seed < 200; ++seed) {
            TRandom random(seed), same(seed);
            const std::int32_t p = policy.ChooseMove(fast, random);
            answered += std::count(expected.begin(), expected.end(), p) > 0;
            byChance += std::count(expected.begin(), expected.end(), without.ChooseMove(fast, same)) > 0;
        }
        EXPECT_EQ(answered, 200);
        EXPECT_LT(byChance, 100);
    }
}
} // namespace

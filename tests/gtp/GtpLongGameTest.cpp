// Games that run long: the end of the history and the cap after which the computer passes, so
// that every game ends, with the moves recorded exactly as they were answered.

#include "gtp/UGtp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TGtpSettings Settings(bool Random) {
    TGtpSettings settings;
    settings.Random = Random;
    settings.Playouts = 30;
    settings.Seconds = 0;
    settings.Seed = 7;
    return settings;
}

// Plays a diagram's stones (X black, O white), its first row the highest, columns from A.
void PlaceStones(TGtpEngine& Engine, const std::vector<std::string>& Rows) {
    const std::string columns = "ABCDEFGHJKLMNOPQRST";
    for (std::size_t r = 0; r < Rows.size(); ++r)
        for (std::size_t c = 0; c < Rows[r].size(); ++c)
            if (Rows[r][c] == 'X' || Rows[r][c] == 'O') {
                const std::string vertex = columns[c] + std::to_string(Rows.size() - r);
                ASSERT_EQ(Engine.Execute(std::string("play ") + (Rows[r][c] == 'X' ? "b " : "w ") +
                                         vertex),
                          "=\n\n")
                    << vertex;
            }
}

// genmove's answer, held to the move it recorded.
std::string GenMoveRecorded(TGtpEngine& Engine, TStone Colour) {
    const std::size_t before = Engine.Game().Moves().size();
    const std::string answer = Engine.Execute(Colour == TStone::Black ? "genmove b" : "genmove w");
    if (answer[0] == '=') {
        EXPECT_EQ(Engine.Game().Moves().size(), before + 1) << answer;
        EXPECT_EQ(Engine.Game().Moves().back().Colour, Colour);
        EXPECT_EQ(Engine.Game().Moves().back().Point == NoPoint, answer == "= pass\n\n") << answer;
    } else {
        EXPECT_EQ(Engine.Game().Moves().size(), before) << answer;
    }
    EXPECT_EQ(static_cast<std::size_t>(Engine.Game().Board().Current),
              Engine.Game().Moves().size());
    return answer;
}
} // namespace

// Stones stop two steps before the history's end, so a pass stays legal until two passes have
// ended the game; after that every move is refused as a full history, and nothing changes.
TEST(GtpLongGame, FullHistoryIsAClearErrorAndPassesStayLegal) {
    for (const bool random : {true, false}) {
        SCOPED_TRACE(random ? "random" : "search");
        TGtpEngine engine(Settings(random));
        ASSERT_EQ(engine.Execute("boardsize 2"), "=\n\n");
        for (std::int32_t k = 0; k < MaxHistory - 2; ++k)
            ASSERT_EQ(engine.Execute(k % 2 ? "play w pass" : "play b pass"), "=\n\n") << k;
        EXPECT_EQ(engine.Execute("play b A1"), "? history full\n\n");
        EXPECT_EQ(GenMoveRecorded(engine, TStone::Black), "= pass\n\n");
        EXPECT_EQ(engine.Execute("play w A1"), "? history full\n\n");
        EXPECT_EQ(engine.Execute("play w pass"), "=\n\n");
        EXPECT_EQ(engine.Game().Moves().size(), static_cast<std::size_t>(MaxHistory));
        EXPECT_EQ(engine.Execute("play b pass"), "? history full\n\n");
        EXPECT_EQ(GenMoveRecorded(engine, TStone::Black), "? history full\n\n");
        EXPECT_EQ(engine.Execute("undo"), "=\n\n");
        EXPECT_EQ(GenMoveRecorded(engine, TStone::White), "= pass\n\n");
    }
}

// Three kos at once: the captures repeat every six moves and the rule against the position two
// actions back never stops them. Once the game has run its cap, the computer passes.
TEST(GtpLongGame, TripleKoEndsAtTheCap) {
    const std::vector<std::string> board = {
        ".XO......", //
        "XO.O.....", //
        ".XO......", //
        ".........", //
        ".........", //
        ".........", //
        ".XO...OX.", //
        "XO.O.OX.X", //
        ".XO...OX.", //
    };
    const std::vector<std::string> cycle = {"play b C8", "play w H2", "play b C2",
                                            "play w B8", "play b G2", "play w B2"};
    for (const bool random : {true, false}) {
        SCOPED_TRACE(random ? "random" : "search");
        TGtpEngine engine(Settings(random));
        ASSERT_EQ(engine.Execute("boardsize 9"), "=\n\n");
        PlaceStones(engine, board);
        const std::vector<TStone> start = engine.Game().Board().Position().Colours;
        for (const std::string& move : cycle)
            ASSERT_EQ(engine.Execute(move), "=\n\n") << move;
        EXPECT_EQ(engine.Game().Board().Position().Colours, start);
        for (std::size_t k = 0;
             static_cast<std::int32_t>(engine.Game().Moves().size()) < engine.Game().MoveCap(); ++k)
            ASSERT_EQ(engine.Execute(cycle[k % cycle.size()]), "=\n\n") << k;
        EXPECT_EQ(GenMoveRecorded(engine, TStone::Black), "= pass\n\n");
        EXPECT_EQ(GenMoveRecorded(engine, TStone::White), "= pass\n\n");
        EXPECT_TRUE(engine.Game().TwoPasses());
    }
}

// The smallest board, where the computer would otherwise capture back and forth for ever: self
// play ends in two passes by the cap.
TEST(GtpLongGame, SelfPlayOnTheSmallestBoardEnds) {
    for (const bool random : {true, false}) {
        SCOPED_TRACE(random ? "random" : "search");
        TGtpEngine engine(Settings(random));
        ASSERT_EQ(engine.Execute("boardsize 2"), "=\n\n");
        TStone colour = TStone::Black;
        while (!engine.Game().TwoPasses() &&
               static_cast<std::int32_t>(engine.Game().Moves().size()) <=
                   engine.Game().MoveCap() + 2) {
            const std::string answer = GenMoveRecorded(engine, colour);
            ASSERT_EQ(answer[0], '=') << answer;
            if (answer == "= resign\n\n")
                break;
            colour = Opponent(colour);
        }
        EXPECT_TRUE(engine.Game().TwoPasses() || engine.Game().Moves().empty());
        EXPECT_LE(static_cast<std::int32_t>(engine.Game().Moves().size()),
                  engine.Game().MoveCap() + 2);
    }
}

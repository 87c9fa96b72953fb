// The engine with the computer player: generated moves, the score at the end and the
// ownership estimate, with small budgets and fixed seeds.

#include "gtp/UGtp.h"
#include "gtp/UVertex.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// The time is set to 0 so that the playout count bounds the search; a clock would let the speed of
// the machine change the answers. The seed is fixed for the same reason.
TGtpSettings SmallBudget(std::int64_t Playouts = 300) {
    TGtpSettings settings;
    settings.Playouts = Playouts;
    settings.Seconds = 0;
    settings.Seed = 7;
    return settings;
}

// The text of a one-line success, without "= " and the closing empty line.
std::string Answer(const std::string& Response) {
    // These checks are EXPECT and not ASSERT because gtest's fatal assertions need a function that
    // returns void.
    EXPECT_EQ(Response.substr(0, 2), "= ") << Response;
    EXPECT_EQ(Response.substr(Response.size() - 2), "\n\n") << Response;
    // "= C3\n\n" has six characters, so two are kept from index 2, giving "C3".
    return Response.size() >= 4 ? Response.substr(2, Response.size() - 4) : "";
}

// A refused move ends this helper through ASSERT_EQ, but the calling test goes on after it.
void Play(TGtpEngine& Engine, const std::vector<std::string>& Moves) {
    for (const std::string& move : Moves)
        ASSERT_EQ(Engine.Execute("play " + move), "=\n\n") << move;
}

// . . X O .
// . O X O .
// . . X O .
// . . X O .
// . . X O .     the white stone on B4 cannot live
const std::vector<std::string> DeadStonePosition = {"b C1", "w D1", "b C2", "w D2", "b C3", "w D3",
                                                    "b C4", "w D4", "b C5", "w D5", "w B4"};
} // namespace

TEST(GtpSearch, GenmoveOnEveryShapePlaysTheSameLegalMoveForTheSameSeed) {
    const std::string shapes[] = {"normal 9",   "cylinder 7 6", "torus 9 9",   "moebius 8 5",
                                  "klein 7 7",  "diamond 9",    "octagon 9 2", "facecube 3",
                                  "edgecube 3", "sphere"};
    for (const std::string& shape : shapes) {
        SCOPED_TRACE(shape);
        // Two engines with equal settings get the same commands, so a difference between their
        // moves would mean that something other than the seed and the position steers the choice.
        TGtpEngine first(SmallBudget()), second(SmallBudget());
        std::string moves[2];
        int i = 0;
        for (TGtpEngine* engine : {&first, &second}) {
            ASSERT_EQ(engine->Execute("veltane-geometry " + shape), "=\n\n");
            // A point number works on each of these shapes, whatever its sizes.
            ASSERT_EQ(engine->Execute("play b #0"), "=\n\n");
            moves[i++] = Answer(engine->Execute("genmove w"));
        }
        EXPECT_EQ(moves[0], moves[1]);
        const TBoard& board = first.Game().Board();
        std::int32_t p = -100;
        // Both assertions are fatal because p is used as an index into Colours just below, and
        // NoPoint is no index.
        ASSERT_TRUE(ParseVertex(board, moves[0], p)) << moves[0];
        ASSERT_NE(p, NoPoint);
        EXPECT_EQ(board.Position().Colours[static_cast<std::size_t>(p)], TStone::White);
        // The two moves are Black's #0 and the generated one.
        ASSERT_EQ(first.Game().Moves().size(), 2u);
        EXPECT_EQ(first.Game().Moves().back().Point, p);
        // The move is the game's: undo takes it back.
        EXPECT_EQ(first.Execute("undo"), "=\n\n");
        // board refers to the engine's live board and is no snapshot, so it shows the undo without
        // being fetched again.
        EXPECT_EQ(board.Position().Colours[static_cast<std::size_t>(p)], TStone::Empty);
    }
}

TEST(GtpSearch, FinalScoreTakesTheDeadStoneOff) {
    // Judging the stone on B4 gets ten times the default 300 playouts.
    TGtpEngine engine(SmallBudget(3000));
    ASSERT_EQ(engine.Execute("boardsize 5"), "=\n\n");
    ASSERT_EQ(engine.Execute("komi 0.5"), "=\n\n");
    Play(engine, DeadStonePosition);
    EXPECT_EQ(engine.Execute("final_status_list dead"), "= B4\n\n");
    // With B4 off, Black holds columns A to C, 15 points, and White D and E, 10 points; 15 - 10 -
    // 0.5 komi = 4.5.
    EXPECT_EQ(engine.Execute("final_score"), "= B+4.5\n\n");
    // The list runs down column C and then down column D, not along the rows, and B4 is not in it.
    const std::string alive = Answer(engine.Execute("final_status_list alive"));
    EXPECT_EQ(alive, "C5 C4 C3 C2 C1 D5 D4 D3 D2 D1");
}

TEST(GtpSearch, CleanupTakesDeadStonesOffBeforePassing) {
    TGtpEngine engine(SmallBudget(3000));
    ASSERT_EQ(engine.Execute("boardsize 5"), "=\n\n");
    ASSERT_EQ(engine.Execute("komi 0.5"), "=\n\n");
    Play(engine, DeadStonePosition);
    // Both sides pass with B4 still on the board, so the command that follows has a dead stone
    // left to deal with.
    Play(engine, {"b pass", "w pass"});
    const std::string move = Answer(engine.Execute("kgs-genmove_cleanup b"));
    EXPECT_NE(move, "pass");
    EXPECT_NE(move, "resign");
    std::int32_t p = -100;
    ASSERT_TRUE(ParseVertex(engine.Game().Board(), move, p)) << move;
}

TEST(GtpSearch, OwnershipHasOneValuePerPointInLatticeRows) {
    TGtpEngine engine(SmallBudget(2000));
    ASSERT_EQ(engine.Execute("boardsize 5"), "=\n\n");
    Play(engine, DeadStonePosition);
    const std::string response = engine.Execute("veltane-ownership");
    ASSERT_EQ(response.substr(0, 2), "=\n");
    std::istringstream rows(response.substr(2));
    std::vector<std::vector<double>> values;
    std::string row;
    // The empty line that closes the response ends the loop.
    while (std::getline(rows, row) && !row.empty()) {
        std::istringstream cells(row);
        values.emplace_back();
        double v = 0;
        while (cells >> v) {
            EXPECT_GE(v, -1.0);
            EXPECT_LE(v, 1.0);
            values.back().push_back(v);
        }
        EXPECT_EQ(values.back().size(), 5u) << row;
    }
    // Fatal, because the rows are indexed below.
    ASSERT_EQ(values.size(), 5u);
    // Row 5 first: the left columns are Black's, the right ones White's.
    EXPECT_GT(values[0][0], 0.5);
    // The indices are the row from the top and then the column, so [4][4] is E1. Positive values
    // lean to Black and negative ones to White.
    EXPECT_LT(values[4][4], -0.5);
    // B4, the dead white stone, ends as Black's.
    EXPECT_GT(values[1][1], 0.2);

    ASSERT_EQ(engine.Execute("veltane-geometry sphere"), "=\n\n");
    const std::string sphere = engine.Execute("veltane-ownership");
    std::size_t lines = 0;
    for (const char c : sphere)
        lines += c == '\n';
    // Eight line ends: one after "=", six for rows of ten values that cover 60 points, and one for
    // the closing empty line.
    EXPECT_EQ(lines, 60 / 10 + 2);
}

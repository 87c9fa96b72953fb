// The terms of a game over GTP: komi within its bounds, handicap stones, and the time systems.

#include "gtp/GtpScript.h"

TEST(GtpTerms, KomiOutsideItsBoundsChangesNothing) {
    TGtpEngine engine(RandomSettings(5));
    // Both limits belong to the range: -100 is accepted, while 100.5 and -101 are refused. 6.25
    // lies inside it but is not a multiple of 0.5. The three cases share one message.
    Converse(engine, {
                         {"komi 3.5", "=\n\n"},
                         {"komi 100.5", "? komi must be a multiple of 0.5 from -100 to 100\n\n"},
                         {"komi -101", "? komi must be a multiple of 0.5 from -100 to 100\n\n"},
                         {"komi 6.25", "? komi must be a multiple of 0.5 from -100 to 100\n\n"},
                         {"komi -100", "=\n\n"},
                         {"komi 3.5", "=\n\n"},
                     });
    EXPECT_EQ(engine.Game().Komi, 3.5);
}

// The first answer uses the 19 x 19 board that a new engine starts with. Handicap needs an empty
// board, which is why clear_board or boardsize comes before each new placement, and the stones
// cannot be undone although they are on the board.
TEST(GtpTerms, HandicapStonesOnTheStarPointsAndWhiteToMove) {
    TGtpEngine engine(RandomSettings(5));
    // The number of stones runs from 2 to 9, so 1 and 10 are refused whatever the board. A free
    // list is refused for a single stone, a repeated point, a pass or a vertex off the board. On
    // the 2 x 2 board the four vertices are valid and distinct, but they would fill it, and that
    // is refused too.
    Converse(engine, {
                         {"fixed_handicap 9", "= D4 Q16 D16 Q4 D10 Q10 K4 K16 K10\n\n"},
                         {"fixed_handicap 2", "? board not empty\n\n"},
                         {"undo", "? cannot undo\n\n"},
                         {"play w c3", "=\n\n"},
                         {"clear_board", "=\n\n"},
                         {"fixed_handicap 1", "? invalid number of stones\n\n"},
                         {"fixed_handicap 10", "? invalid number of stones\n\n"},
                         {"boardsize 9", "=\n\n"},
                         {"place_free_handicap 3", "= C3 G7 C7\n\n"},
                         {"clear_board", "=\n\n"},
                         {"set_free_handicap A1 B2 E5", "=\n\n"},
                         {"clear_board", "=\n\n"},
                         {"set_free_handicap A1", "? bad vertex list\n\n"},
                         {"set_free_handicap A1 A1", "? bad vertex list\n\n"},
                         {"set_free_handicap A1 pass", "? bad vertex list\n\n"},
                         {"set_free_handicap A1 Z9", "? bad vertex list\n\n"},
                         {"boardsize 2", "=\n\n"},
                         {"fixed_handicap 3", "? board too small for that many stones\n\n"},
                         {"set_free_handicap A1 A2 B1 B2", "? bad vertex list\n\n"},
                         {"fixed_handicap 2", "= B1 A2\n\n"},
                     });
    const TBoard& board = engine.Game().Board();
    EXPECT_EQ(board.Position().ToMove, TStone::White);
    EXPECT_EQ(board.Current, 1); // the stones are one setup step
}

TEST(GtpTerms, HandicapOnATorusIsSpreadAndNamedByPointNumber) {
    TGtpEngine engine(RandomSettings(5));
    ASSERT_EQ(engine.Execute("veltane-geometry torus 13 13"), "=\n\n");
    const std::string answer = engine.Execute("fixed_handicap 4");
    ASSERT_EQ(answer.substr(0, 2), "= ") << answer;
    // The stones are counted in the position itself, so the test does not depend on which points
    // were chosen or how the answer writes them.
    std::vector<std::int32_t> placed;
    for (std::int32_t p = 0; p < engine.Game().Board().PointCount; ++p)
        if (engine.Game().Board().Position().Colours[static_cast<std::size_t>(p)] == TStone::Black)
            placed.push_back(p);
    EXPECT_EQ(placed.size(), 4u);
    ASSERT_EQ(engine.Execute("genmove w").substr(0, 2), "= ");
}

TEST(GtpTerms, TimeSystemsAreCheckedAndTimeLeftIsTaken) {
    TGtpEngine engine(RandomSettings(5));
    // A missing or negative value is a syntax error, a number that is too large is out of range,
    // and a byo-yomi period of 0 seconds has its own message. time_left is sent once under
    // byo-yomi and once under Canadian time, and both are accepted.
    Converse(engine, {
                         {"kgs-time_settings none", "=\n\n"},
                         {"kgs-time_settings absolute 600", "=\n\n"},
                         {"kgs-time_settings byoyomi 600 30 5", "=\n\n"},
                         {"time_left b 30 3", "=\n\n"},
                         {"kgs-time_settings canadian 600 300 25", "=\n\n"},
                         {"time_left w 280 20", "=\n\n"},
                         {"kgs-time_settings byoyomi 600 0 5", "? byo-yomi needs periods\n\n"},
                         {"kgs-time_settings fischer 300 10", "? unknown time system\n\n"},
                         {"kgs-time_settings absolute", "? syntax error\n\n"},
                         {"kgs-time_settings absolute -5", "? syntax error\n\n"},
                         {"kgs-time_settings absolute 9999999", "? time settings out of range\n\n"},
                         {"time_settings 9999999 0 0", "? time settings out of range\n\n"},
                         {"time_settings 300 -1 0", "? syntax error\n\n"},
                         {"kgs-time_settings", "? syntax error\n\n"},
                     });
}

TEST(GtpTerms, TheRulesExtensionChoosesTheCountAndTheRepetitionRule) {
    TGtpEngine engine(RandomSettings(5));
    // . X O .    Black takes at C2; after two passes White's retake at B2 brings back the
    // X O . O    first position: refused only under superko.
    // . X O .
    const std::vector<Exchange> ko = {
        {"boardsize 4", "=\n\n"},    {"play b B4", "=\n\n"}, {"play w C4", "=\n\n"},
        {"play b A3", "=\n\n"},      {"play w B3", "=\n\n"}, {"play b B2", "=\n\n"},
        {"play w D3", "=\n\n"},      {"play w C2", "=\n\n"}, {"play b C3", "=\n\n"},
        {"play w pass", "=\n\n"},    {"play b pass", "=\n\n"},
    };
    // The first answer also fixes the default, area counting with the basic ko rule, which the
    // next run relies on.
    Converse(engine, {{"veltane-rules", "= area basic\n\n"}});
    Converse(engine, ko);
    // Black's C3 has taken the stone on B3. The basic rule bars just the immediate retake, and two
    // passes lie between, so White may play B3; the passes do not close the game to further moves.
    Converse(engine, {{"play w B3", "=\n\n"}});
    Converse(engine, {{"veltane-rules area superko", "=\n\n"},
                      {"veltane-rules", "= area superko\n\n"},
                      {"clear_board", "=\n\n"}});
    // The same moves are replayed from an empty board, so the rule is the one thing that differs
    // between the runs. The script's own boardsize 4 does not reset the rules.
    Converse(engine, ko);
    // Taking at B3 would restore the position that stood after White's C2, and superko compares
    // with the whole game. The rules also outlast the change to boardsize 5, and a setting must
    // give both words, so "area" alone is refused.
    Converse(engine, {{"play w B3", "? illegal move\n\n"},
                      {"boardsize 5", "=\n\n"},
                      {"veltane-rules", "= area superko\n\n"},
                      {"veltane-rules chinese", "? rules are: area or territory, then basic or "
                                                "superko\n\n"},
                      {"veltane-rules area", "? rules are: area or territory, then basic or "
                                             "superko\n\n"}});
}

TEST(GtpTerms, FinalScoreCountsAsTheRulesSay) {
    // 3 . X O    Black's B2 takes White's three stones and owns the board.
    // 2 X X O    Area: 4 stones + 5 points = 9; territory: 5 points + 3 prisoners = 8;
    // 1 . X O    each less the komi.
    TGtpEngine engine(RandomSettings(5));
    // The rules change between the two scores without another move, so the same final position is
    // counted twice. Prisoners enter only the territory count: 9 - 0.5 = 8.5 by area, 8 - 0.5 =
    // 7.5 by territory.
    Converse(engine, {
                         {"boardsize 3", "=\n\n"},
                         {"komi 0.5", "=\n\n"},
                         {"play b B3", "=\n\n"},
                         {"play w C3", "=\n\n"},
                         {"play b A2", "=\n\n"},
                         {"play w C2", "=\n\n"},
                         {"play b B1", "=\n\n"},
                         {"play w C1", "=\n\n"},
                         {"play b B2", "=\n\n"},
                         {"final_score", "= B+8.5\n\n"},
                         {"veltane-rules territory basic", "=\n\n"},
                         {"final_score", "= B+7.5\n\n"},
                     });
}

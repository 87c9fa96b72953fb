// A scripted GTP session: every command with its exact answer, and the reader's handling of ids,
// comments, blank lines and stray bytes.

#include "gtp/GtpScript.h"

namespace {
// The version is pinned so that the answer to "version" can be compared as an exact string, and
// random mode keeps the answers free of the search. Seed 3 fixes the random moves.
TGtpSettings SessionSettings() {
    TGtpSettings settings = RandomSettings(3);
    settings.Version = "3.0";
    return settings;
}
} // namespace

// One engine runs the whole script, so each answer depends on the lines before it, and a line
// added or moved can change the ones below. The score shows this: undo has removed B2, which
// leaves one black stone on A1 and one white stone on C3. The empty points reach both colours and
// count for neither, so the area is 1 to 1 and the komi of 0.5 decides: W+0.5.
TEST(GtpSession, EveryCommandAnswersAsScripted) {
    TGtpEngine engine(SessionSettings());
    // A number before the command is its id and comes back directly after "=" or "?", so "1 name"
    // gives "=1 Veltane". A success with no text is "=" without a space. Colours are accepted
    // short or long and in either case, and so are vertices, as in "white c3" and "BLACK B2". In
    // random mode both stones count as alive, while the ownership estimate is refused. A bad
    // argument to veltane-ponder is an error, and the setting can still be switched afterwards.
    Converse(engine, {
                         {"protocol_version", "= 2\n\n"},
                         {"1 name", "=1 Veltane\n\n"},
                         {"2 version", "=2 3.0\n\n"},
                         {"known_command play", "= true\n\n"},
                         {"known_command veltane-geometry", "= true\n\n"},
                         {"known_command fly", "= false\n\n"},
                         {"boardsize 3", "=\n\n"},
                         {"clear_board", "=\n\n"},
                         {"komi 0.5", "=\n\n"},
                         {"play b A1", "=\n\n"},
                         {"play white c3", "=\n\n"},
                         {"play BLACK B2", "=\n\n"},
                         {"showboard", "=\n"
                                       "   A B C\n"
                                       " 3 . . O  3\n"
                                       " 2 . X .  2\n"
                                       " 1 X . .  1\n"
                                       "   A B C\n"
                                       "stones taken: black 0, white 0\n\n"},
                         {"undo", "=\n\n"},
                         {"play w pass", "=\n\n"},
                         {"time_settings 300 30 5", "=\n\n"},
                         {"time_left b 120 0", "=\n\n"},
                         {"time_left white 25 3", "=\n\n"},
                         {"final_score", "= W+0.5\n\n"},
                         {"final_status_list dead", "=\n\n"},
                         {"final_status_list alive", "= A1 C3\n\n"},
                         {"final_status_list seki", "=\n\n"},
                         {"veltane-geometry", "= normal 3 3\n\n"},
                         {"veltane-ownership", "? no ownership estimate in random mode\n\n"},
                         {"veltane-ponder", "= off\n\n"},
                         {"veltane-ponder on", "=\n\n"},
                         {"veltane-ponder", "= on\n\n"},
                         {"veltane-ponder maybe", "? syntax error\n\n"},
                         {"veltane-ponder off", "=\n\n"},
                         {"veltane-ponder", "= off\n\n"},
                         {"9 quit", "=9\n\n"},
                     });
    // quit raises a flag and still returns its answer, so whoever runs the session has to ask
    // QuitRequested after sending the reply.
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(GtpSession, ListCommandsNamesEveryKnownCommand) {
    TGtpEngine engine(SessionSettings());
    const std::string list = engine.Execute("list_commands");
    // Fatal, because the parsing below starts at index 2 and counts on this prefix.
    ASSERT_EQ(list.substr(0, 2), "= ");
    std::vector<std::string> names;
    std::size_t start = 2;
    // The response ends with the last name and two line ends. The first of them, at size - 2,
    // closes that name, so find still succeeds for it; start then becomes size - 1 and the loop
    // stops before the empty line can be taken for a name.
    while (start < list.size() - 2) {
        const std::size_t end = list.find('\n', start);
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    // The vectors are compared element by element, so the order counts as well as the names. A
    // command added to the engine must also be entered here, at the place where list_commands
    // prints it.
    const std::vector<std::string> expected = {"protocol_version",
                                               "name",
                                               "version",
                                               "known_command",
                                               "list_commands",
                                               "quit",
                                               "boardsize",
                                               "clear_board",
                                               "komi",
                                               "play",
                                               "genmove",
                                               "undo",
                                               "final_score",
                                               "final_status_list",
                                               "showboard",
                                               "time_settings",
                                               "time_left",
                                               "kgs-time_settings",
                                               "fixed_handicap",
                                               "place_free_handicap",
                                               "set_free_handicap",
                                               "kgs-genmove_cleanup",
                                               "veltane-geometry",
                                               "veltane-ownership",
                                               "veltane-rules",
                                               "veltane-ponder",
                                               "gogui-interrupt",
                                               "lz-analyze",
                                               "kata-analyze"};
    EXPECT_EQ(names, expected);
    // Asking for the names that the engine itself listed ties the two commands together: a name
    // that is listed but unknown to known_command fails here.
    for (const std::string& name : names)
        EXPECT_EQ(engine.Execute("known_command " + name), "= true\n\n");
}

// The message depends on how far a line gets. Text that is no number, a negative size or a wrong
// count of arguments is a syntax error; a well-formed value outside the limits gets a message of
// its own. So "boardsize five" and "boardsize -3" are syntax errors, while 1, 26 and even twenty
// nines, too many for a 64-bit integer, are unacceptable sizes.
TEST(GtpSession, MalformedCommandsAreRefused) {
    TGtpEngine engine(SessionSettings());
    // The board is 5 x 5, so its points are #0 to #24 and #25 is the first number past the end; A6
    // and A0 miss the rows on either side. For komi, 1e999 overflows a double and fails as syntax,
    // but 39 nines are still a finite double, about 1e39, and so reach the range check. "undo"
    // comes after all the refused plays, and its "cannot undo" shows that none of them left a move
    // behind.
    Converse(engine, {
                         {"boardsize 5", "=\n\n"},
                         {"fly", "? unknown command\n\n"},
                         {"12 fly away", "?12 unknown command\n\n"},
                         {"12", "?12 missing command\n\n"},
                         {"boardsize", "? syntax error\n\n"},
                         {"boardsize five", "? syntax error\n\n"},
                         {"boardsize -3", "? syntax error\n\n"},
                         {"boardsize 1", "? unacceptable size\n\n"},
                         {"boardsize 26", "? unacceptable size\n\n"},
                         {"boardsize 99999999999999999999", "? unacceptable size\n\n"},
                         {"veltane-geometry torus 99999999999 9", "? unacceptable size\n\n"},
                         {"komi", "? syntax error\n\n"},
                         {"komi 6.5x", "? syntax error\n\n"},
                         {"komi nan", "? syntax error\n\n"},
                         {"komi 1e999", "? syntax error\n\n"},
                         {"komi " + std::string(39, '9'),
                          "? komi must be a multiple of 0.5 from -100 to 100\n\n"},
                         {"play", "? syntax error\n\n"},
                         {"play red A1", "? syntax error\n\n"},
                         {"play b", "? syntax error\n\n"},
                         {"play b A1 B2", "? syntax error\n\n"},
                         {"play b Z1", "? invalid vertex\n\n"},
                         {"play b I1", "? invalid vertex\n\n"},
                         {"play b A6", "? invalid vertex\n\n"},
                         {"play b A0", "? invalid vertex\n\n"},
                         {"play b #25", "? invalid vertex\n\n"},
                         {"play b A", "? invalid vertex\n\n"},
                         {"genmove", "? syntax error\n\n"},
                         {"genmove purple", "? syntax error\n\n"},
                         {"undo", "? cannot undo\n\n"},
                         {"name extra", "? syntax error\n\n"},
                         {"final_status_list undecided", "? syntax error\n\n"},
                         {"time_settings 1 2", "? syntax error\n\n"},
                         {"time_left b x 0", "? syntax error\n\n"},
                         {"time_left b - 0", "? syntax error\n\n"},
                         {"time_left b 5 -1", "? syntax error\n\n"},
                         {"known_command", "? syntax error\n\n"},
                     });
    // Errors, including those for unknown commands, leave the session open.
    EXPECT_FALSE(engine.QuitRequested());
}

// Edges of what GTP accepts: the komi range's ends, and a clock that has run past zero (sent by
// controllers after an overrun) as no time left.
TEST(GtpSession, EdgeValuesAreAccepted) {
    // The board stays empty, so the score is the komi alone with its sign turned: -100 gives B+100
    // and 100 gives W+100. Both ends of the range are therefore accepted. -2147483648 is the
    // lowest 32-bit integer, whose negation does not fit in 32 bits, so a clock value must not
    // simply be negated.
    TGtpEngine engine(SessionSettings());
    Converse(engine, {
                         {"boardsize 3", "=\n\n"},
                         {"komi -100", "=\n\n"},
                         {"final_score", "= B+100\n\n"},
                         {"komi 100", "=\n\n"},
                         {"final_score", "= W+100\n\n"},
                         {"time_left b -1 0", "=\n\n"},
                         {"time_left w -2147483648 0", "=\n\n"},
                     });
}

// quit never fails in GTP version 2: with arguments too it is answered and ends the session.
TEST(GtpSession, QuitWithArgumentsQuits) {
    TGtpEngine engine(SessionSettings());
    // Other commands treat surplus arguments as an error, as "name extra" does; quit answers with
    // its id and no text.
    EXPECT_EQ(engine.Execute("4 quit now"), "=4\n\n");
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(GtpSession, IllegalPlayIsRefusedAndChangesNothing) {
    // White's stone on B2 has C2 as its last liberty, since B3, A2 and B1 are black. Black's C2
    // takes it and is itself left with the single liberty B2, so retaking at once would repeat the
    // position and is refused. White's C2 is refused because the point is occupied. After A1, A4
    // and A3 have been played elsewhere, the same move at B2 is legal. The script also plays
    // several stones of one colour in a row, which the engine accepts.
    TGtpEngine engine(SessionSettings());
    // A ko on a 4 x 3 board: Black takes at B2, White may not take back at once.
    Converse(engine, {
                         {"boardsize 4", "=\n\n"},
                         {"play b B3", "=\n\n"},
                         {"play b A2", "=\n\n"},
                         {"play b B1", "=\n\n"},
                         {"play w C3", "=\n\n"},
                         {"play w D2", "=\n\n"},
                         {"play w C1", "=\n\n"},
                         {"play w B2", "=\n\n"},
                         {"play b C2", "=\n\n"},
                         {"play w B2", "? illegal move\n\n"},
                         {"play w C2", "? illegal move\n\n"},
                         {"play b A1", "=\n\n"},
                         {"play w A4", "=\n\n"},
                         {"play b A3", "=\n\n"},
                         {"play w B2", "=\n\n"},
                     });
    // A stone with no liberty that takes nothing is suicide.
    TGtpEngine corner(SessionSettings());
    // White's A2 and B1 take both liberties of the corner and have liberties of their own, so
    // Black's A1 would capture nothing. The same point is legal for White, whose stone joins its
    // neighbours. The last try by Black fails because the point is now occupied.
    Converse(corner, {
                         {"boardsize 3", "=\n\n"},
                         {"play w A2", "=\n\n"},
                         {"play w B1", "=\n\n"},
                         {"play b A1", "? illegal move\n\n"},
                         {"play w A1", "=\n\n"},
                         {"play b A1", "? illegal move\n\n"},
                     });
    // A2, B1 and White's A1 are recorded; the two refused plays are not.
    EXPECT_EQ(corner.Game().Moves().size(), 3u);
}

// Lines with nothing to run get an empty response, without even "=", so a caller has nothing to
// print for them. Control bytes are dropped from inside a word too, and a carriage return at the
// end does no harm, but a tab separates words as a space does. Bytes above 127 are kept, so
// "\xff\xfe" is an unknown command and not a blank line.
TEST(GtpSession, ReaderSkipsCommentsBlankLinesAndControlBytes) {
    TGtpEngine engine(SessionSettings());
    // std::string needs the length 5 here, because without it the text would end at the zero byte.
    // The literal with \x7f is split because a hex escape takes in as many hex digits as follow,
    // and the "a" of "ame" is one. "#" cuts off the rest of the line, so "na#me" runs as "na" and
    // "7 #2 name" keeps just its id. In "play b #4" it names a point instead; on this board #4 is
    // B2 and #0 is A3.
    Converse(engine, {
                         {"", ""},
                         {"   \t ", ""},
                         {"# only a comment", ""},
                         {"5 name # and a comment", "=5 Veltane\n\n"},
                         {"\tprotocol_version\r", "= 2\n\n"},
                         {std::string("na\0me", 5), "= Veltane\n\n"},
                         {"n\x01\x7f"
                          "ame\x1b",
                          "= Veltane\n\n"},
                         {"na#me", "? unknown command\n\n"},
                         // "#" and a digit write a vertex only as play's vertex.
                         {"#1 text", ""},
                         {"#1", ""},
                         {"7 #2 name", "?7 missing command\n\n"},
                         {"name #3", "= Veltane\n\n"},
                         {"play #4 b", "? syntax error\n\n"},
                         {"\xff\xfe", "? unknown command\n\n"},
                         {"boardsize\t3", "=\n\n"},
                         {"play b #4", "=\n\n"},
                         {"play w #0 # the corner", "=\n\n"},
                         {"showboard", "=\n"
                                       "   A B C\n"
                                       " 3 O . .  3\n"
                                       " 2 . X .  2\n"
                                       " 1 . . .  1\n"
                                       "   A B C\n"
                                       "stones taken: black 0, white 0\n\n"},
                     });
}

// A pass is a step of its own, so four moves need four undos and the fifth is refused. Black's B1
// takes the last liberty of A1, and the count "white 1" is of white stones lost. The first undo
// must therefore bring back the stone as well as the count, and the second removes just the pass;
// the board shown after both has A1 again and zero stones taken.
TEST(GtpSession, UndoStepsBackThroughCapturesAndPasses) {
    TGtpEngine engine(SessionSettings());
    Converse(engine, {
                         {"boardsize 3", "=\n\n"},
                         {"play w A1", "=\n\n"},
                         {"play b A2", "=\n\n"},
                         {"play w pass", "=\n\n"},
                         {"play b B1", "=\n\n"},
                         {"showboard", "=\n"
                                       "   A B C\n"
                                       " 3 . . .  3\n"
                                       " 2 X . .  2\n"
                                       " 1 . X .  1\n"
                                       "   A B C\n"
                                       "stones taken: black 0, white 1\n\n"},
                         {"undo", "=\n\n"},
                         {"undo", "=\n\n"},
                         {"showboard", "=\n"
                                       "   A B C\n"
                                       " 3 . . .  3\n"
                                       " 2 X . .  2\n"
                                       " 1 O . .  1\n"
                                       "   A B C\n"
                                       "stones taken: black 0, white 0\n\n"},
                         {"undo", "=\n\n"},
                         {"undo", "=\n\n"},
                         {"undo", "? cannot undo\n\n"},
                     });
}

// The final score checks the komi and the empty board together. With no stones the komi of 2 gives
// W+2; had Black's C2 stayed, Black would own all 20 points and the answer would be B+18. The
// refused undo shows that clear_board drops the history and is no step that can be taken back.
TEST(GtpSession, ClearBoardKeepsTheShapeAndKomi) {
    TGtpEngine engine(SessionSettings());
    Converse(engine, {
                         {"veltane-geometry torus 5 4", "=\n\n"},
                         {"komi 2", "=\n\n"},
                         {"play b C2", "=\n\n"},
                         {"clear_board", "=\n\n"},
                         {"veltane-geometry", "= torus 5 4\n\n"},
                         {"final_score", "= W+2\n\n"},
                         {"undo", "? cannot undo\n\n"},
                     });
}

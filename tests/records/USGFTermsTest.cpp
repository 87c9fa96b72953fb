/*
 * Checks how a record carries a game's terms (komi, handicap, rules, clock) and the time left
 * after its moves. Some tests fill a TRecordTerms, write it beside the board with GameText, look
 * for the exact properties in the text and read that text into a fresh board. Others feed ReadGame
 * records written by hand and compare the terms it kept and the sentences it put in Ignored.
 * TimeLeft runs parallel to the board's history: entry 0 belongs to the start, entry n to the
 * position after step n. Its main time is in milliseconds, the record's in seconds.
 */
#include "RecordsTestSupport.h"
#include "records/USGF.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
const std::string Date = "01/02/03";

// A 13 x 13 torus under the tournament terms: four moves, each with the mover's time left.
struct TournamentGame {
    std::unique_ptr<TRect> Board = StartedBoard(KindTorus, 13, 13);
    TRecordTerms Terms{TorusTournamentTerms(), {}, {}, {}, 0};

    TournamentGame() {
        // Indexed by step: the leading 0 is a filler for the start, which the loop leaves unknown.
        // 309'000 is more than the 300 seconds of main time because the Fischer clock gives back
        // 10 seconds a move.
        const std::int64_t left[] = {0, 295'400, 309'000, 290'000, 300'100};
        Terms.TimeLeft.resize(5);
        for (int i = 1; i <= 4; ++i) {
            // Odd steps are Black's and even ones White's, along the diagonal from aa to dd.
            // EXPECT stands here because GoogleTest's ASSERT macros return from the function and
            // do not compile in a constructor.
            EXPECT_TRUE(Play(*Board, i % 2 ? TStone::Black : TStone::White, i, i));
            Terms.TimeLeft[static_cast<std::size_t>(i)] = {true, {left[i], 0}};
        }
    }
};

// The caller names the shape and size; they are not taken from the text, so they must agree with
// the record's own. Terms is filled in by ReadGame.
std::unique_ptr<TRect> Replayed(const std::string& Text, TRecordTerms& Terms, TKind Kind = KindNormal,
                                int Columns = 19, int Rows = 19) {
    auto board = StartedBoard(Kind, Columns, Rows);
    ReadGame(*board, Text, Terms);
    return board;
}
} // namespace

TEST(GameTerms, VeltanesOwnTermsWriteTheRecordOfToday) {
    auto board = StartedSquare(19, 19);
    ASSERT_TRUE(Play(*board, TStone::Black, 4, 4));
    TRecordTerms terms;
    // Two entries for a game of one move: the start and step 1.
    terms.TimeLeft.assign(2, {true, {1000, 0}}); // no clock: no time is written
    EXPECT_EQ(GameText(*board, Date, terms), GameText(*board, Date));
    // The whole text is pinned: under the default terms no komi, handicap, rules or clock property
    // appears.
    EXPECT_EQ(GameText(*board, Date), "(\r\n;\r\nComment[Virtual go boards with weird shapes]\r\n"
                                      "SiZe[19]\r\nComment[Saved from Veltane on 01/02/03]\r\n"
                                      ";\r\nBlack[dd])\r\n");
}

TEST(GameTerms, TournamentTermsAndTimesAreWrittenAndReadBack) {
    TournamentGame game;
    const std::string text = GameText(*game.Board, Date, game.Terms);
    // Searching for the lines as one string also fixes their order and shows that nothing stands
    // between them.
    EXPECT_NE(text.find("VSHAPE[torus:13:13]\r\nKoMi[3.5]\r\nRUles[area superko]\r\nTiMe[300]\r\n"
                        "OverTime[10 fischer]\r\nComment[Saved"),
              std::string::npos)
        << text;
    // 295'400 ms becomes 295.4, while 309'000 ms becomes 309 without a decimal point.
    EXPECT_NE(text.find("Black[aa]BlackLeft[295.4];\r\nWhite[bb]WhiteLeft[309];"),
              std::string::npos)
        << text;

    TRecordTerms read;
    const auto board = Replayed(text, read, KindTorus, 13, 13);
    EXPECT_EQ(board->RedoLimit, 4);
    EXPECT_EQ(read.Terms, TorusTournamentTerms());
    EXPECT_TRUE(read.Ignored.empty());
    ASSERT_EQ(read.TimeLeft.size(), 5u);
    // The expected time is cut to tenths of a second, the finest step written here. These values
    // are whole tenths already, so 295'400 / 100 * 100 gives 295'400 again.
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(read.TimeLeft[i].Left.Main, game.Terms.TimeLeft[i].Left.Main / 100 * 100) << i;
    EXPECT_EQ(GameText(*board, Date, read), text);
}

TEST(GameTerms, HandicapStonesAndByoYomiPeriods) {
    // . . .     Black's two handicap stones, then White's move in byo-yomi with 3 periods
    // . X .     left, and Black's in the main time.
    // X . O
    auto board = StartedSquare(9, 9);
    const std::vector<TSetupStone> stones{{board->PointIndex(3, 7), TStone::Black},
                                          {board->PointIndex(7, 3), TStone::Black}};
    ASSERT_EQ(board->PlaceStones(stones), 2);
    // Both handicap stones are closed into history step 1, so White's move is step 2 and Black's
    // is step 3. That is why TimeLeft below has four entries, the first two unknown.
    board->AcceptStep();
    ASSERT_TRUE(Play(*board, TStone::White, 7, 7));
    ASSERT_TRUE(Play(*board, TStone::Black, 3, 3));
    TRecordTerms terms;
    terms.Terms.Handicap = 2;
    terms.Terms.Komi = 0.5;
    // 600 seconds of main time, then 5 periods of 30 seconds; the record splits this into
    // TiMe[600] and OverTime[5x30 byo-yomi].
    terms.Terms.Clock = {TClockKind::ByoYomi, 600, 5, 30, 0};
    // White has no main time and 3 periods left, written as a full period of 30 seconds plus the
    // period count. Black still has 512 seconds of main time, so the 5 untouched periods are not
    // written.
    terms.TimeLeft = {{}, {}, {true, {0, 3}}, {true, {512'000, 5}}};
    const std::string text = GameText(*board, Date, terms);
    EXPECT_NE(text.find("KoMi[0.5]\r\nHAndicap[2]\r\nRUles[territory]\r\nTiMe[600]\r\n"
                        "OverTime[5x30 byo-yomi]\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("AddBlack[cg][gc];\r\nWhite[gg]WhiteLeft[30]OvertimeWhite[3];\r\n"
                        "Black[cc]BlackLeft[512])"),
              std::string::npos)
        << text;
    TRecordTerms read;
    Replayed(text, read, KindNormal, 9, 9);
    EXPECT_EQ(read.Terms, terms.Terms);
    EXPECT_EQ(read.TimeLeft.size(), terms.TimeLeft.size());
    for (std::size_t i = 0; i < terms.TimeLeft.size(); ++i) {
        EXPECT_EQ(read.TimeLeft[i].Known, terms.TimeLeft[i].Known) << i;
        // Black's entry must match as well, although its node names no period count.
        EXPECT_EQ(read.TimeLeft[i].Left, terms.TimeLeft[i].Left) << i;
    }
}

TEST(GameTerms, OtherProgramsRecordsLoadWithTheirTerms) {
    struct Case {
        std::string Root;
        TGameTerms Terms;
    };
    TGameTerms japanese;
    japanese.Komi = 6.5;
    // Komi is not set here: the record's KM[7.5] has to agree with the komi AreaTerms already
    // holds.
    TGameTerms chinese = AreaTerms();
    chinese.Clock = {TClockKind::ByoYomi, 1200, 3, 30, 0};
    TGameTerms absolute;
    // A komi of 0 is a value in its own right and must not fall back to the default 6.5.
    absolute.Komi = 0;
    absolute.Clock = {TClockKind::Absolute, 900, 0, 0, 0};
    const Case cases[] = {
        {"RU[Japanese]KM[6.50]", japanese},
        {"RU[Chinese]KM[7.5]TM[1200]OT[3x30 byo-yomi]", chinese},
        {"KM[0]TM[900]", absolute},
        {"RU[AGA]KM[7.5]", AreaTerms()},
        {"KM[6.5]", VeltaneTerms()},
    };
    for (const Case& c : cases) {
        TRecordTerms read;
        // The case's properties are spliced into the root node, and the two moves after it give a
        // redo limit of 2.
        const auto board = Replayed("(;GM[1]FF[4]SZ[19]" + c.Root + ";B[dd];W[pp])", read);
        EXPECT_EQ(board->RedoLimit, 2) << c.Root;
        EXPECT_EQ(read.Terms, c.Terms) << c.Root;
        // GoogleTest builds the message only when the check fails, so front() is not reached while
        // Ignored is empty.
        EXPECT_TRUE(read.Ignored.empty()) << c.Root << ": " << read.Ignored.front();
    }
}

TEST(GameTerms, ContradictoryTermsLoadWhatTheyCanAndSayWhatWasIgnored) {
    struct Case {
        std::string Record;
        std::string Ignored;
        TGameTerms Terms; // what was kept
    };
    // The area rules are accepted but KM[375] is refused, and the komi left is the default 6.5,
    // not the 7.5 of AreaTerms.
    TGameTerms areaKomi = AreaTerms();
    areaKomi.Komi = 6.5;
    TGameTerms komi = VeltaneTerms();
    komi.Komi = 5.5;
    // A clock is judged as a whole: when the OT part cannot be used, TM[600] goes with it and both
    // are quoted in one sentence. The other terms of the record are still kept.
    const Case cases[] = {
        {"(;SZ[9]HA[3]KM[0.5];W[ee])",
         "The record's HA \"3\" was ignored: the record does not place that many handicap "
         "stones.",
         [] {
             // The refused handicap leaves that term at its default, while the komi beside it is
             // still taken.
             TGameTerms t;
             t.Komi = 0.5;
             return t;
         }()},
        {"(;SZ[9]TM[-5]KM[5.5];B[ee])",
         "The record's clock \"TM[-5]\" was ignored: Veltane has no clock of that form.", komi},
        {"(;SZ[9]TM[600]OT[1234567890x30 byo-yomi];B[ee])",
         "The record's clock \"TM[600]OT[1234567890x30 byo-yomi]\" was ignored: Veltane has no "
         "clock of that form.",
         {}},
        {"(;SZ[9]TM[600]OT[25/600 Canadian];B[ee])",
         "The record's clock \"TM[600]OT[25/600 Canadian]\" was ignored: Veltane has no clock of "
         "that form.",
         {}},
        {"(;SZ[9]KM[375]RU[Chinese];B[ee])",
         "The record's KM \"375\" was ignored: komi is a multiple of 0.5 from -100 to 100.",
         areaKomi},
        {"(;SZ[9]KM[5.5]RU[Stone scoring of my own];B[ee])",
         "The record's RU \"Stone scoring of my own\" was ignored: Veltane does not know these "
         "rules.",
         komi},
        {"(;SZ[9]KM[5.5];B[ee]BL[12])",
         "The record's time left after moves was ignored: it gives no clock.", komi},
        {"(;SZ[9]KM[5.5]TM[60];B[ee]BL[ten];W[dd]WL[50])",
         "Some of the record's time left after moves was ignored: it is not a number of seconds "
         "Veltane can use.",
         [] {
             // One unusable time after a move does not cost the game its clock.
             TGameTerms t;
             t.Komi = 5.5;
             t.Clock = {TClockKind::Absolute, 60, 0, 0, 0};
             return t;
         }()},
    };
    for (const Case& c : cases) {
        TRecordTerms read;
        const auto board = Replayed(c.Record, read, KindNormal, 9, 9);
        EXPECT_GE(board->RedoLimit, 1) << c.Record; // the game itself loads
        // One sentence is expected for a record, and the test stops here otherwise, since the next
        // line reads the first element.
        ASSERT_EQ(read.Ignored.size(), 1u) << c.Record;
        EXPECT_EQ(read.Ignored[0], c.Ignored);
        EXPECT_EQ(read.Terms, c.Terms) << c.Record;
    }
    // The good time of the last record is kept.
    TRecordTerms read;
    // Times are judged one by one: BL[ten] leaves step 1 unknown, while WL[50] gives step 2 its
    // 50'000 ms.
    Replayed("(;SZ[9]KM[5.5]TM[60];B[ee]BL[ten];W[dd]WL[50])", read, KindNormal, 9, 9);
    ASSERT_EQ(read.TimeLeft.size(), 3u);
    EXPECT_FALSE(read.TimeLeft[1].Known);
    EXPECT_EQ(read.TimeLeft[2].Left.Main, 50'000);
}

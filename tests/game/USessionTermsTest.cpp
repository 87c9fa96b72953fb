#include "game/USession.h"

#include "flat/USquare.h"
#include "game/UComputerGame.h"
#include "game/UHandicap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr std::int64_t Second = 1000;

// A session whose clock is a number the test moves on.
class SessionTermsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Session.Now = [this] { return Time; };
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    TSquare& Board() { return static_cast<TSquare&>(*Session.Board); }
    bool Pass(double Seconds) {
        Time += static_cast<std::int64_t>(Seconds * Second);
        return Session.Pass();
    }
    std::string Face(TStone Side) const { return Session.Notes.Clock.Text(Side, Time); }

    TSession Session;
    std::int64_t Time = 77 * Second;
    fs::path Folder = fs::temp_directory_path() / ("veltane-terms-" + std::to_string(::getpid()));
};

TGameTerms Timed(TClockTerms Clock) {
    TGameTerms terms;
    terms.Clock = Clock;
    return terms;
}
} // namespace

TEST_F(SessionTermsTest, NewGameWithAHandicapLetsWhiteMoveFirst) {
    TGameTerms terms;
    terms.Handicap = 4;
    terms.Komi = 0.5;
    ASSERT_TRUE(Session.NewGame(KindNormal, {19, 19, 6, 5}, terms));
    EXPECT_EQ(Board().Current, 1);
    EXPECT_EQ(Session.ToMove(), TStone::White);
    for (const std::int32_t p : HandicapPoints(Board(), 4))
        EXPECT_EQ(Board().Position().Colours[static_cast<std::size_t>(p)], TStone::Black);
    EXPECT_EQ(Board().Position().Colours[static_cast<std::size_t>(Board().PointIndex(4, 16))],
              TStone::Black); // D4
    EXPECT_EQ(Session.Notes.Terms, terms);
    // The handicap is one step: Undo takes all four off at once.
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Board().Current, 0);
    EXPECT_EQ(Session.Scores().Stones[TStone::Black], 0);
}

TEST_F(SessionTermsTest, NewGameRefusesTermsItCannotKeep) {
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, {}));
    TSquare* before = &Board();
    TGameTerms badKomi;
    badKomi.Komi = 200;
    TGameTerms tooMany;
    tooMany.Handicap = 9;
    EXPECT_FALSE(Session.NewGame(KindNormal, {9, 9, 6, 5}, badKomi));
    EXPECT_FALSE(Session.NewGame(KindNormal, {2, 2, 6, 5}, tooMany));
    EXPECT_FALSE(Session.NewGame(KindNormal, {1, 9, 6, 5}, {}));
    EXPECT_EQ(&Board(), before);
    EXPECT_EQ(Session.Notes.Terms, TGameTerms{});
}

TEST_F(SessionTermsTest, TheCountFollowsTheTerms) {
    // . X O .    Black: 6 stones and 3 points of territory; White: 5 stones, 2 points,
    // X . X O    and one black stone taken.
    // . X O .    Territory and prisoners: 3 - (2 + 1) = 0.
    // X X O O    Stones and territory: (6 + 3) - (5 + 2) = 2.
    const std::vector<std::string> rows = {".XO.", "X.XO", ".XO.", "XXOO"};
    for (const TCountRule count : {TCountRule::Territory, TCountRule::Area}) {
        TGameTerms terms;
        terms.Count = count;
        ASSERT_TRUE(Session.NewGame(KindNormal, {4, 4, 6, 5}, terms));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                    ch != '.') {
                    Session.SetToMove(ch == 'X' ? TStone::Black : TStone::White);
                    ASSERT_TRUE(Board().PlayStone(Board().PointIndex(c + 1, r + 1), true));
                }
        Board().Position().Captives[TStone::Black] = 1;
        const TScores scores = Session.Scores();
        EXPECT_EQ(scores.Stones[TStone::Black], 6);
        EXPECT_EQ(scores.Stones[TStone::White], 5);
        EXPECT_EQ(scores.Territory[TStone::Black], 3);
        EXPECT_EQ(scores.Territory[TStone::White], 2);
        EXPECT_EQ(scores.Difference, count == TCountRule::Area ? 2 : 0);
    }
}

TEST_F(SessionTermsTest, TheClockRunsForTheSideToMoveAndUndoGivesTimeBack) {
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, Timed({TClockKind::Absolute, 60})));
    ASSERT_TRUE(Pass(10)); // Black: 50 s
    ASSERT_TRUE(Pass(0.5));
    EXPECT_EQ(Session.Notes.Clock.Running(), TStone::Empty); // two passes end the game
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Session.Notes.Clock.Running(), TStone::White);
    EXPECT_EQ(Face(TStone::Black), "0:50");
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Face(TStone::Black), "1:00");
    EXPECT_EQ(Session.Notes.Clock.Running(), TStone::Black);
    Time += 60 * Second;
    EXPECT_EQ(Session.TimeLost(), TStone::Black);
    EXPECT_FALSE(Pass(0)); // the game is over on time
    EXPECT_EQ(TimeLossResult(Session.TimeLost()), "W+T");
    ASSERT_TRUE(Session.Redo()); // the time of the position after Black's move
    EXPECT_EQ(Session.TimeLost(), TStone::Empty);
    EXPECT_EQ(Face(TStone::Black), "0:50");
}

// A timed game that fills the history: every step a second, Black laying ten stones down the
// first two columns of a 5 x 5 board while White passes, then the group taken off. At the
// limit nobody can move, so nobody's clock runs and nobody loses on time; the computer does
// not search for a move it cannot play. Undo makes room and the clock runs again.
TEST_F(SessionTermsTest, AtTheHistoryLimitTheClocksStopAndNobodyLosesOnTime) {
    ASSERT_TRUE(
        Session.NewGame(KindNormal, {5, 5, 6, 5}, Timed({TClockKind::Fischer, 300, 0, 0, 10})));
    const auto step = [&](const TMove& Move) {
        Time += Second;
        return Session.Play(Move);
    };
    while (Board().Current < MaxHistory)
        for (std::int32_t i = 0; i < 21 && Board().Current < MaxHistory; ++i) {
            const TMove move = i == 20      ? TMove{TStone::Empty, 0, true}
                               : i % 2 == 0 ? TMove{TStone::Black, i / 2, true}
                                            : TMove{TStone::White, NoPoint, true};
            ASSERT_EQ(step(move), TRefusal::None) << Board().Current;
            ASSERT_EQ(Session.TimeLost(), TStone::Empty);
            if (Board().Current < MaxHistory) {
                ASSERT_NE(Session.Notes.Clock.Running(), TStone::Empty) << Board().Current;
            }
        }
    const TStone mover = Session.ToMove();
    EXPECT_EQ(Session.Notes.Clock.Running(), TStone::Empty);
    EXPECT_EQ(Session.Play({mover, NoPoint, true}), TRefusal::HistoryFull);
    const std::string face = Face(mover);
    Time += 3600 * Second;
    EXPECT_EQ(Session.TimeLost(), TStone::Empty);
    EXPECT_EQ(Face(mover), face);
    TComputerGame computer(Session);
    computer.PlayoutBudget = 100;
    computer.ChoiceChanged(mover == TStone::Black ? TComputerPlays::Black : TComputerPlays::White);
    EXPECT_FALSE(computer.Thinking());
    EXPECT_FALSE(computer.WaitsForComputer());
    ASSERT_TRUE(Session.Undo());
    EXPECT_NE(Session.Notes.Clock.Running(), TStone::Empty);
    ASSERT_TRUE(Session.Redo());
    EXPECT_EQ(Session.Notes.Clock.Running(), TStone::Empty);
}

TEST_F(SessionTermsTest, SavedTermsAndTimesComeBackWithTheGame) {
    TGameTerms terms = TorusTournamentTerms();
    ASSERT_TRUE(Session.NewGame(KindTorus, {13, 13, 6, 5}, terms));
    ASSERT_TRUE(Pass(20));
    ASSERT_TRUE(Pass(3));
    fs::create_directories(Folder);
    const fs::path file = Folder / "tournament.sgf";
    Session.Save(file, "today");
    TSession other;
    other.Now = [this] { return Time; };
    const TSession::TLoaded loaded = other.Load(file, KindNormal, {19, 19, 6, 5});
    EXPECT_EQ(loaded.Kind, KindTorus);
    EXPECT_TRUE(loaded.Ignored.empty());
    EXPECT_EQ(other.Notes.Terms, terms);
    EXPECT_EQ(other.Notes.Clock.Text(TStone::Black, Time), "4:50");
    EXPECT_EQ(other.Notes.Clock.Text(TStone::White, Time), "5:07");
    EXPECT_EQ(other.Notes.Clock.Running(), TStone::Empty);

    // The kept game keeps them too.
    Session.RecoveryFolder = Folder;
    Session.WriteRecovery();
    Session.Release(); // as at Exit: the kept file is free for the next start
    TSession restored;
    restored.RecoveryFolder = Folder;
    std::string message;
    ASSERT_TRUE(restored.RestoreRecovery({19, 19, 6, 5}, message)) << message;
    EXPECT_EQ(restored.Notes.Terms, terms);
}

TEST_F(SessionTermsTest, ARecordsIgnoredTermsAreReported) {
    fs::create_directories(Folder);
    const fs::path file = Folder / "odd.sgf";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs("(;SZ[9]HA[2]KM[0.5];W[ee])", out);
        std::fclose(out);
    }
    const TSession::TLoaded loaded = Session.Load(file, KindNormal, {19, 19, 6, 5});
    ASSERT_EQ(loaded.Ignored.size(), 1u);
    EXPECT_NE(loaded.Ignored[0].find("HA"), std::string::npos);
    EXPECT_EQ(Session.Notes.Terms.Komi, 0.5);
    EXPECT_EQ(Session.Notes.Terms.Handicap, 0);
}

TEST_F(SessionTermsTest, TheTermsRepetitionRuleIsTheBoards) {
    ASSERT_TRUE(Session.NewGame(KindTorus, {13, 13, 6, 5}, TorusTournamentTerms()));
    EXPECT_EQ(Session.Board->Repetition, TRepetitionRule::Superko);
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, {}));
    EXPECT_EQ(Session.Board->Repetition, TRepetitionRule::Basic);
}

TEST_F(SessionTermsTest, TheComputerThinksWithinItsClock) {
    TComputerGame computer(Session);
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, {}));
    EXPECT_TRUE(std::isinf(computer.ClockSeconds()));
    // 5:00 + 10 s on 13 x 13: the main time over a third of the empty points, most of the
    // increment on top.
    ASSERT_TRUE(Session.NewGame(KindTorus, {13, 13, 6, 5}, TorusTournamentTerms()));
    EXPECT_NEAR(computer.ClockSeconds(), 300.0 / 56 + 7, 1e-9);
    // In byo-yomi: most of the period, whatever main time there was.
    ASSERT_TRUE(
        Session.NewGame(KindNormal, {9, 9, 6, 5}, Timed({TClockKind::ByoYomi, 10, 3, 30, 0})));
    Time += 15 * Second;
    EXPECT_NEAR(computer.ClockSeconds(), 0.7 * 25, 1e-9);
    // A tenth of the time at most, and a least time to answer in.
    ASSERT_TRUE(Session.NewGame(KindNormal, {3, 3, 6, 5}, Timed({TClockKind::Absolute, 60})));
    EXPECT_NEAR(computer.ClockSeconds(), 6, 1e-9);
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, Timed({TClockKind::Absolute, 1})));
    EXPECT_NEAR(computer.ClockSeconds(), 0.05, 1e-9);
}

// A free handicap: Black's clicks go into one setup step, as the fixed handicap's stones do,
// on any shape; nothing else may be played meanwhile, and after the last White is to move.
TEST_F(SessionTermsTest, FreeHandicapStonesAreClickedIntoOneSetupStep) {
    for (const TKind kind : {KindNormal, KindTorus, KindSphere}) {
        TGameTerms terms;
        terms.Handicap = 3;
        terms.FreeHandicap = true;
        terms.Komi = 0.5;
        ASSERT_TRUE(Session.NewGame(kind, {9, 9, 6, 5}, terms));
        EXPECT_EQ(Session.ToMove(), TStone::Black);
        EXPECT_EQ(Session.HandicapLeft(), 3);
        EXPECT_EQ(Session.Play({TStone::Black, 10, true}), TRefusal::None);
        EXPECT_EQ(Session.Play({TStone::Black, 10, true}), TRefusal::Occupied);
        EXPECT_EQ(Session.Play({TStone::White, 20, true}), TRefusal::Handicap);
        EXPECT_EQ(Session.Play({TStone::Black, NoPoint, true}), TRefusal::Handicap);
        EXPECT_EQ(Session.Play({TStone::Black, 11, true}), TRefusal::None);
        EXPECT_EQ(Session.HandicapLeft(), 1);
        EXPECT_EQ(Session.ToMove(), TStone::Black);
        EXPECT_EQ(Session.Play({TStone::Black, 30, true}), TRefusal::None);
        EXPECT_EQ(Session.HandicapLeft(), 0);
        ASSERT_EQ(Board().Current, 1);
        const TStep& step = Board().StepAt(1);
        EXPECT_EQ(step.Action, TAction::Setup);
        ASSERT_EQ(step.Stones.size(), 3u);
        EXPECT_EQ(step.Stones[2].Point, 30);
        EXPECT_EQ(Session.ToMove(), TStone::White);
        EXPECT_EQ(Session.Play({TStone::White, 40, true}), TRefusal::None);
        // Undo takes the move, then the handicap as a whole; Black places it again.
        ASSERT_TRUE(Session.Undo());
        ASSERT_TRUE(Session.Undo());
        EXPECT_EQ(Session.HandicapLeft(), 3);
    }
    // Recorded as the fixed handicap is (HA, the stones as AB) and read back with the terms.
    fs::create_directories(Folder);
    const fs::path file = Folder / "free.sgf";
    TGameTerms terms;
    terms.Handicap = 2;
    terms.FreeHandicap = true;
    ASSERT_TRUE(Session.NewGame(KindNormal, {9, 9, 6, 5}, terms));
    ASSERT_EQ(Session.Play({TStone::Black, Board().PointIndex(3, 3), true}), TRefusal::None);
    ASSERT_EQ(Session.Play({TStone::Black, Board().PointIndex(7, 7), true}), TRefusal::None);
    ASSERT_EQ(Session.Play({TStone::White, Board().PointIndex(5, 5), true}), TRefusal::None);
    Session.Save(file, "today");
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("HAndicap[2]"), std::string::npos) << text;
    EXPECT_NE(text.find("AddBlack[cc][gg]"), std::string::npos) << text;
    TSession other;
    const TSession::TLoaded loaded = other.Load(file, KindNormal, {19, 19, 6, 5});
    EXPECT_TRUE(loaded.Ignored.empty());
    EXPECT_EQ(other.Notes.Terms.Handicap, 2);
    EXPECT_EQ(other.Board->RedoLimit, 2);
    EXPECT_EQ(other.HandicapLeft(), 0);
}

#include "game/UGameClock.h"
#include "game/UTermsPresets.h"

#include <gtest/gtest.h>

namespace {
constexpr std::int64_t Second = 1000;

// A clock driven by a fake time: each test says how far time has gone.
class GameClockTest : public ::testing::Test {
protected:
    void Start(const TClockTerms& Terms) {
        Clock.NewGame(Terms);
        Clock.Run(TStone::Black, Now);
    }
    // The running player thinks for Seconds, then moves, reaching the next step.
    bool Move(double Seconds) {
        Now += static_cast<std::int64_t>(Seconds * Second);
        return Clock.Moved(++Step, Now);
    }
    std::string Face(TStone Side) const { return Clock.Text(Side, Now); }

    TGameClock Clock;
    std::int64_t Now = 5'000'000; // a monotonic clock starts anywhere
    std::int32_t Step = 0;
};
} // namespace

TEST_F(GameClockTest, AbsoluteTimeRunsForTheSideToMoveOnly) {
    Start({TClockKind::Absolute, 60, 0, 0, 0});
    EXPECT_EQ(Face(TStone::Black), "1:00");
    ASSERT_TRUE(Move(12.5));
    EXPECT_EQ(Clock.Running(), TStone::White);
    EXPECT_EQ(Face(TStone::Black), "0:48"); // 47.5 s left, shown rounded up
    Now += 30 * Second;
    EXPECT_EQ(Face(TStone::Black), "0:48");
    EXPECT_EQ(Face(TStone::White), "0:30");
    ASSERT_TRUE(Move(22));
    Now += 40 * Second;
    EXPECT_EQ(Face(TStone::Black), "7.5");
    EXPECT_EQ(Clock.Expired(Now), TStone::Empty);
    Now += 7500;
    EXPECT_EQ(Clock.Expired(Now), TStone::Black);
    EXPECT_EQ(Face(TStone::Black), "0:00");
    EXPECT_EQ(TimeLossResult(Clock.Expired(Now)), "W+T");
    // A move after the flag fell is not a move in time.
    EXPECT_FALSE(Clock.Moved(3, Now));
    EXPECT_EQ(Clock.KeptSteps(), 3);
}

TEST_F(GameClockTest, FischerAddsTheIncrementAfterEveryMove) {
    Start(TorusTournamentTerms().Clock);
    ASSERT_TRUE(Move(25));
    EXPECT_EQ(Face(TStone::Black), "4:45");
    ASSERT_TRUE(Move(1));
    EXPECT_EQ(Face(TStone::White), "5:09");
    // Quick moves bank the increment beyond the main time.
    ASSERT_TRUE(Move(2));
    EXPECT_EQ(Face(TStone::Black), "4:53");
    Now += 5 * 60 * Second + 8 * Second;
    EXPECT_EQ(Clock.Expired(Now), TStone::Empty);
    EXPECT_EQ(Face(TStone::White), "1.0");
    Now += Second;
    EXPECT_EQ(Clock.Expired(Now), TStone::White);
    EXPECT_EQ(TimeLossResult(TStone::White), "B+T");
}

TEST_F(GameClockTest, ByoYomiPeriodsAfterTheMainTime) {
    Start({TClockKind::ByoYomi, 10, 3, 30, 0});
    ASSERT_TRUE(Move(4));
    EXPECT_EQ(Face(TStone::Black), "6.0");
    ASSERT_TRUE(Move(1));
    // Black's main time ends 6 s in; 20 s into the first period.
    Now += 26 * Second;
    EXPECT_EQ(Face(TStone::Black), "0:10 (3)");
    ASSERT_TRUE(Clock.Moved(++Step, Now));
    // A move within the period keeps it, whole, for the next move.
    EXPECT_EQ(Face(TStone::Black), "0:30 (3)");
    ASSERT_TRUE(Move(1));
    // Using up a period in full costs it: 65 s are two periods and 5 s of the third.
    Now += 65 * Second;
    EXPECT_EQ(Face(TStone::Black), "0:25 (1)");
    const TClockReading reading = Clock.Reading(TStone::Black, Now);
    EXPECT_TRUE(reading.InPeriods);
    EXPECT_EQ(reading.Periods, 1);
    EXPECT_EQ(reading.Period, 25 * Second);
    Now += 25 * Second;
    EXPECT_EQ(Clock.Expired(Now), TStone::Black);
}

TEST_F(GameClockTest, UndoAndRedoGiveBackTheTimeOfThePositionReturnedTo) {
    Start({TClockKind::Absolute, 600, 0, 0, 0});
    ASSERT_TRUE(Move(100)); // step 1: Black 500 s
    ASSERT_TRUE(Move(50));  // step 2: White 550 s
    ASSERT_TRUE(Move(20));  // step 3: Black 480 s
    Now += 70 * Second;     // White thinks, then asks to take Black's last move back
    Clock.GoTo(2, TStone::Black, Now);
    EXPECT_EQ(Face(TStone::Black), "8:20");
    EXPECT_EQ(Face(TStone::White), "9:10");
    EXPECT_EQ(Clock.Running(), TStone::Black);
    // Redo returns to the time after the move; a new move replaces the redo line.
    Clock.GoTo(3, TStone::White, Now);
    EXPECT_EQ(Face(TStone::Black), "8:00");
    Clock.GoTo(2, TStone::Black, Now);
    Step = 2;
    ASSERT_TRUE(Move(5));
    EXPECT_EQ(Clock.KeptSteps(), 4);
    EXPECT_EQ(Clock.TimeAt(3, TStone::Black).Main, 495 * Second);
}

TEST_F(GameClockTest, NoClockNeverExpiresAndStillKeepsSteps) {
    Clock.NewGame({});
    EXPECT_FALSE(Clock.Timed());
    EXPECT_TRUE(Clock.Moved(1, Now));
    Now += 1'000'000 * Second;
    EXPECT_EQ(Clock.Expired(Now), TStone::Empty);
    EXPECT_EQ(Clock.KeptSteps(), 2);
}

TEST_F(GameClockTest, SettingALaterStepFromAKeptOneCopiesItAcrossTheGrowth) {
    Start({TClockKind::Absolute, 60, 0, 0, 0});
    ASSERT_TRUE(Move(10)); // Black has 50 s at step 1
    // The time handed in lives in the steps that grow: as a record's replay hands it.
    for (std::int32_t step = 2; step <= 300; ++step)
        Clock.SetTimeAt(step, TStone::Black, Clock.TimeAt(step - 1, TStone::Black));
    EXPECT_EQ(Clock.TimeAt(300, TStone::Black).Main, 50 * Second);
}

TEST_F(GameClockTest, StoppedClockKeepsTheTimeSpent) {
    Start({TClockKind::Absolute, 60, 0, 0, 0});
    Now += 20 * Second;
    Clock.Run(TStone::Empty, Now); // the game is paused
    Now += 600 * Second;
    EXPECT_EQ(Face(TStone::Black), "0:40");
    EXPECT_EQ(Clock.Expired(Now), TStone::Empty);
    Clock.Run(TStone::Black, Now);
    Now += 40 * Second;
    EXPECT_EQ(Clock.Expired(Now), TStone::Black);
    Clock.Run(TStone::Empty, Now);
    EXPECT_EQ(Clock.Expired(Now + 1), TStone::Black); // stays out once stopped
}

TEST(TermsPresetsTest, TheTournamentPresetNamesItsTorus) {
    const auto& presets = TermsPresets();
    EXPECT_STREQ(presets[0].Name, "Veltane");
    EXPECT_FALSE(presets[0].SetsBoard);
    const TTermsPreset* tournament = PresetOf(TorusTournamentTerms());
    ASSERT_NE(tournament, nullptr);
    EXPECT_TRUE(tournament->SetsBoard);
    EXPECT_EQ(tournament->Kind, KindTorus);
    EXPECT_TRUE(ValidSize(tournament->Kind, tournament->Size));
    EXPECT_EQ(tournament->Size.Width, 13);
    EXPECT_EQ(tournament->Size.Height, 13);
    TGameTerms changed = AreaTerms();
    changed.Komi = 0.5;
    EXPECT_EQ(PresetOf(changed), nullptr);
    EXPECT_EQ(PresetOf(AreaTerms())->Name, std::string("Area"));
}

TEST(TermsPresetsTest, TheDialogsFieldsAreReadOrNamedAsWrong) {
    TGameTerms terms;
    TTermsFields fields = FieldsOf(TorusTournamentTerms());
    EXPECT_EQ(fields.Main, "5:00");
    EXPECT_EQ(fields.Increment, "10");
    ASSERT_EQ(ReadTermsFields(fields, terms), "");
    EXPECT_EQ(terms, TorusTournamentTerms());

    fields = {};
    fields.Clock = TClockKind::ByoYomi;
    fields.Main = "1:30:00";
    fields.Komi = "-2.5";
    fields.Handicap = "3";
    ASSERT_EQ(ReadTermsFields(fields, terms), "");
    EXPECT_EQ(terms.Clock, (TClockTerms{TClockKind::ByoYomi, 5400, 5, 30, 0}));
    EXPECT_EQ(terms.Komi, -2.5);
    EXPECT_EQ(terms.Handicap, 3);
    fields.Main = "20";
    ASSERT_EQ(ReadTermsFields(fields, terms), "");
    EXPECT_EQ(terms.Clock.MainSeconds, 1200);

    struct Case {
        void (*Change)(TTermsFields&);
        std::string Error;
    };
    const Case cases[] = {
        {[](TTermsFields& F) { F.Komi = "seven"; },
         "Komi must be a multiple of 0.5 from -100 to 100."},
        {[](TTermsFields& F) { F.Komi = "7.25"; },
         "Komi must be a multiple of 0.5 from -100 to 100."},
        {[](TTermsFields& F) { F.Handicap = "-2"; },
         "A handicap is from 2 to 9 stones (0 for none)."},
        {[](TTermsFields& F) { F.Clock = TClockKind::Absolute; F.Main = "5:75"; },
         "The main time is written as minutes and seconds (5:00), hours too (1:30:00), or whole "
         "minutes."},
        {[](TTermsFields& F) { F.Clock = TClockKind::ByoYomi; F.Periods = "1000"; },
         "Byo-yomi needs from 1 to 100 periods."},
        {[](TTermsFields& F) { F.Clock = TClockKind::Fischer; F.Increment = "99999999999"; },
         "The increment must be from 1 to 3600 seconds."},
    };
    for (const Case& c : cases) {
        TTermsFields wrong;
        c.Change(wrong);
        TGameTerms kept = AreaTerms();
        EXPECT_EQ(ReadTermsFields(wrong, kept), c.Error);
        EXPECT_EQ(kept, AreaTerms()); // nothing changed
    }
}

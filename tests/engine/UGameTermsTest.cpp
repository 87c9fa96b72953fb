/*
 * Covers how game terms are written out and checked. Valid presets and variations must give their
 * exact one-line summary and an empty error, while terms with one setting out of bounds must give
 * the message naming that setting. Both message and summary are compared as whole strings, so a
 * change of wording or separator has to be made here too.
 */
#include "engine/UGameTerms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(GameTermsTest, PresetsAndTheirLines) {
    struct Case {
        TGameTerms Terms;
        std::string Line;
    };
    TGameTerms handicap = VeltaneTerms();
    handicap.Handicap = 4;
    handicap.Komi = 0.5;
    // The clock's fields are kind, main time in seconds, number of periods, seconds per period and
    // increment: 1800 seconds print as 30:00, and the 7205 seconds of the next clock as 2:00:05.
    handicap.Clock = {TClockKind::ByoYomi, 30 * 60, 5, 30, 0};
    TGameTerms free = handicap;
    free.FreeHandicap = true;
    free.Komi = -0.5;
    free.Clock = {TClockKind::Absolute, 2 * 3600 + 5, 0, 0, 0};
    const Case cases[] = {
        {VeltaneTerms(), "Territory · basic ko · komi 6.5"},
        {AreaTerms(), "Area · superko · komi 7.5"},
        {TorusTournamentTerms(), "Area · superko · komi 3.5 · 5:00 + 10 s"},
        {handicap, "Territory · basic ko · handicap 4 · komi 0.5 · 30:00 + 5 × 30 s"},
        {free, "Territory · basic ko · free handicap 4 · komi -0.5 · 2:00:05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TermsLine(c.Terms), c.Line);
        EXPECT_EQ(TermsError(c.Terms), "") << c.Line;
    }
    EXPECT_EQ(VeltaneTerms(), TGameTerms{});
    EXPECT_NE(AreaTerms(), TGameTerms{});
}

TEST(GameTermsTest, KomiAsPlayersWriteIt) {
    // Whole komi have no decimals. For -0.5 the sign must survive although the whole part is zero.
    const std::pair<double, const char*> cases[] = {
        {6.5, "6.5"}, {0, "0"}, {-0.5, "-0.5"}, {-3.5, "-3.5"}, {-100, "-100"}, {100, "100"}, {7, "7"}};
    for (const auto& [komi, text] : cases)
        EXPECT_EQ(KomiText(komi), text);
}

TEST(GameTermsTest, OutOfBoundsTermsAreNamed) {
    struct Case {
        void (*Change)(TGameTerms&);
        std::string Error;
    };
    // Komi can fail by range (100.5, -101) or by step (6.25); NaN needs care because plain
    // comparisons with it are false. An absolute main time of -5 gets the range message, while 0
    // is in range but too little for that kind of clock. The period of 3601 seconds is one over
    // the limit.
    const Case cases[] = {
        {[](TGameTerms& T) { T.Komi = 100.5; }, "Komi must be a multiple of 0.5 from -100 to 100."},
        {[](TGameTerms& T) { T.Komi = -101; }, "Komi must be a multiple of 0.5 from -100 to 100."},
        {[](TGameTerms& T) { T.Komi = 6.25; }, "Komi must be a multiple of 0.5 from -100 to 100."},
        {[](TGameTerms& T) { T.Komi = std::nan(""); },
         "Komi must be a multiple of 0.5 from -100 to 100."},
        {[](TGameTerms& T) { T.Handicap = 1; }, "A handicap is from 2 to 9 stones (0 for none)."},
        {[](TGameTerms& T) { T.Handicap = 10; }, "A handicap is from 2 to 9 stones (0 for none)."},
        {[](TGameTerms& T) { T.Clock = {TClockKind::Absolute, 0, 0, 0, 0}; },
         "A clock of absolute time needs a main time."},
        {[](TGameTerms& T) { T.Clock = {TClockKind::Absolute, -5, 0, 0, 0}; },
         "The main time must be from 0:00 to 24:00:00."},
        {[](TGameTerms& T) { T.Clock = {TClockKind::ByoYomi, 60, 0, 30, 0}; },
         "Byo-yomi needs from 1 to 100 periods."},
        {[](TGameTerms& T) { T.Clock = {TClockKind::ByoYomi, 0, 3, 3601, 0}; },
         "A byo-yomi period must last from 1 to 3600 seconds."},
        {[](TGameTerms& T) { T.Clock = {TClockKind::Fischer, 300, 0, 0, 0}; },
         "The increment must be from 1 to 3600 seconds."},
        {[](TGameTerms& T) { T.Clock = {TClockKind::Fischer, 0, 0, 0, 10}; },
         "A Fischer clock needs a main time."},
    };
    for (const Case& c : cases) {
        // Fresh terms for each case keep errors from adding up. The defaults equal VeltaneTerms(),
        // which the first test shows to be valid, so the change alone causes the error.
        TGameTerms terms;
        c.Change(terms);
        EXPECT_EQ(TermsError(terms), c.Error);
    }
    // Byo-yomi alone, without main time, is a clock players use.
    TGameTerms terms;
    terms.Clock = {TClockKind::ByoYomi, 0, 3, 30, 0};
    EXPECT_EQ(TermsError(terms), "");
}

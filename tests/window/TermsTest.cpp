// The game's terms in the window: New game, the settings dialog through the desktop, the line
// under the board, the clocks and what is remembered between runs.

#include "WindowFixture.h"

#include "window/UMenu.h"
#include "window/UOpponent.h"
#include "window/UTermsBar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {
// Gives the window a settings file in a fresh folder and a clock that moves only when a test
// changes Time. The file name has to be set before the base SetUp builds the window, which reads
// its remembered terms while starting; the clock can be replaced only afterwards, once there is a
// session.
class TermsTest : public WindowTest {
protected:
    void SetUp() override {
        Desktop.SettingsFile = Settings.filePath("veltane.ini");
        WindowTest::SetUp();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Form->Session.Now = [this] { return Time; };
    }
    // The 25 controls' bounds, fonts and tab order as they stand.
    struct TFormState {
        std::vector<QRect> Bounds;
        std::vector<QFont> Fonts;
        // These are plain pointers into the form, so two states can be compared only while the
        // same form lives.
        std::vector<QWidget*> Order;
        friend bool operator==(const TFormState&, const TFormState&) = default;
    };
    TFormState State() const {
        TFormState state;
        for (QWidget* control : Form->Controls) {
            state.Bounds.push_back(control->geometry());
            state.Fonts.push_back(control->font());
        }
        // The focus chain is a ring, so the walk ends on returning to the Exit button, which is
        // not recorded itself. The limit of 100 ends it even if the ring never leads back there.
        for (QWidget* w = Form->ExitButton->nextInFocusChain();
             w != Form->ExitButton && state.Order.size() < 100; w = w->nextInFocusChain())
            state.Order.push_back(w);
        return state;
    }
    QTemporaryDir Settings;
    // Counted in milliseconds: adding 12'000 lets twelve seconds pass on the clocks.
    std::int64_t Time = 1'000'000;
};
} // namespace

// The line under the board stays hidden while the default terms apply. The stone matters: without
// it the old board would not be kept when the new game replaces it.
TEST_F(TermsTest, WithVeltanesTermsNothingNewIsShownAndNewGameStartsAgain) {
    TTermsBar& bar = *Form->TermsBar;
    EXPECT_TRUE(bar.TermsLabel->isHidden());
    EXPECT_TRUE(bar.ClockLabel->isHidden());
    ClickPoint(0);
    ASSERT_EQ(Form->Session.Board->Current, 1);
    const TFormState before = State();
    Form->Menu->NewGameAction->trigger();
    EXPECT_EQ(Form->Session.Board->Current, 0);
    EXPECT_EQ(Form->Session.Board->PointCount, 19 * 19);
    EXPECT_NE(Form->Session.PreviousBoard, nullptr); // Undo goes back to the game before
    EXPECT_EQ(Form->Session.Notes.Terms, VeltaneTerms());
    EXPECT_TRUE(bar.TermsLabel->isHidden());
    // Starting again must not move a control, change a font or alter the tab order.
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Form->Menu->NewGameAction->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_N)),
              true);
}

TEST_F(TermsTest, TheTournamentPresetPlaysOnItsTorusWithTheClockRunning) {
    const TFormState before = State();
    // The answer is queued before the action runs, because the fake desktop hands it over as soon
    // as the dialog is asked for.
    Desktop.TermsAnswers.push_back(*PresetOf(TorusTournamentTerms()));
    Form->Menu->TermsAction->trigger();
    ASSERT_EQ(Desktop.TermsShown.size(), 1u);
    // The dialog is offered the terms in force at that moment, not those about to be chosen.
    EXPECT_EQ(Desktop.TermsShown[0], VeltaneTerms());
    TKind kind{};
    TBoardSize size;
    ASSERT_TRUE(Form->Session.Board->ShapeOf(kind, size));
    EXPECT_EQ(kind, KindTorus);
    EXPECT_EQ(size.Width, 13);
    EXPECT_EQ(size.Height, 13);
    EXPECT_EQ(Form->KindGroup->ItemIndex(), KindTorus);
    EXPECT_EQ(Form->Session.Board->Repetition, TRepetitionRule::Superko);
    TTermsBar& bar = *Form->TermsBar;
    EXPECT_FALSE(bar.TermsLabel->isHidden());
    EXPECT_EQ(bar.TermsLabel->text(), "Area · superko · komi 3.5 · 5:00 + 10 s");
    EXPECT_TRUE(bar.Tick.isActive());
    // Whole-number division makes this a limit of 100 ms: 1000 / 100 is 10, while 1000 / 101 is
    // already 9.
    EXPECT_GE(1000 / bar.Tick.interval(), 10);
    EXPECT_EQ(bar.ClockLabel->text(), "▸ Black 5:00  ·  White 5:00");
    // The line sits under the board, in the strip the controls leave free.
    EXPECT_GT(bar.TermsLabel->geometry().top(), Form->boardImage->geometry().bottom());
    EXPECT_EQ(State().Bounds, before.Bounds);

    // Black thinks for 12 seconds and gets the 10 second increment on moving: 300 - 12 + 10 = 298
    // seconds, shown as 4:58. The arrow passes to White, whose time has not changed yet.
    Time += 12'000;
    ClickPoint(Form->Session.Board->PointCount / 2);
    ASSERT_EQ(Form->Session.Board->Current, 1);
    bar.Update();
    EXPECT_EQ(bar.ClockLabel->text(), "Black 4:58  ·  ▸ White 5:00");
    // White's time runs out: the game ends on time and takes no more moves.
    Time += 301'000;
    // White had 300 seconds and 301 have passed. The display stops at 0:00 instead of going
    // negative, the result is added and the tick is stopped.
    bar.Update();
    EXPECT_EQ(bar.ClockLabel->text(), "Black 4:58  ·  ▸ White 0:00   B+T");
    EXPECT_FALSE(bar.Tick.isActive());
    // The point is free, so it is the finished game that keeps the move count at 1.
    ClickPoint(0);
    EXPECT_EQ(Form->Session.Board->Current, 1);
}

TEST_F(TermsTest, AgreedTermsAreRememberedForTheNextRun) {
    TGameTerms terms = AreaTerms();
    terms.Handicap = 4;
    terms.Komi = 0.5;
    Desktop.TermsAnswers.push_back(TTermsPreset{"", terms, false, KindNormal, {}});
    Form->Menu->TermsAction->trigger();
    EXPECT_EQ(Form->Session.Notes.Terms, terms);
    EXPECT_EQ(Form->Session.ToMove(), TStone::White); // after the handicap stones
    EXPECT_EQ(Form->TermsBar->TermsLabel->text(), "Area · superko · handicap 4 · komi 0.5");
    // The first answer named no level, so the opponent keeps the highest one.
    EXPECT_EQ(Form->Opponent->Game.Level, MaxLevel);
    Desktop.TermsAnswers.push_back(TTermsPreset{"", terms, false, KindNormal, {}});
    Desktop.LevelAnswer = 3;
    Form->TermsClick();
    EXPECT_EQ(Form->Opponent->Game.Level, 3);
    EXPECT_FALSE(Form->Opponent->TimeChoice->isEnabled()); // the level's budget, not the time
    // The old window must be gone before the new one is made. Assigning alone would build the
    // second form first and destroy the old one after it, with both alive on the same globals and
    // settings file.
    Form.reset();
    Form = std::make_unique<TMainForm>(Desktop);
    EXPECT_EQ(Form->Terms, terms);
    EXPECT_EQ(Form->Opponent->Game.Level, 3);
    // A cancelled dialog changes nothing; it showed the level in force.
    Form->TermsClick();
    EXPECT_EQ(Form->Terms, terms);
    EXPECT_EQ(Desktop.LevelsShown.back(), 3);
    EXPECT_EQ(Form->Opponent->Game.Level, 3);
}

// The dialog is built directly and never run, so its fields can be set and read without an event
// loop. The level list starts with the strongest: index 0 is level 10.
TEST_F(TermsTest, TheDialogShowsTheTermsAndItsPresetsFillTheFields) {
    TTermsDialog dialog(Form.get(), TorusTournamentTerms(), 4);
    EXPECT_EQ(dialog.PresetChoice->currentText(), "Toroidal tournament");
    EXPECT_EQ(dialog.Level(), 4);
    dialog.LevelChoice->setCurrentIndex(0);
    EXPECT_EQ(dialog.LevelChoice->currentText(), "10: full strength");
    EXPECT_EQ(dialog.Level(), 10);
    EXPECT_EQ(dialog.MainEdit->text(), "5:00");
    EXPECT_TRUE(dialog.IncrementEdit->isEnabled());
    EXPECT_FALSE(dialog.PeriodsEdit->isEnabled());
    EXPECT_TRUE(dialog.Chosen().SetsBoard);
    // Editing one field is enough to drop the preset's board, although the preset's name stays on
    // display.
    dialog.KomiEdit->setText("0.5");
    EXPECT_FALSE(dialog.Chosen().SetsBoard); // the players' own terms now
    EXPECT_EQ(dialog.PresetChoice->currentText(), "Toroidal tournament");
    dialog.PresetChoice->setCurrentIndex(1);
    // Qt sends activated only when a user picks an item, not for setCurrentIndex, so the test
    // sends it to have the fields filled.
    emit dialog.PresetChoice->activated(1);
    EXPECT_EQ(dialog.KomiEdit->text(), "7.5");
    EXPECT_FALSE(dialog.MainEdit->isEnabled());
    TGameTerms read;
    // A round trip: the preset fills the fields, and reading them back must give the same terms.
    EXPECT_EQ(ReadTermsFields(dialog.Fields(), read), "");
    EXPECT_EQ(read, AreaTerms());
}

TEST_F(TermsTest, ARecordsTermsLoadWithItAndWhatWasIgnoredIsSaid) {
    const QString file = Settings.filePath("odd.sgf");
    {
        // The file is written and closed before loading, since text still in the stream's buffer
        // would not reach the reader.
        std::FILE* out = std::fopen(file.toLocal8Bit().constData(), "w");
        ASSERT_NE(out, nullptr);
        // The record claims a handicap of 2 but places no handicap stones. Rules and komi are
        // taken over, and the handicap is the part reported as ignored.
        std::fputs("(;SZ[9]RU[Chinese]KM[7.5]HA[2];W[ee])", out);
        std::fclose(out);
    }
    Form->LoadFile(file);
    EXPECT_EQ(Form->Session.Notes.Terms, AreaTerms());
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_TRUE(Desktop.Messages[0].contains("HA")) << Desktop.Messages[0].toStdString();
    EXPECT_EQ(Form->TermsBar->TermsLabel->text(), "Area · superko · komi 7.5");
    EXPECT_FALSE(Form->TermsBar->TermsLabel->isHidden());
}

// A free handicap in the window: Black's clicks place the stones, the player choice stays on
// Black until the last, then White is to move.
TEST_F(TermsTest, BlackClicksTheFreeHandicapStonesThenWhiteMoves) {
    TGameTerms terms;
    terms.Handicap = 2;
    terms.FreeHandicap = true;
    terms.Komi = 0.5;
    // The preset brings no board of its own, so the game stays on the 19 x 19 board and points 20,
    // 40 and 300 all exist.
    Desktop.TermsAnswers.push_back(TTermsPreset{"", terms, false, KindNormal, {}});
    Form->TermsClick();
    ASSERT_EQ(Form->Session.HandicapLeft(), 2);
    ClickPoint(20);
    EXPECT_EQ(Form->Session.ToMove(), TStone::Black);
    EXPECT_EQ(Form->Session.HandicapLeft(), 1);
    ClickPoint(300);
    EXPECT_EQ(Form->Session.ToMove(), TStone::White);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 1);
    // Both handicap stones form a single step: two clicks, yet the move number is 1 and that step
    // holds two stones.
    EXPECT_EQ(Form->Session.Board->Current, 1);
    EXPECT_EQ(Form->Session.Board->StepAt(1).Stones.size(), 2u);
    // The next click belongs to White without touching the player choice, which followed the turn
    // by itself.
    ClickPoint(40);
    EXPECT_EQ(Form->Session.Board->Position().Colours[40], TStone::White);
}

/*
 * Lets the player edit a game's terms, keeps them and the computer's level in QSettings, and shows
 * the terms with the clocks under the board. In the dialog terms travel as text: Show fills the
 * widgets through FieldsOf, Fields collects them again, and ReadTermsFields turns them into
 * TGameTerms or an error that sends RunTermsDialog round again. TTermsBar keeps no copy of the
 * game; Update reads the session each time, sets the labels and starts or stops the timer that
 * calls it back. Combo rows stand for enum values by number, so row order and enum order must
 * agree.
 */
#include "window/UTermsBar.h"

#include "window/UFormLink.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSettings>

#include <algorithm>

namespace {
QLineEdit* Field(QWidget* Parent, int Width) {
    auto* edit = new QLineEdit(Parent);
    edit->setMaximumWidth(Width);
    return edit;
}

QComboBox* Choice(QWidget* Parent, const QStringList& Items) {
    auto* choice = new QComboBox(Parent);
    choice->addItems(Items);
    return choice;
}
} // namespace

TTermsDialog::TTermsDialog(QWidget* Parent, const TGameTerms& Terms, std::int32_t Level)
    : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Game settings"));
    auto* form = new QFormLayout(this);
    QStringList presets;
    for (const TTermsPreset& preset : TermsPresets())
        presets << QString::fromUtf8(preset.Name);
    // One row more than there are presets: with n presets it has index n, which is how Show,
    // PresetChoiceChange and Chosen tell it apart.
    presets << QStringLiteral("Your own");
    PresetChoice = Choice(this, presets);
    KomiEdit = Field(this, 80);
    HandicapEdit = Field(this, 80);
    CountChoice = Choice(this, {QStringLiteral("Territory and prisoners"),
                                QStringLiteral("Area: stones and territory")});
    RepetitionChoice = Choice(this, {QStringLiteral("Basic ko: not the position two moves back"),
                                     QStringLiteral("Positional superko: no earlier position")});
    ClockChoice = Choice(this, {QStringLiteral("None"), QStringLiteral("Absolute time"),
                                QStringLiteral("Byo-yomi"), QStringLiteral("Fischer")});
    MainEdit = Field(this, 80);
    PeriodsEdit = Field(this, 80);
    PeriodEdit = Field(this, 80);
    IncrementEdit = Field(this, 80);
    QStringList levels;
    // The strongest level comes first, so the row is MaxLevel - level, and Level() undoes this
    // with the same subtraction. If MaxLevel were 10, level 7 would be row 3, and 10 - 3 gives 7
    // again.
    for (std::int32_t level = MaxLevel; level >= 1; --level)
        levels << (level == MaxLevel ? QStringLiteral("%1: full strength")
                   : level == 1      ? QStringLiteral("%1: beginner")
                                     : QStringLiteral("%1"))
                      .arg(level);
    LevelChoice = Choice(this, levels);
    LevelChoice->setCurrentIndex(MaxLevel - std::clamp(Level, 1, MaxLevel));
    form->addRow(QStringLiteral("&Terms:"), PresetChoice);
    form->addRow(QStringLiteral("&Komi:"), KomiEdit);
    form->addRow(QStringLiteral("&Handicap stones:"), HandicapEdit);
    form->addRow(QStringLiteral("&Count:"), CountChoice);
    form->addRow(QStringLiteral("&Repetition:"), RepetitionChoice);
    form->addRow(QStringLiteral("C&lock:"), ClockChoice);
    form->addRow(QStringLiteral("&Main time:"), MainEdit);
    form->addRow(QStringLiteral("&Periods:"), PeriodsEdit);
    form->addRow(QStringLiteral("&Seconds a period:"), PeriodEdit);
    form->addRow(QStringLiteral("&Increment (seconds):"), IncrementEdit);
    form->addRow(QStringLiteral("Computer's &level:"), LevelChoice);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs before the connections below, so filling the widgets triggers neither handler; Show
    // calls ShowClockFields itself.
    Show(Terms);
    // activated comes only from the user's own choice, not from setCurrentIndex, so Show can set
    // the row without PresetChoiceChange calling Show again.
    connect(PresetChoice, &QComboBox::activated, this,
            [this](int Index) { PresetChoiceChange(Index); });
    connect(ClockChoice, &QComboBox::currentIndexChanged, this, [this] { ShowClockFields(); });
}

void TTermsDialog::Show(const TGameTerms& Terms) {
    const TTermsFields fields = FieldsOf(Terms);
    KomiEdit->setText(QString::fromStdString(fields.Komi));
    HandicapEdit->setText(QString::fromStdString(fields.Handicap));
    CountChoice->setCurrentIndex(static_cast<int>(fields.Count));
    RepetitionChoice->setCurrentIndex(static_cast<int>(fields.Repetition));
    ClockChoice->setCurrentIndex(static_cast<int>(fields.Clock));
    MainEdit->setText(QString::fromStdString(fields.Main));
    PeriodsEdit->setText(QString::fromStdString(fields.Periods));
    PeriodEdit->setText(QString::fromStdString(fields.PeriodSeconds));
    IncrementEdit->setText(QString::fromStdString(fields.Increment));
    // The pointer leads into the TermsPresets() array, so subtracting the array's start gives the
    // row: the third preset gives 2. Null means that no preset has these terms, and selects the
    // row after the presets.
    const TTermsPreset* preset = PresetOf(Terms);
    PresetChoice->setCurrentIndex(preset ? static_cast<int>(preset - TermsPresets().data())
                                         : static_cast<int>(TermsPresets().size()));
    ShowClockFields();
}

// Choosing the last row loads nothing, so the fields keep their values as a start for the player's
// own terms.
void TTermsDialog::PresetChoiceChange(int Index) {
    if (Index >= 0 && Index < static_cast<int>(TermsPresets().size()))
        Show(TermsPresets()[static_cast<std::size_t>(Index)].Terms);
}

// Disabled fields keep their text, so switching from Byo-yomi to Fischer and back loses no typing;
// Fields still reads them.
void TTermsDialog::ShowClockFields() {
    const auto kind = static_cast<TClockKind>(ClockChoice->currentIndex());
    MainEdit->setEnabled(kind != TClockKind::None);
    PeriodsEdit->setEnabled(kind == TClockKind::ByoYomi);
    PeriodEdit->setEnabled(kind == TClockKind::ByoYomi);
    IncrementEdit->setEnabled(kind == TClockKind::Fischer);
}

TTermsFields TTermsDialog::Fields() const {
    TTermsFields fields;
    fields.Komi = KomiEdit->text().trimmed().toStdString();
    fields.Handicap = HandicapEdit->text().trimmed().toStdString();
    fields.Count = static_cast<TCountRule>(CountChoice->currentIndex());
    fields.Repetition = static_cast<TRepetitionRule>(RepetitionChoice->currentIndex());
    fields.Clock = static_cast<TClockKind>(ClockChoice->currentIndex());
    fields.Main = MainEdit->text().trimmed().toStdString();
    fields.Periods = PeriodsEdit->text().trimmed().toStdString();
    fields.PeriodSeconds = PeriodEdit->text().trimmed().toStdString();
    fields.Increment = IncrementEdit->text().trimmed().toStdString();
    return fields;
}

// Reads the fields without looking at the error, so call it once they have been read without one,
// as RunTermsDialog does.
TTermsPreset TTermsDialog::Chosen() const {
    TTermsPreset chosen{"", {}, false, KindNormal, {}};
    ReadTermsFields(Fields(), chosen.Terms);
    // Editing a field does not move PresetChoice, so the row alone proves nothing. The preset is
    // returned whole only when its terms equal those read; if komi was changed after choosing it,
    // a nameless preset with the terms read goes out instead.
    const int index = PresetChoice->currentIndex();
    if (index >= 0 && index < static_cast<int>(TermsPresets().size())) {
        const TTermsPreset& preset = TermsPresets()[static_cast<std::size_t>(index)];
        if (preset.Terms == chosen.Terms)
            return preset;
    }
    return chosen;
}

std::int32_t TTermsDialog::Level() const {
    return MaxLevel - LevelChoice->currentIndex();
}

std::optional<TTermsPreset> RunTermsDialog(QWidget* Parent, const TGameTerms& Terms,
                                           std::int32_t& Level,
                                           const std::function<void(const QString&)>& Message) {
    // One dialog serves all rounds, so after an error the player's typing is still there to
    // correct.
    TTermsDialog dialog(Parent, Terms, Level);
    while (dialog.exec() == QDialog::Accepted) {
        TGameTerms read;
        const std::string error = ReadTermsFields(dialog.Fields(), read);
        if (error.empty()) {
            Level = dialog.Level();
            return dialog.Chosen();
        }
        Message(QString::fromStdString(error));
    }
    return std::nullopt;
}

TGameTerms RestoreTerms(QSettings& Settings) {
    // The group prefixes each key below, so komi is kept as Terms/Komi. endGroup must run before
    // the return, or later keys used on the same Settings would land in this group.
    Settings.beginGroup(QStringLiteral("Terms"));
    const TGameTerms defaults;
    TGameTerms terms;
    terms.Komi = Settings.value(QStringLiteral("Komi"), defaults.Komi).toDouble();
    terms.Handicap = Settings.value(QStringLiteral("Handicap"), 0).toInt();
    terms.Count = Settings.value(QStringLiteral("Count"), 0).toInt() == 1 ? TCountRule::Area
                                                                         : TCountRule::Territory;
    terms.Repetition = Settings.value(QStringLiteral("Repetition"), 0).toInt() == 1
                           ? TRepetitionRule::Superko
                           : TRepetitionRule::Basic;
    // The range is checked before the cast, so a stored 7 gives None instead of a value outside
    // the enum.
    const int clock = Settings.value(QStringLiteral("Clock"), 0).toInt();
    terms.Clock.Kind = clock >= 0 && clock <= 3 ? static_cast<TClockKind>(clock) : TClockKind::None;
    terms.Clock.MainSeconds = Settings.value(QStringLiteral("MainSeconds"), 0).toInt();
    terms.Clock.Periods = Settings.value(QStringLiteral("Periods"), 0).toInt();
    terms.Clock.PeriodSeconds = Settings.value(QStringLiteral("PeriodSeconds"), 0).toInt();
    terms.Clock.IncrementSeconds = Settings.value(QStringLiteral("IncrementSeconds"), 0).toInt();
    Settings.endGroup();
    // What TermsError rejects gives up the whole stored set, not just the bad value.
    return TermsError(terms).empty() ? terms : defaults;
}

// Writes the enums as their numbers, under the names RestoreTerms reads. Reordering an enum would
// change the meaning of settings already saved.
void StoreTerms(QSettings& Settings, const TGameTerms& Terms) {
    Settings.beginGroup(QStringLiteral("Terms"));
    Settings.setValue(QStringLiteral("Komi"), Terms.Komi);
    Settings.setValue(QStringLiteral("Handicap"), Terms.Handicap);
    Settings.setValue(QStringLiteral("Count"), static_cast<int>(Terms.Count));
    Settings.setValue(QStringLiteral("Repetition"), static_cast<int>(Terms.Repetition));
    Settings.setValue(QStringLiteral("Clock"), static_cast<int>(Terms.Clock.Kind));
    Settings.setValue(QStringLiteral("MainSeconds"), Terms.Clock.MainSeconds);
    Settings.setValue(QStringLiteral("Periods"), Terms.Clock.Periods);
    Settings.setValue(QStringLiteral("PeriodSeconds"), Terms.Clock.PeriodSeconds);
    Settings.setValue(QStringLiteral("IncrementSeconds"), Terms.Clock.IncrementSeconds);
    Settings.endGroup();
}

// A level out of range is not clamped to the nearer end: a stored 0, which unreadable text also
// converts to, gives MaxLevel, not 1.
std::int32_t RestoreLevel(QSettings& Settings) {
    const int level = Settings.value(QStringLiteral("Computer/Level"), MaxLevel).toInt();
    return level >= 1 && level <= MaxLevel ? level : MaxLevel;
}

void StoreLevel(QSettings& Settings, std::int32_t Level) {
    Settings.setValue(QStringLiteral("Computer/Level"), Level);
}

TTermsBar::TTermsBar(TFormLink& Form, QWidget* Parent)
    : TermsLabel(new QLabel(Parent)), ClockLabel(new QLabel(Parent)), Form(Form) {
    ClockLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TermsLabel->hide();
    ClockLabel->hide();
    Tick.setInterval(80);
    // TTermsBar is no QObject, so TermsLabel serves as the connection's context, and the link ends
    // when that label is destroyed.
    QObject::connect(&Tick, &QTimer::timeout, TermsLabel, [this] { Update(); });
}

void TTermsBar::Place(const QRect& Board) {
    // QRect's bottom is its last row, so a board of 400 rows from 0 has bottom 399 and the labels
    // begin at 402. The rectangle must be in the coordinates of the labels' parent.
    const int height = TermsLabel->fontMetrics().height() + 4;
    const int top = Board.bottom() + 3;
    // Multiplying first keeps the integer division from giving 0: a width of 500 splits into 300
    // for the terms and 200 for the clocks.
    const int split = Board.width() * 3 / 5;
    TermsLabel->setGeometry(Board.left(), top, split, height);
    ClockLabel->setGeometry(Board.left() + split, top, Board.width() - split, height);
}

QString TTermsBar::ClockText() const {
    const TSession& session = Form.Game();
    const TGameClock& clock = session.Notes.Clock;
    // One reading of the time serves both faces, so they show the same instant.
    const std::int64_t now = session.Now();
    const auto face = [&](TStone Side, const char* Name) {
        const QString text = QString::fromUtf8(Name) + QStringLiteral(" ") +
                             QString::fromStdString(clock.Text(Side, now));
        return clock.Running() == Side ? QStringLiteral("\u25b8 ") + text : text;
    };
    QString text = face(TStone::Black, "Black") + QStringLiteral("  \u00b7  ") +
                   face(TStone::White, "White");
    if (const TStone lost = session.TimeLost(); lost != TStone::Empty)
        text += QStringLiteral("   ") + QString::fromStdString(TimeLossResult(lost));
    return text;
}

void TTermsBar::Update() {
    const TSession& session = Form.Game();
    if (!session.Board)
        return;
    const bool ownTerms = session.Notes.Terms != VeltaneTerms();
    if (ownTerms) {
        const QString line = QString::fromStdString(TermsLine(session.Notes.Terms));
        if (TermsLabel->text() != line)
            TermsLabel->setText(line);
    }
    TermsLabel->setVisible(ownTerms);
    const bool timed = session.Notes.Clock.Timed();
    ClockLabel->setVisible(timed);
    if (!timed) {
        Tick.stop();
        return;
    }
    const QString faces = ClockText();
    if (ClockLabel->text() != faces)
        ClockLabel->setText(faces);
    const TStone lost = session.TimeLost();
    if (lost != TStone::Empty && !ToldTimeUp && TimeUp)
        TimeUp(lost);
    // Falls back to false once nobody has lost on time, so a later loss is reported too.
    ToldTimeUp = lost != TStone::Empty;
    const bool running = session.Notes.Clock.Running() != TStone::Empty && lost == TStone::Empty;
    // Calling start on an active timer would begin its interval again, so each Update from
    // elsewhere would put off the next tick.
    if (running && !Tick.isActive())
        Tick.start();
    else if (!running)
        Tick.stop();
}

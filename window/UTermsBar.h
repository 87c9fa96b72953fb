#pragma once
// The game's terms in the window: the settings dialog that agrees them, the line under the
// board that shows them with the two clocks, and what the window remembers of them.

#include "game/UTermsPresets.h"
#include "player/UPlayer.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <functional>

class QComboBox;
class QLineEdit;
class QSettings;
class TFormLink;

// The dialog: a preset, komi, handicap, the count, the repetition rule, the clock, and the
// computer's level.
class TTermsDialog : public QDialog {
public:
    TTermsDialog(QWidget* Parent, const TGameTerms& Terms, std::int32_t Level = MaxLevel);

    QComboBox* PresetChoice;
    QLineEdit* KomiEdit;
    QLineEdit* HandicapEdit;
    QComboBox* CountChoice;
    QComboBox* RepetitionChoice;
    QComboBox* ClockChoice; // None, Absolute, Byo-yomi, Fischer
    QLineEdit* MainEdit;
    QLineEdit* PeriodsEdit;
    QLineEdit* PeriodEdit;
    QLineEdit* IncrementEdit;
    QComboBox* LevelChoice; // 1 to MaxLevel, the strongest first

    void Show(const TGameTerms& Terms);
    TTermsFields Fields() const;
    // The preset chosen last, when its terms are still those of the fields (its board with it).
    TTermsPreset Chosen() const;
    std::int32_t Level() const;

private:
    void PresetChoiceChange(int Index);
    void ShowClockFields();
};

// What the desktop's dialog gives: the terms, and with a preset of its own board that board;
// Level, shown, becomes the level chosen. Asks until the fields are good or the player
// cancels (Level unchanged); each wrong field gets its message.
std::optional<TTermsPreset> RunTermsDialog(QWidget* Parent, const TGameTerms& Terms,
                                           std::int32_t& Level,
                                           const std::function<void(const QString&)>& Message);

// The terms the window remembers; terms out of bounds in the settings give Veltane's own.
TGameTerms RestoreTerms(QSettings& Settings);
void StoreTerms(QSettings& Settings, const TGameTerms& Terms);
// The computer's level the window remembers; MaxLevel when none or out of bounds.
std::int32_t RestoreLevel(QSettings& Settings);
void StoreLevel(QSettings& Settings, std::int32_t Level);

// Under the board: the line of the game's terms and the two clocks, both only where the game
// has them, so that with Veltane's terms nothing is shown. While a clock runs the faces are
// renewed 12 times a second from the session's clock, which costs a click nothing.
class TTermsBar {
public:
    TTermsBar(TFormLink& Form, QWidget* Parent);

    QLabel* TermsLabel;
    QLabel* ClockLabel;
    QTimer Tick;
    // Called once when a player's time runs out, with that player's colour.
    std::function<void(TStone)> TimeUp;

    // Lays the line out in the strip below the board's picture.
    void Place(const QRect& Board);
    // After any change of the game: the texts, what is shown and whether the faces tick.
    void Update();
    // The clock faces, as shown: "Black 4:32 · White 5:07", the running one marked.
    QString ClockText() const;

private:
    TFormLink& Form;
    bool ToldTimeUp = false;
};

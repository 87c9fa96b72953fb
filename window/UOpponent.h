#pragma once
// TOpponent: the computer's controls in the window: whom it plays and how long it thinks,
// Pass, Move now and Count, the progress and result lines and the marks over the board. What
// the computer does in the game is TComputerGame's; the search is polled on the window's
// thread, which never waits for it.

#include "game/UComputerGame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

class QPainter;
class TFormLink;

class TOpponent {
public:
    // Creates the controls on Parent; the form lays them out with ResizeControls.
    TOpponent(TFormLink& Form, QWidget* Parent);
    ~TOpponent();

    QLabel* OpponentLabel;
    QComboBox* OpponentChoice; // Nobody, Black, White, Both
    QLabel* TimeLabel;
    QComboBox* TimeChoice; // seconds a move
    QPushButton* PassButton;
    QPushButton* MoveNowButton;
    QLabel* ProgressLabel;    // the search's progress, a hint, or what the count asks
    QPushButton* CountButton; // shown once the dead groups are marked and can be counted
    QLabel* ResultLabel;
    QCheckBox* OwnershipCheck;

    // The controls with their bounds at design size, below the size fields.
    std::vector<std::pair<QWidget*, QRect>> Design;

    // The computer's side of the game; the controls above show it and drive it.
    TComputerGame Game;

    TComputerPlays Plays() const { return Game.Plays; }
    bool ComputersTurn() const { return Game.ComputersTurn(); }
    bool Thinking() const { return Game.Thinking(); }
    bool Counting() const { return Game.Counting(); }
    const TDeadMarks& Marks() const { return Game.Marks(); }

    // The game changed: as TComputerGame::GameChanged, and the game is kept.
    void GameChanged(bool Played);
    // Told after every change of the game.
    std::function<void()> Changed;
    // Ends any search at once (Exit, closing the window).
    void Stop();
    // A release of the mouse on the board: true when the form is to play it. While the
    // computer is to move it is ignored with a hint; while dead groups are marked it changes
    // the marks.
    bool TakeClick(int X, int Y);

    void PassButtonClick();
    void MoveNowButtonClick();
    void CountButtonClick();
    void OpponentChoiceChange();
    void TimeChoiceChange();
    // The computer's strength: below the top level a budget of its own, and the thinking time
    // is not asked.
    void LevelChanged(std::int32_t Level);
    void OwnershipCheckClick();
    // Game > Think on your time: the computer ponders when the player asks it to, and never
    // while the analysis (View > Analyse, or a review of the game) searches for the player.
    void PonderChoiceChange(bool On);
    void AnalysingChanged(bool On);

    // The dead marks and, with the option on, each point's estimated owner as a square of
    // that colour sized by certainty; drawn over the board's picture at the positions of
    // its last Draw.
    void PaintMarks(QPainter& Painter) const;

    // One look at the search: its progress, and its answer when it has one. The form's timer
    // calls it a few times a second; tests call it too.
    void Poll();

private:
    void Resigned();
    void ShowProgress(const TSearchProgress& Progress);
    void Hint(const QString& Text);
    // The labels, Count and the poll timer as the computer's state says.
    void ShowGameState();
    void RefreshBoard();

    void UpdatePondering();

    TFormLink& Form;
    bool PonderWanted = false;
    bool Analysing = false;
    QTimer PollTimer;
    QTimer HintTimer;
};

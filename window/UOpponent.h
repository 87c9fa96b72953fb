#pragma once
// TOpponent: the computer as a player in the window. It chooses whom the computer plays and
// how long it thinks, runs the search on its own thread through TThinker and plays the
// answer on the window's thread, passes, resigns, and at the end of a game marks the dead
// groups for the player to confirm and shows the result.

#include "game/UGameEnd.h"
#include "player/UThinker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QPainter;
class TMainForm;

// Who the computer plays, in the order of the choice.
enum class TComputerPlays : int { Nobody, Black, White, Both };

class TOpponent {
public:
    // Creates the controls on Parent; the form lays them out with ResizeControls.
    TOpponent(TMainForm& Form, QWidget* Parent);
    ~TOpponent();

    QLabel* OpponentLabel;
    QComboBox* OpponentChoice; // Nobody, Black, White, Both
    QLabel* TimeLabel;
    QComboBox* TimeChoice; // seconds a move
    QPushButton* PassButton;
    QPushButton* MoveNowButton;
    QLabel* ProgressLabel; // the search's progress, a hint, or what the count asks
    QPushButton* CountButton; // shown while dead groups are marked
    QLabel* ResultLabel;
    QCheckBox* OwnershipCheck;

    // The controls with their bounds at design size, below the size fields.
    std::vector<std::pair<QWidget*, QRect>> Design;

    double Komi = 6.5;
    // For tests: a fixed number of playouts a move in place of the time choice, and the seed.
    std::int64_t PlayoutBudget = 0;
    std::uint64_t Seed = 1;

    TComputerPlays Plays() const;
    // Whether the computer plays the side to move of the current position.
    bool ComputersTurn() const;
    bool Thinking() const { return Purpose != TPurpose::None; }
    bool Counting() const { return Marking; }
    const TDeadMarks& Marks() const { return DeadMarks; }

    // The game changed: any search stops and what it would answer is dropped. Played is true
    // after a move of the player's (or a new game), when the computer may answer at once;
    // after Undo, Redo or a load it waits for Move now.
    void GameChanged(bool Played);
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
    void OwnershipCheckClick();

    // The dead marks and, with the option on, each point's estimated owner as a square of
    // that colour sized by certainty; drawn over the board's picture at the positions of
    // its last Draw.
    void PaintMarks(QPainter& Painter) const;

    // One look at the search: its progress, and its answer when it has one. The form's timer
    // calls it a few times a second; tests call it too.
    void Poll();

private:
    enum class TPurpose { None, Move, Estimate, Count };

    void Think(TPurpose Why, double Seconds);
    void Answer(const TAnswer& Found);
    void PlayMove(const TSearchResult& Result);
    void Resign();
    void BeginCount();
    void EndCount();
    void ShowProgress(const TSearchProgress& Progress);
    void Hint(const QString& Text);
    void ShowGameState();
    double SecondsPerMove() const;
    void RefreshBoard();

    TMainForm& Form;
    TThinker Thinker;
    QTimer PollTimer;
    TPurpose Purpose = TPurpose::None;
    // Counts the changes of the game; an answer for an earlier count is dropped.
    std::uint64_t GamePosition = 0;
    TDeadMarks DeadMarks;
    bool Marking = false;
    std::vector<float> Ownership; // of GamePosition's board, or empty
    // Each colour's moves in a row below the resign line, when the computer plays it.
    std::array<int, 3> LowWinRates{};
    QTimer HintTimer;
};

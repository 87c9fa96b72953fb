#pragma once
// TFormLink: what the window's helpers (the computer's controls, the hand on the board, the
// menu bar, the remembered settings) may ask of the form. The form is its one implementation;
// a helper holds this link and never the form itself.

#include "game/USession.h"

class QCheckBox;
class QScrollBar;
class QString;
class QWidget;
class TBoardImage;
class TBoardInput;
class TDesktop;
class TMainMenu;
class TNetPlay;
class TOpponent;
class TRadioGroup;
struct TFileDialog;

// The form's controls and helpers that other helpers follow or drive.
struct TFormParts {
    QCheckBox* BitmapCheck = nullptr;
    QCheckBox* NumberCheck = nullptr;
    QCheckBox* MonoCheck = nullptr;
    TRadioGroup* KindGroup = nullptr;
    QScrollBar* HorizontalScroll = nullptr;
    QScrollBar* VerticalScroll = nullptr;
    TFileDialog* SaveDialog = nullptr;
    TFileDialog* LoadDialog = nullptr;
    TOpponent* Opponent = nullptr;
    TBoardInput* Input = nullptr;
    TMainMenu* Menu = nullptr;
    TNetPlay* NetPlay = nullptr;
};

// What a click on a full history says, once.
QString FullHistoryMessage();

class TFormLink {
public:
    virtual ~TFormLink() = default;

    // The game on the board.
    virtual TSession& Game() = 0;
    // The board's picture.
    virtual TBoardImage& Image() = 0;
    // The window, as the parent of messages and dialogs.
    virtual QWidget& Window() = 0;
    virtual TDesktop& TheDesktop() = 0;
    virtual TFormParts Parts() = 0;

    // Draws the board with the display options. While held, a redraw is only noted and comes
    // once at the release: a drag moves both bars, one picture.
    virtual void Redraw() = 0;
    virtual void HoldRedraw(bool Held) = 0;
    // After a step of the game the form did not take itself (a move of the computer, a pass,
    // a count): redraw, the player choice and the scores.
    virtual void AfterGameStep() = 0;
    // After a change of the game: the game is kept once the event is done.
    virtual void KeepGame() = 0;
    // The score boxes, as the computer's count sees the game.
    virtual void writeScores() = 0;

    // The form's handlers, as its controls call them.
    virtual void boardImageMouseUp(int X, int Y, bool Shift) = 0;
    virtual void UndoButtonClick() = 0;
    virtual void RedoButtonClick() = 0;
    virtual void FirstPositionClick() = 0;
    virtual void LastPositionClick() = 0;
    virtual void SaveButtonClick() = 0;
    virtual void LoadButtonClick() = 0;
    virtual void SaveFile(const QString& FileName) = 0;
    virtual void ExitButtonClick() = 0;
    // A new game on the board and size the form shows, under the terms agreed last.
    virtual void NewGameClick() = 0;
    // The settings dialog of the terms; what the players agree starts a new game.
    virtual void TermsClick() = 0;
};

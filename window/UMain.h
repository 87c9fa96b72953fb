#pragma once
// TMainForm: the one window. A column of controls on the left (buttons, scores, display
// options, player and geometry choice, size fields, scroll bars) and the board image.

#include "engine/UBoard.h"
#include "shapes/UKinds.h"
#include "game/USession.h"
#include "window/UControls.h"
#include "window/UDesktop.h"
#include "window/UFormLink.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class TAnalysisView;
class TBoardInput;
class TMainMenu;
class TNetPlay;
class TTermsBar;

struct TControlBounds {
    std::int32_t Top = 0, Bottom = 0, Left = 0, Right = 0;
};

// The board image's largest side, in pixels.
constexpr int MaxImageSide = 16384;

class TOpponent;

class TMainForm : public QWidget, public TFormLink {
public:
    // Creates the controls and runs FormCreate. The desktop must outlive the window.
    explicit TMainForm(TDesktop& Desktop);
    ~TMainForm() override;

    TBoardImage* boardImage;
    QPushButton* ExitButton;
    QPushButton* AboutButton;
    QPushButton* SaveButton;
    QPushButton* LoadButton;
    QPushButton* RedoButton;
    QPushButton* UndoButton;
    QLabel* BlackTerritoryLabel;
    QLabel* WhiteTerritoryLabel;
    QLabel* BlackCaptiveLabel;
    QLabel* WhiteCaptiveLabel;
    QLabel* DifferenceLabel;
    QScrollBar* HorizontalScroll;
    QScrollBar* VerticalScroll;
    QCheckBox* BitmapCheck;
    QCheckBox* NumberCheck;
    QCheckBox* MonoCheck;
    TRadioGroup* PlayerGroup;
    TRadioGroup* KindGroup;
    QLabel* MainLabel;
    QLineEdit* WidthEdit;
    QLineEdit* SizeEdit;
    QLabel* AuxLabel;
    QLineEdit* HeightEdit;
    QLineEdit* CutEdit;

    // The child controls in window order; ControlBounds is indexed alike.
    std::vector<QWidget*> Controls;
    std::array<TControlBounds, 101> ControlBounds{};
    std::int32_t MaxBottom = 0, MaxRight = 0;

    // The game: both boards, the history, the scroll positions.
    TSession Session;
    // The computer as a player, with its controls below the size fields.
    std::unique_ptr<TOpponent> Opponent;

    TFileDialog SaveDialog;
    TFileDialog LoadDialog;

    void FormCreate();
    void loadBitmaps();
    void ExitButtonClick() override;
    void AboutButtonClick();
    void SaveButtonClick() override;
    void LoadButtonClick() override;
    // Saves as Save does once its file is chosen: asks before replacing another file.
    void SaveFile(const QString& FileName) override;
    // Loads a game record as Load does once its file is chosen; a file that cannot be
    // loaded gives a message and changes nothing. LoadPath takes the name as the file
    // system's bytes, so that any name it holds opens.
    void LoadFile(const QString& FileName);
    void LoadPath(const std::filesystem::path& FileName);
    // The start: the kept game brought back (unless Restore is false, as with --new) and File
    // opened. Neither replaces the kept game: only a change the player makes does, which sets
    // the kept game aside under its date when the window plays another game.
    void OpenAtStart(bool Restore, const std::optional<std::filesystem::path>& File);

    void setEdits(bool showMainLabel, bool showAuxLabel, bool widthShown, bool heightShown,
                  bool sizeShown, bool cutShown, bool horizontalShown, bool verticalShown,
                  std::int32_t& cut, std::int32_t& size, std::int32_t& width, std::int32_t& height,
                  bool& ok);
    void MakeBoard();
    void startBoard();
    void KindGroupClick();
    void WidthEditChange();
    void HeightEditChange();
    void SizeEditChange();
    void CutEditChange();

    // The terms the next new game is played under; remembered between runs.
    TGameTerms Terms;
    void NewGameClick() override;
    void TermsClick() override;

    void boardImageMouseUp(int X, int Y, bool Shift) override;
    void PlayerGroupClick();
    void setPlayer();
    void UndoButtonClick() override;
    void RedoButtonClick() override;
    void writeScores() override;

    void MonoCheckClick();
    void BitmapCheckClick();
    void NumberCheckClick();
    void HorizontalScrollChange();
    void VerticalScrollChange();
    void FormResize();
    void SetControlSize();
    void ResizeControls();
    void ResizeBoard(std::int32_t left);

    // Draw of Board with the three display options.
    void Redraw() override;
    // After a step of the game that the form did not take itself (a move of the computer,
    // a pass, a count): redraw, the player choice and the scores.
    void AfterGameStep() override;
    // After a step along the history (Undo, Redo, first or last position): the computer
    // thinks if it is to move, redraw and the scores; the player choice stays as it was.
    void AfterHistoryStep();
    // After a change of the game: the recovery file is written once the event is done, so
    // that the change costs the click nothing; several changes make one write.
    void KeepGame() override;
    // Brings back the game in progress at the last end of the program, if there is one.
    void RestoreLastGame();
    // A file chosen in the Save or Load dialog: the next dialogs offer it, in its folder.
    void FileChosen(const QString& FileName);
    // While held, Redraw only notes that it is wanted: a drag moves both bars, one picture.
    bool RedrawHeld = false;
    bool RedrawWanted = false;

    // The area below the menu bar; it holds the 25 controls, and the layout treats it as
    // the window.
    QWidget* Client = nullptr;
    std::unique_ptr<TBoardInput> Input; // the marks and the hand on the board image
    std::unique_ptr<TMainMenu> Menu;
    std::unique_ptr<TNetPlay> NetPlay; // the network game, in the Game menu
    std::unique_ptr<TTermsBar> TermsBar; // the terms and the clocks under the board
    std::unique_ptr<TAnalysisView> Analysis; // candidates, hints and the graph of the game
    // The menu bar's height; the form's layout works in the outer size less this.
    int MenuHeight() const;
    TDesktop& TheDesktop() override { return Desktop; }
    TSession& Game() override { return Session; }
    TBoardImage& Image() override { return *boardImage; }
    QWidget& Window() override { return *this; }
    TFormParts Parts() override;
    void HoldRedraw(bool Held) override;
    // The smallest window, frame excluded, in which the controls do not overlap.
    QSize SmallestSize() const;
    // The current board's first and last position of its history, as Undo and Redo reach.
    void FirstPositionClick() override;
    void LastPositionClick() override;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    TDesktop& Desktop;
    QTimer RecoveryTimer;
    bool ToldRecoveryFailed = false;
    void WriteRecovery();
    // The computer's choice and thinking time, kept beside the game and brought back with it.
    void KeepComputer();
    void RestoreComputer();

    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    QWidget* Place(QWidget* Control, int Left, int Top, int Width, int Height);
    TKind SelectedKind() const;
    TFieldValues FieldValues() const;
    // The geometry choice, the fields, the bars, Save and the caption for a board built
    // without MakeBoard (a load).
    void ShowBoardSetup(TKind Kind, const TBoardSize& Size);
    void SelectPlayerOfPosition();
    void ResizeFonts();

    void CreateClient();
    void CreateComforts();
    void RestoreComforts();
    void StoreComforts();
    void PlaceClient();
};

extern TMainForm* MainForm;

// The first command-line argument that is not an option, as the bytes the system gave: Qt's
// text of a name that is not UTF-8 would name no file. Empty when there is none.
std::filesystem::path CommandLineFile(int argc, char* argv[]);

// FieldValue of a field's text.
std::int32_t FieldValue(const QString& text);

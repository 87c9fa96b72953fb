#pragma once
// TMainForm: the one window. A column of controls on the left (buttons, scores, display
// options, player and geometry choice, size fields, scroll bars) and the board image.

#include "engine/UBoard.h"
#include "game/UGeometry.h"
#include "window/UControls.h"
#include "window/UDesktop.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TBoardInput;
class TMainMenu;

struct TControlBounds {
    std::int32_t Top = 0, Bottom = 0, Left = 0, Right = 0;
};

class TMainForm : public QWidget {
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

    TFileDialog SaveDialog;
    TFileDialog LoadDialog;

    void FormCreate();
    void loadBitmaps();
    void ExitButtonClick();
    void AboutButtonClick();
    void SaveButtonClick();
    void LoadButtonClick();

    void setEdits(bool showMainLabel, bool showAuxLabel, bool widthShown, bool heightShown,
                  bool sizeShown, bool cutShown, bool horizontalShown, bool verticalShown,
                  std::int32_t& cut, std::int32_t& size, std::int32_t& width, std::int32_t& height,
                  bool& ok);
    void MakeBoard();
    void RetireBoard();
    void startBoard();
    void KindGroupClick();
    void WidthEditChange();
    void HeightEditChange();
    void SizeEditChange();
    void CutEditChange();

    void boardImageMouseUp(int X, int Y, bool Shift);
    void PlayerGroupClick();
    void setPlayer();
    void UndoButtonClick();
    void RedoButtonClick();
    void writeScores();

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
    void Redraw();
    // While held, Redraw only notes that it is wanted: a drag moves both bars, one picture.
    bool RedrawHeld = false;
    bool RedrawWanted = false;

    // The area below the menu bar; it holds the 25 controls, and the layout treats it as
    // the window.
    QWidget* Client = nullptr;
    std::unique_ptr<TBoardInput> Input; // the marks and the hand on the board image
    std::unique_ptr<TMainMenu> Menu;
    // The menu bar's height; the form's layout works in the outer size less this.
    int MenuHeight() const;
    TDesktop& TheDesktop() { return Desktop; }
    // The smallest window, frame excluded, in which the controls do not overlap.
    QSize SmallestSize() const;
    // The current board's first and last position of its history, as Undo and Redo reach.
    void FirstPositionClick();
    void LastPositionClick();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    TDesktop& Desktop;

    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    QWidget* Place(QWidget* Control, int Left, int Top, int Width, int Height);
    void ValidateField(bool show, QLineEdit* edit, std::int32_t& value, std::int32_t min,
                       std::int32_t max, bool& ok);
    void SelectPlayerOfPosition();
    void ResizeFonts();

    void CreateClient();
    void CreateComforts();
    void RestoreComforts();
    void StoreComforts();
    void PlaceClient();
};

extern TMainForm* MainForm;
extern std::int32_t HorizontalPosition;
extern std::int32_t VerticalPosition;

// FieldValue of a field's text.
std::int32_t FieldValue(const QString& text);

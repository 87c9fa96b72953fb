#pragma once
// The menu bar above the form: File, Edit, View and Game, with the usual shortcuts. Each item
// does what its button, check box or geometry choice does, through the form's handlers.

#include "shapes/UKinds.h"

#include <QString>

#include <array>

class TFormLink;
class QAction;
class QMenu;
class QMenuBar;

class TMainMenu {
public:
    // Builds the bar as a child of the form and keeps it in step with the controls.
    explicit TMainMenu(TFormLink& Form);

    QMenuBar* Bar;
    QAction* NewGameAction;
    QAction* TermsAction;
    QAction* OpenAction;
    QAction* SaveAction;
    QAction* SaveAsAction;
    QAction* ExportAction;
    QAction* QuitAction;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* BitmapsAction;
    QAction* NumbersAction;
    QAction* OneColourAction;
    QAction* LastMoveAction;
    QAction* NextStoneAction;
    QAction* CoordinatesAction;
    std::array<QAction*, KindCount> KindActions{};
    QAction* PassAction;
    QAction* MoveNowAction;
    std::array<QAction*, 4> ComputerActions{}; // Nobody, Black, White, Both
    QAction* OwnershipAction;
    QAction* PonderAction; // Game > Think on your time
    QMenu* ViewMenu = nullptr;
    QMenu* GameMenu = nullptr;
    QMenu* ComputerMenu = nullptr;

    // Where Export picture looks first.
    QString PictureFolder;

    // Enables what the controls offer now (Bitmaps when the pictures are there) and ticks
    // what they show.
    void Update();

    // Save writes to the file the game was last saved to or loaded from, without asking;
    // with none it is Save As.
    void Save();
    void SaveAs();
    void Open();
    void ExportPicture();

private:
    TFormLink& Form;
    void Build();
    void Connect();
};

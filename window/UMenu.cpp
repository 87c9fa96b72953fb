/*
 * Builds the window's menu bar and ties its items to the form's handlers, check boxes, geometry
 * buttons and opponent choice. Build makes the items with ticks read from the controls, Connect
 * links both sides, and Update ticks what the controls show now; the constructor runs them in that
 * order, since the later two use the items Build made. A choice that also has a control is passed
 * to that control, whose own signal does the work and ticks the item again. The form's parts must
 * therefore exist before the menu. Export picture is carried out here, with a file dialog and a
 * writer chosen by the file's name.
 */
#include "window/UMenu.h"

#include "records/USGF.h"
#include "window/UBoardInput.h"
#include "window/UControls.h"
#include "window/UDesktop.h"
#include "window/UExport.h"
#include "window/UFormLink.h"
#include "window/UGlobal.h"
#include "window/UOpponent.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>

namespace {
QAction* Toggle(QMenu* Menu, const QString& Caption, bool Ticked) {
    QAction* action = Menu->addAction(Caption);
    action->setCheckable(true);
    action->setChecked(Ticked);
    return action;
}

// The platform's keys for a standard action, and the common ones where it has none.
void SetKeys(QAction* Action, QKeySequence::StandardKey Standard,
             std::initializer_list<QKeySequence> Usual) {
    // The platform's bindings come first, because Qt shows the first shortcut of the list beside
    // the item. A usual key is added unless it is already there; where the platform has no
    // binding, the list starts empty and the usual keys are all the item gets.
    QList<QKeySequence> keys = QKeySequence::keyBindings(Standard);
    for (const QKeySequence& key : Usual)
        if (!keys.contains(key))
            keys << key;
    Action->setShortcuts(keys);
}

// Ctrl+1 to Ctrl+9, then Ctrl+0, for the geometry items in their order.
QKeySequence KindKey(int Kind) {
    // Kind 0 gives (0 + 1) % 10 = 1, so Ctrl+1; kind 8 gives Ctrl+9 and kind 9 gives Ctrl+0. The
    // keys are distinct for ten kinds: an eleventh would come round to Ctrl+1 again, and Qt runs
    // neither of two items that share a key.
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + (Kind + 1) % 10));
}
} // namespace

TMainMenu::TMainMenu(TFormLink& Form) : Form(Form) {
    Bar = new QMenuBar(&Form.Window());
    Bar->setNativeMenuBar(false); // always inside the window, above the form
    Build();
    Connect();
    Update();
}

void TMainMenu::Build() {
    QMenu* file = Bar->addMenu(QStringLiteral("&File"));
    NewGameAction = file->addAction(QStringLiteral("&New game"));
    SetKeys(NewGameAction, QKeySequence::New, {QKeySequence(Qt::CTRL | Qt::Key_N)});
    TermsAction = file->addAction(QStringLiteral("&Game settings..."));
    file->addSeparator();
    OpenAction = file->addAction(QStringLiteral("&Open..."));
    SetKeys(OpenAction, QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    SaveAction = file->addAction(QStringLiteral("&Save"));
    SetKeys(SaveAction, QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    SaveAsAction = file->addAction(QStringLiteral("Save &As..."));
    SetKeys(SaveAsAction, QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    file->addSeparator();
    ExportAction = file->addAction(QStringLiteral("&Export picture..."));
    ExportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    QuitAction = file->addAction(QStringLiteral("&Quit"));
    SetKeys(QuitAction, QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* edit = Bar->addMenu(QStringLiteral("&Edit"));
    UndoAction = edit->addAction(QStringLiteral("&Undo"));
    SetKeys(UndoAction, QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    RedoAction = edit->addAction(QStringLiteral("&Redo"));
    SetKeys(RedoAction, QKeySequence::Redo,
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    QMenu* view = Bar->addMenu(QStringLiteral("&View"));
    ViewMenu = view;
    // These ticks are set before Connect has linked anything, so copying the state of the check
    // boxes into the items sends no signal back to them.
    BitmapsAction = Toggle(view, QStringLiteral("&Bitmaps"), Form.Parts().BitmapCheck->isChecked());
    NumbersAction = Toggle(view, QStringLiteral("&Numbers"), Form.Parts().NumberCheck->isChecked());
    OneColourAction =
        Toggle(view, QStringLiteral("One &Colour"), Form.Parts().MonoCheck->isChecked());
    view->addSeparator();
    const TMarks& marks = Form.Parts().Input->Overlay.Marks;
    LastMoveAction = Toggle(view, QStringLiteral("&Last move"), marks.LastMove);
    NextStoneAction = Toggle(view, QStringLiteral("Ne&xt stone"), marks.NextStone);
    CoordinatesAction = Toggle(view, QStringLiteral("Coor&dinates"), marks.Coordinates);

    QMenu* game = Bar->addMenu(QStringLiteral("&Game"));
    GameMenu = game;
    // The group is exclusive, so ticking one geometry unticks the one before. All start unticked;
    // Update, at the end of the constructor, ticks the one the form shows.
    auto* kinds = new QActionGroup(game);
    for (int k = 0; k < KindCount; ++k) {
        QAction* action = Toggle(game, Form.Parts().KindGroup->Item(k)->text(), false);
        action->setShortcut(KindKey(k));
        kinds->addAction(action);
        KindActions[static_cast<std::size_t>(k)] = action;
    }
    game->addSeparator();
    PassAction = game->addAction(QStringLiteral("&Pass"));
    PassAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    MoveNowAction = game->addAction(QStringLiteral("&Move now"));
    MoveNowAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    QMenu* computer = game->addMenu(QStringLiteral("&Computer plays"));
    ComputerMenu = computer;
    auto* players = new QActionGroup(computer);
    const QComboBox& choice = *Form.Parts().Opponent->OpponentChoice;
    // The items take their order and captions from the combo box, so item k stands for entry k.
    // The box must hold exactly as many entries as ComputerActions has slots, which is 4: more
    // would write past the array, fewer would leave null pointers for Connect.
    for (int k = 0; k < choice.count(); ++k) {
        QAction* action = Toggle(computer, choice.itemText(k), k == choice.currentIndex());
        players->addAction(action);
        ComputerActions[static_cast<std::size_t>(k)] = action;
    }
    PonderAction = Toggle(game, QStringLiteral("&Think on your time"), false);
    PonderAction->setToolTip(
        QStringLiteral("After its move the computer goes on thinking until you move"));
    // Added to the View menu after the Game menu is done, so it stands last there, below
    // Coordinates.
    OwnershipAction = Toggle(view, QStringLiteral("&Ownership"), false);
}

void TMainMenu::Connect() {
    // Capturing this local reference binds the lambdas to the form itself, so those that need
    // nothing else of the menu do not hold a pointer to it.
    TFormLink& form = Form;
    const TFormParts parts = form.Parts();
    QObject::connect(NewGameAction, &QAction::triggered, Bar, [&form] { form.NewGameClick(); });
    QObject::connect(TermsAction, &QAction::triggered, Bar, [&form] { form.TermsClick(); });
    QObject::connect(OpenAction, &QAction::triggered, Bar, [this] { Open(); });
    QObject::connect(SaveAction, &QAction::triggered, Bar, [this] { Save(); });
    QObject::connect(SaveAsAction, &QAction::triggered, Bar, [this] { SaveAs(); });
    QObject::connect(ExportAction, &QAction::triggered, Bar, [this] { ExportPicture(); });
    QObject::connect(QuitAction, &QAction::triggered, Bar, [&form] { form.ExitButtonClick(); });
    QObject::connect(UndoAction, &QAction::triggered, Bar, [&form] { form.UndoButtonClick(); });
    QObject::connect(RedoAction, &QAction::triggered, Bar, [&form] { form.RedoButtonClick(); });
    TOpponent& computer = *parts.Opponent;
    QObject::connect(PassAction, &QAction::triggered, Bar,
                     [&computer] { computer.PassButtonClick(); });
    QObject::connect(MoveNowAction, &QAction::triggered, Bar,
                     [&computer] { computer.MoveNowButtonClick(); });
    for (std::size_t k = 0; k < ComputerActions.size(); ++k) {
        // A user's choice emits triggered, while setChecked does not. The item therefore sets the
        // combo box, the box ticks the item through the connection below, and the exchange ends
        // there.
        QObject::connect(ComputerActions[k], &QAction::triggered, Bar, [&computer, k] {
            computer.OpponentChoice->setCurrentIndex(static_cast<int>(k));
        });
    }
    QObject::connect(computer.OpponentChoice, &QComboBox::currentIndexChanged, Bar, [this](int k) {
        // The box reports -1 when nothing is selected, which must not become an array index.
        if (k >= 0 && k < static_cast<int>(ComputerActions.size()))
            ComputerActions[static_cast<std::size_t>(k)]->setChecked(true);
    });
    // Both directions are linked, yet no loop arises: toggled is emitted only when the state
    // really changes. The item ticks the box, the box answers with the same state, and the item
    // stays silent.
    QObject::connect(OwnershipAction, &QAction::toggled, computer.OwnershipCheck,
                     &QCheckBox::setChecked);
    QObject::connect(PonderAction, &QAction::toggled, Bar,
                     [&computer](bool On) { computer.PonderChoiceChange(On); });
    QObject::connect(computer.OwnershipCheck, &QCheckBox::toggled, OwnershipAction,
                     &QAction::setChecked);

    // The check boxes and their items tick each other; the boxes' handlers redraw.
    for (auto [check, action] :
         {std::pair{parts.BitmapCheck, BitmapsAction}, std::pair{parts.NumberCheck, NumbersAction},
          std::pair{parts.MonoCheck, OneColourAction}}) {
        QObject::connect(action, &QAction::toggled, check, &QCheckBox::setChecked);
        QObject::connect(check, &QCheckBox::toggled, action, &QAction::setChecked);
    }
    const auto mark = [&form](QAction* Action, bool TMarks::*Field) {
        // The marks lie in the overlay, so a repaint of the image is enough and the board is not
        // drawn anew. The item is its own context object, which ends the connection with it.
        QObject::connect(Action, &QAction::toggled, Action, [&form, Field](bool On) {
            form.Parts().Input->Overlay.Marks.*Field = On;
            form.Image().update();
        });
    };
    mark(LastMoveAction, &TMarks::LastMove);
    mark(NextStoneAction, &TMarks::NextStone);
    mark(CoordinatesAction, &TMarks::Coordinates);

    for (int k = 0; k < KindCount; ++k) {
        QAction* action = KindActions[static_cast<std::size_t>(k)];
        QObject::connect(action, &QAction::triggered, Bar,
                         [&form, k] { form.Parts().KindGroup->SetItemIndex(k); });
        // After the group's own handler, which shows or hides the Save button.
        QObject::connect(parts.KindGroup->Item(k), &QRadioButton::toggled, Bar,
                         [this](bool Checked) {
                             // One change of geometry emits toggled twice, from the button left
                             // and from the button chosen. Updating on the second alone avoids
                             // reading the group while it is between the two.
                             if (Checked)
                                 Update();
                         });
    }
}

void TMainMenu::Update() {
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // window is not yet shown, as during construction, and would disable the item wrongly.
    BitmapsAction->setEnabled(!Form.Parts().BitmapCheck->isHidden());
    BitmapsAction->setChecked(Form.Parts().BitmapCheck->isChecked());
    // The index is tested because a group without a selection has no item to tick; the old tick
    // then stays.
    const int kind = Form.Parts().KindGroup->ItemIndex();
    if (kind >= 0 && kind < KindCount)
        KindActions[static_cast<std::size_t>(kind)]->setChecked(true);
}

void TMainMenu::SaveAs() {
    Form.SaveButtonClick();
}

void TMainMenu::Save() {
    const std::filesystem::path& file = Form.Game().Notes.FileName;
    // Without a file name there is nowhere to save silently, and without a board nothing to save,
    // so both cases take the path of the Save button.
    if (file.empty() || !Form.Game().Board) {
        SaveAs();
        return;
    }
    Form.SaveFile(QString::fromStdString(file.string()));
}

void TMainMenu::Open() {
    Form.LoadButtonClick();
}

void TMainMenu::ExportPicture() {
    if (!Form.Game().Board)
        return;
    TFileDialog dialog{QStringLiteral("Export picture as ..."), QStringLiteral("Board.png"),
                       QStringLiteral("png"), PictureFolder,
                       QStringLiteral("PNG pictures (*.png);;SVG drawings (*.svg)")};
    // Until a picture has been exported, the dialog opens in the folder used for saving games;
    // afterwards PictureFolder leads.
    if (dialog.InitialDirectory.isEmpty())
        dialog.InitialDirectory = Form.Parts().SaveDialog->InitialDirectory;
    const std::optional<QString> name = Form.TheDesktop().SaveFileName(&Form.Window(), dialog);
    if (!name)
        return;
    // Remembered before writing, so the folder is offered again even when the write fails. A
    // cancelled dialog has returned above and changes nothing.
    PictureFolder = QFileInfo(*name).absolutePath();
    const TMarks& marks = Form.Parts().Input->Overlay.Marks;
    bool written = false;
    // The name decides the format, not the filter picked in the dialog. The SVG is drawn afresh
    // from the board with the form's display options, at the size of the present picture; the PNG
    // takes the picture already on screen.
    if (IsSvgName(*name)) {
        const QImage& picture = Form.Image().Picture();
        written = ExportSvg(
            *Form.Game().Board,
            {Form.Parts().MonoCheck->isChecked(), Form.Parts().BitmapCheck->isChecked(),
             Form.Parts().NumberCheck->isChecked(), marks, picture.width(), picture.height()},
            *name);
        Form.Redraw(); // the drawing laid the board out on its own surface
    } else {
        written = ExportPng(Form.Image().Picture(), *Form.Game().Board, marks, *name);
    }
    if (!written)
        Form.TheDesktop().ShowMessage(
            &Form.Window(), QStringLiteral("The picture could not be written to ") + *name);
}

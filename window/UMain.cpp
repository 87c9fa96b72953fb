/*
 * Runs the main window: it builds the controls, turns their signals into calls on the session, and
 * shows the outcome. A change of the game goes to the session first; then the board is redrawn,
 * the player choice and scores follow the position, and the opponent is told. A change of a setup
 * field or of the geometry goes through MakeBoard, which reads the fields back. The layout is
 * scaled from bounds measured once at the design size. Changes are written to a recovery file from
 * a timer, after the event that made them.
 */
#include "window/UMain.h"

#include "platform/Bitmaps.h"
#include "records/USGF.h"
#include "window/UAbout.h"
#include "window/UAnalysisView.h"
#include "window/UBoardInput.h"
#include "window/UGlobal.h"
#include "window/UKindControls.h"
#include "window/UMenu.h"
#include "window/UNetPlay.h"
#include "window/UOpponent.h"
#include "window/USettings.h"
#include "window/UTermsBar.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QSettings>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <limits>

// Set by the constructor and cleared by the destructor only while it still points to the form
// being destroyed.
TMainForm* MainForm = nullptr;

QString FullHistoryMessage() {
    return QStringLiteral("This game has reached %1 positions, as many as a game keeps: "
                          "undo to go on, or save it and start a new game.")
        .arg(MaxHistory);
}

namespace {
// Gold: red 221, green 153, blue 34.
const QColor Gold(221, 153, 34);
const QColor Grey(153, 153, 153);

// The pixel size replaces the 8 points asked of ArialFont, so at the design size the text does not
// depend on the screen's resolution. ResizeFonts later puts point sizes in its place.
QFont DesignFont(int PixelHeight, bool Bold = false) {
    QFont font = ArialFont(8);
    font.setPixelSize(PixelHeight);
    font.setBold(Bold);
    return font;
}

// The Window colour is seen only on a widget that fills its own background, as the score labels
// are told to.
void SetColours(QWidget* Control, const QColor& Background, const QColor& Text) {
    QPalette palette = Control->palette();
    palette.setColor(QPalette::Window, Background);
    palette.setColor(QPalette::WindowText, Text);
    Control->setPalette(palette);
}

// Qt refuses sizes of zero or less, which ResizeFonts can work out for a very small window; hence
// the floor of 1.
void SetPointSize(QWidget* Control, int Points) {
    QFont font = Control->font();
    font.setPointSize(std::max(Points, 1));
    Control->setFont(font);
}

// The file system's own bytes for a name Qt was given, as Qt spells names.
std::filesystem::path FilePath(const QString& FileName) {
    const QByteArray bytes = QFile::encodeName(FileName);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Measures with the window's frame, not only the area inside it.
int OuterWidth(const QWidget& Window) {
    return Window.frameGeometry().width();
}
// The form's layout sees the window below the menu bar.
int OuterHeight(const TMainForm& Window) {
    return Window.frameGeometry().height() - Window.MenuHeight();
}
} // namespace

// Finds the first argument that is not an option. After "--" whatever follows is a name, so "-x --
// -game.sgf" gives "-game.sgf"; a lone "-" counts as a name too. The path is empty when there is
// none.
std::filesystem::path CommandLineFile(int argc, char* argv[]) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !argument.starts_with('-') || argument == "-")
            return std::filesystem::path(argument);
    }
    return {};
}

// The view points into the string's own UTF-16 units without copying, so it holds only while text
// lives.
std::int32_t FieldValue(const QString& text) {
    return FieldValue(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())));
}

// The order of the steps matters. CreateControls makes the opponent and its controls, which
// CreateClient moves and SetTabOrder links. CreateComforts reads the stored terms before
// FormCreate makes the first board under them. RestoreComforts comes last, when there is a board
// for the restored settings to act on.
TMainForm::TMainForm(TDesktop& Desktop) : QWidget(nullptr), Desktop(Desktop) {
    MainForm = this;
    Session.RecoveryFolder = Desktop.DataFolder();
    // A single shot with no delay fires once the current event has been dealt with, so several
    // changes within one event cause one write.
    RecoveryTimer.setSingleShot(true);
    RecoveryTimer.setInterval(0);
    connect(&RecoveryTimer, &QTimer::timeout, this, [this] { WriteRecovery(); });
    // Both start in the user's documents folder until a folder is used (the settings bring
    // back the last one); game records first, any file on request.
    const QString records = QStringLiteral("Go game records (*.sgf);;All Files (*)");
    const QString documents = Desktop.DocumentsFolder();
    const QString start = documents.isEmpty() ? QStringLiteral(".") : documents;
    SaveDialog = {QStringLiteral("Save board image as ..."), QStringLiteral("SavedGame.sgf"),
                  QStringLiteral("sgf"), start, records};
    LoadDialog = {QStringLiteral("Load game from ..."), QStringLiteral("SavedGame.sgf"),
                  QStringLiteral("sgf"), start, records};
    CreateControls();
    CreateClient();
    SetTabOrder();
    ConnectHandlers();
    CreateComforts();
    FormCreate();
    RestoreComforts();
}

TMainForm::~TMainForm() {
    // Runs first because it reads the menu, the controls and the opponent's level, which must
    // still exist.
    StoreComforts();
    NetPlay.reset(); // its connection and service end before the form's parts go
    Analysis.reset(); // its searches end before the boards go
    Opponent.reset(); // its search ends before the boards go
    if (MainForm == this)
        MainForm = nullptr;
}

// Enters the control in Controls. SetControlSize and ResizeControls pair that list with
// ControlBounds by index, so a control beyond the end of ControlBounds would be neither measured
// nor scaled.
QWidget* TMainForm::Place(QWidget* Control, int Left, int Top, int Width, int Height) {
    Control->setGeometry(Left, Top, Width, Height);
    Controls.push_back(Control);
    return Control;
}

// The positions here are the design: SetControlSize measures them once and each later layout is
// scaled from them. Values set here run no handler, since ConnectHandlers comes later.
void TMainForm::CreateControls() {
    setGeometry(2, 2, 1259, 928);
    setWindowTitle(QStringLiteral("Veltane: "));
    QPalette face = palette();
    // Window and board image share the button colour, so strips the picture does not cover blend
    // in with the form.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    boardImage = new TBoardImage(this);
    boardImage->SetButtonFace(face.color(QPalette::Button));
    Place(boardImage, 272, -8, 1472, 1200);

    auto button = [this](const char* Caption, int Top) {
        auto* b = new QPushButton(QString::fromUtf8(Caption), this);
        b->setFont(DesignFont(19));
        Place(b, 8, Top, 121, 41);
        return b;
    };
    ExitButton = button("Exit", 8);
    AboutButton = button("About", 56);
    SaveButton = button("Save", 104);
    LoadButton = button("Load", 152);
    RedoButton = button("Redo", 200);
    UndoButton = button("Undo", 248);

    auto score = [this](const QColor& Background, const QColor& Text, int Left, int Top,
                        int Width) {
        auto* l = new QLabel(QStringLiteral("0"), this);
        l->setFont(DesignFont(21, true));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        SetColours(l, Background, Text);
        Place(l, Left, Top, Width, 25);
        return l;
    };
    BlackTerritoryLabel = score(Qt::black, Gold, 8, 296, 57);
    WhiteTerritoryLabel = score(Qt::white, Gold, 72, 296, 57);
    BlackCaptiveLabel = score(Qt::black, Qt::white, 8, 328, 57);
    WhiteCaptiveLabel = score(Qt::white, Qt::black, 72, 328, 57);
    // Gold on gold keeps the starting 0 unseen until writeScores chooses the text colour.
    DifferenceLabel = score(Gold, Gold, 8, 360, 121);

    auto bar = [this](Qt::Orientation Direction) {
        auto* s = new QScrollBar(Direction, this);
        // The middle of this range, 5000, is the view's centre; setEdits returns both bars to it.
        s->setRange(0, 10000);
        s->setValue(5000);
        s->setSingleStep(1);
        s->setPageStep(1);
        // Reached by Tab only: a click on a bar leaves the focus where it was.
        s->setFocusPolicy(Qt::TabFocus);
        return s;
    };
    HorizontalScroll = bar(Qt::Horizontal);
    Place(HorizontalScroll, 36, 417, 65, 25);
    VerticalScroll = bar(Qt::Vertical);
    Place(VerticalScroll, 56, 395, 25, 70);

    auto check = [this](const char* Caption, bool Ticked, int Top, int Width) {
        auto* c = new QCheckBox(QString::fromUtf8(Caption), this);
        c->setFont(DesignFont(16));
        c->setChecked(Ticked);
        Place(c, 144, Top, Width, 17);
        return c;
    };
    BitmapCheck = check("Bitmaps", true, 8, 105);
    NumberCheck = check("Numbers", false, 32, 97);
    MonoCheck = check("One Colour", false, 56, 105);

    PlayerGroup = new TRadioGroup(
        QStringLiteral("Player"),
        {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Kill")}, this);
    PlayerGroup->setFont(DesignFont(16));
    PlayerGroup->SetItemIndex(0);
    Place(PlayerGroup, 136, 80, 121, 81);
    QStringList kindCaptions;
    // Items are added in table order, which lets SelectedKind turn an item index straight into a
    // TKind.
    for (const TKindControls& kind : KindControls)
        kindCaptions << QString::fromUtf8(kind.Caption);
    KindGroup = new TRadioGroup(QStringLiteral("Geometry"), kindCaptions, this);
    KindGroup->setFont(DesignFont(16));
    KindGroup->SetItemIndex(0);
    Place(KindGroup, 136, 168, 121, 225);

    auto label = [this](const char* Caption, int Top, int Width) {
        auto* l = new QLabel(QString::fromUtf8(Caption), this);
        l->setFont(DesignFont(19));
        Place(l, 144, Top, Width, 22);
        return l;
    };
    auto edit = [this](const char* Text, int Top) {
        auto* e = new QLineEdit(QString::fromUtf8(Text), this);
        e->setFont(DesignFont(19));
        Place(e, 208, Top, 49, 30);
        return e;
    };
    MainLabel = label("Width", 404, 49);
    // Width and size share one place, as do height and cut below. setEdits shows those the chosen
    // kind uses, so each pair relies on no kind showing both.
    WidthEdit = edit("19", 400);
    SizeEdit = edit("6", 400);
    AuxLabel = label("Height", 440, 54);
    HeightEdit = edit("19", 436);
    CutEdit = edit("5", 436);
    CutEdit->hide();

    // Not among the design's controls: they take the column's scale but not its measure.
    Opponent = std::make_unique<TOpponent>(*this, this);
    for (auto& [control, bounds] : Opponent->Design) {
        control->setFont(DesignFont(control == Opponent->PassButton ||
                                            control == Opponent->MoveNowButton ||
                                            control == Opponent->CountButton
                                        ? 19
                                        : 16));
        // Design bounds as they stand; ResizeControls scales them along with the column.
        control->setGeometry(bounds);
    }
}

// Collects the controls in the order Tab should visit them, then links neighbours. The radio
// buttons go in one by one, because the order is set between single widgets.
void TMainForm::SetTabOrder() {
    std::vector<QWidget*> order = {ExitButton};
    for (int i = 0; i < PlayerGroup->Count(); ++i)
        order.push_back(PlayerGroup->Item(i));
    order.push_back(UndoButton);
    for (int i = 0; i < KindGroup->Count(); ++i)
        order.push_back(KindGroup->Item(i));
    for (QWidget* w : {static_cast<QWidget*>(RedoButton), static_cast<QWidget*>(WidthEdit),
                       static_cast<QWidget*>(MonoCheck), static_cast<QWidget*>(HorizontalScroll),
                       static_cast<QWidget*>(VerticalScroll), static_cast<QWidget*>(AboutButton),
                       static_cast<QWidget*>(CutEdit), static_cast<QWidget*>(HeightEdit),
                       static_cast<QWidget*>(SizeEdit), static_cast<QWidget*>(BitmapCheck),
                       static_cast<QWidget*>(SaveButton), static_cast<QWidget*>(NumberCheck),
                       static_cast<QWidget*>(LoadButton)})
        order.push_back(w);
    // Controls that refuse the focus are left out, as Tab could not stop at them.
    for (const auto& [control, bounds] : Opponent->Design)
        if (control->focusPolicy() != Qt::NoFocus)
            order.push_back(control);
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TMainForm::ConnectHandlers() {
    auto onClick = [this](QPushButton* Button, void (TMainForm::*Handler)()) {
        // The lambda drops the checked flag that clicked sends, so the handlers need no parameter.
        connect(Button, &QPushButton::clicked, this, [this, Handler] { (this->*Handler)(); });
    };
    onClick(ExitButton, &TMainForm::ExitButtonClick);
    onClick(AboutButton, &TMainForm::AboutButtonClick);
    onClick(SaveButton, &TMainForm::SaveButtonClick);
    onClick(LoadButton, &TMainForm::LoadButtonClick);
    onClick(RedoButton, &TMainForm::RedoButtonClick);
    onClick(UndoButton, &TMainForm::UndoButtonClick);
    // The window's cancel button: Esc anywhere in it is Exit.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through the button itself, so Esc takes the same path as a click and does nothing while
    // the button is disabled.
    connect(escape, &QShortcut::activated, ExitButton, &QPushButton::click);

    auto onToggle = [this](QCheckBox* Check, void (TMainForm::*Handler)()) {
        // Sent for changes made in code too: when loadBitmaps unticks Bitmaps the handler runs,
        // and finds no board yet.
        connect(Check, &QCheckBox::toggled, this, [this, Handler] { (this->*Handler)(); });
    };
    onToggle(BitmapCheck, &TMainForm::BitmapCheckClick);
    onToggle(NumberCheck, &TMainForm::NumberCheckClick);
    onToggle(MonoCheck, &TMainForm::MonoCheckClick);

    auto onEdit = [this](QLineEdit* Edit, void (TMainForm::*Handler)()) {
        // textChanged is also sent when the program sets the text. Code that fills a field without
        // wanting a new board must block the field's signals, as ShowBoardSetup does.
        connect(Edit, &QLineEdit::textChanged, this, [this, Handler] { (this->*Handler)(); });
    };
    onEdit(WidthEdit, &TMainForm::WidthEditChange);
    onEdit(HeightEdit, &TMainForm::HeightEditChange);
    onEdit(SizeEdit, &TMainForm::SizeEditChange);
    onEdit(CutEdit, &TMainForm::CutEditChange);

    connect(HorizontalScroll, &QScrollBar::valueChanged, this,
            [this] { HorizontalScrollChange(); });
    connect(VerticalScroll, &QScrollBar::valueChanged, this, [this] { VerticalScrollChange(); });
    PlayerGroup->OnClick = [this] { PlayerGroupClick(); };
    KindGroup->OnClick = [this] { KindGroupClick(); };
    boardImage->MouseUp = [this](int X, int Y, bool Shift) { boardImageMouseUp(X, Y, Shift); };
}

// Start and end

void TMainForm::FormCreate() {
    // Comes before MakeBoard, so that the first drawing already finds the pictures and the final
    // state of the Bitmaps box.
    loadBitmaps();
    const QSize screen = Desktop.ScreenSize();
    QRect bounds = geometry();
    // Shrinks the window to what is left of the screen, then moves it to the edge: on a screen
    // 1024 wide, left 2 and width 1259 become left 0 and width 1022.
    if (screen.width() - bounds.left() < bounds.width()) {
        bounds.setWidth(screen.width() - bounds.left());
        bounds.moveLeft(0);
    }
    if (screen.height() - bounds.top() < bounds.height()) {
        bounds.setHeight(screen.height() - bounds.top());
        bounds.moveTop(0);
    }
    setGeometry(bounds);
    // Must measure before the first ResizeControls, which overwrites the design positions.
    SetControlSize();
    setWindowState(Qt::WindowMaximized);
    MakeBoard();
    // MakeBoard may have made no board; setPlayer checks for that itself.
    setPlayer();
}

void TMainForm::loadBitmaps() {
    // For each picture the first folder with a readable file wins. One picture missing everywhere
    // unticks and hides the Bitmaps box for good, since the option covers all of them.
    const std::vector<std::filesystem::path> folders = Desktop.PictureFolders();
    for (std::size_t i = 0; i < Bitmaps.size(); ++i) {
        auto picture = std::make_unique<TQtBitmap>();
        bool loaded = false;
        // A file that is there but cannot be read counts as missing.
        for (const std::filesystem::path& folder : folders) {
            // With an error code, a folder that does not exist or cannot be entered counts as
            // having no file instead of throwing.
            std::error_code error;
            const std::filesystem::path file = folder / BitmapFiles[i];
            if (std::filesystem::is_regular_file(file, error) &&
                picture->LoadFromFile(file, i != BoardTexture)) {
                loaded = true;
                break;
            }
        }
        // Stored even when nothing was loaded, so the entry holds an object rather than null.
        Bitmaps[i] = std::move(picture);
        if (!loaded) {
            BitmapCheck->setChecked(false);
            BitmapCheck->hide();
        }
    }
}

void TMainForm::ExitButtonClick() {
    // The searches must end before Release takes the boards they work on.
    Opponent->Stop();
    if (Analysis)
        Analysis->Stop();
    if (RecoveryTimer.isActive()) { // the last change is kept before the boards go
        RecoveryTimer.stop();
        WriteRecovery();
    }
    Session.Release();
    for (auto& picture : Bitmaps)
        picture.reset();
    // Only asks the message loop to end; the form itself lives on until its owner destroys it, and
    // the settings are stored then.
    Desktop.Terminate();
}

void TMainForm::AboutButtonClick() {
    // One modal box per page: the next page opens when the one before is closed.
    for (const QString& page : AboutPages(Desktop.DesktopHeight()))
        Desktop.ShowMessage(this, page);
}

// Game records

void TMainForm::SaveButtonClick() {
    const std::optional<QString> name = Desktop.SaveFileName(this, SaveDialog);
    if (!name)
        return;
    // The name is remembered before the save, so the dialogs offer it again even if the save fails
    // or the player declines to replace a file.
    FileChosen(*name);
    SaveFile(*name);
}

void TMainForm::SaveFile(const QString& FileName) {
    if (!Session.Board)
        return;
    const std::filesystem::path file = FilePath(FileName);
    // The question comes only if the session says that the save would replace another file; saving
    // again under the game's own name then goes through without one. A No leaves the file as it
    // is.
    if (Session.SaveReplacesAnotherFile(file) &&
        !Desktop.AskQuestion(this, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                       .arg(QFileInfo(FileName).fileName())))
        return;
    try {
        Session.Save(file, ShortDate());
    } catch (const ESGFError& error) {
        Desktop.ShowMessage(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::LoadButtonClick() {
    const std::optional<QString> name = Desktop.OpenFileName(this, LoadDialog);
    if (!name)
        return;
    FileChosen(*name);
    LoadFile(*name);
}

// Both dialogs share the last name and folder, so a game just saved is the one offered for
// loading.
void TMainForm::FileChosen(const QString& FileName) {
    SaveDialog.FileName = LoadDialog.FileName = FileName;
    SaveDialog.InitialDirectory = LoadDialog.InitialDirectory = QFileInfo(FileName).absolutePath();
}

void TMainForm::LoadFile(const QString& FileName) {
    LoadPath(FilePath(FileName));
}

// Restores first and loads second, so a file that is given ends up on the board, and the restored
// game stays there if that file cannot be loaded.
void TMainForm::OpenAtStart(bool Restore, const std::optional<std::filesystem::path>& File) {
    if (Restore)
        RestoreLastGame();
    // Neither the kept game nor the file replaces the kept game until the player changes the
    // game; then the kept one goes aside under its date, unless it is the game played on.
    Session.SetAsideKeptGame = !Restore || File;
    if (File)
        LoadPath(*File);
    // Opening a game is not a change of it: a write asked for on the way is dropped.
    RecoveryTimer.stop();
}

void TMainForm::LoadPath(const std::filesystem::path& FileName) {
    // The kind and sizes now shown are handed to Load along with the file. On an error the
    // function returns before it touches the fields, the opponent or the picture.
    const TKind kind = SelectedKind();
    TSession::TLoaded loaded{};
    try {
        loaded = Session.Load(FileName, kind, ReadFields(kind, FieldValues()).Size);
    } catch (const ESGFError& error) {
        Desktop.ShowMessage(this, QString::fromUtf8(error.what()));
        return;
    }
    // Follows the load because it takes the window title from the session's new board.
    ShowBoardSetup(loaded.Kind, loaded.Size);
    // The opponent hears of the new game before the messages below, which are modal and let other
    // events run meanwhile.
    Opponent->GameChanged(false);
    if (!loaded.Ignored.empty()) {
        QStringList ignored;
        for (const std::string& sentence : loaded.Ignored)
            ignored << QString::fromStdString(sentence);
        Desktop.ShowMessage(this, ignored.join(QLatin1Char('\n')));
    }
    if (Session.TellFullHistory())
        Desktop.ShowMessage(this, QStringLiteral("The record holds more moves than a game keeps: "
                                                 "only its first %1 positions were loaded.")
                                      .arg(MaxHistory));
    Redraw();
    SelectPlayerOfPosition();
    writeScores();
}

void TMainForm::ShowBoardSetup(TKind Kind, const TBoardSize& Size) {
    // The fields show the loaded board's size; setting them builds nothing.
    for (auto [edit, value] : {std::pair{WidthEdit, Size.Width}, std::pair{HeightEdit, Size.Height},
                               std::pair{SizeEdit, Size.Size}, std::pair{CutEdit, Size.Cut}}) {
        // Blocked, since each changed text would otherwise build a board from fields that are only
        // partly filled in.
        const QSignalBlocker quiet(edit);
        edit->setText(QString::number(value));
    }
    // Shown without OnClick, which would start a new game over the one just loaded. It must come
    // before setEdits, which reads the kind back from this group.
    KindGroup->ShowItemIndex(Kind);
    // The new board's view is at the centre already: re-centring the bars must not move it.
    const QSignalBlocker quietHorizontal(HorizontalScroll);
    const QSignalBlocker quietVertical(VerticalScroll);
    // setEdits hands back what it read through these; here the board exists already and the values
    // are not used.
    std::int32_t cut = 0, size = 0, width = 0, height = 0;
    bool ok = false;
    const TGeometry& row = GeometryOf(Kind);
    const TKindControls& shown = ControlsOf(Kind);
    setEdits(shown.MainLabel, shown.AuxLabel, row.Width, row.Height, row.Size, row.Cut,
             shown.Horizontal, shown.Vertical, cut, size, width, height, ok);
    // Needs a board: callers must make sure that there is one.
    setWindowTitle(QStringLiteral("Veltane: ") + QString::fromUtf8(Session.Board->Description));
}

TKind TMainForm::SelectedKind() const {
    // With no item checked the index is -1, which the clamp turns into the first kind.
    return static_cast<TKind>(std::clamp(KindGroup->ItemIndex(), 0, KindCount - 1));
}

TFieldValues TMainForm::FieldValues() const {
    // The order is width, height, size, cut. The out parameters of setEdits run cut, size, width,
    // height, so the two must not be mixed up.
    return {FieldValue(WidthEdit->text()), FieldValue(HeightEdit->text()),
            FieldValue(SizeEdit->text()), FieldValue(CutEdit->text())};
}

// Board setup

void TMainForm::setEdits(bool showMainLabel, bool showAuxLabel, bool widthShown, bool heightShown,
                         bool sizeShown, bool cutShown, bool horizontalShown, bool verticalShown,
                         std::int32_t& cut, std::int32_t& size, std::int32_t& width,
                         std::int32_t& height, bool& ok) {
    MainLabel->setVisible(showMainLabel);
    AuxLabel->setVisible(showAuxLabel);
    // A label names the field that shares its row: without a width field the upper one stands for
    // the size, without a height field the lower one for the cut.
    MainLabel->setText(widthShown ? QStringLiteral("Width") : QStringLiteral("Size"));
    AuxLabel->setText(heightShown ? QStringLiteral("Height") : QStringLiteral("Cut"));
    MainLabel->adjustSize();
    AuxLabel->adjustSize();
    // Reads by the kind selected in the group, not by the flags passed in, so the group must show
    // the right kind before this runs.
    const TFieldReading reading = ReadFields(SelectedKind(), FieldValues());
    ok = reading.Ok();
    width = reading.Size.Width;
    height = reading.Size.Height;
    size = reading.Size.Size;
    cut = reading.Size.Cut;
    // In the order in which ReadFields numbers them, because reading.Failed is compared with this
    // index.
    const std::array<std::pair<QLineEdit*, bool>, FieldCount> fields = {
        {{WidthEdit, widthShown}, {HeightEdit, heightShown}, {SizeEdit, sizeShown}, {CutEdit, cutShown}}};
    for (int f = 0; f < FieldCount; ++f) {
        auto [edit, shown] = fields[static_cast<std::size_t>(f)];
        // A field after the one that failed is not read: it is hidden.
        if (!shown || (!reading.Ok() && f > reading.Failed)) {
            edit->hide();
            continue;
        }
        edit->show();
        // If the height, field 1, fails, the width is selected whole, the height stays open with
        // the cursor at its end for more typing, and size and cut are hidden.
        if (f == reading.Failed) {
            edit->deselect();
            edit->setCursorPosition(static_cast<int>(edit->text().size()));
        } else {
            edit->selectAll();
        }
    }
    HorizontalScroll->setVisible(horizontalShown);
    VerticalScroll->setVisible(verticalShown);
    // Re-centring a bar is a change of it: the current board's view moves back.
    HorizontalScroll->setValue((HorizontalScroll->minimum() + HorizontalScroll->maximum()) / 2);
    // Set here as well because ShowBoardSetup blocks the bars' signals, and then no handler passes
    // the new value to the session.
    Session.HorizontalPosition = HorizontalScroll->value();
    VerticalScroll->setValue((VerticalScroll->minimum() + VerticalScroll->maximum()) / 2);
    Session.VerticalPosition = VerticalScroll->value();
}

// The one way to a new board from the form: it brings the controls into line with the kind, reads
// the fields and, if they read well, starts a game under the current terms.
void TMainForm::MakeBoard() {
    const TKind kind = SelectedKind();
    const TGeometry& row = GeometryOf(kind);
    const TKindControls& shown = ControlsOf(kind);
    std::int32_t cut = 0, size = 0, width = 0, height = 0;
    bool ok = false;
    setEdits(shown.MainLabel, shown.AuxLabel, row.Width, row.Height, row.Size, row.Cut,
             shown.Horizontal, shown.Vertical, cut, size, width, height, ok);
    // A field that cannot be read, perhaps half typed, leaves the game on the board as it is.
    if (!ok)
        return;
    // Veltane's own terms take the plain path, where startBoard gives Black the first move. Under
    // other terms the session decides who moves first, and the player choice follows it.
    if (Terms == VeltaneTerms()) {
        if (!Session.MakeBoard(kind, {width, height, size, cut}))
            return;
        startBoard();
    } else {
        // A new board under the players' own terms is a new game under them.
        if (!Session.NewGame(kind, {width, height, size, cut}, Terms)) {
            Desktop.ShowMessage(this, QStringLiteral("This board has no room for %1 handicap "
                                                     "stones that do not touch.")
                                          .arg(Terms.Handicap));
            return;
        }
        Redraw();
        SelectPlayerOfPosition();
        writeScores();
        Opponent->GameChanged(true);
    }
    setWindowTitle(QStringLiteral("Veltane: ") + QString::fromUtf8(Session.Board->Description));
}

void TMainForm::NewGameClick() {
    MakeBoard();
}

void TMainForm::TermsClick() {
    // A copy, since the dialog writes the chosen level into it; the opponent learns of it only
    // after the dialog was accepted.
    std::int32_t level = Opponent->Game.Level;
    const std::optional<TTermsPreset> chosen = Desktop.AskTerms(this, Terms, level);
    if (!chosen)
        return;
    Terms = chosen->Terms;
    Opponent->LevelChanged(level);
    // Stored at once, not only when the form is destroyed.
    if (const std::unique_ptr<QSettings> settings = Desktop.Settings()) {
        StoreTerms(*settings, Terms);
        StoreLevel(*settings, level);
    }
    // A preset's own board travels through the fields: ShowBoardSetup fills them without building,
    // and MakeBoard reads them back, so only one board is made. Fields the preset's kind does not
    // use keep their values.
    if (chosen->SetsBoard && Session.Board)
        ShowBoardSetup(chosen->Kind, MergeSizes(chosen->Kind, chosen->Size,
                                                ReadFields(SelectedKind(), FieldValues()).Size));
    MakeBoard();
}

void TMainForm::startBoard() {
    // If another item was selected this runs PlayerGroupClick, which finds no first position yet
    // and leaves the session alone; StartBoard below passes the side to move instead.
    PlayerGroup->SetItemIndex(0);
    const int item = PlayerGroup->ItemIndex();
    Session.StartBoard(item == 0 || item == 1 ? PlayerStones[static_cast<std::size_t>(item)]
                                              : TStone::Empty);
    Redraw();
    writeScores();
    Opponent->GameChanged(true);
}

void TMainForm::KindGroupClick() {
    MakeBoard();
}

void TMainForm::WidthEditChange() {
    // Kinds from RectangularKinds on take the width alone. For those before it the height follows,
    // so a board of 13 by 9 is set width first: 13 gives 13 by 13, then the height takes its 9.
    if (KindGroup->ItemIndex() >= RectangularKinds) {
        MakeBoard();
        return;
    }
    {
        // A new width gives a square board, built once below.
        const QSignalBlocker quiet(HeightEdit);
        HeightEdit->setText(WidthEdit->text());
    }
    MakeBoard();
}

void TMainForm::HeightEditChange() {
    MakeBoard();
}
void TMainForm::SizeEditChange() {
    MakeBoard();
}
void TMainForm::CutEditChange() {
    MakeBoard();
}

// Play controls and scores

void TMainForm::Redraw() {
    // Covers every caller, so a handler need not know whether a drag is holding the picture back.
    if (RedrawHeld) {
        RedrawWanted = true;
        return;
    }
    if (Session.Board)
        Session.Board->Draw(*boardImage, MonoCheck->isChecked(), BitmapCheck->isChecked(),
                    NumberCheck->isChecked());
    // Draw has only filled the image's own surface; this asks for the paint event that brings it
    // to the screen.
    boardImage->update();
}

// The flag must change before Redraw is called, or the release would only note another redraw.
// Holds do not nest: the first release ends them.
void TMainForm::HoldRedraw(bool Held) {
    RedrawHeld = Held;
    if (Held)
        RedrawWanted = false;
    else if (std::exchange(RedrawWanted, false))
        Redraw();
}

TFormParts TMainForm::Parts() {
    return {BitmapCheck,    NumberCheck, MonoCheck,   KindGroup,      HorizontalScroll,
            VerticalScroll, &SaveDialog, &LoadDialog, Opponent.get(), Input.get(),
            Menu.get(),     NetPlay.get(), Analysis.get()};
}

void TMainForm::boardImageMouseUp(int X, int Y, bool Shift) {
    // Network play is asked first and the opponent second, and they answer in opposite senses:
    // true from NetPlay means that it used the click, false from the opponent means that the click
    // goes no further.
    if (!Session.Board || (NetPlay && NetPlay->TakeClick(X, Y)) || !Opponent->TakeClick(X, Y))
        return;
    // Shift reaches the session reversed: the last argument is true for a plain click.
    const bool accepted = Session.Click(*boardImage, X, Y, !Shift);
    if (Session.TellFullHistory())
        Desktop.ShowMessage(this, FullHistoryMessage());
    Redraw();
    SelectPlayerOfPosition();
    writeScores();
    // Moves and new games pass true; loads, restored games, steps through the history and a change
    // of player pass false.
    if (accepted)
        Opponent->GameChanged(true);
}

// Selecting an item runs PlayerGroupClick. Because the item comes from the session's own side to
// move, that handler finds nothing changed and does not call the opponent.
void TMainForm::SelectPlayerOfPosition() {
    if (!Session.Board)
        return;
    // Any answer other than Black or White selects the third item, Kill.
    switch (Session.ToMove()) {
    case TStone::Black:
        PlayerGroup->SetItemIndex(0);
        break;
    case TStone::White:
        PlayerGroup->SetItemIndex(1);
        break;
    default:
        PlayerGroup->SetItemIndex(2);
        break;
    }
}

void TMainForm::PlayerGroupClick() {
    // While a new board is set up its first position does not exist yet.
    if (Session.Board && Session.Board->History[static_cast<std::size_t>(Session.Board->Current)]) {
        // Read before setPlayer writes the choice into the session, as the comparison below needs
        // the old side.
        const TStone before = Session.ToMove();
        setPlayer();
        // The choice following the position after a step changes nothing: the computer's
        // search of the new position (a move going on from its ponder) must not start twice.
        if (Session.ToMove() != before)
            Opponent->GameChanged(false);
    }
}

void TMainForm::setPlayer() {
    const int item = PlayerGroup->ItemIndex();
    // The index is -1 when no item is selected; the session then keeps its side to move.
    if (!Session.Board || item < 0 || item >= static_cast<int>(PlayerStones.size()))
        return;
    Session.SetToMove(PlayerStones[static_cast<std::size_t>(item)]);
}

void TMainForm::UndoButtonClick() {
    // Network play may take the request over; the local game is then left alone.
    if (!Session.Board || (NetPlay && NetPlay->TakeUndo()))
        return;
    Opponent->Game.Undo();
    AfterHistoryStep();
}

void TMainForm::RedoButtonClick() {
    // With nothing to redo the form stays as it is, and the opponent is not disturbed.
    if (!Session.Board || !Opponent->Game.Redo())
        return;
    AfterHistoryStep();
}

void TMainForm::writeScores() {
    if (!Session.Board)
        return;
    // The bar is made late in CreateComforts, so it may not exist yet.
    if (TermsBar)
        TermsBar->Update();
    // While dead groups are marked, as the count will leave them.
    const TScores scores = Opponent->Game.Scores();
    BlackTerritoryLabel->setText(QString::number(scores.Territory[TStone::Black]));
    WhiteTerritoryLabel->setText(QString::number(scores.Territory[TStone::White]));
    // Captives are counted by the colour of the stones taken, so Black's label shows the white
    // ones and White's the black ones.
    BlackCaptiveLabel->setText(QString::number(scores.Captives[TStone::White]));
    WhiteCaptiveLabel->setText(QString::number(scores.Captives[TStone::Black]));
    // The sign shows only as a colour: -7 appears as a white 7, +7 as a black 7, and 0 in grey.
    const std::int32_t d = scores.Difference;
    SetColours(DifferenceLabel, Gold,
               d == 0 ? Grey : (d > 0 ? QColor(Qt::black) : QColor(Qt::white)));
    DifferenceLabel->setText(QString::number(std::abs(d)));
}

// Display options, scrolling and layout

void TMainForm::MonoCheckClick() {
    if (Session.Board)
        Redraw();
}
void TMainForm::BitmapCheckClick() {
    if (Session.Board)
        Redraw();
}
void TMainForm::NumberCheckClick() {
    if (Session.Board)
        Redraw();
}

void TMainForm::HorizontalScrollChange() {
    if (!Session.Board)
        return;
    // The session gets the bar's new value, not the distance moved.
    Session.HorizontalScrollChange(HorizontalScroll->value());
    Redraw();
}

void TMainForm::VerticalScrollChange() {
    if (!Session.Board)
        return;
    Session.VerticalScrollChange(VerticalScroll->value());
    Redraw();
}

void TMainForm::KeepGame() {
    // Starting a timer that is already running restarts it, so repeated calls still end in one
    // write. An empty folder means that no game is kept.
    if (!Session.RecoveryFolder.empty())
        RecoveryTimer.start();
}

namespace {
// The computer's side of the kept game, beside the kept file's name: they come back only with
// that file's game.
const QString KeptFileKey = QStringLiteral("kept/file");
const QString KeptComputerKey = QStringLiteral("kept/computer");
const QString KeptThinkingKey = QStringLiteral("kept/thinking");

// One spelling for storing and comparing: RestoreComputer trusts the stored choices only if this
// text matches exactly.
QString KeptFileName(const TSession& Session) {
    return QString::fromStdU16String(Session.RecoveryFile().u16string());
}
} // namespace

void TMainForm::KeepComputer() {
    if (const std::unique_ptr<QSettings> settings = Desktop.Settings()) {
        settings->setValue(KeptFileKey, KeptFileName(Session));
        settings->setValue(KeptComputerKey, Opponent->OpponentChoice->currentIndex());
        settings->setValue(KeptThinkingKey, Opponent->TimeChoice->currentIndex());
    }
}

void TMainForm::RestoreComputer() {
    const std::unique_ptr<QSettings> settings = Desktop.Settings();
    // The choices belong to another kept game, or none were stored: the opponent's boxes stay as
    // they are.
    if (!settings || settings->value(KeptFileKey).toString() != KeptFileName(Session))
        return;
    const auto restore = [&settings](QComboBox* Choice, const QString& Key) {
        bool ok = false;
        const int index = settings->value(Key).toInt(&ok);
        // A missing or unreadable entry fails the conversion, and an index beyond the list is
        // ignored, so a stored value can only select an item that exists.
        if (ok && index >= 0 && index < Choice->count())
            Choice->setCurrentIndex(index);
    };
    // The time first: a computer to move starts thinking as soon as it is chosen.
    restore(Opponent->TimeChoice, KeptThinkingKey);
    restore(Opponent->OpponentChoice, KeptComputerKey);
}

void TMainForm::WriteRecovery() {
    try {
        Session.WriteRecovery();
        // Reached only if the write did not throw, so the stored file name belongs to a file that
        // was written.
        KeepComputer();
    } catch (const ESGFError& error) {
        // The player is told once per form; later failures pass silently. The flag is set before
        // the modal message opens, during which the timer may fire again.
        if (!std::exchange(ToldRecoveryFailed, true))
            Desktop.ShowMessage(this, QStringLiteral("The game in progress cannot be kept for "
                                                     "the next start: ") +
                                          QString::fromUtf8(error.what()));
    }
}

void TMainForm::RestoreLastGame() {
    std::string message;
    // Read before the restore, while the fields still hold the player's own sizes; those the
    // restored board does not use are put back from here.
    const TBoardSize fields = ReadFields(SelectedKind(), FieldValues()).Size;
    if (!Session.RestoreRecovery(fields, message)) {
        // A failure without a message stays silent.
        if (!message.empty())
            Desktop.ShowMessage(this, QString::fromStdString(message));
        return;
    }
    TKind kind = KindNormal;
    TBoardSize size;
    KindOfBoard(*Session.Board, kind, size);
    // The fields the restored board does not use keep what they hold.
    size = MergeSizes(kind, size, fields);
    ShowBoardSetup(kind, size);
    // The computer's choices return before the opponent is told of the game, so it meets the
    // position with the right side and time.
    RestoreComputer();
    Opponent->GameChanged(false);
    Redraw();
    SelectPlayerOfPosition();
    writeScores();
}

// For undo, redo and jumps to either end. The opponent is told first, so the picture and scores
// are drawn from what it leaves.
void TMainForm::AfterHistoryStep() {
    Opponent->GameChanged(false);
    Redraw();
    writeScores();
}

// Unlike AfterHistoryStep this does not tell the opponent; a caller whose step it should know of
// must do that itself.
void TMainForm::AfterGameStep() {
    Redraw();
    SelectPlayerOfPosition();
    writeScores();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    // A closed window must not leave a search running; the boards stay until the form is destroyed
    // or Exit releases them.
    Opponent->Stop();
    if (Analysis)
        Analysis->Stop();
    QWidget::closeEvent(Event);
}

void TMainForm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // Must precede FormResize, which reads the client's new height to place the analysis graph.
    PlaceClient();
    FormResize();
}

void TMainForm::FormResize() {
    ResizeControls();
    if (Session.Board) {
        Redraw();
    } else {
        // Without a board the image is cleared instead, so it does not keep a stale picture at the
        // old size.
        ClearImage(*boardImage);
        boardImage->update();
    }
}

void TMainForm::SetControlSize() {
    // Both maxima are rebuilt from zero, and a MaxBottom of 0 tells ResizeControls that nothing
    // has been measured.
    MaxBottom = 0;
    MaxRight = 0;
    for (std::size_t i = 0; i < Controls.size() && i < ControlBounds.size(); ++i) {
        // The board image takes the space the column leaves, so its own bounds must not count
        // towards the column's right edge or depth.
        if (Controls[i] == boardImage)
            continue;
        const QRect r = Controls[i]->geometry();
        // Bottom and right are one past the last pixel, unlike QRect's own bottom and right: a
        // button at top 8 and height 41 is kept as 8 to 49.
        ControlBounds[i] = {r.y(), r.y() + r.height(), r.x(), r.x() + r.width()};
        MaxBottom = std::max(MaxBottom, ControlBounds[i].Bottom);
        MaxRight = std::max(MaxRight, ControlBounds[i].Right);
    }
}

void TMainForm::ResizeControls() {
    if (MaxBottom == 0)
        SetControlSize();
    // Scales the column so that its lowest edge lands at 0.6 of the outer height less 54. The
    // design's lowest edge is 466 (fields at 436, 30 high), so an outer height of 986 gives 932 *
    // 0.6 / 466 = 1.2.
    const double f = (OuterHeight(*this) - 54) * 0.6 / MaxBottom;
    for (std::size_t i = 0; i < Controls.size() && i < ControlBounds.size(); ++i) {
        QWidget* control = Controls[i];
        if (control == boardImage) {
            // At factor 1.2 the column's right edge, 257 in the design, becomes 308, and the board
            // starts beside it.
            ResizeBoard(Round(MaxRight * f));
            continue;
        }
        const TControlBounds& b = ControlBounds[i];
        QRect r = control->geometry();
        if (control == HorizontalScroll) {
            // The horizontal bar keeps its thickness and only its centre is scaled: at 1.2, design
            // edges 417 and 442 give 515.4 - 12.5, so top 503 with the height still 25.
            r.moveTop(Round(f * 0.5 * (b.Top + b.Bottom) - (b.Bottom - b.Top) * 0.5));
        } else {
            const int top = Round(b.Top * f);
            // Edges are scaled and rounded, not sizes, and from the design rather than the last
            // layout, so rounding errors never add up. At 1.2 a button from 8 to 49 goes from 10
            // to 59.
            r.setRect(r.x(), top, r.width(), Round(b.Bottom * f) - top);
        }
        if (control == VerticalScroll) {
            // The same for the vertical bar's width: design edges 56 and 81 at 1.2 give left 70,
            // width 25.
            r.moveLeft(Round(f * 0.5 * (b.Left + b.Right) - (b.Right - b.Left) * 0.5));
        } else {
            const int left = Round(b.Left * f);
            r.setRect(left, r.y(), Round(b.Right * f) - left, r.height());
        }
        control->setGeometry(r);
    }
    // The opponent's controls are scaled by the column's factor, but took no part in measuring it.
    for (const auto& [control, b] : Opponent->Design) {
        const int left = Round(b.left() * f), top = Round(b.top() * f);
        control->setGeometry(left, top, Round((b.left() + b.width()) * f) - left,
                             Round((b.top() + b.height()) * f) - top);
    }
    // Comes after the geometry, because the font sizes are worked out from the new heights and
    // widths.
    ResizeFonts();
    if (Analysis) {
        // The graph takes the column's free space below the computer's controls.
        const QRect above = Opponent->OwnershipCheck->geometry();
        const int left = Round(8 * f), top = above.bottom() + Round(10 * f);
        Analysis->Place(QRect(left, top, Round(MaxRight * f) - left,
                              Client->height() - top - Round(8 * f)));
    }
}

void TMainForm::ResizeFonts() {
    // The smaller of a height and a width limit, so captions fit both ways. At factor 1.2 the
    // groups are 97 and 270 high, giving 22, and 145 wide, giving 14: the text gets 14 points.
    const int g = std::min(Round((PlayerGroup->height() + KindGroup->height()) * 0.06),
                           Round((std::min(PlayerGroup->width(), KindGroup->width()) - 20) * 0.11));
    for (QWidget* w : {static_cast<QWidget*>(KindGroup), static_cast<QWidget*>(PlayerGroup),
                       static_cast<QWidget*>(MonoCheck), static_cast<QWidget*>(BitmapCheck),
                       static_cast<QWidget*>(NumberCheck)})
        SetPointSize(w, g);
    const int b = Round(ExitButton->height() * 0.4);
    for (QWidget* w : {ExitButton, AboutButton, UndoButton, RedoButton, LoadButton, SaveButton})
        SetPointSize(w, b);
    // MainLabel still has its scaled design size here; the adjustSize calls at the end shrink it
    // to its text. Taking this measure after them would tie the font to the caption.
    const int f = std::min(Round(MainLabel->height() * 1.0), Round(MainLabel->width() * 0.25));
    for (QWidget* w : {static_cast<QWidget*>(MainLabel), static_cast<QWidget*>(AuxLabel),
                       static_cast<QWidget*>(SizeEdit), static_cast<QWidget*>(CutEdit),
                       static_cast<QWidget*>(WidthEdit), static_cast<QWidget*>(HeightEdit)})
        SetPointSize(w, f);
    for (const auto& [control, bounds] : Opponent->Design)
        SetPointSize(control, control == Opponent->PassButton ||
                                      control == Opponent->MoveNowButton ||
                                      control == Opponent->CountButton
                                  ? b
                                  : g);
    // At factor 1.2 the label is 30 high, which gives 18.6 and so 19 points.
    const int s = Round(DifferenceLabel->height() * 0.62);
    for (QWidget* w : {DifferenceLabel, WhiteCaptiveLabel, BlackCaptiveLabel, WhiteTerritoryLabel,
                       BlackTerritoryLabel})
        SetPointSize(w, s);
    // The labels fit their text and the fields their font, as at design time.
    MainLabel->adjustSize();
    AuxLabel->adjustSize();
    // Only the height follows the font; the width stays as the layout scaled it.
    for (QLineEdit* e : {WidthEdit, HeightEdit, SizeEdit, CutEdit})
        e->resize(e->width(), e->sizeHint().height());
}

void TMainForm::ResizeBoard(std::int32_t left) {
    // The top is kept as designed: the image is fitted to the window instead of being scaled with
    // the column.
    const int top = boardImage->y();
    // A window smaller than the column leaves no room for the board, never a negative one;
    // a window stretched far beyond any screen gets no picture of gigabytes.
    boardImage->setGeometry(left + 9, top,
                            std::clamp(OuterWidth(*this) - left - 18, 0, MaxImageSide),
                            std::clamp(OuterHeight(*this) - top - 36, 0, MaxImageSide));
    // The bar follows the image's new bounds, in the parent they share.
    if (TermsBar)
        TermsBar->Place(boardImage->geometry());
}

// Comforts: the menu bar, the marks and the hand on the board image, the settings

int TMainForm::MenuHeight() const {
    // Taken from the size hint, because PlaceClient uses this value to give the bar its height. It
    // is 0 while the constructor has not made the menu yet.
    return Menu ? Menu->Bar->sizeHint().height() : 0;
}

// The controls move into the area below the menu bar with their bounds as they are.
void TMainForm::CreateClient() {
    Client = new QWidget(this);
    std::vector<QWidget*> all = Controls;
    for (const auto& [control, bounds] : Opponent->Design)
        all.push_back(control);
    for (QWidget* control : all) {
        // A child that was never shown also counts as hidden. The second test picks out those
        // hidden on purpose, such as CutEdit.
        const bool hidden =
            control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // Changing the parent hides a widget, so its visibility must be set again afterwards.
        control->setParent(Client);
        control->setVisible(!hidden);
    }
}

void TMainForm::PlaceClient() {
    const int top = MenuHeight();
    if (Menu)
        Menu->Bar->setGeometry(0, 0, width(), top);
    // A window lower than the menu bar leaves the client a height of 0, not a negative one.
    Client->setGeometry(0, top, width(), std::max(0, height() - top));
}

void TMainForm::CreateComforts() {
    Input = std::make_unique<TBoardInput>(*this);
    // The menu comes before the analysis view and network play, which are both handed its menus.
    Menu = std::make_unique<TMainMenu>(*this);
    Analysis = std::make_unique<TAnalysisView>(*this, Client, Menu->ViewMenu, Menu->GameMenu);
    // The opponent passes changes of the game on to the analysis, so that view must exist before
    // this is set.
    Opponent->Changed = [this] { Analysis->GameChanged(); };
    std::vector<QAction*> actions = {Menu->OpenAction, Menu->RedoAction, Menu->PassAction,
                                     Menu->MoveNowAction, Menu->ComputerMenu->menuAction()};
    actions.insert(actions.end(), Menu->KindActions.begin(), Menu->KindActions.end());
    NetPlay = std::make_unique<TNetPlay>(
        *this, Menu->GameMenu, Menu->Bar,
        std::vector<QWidget*>{LoadButton, RedoButton, PlayerGroup, KindGroup, WidthEdit,
                              HeightEdit, SizeEdit, CutEdit, Opponent->PassButton,
                              Opponent->MoveNowButton, Opponent->CountButton,
                              Opponent->OpponentChoice},
        std::move(actions));
    // Network play sets the kind and size fields through ShowBoardSetup, so filling them builds no
    // board.
    NetPlay->ShowSetup = [this](TKind Kind, const TBoardSize& Size) { ShowBoardSetup(Kind, Size); };
    // Given the image's own parent, so that the geometry ResizeBoard passes on is in the bar's
    // coordinates as well.
    TermsBar = std::make_unique<TTermsBar>(*this, boardImage->parentWidget());
    TermsBar->TimeUp = [this](TStone) { Opponent->Stop(); };
    // Before the first board is made, so that it is played under them.
    if (const std::unique_ptr<QSettings> settings = Desktop.Settings()) {
        // Without settings the terms and the level keep their starting values.
        Terms = RestoreTerms(*settings);
        Opponent->LevelChanged(RestoreLevel(*settings));
    }
    // While redraws are held this draws nothing; the image's paint event then shows the old
    // picture at the new ratio.
    boardImage->RatioChanged = [this] { Redraw(); };
    // Placed again here, now that the menu exists and MenuHeight is no longer 0.
    PlaceClient();
    BlackTerritoryLabel->setToolTip(
        QStringLiteral("Black's territory: empty points that only Black's stones reach"));
    WhiteTerritoryLabel->setToolTip(
        QStringLiteral("White's territory: empty points that only White's stones reach"));
    BlackCaptiveLabel->setToolTip(
        QStringLiteral("Black's prisoners: white stones taken off the board"));
    WhiteCaptiveLabel->setToolTip(
        QStringLiteral("White's prisoners: black stones taken off the board"));
    DifferenceLabel->setToolTip(
        QStringLiteral("The lead, territory plus prisoners, without komi: black figures for Black, "
                       "white for White, grey when even"));
}

void TMainForm::RestoreComforts() {
    // The menu is brought up to date first, so it is filled in even when there are no settings to
    // restore.
    Menu->Update();
    if (const std::unique_ptr<QSettings> settings = Desktop.Settings())
        RestoreSettings(*this, *settings);
}

void TMainForm::StoreComforts() {
    // Without a menu the comforts were never made, and there is nothing to store.
    if (!Menu)
        return;
    if (const std::unique_ptr<QSettings> settings = Desktop.Settings()) {
        StoreSettings(*this, *settings);
        StoreTerms(*settings, Terms);
        StoreLevel(*settings, Opponent->Game.Level);
    }
}

QSize TMainForm::SmallestSize() const {
    // Below this height the fields and labels, which keep their font's size, overlap.
    constexpr int SmallestHeight = 600;
    constexpr int SmallestBoard = 240;
    // The same scale as in ResizeControls, for a height of 600: 546 * 0.6 / 466 is about 0.703, so
    // the column takes 181 pixels and the smallest width is 421. The lower limit of 1 prevents a
    // division by zero before anything is measured.
    const double f = (SmallestHeight - 54) * 0.6 / std::max(MaxBottom, 1);
    // The menu's height is added because OuterHeight takes it off again.
    return {Round(MaxRight * f) + SmallestBoard, SmallestHeight + MenuHeight()};
}

void TMainForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // On the window only, for the window manager: the program may still make it smaller.
    if (QWindow* window = windowHandle())
        window->setMinimumSize(SmallestSize());
}

void TMainForm::FirstPositionClick() {
    // When the session reports no step, the opponent is not told and nothing is redrawn.
    if (!Session.Board || !Session.First())
        return;
    AfterHistoryStep();
}

void TMainForm::LastPositionClick() {
    if (!Session.Board || !Session.Last())
        return;
    AfterHistoryStep();
}

#include "window/UMain.h"

#include "platform/Bitmaps.h"
#include "records/USGF.h"
#include "window/UAbout.h"
#include "window/UBoardInput.h"
#include "window/UGlobal.h"
#include "window/UMenu.h"
#include "window/USettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QSettings>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <limits>

TMainForm* MainForm = nullptr;
std::int32_t HorizontalPosition = 0;
std::int32_t VerticalPosition = 0;

namespace {
// Gold: red 221, green 153, blue 34.
const QColor Gold(221, 153, 34);
const QColor Grey(153, 153, 153);

QFont DesignFont(int PixelHeight, bool Bold = false) {
    QFont font = ArialFont(8);
    font.setPixelSize(PixelHeight);
    font.setBold(Bold);
    return font;
}

void SetColours(QWidget* Control, const QColor& Background, const QColor& Text) {
    QPalette palette = Control->palette();
    palette.setColor(QPalette::Window, Background);
    palette.setColor(QPalette::WindowText, Text);
    Control->setPalette(palette);
}

void SetPointSize(QWidget* Control, int Points) {
    QFont font = Control->font();
    font.setPointSize(std::max(Points, 1));
    Control->setFont(font);
}

int OuterWidth(const QWidget& Window) {
    return Window.frameGeometry().width();
}
// The form's layout sees the window below the menu bar.
int OuterHeight(const TMainForm& Window) {
    return Window.frameGeometry().height() - Window.MenuHeight();
}
} // namespace

std::int32_t FieldValue(const QString& text) {
    return FieldValue(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())));
}

TMainForm::TMainForm(TDesktop& Desktop) : QWidget(nullptr), Desktop(Desktop) {
    MainForm = this;
    SaveDialog = {QStringLiteral("Save board image as ..."), QStringLiteral("SavedGame.sgf"),
                  QStringLiteral("sgf"), QStringLiteral("."), QString()};
    LoadDialog = {QStringLiteral("Load game from ..."), QStringLiteral("SavedGame.sgf"),
                  QStringLiteral("sgf"), QStringLiteral("."),
                  QStringLiteral("SGF game records (*.sgf)")};
    CreateControls();
    CreateClient();
    SetTabOrder();
    ConnectHandlers();
    CreateComforts();
    FormCreate();
    RestoreComforts();
}

TMainForm::~TMainForm() {
    StoreComforts();
    if (MainForm == this)
        MainForm = nullptr;
}

QWidget* TMainForm::Place(QWidget* Control, int Left, int Top, int Width, int Height) {
    Control->setGeometry(Left, Top, Width, Height);
    Controls.push_back(Control);
    return Control;
}

void TMainForm::CreateControls() {
    setGeometry(2, 2, 1259, 928);
    setWindowTitle(QStringLiteral("Veltane: "));
    QPalette face = palette();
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
    DifferenceLabel = score(Gold, Gold, 8, 360, 121);

    auto bar = [this](Qt::Orientation Direction) {
        auto* s = new QScrollBar(Direction, this);
        s->setRange(0, 10000);
        s->setValue(5000);
        s->setSingleStep(1);
        s->setPageStep(1);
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
    KindGroup = new TRadioGroup(QStringLiteral("Geometry"),
                                {QStringLiteral("Normal"), QStringLiteral("Cylinder"),
                                 QStringLiteral("Torus"), QString::fromUtf8("Möbius"),
                                 QStringLiteral("Klein"), QStringLiteral("Diamond"),
                                 QStringLiteral("Octagon"), QStringLiteral("Face Cube"),
                                 QStringLiteral("Edge Cube"), QStringLiteral("Sphere")},
                                this);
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
    WidthEdit = edit("19", 400);
    SizeEdit = edit("6", 400);
    AuxLabel = label("Height", 440, 54);
    HeightEdit = edit("19", 436);
    CutEdit = edit("5", 436);
    CutEdit->hide();
}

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
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TMainForm::ConnectHandlers() {
    auto onClick = [this](QPushButton* Button, void (TMainForm::*Handler)()) {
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
    connect(escape, &QShortcut::activated, ExitButton, &QPushButton::click);

    auto onToggle = [this](QCheckBox* Check, void (TMainForm::*Handler)()) {
        connect(Check, &QCheckBox::toggled, this, [this, Handler] { (this->*Handler)(); });
    };
    onToggle(BitmapCheck, &TMainForm::BitmapCheckClick);
    onToggle(NumberCheck, &TMainForm::NumberCheckClick);
    onToggle(MonoCheck, &TMainForm::MonoCheckClick);

    auto onEdit = [this](QLineEdit* Edit, void (TMainForm::*Handler)()) {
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
    loadBitmaps();
    const QSize screen = Desktop.ScreenSize();
    QRect bounds = geometry();
    if (screen.width() - bounds.left() < bounds.width()) {
        bounds.setWidth(screen.width() - bounds.left());
        bounds.moveLeft(0);
    }
    if (screen.height() - bounds.top() < bounds.height()) {
        bounds.setHeight(screen.height() - bounds.top());
        bounds.moveTop(0);
    }
    setGeometry(bounds);
    SetControlSize();
    setWindowState(Qt::WindowMaximized);
    MakeBoard();
    setPlayer();
}

void TMainForm::loadBitmaps() {
    const std::vector<std::filesystem::path> folders = Desktop.PictureFolders();
    for (std::size_t i = 0; i < Bitmaps.size(); ++i) {
        auto picture = std::make_unique<TQtBitmap>();
        bool loaded = false;
        // A file that is there but cannot be read counts as missing.
        for (const std::filesystem::path& folder : folders) {
            std::error_code error;
            const std::filesystem::path file = folder / BitmapFiles[i];
            if (std::filesystem::is_regular_file(file, error) &&
                picture->LoadFromFile(file, i != BoardTexture)) {
                loaded = true;
                break;
            }
        }
        Bitmaps[i] = std::move(picture);
        if (!loaded) {
            BitmapCheck->setChecked(false);
            BitmapCheck->hide();
        }
    }
}

void TMainForm::ExitButtonClick() {
    for (std::unique_ptr<TBoard>* board : {&PreviousBoard, &Board}) {
        if (*board) {
            (*board)->FreeHistory();
            board->reset();
        }
    }
    for (auto& picture : Bitmaps)
        picture.reset();
    Desktop.Terminate();
}

void TMainForm::AboutButtonClick() {
    for (const QString& page : AboutPages(Desktop.DesktopHeight()))
        Desktop.ShowMessage(this, page);
}

// Game records

void TMainForm::SaveButtonClick() {
    const std::optional<QString> name = Desktop.SaveFileName(this, SaveDialog);
    if (!name)
        return;
    SaveDialog.FileName = LoadDialog.FileName = *name;
    if (!Board)
        return;
    try {
        SaveGame(*Board, std::filesystem::path(name->toStdString()));
    } catch (const ESGFError& error) {
        Desktop.ShowMessage(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::LoadButtonClick() {
    // Checked before anything is built, so that the boards stay as they are.
    if (KindGroup->ItemIndex() >= RectangularKinds) {
        Desktop.ShowMessage(this, QStringLiteral("Games can be loaded only on the rectangular "
                                                 "boards: choose Normal, Cylinder, Torus, "
                                                 "Möbius or Klein first."));
        return;
    }
    const std::optional<QString> name = Desktop.OpenFileName(this, LoadDialog);
    if (!name)
        return;
    SaveDialog.FileName = LoadDialog.FileName = *name;
    MakeBoard();
    setPlayer();
    try {
        LoadGame(*Board, std::filesystem::path(name->toStdString()));
    } catch (const ESGFError& error) {
        Desktop.ShowMessage(this, QString::fromUtf8(error.what()));
    }
    Redraw();
    SelectPlayerOfPosition();
    writeScores();
}

// Board setup

void TMainForm::ValidateField(bool show, QLineEdit* edit, std::int32_t& value, std::int32_t min,
                              std::int32_t max, bool& ok) {
    value = FieldValue(edit->text());
    if (show && ok) {
        edit->show();
        if (value < min || value > max) {
            ok = false;
            edit->deselect();
            edit->setCursorPosition(static_cast<int>(edit->text().size()));
        } else {
            edit->selectAll();
        }
    } else {
        edit->hide();
    }
}

void TMainForm::setEdits(bool showMainLabel, bool showAuxLabel, bool widthShown, bool heightShown,
                         bool sizeShown, bool cutShown, bool horizontalShown, bool verticalShown,
                         std::int32_t& cut, std::int32_t& size, std::int32_t& width,
                         std::int32_t& height, bool& ok) {
    MainLabel->setVisible(showMainLabel);
    AuxLabel->setVisible(showAuxLabel);
    MainLabel->setText(widthShown ? QStringLiteral("Width") : QStringLiteral("Size"));
    AuxLabel->setText(heightShown ? QStringLiteral("Height") : QStringLiteral("Cut"));
    MainLabel->adjustSize();
    AuxLabel->adjustSize();
    ok = true;
    ValidateField(widthShown, WidthEdit, width, 2, 100, ok);
    ValidateField(heightShown, HeightEdit, height, 2, 100, ok);
    ValidateField(sizeShown, SizeEdit, size, 2, 40, ok);
    ValidateField(cutShown, CutEdit, cut, 1, (width - 1) / 2, ok);
    HorizontalScroll->setVisible(horizontalShown);
    VerticalScroll->setVisible(verticalShown);
    // Re-centring a bar is a change of it: the current board's view moves back.
    HorizontalScroll->setValue((HorizontalScroll->minimum() + HorizontalScroll->maximum()) / 2);
    HorizontalPosition = HorizontalScroll->value();
    VerticalScroll->setValue((VerticalScroll->minimum() + VerticalScroll->maximum()) / 2);
    VerticalPosition = VerticalScroll->value();
}

void TMainForm::MakeBoard() {
    const auto kind = static_cast<TKind>(std::clamp(KindGroup->ItemIndex(), 0, KindCount - 1));
    const TGeometry& row = GeometryOf(kind);
    std::int32_t cut = 0, size = 0, width = 0, height = 0;
    bool ok = false;
    setEdits(row.MainLabel, row.AuxLabel, row.Width, row.Height, row.Size, row.Cut, row.Horizontal,
             row.Vertical, cut, size, width, height, ok);
    if (!ok)
        return;
    std::unique_ptr<TBoard> board = NewBoardOfKind(kind, {width, height, size, cut});
    if (!board)
        return;
    RetireBoard();
    Board = std::move(board);
    startBoard();
    setWindowTitle(QStringLiteral("Veltane: ") + QString::fromUtf8(Board->Description));
}

void TMainForm::RetireBoard() {
    if (PreviousBoard)
        PreviousBoard->FreeHistory();
    PreviousBoard = std::move(Board);
}

void TMainForm::startBoard() {
    PlayerGroup->SetItemIndex(0);
    const int item = PlayerGroup->ItemIndex();
    Board->NewGame(item == 0 || item == 1 ? PlayerStones[static_cast<std::size_t>(item)]
                                          : TStone::Empty);
    Redraw();
    writeScores();
}

void TMainForm::KindGroupClick() {
    MakeBoard();
    SaveButton->setVisible(KindGroup->ItemIndex() < RectangularKinds);
}

void TMainForm::WidthEditChange() {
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
    if (RedrawHeld) {
        RedrawWanted = true;
        return;
    }
    if (Board)
        Board->Draw(*boardImage, MonoCheck->isChecked(), BitmapCheck->isChecked(),
                    NumberCheck->isChecked());
    boardImage->update();
}

void TMainForm::boardImageMouseUp(int X, int Y, bool Shift) {
    if (!Board)
        return;
    Board->Click(*boardImage, X, Y, !Shift);
    Redraw();
    SelectPlayerOfPosition();
    writeScores();
}

void TMainForm::SelectPlayerOfPosition() {
    if (!Board)
        return;
    switch (Board->Position().ToMove) {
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
    if (Board && Board->History[static_cast<std::size_t>(Board->Current)])
        setPlayer();
}

void TMainForm::setPlayer() {
    const int item = PlayerGroup->ItemIndex();
    if (!Board || item < 0 || item >= static_cast<int>(PlayerStones.size()))
        return;
    Board->Position().ToMove = PlayerStones[static_cast<std::size_t>(item)];
}

void TMainForm::UndoButtonClick() {
    if (!Board)
        return;
    if (Board->Current > 0)
        --Board->Current;
    else if (PreviousBoard)
        std::swap(Board, PreviousBoard);
    Redraw();
    writeScores();
}

void TMainForm::RedoButtonClick() {
    if (!Board || Board->Current >= Board->RedoLimit)
        return;
    ++Board->Current;
    Redraw();
    writeScores();
}

void TMainForm::writeScores() {
    if (!Board)
        return;
    TColourCounts territory;
    Board->CountTerritory(territory);
    const TColourCounts& captives = Board->Position().Captives;
    BlackTerritoryLabel->setText(QString::number(territory[TStone::Black]));
    WhiteTerritoryLabel->setText(QString::number(territory[TStone::White]));
    BlackCaptiveLabel->setText(QString::number(captives[TStone::White]));
    WhiteCaptiveLabel->setText(QString::number(captives[TStone::Black]));
    const std::int32_t d = territory[TStone::Black] - territory[TStone::White] +
                           captives[TStone::White] - captives[TStone::Black];
    SetColours(DifferenceLabel, Gold,
               d == 0 ? Grey : (d > 0 ? QColor(Qt::black) : QColor(Qt::white)));
    DifferenceLabel->setText(QString::number(std::abs(d)));
}

// Display options, scrolling and layout

void TMainForm::MonoCheckClick() {
    if (Board)
        Redraw();
}
void TMainForm::BitmapCheckClick() {
    if (Board)
        Redraw();
}
void TMainForm::NumberCheckClick() {
    if (Board)
        Redraw();
}

void TMainForm::HorizontalScrollChange() {
    if (!Board)
        return;
    const std::int32_t p = HorizontalScroll->value();
    Board->Scroll(HorizontalPosition - p, 0);
    HorizontalPosition = p;
    Redraw();
}

void TMainForm::VerticalScrollChange() {
    if (!Board)
        return;
    const std::int32_t p = VerticalScroll->value();
    Board->Scroll(0, VerticalPosition - p);
    VerticalPosition = p;
    Redraw();
}

void TMainForm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    PlaceClient();
    FormResize();
}

void TMainForm::FormResize() {
    ResizeControls();
    if (Board) {
        Redraw();
    } else {
        ClearImage(*boardImage);
        boardImage->update();
    }
}

void TMainForm::SetControlSize() {
    MaxBottom = 0;
    MaxRight = 0;
    for (std::size_t i = 0; i < Controls.size() && i < ControlBounds.size(); ++i) {
        if (Controls[i] == boardImage)
            continue;
        const QRect r = Controls[i]->geometry();
        ControlBounds[i] = {r.y(), r.y() + r.height(), r.x(), r.x() + r.width()};
        MaxBottom = std::max(MaxBottom, ControlBounds[i].Bottom);
        MaxRight = std::max(MaxRight, ControlBounds[i].Right);
    }
}

void TMainForm::ResizeControls() {
    if (MaxBottom == 0)
        SetControlSize();
    const double f = (OuterHeight(*this) - 54) * 0.6 / MaxBottom;
    for (std::size_t i = 0; i < Controls.size() && i < ControlBounds.size(); ++i) {
        QWidget* control = Controls[i];
        if (control == boardImage) {
            ResizeBoard(Round(MaxRight * f));
            continue;
        }
        const TControlBounds& b = ControlBounds[i];
        QRect r = control->geometry();
        if (control == HorizontalScroll) {
            r.moveTop(Round(f * 0.5 * (b.Top + b.Bottom) - (b.Bottom - b.Top) * 0.5));
        } else {
            const int top = Round(b.Top * f);
            r.setRect(r.x(), top, r.width(), Round(b.Bottom * f) - top);
        }
        if (control == VerticalScroll) {
            r.moveLeft(Round(f * 0.5 * (b.Left + b.Right) - (b.Right - b.Left) * 0.5));
        } else {
            const int left = Round(b.Left * f);
            r.setRect(left, r.y(), Round(b.Right * f) - left, r.height());
        }
        control->setGeometry(r);
    }
    ResizeFonts();
}

void TMainForm::ResizeFonts() {
    const int g = std::min(Round((PlayerGroup->height() + KindGroup->height()) * 0.06),
                           Round((std::min(PlayerGroup->width(), KindGroup->width()) - 20) * 0.11));
    for (QWidget* w : {static_cast<QWidget*>(KindGroup), static_cast<QWidget*>(PlayerGroup),
                       static_cast<QWidget*>(MonoCheck), static_cast<QWidget*>(BitmapCheck),
                       static_cast<QWidget*>(NumberCheck)})
        SetPointSize(w, g);
    const int b = Round(ExitButton->height() * 0.4);
    for (QWidget* w : {ExitButton, AboutButton, UndoButton, RedoButton, LoadButton, SaveButton})
        SetPointSize(w, b);
    const int f = std::min(Round(MainLabel->height() * 1.0), Round(MainLabel->width() * 0.25));
    for (QWidget* w : {static_cast<QWidget*>(MainLabel), static_cast<QWidget*>(AuxLabel),
                       static_cast<QWidget*>(SizeEdit), static_cast<QWidget*>(CutEdit),
                       static_cast<QWidget*>(WidthEdit), static_cast<QWidget*>(HeightEdit)})
        SetPointSize(w, f);
    const int s = Round(DifferenceLabel->height() * 0.62);
    for (QWidget* w : {DifferenceLabel, WhiteCaptiveLabel, BlackCaptiveLabel, WhiteTerritoryLabel,
                       BlackTerritoryLabel})
        SetPointSize(w, s);
    // The labels fit their text and the fields their font, as at design time.
    MainLabel->adjustSize();
    AuxLabel->adjustSize();
    for (QLineEdit* e : {WidthEdit, HeightEdit, SizeEdit, CutEdit})
        e->resize(e->width(), e->sizeHint().height());
}

void TMainForm::ResizeBoard(std::int32_t left) {
    const int top = boardImage->y();
    // A window smaller than the column leaves no room for the board, never a negative one.
    boardImage->setGeometry(left + 9, top, std::max(0, OuterWidth(*this) - left - 18),
                            std::max(0, OuterHeight(*this) - top - 36));
}

// Comforts: the menu bar, the marks and the hand on the board image, the settings

int TMainForm::MenuHeight() const {
    return Menu ? Menu->Bar->sizeHint().height() : 0;
}

// The controls move into the area below the menu bar with their bounds as they are.
void TMainForm::CreateClient() {
    Client = new QWidget(this);
    for (QWidget* control : Controls) {
        const bool hidden =
            control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        control->setParent(Client);
        control->setVisible(!hidden);
    }
}

void TMainForm::PlaceClient() {
    const int top = MenuHeight();
    if (Menu)
        Menu->Bar->setGeometry(0, 0, width(), top);
    Client->setGeometry(0, top, width(), std::max(0, height() - top));
}

void TMainForm::CreateComforts() {
    Input = std::make_unique<TBoardInput>(*this);
    Menu = std::make_unique<TMainMenu>(*this);
    boardImage->RatioChanged = [this] { Redraw(); };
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
    Menu->Update();
    if (const std::unique_ptr<QSettings> settings = Desktop.Settings())
        RestoreSettings(*this, *settings);
}

void TMainForm::StoreComforts() {
    if (!Menu)
        return;
    if (const std::unique_ptr<QSettings> settings = Desktop.Settings())
        StoreSettings(*this, *settings);
}

QSize TMainForm::SmallestSize() const {
    // Below this height the fields and labels, which keep their font's size, overlap.
    constexpr int SmallestHeight = 600;
    constexpr int SmallestBoard = 240;
    const double f = (SmallestHeight - 54) * 0.6 / std::max(MaxBottom, 1);
    return {Round(MaxRight * f) + SmallestBoard, SmallestHeight + MenuHeight()};
}

void TMainForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // On the window only, for the window manager: the program may still make it smaller.
    if (QWindow* window = windowHandle())
        window->setMinimumSize(SmallestSize());
}

void TMainForm::FirstPositionClick() {
    if (!Board || Board->Current == 0)
        return;
    Board->Current = 0;
    Redraw();
    writeScores();
}

void TMainForm::LastPositionClick() {
    if (!Board || Board->Current >= Board->RedoLimit)
        return;
    Board->Current = Board->RedoLimit;
    Redraw();
    writeScores();
}

#include "window/UBoardInput.h"

#include "shapes/UKinds.h"
#include "window/UAnalysisView.h"
#include "window/UControls.h"
#include "window/UFormLink.h"
#include "window/UGlobal.h"
#include "window/UNetPlay.h"
#include "window/UOpponent.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {
// A solid board turns 0.1 radian a step; a drag across the body's radius turns it about
// a radian, as if the hand moved its surface.
constexpr double SolidStepPerScale = 0.1;

} // namespace

bool TBoardInput::BoardReady() const {
    const TBoard* board = Form.Game().Board.get();
    return board && board->History[static_cast<std::size_t>(board->Current)];
}

TBoardInput::TBoardInput(TFormLink& Form) : Form(Form) {
    TBoardImage& image = Form.Image();
    image.Hover = [this](int X, int Y, bool Shift) { Hover(X, Y, Shift); };
    image.Press = [this] { Press(); };
    image.Drag = [this](int DX, int DY) { Drag(DX, DY); };
    image.Wheel = [this](int Steps, bool Across) { Wheel(Steps, Across); };
    image.Key = [this](int K, Qt::KeyboardModifiers M) { return Key(K, M); };
    image.MouseUp = [this](int X, int Y, bool Shift) { Release(X, Y, Shift); };
    image.PaintOver = [this](QPainter& Painter) {
        ShownPoint = NextStonePoint();
        // The candidates under the marks of the picture, the stone to come and the hint box.
        if (TAnalysisView* analysis = this->Form.Parts().Analysis)
            analysis->PaintMarks(Painter);
        TOverlay now = Overlay;
        now.HoverPoint = ShownPoint;
        now.Paint(Painter, this->Form.Game().Board.get());
        this->Form.Parts().Opponent->PaintMarks(Painter);
        if (const TNetPlay* net = this->Form.Parts().NetPlay)
            net->PaintMarks(Painter);
    };
    HintTimer.setSingleShot(true);
    QObject::connect(&HintTimer, &QTimer::timeout, this, [this] { HideHint(); });
}

std::int32_t TBoardInput::NextStonePoint() const {
    // No stone under the mouse where a click would not play one.
    if (!Overlay.Marks.NextStone || Mouse.x() < 0 || !BoardReady() ||
        Form.Parts().Opponent->ComputersTurn() || Form.Parts().Opponent->Counting() ||
        (Form.Parts().NetPlay && Form.Parts().NetPlay->Active() &&
         !Form.Parts().NetPlay->MyTurn()) ||
        Form.Game().Board->Position().ToMove == TStone::Empty || Form.Game().Board->PointCount <= 0)
        return -1;
    const std::int32_t p = Form.Game().Board->NearestPoint(Form.Image(), Mouse.x(), Mouse.y());
    return Form.Game().Board->Refusal(p, !MouseShift) == TRefusal::None ? p : -1;
}

void TBoardInput::Repaint(const QRect& Picture) {
    if (!Picture.isEmpty())
        Form.Image().update(Form.Image().WidgetRect(Picture));
}

void TBoardInput::Hover(int X, int Y, bool Shift) {
    Mouse = QPoint(X, Y);
    MouseShift = Shift;
    if (TAnalysisView* analysis = Form.Parts().Analysis)
        analysis->Hover(X, Y);
    const std::int32_t next = NextStonePoint();
    if (next == ShownPoint)
        return;
    // Only the stone that goes and the one that comes are painted again.
    // After Exit the boards are gone while events still come.
    if (Form.Game().Board && ShownPoint >= 0 && ShownPoint < Form.Game().Board->PointCount)
        Repaint(StoneBox(*Form.Game().Board, ShownPoint));
    if (next >= 0)
        Repaint(StoneBox(*Form.Game().Board, next));
    ShownPoint = next;
}

double TBoardInput::PixelsPerStep() const {
    if (!Form.Game().Board)
        return 1;
    if (IsSolid(*Form.Game().Board))
        return std::max(Form.Game().Board->Scale * SolidStepPerScale, 2.0);
    return std::max<double>(Form.Game().Board->Spacing, 2.0);
}

bool TBoardInput::StepBar(QScrollBar* Bar, int Steps) {
    if (Steps == 0 || !Bar->isVisibleTo(&Form.Window()))
        return false;
    Bar->setValue(Bar->value() + Steps);
    return true;
}

// The part of the board under the hand follows it: a bar step to the right moves a flat
// board's cells one column to the right, and a step to the left turns a solid body's front
// to the right; the vertical bar likewise.
void TBoardInput::Drag(int DX, int DY) {
    if (!Form.Game().Board)
        return;
    DragRest += QPointF(DX, DY);
    const double step = PixelsPerStep();
    const int across = static_cast<int>(DragRest.x() / step);
    const int down = static_cast<int>(DragRest.y() / step);
    DragRest -= QPointF(across * step, down * step);
    const int sense = IsSolid(*Form.Game().Board) ? -1 : 1;
    Form.HoldRedraw(true);
    StepBar(Form.Parts().HorizontalScroll, sense * across);
    StepBar(Form.Parts().VerticalScroll, sense * down);
    Form.HoldRedraw(false);
}

void TBoardInput::Wheel(int Steps, bool Across) {
    if (!Form.Game().Board)
        return;
    // One shown bar takes the wheel either way.
    if (!Across && StepBar(Form.Parts().VerticalScroll, -Steps))
        return;
    StepBar(Form.Parts().HorizontalScroll, -Steps);
}

bool TBoardInput::Key(int K, Qt::KeyboardModifiers Modifiers) {
    const bool control = Modifiers.testFlag(Qt::ControlModifier);
    switch (K) {
    case Qt::Key_Left:
        if (control)
            StepBar(Form.Parts().HorizontalScroll, -1);
        else
            Form.UndoButtonClick();
        return true;
    case Qt::Key_Right:
        if (control)
            StepBar(Form.Parts().HorizontalScroll, 1);
        else
            Form.RedoButtonClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!control)
            return false;
        StepBar(Form.Parts().VerticalScroll, K == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_Home:
        Form.FirstPositionClick();
        return true;
    case Qt::Key_End:
        Form.LastPositionClick();
        return true;
    default:
        return false;
    }
}

QString TBoardInput::RefusalText(TRefusal Reason) {
    switch (Reason) {
    case TRefusal::Repetition:
        return QStringLiteral("Ko: play elsewhere first");
    case TRefusal::Suicide:
        return QStringLiteral("Suicide is not allowed");
    case TRefusal::Occupied:
        return QStringLiteral("Occupied");
    case TRefusal::Handicap:
        return QStringLiteral("Black places the handicap stones first");
    default:
        return {};
    }
}

void TBoardInput::Release(int X, int Y, bool Shift) {
    QString why;
    QPoint at;
    // A click the computer's side or the count takes over tells its own hint.
    const TNetPlay* net = Form.Parts().NetPlay;
    if (BoardReady() && !Form.Parts().Opponent->ComputersTurn() &&
        !Form.Parts().Opponent->Counting() && !(net && net->Counting()) &&
        Form.Game().Board->Position().ToMove != TStone::Empty &&
        Form.Game().Board->PointCount > 0) {
        const std::int32_t p = Form.Game().Board->NearestPoint(Form.Image(), X, Y);
        why = RefusalText(Form.Game().Board->Refusal(p, !Shift));
        const TBoardPoint& point = Form.Game().Board->Points[static_cast<std::size_t>(p)];
        at = QPoint(point.ScreenX, point.ScreenY);
    }
    Form.boardImageMouseUp(X, Y, Shift);
    if (!why.isEmpty())
        ShowHint(why, at);
}

void TBoardInput::ShowHint(const QString& Text, QPoint At) {
    HideHint();
    const TBoardImage& image = Form.Image();
    Overlay.HintPixels = static_cast<int>(std::lround(14 * image.PixelRatio()));
    Overlay.Hint = Text;
    Overlay.HintArea =
        HintBox(Text, At, QRect(0, 0, image.Width(), image.Height()), Overlay.HintPixels);
    Repaint(Overlay.HintArea);
    HintTimer.start(HintMilliseconds);
}

void TBoardInput::HideHint() {
    HintTimer.stop();
    if (Overlay.Hint.isEmpty())
        return;
    Overlay.Hint.clear();
    Repaint(Overlay.HintArea);
}

/*
 * Carries the board picture between the drawing code and the screen, and passes mouse, wheel and
 * keys on as callbacks. Canvas fixes the picture's ratio and size; reported sizes, mouse positions
 * and painting then use that stored ratio, so a click matches the picture shown even if the
 * screen's ratio has changed since. Press, move and release share flags that tell a click from a
 * drag. The radio group gives each button its index as id, so the checked id is the item index.
 */
#include "window/UControls.h"

#include <utility>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include <cmath>

TBoardImage::TBoardImage(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Focus by a click only, so that the tab order of the controls stays as it is.
    setFocusPolicy(Qt::ClickFocus);
}

double TBoardImage::PixelRatio() const {
    return ChosenRatio > 0 ? ChosenRatio : devicePixelRatioF();
}

int TBoardImage::Width() const {
    return static_cast<int>(std::lround(width() * DrawnRatio));
}
int TBoardImage::Height() const {
    return static_cast<int>(std::lround(height() * DrawnRatio));
}

// The ratio must be taken before Resize, since Width and Height are worked out from it: 801 widget
// pixels at ratio 1.5 make 1201.5, rounded to 1202.
TCanvas& TBoardImage::Canvas() {
    DrawnRatio = PixelRatio();
    Surface.Resize(Width(), Height());
    return Surface.Canvas();
}

// Floor, not a bare cast: a position of -0.5 becomes -1 and stays outside, where truncation would
// give pixel 0.
QPoint TBoardImage::Device(const QPointF& At) const {
    const double r = DrawnRatio;
    return {static_cast<int>(std::floor(At.x() * r)), static_cast<int>(std::floor(At.y() * r))};
}

// Rounds outwards: at ratio 2, device pixels 3 to 5 reach from 1.5 to 3.0 and give x 1, width 2.
QRect TBoardImage::WidgetRect(const QRect& Device) const {
    const double r = DrawnRatio;
    const QRectF area(Device.x() / r, Device.y() / r, Device.width() / r, Device.height() / r);
    return area.toAlignedRect();
}

void TBoardImage::paintEvent(QPaintEvent* Event) {
    // The handler may replace the picture, so it runs before the painter and the picture reference
    // below are taken.
    if (RatioChanged && PixelRatio() != DrawnRatio) {
        RatioChanged(); // draws again, at the new ratio
        if (PixelRatio() != DrawnRatio)
            DrawnRatio = PixelRatio(); // nothing drew: show the old picture at the new ratio
    }
    QPainter painter(this);
    const QImage& picture = Surface.Picture();
    const double r = DrawnRatio;
    const QRect area = Event->rect();
    // Only where the picture does not reach: filling all of it first costs a whole frame.
    const QRect covered(0, 0, static_cast<int>(picture.width() / r),
                        static_cast<int>(picture.height() / r));
    for (const QRect& bare : QRegion(area).subtracted(QRegion(covered)))
        painter.fillRect(bare, palette().color(QPalette::Button));
    // Only the part asked for: a moving stone under the mouse repaints a few hundred pixels.
    const QRectF source(area.x() * r, area.y() * r, area.width() * r, area.height() * r);
    painter.drawImage(QRectF(area), picture, source);
    if (PaintOver) {
        painter.save();
        painter.setClipRect(area);
        painter.scale(1 / r, 1 / r);
        PaintOver(painter);
        painter.restore();
    }
}

void TBoardImage::mousePressEvent(QMouseEvent* Event) {
    Pressed = true;
    Dragging = false;
    PressedAt = DraggedTo = Device(Event->position());
    if (Press)
        Press();
    if (Hover)
        Hover(-1, -1, false);
}

void TBoardImage::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint at = Device(Event->position());
    // Pressed without a button held means the release never arrived; the move then counts as
    // hovering.
    if (!Pressed || Event->buttons() == Qt::NoButton) {
        Pressed = false;
        if (Hover)
            Hover(at.x(), at.y(), Event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    if (!Dragging && (at - PressedAt).manhattanLength() < DragDistance * DrawnRatio)
        return;
    // On the first pass DraggedTo is still the press point, so the first Drag includes the
    // distance spent on the threshold.
    Dragging = true;
    const QPoint step = at - DraggedTo;
    DraggedTo = at;
    if (Drag && !step.isNull())
        Drag(step.x(), step.y());
}

void TBoardImage::mouseReleaseEvent(QMouseEvent* Event) {
    const bool dragged = Dragging;
    // Cleared before MouseUp, whose handler can open a modal message and let further events in.
    Pressed = Dragging = false;
    const QPoint at = Device(Event->position());
    const bool shift = Event->modifiers().testFlag(Qt::ShiftModifier);
    if (!dragged && MouseUp)
        MouseUp(at.x(), at.y(), shift);
    if (Hover && rect().contains(Event->position().toPoint()))
        Hover(at.x(), at.y(), shift);
}

void TBoardImage::leaveEvent(QEvent* Event) {
    QWidget::leaveEvent(Event);
    if (Hover)
        Hover(-1, -1, false);
}

void TBoardImage::wheelEvent(QWheelEvent* Event) {
    const QPoint angle = Event->angleDelta();
    const bool across = Event->modifiers().testFlag(Qt::ShiftModifier) || angle.y() == 0;
    // Shift may already have turned the wheel sideways.
    WheelAngle += angle.y() != 0 ? angle.y() : angle.x();
    // Fine wheels send parts of a notch: three turns of 50 make 150, which is one step of 120 with
    // 30 kept for later. Division truncates towards zero, so turning the other way works alike.
    const int steps = WheelAngle / 120;
    WheelAngle -= steps * 120;
    if (Wheel && steps != 0)
        Wheel(steps, across);
    Event->accept();
}

void TBoardImage::keyPressEvent(QKeyEvent* Event) {
    if (Key && Key(Event->key(), Event->modifiers()))
        return;
    QWidget::keyPressEvent(Event);
}

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Captions, QWidget* Parent)
    : QGroupBox(Caption, Parent) {
    for (int i = 0; i < Captions.size(); ++i) {
        auto* item = new QRadioButton(Captions[i], this);
        Buttons.addButton(item, i);
        Items.push_back(item);
    }
    Buttons.setExclusive(true);
    // A change toggles two buttons, the old one off and the new one on; only the second runs
    // OnClick. Choosing the selected item again toggles nothing.
    QObject::connect(&Buttons, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked && OnClick)
            OnClick();
    });
}

void TRadioGroup::SetItemIndex(int Index) {
    if (Index >= 0 && Index < Count())
        Items[static_cast<std::size_t>(Index)]->setChecked(true);
}

void TRadioGroup::ShowItemIndex(int Index) {
    const auto handler = std::exchange(OnClick, nullptr);
    SetItemIndex(Index);
    OnClick = handler;
}

void TRadioGroup::resizeEvent(QResizeEvent* Event) {
    QGroupBox::resizeEvent(Event);
    ArrangeItems();
}

void TRadioGroup::changeEvent(QEvent* Event) {
    QGroupBox::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        ArrangeItems();
}

// The items share the height below the caption evenly, as the group grows and shrinks.
void TRadioGroup::ArrangeItems() {
    const QRect inside = contentsRect();
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        // Neighbours share their rounded edge, so no gap opens: 100 pixels for three items split
        // at 33 and 66 into 33, 33 and 34.
        const int y1 = inside.top() + inside.height() * i / n;
        const int y2 = inside.top() + inside.height() * (i + 1) / n;
        Items[static_cast<std::size_t>(i)]->setGeometry(inside.left() + 4, y1, inside.width() - 6,
                                                        y2 - y1);
    }
}

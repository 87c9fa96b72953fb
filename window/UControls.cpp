#include "window/UControls.h"

#include <utility>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

TBoardImage::TBoardImage(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCanvas& TBoardImage::Canvas() {
    Surface.Resize(width(), height());
    return Surface.Canvas();
}

void TBoardImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.drawImage(0, 0, Surface.Picture());
    if (PaintOver)
        PaintOver(painter);
}

void TBoardImage::mouseReleaseEvent(QMouseEvent* Event) {
    if (MouseUp) {
        const QPoint at = Event->position().toPoint();
        MouseUp(at.x(), at.y(), Event->modifiers().testFlag(Qt::ShiftModifier));
    }
}

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Captions, QWidget* Parent)
    : QGroupBox(Caption, Parent) {
    for (int i = 0; i < Captions.size(); ++i) {
        auto* item = new QRadioButton(Captions[i], this);
        Buttons.addButton(item, i);
        Items.push_back(item);
    }
    Buttons.setExclusive(true);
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
        const int y1 = inside.top() + inside.height() * i / n;
        const int y2 = inside.top() + inside.height() * (i + 1) / n;
        Items[static_cast<std::size_t>(i)]->setGeometry(inside.left() + 4, y1, inside.width() - 6,
                                                        y2 - y1);
    }
}

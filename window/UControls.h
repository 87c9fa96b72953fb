#pragma once
// Small widgets the main window is made of: the board image that keeps its own picture,
// and a radio group with an item index.

#include "window/UQtCanvas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

// The board's image: its surface follows the widget's size, and a released mouse button
// reports the pixel and whether Shift was held.
class TBoardImage : public QWidget, public TImage {
public:
    explicit TBoardImage(QWidget* Parent);

    int Width() const override { return width(); }
    int Height() const override { return height(); }
    TCanvas& Canvas() override;
    // The picture as last drawn.
    const QImage& Picture() { return Surface.Picture(); }
    void SetButtonFace(const QColor& Colour) { Surface.SetButtonFace(Colour); }

    std::function<void(int X, int Y, bool Shift)> MouseUp;
    // Drawn over the picture, in the picture's pixels.
    std::function<void(QPainter& Painter)> PaintOver;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TQtImage Surface{1, 1};
};

// A titled box of exclusive choices, one item selected. OnClick runs whenever the selection
// changes, by the user or by the program.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent);

    int ItemIndex() const { return Buttons.checkedId(); }
    void SetItemIndex(int Index);
    // The same without running OnClick: the program shows a choice already made.
    void ShowItemIndex(int Index);
    int Count() const { return static_cast<int>(Items.size()); }
    QRadioButton* Item(int Index) const { return Items[static_cast<std::size_t>(Index)]; }

    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    QButtonGroup Buttons;
    std::vector<QRadioButton*> Items;
    void ArrangeItems();
};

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

// The board's image: its surface follows the widget's size times the screen's pixel ratio,
// so the board is drawn in device pixels. Every position it reports is in those pixels.
// A released mouse button reports the pixel and whether Shift was held, unless the mouse
// was dragged since the press: then it reported the drag instead.
class TBoardImage : public QWidget, public TImage {
public:
    explicit TBoardImage(QWidget* Parent);

    int Width() const override;
    int Height() const override;
    TCanvas& Canvas() override;
    // The picture as last drawn.
    const QImage& Picture() { return Surface.Picture(); }
    void SetButtonFace(const QColor& Colour) { Surface.SetButtonFace(Colour); }
    // Device pixels per widget pixel: the screen's, unless one was set (0 gives it back).
    // The picture keeps the ratio it was drawn at until the next Canvas.
    double PixelRatio() const;
    void SetPixelRatio(double Ratio) { ChosenRatio = Ratio; }
    // The screen's ratio differs from the picture's: the window should draw again.
    std::function<void()> RatioChanged;
    // The widget's area that covers these device pixels.
    QRect WidgetRect(const QRect& Device) const;
    // A press and release closer together than this is a click, not a drag.
    int DragDistance = 4;

    std::function<void(int X, int Y, bool Shift)> MouseUp;
    // A button went down: what follows is a new drag.
    std::function<void()> Press;
    // The mouse moved this far, in device pixels, with a button held.
    std::function<void(int DX, int DY)> Drag;
    // The mouse is over this pixel with no button held; X < 0 when it left the image.
    std::function<void(int X, int Y, bool Shift)> Hover;
    // Wheel notches; Across when Shift was held or the wheel turns sideways.
    std::function<void(int Steps, bool Across)> Wheel;
    // A key pressed while the image has focus; true when it was used.
    std::function<bool(int Key, Qt::KeyboardModifiers Modifiers)> Key;
    // Paints over the picture, in device pixels, after the picture is shown.
    std::function<void(QPainter& Painter)> PaintOver;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TQtImage Surface{1, 1};
    double ChosenRatio = 0;
    double DrawnRatio = 1; // asking the screen costs too much for every pixel size asked
    bool Pressed = false;
    bool Dragging = false;
    QPoint PressedAt, DraggedTo; // device pixels
    int WheelAngle = 0;          // eighths of a degree not yet passed on
    QPoint Device(const QPointF& At) const;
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

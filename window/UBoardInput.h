#pragma once
// What the hand does on the board image beside clicking: the stone under the mouse, dragging
// and the wheel to turn or shift the board, the keys that step through the game, and the
// reason shown for a refused click. Works through the form's own handlers and scroll bars.

#include "window/UOverlay.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

class TFormLink;
class QScrollBar;

class TBoardInput : public QObject {
public:
    // Connects itself to the form's board image. The form must outlive it.
    explicit TBoardInput(TFormLink& Form);

    TOverlay Overlay;
    int HintMilliseconds = 2000;

    // The events of the image, in picture pixels.
    void Hover(int X, int Y, bool Shift);
    // A new drag starts: what an earlier one left short of a step does not count.
    void Press() { DragRest = {}; }
    void Drag(int DX, int DY);
    void Wheel(int Steps, bool Across);
    bool Key(int Key, Qt::KeyboardModifiers Modifiers);
    // A click: the form's handler, then the reason if the rules refused it.
    void Release(int X, int Y, bool Shift);

    // The point a click at the mouse would play, recomputed from the board as drawn; -1
    // when the mouse is off the image or the click would be refused.
    std::int32_t NextStonePoint() const;
    // Whether there is a board with a current position to act on.
    bool BoardReady() const;
    void ShowHint(const QString& Text, QPoint At);
    void HideHint();
    // The words for a refusal; empty for those that need none.
    static QString RefusalText(TRefusal Reason);
    // Picture pixels of drag per scroll-bar step on the current board.
    double PixelsPerStep() const;

private:
    TFormLink& Form;
    QPoint Mouse{-1, -1};
    bool MouseShift = false;
    std::int32_t ShownPoint = -1; // the next stone as last painted
    QPointF DragRest;             // drag not yet turned into steps
    QTimer HintTimer;

    void Repaint(const QRect& Picture);
    // Moves a shown bar by Steps; a hidden bar is not the geometry's.
    bool StepBar(QScrollBar* Bar, int Steps);
};

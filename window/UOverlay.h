#pragma once
// The marks the window draws over the board's picture: the last move, the stone a click
// would play, the coordinates of the rectangular boards and the reason of a refused click.
// They never touch the picture itself; everything is in the picture's pixels.

#include "engine/UBoard.h"

#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>

struct TMarks {
    bool LastMove = true;
    bool NextStone = true;
    bool Coordinates = false;
};

// The point the current position's move placed a stone on; -1 when it placed none.
std::int32_t LastMovePoint(const TBoard& Board);
// A column as players write it: A to Z without I up to 25 columns, numbers beyond.
QString ColumnName(std::int32_t Column, std::int32_t Columns);
// A lattice row (1 at the top) as players write it: counted from the bottom.
QString RowName(std::int32_t Row, std::int32_t Rows);
// The stones' radius in the last Draw.
std::int32_t StoneRadius(const TBoard& Board);
// The pixels a stone on P covers, with room for its outline.
QRect StoneBox(const TBoard& Board, std::int32_t P);

// A small ring in the opposite colour on the last move's stone.
void PaintLastMove(QPainter& Painter, const TBoard& Board);
// A dead stone while counting: a cross in the colour that takes its group.
void PaintDeadMark(QPainter& Painter, const TBoard& Board, std::int32_t P);
// A translucent stone of Colour on P.
void PaintNextStone(QPainter& Painter, const TBoard& Board, std::int32_t P, TStone Colour);
// Letters along the top and bottom, numbers along the sides; nothing on other shapes.
void PaintCoordinates(QPainter& Painter, const TBoard& Board);
// The marks that belong to the picture itself: the last move and the coordinates.
void PaintPictureMarks(QPainter& Painter, const TBoard& Board, const TMarks& Marks);

// A short text in a box above the pixel, kept inside Bounds; returns the box.
QRect HintBox(const QString& Text, QPoint At, const QRect& Bounds, int FontPixels);
void PaintHint(QPainter& Painter, const QString& Text, const QRect& Box, int FontPixels);

// What the window shows over the picture now: the marks chosen, the stone under the mouse
// and a refused click's reason. Knows nothing of widgets; the image paints it.
class TOverlay {
public:
    TMarks Marks;
    std::int32_t HoverPoint = -1; // where the next stone shows; -1: nowhere
    QString Hint;                 // empty: no hint shown
    QRect HintArea;               // picture pixels
    int HintPixels = 14;          // the hint's font height

    // Everything, in its order: coordinates, last move, next stone, hint.
    void Paint(QPainter& Painter, const TBoard* Board) const;
};

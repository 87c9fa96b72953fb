/*
 * Draws marks over a board picture at the pixel positions held in the board's points, with sizes
 * taken from the board's spacing so that they follow its scale. TOverlay::Paint runs the layers
 * from its own fields, passing through PaintPictureMarks for the coordinates and the last move.
 * The functions that change the painter's state save and restore it, so one mark's pen, brush or
 * font does not reach the next. A hint takes two steps: HintBox measures and places the box, then
 * PaintHint draws the text into it, and both need the same text and font size.
 */
#include "window/UOverlay.h"

#include "flat/URect.h"
#include "shapes/UKinds.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
QColor StoneColour(TStone Colour) {
    return Colour == TStone::White ? QColor(Qt::white) : QColor(Qt::black);
}

// Measuring and drawing both take their font from here, so text fits the box computed for it. The
// size is held at 1 or more because Qt does not accept a pixel size of zero or less.
QFont MarkFont(int Pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(Pixels, 1));
    return font;
}

// P is not checked here, so callers must pass a valid point index; the -1 of LastMovePoint has to
// be filtered out first.
const TBoardPoint& PointAt(const TBoard& Board, std::int32_t P) {
    return Board.Points[static_cast<std::size_t>(P)];
}
} // namespace

// A setup step of one stone counts: its record reads back as that move.
std::int32_t LastMovePoint(const TBoard& Board) {
    if (Board.Current <= 0 || !Board.History[static_cast<std::size_t>(Board.Current)])
        return -1;
    const TStep& step = Board.StepAt(Board.Current);
    if (step.Action == TAction::Stone)
        return step.Point;
    if (step.Action == TAction::Setup && step.Stones.size() == 1)
        return step.Stones[0].Point;
    return -1;
}

QString ColumnName(std::int32_t Column, std::int32_t Columns) {
    if (Columns > 25)
        return QString::number(Column);
    // Columns count from 1, and from the ninth on one letter is skipped to leave out I: column 8
    // gives H, column 9 gives J and column 25 gives Z.
    const char letter = static_cast<char>('A' + Column - 1 + (Column >= 9 ? 1 : 0));
    return QString(QChar::fromLatin1(letter));
}

QString RowName(std::int32_t Row, std::int32_t Rows) {
    return QString::number(Rows - Row + 1);
}

std::int32_t StoneRadius(const TBoard& Board) {
    return std::max(Round(Board.Spacing * 0.46), 1);
}

QRect StoneBox(const TBoard& Board, std::int32_t P) {
    const TBoardPoint& p = PointAt(Board, P);
    // The two extra pixels leave room for the outline, and the odd side keeps the point's pixel in
    // the middle. With a spacing of 20 the radius is 9, so r is 11 and the box is 23 pixels wide.
    const int r = StoneRadius(Board) + 2;
    return {p.ScreenX - r, p.ScreenY - r, 2 * r + 1, 2 * r + 1};
}

void PaintDeadMark(QPainter& Painter, const TBoard& Board, std::int32_t P) {
    const TBoardPoint& point = Board.Points[static_cast<std::size_t>(P)];
    const QPointF centre(point.ScreenX, point.ScreenY);
    const double side = std::max(2, Board.Spacing) * 0.45;
    // The colour is read from the current position, so the dead stone must still be there for the
    // cross to contrast with it; anything but black gets a black cross.
    const bool black = Board.Position().Colours[static_cast<std::size_t>(P)] == TStone::Black;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(black ? Qt::white : Qt::black, std::max(1.5, side / 6)));
    const double r = side / 2;
    Painter.drawLine(centre + QPointF(-r, -r), centre + QPointF(r, r));
    Painter.drawLine(centre + QPointF(-r, r), centre + QPointF(r, -r));
    Painter.restore();
}

void PaintLastMove(QPainter& Painter, const TBoard& Board) {
    const std::int32_t last = LastMovePoint(Board);
    if (last < 0)
        return;
    const TBoardPoint& p = PointAt(Board, last);
    const TStone colour = Board.Position().Colours[static_cast<std::size_t>(last)];
    const double radius = StoneRadius(Board) * 0.45;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(StoneColour(Opponent(colour)), std::max(1.0, radius * 0.25)));
    // The half pixel moves the centre from the pixel's corner to its middle, where an antialiased
    // ring comes out even on all sides.
    Painter.drawEllipse(QPointF(p.ScreenX + 0.5, p.ScreenY + 0.5), radius, radius);
    Painter.restore();
}

void PaintNextStone(QPainter& Painter, const TBoard& Board, std::int32_t P, TStone Colour) {
    const TBoardPoint& p = PointAt(Board, P);
    const double radius = StoneRadius(Board);
    QColor fill = StoneColour(Colour);
    // Half opacity lets the board show through, which tells this stone apart from one already
    // played.
    fill.setAlpha(128);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(QPen(QColor(0, 0, 0, 128), 1));
    Painter.setBrush(fill);
    Painter.drawEllipse(QPointF(p.ScreenX + 0.5, p.ScreenY + 0.5), radius, radius);
    Painter.restore();
}

void PaintCoordinates(QPainter& Painter, const TBoard& Board) {
    const TRect* rect = LatticeOf(Board);
    if (rect == nullptr || rect->Columns < 1 || rect->Rows < 1)
        return;
    const std::int32_t columns = rect->Columns, rows = rect->Rows;
    const auto cell = [&](std::int32_t C, std::int32_t R) -> const TBoardPoint& {
        return PointAt(Board, rect->ViewIndex(C, R));
    };
    // The labels sit in the wood half a spacing outside the outer lines: between them and
    // the board's edge on a plain board, over the lines that run on where edges are joined.
    const TBox& edge = rect->BoardRect;
    const int half = std::max(Board.Spacing / 2, 1);
    // Each label line lies midway between the board's edge and the outer line, but at most half a
    // spacing from that line. With the edge at 0, the first line at 30 and a spacing of 20,
    // max(15, 20) gives 20; with the first line at 12, max(6, 2) gives 6. The bottom and right
    // sides mirror this with min.
    const int top = std::max((edge.Top + cell(1, 1).ScreenY) / 2, cell(1, 1).ScreenY - half);
    const int bottom =
        std::min((edge.Bottom + cell(1, rows).ScreenY) / 2, cell(1, rows).ScreenY + half);
    const int left = std::max((edge.Left + cell(1, 1).ScreenX) / 2, cell(1, 1).ScreenX - half);
    const int right =
        std::min((edge.Right + cell(columns, 1).ScreenX) / 2, cell(columns, 1).ScreenX + half);
    const int pixels = std::max(Round(Board.Spacing * 0.42), 6);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = MarkFont(pixels);
    const QFontMetrics metrics(font);
    const QPen halo(QColor(255, 240, 210, 200), std::max(pixels / 4.0, 2.0));
    const auto label = [&](int X, int Y, const QString& Text) {
        const int w = metrics.horizontalAdvance(Text);
        // Text is placed by its baseline, so the offset centres it on Y: an ascent of 12 and a
        // descent of 4 put the baseline 4 below Y, and the text reaches 8 pixels either way.
        const QPoint at(X - w / 2, Y + (metrics.ascent() - metrics.descent()) / 2);
        // A light edge keeps them readable over the lines.
        QPainterPath path;
        path.addText(at, font, Text);
        // The halo is stroked first because it straddles the outline; the black fill then covers
        // its inner half and the letters keep their full weight.
        Painter.strokePath(path, halo);
        Painter.fillPath(path, Qt::black);
    };
    for (std::int32_t c = 1; c <= columns; ++c) {
        // The name belongs to the point shown in this view column, not to the view column itself,
        // so labels follow a shifted view. Point indices run down one column after another from 0:
        // with 19 rows, index 41 is column 41 / 19 + 1 = 3 and row 41 % 19 + 1 = 4, which RowName
        // writes as 16.
        const std::int32_t shown = rect->ViewIndex(c, 1) / rows + 1;
        const QString name = ColumnName(shown, columns);
        label(cell(c, 1).ScreenX, top, name);
        label(cell(c, rows).ScreenX, bottom, name);
    }
    for (std::int32_t r = 1; r <= rows; ++r) {
        const std::int32_t shown = rect->ViewIndex(1, r) % rows + 1;
        const QString name = RowName(shown, rows);
        label(left, cell(1, r).ScreenY, name);
        label(right, cell(columns, r).ScreenY, name);
    }
    Painter.restore();
}

void PaintPictureMarks(QPainter& Painter, const TBoard& Board, const TMarks& Marks) {
    if (Marks.Coordinates)
        PaintCoordinates(Painter, Board);
    if (Marks.LastMove)
        PaintLastMove(Painter, Board);
}

QRect HintBox(const QString& Text, QPoint At, const QRect& Bounds, int FontPixels) {
    const QFontMetrics metrics(MarkFont(FontPixels));
    const int pad = std::max(FontPixels / 3, 2);
    QRect box(0, 0, metrics.horizontalAdvance(Text) + 2 * pad, metrics.height() + 2 * pad);
    box.moveCenter(At);
    // This replaces the vertical place set by moveCenter and keeps the horizontal one. If the box
    // would then stick out above Bounds, it goes below the pixel instead.
    box.moveBottom(At.y() - FontPixels);
    if (box.top() < Bounds.top())
        box.moveTop(At.y() + FontPixels);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A box wider than Bounds therefore starts at the left edge and runs over on the
    // right.
    box.moveLeft(std::clamp(box.left(), Bounds.left(),
                            std::max(Bounds.left(), Bounds.right() - box.width())));
    return box;
}

void PaintHint(QPainter& Painter, const QString& Text, const QRect& Box, int FontPixels) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(QPen(QColor(60, 60, 60), 1));
    Painter.setBrush(QColor(255, 255, 225, 235));
    // The half-pixel inset puts the one-pixel border on pixel centres, inside Box.
    Painter.drawRoundedRect(QRectF(Box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    Painter.setFont(MarkFont(FontPixels));
    Painter.setPen(Qt::black);
    Painter.drawText(Box, Qt::AlignCenter, Text);
    Painter.restore();
}

void TOverlay::Paint(QPainter& Painter, const TBoard* Board) const {
    // The board's marks need a history entry at Current, since they read the position; without a
    // board or that entry only the hint can appear.
    if (Board != nullptr && Board->History[static_cast<std::size_t>(Board->Current)]) {
        PaintPictureMarks(Painter, *Board, Marks);
        const TStone colour = Board->Position().ToMove;
        // HoverPoint is a stored index, so it is checked against this board's point count before
        // PaintNextStone uses it unchecked. No stone shows when no colour is to move.
        if (Marks.NextStone && HoverPoint >= 0 && HoverPoint < Board->PointCount &&
            colour != TStone::Empty)
            PaintNextStone(Painter, *Board, HoverPoint, colour);
    }
    // Drawn last and outside the board test, so the hint lies over the other marks and does not
    // depend on a board.
    if (!Hint.isEmpty())
        PaintHint(Painter, Hint, HintArea, HintPixels);
}

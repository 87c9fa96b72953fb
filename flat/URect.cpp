/*
 * Maps integer cells to points and points to pixels for the rectangular boards. Build numbers and
 * places the points once; scrolling changes only the offsets, and Project then hands each point
 * the position of the cell that now shows it. Derived boards change the links through LinkPoints
 * and the addressing through PointIndex, both called virtually from here.
 */
#include "flat/URect.h"

#include <algorithm>
#include <array>

namespace {

// 1 + ((X - 1) mod Period) with a non-negative remainder. Wide arithmetic keeps any
// offset the scroll bars can pile up from overflowing.
std::int32_t Wrap(std::int32_t X, std::int32_t Period) {
    // The remainder takes the sign of X - 1: X 0 with Period 9 gives -1, then 8, and so 9.
    const std::int64_t m = (static_cast<std::int64_t>(X) - 1) % Period;
    return static_cast<std::int32_t>((m < 0 ? m + Period : m) + 1);
}

} // namespace

void TRect::Build() {
    OffsetX = 0;
    OffsetY = 0;
    MarginX = 2;
    MarginY = 2;
    // Must follow the margins, which set Span, and precede the steps below, which divide by Span
    // or index Points.
    SetSize(Columns, Rows);
    ComputeExtent();
    SetLatticeCoordinates();
    LinkPoints();
    Description = "Virtual go boards with weird shapes";
}

void TRect::SetSize(std::int32_t NewColumns, std::int32_t NewRows) {
    Columns = NewColumns;
    Rows = NewRows;
    Span = std::max(Columns + MarginX, Rows + MarginY);
    SetPointCount(Columns * Rows);
}

std::int32_t TRect::WrapColumn(std::int32_t C) const {
    return Wrap(C, Columns);
}
std::int32_t TRect::WrapRow(std::int32_t R) const {
    return Wrap(R, Rows);
}

std::int32_t TRect::PointIndex(std::int32_t C, std::int32_t R) const {
    // With nine rows, (3, 4) is point 2 * 9 + 3 = 21.
    return (WrapColumn(C) - 1) * Rows + WrapRow(R) - 1;
}

std::int32_t TRect::ViewIndex(std::int32_t C, std::int32_t R) const {
    // The shifted column goes on unwrapped, because a twisted board must know how many widths it
    // has passed: there, scrolling by one full width mirrors the rows.
    return PointIndex(static_cast<std::int32_t>(static_cast<std::int64_t>(C) + OffsetX),
                      static_cast<std::int32_t>(static_cast<std::int64_t>(R) + OffsetY));
}

void TRect::SetLatticeCoordinates() {
    for (std::int32_t c = 1; c <= Columns; ++c)
        for (std::int32_t r = 1; r <= Rows; ++r)
            Points[static_cast<std::size_t>(PointIndex(c, r))].Location =
                Vector(static_cast<double>(2 * c - 1 - Columns) / Span,
                       static_cast<double>(2 * r - 1 - Rows) / Span, 0);
}

void TRect::ComputeExtent() {
    // On 19 by 19 Span is 21: the last column lies at 18/21 and this edge at 20/21, one spacing
    // further.
    ExtentRight = static_cast<double>(Columns + 1) / Span;
    ExtentLeft = -ExtentRight;
    ExtentBottom = static_cast<double>(Rows + 1) / Span;
    ExtentTop = -ExtentBottom;
}

void TRect::ComputeBoardRect(TImage& Image) {
    const std::int32_t cx = Image.Width() / 2, cy = Image.Height() / 2;
    BoardRect.Top = cy + Round(Scale * ExtentTop);
    BoardRect.Bottom = cy + Round(Scale * ExtentBottom);
    BoardRect.Left = cx + Round(Scale * ExtentLeft);
    BoardRect.Right = cx + Round(Scale * ExtentRight);
}

void TRect::Project() {
    for (std::int32_t c = 1; c <= Columns; ++c)
        for (std::int32_t r = 1; r <= Rows; ++r) {
            // Location stays with the point's home cell, and only U and V move. With OffsetX 1,
            // cell 1 shows the point of column 2, which takes the position of column 1.
            const TVector3& cell = Points[static_cast<std::size_t>(PointIndex(c, r))].Location;
            TBoardPoint& shown = Points[static_cast<std::size_t>(ViewIndex(c, r))];
            shown.U = cell.x;
            shown.V = cell.y;
        }
}

void TRect::Layout(TImage& Image) {
    TBoard::Layout(Image);
    ComputeBoardRect(Image);
}

void TRect::DrawBackground(TImage& Image) {
    TCanvas& canvas = Image.Canvas();
    SetWoodBrush(canvas, UseBitmaps);
    canvas.FillRect(BoardRect);
    canvas.Brush.Bitmap = nullptr;
}

TPoint TRect::CellScreen(std::int32_t C, std::int32_t R) const {
    // A cell beyond the edge wraps to a point on the board and yields that point's own pixels, so
    // a place outside the board has to be extrapolated by the caller.
    const TBoardPoint& p = Points[static_cast<std::size_t>(ViewIndex(C, R))];
    return TPoint{p.ScreenX, p.ScreenY};
}

void TRect::DrawLines(TImage& Image) {
    TCanvas& canvas = Image.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = LineWidth();
    canvas.Brush.Color = clGreen;
    canvas.Brush.Style = TBrushStyle::Clear;
    for (std::int32_t a = 1; a < Columns; ++a)
        for (std::int32_t c = 1; c < Rows; ++c) {
            const std::array<TPoint, 4> cell{CellScreen(a, c), CellScreen(a, c + 1),
                                             CellScreen(a + 1, c + 1), CellScreen(a + 1, c)};
            canvas.Polygon(cell);
        }
    canvas.Pen.Width = 1;
    // TSquare fills its star points with this brush afterwards; left clear, they would be hollow.
    canvas.Brush.Style = TBrushStyle::Solid;
}

void TRect::Scroll(std::int32_t DX, std::int32_t DY) {
    OffsetX += DX;
    OffsetY += DY;
}

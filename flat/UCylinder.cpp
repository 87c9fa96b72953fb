/*
 * Joins the left and right edges of the rectangular lattice. TRect::Build calls the LinkPoints and
 * ComputeExtent overridden here, and drawing then adds stubs and ghosts beyond the edge columns.
 * Seam lookups go through the virtual PointIndex, which lets TMoebius reuse the code with a
 * half-twist.
 */
#include "flat/UCylinder.h"

#include "shapes/UKinds.h"

#include <string>

void TCylinder::Build() {
    TRect::Build();
    // Set last, because TRect::Build writes a Description of its own.
    Description = std::to_string(Columns) + " by " + std::to_string(Rows) +
                  " board, with left edge joined to right.";
}

void TCylinder::LinkPoints() {
    for (std::int32_t c = 1; c <= Columns; ++c)
        for (std::int32_t r = 1; r <= Rows; ++r) {
            const std::int32_t a = PointIndex(c, r);
            Link(a, PointIndex(c + 1, r));
            // Rows stop at the edge, while column Columns + 1 wraps to column 1 and closes the
            // seam.
            if (r < Rows)
                Link(a, PointIndex(c, r + 1));
        }
}

void TCylinder::ComputeExtent() {
    TRect::ComputeExtent();
    ExtentLeft = -JoinedExtent;
    ExtentRight = JoinedExtent;
}

void TCylinder::DrawLines(TImage& Image) {
    TRect::DrawLines(Image);
    TCanvas& canvas = Image.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = LineWidth();
    for (std::int32_t r = 1; r <= Rows; ++r) {
        // Each stub ends one spacing out, level with the point shown across the seam.
        const TPoint first = CellScreen(1, r);
        canvas.MoveTo(first.X, first.Y);
        // Column 2 is reflected about column 1: x 40 and 60 end the stub at 20. The height is that
        // of the point cell 0 wraps to, so on an unscrolled Moebius board of nine rows the stub of
        // row 2 slopes to row 8.
        canvas.LineTo(2 * first.X - CellScreen(2, r).X, CellScreen(0, r).Y);
        const TPoint last = CellScreen(Columns, r);
        canvas.MoveTo(last.X, last.Y);
        canvas.LineTo(2 * last.X - CellScreen(Columns - 1, r).X, CellScreen(Columns + 1, r).Y);
    }
    canvas.Pen.Width = 1;
}

void TCylinder::DrawGhost(TImage& Image, bool Mono, bool WithNumbers, std::int32_t P, TPoint Place,
                          std::int32_t Radius) {
    const TPosition& position = Position();
    DrawStone(Image, Mono, WithNumbers, position.Colours[static_cast<std::size_t>(P)],
              position.MoveNumbers[static_cast<std::size_t>(P)], Place.X, Place.Y, Radius);
}

void TCylinder::DrawStones(TImage& Image, bool Mono, bool WithNumbers) {
    TBoard::DrawStones(Image, Mono, WithNumbers);
    const std::int32_t radius = Round(Spacing * 0.46);
    for (std::int32_t r = 1; r <= Rows; ++r) {
        const TPoint first = CellScreen(1, r), last = CellScreen(Columns, r);
        // The weights 2 and -1 carry on past the edge by one spacing, as the stubs do.
        DrawGhost(Image, Mono, WithNumbers, ViewIndex(1, r),
                  PointMix(last, CellScreen(Columns - 1, r), 2, -1), radius);
        DrawGhost(Image, Mono, WithNumbers, ViewIndex(Columns, r),
                  PointMix(first, CellScreen(2, r), 2, -1), radius);
    }
}

bool TCylinder::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindCylinder;
    Size.Width = Columns;
    Size.Height = Rows;
    return true;
}

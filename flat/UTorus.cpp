/*
 * Closes the cylinder's top and bottom edges as well. Build, extent and drawing each run the
 * cylinder's version first and then add the vertical part, while LinkPoints replaces the
 * cylinder's loop outright. TKlein inherits all of this and alters only the addressing.
 */
#include "flat/UTorus.h"

#include "shapes/UKinds.h"

#include <string>

void TTorus::Build() {
    TCylinder::Build();
    Description = std::to_string(Columns) + " by " + std::to_string(Rows) +
                  " board, with left edge joined to right and top edge to bottom.";
}

void TTorus::LinkPoints() {
    for (std::int32_t c = 1; c <= Columns; ++c)
        for (std::int32_t r = 1; r <= Rows; ++r) {
            // No guard on either axis: the last column and last row wrap through PointIndex, which
            // on TKlein also mirrors the row across the side seam.
            const std::int32_t a = PointIndex(c, r);
            Link(a, PointIndex(c + 1, r));
            Link(a, PointIndex(c, r + 1));
        }
}

void TTorus::ComputeExtent() {
    TCylinder::ComputeExtent();
    ExtentTop = -JoinedExtent;
    ExtentBottom = JoinedExtent;
}

void TTorus::DrawLines(TImage& Image) {
    TCylinder::DrawLines(Image);
    TCanvas& canvas = Image.Canvas();
    // The pen is set again because the cylinder's drawing leaves its width at 1.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = LineWidth();
    for (std::int32_t c = 1; c <= Columns; ++c) {
        const TPoint top = CellScreen(c, 1);
        canvas.MoveTo(top.X, top.Y);
        // Row 2 is reflected about row 1: y 30 and 50 end the stub at 10.
        canvas.LineTo(CellScreen(c, 0).X, 2 * top.Y - CellScreen(c, 2).Y);
        const TPoint bottom = CellScreen(c, Rows);
        canvas.MoveTo(bottom.X, bottom.Y);
        canvas.LineTo(CellScreen(c, Rows + 1).X, 2 * bottom.Y - CellScreen(c, Rows - 1).Y);
    }
    canvas.Pen.Width = 1;
}

void TTorus::DrawStones(TImage& Image, bool Mono, bool WithNumbers) {
    TCylinder::DrawStones(Image, Mono, WithNumbers);
    const std::int32_t radius = Round(Spacing * 0.46);
    for (std::int32_t c = 1; c <= Columns; ++c) {
        const TPoint top = CellScreen(c, 1), bottom = CellScreen(c, Rows);
        // The top stone is repeated below the bottom row, and the bottom stone above the top row.
        // A corner stone thus gets two ghosts, one here and one from the cylinder.
        DrawGhost(Image, Mono, WithNumbers, ViewIndex(c, 1),
                  PointMix(bottom, CellScreen(c, Rows - 1), 2, -1), radius);
        DrawGhost(Image, Mono, WithNumbers, ViewIndex(c, Rows),
                  PointMix(top, CellScreen(c, 2), 2, -1), radius);
    }
}

bool TTorus::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindTorus;
    Size.Width = Columns;
    Size.Height = Rows;
    return true;
}

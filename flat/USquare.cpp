/*
 * Links the plain board without wrapping and marks its star points over the inherited grid. It
 * keeps TRect's own PointIndex, so neighbours can be found by simple steps in the numbering.
 */
#include "flat/USquare.h"

#include "shapes/UKinds.h"

#include <cmath>

void TSquare::LinkPoints() {
    for (std::int32_t c = 1; c <= Columns; ++c)
        for (std::int32_t r = 1; r <= Rows; ++r) {
            const std::int32_t a = PointIndex(c, r);
            // Points run down each column, so the next column is Rows further on. Without the two
            // guards the last column would step past the final point and each bottom row into the
            // next column.
            if (c < Columns)
                Link(a, a + Rows);
            if (r < Rows)
                Link(a, a + 1);
        }
}

void TSquare::DrawLines(TImage& Image) {
    TRect::DrawLines(Image);
    DrawStarPoints(Image);
}

void TSquare::DrawStarPoints(TImage& Image) {
    if (Columns <= 5 || Columns != Rows)
        return;
    const std::int32_t radius = Round(Spacing * 0.08);
    // Corner stars on line round(sqrt(side)) from each edge.
    const std::int32_t d = Columns + 1 - 2 * Round(std::sqrt(static_cast<double>(Columns)));
    const bool withMiddle = Columns % 2 == 1 && Columns > 8;
    TCanvas& canvas = Image.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = canvas.Pen.Color;
    for (std::int32_t i = -1; i <= 1; ++i)
        for (std::int32_t j = -1; j <= 1; ++j) {
            if ((i == 0 || j == 0) && !withMiddle)
                continue;
            const std::int32_t column = (Columns + 1 + d * i) / 2;
            const std::int32_t row = (Rows + 1 + d * j) / 2;
            const TBoardPoint& p = Points[static_cast<std::size_t>(PointIndex(column, row))];
            canvas.Ellipse(p.ScreenX - radius, p.ScreenY - radius, p.ScreenX + radius + 1,
                           p.ScreenY + radius + 1);
        }
}

bool TSquare::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindNormal;
    Size.Width = Columns;
    Size.Height = Rows;
    return true;
}

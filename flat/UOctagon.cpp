/*
 * Builds and draws a square lattice with its corners cut off. Build fixes the point count first,
 * then BuildPoints fills in positions, links and the eight outline corners in one pass over the
 * columns. Drawing reads those corners and the neighbour lists, and places the outline through the
 * virtual CornerPoint, so TDiamond can turn the whole shape.
 */
#include "flat/UOctagon.h"

#include "shapes/UKinds.h"

#include "flat/URect.h"

#include <cmath>
#include <string>

namespace {
// Sizes the row table in BuildPoints; entry 0 stays unused because rows count from 1.
constexpr std::int32_t MaxWidth = 100;
}

void TOctagon::Build() {
    SetShape(Width, Cut);
    BuildPoints();
    Description = std::to_string(Width) + " by " + std::to_string(Width) +
                  " with triangle of side " + std::to_string(Cut) + " cut from each corner.";
}

void TOctagon::SetShape(std::int32_t NewWidth, std::int32_t NewCut) {
    Width = NewWidth;
    Cut = NewCut;
    // Each of the four corners loses Cut * (Cut + 1) / 2 points: Width 9 and Cut 2 leave 81 - 12 =
    // 69.
    SetPointCount(Width * Width - 2 * Cut * (Cut + 1));
}

std::int32_t TOctagon::CutInColumn(std::int32_t I) const {
    // Width 9 and Cut 2 cut 2 points from column 1, 1 from column 2, none from columns 3 to 7,
    // then 1 and 2.
    if (I <= Cut)
        return Cut + 1 - I;
    if (I > Width - Cut)
        return I - (Width - Cut);
    return 0;
}

void TOctagon::BuildPoints() {
    Corners[0] = 0;
    Corners[4] = PointCount - 1;
    // The last point made in each row so far; rows are unbroken runs of columns.
    std::array<std::int32_t, MaxWidth + 1> lastInRow;
    lastInRow.fill(-1);
    const double span = Width + 1.5;
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= Width; ++i) {
        const std::int32_t s = CutInColumn(i);
        for (std::int32_t j = s + 1; j <= Width - s; ++j) {
            // Neighbouring entries may name one point, so every entry is checked.
            if (i == 1 && j == Width - Cut)
                Corners[1] = n;
            if (i == Cut + 1 && j == Width)
                Corners[2] = n;
            if (i == Width - Cut && j == Width)
                Corners[3] = n;
            if (i == Width && j == Cut + 1)
                Corners[5] = n;
            if (i == Width - Cut && j == 1)
                Corners[6] = n;
            if (i == Cut + 1 && j == 1)
                Corners[7] = n;
            TBoardPoint& p = Points[static_cast<std::size_t>(n)];
            p.Location = Vector((2 * i - 1 - Width) / span, (2 * j - 1 - Width) / span, 0);
            p.U = p.Location.x;
            p.V = p.Location.y;
            if (j != s + 1)
                Link(n, n - 1);
            // Columns differ in length, so the left neighbour is at no fixed distance in the
            // numbering. At Width 5 and Cut 1, column 1 holds points 0 to 2 and column 2 holds 3
            // to 7: point 4 finds point 0 here, while point 3 finds -1 and gets no left link.
            std::int32_t& left = lastInRow[static_cast<std::size_t>(j)];
            if (left >= 0)
                Link(left, n);
            left = n;
            ++n;
        }
    }
}

TPoint TOctagon::CornerPoint(std::int32_t P, double DX, double DY) const {
    const TBoardPoint& p = Points[static_cast<std::size_t>(P)];
    return TPoint{p.ScreenX + Round(DX), p.ScreenY + Round(DY)};
}

void TOctagon::DrawBackground(TImage& Image) {
    const double a = 2 * Scale / Width;
    // This b puts the slanted sides at distance a as well, since (a + b) / sqrt(2) = a. At Cut 0
    // two outline corners share one point, and their different offsets bevel it.
    const double b = (std::sqrt(2.0) - 1) * a;
    // Offsets of the outline corners: each side lies one spacing outside its points.
    const std::array<std::array<double, 2>, 8> offsets{
        {{-a, -b}, {-a, b}, {-b, a}, {b, a}, {a, b}, {a, -b}, {b, -a}, {-b, -a}}};
    std::array<TPoint, 8> outline;
    for (std::size_t k = 0; k < outline.size(); ++k)
        outline[k] = CornerPoint(Corners[k], offsets[k][0], offsets[k][1]);
    TCanvas& canvas = Image.Canvas();
    SetWoodBrush(canvas, UseBitmaps);
    canvas.Polygon(outline);
    canvas.Brush.Bitmap = nullptr;
}

void TOctagon::DrawLines(TImage& Image) {
    TCanvas& canvas = Image.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = LineWidth();
    for (std::int32_t p = 0; p < PointCount; ++p) {
        const TBoardPoint& from = Points[static_cast<std::size_t>(p)];
        for (std::int32_t k = 0; k < from.NeighbourCount; ++k) {
            const std::int32_t q = from.Neighbours[static_cast<std::size_t>(k)];
            // A link appears in the lists of both its ends; only the lower-numbered end draws it.
            if (p >= q)
                continue;
            const TBoardPoint& to = Points[static_cast<std::size_t>(q)];
            canvas.MoveTo(from.ScreenX, from.ScreenY);
            canvas.LineTo(to.ScreenX, to.ScreenY);
        }
    }
    canvas.Pen.Width = 1;
}

bool TOctagon::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindOctagon;
    Size.Width = Width;
    Size.Cut = Cut;
    return true;
}

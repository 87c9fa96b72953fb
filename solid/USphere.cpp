#include "solid/USphere.h"

#include "solid/UPointGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double ScrollStep = 0.1;      // radians per scroll-bar step
constexpr double FrontNudge = 0.000001; // gives the front point a direction on the screen

TMatrix3 Product(const TMatrix3& A, const TMatrix3& B) {
    TMatrix3 result{};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            result[r][c] = A[r][0] * B[0][c] + A[r][1] * B[1][c] + A[r][2] * B[2][c];
    return result;
}

double Fourth(double x) {
    const double square = x * x;
    return square * square;
}

// Within a hundred-thousandth of a pixel of a half: Round of a nearby value may give
// another pixel.
bool NearRoundingBoundary(double V) {
    return std::fabs(V - std::floor(V) - 0.5) < 1e-5;
}

// A turned direction drifts by a few units in the last place per step, so a few thousand
// steps on a spiral of radius up to 100000 pixels stay well within that distance.
constexpr std::int32_t MostRotatedSegments = 4096;
constexpr double MostRotatedRadius = 100000;

// The cosine and sine of a small angle by their series, to the last place or so; the
// library's otherwise.
void TurnBy(double Angle, double& Cos, double& Sin) {
    if (!(std::fabs(Angle) <= 0.25)) {
        Cos = std::cos(Angle);
        Sin = std::sin(Angle);
        return;
    }
    const double a2 = Angle * Angle;
    // Terms to the 14th power: the next is below 1e-19 of the result.
    Cos = 1 - a2 / 2 * (1 - a2 / 12 * (1 - a2 / 30 * (1 - a2 / 56 * (1 - a2 / 90 *
          (1 - a2 / 132 * (1 - a2 / 182))))));
    Sin = Angle * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72 * (1 - a2 / 110 *
          (1 - a2 / 156 * (1 - a2 / 210)))))));
}

double Row(const TMatrix3& M, std::size_t R, const TVector3& P) {
    return M[R][0] * P.x + M[R][1] * P.y + M[R][2] * P.z;
}
} // namespace

std::vector<std::pair<std::int32_t, std::int32_t>> PairsCloserThan(const TBoard& Board,
                                                                   double Limit) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    if (!(Limit > 0)) // no distance is below it
        return pairs;
    const TPointGrid grid(Board, Limit);
    std::vector<std::int32_t> near;
    pairs.reserve(static_cast<std::size_t>(std::max(Board.PointCount, 0)) * 3);
    for (std::int32_t i = 0; i < Board.PointCount; ++i) {
        near.clear();
        const TVector3& here = Board.Points[static_cast<std::size_t>(i)].Location;
        grid.ForNear(here, [&](std::int32_t j) {
            if (j > i && TPointGrid::Distance(
                             here, Board.Points[static_cast<std::size_t>(j)].Location) < Limit)
                near.push_back(j);
        });
        std::sort(near.begin(), near.end());
        for (const std::int32_t j : near)
            pairs.emplace_back(i, j);
    }
    return pairs;
}

void TSphere::LinkByDistance(double Threshold) {
    for (const auto& [a, b] : PairsCloserThan(*this, 1.1 * Threshold)) {
        // A point's record holds MaxNeighbours links; a crowded body must not overrun it.
        if (Points[static_cast<std::size_t>(a)].NeighbourCount < MaxNeighbours &&
            Points[static_cast<std::size_t>(b)].NeighbourCount < MaxNeighbours)
            Link(a, b);
    }
}

void TSphere::NormalizePoints() {
    for (std::int32_t i = 0; i < PointCount; ++i) {
        TVector3& p = Points[static_cast<std::size_t>(i)].Location;
        const double inverse = 1 / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        p = Vector(p.x * inverse, p.y * inverse, p.z * inverse);
    }
}

void TSphere::Project() {
    for (std::int32_t i = 0; i < PointCount; ++i) {
        TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        double q1 = Row(ViewMatrix, 0, p.Location);
        const double q2 = Row(ViewMatrix, 1, p.Location);
        const double q3 = Row(ViewMatrix, 2, p.Location);
        if (std::fabs(q1) < FrontNudge && std::fabs(q2) < FrontNudge)
            q1 = FrontNudge;
        const double s = q1 * q1 + q2 * q2;
        const double d2 = s + (1 - q3) * (1 - q3);
        // r = 0.9 (d/2)^(1 + 0.2 d): the near half fills radius 0.577, the far half the ring to
        // 0.9.
        const double e = 0.1 * std::sqrt(d2) + 0.5;
        const double r = 0.9 * std::exp(e * std::log(d2 / 4));
        p.U = q1 * r / std::sqrt(s);
        p.V = q2 * r / std::sqrt(s);
    }
}

void TSphere::Scroll(std::int32_t DX, std::int32_t DY) {
    const double a = ScrollStep * DX;
    const TMatrix3 aroundVertical{
        {{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}}};
    const double b = ScrollStep * DY;
    const TMatrix3 aroundHorizontal{
        {{1, 0, 0}, {0, std::cos(b), std::sin(b)}, {0, -std::sin(b), std::cos(b)}}};
    ViewMatrix = Product(aroundHorizontal, Product(aroundVertical, ViewMatrix));
}

void TSphere::DrawBackground(TImage& Image) {
    TCanvas& canvas = Image.Canvas();
    const std::int32_t cx = Image.Width() / 2, cy = Image.Height() / 2;
    const std::int32_t a = Round(0.98 * Scale);
    SetWoodBrush(canvas, UseBitmaps);
    canvas.Ellipse(cx - a, cy - a, cx + a, cy + a);
    canvas.Brush.Bitmap = nullptr;
}

void TSphere::SetPointCount(std::int32_t Count) {
    TBoard::SetPointCount(Count);
    Kept = TKeptCurves{};
}

bool TSphere::KeptCurvesFit(const TSize& Size) const {
    if (Kept.Size != Size || Kept.Ends.size() != static_cast<std::size_t>(std::max(PointCount, 0)))
        return false;
    for (std::size_t i = 0; i < Kept.Ends.size(); ++i)
        if (Kept.Ends[i].X != Points[i].ScreenX || Kept.Ends[i].Y != Points[i].ScreenY)
            return false;
    return true;
}

void TSphere::DrawLines(TImage& Image) {
    // Asked once: a window's image may ask its screen each time.
    TCanvas& canvas = Image.Canvas();
    const TSize size{Image.Width(), Image.Height()};
    if (KeptCurvesFit(size)) {
        // The same calls DrawCurve makes, pen included.
        const std::int32_t width = LineWidth();
        for (std::size_t c = 0; c + 1 < Kept.Starts.size(); ++c) {
            canvas.Pen.Color = clBlack;
            canvas.Pen.Width = width;
            const std::size_t first = Kept.Starts[c], end = Kept.Starts[c + 1];
            canvas.MoveTo(Kept.Pixels[first].X, Kept.Pixels[first].Y);
            for (std::size_t v = first + 1; v < end; ++v)
                canvas.LineTo(Kept.Pixels[v].X, Kept.Pixels[v].Y);
        }
        return;
    }
    Kept = TKeptCurves{};
    Kept.Size = size;
    Polar.resize(static_cast<std::size_t>(std::max(PointCount, 0)));
    for (std::int32_t i = 0; i < PointCount; ++i) {
        Polar[static_cast<std::size_t>(i)] = PolarOf(size, i);
        const TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        Kept.Ends.push_back({p.ScreenX, p.ScreenY});
    }
    for (std::int32_t i = 0; i < PointCount; ++i) {
        const TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        for (std::int32_t k = 0; k < p.NeighbourCount; ++k) {
            const std::int32_t n = p.Neighbours[static_cast<std::size_t>(k)];
            if (n > i) {
                Kept.Starts.push_back(Kept.Pixels.size());
                DrawCurve(canvas, size, i, n, Polar[static_cast<std::size_t>(i)],
                          Polar[static_cast<std::size_t>(n)], &Kept.Pixels);
            }
        }
    }
    Kept.Starts.push_back(Kept.Pixels.size());
}

void TSphere::DrawLink(TImage& Image, std::int32_t A, std::int32_t B) {
    const TSize size{Image.Width(), Image.Height()};
    DrawCurve(Image.Canvas(), size, A, B, PolarOf(size, A), PolarOf(size, B));
}

TSphere::TPolar TSphere::PolarOf(const TSize& Size, std::int32_t P) const {
    const TBoardPoint& p = Points[static_cast<std::size_t>(P)];
    TPolar polar;
    polar.X = p.ScreenX - Size.Width * 0.5;
    polar.Y = p.ScreenY - Size.Height * 0.5;
    polar.Radius = std::sqrt(polar.X * polar.X + polar.Y * polar.Y);
    polar.Angle = std::atan2(polar.Y, polar.X);
    return polar;
}

void TSphere::DrawCurve(TCanvas& Canvas, const TSize& Size, std::int32_t A, std::int32_t B,
                        const TPolar& From, const TPolar& To, std::vector<TPoint>* Drawn) {
    const auto moveTo = [&](std::int32_t X, std::int32_t Y) {
        Canvas.MoveTo(X, Y);
        if (Drawn != nullptr)
            Drawn->push_back({X, Y});
    };
    const auto lineTo = [&](std::int32_t X, std::int32_t Y) {
        Canvas.LineTo(X, Y);
        if (Drawn != nullptr)
            Drawn->push_back({X, Y});
    };
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = LineWidth();
    const TBoardPoint& a = Points[static_cast<std::size_t>(A)];
    const TBoardPoint& b = Points[static_cast<std::size_t>(B)];

    // Segments of at most 5 pixels.
    const double d = ScreenDistance(A, B);
    const std::int32_t segments = 1000 - static_cast<std::int32_t>(std::trunc(1000 - d / 5));

    const double width = Size.Width, height = Size.Height;
    // The spiral takes the short way round the centre.
    double turn = To.Angle - From.Angle;
    if (turn > std::numbers::pi)
        turn -= 2 * std::numbers::pi;
    if (turn < -std::numbers::pi)
        turn += 2 * std::numbers::pi;
    // Near the rim the link follows the circle, near the centre the chord. An end on the exact
    // centre has no direction; the weight's limit there is 0, the plain chord.
    const double k = From.Radius == 0 || To.Radius == 0
                         ? 0
                         : 1000 / (1000 + Fourth(width / From.Radius) + Fourth(height / To.Radius));

    moveTo(a.ScreenX, a.ScreenY);
    if (segments <= 0) // both ends on one pixel: nothing to draw beyond the move
        return;
    // At both ends the blend is the end itself, off by far less than the half pixel rounding
    // could turn; so the end pixels are taken as they are.
    lineTo(a.ScreenX, a.ScreenY);
    // The spiral's direction turns by one fixed rotation per segment instead of a sine and
    // cosine each; only a vertex near a rounding boundary, or a curve too long or too far
    // out to bound the drift, needs them worked out.
    const bool rotate = segments <= MostRotatedSegments &&
                        std::max(From.Radius, To.Radius) < MostRotatedRadius;
    double stepCos = 1, stepSin = 0;
    TurnBy(turn / segments, stepCos, stepSin);
    // The start's direction from its position: off from the angle's sine and cosine by a few
    // units in the last place. An end on the centre has none, and no spiral (k is 0).
    double c = From.Radius == 0 ? 1 : From.X / From.Radius;
    double sn = From.Radius == 0 ? 0 : From.Y / From.Radius;
    for (std::int32_t s = 1; s < segments; ++s) {
        const double turned = c * stepCos - sn * stepSin;
        sn = sn * stepCos + c * stepSin;
        c = turned;
        const double t = static_cast<double>(s) / segments;
        const double rho = From.Radius + (To.Radius - From.Radius) * t;
        const double lx = From.X + (To.X - From.X) * t, ly = From.Y + (To.Y - From.Y) * t;
        double x = k * rho * c + (1 - k) * lx + width * 0.5;
        double y = k * rho * sn + (1 - k) * ly + height * 0.5;
        if (!rotate || NearRoundingBoundary(x) || NearRoundingBoundary(y)) {
            const double phi = From.Angle + turn * t;
            x = k * rho * std::cos(phi) + (1 - k) * lx + width * 0.5;
            y = k * rho * std::sin(phi) + (1 - k) * ly + height * 0.5;
        }
        lineTo(Round(x), Round(y));
    }
    lineTo(b.ScreenX, b.ScreenY);
}

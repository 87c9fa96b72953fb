#pragma once
// TSphere: the base of every board on the surface of a solid body. The whole body is
// shown in one disc by a radial projection about the point facing the viewer (the far
// side in the outer ring), the scroll bars turn it, and links are drawn as curves.

#include "engine/UBoard.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// A 3 by 3 matrix stored row by row; ViewMatrix[r][c] is row r + 1, column c + 1.
using TMatrix3 = std::array<std::array<double, 3>, 3>;

class TSphere : public TBoard {
public:
    // Turns body coordinates (Location) into view coordinates: q1 along U, q2 along V,
    // q3 towards the viewer. Starts as the identity and changes only in Scroll.
    TMatrix3 ViewMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    // The disc the body is drawn in.
    void DrawBackground(TImage& Image) override;
    // U and V of every point: the view turn, then the radial projection about the front.
    void Project() override;
    // Every link once, from its lower-numbered end, as a DrawLink curve.
    void DrawLines(TImage& Image) override;
    // Also forgets the curves kept from the last DrawLines.
    void SetPointCount(std::int32_t Count) override;
    // Turns the body by DX steps about the vertical screen axis, then DY steps about the
    // horizontal one; a step is 0.1 radian. The turns accumulate and are never re-orthonormalised.
    void Scroll(std::int32_t DX, std::int32_t DY) override;

    // Links every pair of points closer than 1.1 * Threshold in space, in the order of the
    // pairs (i, j), i < j, so that each neighbour list ends up in ascending order.
    void LinkByDistance(double Threshold);
    // Moves every point onto the unit sphere along its own direction.
    void NormalizePoints();
    // One link as a blend of a spiral about the image centre and the straight chord, in
    // about one segment per 5 pixels; black, LineWidth wide.
    void DrawLink(TImage& Image, std::int32_t A, std::int32_t B);

private:
    // A pixel position measured from the exact image centre.
    struct TPolar {
        double X = 0, Y = 0, Radius = 0, Angle = 0;
    };
    struct TSize {
        std::int32_t Width = 0, Height = 0;
        friend bool operator==(const TSize&, const TSize&) = default;
    };
    TPolar PolarOf(const TSize& Size, std::int32_t P) const;
    // Draws the curve and, with Drawn given, appends the pixel it moves to and each pixel it
    // draws a line to.
    void DrawCurve(TCanvas& Canvas, const TSize& Size, std::int32_t A, std::int32_t B,
                   const TPolar& From, const TPolar& To, std::vector<TPoint>* Drawn = nullptr);
    // Whether the kept curves are the ones DrawLines would work out: every point on the
    // pixel it had then, in an image of the same size. A curve depends on nothing else.
    bool KeptCurvesFit(const TSize& Size) const;

    // Each point's polar position during DrawLines, worked out once for its four links.
    std::vector<TPolar> Polar;
    // The last DrawLines' curves: a redraw that moves no point (a click, a stone taken off)
    // draws them again through the same pixels without working them out.
    struct TKeptCurves {
        TSize Size;
        std::vector<TPoint> Ends;    // each point's pixel when they were worked out
        std::vector<TPoint> Pixels;  // each curve's MoveTo, then its LineTos, curve after curve
        std::vector<std::size_t> Starts; // where each curve's pixels begin, and the end
    };
    TKeptCurves Kept;
};

// The pairs (i, j), i < j < PointCount, whose Distance3D is strictly below Limit, in the
// order i, then j, ascending: the same list a test of every pair gives, found through a grid.
std::vector<std::pair<std::int32_t, std::int32_t>> PairsCloserThan(const TBoard& Board,
                                                                   double Limit);

#pragma once
// TCylinder: a rectangle whose left edge is joined to its right. The join shows as a
// background that runs off the image, seam stubs and ghost stones beyond the edge columns.

#include "flat/URect.h"

class TCylinder : public TRect {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    using TRect::TRect;

    void Build() override;
    // Every point to the next column (the last to the first) and to the row below.
    void LinkPoints() override;
    // The background runs across the whole width of the image.
    void ComputeExtent() override;
    // The grid, then a stub from each end of every row towards its seam neighbour.
    void DrawLines(TImage& Image) override;
    // The stones, then each row's edge stones repeated one spacing beyond the other edge.
    void DrawStones(TImage& Image, bool Mono, bool WithNumbers) override;

protected:
    // Draws the stone of point P, in the current position, at pixel Place.
    void DrawGhost(TImage& Image, bool Mono, bool WithNumbers, std::int32_t P, TPoint Place,
                   std::int32_t Radius);
};

// Far outside any image: the background of a joined edge is cut off only by the image.
constexpr double JoinedExtent = 10;

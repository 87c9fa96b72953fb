#pragma once
// TOctagon: a square lattice with a right-angled triangle cut from each corner. Points,
// links and layout are fixed at construction; the board never scrolls.

#include "engine/UBoard.h"

#include <array>
#include <cstdint>

class TOctagon : public TBoard {
public:
    bool ShapeOf(TKind& Kind, TBoardSize& Size) const override;
    std::int32_t Width = 0; // side of the square lattice, in points
    std::int32_t Cut = 0;   // points on each leg of a cut-off corner triangle
    // The ends of the outline's straight sides, in outline order from the top of the left side.
    std::array<std::int32_t, 8> Corners{};

    // Requires Width in 2..100 and Cut in 0..(Width - 1) / 2.
    TOctagon(std::int32_t Width, std::int32_t Cut) : Width(Width), Cut(Cut) {}

    void Build() override;

    // The pixel position of point P shifted by (DX, DY), each rounded.
    virtual TPoint CornerPoint(std::int32_t P, double DX, double DY) const;
    // Numbers the points column by column, places them and links lattice neighbours;
    // neighbour lists come out as above, left, below, right.
    virtual void BuildPoints();

    // The octagon of points grown evenly by one spacing, in wood or the texture.
    void DrawBackground(TImage& Image) override;
    // Every link once, as a straight line; leaves a pen of width 1.
    void DrawLines(TImage& Image) override;

    void SetShape(std::int32_t NewWidth, std::int32_t NewCut);

protected:
    // Points cut from the top (and from the bottom) of column I.
    std::int32_t CutInColumn(std::int32_t I) const;
};

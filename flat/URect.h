#pragma once
// TRect: the rectangular lattice under every rectangular geometry. Points are numbered
// column by column; any integer (column, row) pair names a point, wrapping both ways;
// the scroll offsets decide which point each lattice cell shows. TRect links nothing:
// each geometry's LinkPoints does.

#include "engine/UBoard.h"

#include <cstdint>

class TRect : public TBoard {
public:
    std::int32_t Span = 0; // lattice spacings across the layout square
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    std::int32_t MarginX = 2;
    std::int32_t MarginY = 2;
    TBox BoardRect;       // pixels covered by the background, from the last Layout
    double ExtentTop = 0; // layout coordinates of the background's edges
    double ExtentBottom = 0;
    double ExtentLeft = 0;
    double ExtentRight = 0;
    std::int32_t OffsetX = 0; // scroll offsets, in columns and rows; unbounded
    std::int32_t OffsetY = 0;

    // Requires Columns and Rows in 1..100 with Columns * Rows <= MaxPoints.
    TRect(std::int32_t Columns, std::int32_t Rows) : Columns(Columns), Rows(Rows) {}

    // Size, extent, lattice positions, links, description.
    void Build() override;

    virtual void LinkPoints() {}
    // The point at any integer column and row; the lattice repeats in both directions.
    virtual std::int32_t PointIndex(std::int32_t C, std::int32_t R) const;
    // The point shown in lattice cell (C, R) with the scroll offsets applied.
    virtual std::int32_t ViewIndex(std::int32_t C, std::int32_t R) const;
    virtual void ComputeExtent();
    virtual void ComputeBoardRect(TImage& Image);

    void DrawBackground(TImage& Image) override;
    // Gives every shown point the layout position of the cell it is shown in.
    void Project() override;
    void Layout(TImage& Image) override;
    // The grid as cell outlines; leaves a black pen of width 1 and a solid green brush.
    void DrawLines(TImage& Image) override;
    void Scroll(std::int32_t DX, std::int32_t DY) override;

    void SetSize(std::int32_t NewColumns, std::int32_t NewRows);
    void SetLatticeCoordinates();
    // Always in 1..Columns (1..Rows), with period Columns (Rows).
    std::int32_t WrapColumn(std::int32_t C) const;
    std::int32_t WrapRow(std::int32_t R) const;

protected:
    // Pixel position of the point shown in cell (C, R).
    TPoint CellScreen(std::int32_t C, std::int32_t R) const;
};

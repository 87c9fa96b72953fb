#pragma once
// Helpers for the flat-board tests: lattice cells, neighbour lists and link counts.

#include "engine/UBoard.h"
#include "flat/URect.h"
#include "platform/Bitmaps.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>

#include <vector>

// The point of lattice cell (C, R), C and R from 1, on a board that is Rows high.
inline int At(const TRect& Board, int C, int R) {
    return (C - 1) * Board.Rows + R - 1;
}

inline std::vector<int> NeighbourList(const TBoard& Board, int P) {
    const TBoardPoint& p = Board.Points[static_cast<std::size_t>(P)];
    return {p.Neighbours.begin(), p.Neighbours.begin() + p.NeighbourCount};
}

// Each link is recorded at both ends.
inline int LinkCount(const TBoard& Board) {
    int ends = 0;
    for (int i = 0; i < Board.PointCount; ++i)
        ends += Board.Points[static_cast<std::size_t>(i)].NeighbourCount;
    return ends / 2;
}

inline bool Linked(const TBoard& Board, int A, int B) {
    for (int n : NeighbourList(Board, A))
        if (n == B)
            return true;
    return false;
}

inline TPoint ScreenOf(const TBoard& Board, int P) {
    const TBoardPoint& p = Board.Points[static_cast<std::size_t>(P)];
    return {p.ScreenX, p.ScreenY};
}

// Puts a picture into one of the global bitmap slots for the life of a test.
class TBitmapSlot {
public:
    TBitmapSlot(int Index, std::unique_ptr<TBitmap> Picture) : Index(Index) {
        Bitmaps[static_cast<std::size_t>(Index)] = std::move(Picture);
    }
    ~TBitmapSlot() { Bitmaps[static_cast<std::size_t>(Index)].reset(); }
    TBitmapSlot(const TBitmapSlot&) = delete;
    TBitmapSlot& operator=(const TBitmapSlot&) = delete;

private:
    int Index;
};

// A disc drawn by Ellipse: its centre and fill colour.
struct TDisc {
    int X, Y;
    TColor Colour;
    friend bool operator==(const TDisc&, const TDisc&) = default;
    friend auto operator<=>(const TDisc&, const TDisc&) = default;
};

inline std::vector<TDisc> Discs(const std::vector<TCanvasCall>& Calls) {
    std::vector<TDisc> discs;
    for (const TCanvasCall& call : Calls)
        if (call.Op == "Ellipse")
            discs.push_back({(call.Args[0] + call.Args[2]) / 2, (call.Args[1] + call.Args[3]) / 2,
                             call.Brush.Color});
    return discs;
}

// A straight line drawn as MoveTo then LineTo, with the pen width in force.
struct TSegment {
    TPoint From, To;
    int Width;
    friend bool operator==(const TSegment&, const TSegment&) = default;
};

inline std::vector<TSegment> Segments(const std::vector<TCanvasCall>& Calls) {
    std::vector<TSegment> segments;
    for (std::size_t i = 0; i + 1 < Calls.size(); ++i)
        if (Calls[i].Op == "MoveTo" && Calls[i + 1].Op == "LineTo")
            segments.push_back({{Calls[i].Args[0], Calls[i].Args[1]},
                                {Calls[i + 1].Args[0], Calls[i + 1].Args[1]},
                                Calls[i + 1].Pen.Width});
    return segments;
}

// One spacing beyond Edge, away from Inner.
inline TPoint Beyond(TPoint Edge, TPoint Inner) {
    return {2 * Edge.X - Inner.X, 2 * Edge.Y - Inner.Y};
}

// A 5 x 4 board with joined edges on a 400 x 400 recording image.
template <class TSeamBoard> class SeamDrawing : public ::testing::Test {
protected:
    std::unique_ptr<TSeamBoard> Board = NewBoard<TSeamBoard>(5, 4);
    TRecordingImage Image{400, 400};

    void SetUp() override { Board->NewGame(TStone::Black); }
    TPoint Cell(int C, int R) const { return ScreenOf(*Board, Board->ViewIndex(C, R)); }
    std::vector<TCanvasCall> Redraw() {
        Image.Surface.Calls.clear();
        Board->Draw(Image, false, false, false);
        return Image.Surface.Calls;
    }
};

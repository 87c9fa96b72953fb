#pragma once
// Drawing-layer doubles: an image that records every call with the canvas state
// in force, and one that draws nothing (for benchmarks).

#include "platform/Canvas.h"

#include <string>
#include <vector>

struct TCanvasCall {
    std::string
        Op; // "FillRect", "Ellipse", "Polygon", "MoveTo", "LineTo", "StretchDraw", "TextOut"
    std::vector<int> Args;            // coordinates in call order (polygon: x, y pairs)
    std::string Text;                 // TextOut only
    const TBitmap* Picture = nullptr; // StretchDraw only
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

class TRecordingCanvas : public TCanvas {
public:
    std::vector<TCanvasCall> Calls;
    // Text metrics: CharWidth pixels per character, TextHeightPixels for any text.
    int CharWidth = 7;
    int TextHeightPixels = 16;

    void FillRect(const TBox& Box) override;
    void Ellipse(int X1, int Y1, int X2, int Y2) override;
    void Polygon(std::span<const TPoint> Points) override;
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    void StretchDraw(const TBox& Box, const TBitmap& Picture) override;
    int TextWidth(const std::string& Text) override;
    int TextHeight(const std::string& Text) override;
    void TextOut(int X, int Y, const std::string& Text) override;

    // The recorded calls of one kind, in order.
    std::vector<TCanvasCall> Of(const std::string& Op) const;

private:
    void Record(std::string Op, std::vector<int> Args);
};

class TRecordingImage : public TImage {
public:
    TRecordingImage(int Width, int Height) : W(Width), H(Height) {}
    int Width() const override { return W; }
    int Height() const override { return H; }
    TCanvas& Canvas() override { return Surface; }
    TRecordingCanvas Surface;
    int W, H;
};

class TNullCanvas : public TCanvas {
public:
    void FillRect(const TBox&) override {}
    void Ellipse(int, int, int, int) override {}
    void Polygon(std::span<const TPoint>) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void StretchDraw(const TBox&, const TBitmap&) override {}
    int TextWidth(const std::string& Text) override { return 7 * static_cast<int>(Text.size()); }
    int TextHeight(const std::string&) override { return 16; }
    void TextOut(int, int, const std::string&) override {}
};

class TNullImage : public TImage {
public:
    TNullImage(int Width, int Height) : W(Width), H(Height) {}
    int Width() const override { return W; }
    int Height() const override { return H; }
    TCanvas& Canvas() override { return Surface; }
    TNullCanvas Surface;
    int W, H;
};

// A picture of a given size with no pixels behind it.
class TFakeBitmap : public TBitmap {
public:
    TFakeBitmap(int Width, int Height) : W(Width), H(Height) {}
    int Width() const override { return W; }
    int Height() const override { return H; }
    int W, H;
};

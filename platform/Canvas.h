#pragma once
// The drawing surface the board code paints on: a small stand-in for a window
// toolkit's canvas, with no toolkit behind it. The window supplies the real one.

#include <cstdint>
#include <span>
#include <string>

using TColor = std::uint32_t; // 0x00BBGGRR

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGreen = 0x008000;
// The system's button-face colour; the canvas resolves it when it paints.
constexpr TColor clBtnFace = 0xFF00000F;

struct TPoint {
    std::int32_t X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are excluded.
struct TBox {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TBox&, const TBox&) = default;
};

enum class TBrushStyle : std::uint8_t { Solid, Clear };

class TBitmap {
public:
    virtual ~TBitmap() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Whether this is the window toolkit's own picture, which its canvas paints directly.
    virtual bool Native() const { return false; }
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    friend bool operator==(const TPen&, const TPen&) = default;
};

// With a Bitmap set, fills use it as a repeating pattern instead of Color.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
    const TBitmap* Bitmap = nullptr;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
    int Size = 8;
    TColor Color = clBlack;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Every primitive paints with the Pen, Brush and Font in force when it is called.
class TCanvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    virtual ~TCanvas() = default;
    virtual void FillRect(const TBox& Box) = 0;
    // Bounding corners; right and bottom excluded. Outlined with the pen, filled with the brush.
    virtual void Ellipse(int X1, int Y1, int X2, int Y2) = 0;
    virtual void Polygon(std::span<const TPoint> Points) = 0;
    virtual void MoveTo(int X, int Y) = 0;
    virtual void LineTo(int X, int Y) = 0;
    virtual void StretchDraw(const TBox& Box, const TBitmap& Picture) = 0;
    virtual int TextWidth(const std::string& Text) = 0;
    virtual int TextHeight(const std::string& Text) = 0;
    // Opaque: the text cell is filled with the brush colour.
    virtual void TextOut(int X, int Y, const std::string& Text) = 0;
};

class TImage {
public:
    virtual ~TImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual TCanvas& Canvas() = 0;
};

#pragma once
// The drawing layer on Qt: pictures loaded from BMP files, and a canvas that paints on a
// QImage through QPainter with the state the board code sets.

#include "platform/Canvas.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// A picture for StretchDraw. A transparent one is drawn without the pixels that have the
// colour of its bottom-left pixel.
class TQtBitmap : public TBitmap {
public:
    TQtBitmap() = default;
    explicit TQtBitmap(QImage Picture, bool Transparent = false);

    int Width() const override { return Picture.width(); }
    int Height() const override { return Picture.height(); }
    bool Native() const override { return true; }
    bool Transparent() const { return IsTransparent; }
    const QImage& Image() const { return Picture; }
    // The picture as a repeating fill.
    const QBrush& Pattern() const { return Tile; }
    // The picture as drawn into a box of this size; kept until another size is asked for,
    // since a redraw draws every stone at one size.
    const QImage& Scaled(int W, int H) const;

    // Loads a BMP file; false (the bitmap stays empty) when it cannot be read as a picture,
    // its pixel data is cut short, or it is transparent and every pixel is its key colour.
    bool LoadFromFile(const std::filesystem::path& FileName, bool MakeTransparent);

private:
    QImage Picture;
    QImage Drawable; // ARGB, the key colour cleared when transparent
    QBrush Tile;
    bool IsTransparent = false;
    mutable QImage ScaledPicture;
    void PrepareDrawable();
};

// Paints on a QImage owned by someone else, or on any other paint device (a vector
// drawing, say). Keeps one QPainter open between calls and closes it in End(), before the
// image is shown or resized.
class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QImage& Surface) : Device(Surface), Raster(&Surface) {}
    explicit TQtCanvas(QPaintDevice& Device) : Device(Device), Raster(nullptr) {}
    ~TQtCanvas() override;

    // The colour clBtnFace stands for: the window's button face.
    QColor ButtonFace = QColor(0xEF, 0xEF, 0xEF);

    void FillRect(const TBox& Box) override;
    void Ellipse(int X1, int Y1, int X2, int Y2) override;
    void Polygon(std::span<const TPoint> Points) override;
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    void StretchDraw(const TBox& Box, const TBitmap& Picture) override;
    int TextWidth(const std::string& Text) override;
    int TextHeight(const std::string& Text) override;
    void TextOut(int X, int Y, const std::string& Text) override;

    void End();
    // The painter with everything asked for so far painted, for drawing over the board in
    // the same session; the canvas forgets the pen it had set.
    QPainter& Flushed();
    QColor ToQColor(TColor Color) const;

private:
    QPaintDevice& Device;
    QImage* Raster; // set pixels straight into it where that is faster
    std::optional<QPainter> Painter;
    TPoint PenPosition;
    int MetricsSize = 0;
    std::optional<QFont> MetricsFont;
    std::optional<QFontMetrics> Metrics;

    QPainter& Paint();
    std::optional<TPen> AppliedPen;
    bool AppliedSmooth = false;
    // Slanted lines, pixel to pixel: set pixel by pixel for a thin pen, drawn smoothed
    // otherwise.
    struct TSegment {
        std::int32_t X0, Y0, X1, Y1;
    };
    std::vector<TSegment> PendingLines;
    std::vector<QLineF> SmoothLines;
    TPen PendingPen;
    // Straight lattice lines as the pixel boxes they cover, joined where they meet before
    // they are filled: a grid of thousands of cells becomes a few hundred boxes.
    struct TStroke {
        std::uint64_t Key; // row then left for a horizontal one, column then top for a vertical
        std::int32_t End;  // the last pixel along it
    };
    std::vector<TStroke> Across, Down;
    TPen StrokePen;
    void AddStroke(TPoint From, TPoint To);
    void FillStrokes(QPainter& P, std::vector<TStroke>& Strokes, bool Horizontal);
    std::vector<QPointF> Corners;
    void SetPenAndBrush(QPainter& P, bool Fill, bool Smooth);
    void PaintFill(const TBox& Box);
    void PaintEllipse(int X1, int Y1, int X2, int Y2);

    // The fills a frame starts with wait here until its first line, stone or text. Turning
    // or shifting a board repaints the same backdrop (clear, wood) every step: when it is the
    // one kept, its pixels are copied instead.
    struct TBackdropOp {
        bool IsEllipse;
        TBox Box;
        TPen Pen;
        TBrush Brush;
        qint64 Pattern; // the picture's contents, not only its address
        QRgb Face;
        friend bool operator==(const TBackdropOp&, const TBackdropOp&) = default;
    };
    bool Collecting = false;
    std::vector<TBackdropOp> Backdrops, LastBackdrop, KeptBackdrop;
    QImage KeptPicture;
    // The kept backdrop is due on the surface: copied before anything paints over it, and
    // not at all when a fill covers the whole surface first.
    bool BackdropOwed = false;
    void PayBackdrop();
    TBackdropOp Backdrop(bool IsEllipse, const TBox& Box) const;
    bool StartsFrame(const TBox& Box) const;
    void SettleBackdrop();
    bool TileShape(QPainter& P, const QPainterPath& Shape);
    void SetPen(QPainter& P, const TPen& Wanted);
    void AddLine(TPoint From, TPoint To);
    void Flush();
    void PlotLines();
    void PlotSegment(uchar* Bits, const TSegment& Line, QRgb Colour) const;
    const QFontMetrics& FontMetrics();
};

// A board image of a given size with its own surface.
class TQtImage : public TImage {
public:
    TQtImage(int Width, int Height);
    int Width() const override { return Surface.width(); }
    int Height() const override { return Surface.height(); }
    TCanvas& Canvas() override { return Painter; }
    // The picture drawn so far; closes the painter.
    const QImage& Picture();
    // A new, uncleared surface of this size; does nothing when the size is unchanged.
    void Resize(int Width, int Height);
    void SetButtonFace(const QColor& Colour) { Painter.ButtonFace = Colour; }

private:
    QImage Surface;
    TQtCanvas Painter{Surface};
};

// A font of Arial's metrics at a size in points.
QFont ArialFont(int PointSize);

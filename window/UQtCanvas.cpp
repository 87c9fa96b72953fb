#include "window/UQtCanvas.h"

#include "platform/Bitmaps.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// 96 pixels per inch, so that a font's points convert to pixels as on the desktop.
constexpr int DotsPerMeter = 3780;

QString FromUtf8(const std::string& Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}
// Straight lattice lines need no smoothing, and the raster draws them far faster without.
bool AxisAligned(std::span<const TPoint> Points) {
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const TPoint& a = Points[i];
        const TPoint& b = Points[(i + 1) % Points.size()];
        if (a.X != b.X && a.Y != b.Y)
            return false;
    }
    return true;
}

// A picture all of its own transparent colour would draw nothing.
bool Invisible(const QImage& Drawable) {
    for (int y = 0; y < Drawable.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Drawable.constScanLine(y));
        for (int x = 0; x < Drawable.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return false;
    }
    return true;
}
// The picture as the toolkit's own; null for any other picture.
const TQtBitmap* NativePicture(const TBitmap* Picture) {
    return Picture != nullptr && Picture->Native() ? static_cast<const TQtBitmap*>(Picture)
                                                   : nullptr;
}
} // namespace

QFont ArialFont(int PointSize) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(PointSize > 0 ? PointSize : 1);
    return font;
}

TQtBitmap::TQtBitmap(QImage Picture, bool Transparent)
    : Picture(std::move(Picture)), IsTransparent(Transparent) {
    PrepareDrawable();
}

bool TQtBitmap::LoadFromFile(const std::filesystem::path& FileName, bool MakeTransparent) {
    QImage loaded;
    if (!BmpFileComplete(FileName) ||
        !loaded.load(QString::fromStdString(FileName.string()), "BMP") || loaded.isNull()) {
        *this = TQtBitmap();
        return false;
    }
    *this = TQtBitmap(std::move(loaded), MakeTransparent);
    if (MakeTransparent && Invisible(Drawable)) {
        *this = TQtBitmap();
        return false;
    }
    return true;
}

void TQtBitmap::PrepareDrawable() {
    ScaledPicture = QImage();
    if (Picture.isNull()) {
        Drawable = QImage();
        Tile = QBrush();
        return;
    }
    Drawable = Picture.convertToFormat(QImage::Format_ARGB32);
    Tile = QBrush(Picture);
    if (!IsTransparent)
        return;
    const QRgb key = Drawable.pixel(0, Drawable.height() - 1) | 0xFF000000u;
    for (int y = 0; y < Drawable.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(Drawable.scanLine(y));
        for (int x = 0; x < Drawable.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
}

const QImage& TQtBitmap::Scaled(int W, int H) const {
    if (ScaledPicture.isNull() || ScaledPicture.width() != W || ScaledPicture.height() != H)
        ScaledPicture = Drawable.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return ScaledPicture;
}

TQtCanvas::~TQtCanvas() {
    End();
}

void TQtCanvas::End() {
    Flush();
    PayBackdrop();
    Painter.reset();
}

QPainter& TQtCanvas::Flushed() {
    Flush();
    QPainter& p = Paint();
    AppliedPen.reset();
    return p;
}

QPainter& TQtCanvas::Paint() {
    if (!Painter) {
        PayBackdrop();
        Painter.emplace(&Device);
        AppliedPen.reset(); // a new painter starts with its own pen
        Painter->setRenderHint(QPainter::Antialiasing, true);
        AppliedSmooth = true;
        Painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    return *Painter;
}

QColor TQtCanvas::ToQColor(TColor Color) const {
    if (Color == clBtnFace)
        return ButtonFace;
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}

// The painter's state changes only when the board code changed the canvas's: a grid sets
// one pen for thousands of cells.
void TQtCanvas::SetPenAndBrush(QPainter& P, bool Fill, bool Smooth) {
    SetPen(P, Pen);
    const auto* pattern = NativePicture(Brush.Bitmap);
    if (!Fill || Brush.Style == TBrushStyle::Clear)
        P.setBrush(Qt::NoBrush);
    else if (pattern != nullptr && !pattern->Image().isNull())
        P.setBrush(pattern->Pattern());
    else
        P.setBrush(ToQColor(Brush.Color));
    if (Smooth != AppliedSmooth) {
        P.setRenderHint(QPainter::Antialiasing, Smooth);
        AppliedSmooth = Smooth;
    }
}

void TQtCanvas::SetPen(QPainter& P, const TPen& Wanted) {
    if (!AppliedPen || *AppliedPen != Wanted) {
        QPen pen(ToQColor(Wanted.Color));
        pen.setWidth(Wanted.Width > 0 ? Wanted.Width : 1);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::SquareCap);
        P.setPen(pen);
        AppliedPen = Wanted;
    }
}

// Outlines and lines wait here and go to the painter together, which is many times faster
// than one call each; anything else drawn first sends them. All of them have one pen, so
// the order among them does not change a pixel: straight ones cover whole pixels of that
// colour, and a smoothed one blends that colour over them.
void TQtCanvas::AddLine(TPoint From, TPoint To) {
    SettleBackdrop();
    const bool pending = !PendingLines.empty() || !Across.empty() || !Down.empty();
    if (pending && PendingPen != Pen)
        Flush();
    PendingPen = Pen;
    if (From.X == To.X || From.Y == To.Y) {
        AddStroke(From, To);
        return;
    }
    PendingLines.push_back({From.X, From.Y, To.X, To.Y});
}

namespace {
std::uint64_t StrokeKey(std::int32_t Fixed, std::int32_t Start) {
    const auto biased = [](std::int32_t v) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) ^ 0x80000000u);
    };
    return biased(Fixed) << 32 | biased(Start);
}
std::int32_t KeyPart(std::uint64_t Key, int Shift) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Key >> Shift) ^ 0x80000000u);
}
} // namespace

// A straight line of width w without smoothing covers the pixels from w / 2 before its ends
// to (w - 1) / 2 after them, across and along: the raster's square caps. A line of no length
// is the pen's square on its point.
void TQtCanvas::AddStroke(TPoint From, TPoint To) {
    const int w = Pen.Width > 0 ? Pen.Width : 1;
    const int before = w / 2, after = (w - 1) / 2;
    if (From.Y == To.Y)
        Across.push_back(
            {StrokeKey(From.Y, std::min(From.X, To.X) - before), std::max(From.X, To.X) + after});
    else
        Down.push_back(
            {StrokeKey(From.X, std::min(From.Y, To.Y) - before), std::max(From.Y, To.Y) + after});
}

void TQtCanvas::FillStrokes(QPainter& P, std::vector<TStroke>& Strokes, bool Horizontal) {
    if (Strokes.empty())
        return;
    const int w = PendingPen.Width > 0 ? PendingPen.Width : 1;
    const int before = w / 2, after = (w - 1) / 2;
    const QColor colour = ToQColor(PendingPen.Color);
    std::sort(Strokes.begin(), Strokes.end(),
              [](const TStroke& a, const TStroke& b) { return a.Key < b.Key; });
    const auto fill = [&](std::int32_t Fixed, std::int32_t Start, std::int32_t End) {
        if (Horizontal)
            P.fillRect(QRect(QPoint(Start, Fixed - before), QPoint(End, Fixed + after)), colour);
        else
            P.fillRect(QRect(QPoint(Fixed - before, Start), QPoint(Fixed + after, End)), colour);
    };
    std::int32_t fixed = KeyPart(Strokes[0].Key, 32), start = KeyPart(Strokes[0].Key, 0),
                 end = Strokes[0].End;
    for (std::size_t i = 1; i < Strokes.size(); ++i) {
        const std::int32_t f = KeyPart(Strokes[i].Key, 32), s = KeyPart(Strokes[i].Key, 0);
        if (f == fixed && s <= end + 1) {
            end = std::max(end, Strokes[i].End);
            continue;
        }
        fill(fixed, start, end);
        fixed = f;
        start = s;
        end = Strokes[i].End;
    }
    fill(fixed, start, end);
    Strokes.clear();
}

void TQtCanvas::Flush() {
    SettleBackdrop();
    if (PendingLines.empty() && Across.empty() && Down.empty())
        return;
    if (PendingPen.Width <= 1 && Raster != nullptr) {
        // One-pixel lines are set pixel by pixel: the painter's own line drawing costs a
        // fraction of a microsecond a segment, and a cube's curves have tens of thousands.
        // The painter is closed first, so that the pixels are written where it drew.
        Painter.reset();
        PlotLines();
        return;
    }
    QPainter& p = Paint();
    FillStrokes(p, Across, true);
    FillStrokes(p, Down, false);
    if (PendingLines.empty())
        return;
    SetPen(p, PendingPen);
    if (!AppliedSmooth) {
        p.setRenderHint(QPainter::Antialiasing, true);
        AppliedSmooth = true;
    }
    const double shift = (PendingPen.Width > 0 ? PendingPen.Width : 1) % 2 == 1 ? 0.5 : 0.0;
    SmoothLines.clear();
    for (const TSegment& l : PendingLines)
        SmoothLines.emplace_back(l.X0 + shift, l.Y0 + shift, l.X1 + shift, l.Y1 + shift);
    p.drawLines(SmoothLines.data(), static_cast<int>(SmoothLines.size()));
    PendingLines.clear();
}

// The lines pending all have one colour, so the pixels they set are the same in any order.
// (Split into bands of rows, each band's backdrop copied and its lines set while its rows
// were in the cache, on threads or in turn, they measured slower: every band looks at every
// line, and on threads a frame's rows move between the cores' caches.)
void TQtCanvas::PlotLines() {
    PayBackdrop();
    QImage& surface = *Raster;
    const QRgb colour = ToQColor(PendingPen.Color).rgb();
    uchar* bits = surface.bits();
    const int w = surface.width(), h = surface.height();
    const qsizetype stride = surface.bytesPerLine();
    const auto row = [&](int Y) { return reinterpret_cast<QRgb*>(bits + Y * stride); };
    for (const TStroke& s : Across) {
        const int y = KeyPart(s.Key, 32);
        const int left = std::max(KeyPart(s.Key, 0), 0), right = std::min(s.End, w - 1);
        if (y >= 0 && y < h && left <= right)
            std::fill(row(y) + left, row(y) + right + 1, colour);
    }
    for (const TStroke& s : Down) {
        const int x = KeyPart(s.Key, 32);
        const int top = std::max(KeyPart(s.Key, 0), 0), bottom = std::min(s.End, h - 1);
        if (x >= 0 && x < w)
            for (int y = top; y <= bottom; ++y)
                row(y)[x] = colour;
    }
    for (const TSegment& line : PendingLines)
        PlotSegment(bits, line, colour);
    Across.clear();
    Down.clear();
    PendingLines.clear();
}

// A slanted line goes from pixel to pixel, both ends included, one pixel per step along the
// longer axis, the other coordinate rounded to the nearest pixel (Bresenham); only its
// pixels on the surface are set.
void TQtCanvas::PlotSegment(uchar* Bits, const TSegment& Line, QRgb Colour) const {
    const int w = Raster->width(), h = Raster->height();
    const qsizetype stride = Raster->bytesPerLine();
    int x0 = Line.X0, y0 = Line.Y0;
    const int x1 = Line.X1, y1 = Line.Y1;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    // Both ends inside: the steps never leave the box between them, so the same pixels are
    // set without a test each.
    if (x0 >= 0 && x0 < w && x1 >= 0 && x1 < w && y0 >= 0 && y0 < h && y1 >= 0 && y1 < h) {
        QRgb* pixel = reinterpret_cast<QRgb*>(Bits + y0 * stride) + x0;
        const qsizetype down = sy * (stride / static_cast<qsizetype>(sizeof(QRgb)));
        for (;;) {
            *pixel = Colour;
            if (x0 == x1 && y0 == y1)
                break;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
                pixel += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
                pixel += down;
            }
        }
        return;
    }
    for (;;) {
        if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h)
            reinterpret_cast<QRgb*>(Bits + y0 * stride)[x0] = Colour;
        if (x0 == x1 && y0 == y1)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
        if (sy > 0 ? y0 >= h : y0 < 0) // past the surface's rows for good
            break;
    }
}

void TQtCanvas::PayBackdrop() {
    if (!BackdropOwed)
        return;
    BackdropOwed = false;
    std::memcpy(Raster->bits(), KeptPicture.constBits(),
                static_cast<std::size_t>(Raster->height() * Raster->bytesPerLine()));
}

// Vector drawings and their readers often lack pattern brushes and clipping: there the
// shape filled with the picture goes in as one image. True when it did, and the shape still
// wants its outline.
bool TQtCanvas::TileShape(QPainter& P, const QPainterPath& Shape) {
    const auto* pattern = NativePicture(Brush.Bitmap);
    if (Raster != nullptr || Brush.Style == TBrushStyle::Clear || pattern == nullptr ||
        pattern->Image().isNull())
        return false;
    const QRect area = Shape.boundingRect().toAlignedRect();
    if (area.isEmpty())
        return true;
    QImage filled(area.size(), QImage::Format_ARGB32_Premultiplied);
    filled.fill(Qt::transparent);
    {
        QPainter fill(&filled);
        fill.setRenderHint(QPainter::Antialiasing, true);
        fill.translate(-area.topLeft());
        fill.fillPath(Shape, pattern->Pattern()); // tiles from the origin, as on the raster
    }
    P.drawImage(area.topLeft(), filled);
    return true;
}

TQtCanvas::TBackdropOp TQtCanvas::Backdrop(bool IsEllipse, const TBox& Box) const {
    const auto* pattern = NativePicture(Brush.Bitmap);
    return {IsEllipse,        Box, Pen, Brush, pattern != nullptr ? pattern->Image().cacheKey() : 0,
            ButtonFace.rgba()};
}

// A frame starts with an opaque fill of the whole surface, so what it paints until its first
// line or stone depends on nothing drawn before.
bool TQtCanvas::StartsFrame(const TBox& Box) const {
    return Raster != nullptr && Brush.Style == TBrushStyle::Solid && Brush.Bitmap == nullptr &&
           Box.Left <= 0 && Box.Top <= 0 && Box.Right >= Raster->width() &&
           Box.Bottom >= Raster->height();
}

// The backdrop is painted, or copied when it is the one kept; a backdrop met twice in a row
// is kept.
void TQtCanvas::SettleBackdrop() {
    if (!Collecting)
        return;
    Collecting = false;
    std::vector<TBackdropOp> ops;
    ops.swap(Backdrops);
    if (ops == KeptBackdrop && KeptPicture.size() == Raster->size() &&
        KeptPicture.format() == Raster->format() &&
        KeptPicture.bytesPerLine() == Raster->bytesPerLine()) {
        Painter.reset();
        AppliedPen.reset();
        BackdropOwed = true;
        LastBackdrop = std::move(ops);
        return;
    }
    const TPen pen = Pen;
    const TBrush brush = Brush;
    for (const TBackdropOp& op : ops) {
        Pen = op.Pen;
        Brush = op.Brush;
        if (op.IsEllipse)
            PaintEllipse(op.Box.Left, op.Box.Top, op.Box.Right, op.Box.Bottom);
        else
            PaintFill(op.Box);
    }
    Pen = pen;
    Brush = brush;
    if (ops == LastBackdrop) {
        Painter.reset();
        AppliedPen.reset();
        KeptPicture = Raster->copy();
        KeptBackdrop = ops;
    }
    LastBackdrop = std::move(ops);
}

void TQtCanvas::FillRect(const TBox& Box) {
    if (StartsFrame(Box)) {
        Flush();
        // Covered whole by this frame's backdrop, unless that shows through.
        if (ToQColor(Brush.Color).alpha() == 255)
            BackdropOwed = false;
        Collecting = true;
        Backdrops.assign(1, Backdrop(false, Box));
        return;
    }
    if (Collecting) {
        Backdrops.push_back(Backdrop(false, Box));
        return;
    }
    Flush();
    PaintFill(Box);
}

void TQtCanvas::PaintFill(const TBox& Box) {
    if (Brush.Style == TBrushStyle::Clear || Box.Right <= Box.Left || Box.Bottom <= Box.Top)
        return;
    QPainter& p = Paint();
    const QRect area(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
    if (Raster == nullptr) {
        QPainterPath shape;
        shape.addRect(area);
        if (TileShape(p, shape))
            return;
    }
    if (const auto* pattern = NativePicture(Brush.Bitmap);
        pattern != nullptr && !pattern->Image().isNull())
        p.fillRect(area, pattern->Pattern());
    else
        p.fillRect(area, ToQColor(Brush.Color));
}

// Shapes are stroked inside their pixel boxes: a line of odd width sits on pixel centres,
// so antialiasing smooths curves without blurring straight lines.
void TQtCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    if (Collecting) {
        Backdrops.push_back(Backdrop(true, TBox{X1, Y1, X2, Y2}));
        return;
    }
    Flush(); // first: it may close the painter
    PaintEllipse(X1, Y1, X2, Y2);
}

void TQtCanvas::PaintEllipse(int X1, int Y1, int X2, int Y2) {
    QPainter& p = Paint();
    SetPenAndBrush(p, true, true);
    const double w = Pen.Width > 0 ? Pen.Width : 1;
    const QRectF box(X1 + w / 2, Y1 + w / 2, X2 - X1 - w, Y2 - Y1 - w);
    QPainterPath shape;
    shape.addEllipse(box);
    if (TileShape(p, shape))
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
}

void TQtCanvas::Polygon(std::span<const TPoint> Points) {
    if (Points.empty())
        return;
    if (Brush.Style == TBrushStyle::Clear) {
        for (std::size_t i = 0; i < Points.size(); ++i)
            AddLine(Points[i], Points[(i + 1) % Points.size()]);
        return;
    }
    Flush(); // first: it may close the painter
    QPainter& p = Paint();
    SetPenAndBrush(p, true, !AxisAligned(Points));
    const double shift = (Pen.Width > 0 ? Pen.Width : 1) % 2 == 1 ? 0.5 : 0.0;
    Corners.clear();
    for (const TPoint& point : Points)
        Corners.emplace_back(point.X + shift, point.Y + shift);
    if (Raster == nullptr) {
        QPainterPath shape;
        shape.addPolygon(QPolygonF(QList<QPointF>(Corners.begin(), Corners.end())));
        if (TileShape(p, shape))
            p.setBrush(Qt::NoBrush);
    }
    p.drawPolygon(Corners.data(), static_cast<int>(Corners.size()));
}

void TQtCanvas::MoveTo(int X, int Y) {
    PenPosition = TPoint{X, Y};
}

void TQtCanvas::LineTo(int X, int Y) {
    AddLine(PenPosition, TPoint{X, Y});
    PenPosition = TPoint{X, Y};
}

void TQtCanvas::StretchDraw(const TBox& Box, const TBitmap& Picture) {
    const auto* picture = NativePicture(&Picture);
    const int w = Box.Right - Box.Left, h = Box.Bottom - Box.Top;
    if (picture == nullptr || picture->Image().isNull() || w <= 0 || h <= 0)
        return;
    Flush(); // first: it may close the painter
    QPainter& p = Paint();
    p.drawImage(Box.Left, Box.Top, picture->Scaled(w, h));
}

const QFontMetrics& TQtCanvas::FontMetrics() {
    if (!Metrics || MetricsSize != Font.Size) {
        MetricsSize = Font.Size;
        MetricsFont = ArialFont(Font.Size);
        Metrics.emplace(*MetricsFont, &Device);
    }
    return *Metrics;
}

int TQtCanvas::TextWidth(const std::string& Text) {
    return FontMetrics().horizontalAdvance(FromUtf8(Text));
}

int TQtCanvas::TextHeight(const std::string&) {
    return FontMetrics().height();
}

void TQtCanvas::TextOut(int X, int Y, const std::string& Text) {
    const QString text = FromUtf8(Text);
    const QFontMetrics& metrics = FontMetrics();
    Flush(); // first: it may close the painter
    QPainter& p = Paint();
    if (Brush.Style == TBrushStyle::Solid)
        p.fillRect(QRect(X, Y, metrics.horizontalAdvance(text), metrics.height()),
                   ToQColor(Brush.Color));
    p.setFont(*MetricsFont);
    p.setPen(ToQColor(Font.Color));
    AppliedPen.reset();
    p.drawText(QPoint(X, Y + metrics.ascent()), text);
}

TQtImage::TQtImage(int Width, int Height) {
    Resize(Width, Height);
}

const QImage& TQtImage::Picture() {
    Painter.End();
    return Surface;
}

void TQtImage::Resize(int Width, int Height) {
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    if (Surface.width() == Width && Surface.height() == Height)
        return;
    Painter.End();
    Surface = QImage(Width, Height, QImage::Format_RGB32);
    Surface.setDotsPerMeterX(DotsPerMeter);
    Surface.setDotsPerMeterY(DotsPerMeter);
    Surface.fill(Painter.ButtonFace);
}

#include "window/UExport.h"

#include "window/UQtCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

namespace {
// The desktop's 96 pixels per inch, as the raster uses, so that the stones' numbers come
// out at the same size.
constexpr int PixelsPerInch = 96;

// A board image that is a vector drawing.
class TSvgImage : public TImage {
public:
    TSvgImage(QSvgGenerator& Generator, int Width, int Height)
        : Painter(Generator), W(Width), H(Height) {}
    int Width() const override { return W; }
    int Height() const override { return H; }
    TCanvas& Canvas() override { return Painter; }
    TQtCanvas Painter;

private:
    int W, H;
};
} // namespace

QImage MarkedPicture(const QImage& Picture, const TBoard& Board, const TMarks& Marks) {
    QImage marked = Picture.copy();
    QPainter painter(&marked);
    PaintPictureMarks(painter, Board, Marks);
    return marked;
}

bool ExportPng(const QImage& Picture, const TBoard& Board, const TMarks& Marks,
               const QString& FileName) {
    return MarkedPicture(Picture, Board, Marks).save(FileName, "PNG");
}

bool ExportSvg(TBoard& Board, const TPictureOptions& Options, const QString& FileName) {
    // The generator only warns when it cannot write: ask first.
    if (QFile probe(FileName); !probe.open(QIODevice::WriteOnly))
        return false;
    QSvgGenerator generator;
    generator.setFileName(FileName);
    generator.setSize(QSize(Options.Width, Options.Height));
    generator.setViewBox(QRect(0, 0, Options.Width, Options.Height));
    generator.setResolution(PixelsPerInch);
    generator.setTitle(QString::fromUtf8(Board.Description));
    // One painter session makes the file: the board and its marks go in together.
    TSvgImage image(generator, Options.Width, Options.Height);
    Board.Draw(image, Options.Mono, Options.WithBitmaps, Options.WithNumbers);
    QPainter& painter = image.Painter.Flushed();
    if (!painter.isActive())
        return false;
    painter.save();
    PaintPictureMarks(painter, Board, Options.Marks);
    painter.restore();
    image.Painter.End();
    return QFileInfo(FileName).size() > 0;
}

bool IsSvgName(const QString& FileName) {
    return QFileInfo(FileName).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0;
}

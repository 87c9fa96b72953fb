// Straight lines are filled as joined pixel boxes; the picture must be the one the raster
// draws when it is given every line on its own.

#include "WindowFixture.h"

#include "window/UQtCanvas.h"

#include <random>

namespace {
constexpr int Side = 48;

struct TLine {
    TPoint From, To;
    TColor Colour;
    std::int32_t Width;
};

// The raster's own drawing: one line at a time, square caps, no smoothing for straight ones.
// A line of no length is the pen's square on its point (the raster's one-pixel pen would put
// it a pixel down and right).
QImage LineByLine(const std::vector<TLine>& Lines) {
    QImage picture(Side, Side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    for (const TLine& l : Lines) {
        QPen pen(QColor(static_cast<int>(l.Colour & 0xFF), static_cast<int>((l.Colour >> 8) & 0xFF),
                        static_cast<int>((l.Colour >> 16) & 0xFF)));
        pen.setWidth(l.Width);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        if (l.From.X == l.To.X && l.From.Y == l.To.Y) {
            const int before = l.Width / 2, after = (l.Width - 1) / 2;
            p.fillRect(QRect(QPoint(l.From.X - before, l.From.Y - before),
                             QPoint(l.From.X + after, l.From.Y + after)),
                       pen.color());
            continue;
        }
        const double shift = l.Width % 2 == 1 ? 0.5 : 0.0;
        p.drawLine(QLineF(l.From.X + shift, l.From.Y + shift, l.To.X + shift, l.To.Y + shift));
    }
    return picture;
}

QImage OnCanvas(const std::vector<TLine>& Lines) {
    TQtImage image(Side, Side);
    TCanvas& canvas = image.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(TBox{0, 0, Side, Side});
    for (const TLine& l : Lines) {
        canvas.Pen.Color = l.Colour;
        canvas.Pen.Width = l.Width;
        canvas.MoveTo(l.From.X, l.From.Y);
        canvas.LineTo(l.To.X, l.To.Y);
    }
    return image.Picture().copy();
}

// Runs of touching, overlapping and separate straight lines, some reaching past the image.
std::vector<TLine> RandomLines(std::mt19937& Random) {
    std::uniform_int_distribution<int> coordinate(-4, Side + 3), length(-12, 12), count(1, 60);
    const std::array<TColor, 3> colours{clBlack, 0x0000FF, clGreen};
    std::vector<TLine> lines;
    TColor colour = clBlack;
    std::int32_t width = 1;
    for (int i = count(Random); i > 0; --i) {
        if (Random() % 8 == 0) {
            colour = colours[Random() % colours.size()];
            width = static_cast<std::int32_t>(Random() % 4 + 1);
        }
        const TPoint from{coordinate(Random), coordinate(Random)};
        const int d = length(Random);
        const TPoint to =
            Random() % 2 == 0 ? TPoint{from.X + d, from.Y} : TPoint{from.X, from.Y + d};
        lines.push_back({from, to, colour, width});
    }
    return lines;
}
// The pixels where the two pictures differ by more than one step of a channel: the raster
// strokes a wide line that runs out of the image as a clipped outline, whose edge pixels it
// may cover to 254 in 255, where the boxes cover them fully.
int Differing(const QImage& A, const QImage& B) {
    int count = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                std::abs(qBlue(a) - qBlue(b)) > 1)
                ++count;
        }
    return count;
}
} // namespace

TEST(LatticeLinesTest, JoinedStraightLinesGiveTheRastersPixels) {
    std::mt19937 random(20261230);
    for (int trial = 0; trial < 400; ++trial) {
        const std::vector<TLine> lines = RandomLines(random);
        ASSERT_EQ(Differing(OnCanvas(lines), LineByLine(lines)), 0) << "trial " << trial;
    }
}

TEST(LatticeLinesTest, GridOfCellOutlinesGivesTheRastersPixels) {
    std::vector<TLine> lines;
    for (int x = 2; x < 40; x += 6)
        for (int y = 2; y < 40; y += 6) {
            const std::array<TPoint, 4> cell{TPoint{x, y}, TPoint{x, y + 6}, TPoint{x + 6, y + 6},
                                             TPoint{x + 6, y}};
            for (std::size_t i = 0; i < cell.size(); ++i)
                lines.push_back({cell[i], cell[(i + 1) % cell.size()], clBlack, 1});
        }
    EXPECT_EQ(OnCanvas(lines), LineByLine(lines));
}

TEST(LatticeLinesTest, LineOfNoLengthIsThePensSquare) {
    for (const std::int32_t width : {1, 2, 3, 4}) {
        const QImage picture = OnCanvas({{TPoint{20, 20}, TPoint{20, 20}, clBlack, width}});
        const int before = width / 2, after = (width - 1) / 2;
        for (int y = 15; y < 26; ++y)
            for (int x = 15; x < 26; ++x) {
                const bool inside =
                    x >= 20 - before && x <= 20 + after && y >= 20 - before && y <= 20 + after;
                EXPECT_EQ(picture.pixelColor(x, y), inside ? QColor(Qt::black) : QColor(Qt::white))
                    << width << ": " << x << "," << y;
            }
    }
}

TEST(LatticeLinesTest, ThinSlantedLineHasOnePixelPerStepOnItsCourse) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(2, Side - 3);
    for (int trial = 0; trial < 200; ++trial) {
        const TPoint from{coordinate(random), coordinate(random)};
        const TPoint to{coordinate(random), coordinate(random)};
        if (from.X == to.X || from.Y == to.Y)
            continue;
        const QImage picture = OnCanvas({{from, to, clBlack, 1}});
        const double dx = to.X - from.X, dy = to.Y - from.Y;
        const bool wide = std::abs(dx) >= std::abs(dy);
        int black = 0;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                if (picture.pixelColor(x, y) != QColor(Qt::black))
                    continue;
                ++black;
                // On the course: within half a pixel of the exact line, across the long axis.
                const double along = wide ? (x - from.X) / dx : (y - from.Y) / dy;
                const double off = wide ? y - (from.Y + dy * along) : x - (from.X + dx * along);
                EXPECT_GE(along, 0.0);
                EXPECT_LE(along, 1.0);
                EXPECT_LE(std::abs(off), 0.5 + 1e-9) << x << "," << y;
            }
        EXPECT_EQ(black, std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y)) + 1);
        EXPECT_EQ(picture.pixelColor(from.X, from.Y), QColor(Qt::black));
        EXPECT_EQ(picture.pixelColor(to.X, to.Y), QColor(Qt::black));
    }
}

/*
 * Draws with a canvas on small images and reads back single pixels, so each test pins down a rule
 * of the drawing calls: which edges a box leaves out, what a clear brush skips, which colour a
 * stretched bitmap drops. The fixture holds one 40 x 30 image with its canvas, and tests that
 * compare with white call Clear() first and then set their own brush, pen or font. The last two
 * tests work one level up, on a played board in the main window and on boards drawn frame after
 * frame into a reused image.
 */
#include "WindowFixture.h"

#include "engine/UBoard.h"
#include "flat/URect.h"
#include "shapes/UKinds.h"
#include "window/UQtCanvas.h"

namespace {
const QColor Red(255, 0, 0);

// A two-colour picture: a disc of colour Disc on a background of colour Back.
QImage DiscPicture(QColor Back, QColor Disc) {
    // The shape is the 8 x 8 block from 4 to 11 both ways; the corners and a border four pixels
    // wide keep Back.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Back);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            picture.setPixelColor(x, y, Disc);
    return picture;
}
} // namespace

class CanvasTest : public testing::Test {
protected:
    TQtImage Image{40, 30};
    // Bound to Image's canvas, so Image has to be declared first: members are initialised in order
    // of declaration.
    TCanvas& Canvas = Image.Canvas();
    QColor At(int X, int Y) { return Image.Picture().pixelColor(X, Y); }
    void Clear() {
        // The brush stays white afterwards. A test sets its own colour after Clear(), not before
        // it.
        Canvas.Brush.Color = clWhite;
        Canvas.FillRect(TBox{0, 0, 40, 30});
    }
};

TEST_F(CanvasTest, FillRectLeavesRightAndBottomOut) {
    Clear();
    Canvas.Brush.Color = 0x0000FF; // red in 0x00BBGGRR
    // Right 10 and bottom 8 are left out: columns 2 to 9 and rows 3 to 7 turn red, which makes (9,
    // 7) the last red pixel.
    Canvas.FillRect(TBox{2, 3, 10, 8});
    EXPECT_EQ(At(2, 3), Red);
    EXPECT_EQ(At(9, 7), Red);
    EXPECT_EQ(At(10, 7), QColor(Qt::white));
    EXPECT_EQ(At(9, 8), QColor(Qt::white));
    EXPECT_EQ(At(1, 3), QColor(Qt::white));
}

TEST_F(CanvasTest, ButtonFaceIsTheWindowsColour) {
    Image.SetButtonFace(QColor(10, 20, 30));
    ClearImage(Image);
    EXPECT_EQ(At(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(At(39, 29), QColor(10, 20, 30));
}

TEST_F(CanvasTest, ClearBrushFillsNothing) {
    Clear();
    Canvas.Brush.Color = clBlack;
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.FillRect(TBox{0, 0, 40, 30});
    // With a white pen the outline cannot darken the picture, so black at (15, 15) could come only
    // from the brush.
    Canvas.Pen.Color = clWhite;
    Canvas.Ellipse(5, 5, 25, 25);
    EXPECT_EQ(At(15, 15), QColor(Qt::white));
}

TEST_F(CanvasTest, EllipseStaysInsideItsBox) {
    Clear();
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clBlack;
    Canvas.Ellipse(10, 5, 30, 25);
    EXPECT_EQ(At(20, 15), QColor(Qt::black));
    EXPECT_EQ(At(20, 6), QColor(Qt::black)); // the top of the disc
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{30, 15}, {20, 25}, {9, 15}})
        EXPECT_EQ(At(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST_F(CanvasTest, PolygonFillsWithPatternBrush) {
    Clear();
    // Both colours are red, so the result does not depend on where the pattern's tiles begin. The
    // brush holds only the address, so pattern must live until the polygon is drawn.
    TQtBitmap pattern(DiscPicture(Red, Red));
    Canvas.Brush.Bitmap = &pattern;
    Canvas.Pen.Color = 0x0000FF;
    const std::array<TPoint, 4> square = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}};
    Canvas.Polygon(square);
    EXPECT_EQ(At(10, 10), Red);
    EXPECT_EQ(At(30, 25), QColor(Qt::white));
}

TEST_F(CanvasTest, LinesOfWidthOneAreCrisp) {
    Clear();
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = 1;
    Canvas.MoveTo(0, 10);
    Canvas.LineTo(39, 10);
    EXPECT_EQ(At(20, 10), QColor(Qt::black));
    // Rows 9 and 11 must stay pure white: a smoothed line would spread grey into them.
    EXPECT_EQ(At(20, 9), QColor(Qt::white));
    EXPECT_EQ(At(20, 11), QColor(Qt::white));
}

TEST_F(CanvasTest, StretchDrawLeavesOutTheBottomLeftColour) {
    Clear();
    // The bottom left pixel is green, so green is the colour left out. Stretched from 16 to 32
    // pixels, the block 4 to 11 covers 8 to 23: (16, 16) lies in it, (1, 1) in the green border.
    TQtBitmap stone(DiscPicture(QColor(0, 255, 0), QColor(0, 0, 0)), true);
    Canvas.StretchDraw(TBox{0, 0, 32, 32}, stone);
    EXPECT_EQ(At(1, 1), QColor(Qt::white));
    EXPECT_EQ(At(16, 16), QColor(Qt::black));
    // The same picture with false as second argument: now the green is drawn too.
    TQtBitmap texture(DiscPicture(QColor(0, 255, 0), QColor(0, 0, 0)), false);
    Canvas.StretchDraw(TBox{0, 0, 32, 32}, texture);
    EXPECT_EQ(At(1, 1), QColor(0, 255, 0));
}

TEST_F(CanvasTest, StretchDrawOfEmptyPictureDrawsNothing) {
    Clear();
    TQtBitmap nothing;
    Canvas.StretchDraw(TBox{0, 0, 32, 32}, nothing);
    EXPECT_EQ(At(5, 5), QColor(Qt::white));
}

TEST_F(CanvasTest, TextOutIsOpaqueOnBrushColour) {
    Clear();
    Canvas.Font.Size = 12;
    Canvas.Font.Color = clWhite;
    Canvas.Brush.Color = 0x0000FF;
    // Measured after the font size is set, as the cell checked below is w by h pixels from (2, 2).
    const int w = Canvas.TextWidth("88"), h = Canvas.TextHeight("88");
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 10);
    Canvas.TextOut(2, 2, "88");
    EXPECT_EQ(At(2, 2), Red);
    EXPECT_EQ(At(2 + w - 1, 2 + h - 1), Red);
    EXPECT_EQ(At(2 + w, 2), QColor(Qt::white));
    // Some of the cell is the white digits.
    int white = 0;
    for (int y = 2; y < 2 + h; ++y)
        for (int x = 2; x < 2 + w; ++x)
            white += At(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 0);
}

TEST_F(CanvasTest, BiggerFontIsWider) {
    Canvas.Font.Size = 8;
    const int small = Canvas.TextWidth("123");
    Canvas.Font.Size = 16;
    EXPECT_GT(Canvas.TextWidth("123"), small);
    Canvas.Font.Size = 0; // the smallest stones; must not fail
    EXPECT_GE(Canvas.TextWidth("1"), 0);
}

TEST_F(WindowTest, FirstBoardShowsWoodAndPlayedStone) {
    const auto& rect = static_cast<TRect&>(*Form->Session.Board);
    const int played = rect.PointIndex(4, 4);
    ClickPoint(played);
    const QImage& picture = Form->boardImage->Picture();
    auto pixel = [&](int Point, int DX, int DY) {
        const TBoardPoint& p = Form->Session.Board->Points[static_cast<std::size_t>(Point)];
        return picture.pixelColor(p.ScreenX + DX, p.ScreenY + DY);
    };
    auto isWood = [](QColor C) {
        // A warm tone passes, such as (200, 160, 100); a grey such as (200, 200, 200) fails
        // because red must exceed green.
        return C.red() > 150 && C.red() > C.green() && C.green() > C.blue() && C.blue() < 150;
    };
    // Wood in the middle of the cell at the board's centre.
    const int centre = rect.PointIndex(10, 10);
    const int quarter = Form->Session.Board->Spacing / 2;
    EXPECT_TRUE(isWood(pixel(centre, quarter, quarter)))
        << pixel(centre, quarter, quarter).name().toStdString();
    // The stone: dark, and on its shadowed side wood no more.
    const int r = Form->Session.Board->Spacing / 4;
    for (const QColor c : {pixel(played, 0, 0), pixel(played, r, r)}) {
        EXPECT_LT(c.lightness(), 100) << c.name().toStdString();
        EXPECT_FALSE(isWood(c));
    }
    // The same offset at an empty point shows wood, so the dark pixel above comes from the stone.
    EXPECT_TRUE(isWood(pixel(rect.PointIndex(6, 6), r, r)));
}

// A backdrop met again is copied, not painted: every frame must equal one drawn on a fresh
// image, also when the backdrop changes between frames.
TEST(CanvasBackdrop, KeptBackdropGivesTheSamePicturesAsFreshOnes) {
    ForgetGlobals();
    auto texture = std::make_unique<TQtBitmap>();
    ASSERT_TRUE(texture->LoadFromFile(BuiltPictures() / BitmapFiles[BoardTexture], false));
    // Bitmaps takes over the texture, so the local pointer is empty from here on.
    Bitmaps[BoardTexture] = std::move(texture);
    for (TKind kind : {KindFaceCube, KindSphere, KindTorus, KindOctagon}) {
        SCOPED_TRACE(kind);
        auto board = NewBoardOfKind(kind, {13, 13, 5, 3});
        board->NewGame(TStone::Black);
        board->PlayStone(3, true);
        TQtImage kept(300, 240);
        for (int frame = 0; frame < 7; ++frame) {
            const bool wood = frame != 4; // the backdrop changes once, then comes back
            board->Draw(kept, false, wood, false);
            // A deep copy, so the pixels compared below are those of this frame whatever is drawn
            // later.
            const QImage shown = kept.Picture().copy();
            TQtImage fresh(300, 240);
            board->Draw(fresh, false, wood, false);
            EXPECT_EQ(shown, fresh.Picture()) << frame;
            // Shifts the view between frames, by (1, 0) after even ones and (1, 1) after odd ones,
            // so stones left over from the last frame would show.
            board->Scroll(1, frame % 2);
        }
    }
    ForgetGlobals();
}

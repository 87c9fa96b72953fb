/*
 * Checks how a board is laid out and drawn by recording the canvas calls and comparing their
 * order, coordinates, colours and pictures. Most tests build a two-point board with a chosen
 * spacing, draw it on a TRecordingImage and read the calls back from its Surface. Screen positions
 * come from Layout, which Draw runs, while tests of DrawStone pass the centre and radius
 * themselves. Bitmaps is shared by all tests, so those needing pictures install them for their own
 * duration, and the fallback to discs relies on finding it empty.
 */
#include "platform/Bitmaps.h"
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
// Two linked points set apart by a given number of pixels on an 800 x 800 image, so that
// Spacing comes out as that distance.
std::unique_ptr<TLinkGraph> PairAtSpacing(int pixels) {
    // Half of 800 pixels is 400, so a U of pixels / 400 lands that many pixels from the centre: 40
    // gives 0.1, and 0.1 * 400 is 40 again. Any other image size gives another spacing. The
    // divisor is a double because integer division would make the usual distances 0.
    auto board = NewBoard<TLinkGraph>(2, std::vector<std::pair<int, int>>{{0, 1}});
    board->Points[0].U = 0;
    board->Points[1].U = pixels / 400.0;
    board->Points[0].V = board->Points[1].V = 0;
    board->NewGame(TStone::Black);
    return board;
}

// Layout and DrawStones go on to the TBoard code, while the other three hooks just note their
// names. Background and lines therefore add no canvas calls.
class THookRecorder : public TLinkGraph {
public:
    THookRecorder() : TLinkGraph(2, {{0, 1}}) {}
    std::vector<std::string> Hooks;
    void Project() override { Hooks.push_back("Project"); }
    void Layout(TImage& Image) override {
        Hooks.push_back("Layout");
        TBoard::Layout(Image);
    }
    void DrawBackground(TImage&) override { Hooks.push_back("DrawBackground"); }
    void DrawLines(TImage&) override { Hooks.push_back("DrawLines"); }
    void DrawStones(TImage& Image, bool Mono, bool WithNumbers) override {
        Hooks.push_back("DrawStones");
        TBoard::DrawStones(Image, Mono, WithNumbers);
    }
};

// The destructor empties the shared array even when a failed ASSERT leaves the test early, so
// later tests do not find these pictures. The object must outlive any comparison with a Bitmaps
// pointer.
struct PicturesInstalled {
    PicturesInstalled() {
        for (auto& b : Bitmaps)
            b = std::make_unique<TFakeBitmap>(256, 256);
    }
    ~PicturesInstalled() {
        for (auto& b : Bitmaps)
            b.reset();
    }
};
} // namespace

TEST(StoneDrawing, DrawClearsThenRunsTheHooksInOrder) {
    auto board = NewBoard<THookRecorder>();
    board->NewGame(TStone::Black);
    TRecordingImage image(320, 200);
    // The second flag is the one UseBitmaps takes over; the first asks for one colour and the last
    // for numbers.
    board->Draw(image, false, true, false);
    EXPECT_TRUE(board->UseBitmaps);
    EXPECT_EQ(board->Hooks, (std::vector<std::string>{"Project", "Layout", "DrawBackground",
                                                      "DrawLines", "DrawStones"}));
    ASSERT_FALSE(image.Surface.Calls.empty());
    const TCanvasCall& clear = image.Surface.Calls.front();
    EXPECT_EQ(clear.Op, "FillRect");
    EXPECT_EQ(clear.Args, (std::vector<int>{0, 0, 320, 200}));
    EXPECT_EQ(clear.Brush.Color, clBtnFace);
    EXPECT_EQ(clear.Pen.Color, clBtnFace);
}

TEST(StoneDrawing, LayoutFitsTheSmallerSideAboutTheCentre) {
    auto board = NewBoard<TLinkGraph>(2, std::vector<std::pair<int, int>>{{0, 1}});
    board->Points[0].U = 0.5;
    board->Points[0].V = -0.25;
    board->Points[1].U = board->Points[1].V = 0;
    TRecordingImage image(800, 600);
    board->Layout(image);
    // The shorter side is 600, so the scale is 300 and the centre (400, 300). Point 0 lands at 400
    // + 0.5 * 300 = 550 and 300 - 0.25 * 300 = 225, so V grows downwards.
    EXPECT_EQ(board->Scale, 300.0);
    EXPECT_EQ(board->Points[0].ScreenX, 550);
    EXPECT_EQ(board->Points[0].ScreenY, 225);
    EXPECT_EQ(board->Points[1].ScreenX, 400);
    EXPECT_EQ(board->Points[1].ScreenY, 300);
}

TEST(StoneDrawing, SpacingSetsStoneFontAndLineSizes) {
    struct Case {
        int spacing, radius, font, line;
    };
    // Spacings 33 and 34 stand on either side of the step from thin to double lines, while the
    // font size is the same for both.
    for (auto c :
         {Case{30, 14, 9, 1}, Case{40, 18, 12, 2}, Case{33, 15, 10, 1}, Case{34, 16, 10, 2}}) {
        auto board = PairAtSpacing(c.spacing);
        board->Position().Colours[0] = TStone::Black;
        TRecordingImage image(800, 800);
        board->Draw(image, false, false, false);
        EXPECT_EQ(board->Spacing, c.spacing);
        EXPECT_EQ(board->LineWidth(), c.line) << c.spacing;
        const auto discs = image.Surface.Of("Ellipse");
        ASSERT_EQ(discs.size(), 1u);
        const int x = board->Points[0].ScreenX, y = board->Points[0].ScreenY;
        // At spacing 40 the radius is 18, so a disc is 36 pixels across and stones on linked
        // points stay 4 pixels apart.
        EXPECT_EQ(discs[0].Args,
                  (std::vector<int>{x - c.radius, y - c.radius, x + c.radius, y + c.radius}));
        // No number is written in this drawing, so the font size is read from the canvas state
        // recorded with the disc.
        EXPECT_EQ(discs[0].Font.Size, c.font);
    }
}

TEST(StoneDrawing, PicturesRescaleOnlyInTheirBand) {
    // Inside the band the board is scaled so that a stone is drawn at the pictures' own 60
    // pixels across, which makes the spacing 64 whatever it was.
    struct Case {
        int spacing;
        bool bitmaps;
        double scale;
        int newSpacing;
    };
    // The band runs from 63 to 80 with both ends included; 62 and 81 keep the plain scale of 400.
    // Scaling goes both ways: 63 is enlarged and 80 reduced. For 70, U is 0.175, and 0.175 *
    // 366.97 is about 64.2, which becomes 64. The last case has pictures off and stays at 70.
    for (auto c : {Case{70, true, 366.9724770642202, 64}, Case{63, true, 407.05563093622794, 64},
                   Case{80, true, 321.71581769436995, 64}, Case{62, true, 400, 62},
                   Case{81, true, 400, 81}, Case{70, false, 400, 70}}) {
        auto board = PairAtSpacing(c.spacing);
        // Draw would set this from its own flag, but Layout is called alone here.
        board->UseBitmaps = c.bitmaps;
        TRecordingImage image(800, 800);
        board->Layout(image);
        EXPECT_NEAR(board->Scale, c.scale, 1e-9) << c.spacing;
        EXPECT_EQ(board->Spacing, c.newSpacing) << c.spacing;
    }
}

TEST(StoneDrawing, LinkQuantileOfALatticeIsItsSpacing) {
    auto board = NewBoard<TGridGraph>(19, 19);
    TRecordingImage image(400, 400);
    board->Layout(image);
    // All links of the lattice are equally long, so the fraction asked for makes no difference.
    EXPECT_EQ(board->LinkQuantile(0.2), 20.0); // span 20 over 400 pixels
}

TEST(StoneDrawing, DiscsAndDigitsTakeTheirColours) {
    struct Case {
        bool mono;
        TStone colour;
        TColor disc, digits;
    };
    // In one colour both stones get the same grey disc, so the digits alone tell Black from White.
    for (auto c : {Case{false, TStone::Black, clBlack, clWhite},
                   Case{false, TStone::White, clWhite, clBlack},
                   Case{true, TStone::Black, 0x999999, clWhite},
                   Case{true, TStone::White, 0x999999, clBlack}}) {
        auto board = PairAtSpacing(40);
        TRecordingImage image(800, 800);
        // An odd width shows the rounding: centred on 100, text 13 wide would start at 93.5, and
        // 93 is expected.
        image.Surface.CharWidth = 13;
        board->DrawStone(image, c.mono, true, c.colour, 7, 100, 100, 18);
        const auto& calls = image.Surface.Calls;
        // The order matters as well as the count, since a disc drawn after its number would cover
        // it.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].Op, "Ellipse");
        EXPECT_EQ(calls[0].Args, (std::vector<int>{82, 82, 118, 118}));
        EXPECT_EQ(calls[0].Brush.Color, c.disc);
        EXPECT_EQ(calls[0].Pen.Color, c.disc);
        EXPECT_EQ(calls[1].Op, "TextOut");
        EXPECT_EQ(calls[1].Text, "7");
        EXPECT_EQ(calls[1].Args, (std::vector<int>{93, 92})); // 13 wide, 16 high
        EXPECT_EQ(calls[1].Font.Color, c.digits);
        EXPECT_EQ(calls[1].Brush.Color, c.disc);
    }
}

TEST(StoneDrawing, EmptyPointDrawsNothingNotEvenItsNumber) {
    auto board = PairAtSpacing(40);
    TRecordingImage image(800, 800);
    board->DrawStone(image, false, true, TStone::Empty, 3, 100, 100, 18);
    board->UseBitmaps = true;
    board->DrawStone(image, false, true, TStone::Empty, 3, 100, 100, 18);
    // Both calls record on the same surface, so this one check covers drawing with and without
    // pictures.
    EXPECT_TRUE(image.Surface.Calls.empty());
}

TEST(StoneDrawing, PicturesPerColourAndOneColourUsesTheWhiteStone) {
    PicturesInstalled pictures;
    struct Case {
        bool mono;
        TStone colour;
        int picture;
    };
    // The last case is a black stone that must use the white picture because one colour was asked
    // for.
    for (auto c : {Case{false, TStone::Black, BlackStone}, Case{false, TStone::White, WhiteStone},
                   Case{true, TStone::Black, WhiteStone}}) {
        auto board = PairAtSpacing(40);
        board->UseBitmaps = true;
        TRecordingImage image(800, 800);
        board->DrawStone(image, c.mono, false, c.colour, 1, 50, 60, 10);
        const auto drawn = image.Surface.Of("StretchDraw");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].Args, (std::vector<int>{40, 50, 60, 70}));
        // The addresses are compared, so the very picture installed must be drawn, not one merely
        // of the same size.
        EXPECT_EQ(drawn[0].Picture, Bitmaps[static_cast<std::size_t>(c.picture)].get());
    }
}

TEST(StoneDrawing, NumbersOnPicturesStandInTheStonesOwnColour) {
    PicturesInstalled pictures;
    struct Case {
        bool mono;
        TStone colour;
        TColor left; // the brush the board drawing left behind
        TColor box, digits;
    };
    // The third case draws the white picture for a black stone, yet its box is black with white
    // digits: the box follows the stone's colour, not the picture. The green case starts from a
    // brush that matches neither stone.
    for (auto c : {Case{false, TStone::Black, clWhite, clBlack, clWhite},
                   Case{false, TStone::White, clBlack, clWhite, clBlack},
                   Case{true, TStone::Black, clWhite, clBlack, clWhite},
                   Case{false, TStone::White, clGreen, clWhite, clBlack}}) {
        auto board = PairAtSpacing(40);
        board->UseBitmaps = true;
        TRecordingImage image(800, 800);
        image.Canvas().Brush.Color = c.left;
        // A picture stone draws no disc that would set the brush first, so DrawStone has to
        // replace both the colour and the clear style before writing.
        image.Canvas().Brush.Style = TBrushStyle::Clear;
        board->DrawStone(image, c.mono, true, c.colour, 12, 100, 100, 18);
        const auto text = image.Surface.Of("TextOut");
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].Brush.Color, c.box);
        EXPECT_EQ(text[0].Brush.Style, TBrushStyle::Solid);
        EXPECT_EQ(text[0].Font.Color, c.digits);
    }
}

TEST(StoneDrawing, MissingPictureFallsBackToADisc) {
    auto board = PairAtSpacing(40);
    board->Position().Colours[1] = TStone::White;
    TRecordingImage image(800, 800);
    // Pictures are asked for but none are installed. The single stone must still appear as a disc,
    // with its number on it.
    board->Draw(image, false, true, true);
    EXPECT_TRUE(image.Surface.Of("StretchDraw").empty());
    EXPECT_EQ(image.Surface.Of("Ellipse").size(), 1u);
    EXPECT_EQ(image.Surface.Of("TextOut").size(), 1u);
}

TEST(StoneDrawing, TinyImagesDrawWithoutFailing) {
    // The shorter side is 0 or 1 in each case, so the stone radius comes close to nothing or below
    // it.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{1, 500}}) {
        auto board = NewBoard<TGridGraph>(5, 5);
        board->NewGame(TStone::Black);
        board->Position().Colours[3] = TStone::Black;
        TRecordingImage image(w, h);
        board->Draw(image, false, true, true);
        // No stone is drawn inside out, whatever the scale came to.
        for (const TCanvasCall& disc : image.Surface.Of("Ellipse")) {
            // A negative radius would put the left edge to the right of the right edge.
            EXPECT_LE(disc.Args[0], disc.Args[2]) << w << " x " << h;
            EXPECT_LE(disc.Args[1], disc.Args[3]) << w << " x " << h;
        }
        // At these sizes many points share a pixel, so the click relies on point 0 winning the
        // tie. The stone set by hand is on point 3 and does not block it.
        EXPECT_TRUE(board->Click(image, 0, 0, true)); // point 0 is nearest and empty
        EXPECT_EQ(board->Position().Colours[0], TStone::Black);
    }
}

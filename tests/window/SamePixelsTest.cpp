// The program's canvas paints every board exactly as the canvas did before it was made
// faster: frame after frame on one image, as a drag or a scroll repaints it, on every
// shape, at the window's size and at twice its pixels.

#include "BeforeCanvas.h"
#include "WindowFixture.h"

#include "shapes/UKinds.h"

#include <random>

namespace {
struct TShape {
    TKind Kind;
    TBoardSize Largest;
};

constexpr std::array<TShape, KindCount> Shapes = {{
    {KindNormal, {100, 100, 6, 5}},
    {KindCylinder, {100, 100, 6, 5}},
    {KindTorus, {100, 100, 6, 5}},
    {KindMoebius, {100, 100, 6, 5}},
    {KindKlein, {100, 100, 6, 5}},
    {KindDiamond, {100, 100, 6, 5}},
    {KindOctagon, {100, 100, 6, 1}},
    {KindFaceCube, {19, 19, 40, 5}},
    {KindEdgeCube, {19, 19, 40, 5}},
    {KindSphere, {19, 19, 6, 5}},
}};

class SamePixels : public testing::Test {
protected:
    std::mt19937 Random{2025};

    void SetUp() override {
        ForgetGlobals();
        for (int index : {BoardTexture, BlackStone, WhiteStone}) {
            auto picture = std::make_unique<TQtBitmap>();
            ASSERT_TRUE(picture->LoadFromFile(BuiltPictures() / BitmapFiles[index],
                                              index != BoardTexture));
            Bitmaps[static_cast<std::size_t>(index)] = std::move(picture);
        }
    }
    void TearDown() override { ForgetGlobals(); }

    int Between(int Low, int High) {
        return Low + static_cast<int>(Random() % static_cast<unsigned>(High - Low + 1));
    }

    // Stones on about one point in Sparseness, with their move numbers.
    void PlayAtRandom(TBoard& Board, int Sparseness) {
        Board.NewGame(TStone::Black);
        for (std::int32_t p = 0; p < Board.PointCount; ++p)
            if (Random() % static_cast<unsigned>(Sparseness) == 0)
                Board.PlayStone(p, true);
    }

    // Frames on one image of each canvas, the view moved at random between them.
    void ExpectSameFrames(TBoard& Board, int Width, int Height, int Frames) {
        TQtImage now(Width, Height);
        Before::TQtImage before(Width, Height);
        for (int frame = 0; frame < Frames; ++frame) {
            const bool pictures = Random() % 4 != 0, mono = Random() % 5 == 0,
                       numbers = Random() % 3 == 0;
            Board.Draw(now, mono, pictures, numbers);
            Board.Draw(before, mono, pictures, numbers);
            ASSERT_TRUE(now.Picture() == before.Picture())
                << Board.Description << " " << Width << "x" << Height << " frame " << frame;
            Board.Scroll(Between(-40, 40), Between(-40, 40));
        }
    }
};

TEST_F(SamePixels, LargestBoardsAtBothPixelRatios) {
    for (const TShape& shape : Shapes) {
        auto board = NewBoardOfKind(shape.Kind, shape.Largest);
        PlayAtRandom(*board, 20);
        for (const int ratio : {1, 2})
            ExpectSameFrames(*board, 1472 * ratio, 1200 * ratio, 4);
    }
}

// Smaller boards of every shape on images of any size, many views each: thin and wide pens,
// boards reaching past the image, lines along its edges.
TEST_F(SamePixels, RandomBoardsOnRandomImages) {
    for (int round = 0; round < 40; ++round) {
        const TShape& shape = Shapes[static_cast<std::size_t>(round % KindCount)];
        const int width = Between(MinSide, 40), height = Between(MinSide, 40);
        const TBoardSize size{width, height, Between(MinCubeSize, 12),
                              Between(MinCut, std::max(MinCut, MaxCut(width)))};
        // An octagon two points wide has no cut it admits: it would have no points at all.
        if (!ValidSize(shape.Kind, size))
            continue;
        auto board = NewBoardOfKind(shape.Kind, size);
        PlayAtRandom(*board, Between(2, 10));
        const int ratio = Between(1, 2);
        ExpectSameFrames(*board, Between(20, 700) * ratio, Between(20, 600) * ratio, 8);
    }
}
} // namespace

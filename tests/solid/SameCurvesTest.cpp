// The drawn link curves against the curves worked out step by step.

#include "AllPairs.h"
#include "solid/UCube.h"
#include "solid/URIDDH.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace {

class TPair : public TSphere {
public:
    void Build() override { SetPointCount(2); }
};

std::vector<TPoint> Drawn(const std::vector<TCanvasCall>& Lines, std::size_t From,
                          std::size_t Count) {
    std::vector<TPoint> pixels;
    for (std::size_t i = From; i < From + Count; ++i)
        pixels.push_back({Lines[i].Args[0], Lines[i].Args[1]});
    return pixels;
}

TEST(SameCurves, DrawLinkMatchesTheStepByStepCurve) {
    std::mt19937 random(4242);
    auto board = NewBoard<TPair>();
    board->Spacing = 20;
    for (int round = 0; round < 10000; ++round) {
        const int width = 1 + static_cast<int>(random() % 1500);
        const int height = 1 + static_cast<int>(random() % 1500);
        const auto coordinate = [&](int Side) {
            switch (random() % 4) {
            case 0: // the exact centre, where there is one
                return Side / 2;
            case 1: // anywhere, even off the image
                return static_cast<int>(random() % 3000) - 750;
            default:
                return static_cast<int>(random() % static_cast<unsigned>(Side + 1));
            }
        };
        for (TBoardPoint* p : {&board->Points[0], &board->Points[1]}) {
            p->ScreenX = coordinate(width);
            p->ScreenY = coordinate(height);
        }
        if (round % 10 == 0) // both ends on one pixel
            board->Points[1] = board->Points[0];
        TRecordingImage image(width, height);
        board->DrawLink(image, 0, 1);
        const auto expected = PlainLinkCurve(*board, width, height, 0, 1);
        const auto lines = image.Surface.Of("LineTo");
        ASSERT_EQ(Drawn(lines, 0, lines.size()), expected)
            << width << "x" << height << " " << board->Points[0].ScreenX << ","
            << board->Points[0].ScreenY << " " << board->Points[1].ScreenX << ","
            << board->Points[1].ScreenY;
    }
}

// Every link DrawLines drew, in order, against the curve worked out step by step.
void ExpectStepByStepCurves(TSphere& Board, int Width, int Height) {
    TRecordingImage image(Width, Height);
    Board.Draw(image, false, false, false);
    const auto lines = image.Surface.Of("LineTo");
    std::size_t at = 0;
    for (std::int32_t i = 0; i < Board.PointCount; ++i) {
        const TBoardPoint& p = Board.Points[static_cast<std::size_t>(i)];
        for (std::int32_t k = 0; k < p.NeighbourCount; ++k) {
            const std::int32_t n = p.Neighbours[static_cast<std::size_t>(k)];
            if (n < i)
                continue;
            const auto expected = PlainLinkCurve(Board, Width, Height, i, n);
            ASSERT_LE(at + expected.size(), lines.size());
            ASSERT_EQ(Drawn(lines, at, expected.size()), expected) << i << "-" << n;
            at += expected.size();
        }
    }
    EXPECT_EQ(at, lines.size());
}

// A redraw that moves no point draws the curves it kept; a new size or turn works them out.
TEST(SameCurves, DrawLinesMatchesTheStepByStepCurves) {
    auto board = NewBoard<TEdgeCube>(12);
    board->NewGame(TStone::Black);
    std::int32_t stone = 0;
    for (const auto& [width, height, dx, dy] :
         {std::tuple{640, 480, 0, 0}, std::tuple{640, 480, 0, 0}, std::tuple{641, 479, 0, 0},
          std::tuple{641, 479, 3, -2}, std::tuple{641, 479, 0, 0}, std::tuple{200, 900, -7, 5}}) {
        board->Scroll(dx, 0);
        board->Scroll(0, dy);
        ExpectStepByStepCurves(*board, width, height);
        ASSERT_TRUE(board->PlayStone(7 * stone++, true)); // stones move no curve
    }
}

// The largest bodies at the window's image size and at twice its pixels, turned at random.
TEST(SameCurves, LargestBodiesMatchAtBothPixelRatios) {
    std::mt19937 random(2501);
    std::vector<std::unique_ptr<TSphere>> bodies;
    bodies.push_back(NewBoard<TFaceCube>(40));
    bodies.push_back(NewBoard<TEdgeCube>(40));
    bodies.push_back(NewBoard<TRIDDH>());
    for (auto& body : bodies) {
        body->NewGame(TStone::Black);
        for (const int ratio : {1, 2})
            for (int turn = 0; turn < 3; ++turn) {
                body->Scroll(static_cast<int>(random() % 63) - 31,
                             static_cast<int>(random() % 63) - 31);
                SCOPED_TRACE(body->Description + " ratio " + std::to_string(ratio));
                ExpectStepByStepCurves(*body, 1472 * ratio, 1200 * ratio);
            }
    }
}

} // namespace

/*
 * Checks what the sphere boards have in common: projecting, turning, drawing, clicking, and
 * normalising and linking points. A point's Location goes through ViewMatrix to U and V, and these
 * are scaled about the image centre to ScreenX and ScreenY, which the link drawing reads. Many
 * tests enter this path midway: TPoints supplies chosen locations, and TLinkScene writes screen
 * coordinates directly. Drawing goes to a TRecordingImage, whose recorded calls are compared with
 * their arguments, pen and brush. Boards and images belong to one test each; the Bitmaps table is
 * global, and the texture test empties the entry it filled.
 */
#include "solid/USphere.h"
#include "solid/UCube.h"
#include "solid/URIDDH.h"
#include "support/RecordingCanvas.h"

#include "platform/Bitmaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A body with the points a test gives it, unlinked.
class TPoints : public TSphere {
public:
    // The parameter hides the member of the same name, so the move takes from the parameter.
    // Points are not made here but in Build, from the stored places.
    explicit TPoints(std::vector<TVector3> Places) : Places(std::move(Places)) {}
    void Build() override {
        // The count comes first, so that Points has an element for each place written below.
        SetPointCount(static_cast<std::int32_t>(Places.size()));
        for (std::size_t i = 0; i < Places.size(); ++i)
            Points[i].Location = Places[i];
    }
    std::vector<TVector3> Places;
};

TEST(SphereProjection, FrontBackAndEquator) {
    struct Case {
        TVector3 Place;
        double U, V, Tolerance;
    };
    // The distance from the middle grows from 0 at the front through 0.577 on the great circle to
    // 0.9 at the back. The whole rim stands for the one back point, so a fixed end of it has to be
    // chosen.
    const Case cases[] = {
        {Vector(0, 0, 1), 0.00000045, 0, 1e-9}, // the front, nudged off the exact centre
        {Vector(0, 0, -1), 0.9, 0, 1e-12},      // the back: right end of the rim
        {Vector(1, 0, 0), 0.577, 0, 0.001},     // on the great circle q3 = 0
        {Vector(-1, 0, 0), -0.577, 0, 0.001},
        {Vector(0, 1, 0), 0, 0.577, 0.001}, // V grows downwards
    };
    for (const Case& c : cases) {
        auto board = NewBoard<TPoints>(std::vector<TVector3>{c.Place});
        // The view of a new board is not turned yet, so Place reaches the projection as it stands.
        board->Project();
        EXPECT_NEAR(board->Points[0].U, c.U, c.Tolerance) << c.Place.x << c.Place.y << c.Place.z;
        EXPECT_NEAR(board->Points[0].V, c.V, c.Tolerance) << c.Place.x << c.Place.y << c.Place.z;
    }
}

TEST(SphereProjection, NearHalfInsideFarHalfInRing) {
    auto board = NewBoard<TEdgeCube>(7);
    board->Project();
    for (std::int32_t i = 0; i < board->PointCount; ++i) {
        const TBoardPoint& p = board->Points[static_cast<std::size_t>(i)];
        const double r = std::hypot(p.U, p.V);
        // Points with z near 0 lie on the dividing circle itself, where rounding decides the side.
        // The band of 0.01 either way leaves them out; a 7 by 7 cube has such points in the middle
        // of its side faces.
        if (p.Location.z > 0.01) {
            EXPECT_LT(r, 0.577) << i;
        } else if (p.Location.z < -0.01) {
            EXPECT_GT(r, 0.577) << i;
        }
        // The centre of the back face lies on the rim itself, so the bound needs a little room for
        // rounding.
        EXPECT_LE(r, 0.9 + 1e-12) << i;
    }
}

TEST(SphereScroll, NoStepKeepsTheViewExactly) {
    auto board = NewBoard<TRIDDH>();
    board->Scroll(3, 0);
    board->Scroll(0, -2);
    // The view is turned beforehand, so a zero step that put the identity back would be noticed.
    const TMatrix3 before = board->ViewMatrix;
    board->Scroll(0, 0);
    EXPECT_EQ(board->ViewMatrix, before);
}

TEST(SphereScroll, HorizontalStepMovesTheFrontRightVerticalDown) {
    auto right = NewBoard<TPoints>(std::vector<TVector3>{Vector(0, 0, 1)});
    right->Scroll(1, 0);
    // The third column is where the matrix sends (0, 0, 1), so this entry is the front point's
    // horizontal place. One step turns by 0.1 radian, which gives about 0.0998.
    EXPECT_DOUBLE_EQ(right->ViewMatrix[0][2], std::sin(0.1)); // q1 of the front point
    right->Project();
    EXPECT_GT(right->Points[0].U, 0.01);
    EXPECT_NEAR(right->Points[0].V, 0, 1e-15);

    auto down = NewBoard<TPoints>(std::vector<TVector3>{Vector(0, 0, 1)});
    down->Scroll(0, 1);
    down->Project();
    EXPECT_GT(down->Points[0].V, 0.01);
    EXPECT_NEAR(down->Points[0].U, 0, 1e-6);
}

// The largest difference between matching entries, 0 for equal matrices. Turning there and back
// leaves rounding errors, so tests ask for less than 1e-15 where views should agree and more than
// 0.01 where they should differ.
double Gap(const TMatrix3& A, const TMatrix3& B) {
    double most = 0;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            most = std::max(most, std::fabs(A[r][c] - B[r][c]));
    return most;
}

TEST(SphereScroll, StepBackOnOneBarRestoresTheView) {
    auto board = NewBoard<TRIDDH>();
    board->Scroll(2, 0);
    const TMatrix3 before = board->ViewMatrix;
    board->Scroll(0, 1);
    board->Scroll(0, -1);
    EXPECT_LT(Gap(board->ViewMatrix, before), 1e-15);
    // The first horizontal turn must still be there; otherwise a Scroll that did nothing would
    // pass the check above.
    EXPECT_NE(board->ViewMatrix, TMatrix3({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

TEST(SphereScroll, HorizontalTurnComesFirstAndTurnsDoNotCommute) {
    auto both = NewBoard<TRIDDH>();
    both->Scroll(2, 3);
    auto horizontalFirst = NewBoard<TRIDDH>();
    horizontalFirst->Scroll(2, 0);
    horizontalFirst->Scroll(0, 3);
    auto verticalFirst = NewBoard<TRIDDH>();
    verticalFirst->Scroll(0, 3);
    verticalFirst->Scroll(2, 0);
    // Exact equality holds because one call with both steps does the same two turns in the same
    // order as the two calls.
    EXPECT_EQ(both->ViewMatrix, horizontalFirst->ViewMatrix);
    EXPECT_GT(Gap(both->ViewMatrix, verticalFirst->ViewMatrix), 0.01);
}

TEST(SphereScroll, OnlyTheReverseOrderUndoesTwoBars) {
    const TMatrix3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    auto reverse = NewBoard<TRIDDH>();
    reverse->Scroll(4, 0);
    reverse->Scroll(0, 5);
    // The last turn is undone first: 5 and -5 cancel, which brings 4 and -4 together. In the other
    // order below, the vertical turn stands between the two horizontal ones and they do not
    // cancel.
    reverse->Scroll(0, -5);
    reverse->Scroll(-4, 0);
    EXPECT_LT(Gap(reverse->ViewMatrix, identity), 1e-15);

    auto sameOrder = NewBoard<TRIDDH>();
    sameOrder->Scroll(4, 0);
    sameOrder->Scroll(0, 5);
    sameOrder->Scroll(-4, 0);
    sameOrder->Scroll(0, -5);
    EXPECT_GT(Gap(sameOrder->ViewMatrix, identity), 0.01);
}

TEST(SphereScroll, FullTurnIsAboutSixtyThreeSteps) {
    auto board = NewBoard<TPoints>(std::vector<TVector3>{Vector(0, 0, 1)});
    for (int i = 0; i < 63; ++i)
        board->Scroll(1, 0);
    // 6.3 radians: just past a full turn of 6.283.
    EXPECT_NEAR(board->ViewMatrix[0][2], std::sin(6.3), 1e-12);
}

// Two points placed straight on the screen, as Layout would leave them.
struct TLinkScene {
    // Draws the link between A and B while being constructed, so a test only has to read the
    // record. Both points share one Location because DrawLink is tried here on screen coordinates
    // alone.
    TLinkScene(int Width, int Height, TPoint A, TPoint B) : Image(Width, Height) {
        Board = NewBoard<TPoints>(std::vector<TVector3>{Vector(0, 0, 1), Vector(0, 0, 1)});
        // No layout runs here, so Spacing has to be set by hand; the line width follows from it.
        Board->Spacing = 100;
        Board->Points[0].ScreenX = A.X;
        Board->Points[0].ScreenY = A.Y;
        Board->Points[1].ScreenX = B.X;
        Board->Points[1].ScreenY = B.Y;
        Board->DrawLink(Image, 0, 1);
    }
    std::vector<TCanvasCall> Lines() const { return Image.Surface.Of("LineTo"); }
    TRecordingImage Image;
    std::unique_ptr<TPoints> Board;
};

TEST(SphereDrawLink, SegmentsOfAtMostFivePixels) {
    struct Case {
        TPoint A, B;
        std::size_t Segments;
    };
    // The chord's length is divided by 5 and rounded up: 12 / 5 = 2.4 gives 3 segments, while 10 /
    // 5 gives exactly 2. The last case has sides of 30 and 40, so a chord of 50.
    const Case cases[] = {
        {{300, 100}, {312, 100}, 3}, // 12 pixels
        {{300, 100}, {310, 100}, 2}, // 10 pixels: exactly two
        {{300, 100}, {301, 100}, 1},
        {{10, 10}, {40, 50}, 10}, // 50 pixels
    };
    for (const Case& c : cases) {
        const TLinkScene scene(400, 400, c.A, c.B);
        const auto lines = scene.Lines();
        // One line of length zero to A, then the segments.
        ASSERT_EQ(lines.size(), c.Segments + 1) << c.B.X;
        EXPECT_EQ(lines.front().Args, (std::vector<int>{c.A.X, c.A.Y}));
        EXPECT_EQ(lines.back().Args, (std::vector<int>{c.B.X, c.B.Y}));
        EXPECT_EQ(scene.Image.Surface.Of("MoveTo").at(0).Args, (std::vector<int>{c.A.X, c.A.Y}));
    }
}

TEST(SphereDrawLink, BlackWithTheBoardLineWidth) {
    const TLinkScene scene(400, 400, {10, 10}, {40, 50});
    for (const TCanvasCall& call : scene.Lines())
        EXPECT_EQ(call.Pen, (TPen{clBlack, scene.Board->LineWidth()}));
    EXPECT_EQ(scene.Board->LineWidth(), 2); // 2.5 rounds to even
}

TEST(SphereDrawLink, TakesTheShortWayAcrossTheNegativeAxis) {
    // Just above and just below the left half of the horizontal axis, near the rim.
    const TLinkScene scene(200, 200, {15, 80}, {15, 120});
    // The chord of 40 pixels gives 8 segments, and the line of length zero at the start makes 9.
    ASSERT_EQ(scene.Lines().size(), 9u);
    // Seen from the centre (100, 100), the ends lie 13.2 degrees either side of the left half
    // axis, where angles jump between pi and -pi. Subtracting them plainly gives 333.5 degrees
    // instead of 26.5, and a curve going that way would pass through the right half and break the
    // bound on x.
    for (const TCanvasCall& call : scene.Lines()) {
        EXPECT_LE(call.Args[0], 15);
        EXPECT_GE(call.Args[1], 80);
        EXPECT_LE(call.Args[1], 120);
    }
    // Bending along the rim pushes the middle further out than the chord.
    EXPECT_EQ(scene.Lines()[4].Args, (std::vector<int>{13, 100}));
}

TEST(SphereDrawLink, NearTheRimFollowsTheCircle) {
    const TLinkScene scene(200, 200, {190, 100}, {100, 190});
    const auto lines = scene.Lines();
    ASSERT_EQ(lines.size(), 27u); // 127 pixels of chord in 26 segments
    for (const TCanvasCall& call : lines) {
        // Both ends lie 90 pixels from the centre. The limits below allow for rounding to whole
        // pixels and a slight pull towards the chord, but not for the chord itself.
        const double r = std::hypot(call.Args[0] - 100.0, call.Args[1] - 100.0);
        EXPECT_GT(r, 86) << call.Args[0] << "," << call.Args[1]; // the chord dips to 63.6
        EXPECT_LT(r, 91);
    }
}

TEST(SphereDrawLink, NearTheCentreIsAlmostTheChord) {
    const TLinkScene scene(200, 200, {106, 100}, {100, 106});
    const auto lines = scene.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // This pixel tells the two shapes apart: the middle of the chord is (103, 103), while an arc
    // of radius 6 would pass through 100 + 4.24, drawn at (104, 104).
    EXPECT_EQ(lines[1].Args, (std::vector<int>{103, 103}));
}

TEST(SphereDrawLink, EndOnTheExactCentreIsAStraightSegment) {
    for (const auto& [a, b] : {std::pair<TPoint, TPoint>{{100, 100}, {140, 130}},
                               std::pair<TPoint, TPoint>{{140, 130}, {100, 100}}}) {
        // A point on the centre has no angle to bend by, so the link falls back to a straight
        // line. Either end can be the one there, hence both directions.
        const TLinkScene scene(200, 200, a, b);
        const auto lines = scene.Lines();
        ASSERT_EQ(lines.size(), 11u);
        for (std::size_t s = 0; s < lines.size(); ++s) {
            const double t = static_cast<double>(s) / 10;
            // The first entry has t = 0 and is the start itself. The fifth segment, t = 0.5, ends
            // at (120, 115) in both directions.
            EXPECT_EQ(lines[s].Args[0], Round(a.X + (b.X - a.X) * t));
            EXPECT_EQ(lines[s].Args[1], Round(a.Y + (b.Y - a.Y) * t));
        }
    }
}

TEST(SphereDrawLink, BothEndsOnOnePixelOnlyMoves) {
    const TLinkScene scene(200, 200, {50, 60}, {50, 60});
    // A chord of length 0 has no segments to divide it into. The MoveTo still comes, so counting
    // MoveTo calls counts links even when two ends share a pixel.
    EXPECT_TRUE(scene.Lines().empty());
    ASSERT_EQ(scene.Image.Surface.Of("MoveTo").size(), 1u);
    EXPECT_EQ(scene.Image.Surface.Of("MoveTo")[0].Args, (std::vector<int>{50, 60}));
}

TEST(SphereDraw, EveryLinkOnceFromItsLowerEnd) {
    auto board = NewBoard<TRIDDH>();
    board->NewGame(TStone::Black);
    TRecordingImage image(500, 400);
    board->Draw(image, false, false, false);
    const auto moves = image.Surface.Of("MoveTo");
    std::vector<std::vector<int>> expected;
    // The list is made after Draw because Draw sets ScreenX and ScreenY. It follows the drawing
    // order, by point and then by neighbour, so the calls can be compared one by one.
    for (std::int32_t i = 0; i < board->PointCount; ++i) {
        const TBoardPoint& p = board->Points[static_cast<std::size_t>(i)];
        for (std::int32_t k = 0; k < p.NeighbourCount; ++k)
            if (p.Neighbours[static_cast<std::size_t>(k)] > i)
                expected.push_back({p.ScreenX, p.ScreenY});
    }
    ASSERT_EQ(expected.size(), 120u);
    ASSERT_EQ(moves.size(), expected.size());
    for (std::size_t m = 0; m < moves.size(); ++m)
        EXPECT_EQ(moves[m].Args, expected[m]) << m;
}

TEST(SphereDraw, FrontPointOnTheExactCentreDrawsInsideTheImage) {
    // Odd faces put a point at the front; even image sides put it on the exact centre.
    auto board = NewBoard<TEdgeCube>(3);
    board->NewGame(TStone::Black);
    TRecordingImage image(400, 300);
    board->Draw(image, false, false, false);
    // Point 4 is the middle of the first 3 by 3 face: 1 * 3 + 1.
    EXPECT_EQ(board->Points[4].ScreenX, 200);
    EXPECT_EQ(board->Points[4].ScreenY, 150);
    // A direction worked out from a distance of 0 could send the curve anywhere; these bounds
    // would show it.
    for (const TCanvasCall& call : image.Surface.Of("LineTo")) {
        EXPECT_GE(call.Args[0], 0);
        EXPECT_LT(call.Args[0], 400);
        EXPECT_GE(call.Args[1], 0);
        EXPECT_LT(call.Args[1], 300);
    }
}

TEST(SphereBackground, DiscInItsOwnColour) {
    auto board = NewBoard<TRIDDH>();
    board->NewGame(TStone::Black);
    TRecordingImage image(501, 300);
    board->Draw(image, false, false, false);
    const auto discs = image.Surface.Of("Ellipse");
    ASSERT_FALSE(discs.empty());
    // Scale 150: radius round(147) about (250, 150).
    EXPECT_EQ(discs[0].Args, (std::vector<int>{103, 3, 397, 297}));
    // Pen and brush share the colour, so the disc shows no outline of its own.
    EXPECT_EQ(discs[0].Brush.Color, 0x33AAEEu);
    EXPECT_EQ(discs[0].Pen.Color, 0x33AAEEu);
    EXPECT_EQ(discs[0].Brush.Bitmap, nullptr);
}

TEST(SphereBackground, TextureWhileBitmapsAreOnAndNeverAMissingOne) {
    auto board = NewBoard<TRIDDH>();
    // DrawBackground is called without Draw here, so the scale has to be given by hand.
    board->Scale = 100;
    board->UseBitmaps = true;
    Bitmaps[BoardTexture] = std::make_unique<TFakeBitmap>(64, 64);
    TRecordingImage textured(200, 200);
    board->DrawBackground(textured);
    ASSERT_EQ(textured.Surface.Of("Ellipse").size(), 1u);
    EXPECT_EQ(textured.Surface.Of("Ellipse")[0].Brush.Bitmap, Bitmaps[BoardTexture].get());
    // A bitmap left on the brush would also fill whatever is drawn next.
    EXPECT_EQ(textured.Surface.Brush.Bitmap, nullptr); // taken off again

    // UseBitmaps stays on while the entry is empty, which leads to the plain colour. This also
    // clears the global table for the tests that follow.
    Bitmaps[BoardTexture].reset();
    TRecordingImage plain(200, 200);
    board->DrawBackground(plain);
    ASSERT_EQ(plain.Surface.Of("Ellipse").size(), 1u);
    EXPECT_EQ(plain.Surface.Of("Ellipse")[0].Brush.Bitmap, nullptr);
    EXPECT_EQ(plain.Surface.Of("Ellipse")[0].Brush.Color, 0x33AAEEu);
}

TEST(SphereClick, FarSidePlaysLikeAnyOtherPoint) {
    auto board = NewBoard<TFaceCube>(3);
    board->NewGame(TStone::Black);
    TRecordingImage image(600, 600);
    board->Draw(image, false, false, false);
    // The centre of the back face, at (0, 0, -1): the right end of the rim.
    std::int32_t back = -1;
    for (std::int32_t i = 0; i < board->PointCount; ++i)
        if (board->Points[static_cast<std::size_t>(i)].Location.z < -0.999)
            back = i;
    // Stops the test if no point was found, since -1 as an unsigned index would lie far outside
    // Points.
    ASSERT_GE(back, 0);
    const TBoardPoint& p = board->Points[static_cast<std::size_t>(back)];
    // Half of 600 is both the centre and the scale, and the rim lies at 0.9 of it: 0.9 * 300 =
    // 270.
    EXPECT_EQ(p.ScreenX, 300 + 270);
    EXPECT_EQ(p.ScreenY, 300);
    // One pixel off in both directions, so the click has to find the nearby point rather than
    // match its pixel exactly.
    board->Click(image, p.ScreenX + 1, p.ScreenY - 1, true);
    EXPECT_EQ(board->Position().Colours[static_cast<std::size_t>(back)], TStone::Black);
    EXPECT_EQ(board->Position().ToMove, TStone::White);

    // A fresh image keeps the ellipses of the first drawing out of the count.
    TRecordingImage again(600, 600);
    board->Draw(again, false, false, false);
    const auto stones = again.Surface.Of("Ellipse");
    ASSERT_EQ(stones.size(), 2u); // the disc and the stone on the far side
    EXPECT_EQ(stones[1].Brush.Color, clBlack);
    EXPECT_GT(stones[1].Args[0], 500);
}

TEST(SphereNormalize, EveryPointOnTheUnitSphereInItsOwnDirection) {
    auto board = NewBoard<TPoints>(
        std::vector<TVector3>{Vector(3, 0, 4), Vector(0, -0.5, 0), Vector(1, 1, 1)});
    // The vector (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). Dividing by 0.5 is exact in
    // binary, so the second point can be compared without a tolerance.
    board->NormalizePoints();
    EXPECT_NEAR(board->Points[0].Location.x, 0.6, 1e-15);
    EXPECT_NEAR(board->Points[0].Location.z, 0.8, 1e-15);
    EXPECT_EQ(board->Points[1].Location, Vector(0, -1, 0));
    EXPECT_NEAR(board->Points[2].Location.y, 1 / std::sqrt(3.0), 1e-15);
}

TEST(SphereLinkByDistance, LinksPairsStrictlyCloserThanTheMarginInPairOrder) {
    // Gaps of 1, 1.09 and 1.1 along a line, with threshold 1: the limit is 1.1.
    auto board = NewBoard<TPoints>(std::vector<TVector3>{Vector(0, 0, 0), Vector(1, 0, 0),
                                                         Vector(2.09, 0, 0), Vector(5, 0, 0),
                                                         Vector(-1.09, 0, 0)});
    board->LinkByDistance(1);
    // Point 0 is 1 away from point 1 and 1.09 from point 4, both under the limit. Point 3 is 2.91
    // from its nearest point and stays unlinked.
    EXPECT_EQ(board->Points[0].NeighbourCount, 2);
    EXPECT_EQ(board->Points[0].Neighbours[0], 1);
    EXPECT_EQ(board->Points[0].Neighbours[1], 4);
    EXPECT_EQ(board->Points[1].NeighbourCount, 2);
    EXPECT_EQ(board->Points[1].Neighbours[0], 0);
    EXPECT_EQ(board->Points[1].Neighbours[1], 2);
    EXPECT_EQ(board->Points[3].NeighbourCount, 0);
}

TEST(SphereLinkByDistance, CrowdedPointsNeverOverrunTheirNeighbourList) {
    std::vector<TVector3> crowd;
    // The whole crowd is 0.07 long, so every pair is under the limit and each point would have 7
    // neighbours.
    for (int i = 0; i < 8; ++i)
        crowd.push_back(Vector(0.01 * i, 0, 0));
    auto board = NewBoard<TPoints>(crowd);
    board->LinkByDistance(1);
    for (std::int32_t i = 0; i < board->PointCount; ++i)
        EXPECT_LE(board->Points[static_cast<std::size_t>(i)].NeighbourCount, MaxNeighbours);
    // Pairs are taken in number order, so 1 to 4 fill the list of point 0, and 5 to 7 find no
    // room.
    EXPECT_EQ(board->Points[0].Neighbours, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
}

} // namespace

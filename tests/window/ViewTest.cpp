/*
 * These tests work the main window through its own widgets (scroll bars, checkboxes, outer size)
 * and then check the board's fields, the drawn picture or the controls' bounds. WindowTest makes a
 * new form for each test, so no scroll position or stone carries over. Tests that need one
 * geometry call ChooseKind before they take a reference, because static_cast does not check the
 * class and the reference must be to the board just built.
 */
#include "WindowFixture.h"

#include "flat/UCylinder.h"
#include "flat/UTorus.h"
#include "solid/UCube.h"

// The offset runs against the bar: three steps right give -3, and the total must be the same as
// for one move of 3.
TEST_F(WindowTest, HorizontalBarShiftsCylinderStepByStep) {
    ChooseKind(KindCylinder);
    auto& cylinder = static_cast<TCylinder&>(*Form->Session.Board);
    for (int p : {5001, 5002, 5003})
        Form->HorizontalScroll->setValue(p);
    EXPECT_EQ(cylinder.OffsetX, -3);
    EXPECT_EQ(Form->Session.HorizontalPosition, 5003);
    // A jump of 13 to the left counts in full: -3 + 13 = 10. The vertical offset must stay at 0.
    Form->HorizontalScroll->setValue(4990);
    EXPECT_EQ(cylinder.OffsetX, 10);
    EXPECT_EQ(cylinder.OffsetY, 0);
}

TEST_F(WindowTest, ArrowStepMovesTorusBothWays) {
    ChooseKind(KindTorus);
    auto& torus = static_cast<TTorus&>(*Form->Session.Board);
    Form->show();
    Form->HorizontalScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Form->VerticalScroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(torus.OffsetX, -1);
    EXPECT_EQ(torus.OffsetY, 1);
}

TEST_F(WindowTest, VerticalBarTurnsCube) {
    ChooseKind(KindFaceCube);
    auto& cube = static_cast<TFaceCube&>(*Form->Session.Board);
    // Taken by value, since cube.ViewMatrix itself changes with the next scroll.
    const TMatrix3 before = cube.ViewMatrix;
    const double u = Form->Session.Board->Points[0].U;
    ClickPoint(0); // a cube with a stone is kept when the next board comes
    Form->VerticalScroll->setValue(4995);
    EXPECT_NE(cube.ViewMatrix, before);
    EXPECT_NE(Form->Session.Board->Points[0].U, u); // the redraw shows the turned view
    // A new board re-centres the bars, turning the old one back first.
    ChooseKind(KindEdgeCube);
    // The cube now lives on as PreviousBoard. Turning it there and back goes through
    // floating-point arithmetic, so the entries are compared within 1e-9 and not exactly.
    auto& old = static_cast<TFaceCube&>(*Form->Session.PreviousBoard);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(old.ViewMatrix[r][c], before[r][c], 1e-9);
}

TEST_F(WindowTest, DisplayOptionsRedraw) {
    // Without a stone there would be nothing to number, and the last comparison would find two
    // equal pictures.
    ClickPoint(0);
    Form->MonoCheck->setChecked(true);
    EXPECT_TRUE(Form->Session.Board->UseBitmaps);
    Form->BitmapCheck->setChecked(false);
    EXPECT_FALSE(Form->Session.Board->UseBitmaps);
    // A deep copy, so that the redraw after the next click cannot change the picture it is
    // compared with.
    const QImage withoutNumbers = Form->boardImage->Picture().copy();
    Form->NumberCheck->setChecked(true);
    EXPECT_NE(Form->boardImage->Picture(), withoutNumbers);
}

TEST_F(WindowTest, NumbersOnEmptyBoardDrawTheSamePicture) {
    const QImage before = Form->boardImage->Picture().copy();
    Form->NumberCheck->setChecked(true);
    EXPECT_EQ(Form->boardImage->Picture(), before);
}

TEST_F(WindowTest, LayoutAtWindowHeightThousand) {
    ResizeOuter(1259, 1000);
    struct Case {
        QWidget* Control;
        QRect Bounds;
    };
    const std::vector<Case> cases = {
        {Form->ExitButton, {10, 10, 147, 50}},
        {Form->PlayerGroup, {166, 97, 147, 99}},
        {Form->KindGroup, {166, 205, 147, 274}},
        {Form->DifferenceLabel, {10, 438, 147, 31}},
        {Form->HorizontalScroll, {44, 511, 79, 25}},
        {Form->VerticalScroll, {71, 481, 25, 85}},
        {Form->boardImage, {322, -8, 1259 - 313 - 18, 1000 + 8 - 36}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Control->geometry(), c.Bounds) << c.Control->metaObject()->className();
    EXPECT_EQ(Form->KindGroup->font().pointSize(), 14);
    EXPECT_EQ(Form->MonoCheck->font().pointSize(), 14);
    EXPECT_EQ(Form->ExitButton->font().pointSize(), 20);
    EXPECT_EQ(Form->SaveButton->font().pointSize(), 20);
    EXPECT_EQ(Form->MainLabel->font().pointSize(), 15);
    EXPECT_EQ(Form->HeightEdit->font().pointSize(), 15);
    EXPECT_EQ(Form->DifferenceLabel->font().pointSize(), 19);
    EXPECT_TRUE(Form->DifferenceLabel->font().bold());
    // The board is drawn into the image's new size.
    EXPECT_EQ(Form->boardImage->Picture().size(), Form->boardImage->size());
}

TEST_F(WindowTest, RepeatedResizeScalesFromDesignBounds) {
    // Ends at 1000, where the button's bounds are known from the test above. Scaling from the
    // current bounds would carry the rounding of 700 and 1300 into the result.
    for (int height : {700, 1300, 1000}) {
        ResizeOuter(1259, height);
    }
    EXPECT_EQ(Form->ExitButton->geometry(), QRect(10, 10, 147, 50));
}

TEST_F(WindowTest, TinyWindowLeavesTheBoardImageEmptyNotNegative) {
    Form->show(); // a shown window places its children without clamping their sizes
    for (auto [width, height] : {std::pair{20, 900}, std::pair{1259, 30}, std::pair{5, 5}}) {
        ResizeOuter(width, height);
        EXPECT_GE(Form->boardImage->width(), 0) << width << " x " << height;
        EXPECT_GE(Form->boardImage->height(), 0) << width << " x " << height;
        // A click on an image that may have no area: it passes if the call returns.
        Form->boardImageMouseUp(0, 0, false);
    }
    // The small sizes must leave no trace: back at 1259 x 1000 the image is again 928 x 972.
    ResizeOuter(1259, 1000);
    EXPECT_EQ(Form->boardImage->geometry(), QRect(322, -8, 1259 - 313 - 18, 1000 + 8 - 36));
}

TEST_F(WindowTest, ResizeWithoutBoardClearsTheImage) {
    // With no board to draw, the layout must still run and fill the picture with the button
    // colour, checked at its centre.
    Form->Session.Board.reset();
    Form->FormResize();
    const QImage& picture = Form->boardImage->Picture();
    const QColor face = Form->palette().color(QPalette::Button);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), face);
}

/*
 * Drives the geometry choice and the number fields under it, then checks which board was built,
 * which controls show and which board Undo would return to. Text that is accepted puts a new board
 * in Form->Session.Board; text out of range leaves the old one standing. A board with a stone on
 * it moves to Session.PreviousBoard when it is replaced, while an empty one is dropped, so tests
 * that need the way back click a point first. Boards are compared by address to tell a rebuild
 * from no change, and their shape is read back from the board itself.
 */
#include "WindowFixture.h"

#include "flat/UCylinder.h"
#include "flat/UDiamond.h"
#include "flat/UKlein.h"
#include "flat/UMoebius.h"
#include "flat/UOctagon.h"
#include "flat/USquare.h"
#include "flat/UTorus.h"
#include "solid/UCube.h"
#include "solid/URIDDH.h"

#include <typeinfo>

namespace {
// What the window should show for one geometry. The flags from Width to Vertical say whether a
// control is visible, not what it holds. Captions are compared even where the label is hidden:
// Sphere expects Size and Cut with both labels out of sight.
struct KindCase {
    int Kind;
    bool MainLabel, AuxLabel;
    const char* MainCaption;
    const char* AuxCaption;
    bool Width, Height, Size, Cut, Horizontal, Vertical, Save;
    std::int32_t PointCount; // with the design fields 19, 19, 6, 5
};

// The table is built on the first call and shared after that, so callers get a reference and must
// copy it to reorder it. Normal has to stay the first row, because the test below takes that row
// off the front and runs it last.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {KindNormal, true, true, "Width", "Height", true, true, false, false, false, false, true, 361},
        {KindCylinder, true, true, "Width", "Height", true, true, false, false, true, false, true, 361},
        {KindTorus, true, true, "Width", "Height", true, true, false, false, true, true, true, 361},
        {KindMoebius, true, true, "Width", "Height", true, true, false, false, true, false, true, 361},
        {KindKlein, true, true, "Width", "Height", true, true, false, false, true, true, true, 361},
        {KindDiamond, true, false, "Width", "Cut", true, false, false, false, false, false, false, -1},
        {KindOctagon, true, true, "Width", "Cut", true, false, false, true, false, false, false, -1},
        {KindFaceCube, true, false, "Size", "Cut", false, false, true, false, true, true, false, -1},
        {KindEdgeCube, true, false, "Size", "Cut", false, false, true, false, true, true, false, -1},
        {KindSphere, false, false, "Size", "Cut", false, false, false, false, true, true, false, 60},
    };
    return cases;
}
} // namespace

TEST_F(WindowTest, EveryGeometryItemShowsItsFieldsAndBuildsItsBoard) {
    // Normal last: choosing the item already selected changes nothing.
    std::vector<KindCase> cases(KindCases().begin() + 1, KindCases().end());
    // The copy above started at the second row, so this puts Normal back and the run goes from
    // Cylinder to Sphere and then to Normal.
    cases.push_back(KindCases().front());
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        ClickPoint(0); // so that each board is kept when the next one comes
        // Taken before the choice, while the session still holds this board. The stone just played
        // keeps it alive as the previous board, so comparing the addresses afterwards is
        // meaningful.
        TBoard* before = Form->Session.Board.get();
        ChooseKind(c.Kind);
        ASSERT_TRUE(Form->Session.Board);
        EXPECT_EQ(Form->Session.PreviousBoard.get(), before);
        TKind built{};
        TBoardSize size;
        // Kind and size come from the board, not from the selected item, so a selection that moved
        // without a rebuild would fail here.
        ASSERT_TRUE(KindOfBoard(*Form->Session.Board, built, size));
        EXPECT_EQ(built, c.Kind);
        // Rows with -1 skip the count. The five rectangular shapes expect 19 x 19 = 361 points,
        // and Sphere expects 60 without showing a number field.
        if (c.PointCount > 0) {
            EXPECT_EQ(Form->Session.Board->PointCount, c.PointCount);
        }
        EXPECT_EQ(Form->windowTitle(),
                  QStringLiteral("Veltane: ") + QString::fromUtf8(Form->Session.Board->Description));
        EXPECT_EQ(Shown(Form->MainLabel), c.MainLabel);
        EXPECT_EQ(Shown(Form->AuxLabel), c.AuxLabel);
        EXPECT_EQ(Form->MainLabel->text(), c.MainCaption);
        EXPECT_EQ(Form->AuxLabel->text(), c.AuxCaption);
        EXPECT_EQ(Shown(Form->WidthEdit), c.Width);
        EXPECT_EQ(Shown(Form->HeightEdit), c.Height);
        EXPECT_EQ(Shown(Form->SizeEdit), c.Size);
        EXPECT_EQ(Shown(Form->CutEdit), c.Cut);
        EXPECT_EQ(Shown(Form->HorizontalScroll), c.Horizontal);
        EXPECT_EQ(Shown(Form->VerticalScroll), c.Vertical);
        EXPECT_TRUE(Shown(Form->SaveButton)); // every board saves
        EXPECT_EQ(Form->Session.Board->Position().ToMove, TStone::Black);
    }
}

// The field starts with 19 selected, so typing 2 replaces it whole. On a rectangular shape the
// width is copied to the height, and both fields end up selected again. That is why the 5 typed
// next gives 5 x 5 and not 25 x 25.
TEST_F(WindowTest, TypingOverSelectedWidthGivesSquareBoardsBuiltOnce) {
    ClickPoint(0);
    TBoard* first = Form->Session.Board.get();
    ASSERT_EQ(Form->WidthEdit->selectedText(), "19");
    QTest::keyClicks(Form->WidthEdit, "2");
    auto* square = BuiltAs<TSquare>(Form->Session.Board.get(), KindNormal);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Columns, 2);
    EXPECT_EQ(square->Rows, 2);
    EXPECT_EQ(Form->HeightEdit->text(), "2");
    // One rebuild: the board before is the start board, not a board of width 2 and height 19.
    EXPECT_EQ(Form->Session.PreviousBoard.get(), first);
    EXPECT_EQ(Form->WidthEdit->selectedText(), "2");
    EXPECT_EQ(Form->HeightEdit->selectedText(), "2");
    QTest::keyClicks(Form->WidthEdit, "5");
    square = BuiltAs<TSquare>(Form->Session.Board.get(), KindNormal);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Columns, 5);
    EXPECT_EQ(square->Rows, 5);
    // The empty 2 x 2 board is gone; the game in progress is one Undo away.
    EXPECT_EQ(Form->Session.PreviousBoard.get(), first);
    Form->UndoButton->click();
    EXPECT_EQ(Form->Session.Board.get(), first);
}

// A rejected entry must not be selected again, or the next digit would replace it. Here 1 is too
// small, the caret stays behind it, and typing 3 makes 13; with the 1 selected the same key would
// give 3.
TEST_F(WindowTest, InvalidWidthKeepsBoardAndCaretUntilCorrected) {
    TBoard* first = Form->Session.Board.get();
    QTest::keyClicks(Form->WidthEdit, "1");
    EXPECT_EQ(Form->Session.Board.get(), first);
    EXPECT_FALSE(Form->Session.PreviousBoard);
    EXPECT_EQ(Form->WidthEdit->text(), "1");
    EXPECT_FALSE(Form->WidthEdit->hasSelectedText());
    EXPECT_EQ(Form->WidthEdit->cursorPosition(), 1);
    EXPECT_TRUE(Shown(Form->WidthEdit));
    // While the width is out of range the height field is hidden but its caption stays. The field
    // comes back once 13 has been built.
    EXPECT_FALSE(Shown(Form->HeightEdit));
    EXPECT_TRUE(Shown(Form->AuxLabel));
    QTest::keyClicks(Form->WidthEdit, "3");
    auto* square = BuiltAs<TSquare>(Form->Session.Board.get(), KindNormal);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Columns, 13);
    EXPECT_EQ(square->Rows, 13);
    EXPECT_TRUE(Shown(Form->HeightEdit));
}

// Text that is not a plain run of digits, or that exceeds the largest signed 32-bit number, reads
// as 0. 2147483647 still passes and one more does not. The limit is on the value and not on the
// length: thirteen characters of zeros and 19 read as 19.
TEST_F(WindowTest, FieldValueReadsDigitsOnly) {
    struct Case {
        const char* Text;
        std::int32_t Value;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"19", 19},
        {"007", 7},
        {"-5", 0},
        {" 9", 0},
        {"9x", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"0000000000019", 19},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldValue(QString::fromUtf8(c.Text)), c.Value) << c.Text;
}

// The zeros must not stop the rebuild either: 007 typed over the width gives a board of 7 columns.
TEST_F(WindowTest, LeadingZerosAreRead) {
    TypeOver(Form->WidthEdit, "007");
    auto* square = BuiltAs<TSquare>(Form->Session.Board.get(), KindNormal);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Columns, 7);
}

// Eleven nines exceed 32 bits and so read as 0, which is treated like a height that is too small:
// the board stays, nothing is kept for Undo and the text is not selected.
TEST_F(WindowTest, OverlongNumberIsOutOfRangeWithoutMessage) {
    Form->HeightEdit->setText("99999999999");
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    EXPECT_EQ(Form->Session.Board->PointCount, 361);
    EXPECT_FALSE(Form->Session.PreviousBoard);
    EXPECT_FALSE(Form->HeightEdit->hasSelectedText());
    TBoard* first = Form->Session.Board.get();
    // Hidden by another geometry, the field no longer blocks rebuilds.
    ChooseKind(KindSphere);
    EXPECT_NE(Form->Session.Board.get(), first);
    TKind built{};
    TBoardSize size;
    ASSERT_TRUE(KindOfBoard(*Form->Session.Board, built, size));
    EXPECT_EQ(built, KindSphere);
}

// The cases fit a largest cut of (width - 1) / 2 rounded down: 9 for both 19 and 20, 1 for width
// 3, and 0 for width 2, which therefore admits no cut.
TEST_F(WindowTest, OctagonCutRangeFollowsWidth) {
    ChooseKind(KindOctagon);
    struct Case {
        const char* Width;
        const char* Cut;
        bool Built;
    };
    const std::vector<Case> cases = {
        {"19", "9", true}, {"19", "10", false}, {"20", "9", true}, {"20", "10", false},
        {"19", "1", true}, {"19", "0", false},  {"2", "1", false}, {"3", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Width) + " cut " + c.Cut);
        // Cut 1 goes in before the width so that a cut left by the case before, such as 10, cannot
        // block the new width.
        Form->CutEdit->setText("1");
        Form->WidthEdit->setText(c.Width);
        Form->CutEdit->setText(c.Cut);
        auto* octagon = BuiltAs<TOctagon>(Form->Session.Board.get(), KindOctagon);
        ASSERT_NE(octagon, nullptr);
        // A refused pair leaves the last valid octagon in place, so the board is never null and
        // both numbers must be compared. After 19 with cut 10 the board still has width 19 but cut
        // 1, which counts as not built.
        EXPECT_EQ(octagon->Width == FieldValue(QString::fromUtf8(c.Width)) && octagon->Cut == FieldValue(QString::fromUtf8(c.Cut)),
                  c.Built);
    }
}

// Copying the width to the height belongs to the rectangular shapes. The diamond hides the height,
// which has to keep its 19.
TEST_F(WindowTest, WidthOfNonRectangularGeometryLeavesHeightAlone) {
    ChooseKind(KindDiamond);
    TypeOver(Form->WidthEdit, "7");
    EXPECT_EQ(Form->HeightEdit->text(), "19");
    auto* diamond = BuiltAs<TDiamond>(Form->Session.Board.get(), KindDiamond);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->Width, 7);
}

TEST_F(WindowTest, SwitchFromTorusToDiamondRecentresAndUndoReturns) {
    ChooseKind(KindTorus);
    TBoard* torus = Form->Session.Board.get();
    ClickPoint(40);
    // Both bars rest at 5000, so these values push the torus off centre in both directions. Zero
    // offsets further down then prove that it was moved back, not that it never moved.
    Form->HorizontalScroll->setValue(5007);
    Form->VerticalScroll->setValue(4990);
    ChooseKind(KindDiamond);
    EXPECT_FALSE(Shown(Form->HorizontalScroll));
    EXPECT_FALSE(Shown(Form->VerticalScroll));
    EXPECT_EQ(Form->HorizontalScroll->value(), 5000);
    EXPECT_EQ(Form->Session.HorizontalPosition, 5000);
    EXPECT_EQ(Form->Session.VerticalPosition, 5000);
    EXPECT_TRUE(Shown(Form->SaveButton)); // every board saves
    // Re-centring passed the way back to the torus before it was retired.
    auto* t = BuiltAs<TTorus>(torus, KindTorus);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->OffsetX, 0);
    EXPECT_EQ(t->OffsetY, 0);
    // The same torus returns, not a rebuilt copy, and the stone clicked before the switch is still
    // its move 1.
    Form->UndoButtonClick();
    EXPECT_EQ(Form->Session.Board.get(), torus);
    EXPECT_EQ(Form->Session.Board->Current, 1);
}

// The octagon needs a width and the field holds 1, so choosing it builds nothing and the old board
// stays. Sphere shows no number fields at all, and the button has to be there in both cases.
TEST_F(WindowTest, SaveButtonStaysForEveryGeometryEvenWhenNothingIsBuilt) {
    TypeOver(Form->WidthEdit, "1");
    TBoard* before = Form->Session.Board.get();
    ChooseKind(KindOctagon);
    EXPECT_EQ(Form->Session.Board.get(), before);
    EXPECT_TRUE(Shown(Form->SaveButton));
    ChooseKind(KindSphere);
    EXPECT_TRUE(Shown(Form->SaveButton));
}

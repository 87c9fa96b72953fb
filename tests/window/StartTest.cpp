/*
 * Checks the window as its constructor leaves it, what leaving the program releases, and how the
 * pictures are found. Most tests use the ready window of WindowTest; those on PictureTest build
 * their own, because the folders must be set on the fake desktop before the constructor looks for
 * pictures. Loaded pictures live in the global Bitmaps, so that fixture clears the globals before
 * and after each test. Leaving is counted by the fake desktop and does not end the process, so the
 * form can still be examined afterwards.
 */
#include "WindowFixture.h"

#include "flat/USquare.h"
#include "window/UQtCanvas.h"

#include <QTemporaryDir>

#include <fstream>

TEST_F(WindowTest, StartsWithNineteenByNineteenNormalBoard) {
    ASSERT_TRUE(Form->Session.Board);
    auto* square = BuiltAs<TSquare>(Form->Session.Board.get(), KindNormal);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Columns, 19);
    EXPECT_EQ(square->Rows, 19);
    EXPECT_EQ(Form->windowTitle(),
              QStringLiteral("Veltane: ") + QString::fromUtf8(Form->Session.Board->Description));
    // Nothing has been replaced yet, so Undo has no other board to return to.
    EXPECT_FALSE(Form->Session.PreviousBoard);
    EXPECT_EQ(Form->Session.Board->Position().ToMove, TStone::Black);
    // Item 0 is Black in the player group and Normal in the geometry group, so both must agree
    // with the board checked above.
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 0);
    EXPECT_EQ(Form->KindGroup->ItemIndex(), 0);
    EXPECT_TRUE(Form->windowState().testFlag(Qt::WindowMaximized));
}

// Width and Size share one rectangle, and so do Height and Cut. No more than one of each pair may
// be visible at a time, which is why the visibility checks near the end belong with the bounds.
TEST_F(WindowTest, StartsWithDesignControls) {
    struct Case {
        QWidget* Control;
        QRect Bounds;
        QString Text;
    };
    const std::vector<Case> cases = {
        {Form->ExitButton, {8, 8, 121, 41}, "Exit"},
        {Form->AboutButton, {8, 56, 121, 41}, "About"},
        {Form->SaveButton, {8, 104, 121, 41}, "Save"},
        {Form->LoadButton, {8, 152, 121, 41}, "Load"},
        {Form->RedoButton, {8, 200, 121, 41}, "Redo"},
        {Form->UndoButton, {8, 248, 121, 41}, "Undo"},
        {Form->BlackTerritoryLabel, {8, 296, 57, 25}, "0"},
        {Form->WhiteTerritoryLabel, {72, 296, 57, 25}, "0"},
        {Form->BlackCaptiveLabel, {8, 328, 57, 25}, "0"},
        {Form->WhiteCaptiveLabel, {72, 328, 57, 25}, "0"},
        {Form->DifferenceLabel, {8, 360, 121, 25}, "0"},
        {Form->HorizontalScroll, {36, 417, 65, 25}, ""},
        {Form->VerticalScroll, {56, 395, 25, 70}, ""},
        {Form->BitmapCheck, {144, 8, 105, 17}, "Bitmaps"},
        {Form->NumberCheck, {144, 32, 97, 17}, "Numbers"},
        {Form->MonoCheck, {144, 56, 105, 17}, "One Colour"},
        {Form->PlayerGroup, {136, 80, 121, 81}, "Player"},
        {Form->KindGroup, {136, 168, 121, 225}, "Geometry"},
        {Form->WidthEdit, {208, 400, 49, 30}, "19"},
        {Form->SizeEdit, {208, 400, 49, 30}, "6"},
        {Form->HeightEdit, {208, 436, 49, 30}, "19"},
        {Form->CutEdit, {208, 436, 49, 30}, "5"},
    };
    // The table has 22 rows, so this count also notices a control added or dropped that has no
    // row.
    EXPECT_EQ(Form->Controls.size(), 25u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(c.Control->geometry(), c.Bounds);
        // Push buttons and check boxes both answer to QAbstractButton. A scroll bar matches none
        // of the casts, so its text stays as constructed here.
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(c.Control))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c.Control))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(c.Control))
            text = e->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c.Control))
            text = g->title();
        EXPECT_EQ(text, c.Text);
    }
    EXPECT_EQ(Form->ExitButton->font().pixelSize(), 19);
    EXPECT_EQ(Form->BitmapCheck->font().pixelSize(), 16);
    EXPECT_EQ(Form->DifferenceLabel->font().pixelSize(), 21);
    EXPECT_TRUE(Form->DifferenceLabel->font().bold());
    // The start value is half the maximum, which leaves the same room to scroll up as the bar has
    // below it down to zero. Re-centring returns to this value.
    EXPECT_EQ(Form->HorizontalScroll->maximum(), 10000);
    EXPECT_EQ(Form->HorizontalScroll->value(), 5000);
    EXPECT_EQ(Form->MainLabel->text(), "Width");
    EXPECT_EQ(Form->AuxLabel->text(), "Height");
    EXPECT_TRUE(Shown(Form->HeightEdit));
    EXPECT_FALSE(Shown(Form->SizeEdit));
    EXPECT_FALSE(Shown(Form->CutEdit));
    EXPECT_FALSE(Shown(Form->HorizontalScroll));
    EXPECT_FALSE(Shown(Form->VerticalScroll));
    EXPECT_TRUE(Shown(Form->SaveButton));
    EXPECT_TRUE(Shown(Form->BitmapCheck));
    EXPECT_TRUE(Form->BitmapCheck->isChecked());
    EXPECT_FALSE(Form->NumberCheck->isChecked());
    EXPECT_FALSE(Form->MonoCheck->isChecked());
    const QStringList kinds = {"Normal",  "Cylinder", "Torus",     "Möbius",    "Klein",
                               "Diamond", "Octagon",  "Face Cube", "Edge Cube", "Sphere"};
    // This has to be an assertion that stops the test, because the loop asks for Item(i) up to the
    // expected count.
    ASSERT_EQ(Form->KindGroup->Count(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(Form->KindGroup->Item(i)->text(), kinds[i]);
}

// Focus passes through the items of a group one by one, so the links out of a group are checked
// from its last item: 2 for the players and 9 for the ten geometries.
TEST_F(WindowTest, TabOrderFollowsDesign) {
    EXPECT_EQ(Form->ExitButton->nextInFocusChain(), Form->PlayerGroup->Item(0));
    EXPECT_EQ(Form->PlayerGroup->Item(2)->nextInFocusChain(), Form->UndoButton);
    EXPECT_EQ(Form->KindGroup->Item(9)->nextInFocusChain(), Form->RedoButton);
    EXPECT_EQ(Form->RedoButton->nextInFocusChain(), Form->WidthEdit);
    EXPECT_EQ(Form->NumberCheck->nextInFocusChain(), Form->LoadButton);
}

TEST_F(WindowTest, EscapeActsAsExit) {
    Form->show();
    // Keyboard focus takes effect only in an active window, hence the wait before setFocus. The
    // key then goes to a text field, to show that the field does not swallow Escape.
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->WidthEdit->setFocus();
    QTest::keyClick(Form->WidthEdit, Qt::Key_Escape);
    EXPECT_EQ(Desktop.Terminations, 1);
    EXPECT_FALSE(Form->Session.Board);
    EXPECT_FALSE(Form->Session.PreviousBoard);
    // The pictures are global and would outlive the form, so leaving has to release them
    // explicitly along with the boards.
    for (const auto& picture : Bitmaps)
        EXPECT_FALSE(picture);
}

// The click makes the first board worth keeping and the new width retires it, so both places are
// filled before Exit. With an empty first board there would be no previous board to release.
TEST_F(WindowTest, ExitReleasesBothBoards) {
    ClickPoint(0);
    TypeOver(Form->WidthEdit, "9");
    ASSERT_TRUE(Form->Session.PreviousBoard);
    QTest::mouseClick(Form->ExitButton, Qt::LeftButton);
    EXPECT_EQ(Desktop.Terminations, 1);
    EXPECT_FALSE(Form->Session.Board);
    EXPECT_FALSE(Form->Session.PreviousBoard);
    // The window outlives the boards for a moment; its controls must not reach for them.
    Form->UndoButtonClick();
    Form->boardImageMouseUp(10, 10, false);
    Form->FormResize();
}

// Windows of these sizes on a screen of 1024 by 768.
class SmallScreenTest : public WindowTest {
    // The base class prepares first so that nothing it sets can replace this screen size.
    void Prepare() override {
        WindowTest::Prepare();
        Desktop.Screen = QSize(1024, 768);
    }
};

// The design window of 1259 by 928 is larger than this screen both ways. It is cut to 2 pixels
// less than the screen, 1024 - 2 by 768 - 2, and moved to the corner.
TEST_F(SmallScreenTest, RestoredWindowFitsTheScreen) {
    EXPECT_EQ(Form->normalGeometry(), QRect(0, 0, 1022, 766));
}

TEST_F(WindowTest, LargeScreenKeepsDesignWindow) {
    EXPECT_EQ(Form->normalGeometry(), QRect(2, 2, 1259, 928));
}

// Start-ups with the pictures in other places, or not there.
class PictureTest : public testing::Test {
protected:
    // Being members, the desktop and the folder outlive the form that each test creates as a local
    // variable.
    TFakeDesktop Desktop;
    QTemporaryDir Folder;

    // A picture left in the globals by an earlier test would make a missing one look present.
    void SetUp() override {
        ForgetGlobals();
        ASSERT_TRUE(Folder.isValid());
    }
    void TearDown() override { ForgetGlobals(); }
    std::filesystem::path Here() const { return Folder.path().toStdString(); }
    // copy_file throws when the source is missing or the target already exists, so a failed copy
    // fails the test at once.
    void CopyPicture(const char* Name) {
        std::filesystem::copy_file(BuiltPictures() / Name, Here() / Name);
    }
};

// One absent picture out of three, here the black stone, is enough to hide the check box and turn
// pictures off for the board. Those that did load stay usable, as the texture shows.
TEST_F(PictureTest, MissingPictureHidesBitmapsAndStartGoesOn) {
    CopyPicture("board256.bmp");
    CopyPicture("white256.bmp");
    Desktop.Folders = {Here()};
    TMainForm form(Desktop);
    EXPECT_FALSE(form.BitmapCheck->isChecked());
    EXPECT_FALSE(form.BitmapCheck->isVisibleTo(&form));
    ASSERT_TRUE(form.Session.Board);
    EXPECT_FALSE(form.Session.Board->UseBitmaps);
    EXPECT_NE(UsableBitmap(BoardTexture), nullptr);
    EXPECT_EQ(UsableBitmap(BlackStone), nullptr);
}

TEST_F(PictureTest, UnreadablePictureCountsAsMissing) {
    CopyPicture("board256.bmp");
    CopyPicture("black256.bmp");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the form reads the folder.
    std::ofstream(Here() / "white256.bmp") << "not a picture at all";
    Desktop.Folders = {Here()};
    TMainForm form(Desktop);
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    EXPECT_FALSE(form.BitmapCheck->isVisibleTo(&form));
    ASSERT_TRUE(form.Session.Board);
    EXPECT_EQ(form.Session.Board->PointCount, 361);
}

TEST_F(PictureTest, PicturesBesideTheProgramServeWhenWorkingFolderHasNone) {
    // The order counts as search order: the first folder is empty, so all three pictures have to
    // come from the second.
    Desktop.Folders = {Here(), BuiltPictures()};
    TMainForm form(Desktop);
    EXPECT_TRUE(form.BitmapCheck->isVisibleTo(&form));
    EXPECT_TRUE(form.BitmapCheck->isChecked());
    for (int i : {BoardTexture, BlackStone, WhiteStone})
        EXPECT_NE(UsableBitmap(i), nullptr);
}

TEST_F(PictureTest, StonePicturesAreTransparentAndTheTextureIsNot) {
    Desktop.Folders = {BuiltPictures()};
    TMainForm form(Desktop);
    // The cast is unchecked and relies on the form loading its pictures as TQtBitmap. A null
    // result stays null through it, so the assertions below still catch a missing picture.
    auto* texture = static_cast<const TQtBitmap*>(UsableBitmap(BoardTexture));
    auto* black = static_cast<const TQtBitmap*>(UsableBitmap(BlackStone));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(black, nullptr);
    EXPECT_TRUE(texture->Native());
    EXPECT_FALSE(texture->Transparent());
    EXPECT_TRUE(black->Transparent());
    EXPECT_EQ(black->Width(), 256);
    // The bottom left corner lies outside the round stone and must be fully transparent, while the
    // centre must be fully opaque. Scaling to 256 keeps the picture's own size, so these are its
    // own pixels.
    EXPECT_EQ(qAlpha(black->Scaled(256, 256).pixel(0, 255)), 0);
    EXPECT_EQ(qAlpha(black->Scaled(256, 256).pixel(128, 128)), 255);
}

// The menu bar, the marks over the board, turning by hand, hints, picture export, the
// device pixel ratio and the settings kept between runs.

#include "WindowFixture.h"

#include "flat/URect.h"
#include "solid/USphere.h"
#include "window/UBoardInput.h"
#include "window/UExport.h"
#include "window/UMenu.h"
#include "window/UOpponent.h"

#include <QAction>
#include <QMenuBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {
// Adds mouse and wheel input sent straight to the board image, and two ways to read it: OnScreen()
// with the marks, Picture() without them. Comparing the two shows whether a mark is drawn.
class ComfortsTest : public WindowTest {
protected:
    TMainMenu& Menu() { return *Form->Menu; }
    TBoardInput& Input() { return *Form->Input; }
    // Gives picture coordinates. They serve as mouse positions only while the picture has the
    // widget's size; at pixel ratio 2 they must be halved.
    QPoint Pixel(int Point) const {
        const TBoardPoint& p = Form->Session.Board->Points[static_cast<std::size_t>(Point)];
        return {p.ScreenX, p.ScreenY};
    }
    // The image as the screen shows it: the picture with the marks over it.
    QImage OnScreen() {
        // Same format as Picture(), so that the two can be compared pixel by pixel.
        return Form->boardImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage Picture() { return Form->boardImage->Picture().convertToFormat(QImage::Format_RGB32); }
    void MoveMouse(QPoint At, Qt::MouseButtons Buttons = Qt::NoButton) {
        // A move is caused by no button, hence NoButton first; the buttons held down go in
        // Buttons, and that is how a drag differs from plain hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(At), Form->boardImage->mapToGlobal(QPointF(At)),
                         Qt::NoButton, Buttons, Qt::NoModifier);
        QApplication::sendEvent(Form->boardImage, &move);
    }
    // Press at From, move in steps of a few pixels to To, release there.
    void DragMouse(QPoint From, QPoint To) {
        QTest::mousePress(Form->boardImage, Qt::LeftButton, Qt::NoModifier, From);
        constexpr int Steps = 12;
        // Multiplying before dividing keeps rounding from adding up, and step 12 lands exactly on
        // To. A drag by (300, 120) goes in steps of (25, 10).
        for (int i = 1; i <= Steps; ++i)
            MoveMouse(From + (To - From) * i / Steps, Qt::LeftButton);
        QTest::mouseRelease(Form->boardImage, Qt::LeftButton, Qt::NoModifier, To);
    }
    void Wheel(int Notches, Qt::KeyboardModifiers Modifiers) {
        const QPointF at(Form->boardImage->width() / 2.0, Form->boardImage->height() / 2.0);
        // Qt counts 120 units for one notch of a common wheel; a positive value turns it away from
        // the user.
        QWheelEvent wheel(at, Form->boardImage->mapToGlobal(at), QPoint(), QPoint(0, 120 * Notches),
                          Qt::NoButton, Modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Form->boardImage, &wheel);
    }
    // A window the keyboard reaches, for the shortcuts.
    void Activate() {
        Form->show();
        Form->activateWindow();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    // Tests read the board right after this call, so the new size has to take effect within
    // setText.
    void SetSize(const char* Width) { Form->WidthEdit->setText(Width); }
    void SetUp() override {
        // Runs first because Form is used from the next statement on and is not made here.
        WindowTest::SetUp();
        // Shown and laid out, so that the picture has the image's size.
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // Equal sizes mean a pixel ratio of 1, which the tests need to use Pixel() as a mouse
        // position.
        ASSERT_EQ(Form->boardImage->Picture().size(), Form->boardImage->size());
    }
};

// Counts the pixels where two pictures of one size differ.
int Differences(const QImage& A, const QImage& B) {
    // EXPECT, as ASSERT needs a function that returns void. The loops therefore go on after a
    // mismatch and stop at the smaller size, so no pixel outside either picture is read.
    EXPECT_EQ(A.size(), B.size());
    int count = 0;
    for (int y = 0; y < std::min(A.height(), B.height()); ++y)
        for (int x = 0; x < std::min(A.width(), B.width()); ++x)
            count += A.pixel(x, y) != B.pixel(x, y) ? 1 : 0;
    return count;
}
} // namespace

// Menu and shortcuts

TEST_F(ComfortsTest, MenuBarSitsAboveTheFormWhoseControlsKeepTheirBounds) {
    ASSERT_NE(Form->Menu->Bar, nullptr);
    QStringList titles;
    for (QAction* menu : Menu().Bar->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Game"}));
    Form->show();
    ResizeOuter(1259, 1000);
    // The bar takes its height from the top of the form and Client starts right below it. The
    // button keeps its place (10, 10) within Client, so in form coordinates only y grows, by
    // MenuHeight().
    EXPECT_EQ(Form->Client->geometry().top(), Form->MenuHeight());
    EXPECT_GT(Form->MenuHeight(), 0);
    EXPECT_EQ(Form->ExitButton->parentWidget(), Form->Client);
    EXPECT_EQ(Form->ExitButton->mapTo(Form.get(), QPoint(0, 0)),
              QPoint(10, 10 + Form->MenuHeight()));
}

TEST_F(ComfortsTest, EditItemsAndBoardKeysStepThroughTheGame) {
    // Three moves, so Current starts at 3.
    for (int p : {0, 40, 80})
        ClickPoint(p);
    Menu().UndoAction->trigger();
    EXPECT_EQ(Form->Session.Board->Current, 2);
    Menu().RedoAction->trigger();
    EXPECT_EQ(Form->Session.Board->Current, 3);
    struct Case {
        int Key;
        int Current;
    };
    // The cases build on each other: from 3 Left gives 2 and 1, Right 2, Home 0, End 3 and Home 0
    // again.
    for (const Case c : {Case{Qt::Key_Left, 2}, Case{Qt::Key_Left, 1}, Case{Qt::Key_Right, 2},
                         Case{Qt::Key_Home, 0}, Case{Qt::Key_End, 3}, Case{Qt::Key_Home, 0}}) {
        QTest::keyClick(Form->boardImage, static_cast<Qt::Key>(c.Key));
        EXPECT_EQ(Form->Session.Board->Current, c.Current) << c.Key;
    }
    // Home stays on this board; Undo at the first position would return to the last one.
    EXPECT_EQ(Form->Session.Board->RedoLimit, 3);
}

TEST_F(ComfortsTest, ShortcutsDoWhatTheirButtonsDo) {
    // Qt delivers shortcuts only to an active window.
    Activate();
    Form->boardImage->setFocus(); // a field with the focus keeps Ctrl+Z for itself
    ClickPoint(0);
    ClickPoint(40);
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Session.Board->Current, 1);
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->Session.Board->Current, 2);
    QTest::keyClick(Form.get(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Form->KindGroup->ItemIndex(), KindTorus);
    // The board itself has changed, not just the choice in the group.
    EXPECT_NE(LatticeOf(*Form->Session.Board), nullptr);
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Desktop.DialogKinds.size(), 1u);
    EXPECT_EQ(Desktop.DialogKinds[0], "save");
    // The title shows that this is the picture export and not the saving of the game.
    EXPECT_EQ(Desktop.DialogsShown[0].Title, "Save board image as ...");
    QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Desktop.DialogKinds.size(), 2u);
    EXPECT_EQ(Desktop.DialogKinds[1], "open");
    QTest::keyClick(Form.get(), Qt::Key_Q, Qt::ControlModifier);
    // Desktop counts requests to end the program, so the test goes on and Escape raises the count
    // to 2.
    EXPECT_EQ(Desktop.Terminations, 1);
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_EQ(Desktop.Terminations, 2);
}

TEST_F(ComfortsTest, ViewItemsAndCheckBoxesTickEachOther) {
    for (auto [check, action] : {std::pair{Form->BitmapCheck, Menu().BitmapsAction},
                                 std::pair{Form->NumberCheck, Menu().NumbersAction},
                                 std::pair{Form->MonoCheck, Menu().OneColourAction}}) {
        SCOPED_TRACE(check->text().toStdString());
        const bool was = check->isChecked();
        EXPECT_EQ(action->isChecked(), was);
        // Tested both ways: the menu item flips the check box, then a click on the check box flips
        // the item back. Each pair ends as it began.
        action->trigger();
        EXPECT_EQ(check->isChecked(), !was);
        check->click();
        EXPECT_EQ(action->isChecked(), was);
    }
    // Numbers are off at the start, so this turns them on; switching them off below must then
    // change the picture at once.
    Menu().NumbersAction->trigger();
    ClickPoint(0);
    const QImage numbered = Picture();
    Form->NumberCheck->setChecked(false);
    EXPECT_NE(Picture(), numbered);
}

TEST_F(ComfortsTest, GameItemsChooseTheGeometryAndEveryOneSaves) {
    for (int kind = 0; kind < KindCount; ++kind) {
        Menu().KindActions[static_cast<std::size_t>(kind)]->trigger();
        EXPECT_EQ(Form->KindGroup->ItemIndex(), kind);
        EXPECT_TRUE(Menu().SaveAction->isEnabled()) << kind;
        EXPECT_TRUE(Shown(Form->SaveButton)) << kind;
    }
    // The other direction: a geometry chosen outside the menu must tick its menu item.
    ChooseKind(KindCylinder);
    EXPECT_TRUE(Menu().KindActions[KindCylinder]->isChecked());
    EXPECT_NE(Form->windowTitle().indexOf("joined"), -1);
}

TEST_F(ComfortsTest, SaveWritesTheChosenFileAgainWithoutAsking) {
    QTemporaryDir folder;
    const QString name = folder.filePath("game.sgf");
    // One answer for one dialog. The second save has to reuse the name, so the count of dialogs
    // stays at 1.
    Desktop.FileAnswers.push_back(name);
    ClickPoint(0);
    Menu().SaveAction->trigger(); // nothing chosen yet: it asks
    ASSERT_EQ(Desktop.DialogsShown.size(), 1u);
    const qint64 first = QFileInfo(name).size();
    ASSERT_GT(first, 0);
    ClickPoint(40);
    Menu().SaveAction->trigger();
    EXPECT_EQ(Desktop.DialogsShown.size(), 1u);
    // The second save holds one move more, so a longer file shows that it was really written
    // again.
    EXPECT_GT(QFileInfo(name).size(), first);
}

// Turning and shifting by hand

TEST_F(ComfortsTest, DragTurnsASolidBoardAndNeverPlays) {
    ChooseKind(KindFaceCube);
    // A copy, kept to compare after the drag. The cast is not checked at run time: it holds only
    // as long as the board of this kind is a TSphere.
    const auto before = static_cast<TSphere&>(*Form->Session.Board).ViewMatrix;
    const QPoint centre(Form->boardImage->width() / 2, Form->boardImage->height() / 2);
    // The point under the middle of the image. After the drag its new place tells which way the
    // surface turned.
    const std::int32_t front = Form->Session.Board->NearestPoint(*Form->boardImage, centre.x(), centre.y());
    DragMouse(centre, centre + QPoint(300, 120));
    // The press and release at the ends of the drag must not count as a click that plays.
    EXPECT_EQ(Form->Session.Board->Current, 0);
    // The surface went with the hand: right and down.
    EXPECT_GT(Pixel(front).x(), centre.x() + 50);
    EXPECT_GT(Pixel(front).y(), centre.y() + 20);
    // The bars rest at 5000, and a drag to the right and down lowers both.
    EXPECT_LT(Form->HorizontalScroll->value(), 5000);
    EXPECT_LT(Form->VerticalScroll->value(), 5000);
    EXPECT_NE(static_cast<TSphere&>(*Form->Session.Board).ViewMatrix, before);
}

TEST_F(ComfortsTest, DragShiftsAJoinedBoardUnderTheHand) {
    ChooseKind(KindTorus);
    SetSize("9");
    const int spacing = Form->Session.Board->Spacing;
    const QPoint from = Pixel(30);
    // Three and a quarter steps right, two and a quarter up. With a spacing of 40 that is (130,
    // -90); the board shifts by whole steps, (120, -80), and the 10 pixels left over are less than
    // half a step, so point 30 is still the nearest to the hand.
    const QPoint to = from + QPoint(3 * spacing + spacing / 4, -2 * spacing - spacing / 4);
    DragMouse(from, to);
    EXPECT_EQ(Form->Session.Board->Current, 0);
    EXPECT_EQ(Form->Session.Board->NearestPoint(*Form->boardImage, to.x(), to.y()), 30);
    // A normal board has no view to shift; the drag does nothing at all.
    ChooseKind(KindNormal);
    const QImage before = Picture();
    DragMouse(Pixel(30), Pixel(30) + QPoint(200, 0));
    EXPECT_EQ(Form->Session.Board->Current, 0);
    EXPECT_EQ(Picture(), before);
}

// A drag of a step and three quarters moves one step; half a step more in a new drag moves none.
TEST_F(ComfortsTest, EachDragStartsAfresh) {
    ChooseKind(KindTorus);
    SetSize("9");
    const int spacing = Form->Session.Board->Spacing;
    const QPoint from = Pixel(30);
    // With a spacing of 40 this is 70 pixels: one step, and 30 left over. The next drag is 20.
    // Were the rest carried over, 30 + 20 would make a second step and the bar would move again.
    DragMouse(from, from + QPoint(spacing + 3 * spacing / 4, 0));
    const int moved = Form->HorizontalScroll->value();
    EXPECT_NE(moved, 5000);
    DragMouse(from, from + QPoint(spacing / 2, 0));
    EXPECT_EQ(Form->HorizontalScroll->value(), moved);
}

TEST_F(ComfortsTest, PressAndReleaseStillPlaysEvenWithATremble) {
    // The mouse moves by one pixel with the button held, which must still count as a click and not
    // as a drag.
    QTest::mousePress(Form->boardImage, Qt::LeftButton, Qt::NoModifier, Pixel(0));
    MoveMouse(Pixel(0) + QPoint(1, 1), Qt::LeftButton);
    QTest::mouseRelease(Form->boardImage, Qt::LeftButton, Qt::NoModifier, Pixel(0) + QPoint(1, 1));
    EXPECT_EQ(Form->Session.Board->Current, 1);
    EXPECT_EQ(Form->Session.Board->Position().Colours[0], TStone::Black);
}

TEST_F(ComfortsTest, WheelAndControlArrowsStepTheShownBars) {
    ChooseKind(KindEdgeCube);
    // Turning away from the user lowers the bar, one per notch: 5000 - 2 = 4998. With Shift the
    // horizontal bar moves instead, and -1 notch raises it to 5001.
    Wheel(2, Qt::NoModifier);
    EXPECT_EQ(Form->VerticalScroll->value(), 4998);
    Wheel(-1, Qt::ShiftModifier);
    EXPECT_EQ(Form->HorizontalScroll->value(), 5001);
    QTest::keyClick(Form->boardImage, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Form->HorizontalScroll->value(), 5000);
    // Down raises the vertical bar, from 4998 to 4999, just as Left lowered the horizontal one.
    QTest::keyClick(Form->boardImage, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Form->VerticalScroll->value(), 4999);
    EXPECT_EQ(Form->Session.Board->Current, 0);
    // The cylinder has only the horizontal bar: the wheel turns it either way.
    ChooseKind(KindCylinder);
    Wheel(1, Qt::NoModifier);
    EXPECT_EQ(Form->HorizontalScroll->value(), 4999);
    // The vertical bar stood at 4999 on the cube, so choosing a new geometry has to put the bars
    // back to 5000.
    EXPECT_EQ(Form->VerticalScroll->value(), 5000);
}

// Marks

TEST_F(ComfortsTest, LastMoveMarkComesWithAMoveAndGoesWithItsSwitch) {
    MoveMouse(QPoint(-5, -5)); // no stone under the mouse
    EXPECT_EQ(Differences(OnScreen(), Picture()), 0);
    ClickPoint(0);
    ClickPoint(100);
    // Switches off the stone under the mouse, so that a difference from the plain picture can come
    // only from the last move's ring.
    Input().Overlay.Marks.NextStone = false;
    const QImage marked = OnScreen();
    EXPECT_GT(Differences(marked, Picture()), 0);
    // The ring is on the last stone only: the first stone looks as Draw made it.
    const QRect first = StoneBox(*Form->Session.Board, 0);
    EXPECT_EQ(marked.copy(first), Picture().copy(first));
    EXPECT_EQ(LastMovePoint(*Form->Session.Board), 100);
    // The first trigger takes the ring away, the second brings it back for the undo steps below.
    Menu().LastMoveAction->trigger();
    EXPECT_EQ(Differences(OnScreen(), Picture()), 0);
    Menu().LastMoveAction->trigger();
    Form->UndoButtonClick();
    // The mark follows the position shown, not the last move ever played: 100, then 0, then -1
    // with no move left.
    EXPECT_EQ(LastMovePoint(*Form->Session.Board), 0);
    Form->UndoButtonClick();
    EXPECT_EQ(LastMovePoint(*Form->Session.Board), -1);
    EXPECT_EQ(Differences(OnScreen(), Picture()), 0);
}

TEST_F(ComfortsTest, NextStoneShowsOnlyWhereAClickWouldPlay) {
    // Without the ring, a difference between screen and picture can only be the stone under the
    // mouse.
    Menu().LastMoveAction->setChecked(false);
    MoveMouse(Pixel(50));
    EXPECT_EQ(Input().NextStonePoint(), 50);
    EXPECT_GT(Differences(OnScreen(), Picture()), 0);
    // Played: the point is taken and the stone under the mouse is gone.
    ClickPoint(50);
    MoveMouse(Pixel(50));
    EXPECT_EQ(Input().NextStonePoint(), -1);
    EXPECT_EQ(Differences(OnScreen(), Picture()), 0);
    MoveMouse(Pixel(51));
    EXPECT_EQ(Input().NextStonePoint(), 51);
    // Mouse moves sent by hand never make Qt report that the pointer has left, so the event is
    // sent too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Form->boardImage, &leave);
    EXPECT_EQ(Input().NextStonePoint(), -1);
    EXPECT_EQ(Differences(OnScreen(), Picture()), 0);
    // Kill mode plays no stone.
    MoveMouse(Pixel(60));
    Form->PlayerGroup->SetItemIndex(2);
    // No mouse move comes in between: the answer has to follow the chosen mode at once.
    EXPECT_EQ(Input().NextStonePoint(), -1);
}

TEST_F(ComfortsTest, CoordinatesAreWrittenOnRectangularBoardsOnly) {
    struct Case {
        // Letters skip I, so column 8 is H and 9 is J. The 25 letters left reach Z at column 25; a
        // board with 26 or more columns uses numbers throughout, so column 3 of 40 is "3".
        int Column, Columns;
        const char* Name;
    };
    for (const Case c : {Case{1, 19, "A"}, Case{8, 19, "H"}, Case{9, 19, "J"}, Case{19, 19, "T"},
                         Case{25, 25, "Z"}, Case{26, 26, "26"}, Case{3, 40, "3"}})
        EXPECT_EQ(ColumnName(c.Column, c.Columns), c.Name) << c.Column << " of " << c.Columns;
    // Rows are numbered from the bottom: the first of 19 is 19 - 1 + 1 = 19, the last is 1.
    EXPECT_EQ(RowName(1, 19), "19");
    EXPECT_EQ(RowName(19, 19), "1");
    EXPECT_FALSE(Menu().CoordinatesAction->isChecked());
    // With no move played and the mouse outside the image, coordinates are the only marks that can
    // appear.
    MoveMouse(QPoint(-5, -5));
    Menu().CoordinatesAction->trigger();
    EXPECT_GT(Differences(OnScreen(), Picture()), 0);
    // The menu item stays ticked; the kind of board alone keeps the coordinates away.
    ChooseKind(KindOctagon);
    EXPECT_EQ(Differences(OnScreen(), Picture()), 0);
    ChooseKind(KindSphere);
    EXPECT_EQ(Differences(OnScreen(), Picture()), 0);
}

// Hints

TEST_F(ComfortsTest, ScoreLabelsSayWhatTheyCount) {
    for (QLabel* label : {Form->BlackTerritoryLabel, Form->WhiteTerritoryLabel,
                          Form->BlackCaptiveLabel, Form->WhiteCaptiveLabel, Form->DifferenceLabel})
        EXPECT_FALSE(label->toolTip().isEmpty());
    // The label is named after the player who captured, so Black's counts white stones.
    EXPECT_NE(Form->BlackCaptiveLabel->toolTip().indexOf("white stones"), -1);
    EXPECT_NE(Form->WhiteTerritoryLabel->toolTip().indexOf("White"), -1);
}

TEST_F(ComfortsTest, RefusedClickSaysWhyForAWhile) {
    SetSize("5");
    // Shortened so that the test need not wait long; it is set before the first refused click.
    Input().HintMilliseconds = 60;
    // Ko on a 5 x 5 board: index (column - 1) * 5 + row - 1.
    const auto at = [](int C, int R) { return (C - 1) * 5 + R - 1; };
    // Black and White alternate. Black surrounds (2, 2) from three sides and White (3, 2) from
    // three; (5, 5) is a black move elsewhere, and White then fills (2, 2), whose last free
    // neighbour is (3, 2).
    for (auto [c, r] : {std::pair{2, 1}, {3, 1}, {1, 2}, {4, 2}, {2, 3}, {3, 3}, {5, 5}, {2, 2}})
        ClickPoint(at(c, r));
    ClickPoint(at(3, 2)); // Black takes the ko
    ASSERT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(at(2, 2))], TStone::Empty);
    struct Case {
        int Point;
        const char* Hint;
    };
    // White is to move in both cases, as a refused click does not pass the turn. Taking back at
    // (2, 2) would repeat the position, and (3, 1) holds White's own stone.
    for (const Case c : {Case{at(2, 2), "Ko: play elsewhere first"}, Case{at(3, 1), "Occupied"}}) {
        const int before = Form->Session.Board->Current;
        ClickPoint(c.Point);
        EXPECT_EQ(Form->Session.Board->Current, before);
        EXPECT_EQ(Input().Overlay.Hint, c.Hint);
    }
    EXPECT_GT(Differences(OnScreen(), Picture()), 0);
    // Well over the 60 milliseconds set above, and qWait runs the event loop, without which no
    // timer could clear the hint.
    QTest::qWait(200);
    EXPECT_TRUE(Input().Overlay.Hint.isEmpty());
    // A legal click shows nothing.
    ClickPoint(at(5, 1));
    EXPECT_TRUE(Input().Overlay.Hint.isEmpty());
    EXPECT_EQ(TBoardInput::RefusalText(TRefusal::Suicide), "Suicide is not allowed");
}

TEST_F(ComfortsTest, SuicideClickSaysSo) {
    SetSize("5");
    // Index 1 is column 1, row 2 and index 5 is column 2, row 1: the only neighbours of the
    // corner. Black's last stone, at 22, only hands the move to White.
    for (int p : {1, 24, 5, 23, 22})
        ClickPoint(p); // black stones around the corner point 0, white far away
    ClickPoint(0);     // White to move
    EXPECT_EQ(Input().Overlay.Hint, "Suicide is not allowed");
    // A white stone there would have no free neighbour and take nothing, so the corner stays
    // empty.
    EXPECT_EQ(Form->Session.Board->Position().Colours[0], TStone::Empty);
}

// Export

TEST_F(ComfortsTest, ExportWritesAPngOfTheImageSizeAndAnSvgQtReads) {
    QTemporaryDir folder;
    ClickPoint(0);
    const QString png = folder.filePath("board.png"), svg = folder.filePath("board.svg");
    // The answers are used in order, one for each export, and the ending of the name chooses the
    // format.
    Desktop.FileAnswers = {png, svg};
    Menu().ExportAction->trigger();
    Menu().ExportAction->trigger();
    EXPECT_TRUE(Desktop.Messages.isEmpty()) << Desktop.Messages.join(" ").toStdString();
    const QImage written(png);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), Form->boardImage->Picture().size());
    // The last move's ring is in the picture, the stone under the mouse is not.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              MarkedPicture(Picture(), *Form->Session.Board, Input().Overlay.Marks));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // One unit of the drawing is one pixel of the picture, which lets the two be compared at the
    // same size below.
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), Form->boardImage->Picture().size()));
    // The drawing is the board: rendered at its size it looks much like the picture.
    QImage rendered(Form->boardImage->Picture().size(), QImage::Format_RGB32);
    QPainter painter(&rendered);
    // A new QImage has undefined pixels, so the drawing has to cover the whole area, background
    // included, to pass the comparison.
    renderer.render(&painter);
    painter.end();
    // Smoothed edges and the ring may differ, but fewer than a tenth of the pixels: for a picture
    // of 600 x 500 that is under 30000.
    EXPECT_LT(Differences(rendered, Picture()), rendered.width() * rendered.height() / 10);
    // The image is laid out as before the export: clicks still find their points.
    ClickPoint(40);
    EXPECT_EQ(Form->Session.Board->Position().Colours[40], TStone::White);
}

TEST_F(ComfortsTest, ExportToAnUnwritablePlaceSaysSo) {
    // The folder does not exist, so writing fails. Both formats are tried, and each failure has to
    // give one message of its own.
    Desktop.FileAnswers = {QString("/nonexistent/folder/board.png")};
    Menu().ExportAction->trigger();
    EXPECT_EQ(Desktop.Messages.size(), 1);
    Desktop.FileAnswers = {QString("/nonexistent/folder/board.svg")};
    Menu().ExportAction->trigger();
    EXPECT_EQ(Desktop.Messages.size(), 2);
}

// Screens and sizes

TEST_F(ComfortsTest, PixelRatioTwoDrawsTwiceThePixelsAndClicksFindTheirPoints) {
    ChooseKind(KindNormal);
    // So many columns make the spacing small, which keeps lines at their least width of 1 at
    // either ratio.
    SetSize("100");
    const int spacing = Form->Session.Board->Spacing;
    EXPECT_EQ(Form->Session.Board->LineWidth(), 1);
    Form->boardImage->SetPixelRatio(2);
    // Setting the ratio comes first; the picture and the points on it are checked after this
    // redraw.
    Form->Redraw();
    EXPECT_EQ(Form->boardImage->Picture().size(), Form->boardImage->size() * 2);
    // Whole pixels allow a difference of one: 7.6 cut to 7 doubles to 14, while 15.2 is cut to 15.
    EXPECT_NEAR(Form->Session.Board->Spacing, 2 * spacing, 1);
    EXPECT_EQ(Form->Session.Board->LineWidth(), 1); // one device pixel
    // Points are in device pixels and mouse events in widget pixels, so the position is halved.
    // The division may drop half a pixel, which the search for the nearest point has to bear.
    const TBoardPoint p = Form->Session.Board->Points[777];
    QTest::mouseClick(Form->boardImage, Qt::LeftButton, Qt::NoModifier,
                      QPoint(p.ScreenX / 2, p.ScreenY / 2));
    EXPECT_EQ(Form->Session.Board->Position().Colours[777], TStone::Black);
    // The screen shows the picture at the widget's size.
    const QImage shown = Form->boardImage->grab().toImage();
    EXPECT_EQ(shown.size(), Form->boardImage->size());
}

TEST_F(ComfortsTest, SmallestWindowKeepsTheControlsApart) {
    Form->show();
    const QSize smallest = Form->SmallestSize();
    // windowHandle() is null until the window has been created, so the form must be shown before
    // this.
    EXPECT_EQ(Form->windowHandle()->minimumSize(), smallest);
    for (int kind : {KindNormal, KindOctagon, KindFaceCube, KindSphere}) {
        ChooseKind(kind);
        // SmallestSize() equals the minimum of the whole window, menu bar included; ResizeOuter is
        // given the height without the bar.
        ResizeOuter(smallest.width(), smallest.height() - Form->MenuHeight());
        for (QWidget* a : Form->Controls)
            for (QWidget* b : Form->Controls) {
                // The two scroll bars cross by design.
                const bool bars = (a == Form->HorizontalScroll && b == Form->VerticalScroll) ||
                                  (b == Form->HorizontalScroll && a == Form->VerticalScroll);
                // Hidden controls are skipped because they may overlap shown ones without harm.
                // Each pair comes up twice, once in either order, so the exception for the bars
                // names both orders.
                if (a == b || bars || !Shown(a) || !Shown(b))
                    continue;
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << kind << ": " << a->metaObject()->className() << " "
                    << b->metaObject()->className();
            }
        EXPECT_GT(Form->boardImage->width(), 100);
    }
}

// Settings

TEST_F(ComfortsTest, SettingsSurviveARestartOfTheForm) {
    QTemporaryDir folder;
    Desktop.SettingsFile = folder.filePath("settings.ini");
    // The form made in SetUp started without this settings file, so it is replaced. It goes before
    // the globals are reset, and the new one is built after that.
    Form.reset();
    ForgetGlobals();
    Form = std::make_unique<TMainForm>(Desktop);
    EXPECT_TRUE(Menu().LastMoveAction->isChecked()); // the defaults, with nothing kept yet
    EXPECT_FALSE(Menu().CoordinatesAction->isChecked());
    EXPECT_FALSE(Menu().PonderAction->isChecked());
    // Leaves a maximised or full screen state first, so that the size set next is the window's
    // normal one.
    Form->setWindowState(Qt::WindowNoState);
    Form->setGeometry(40, 50, 900, 700);
    // Numbers, last move, coordinates and pondering are set against their defaults, so a form that
    // merely started afresh would fail the checks below.
    Form->NumberCheck->setChecked(true);
    Form->MonoCheck->setChecked(true);
    Form->BitmapCheck->setChecked(false);
    Menu().LastMoveAction->setChecked(false);
    Menu().CoordinatesAction->setChecked(true);
    Menu().PonderAction->setChecked(true);
    const QString game = folder.filePath("game.sgf");
    Desktop.FileAnswers = {game};
    // Saving a game is what gives the dialogs a folder to remember.
    Form->SaveButtonClick();
    // Destroying the form ends the first run; whatever the next form finds must be in the file by
    // now.
    Form.reset();
    ForgetGlobals();

    Form = std::make_unique<TMainForm>(Desktop);
    EXPECT_TRUE(Form->NumberCheck->isChecked());
    EXPECT_TRUE(Form->MonoCheck->isChecked());
    EXPECT_FALSE(Form->BitmapCheck->isChecked());
    EXPECT_FALSE(Menu().LastMoveAction->isChecked());
    // The tick in the menu is not enough: the overlay that draws the marks must have the value
    // too. NextStone was not touched and keeps its default.
    EXPECT_FALSE(Input().Overlay.Marks.LastMove);
    EXPECT_TRUE(Input().Overlay.Marks.Coordinates);
    EXPECT_TRUE(Input().Overlay.Marks.NextStone);
    EXPECT_TRUE(Menu().PonderAction->isChecked());
    // The option has to reach the opponent's game, not only its menu item.
    EXPECT_TRUE(Form->Opponent->Game.Ponders());
    // Only the size is compared, since the window system may place a window elsewhere than asked.
    EXPECT_EQ(Form->geometry().size(), QSize(900, 700));
    // Both dialogs start in the folder of the last game, though only the save dialog was used.
    EXPECT_EQ(Form->LoadDialog.InitialDirectory, QFileInfo(game).absolutePath());
    EXPECT_EQ(Form->SaveDialog.InitialDirectory, QFileInfo(game).absolutePath());
    // The board's picture follows the options it came back with.
    EXPECT_TRUE(Form->Session.Board->UseBitmaps == false);
}

TEST_F(ComfortsTest, WithoutSettingsNothingIsKept) {
    // Changed from its default while no settings file is named in this test, so the next form must
    // start with the box unticked.
    Form->NumberCheck->setChecked(true);
    Form.reset();
    ForgetGlobals();
    Form = std::make_unique<TMainForm>(Desktop);
    EXPECT_FALSE(Form->NumberCheck->isChecked());
}

TEST_F(ComfortsTest, TheHandFindsNoBoardAfterExit) {
    MoveMouse(Pixel(20));
    // A point is under the mouse before the exit, so a value kept from then would show in the
    // check for -1 at the end.
    ASSERT_EQ(Input().NextStonePoint(), 20);
    // From here on the session has no board, so mouse, wheel, key and paint handling must each
    // cope with a null pointer.
    Form->ExitButtonClick();
    MoveMouse(QPoint(30, 30));
    DragMouse(QPoint(30, 30), QPoint(200, 100));
    Wheel(1, Qt::NoModifier);
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(Form->boardImage, static_cast<Qt::Key>(key));
    // repaint() paints at once, where update() would only ask for it, so drawing the marks without
    // a board happens within the test.
    Form->boardImage->repaint();
    EXPECT_EQ(Input().NextStonePoint(), -1);
    EXPECT_EQ(Form->Session.Board, nullptr);
}

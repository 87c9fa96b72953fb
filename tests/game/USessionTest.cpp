/*
 * Drives a TSession as the window would: it builds boards of every kind, plays by clicks or
 * directly on the board, and checks undo, scores, scrolling, loading and the recovery file. The
 * fixture holds one session, an image to draw on and a scratch folder. A session has two board
 * slots, Board and PreviousBoard, and many tests turn on which board moves between them and when.
 * The recovery tests set RecoveryFolder before anything is written, write from one session, end
 * it, and then let a second session restore from the same folder.
 */
#include "game/USession.h"

#include "flat/URect.h"
#include "records/USGF.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A session with a started board of Kind, as the window has after a choice.
class SessionTest : public ::testing::Test {
protected:
    // A failed assertion here leaves only this helper, not the test that called it, so StartBoard
    // is skipped but the test goes on.
    void Make(TKind Kind, const TBoardSize& Size) {
        ASSERT_TRUE(Session.MakeBoard(Kind, Size));
        Session.StartBoard(TStone::Black);
    }
    // Plays at a point as a click on it does.
    bool PlayAt(std::int32_t Point) {
        // The draw comes first because the click is aimed at ScreenX and ScreenY, which are read
        // from the board's points after it.
        Session.Board->Draw(Image, false, false, false);
        const TBoardPoint& p = Session.Board->Points[static_cast<std::size_t>(Point)];
        return Session.Click(Image, p.ScreenX, p.ScreenY, true);
    }
    // Binary mode keeps the bytes as given, so a text with \r\n reaches the loader unchanged. The
    // stream is a temporary, closed at the end of its statement, so the file is complete before
    // its path is returned.
    fs::path File(const std::string& Name, const std::string& Text) {
        const fs::path file = Folder / Name;
        std::ofstream(file, std::ios::binary) << Text;
        return file;
    }
    // Runs after each test, also when a fatal assertion ended it early.
    void TearDown() override { fs::remove_all(Folder); }

    // GoogleTest makes a new fixture object for each test, so no board or setting passes from one
    // test to the next.
    TSession Session;
    TNullImage Image{800, 800};
    // The process id keeps test processes that run at the same time in separate folders. Tests
    // within one process run in turn and use the same name again after TearDown has removed it.
    fs::path Folder = [] {
        const fs::path f =
            fs::temp_directory_path() / ("veltane-session-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
};

TEST_F(SessionTest, EveryKindIsBuiltThroughTheTableAndKnowsItsSize) {
    const TBoardSize size{7, 5, 3, 2};
    // The octagon loses a triangle of 1 + 2 points at each corner; the cubes have 6 faces of
    // 3 x 3 points, shared along the edges and corners on the Edge Cube.
    const std::array<std::int32_t, KindCount> points = {35, 35, 35, 35, 35, 25, 37, 54, 26, 60};
    for (int k = 0; k < KindCount; ++k) {
        const auto kind = static_cast<TKind>(k);
        SCOPED_TRACE(GeometryOf(kind).Name);
        Make(kind, size);
        EXPECT_EQ(Session.Board->PointCount, points[static_cast<std::size_t>(k)]);
        TKind found{};
        TBoardSize built;
        // KindOfBoard works from the board alone, so kind and size must be recoverable from what
        // was built.
        ASSERT_TRUE(KindOfBoard(*Session.Board, found, built));
        EXPECT_EQ(found, kind);
        // The size read back is only required to be valid, not equal to the one asked for, since a
        // shape does not use all four fields.
        EXPECT_TRUE(ValidSize(found, built));
        TKind named{};
        ASSERT_TRUE(KindOfName(GeometryOf(kind).Name, named));
        EXPECT_EQ(named, kind);
    }
}

// ReadFields looks only at the fields its kind shows, so a 0 in an unused field is no failure.
TEST_F(SessionTest, FieldsAreReadInOrderUntilOneIsOutOfRange) {
    struct Case {
        TKind Kind;
        // In the order width, height, size, cut.
        TFieldValues Values;
        // The field that was refused, or -1 when all of them were accepted.
        int Failed;
    };
    // The pairs sit on both sides of a limit. For width 19 the largest cut is (19 - 1) / 2 = 9, so
    // 9 passes and 10 fails. For width 2 it is 1 / 2 = 0 in whole numbers, so a cut of 1 fails. A
    // cube size of 40 passes and 41 fails.
    const Case cases[] = {
        {KindNormal, {19, 19, 0, 0}, -1},   // size and cut are not shown
        {KindNormal, {1, 19, 6, 5}, FieldWidth},
        {KindNormal, {19, 101, 6, 5}, FieldHeight},
        {KindDiamond, {100, 0, 0, 0}, -1},  // only the width
        {KindOctagon, {19, 0, 6, 9}, -1},   // cut up to (19 - 1) / 2
        {KindOctagon, {19, 0, 6, 10}, FieldCut},
        {KindOctagon, {2, 0, 6, 1}, FieldCut}, // no cut fits width 2
        {KindFaceCube, {0, 0, 41, 0}, FieldSize},
        {KindEdgeCube, {0, 0, 40, 0}, -1},
        {KindSphere, {0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        const TFieldReading reading = ReadFields(c.Kind, c.Values);
        EXPECT_EQ(reading.Failed, c.Failed) << GeometryOf(c.Kind).Name << " " << c.Values[0];
        EXPECT_EQ(reading.Ok(), c.Failed < 0);
    }
}

// A text that is not made of ASCII digits alone gives 0, and so does a number too large for 32
// bits: 2147483647 is the largest value, and one more gives 0 instead of wrapping round.
TEST_F(SessionTest, FieldValueReadsPlainDigitsInEitherEncoding) {
    struct Case {
        // Both fields spell the same characters, so the two overloads must agree on each row.
        const char* Utf8;
        std::u16string Utf16;
        std::int32_t Value;
    };
    const Case cases[] = {
        {"19", u"19", 19},
        {"007", u"007", 7},
        {"", u"", 0},
        {" 9", u" 9", 0},
        {"+9", u"+9", 0},
        {"2147483647", u"2147483647", 2147483647},
        {"2147483648", u"2147483648", 0},
        {"\xd9\xa9", u"\u0669", 0}, // ARABIC-INDIC DIGIT NINE is not an ASCII digit
        {"\xef\xbc\x99", u"\uff19", 0}, // FULLWIDTH DIGIT NINE
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldValue(std::string_view(c.Utf8)), c.Value) << c.Utf8;
        EXPECT_EQ(FieldValue(std::u16string_view(c.Utf16)), c.Value) << c.Utf8;
    }
}

TEST_F(SessionTest, AnEmptyBoardNeverPushesAGameOut) {
    Make(KindNormal, {19, 19, 6, 5});
    ASSERT_TRUE(PlayAt(40));
    // Kept only to compare identity: the session owns the board, and an equal pointer shows that
    // it was neither rebuilt nor replaced.
    TBoard* game = Session.Board.get();
    // "25" typed over the selected width: a 2 x 2 board, then a 25 x 25 one.
    Make(KindNormal, {2, 2, 6, 5});
    // The board replaced here is the empty 2 x 2 one. If it moved into PreviousBoard like a played
    // board, it would drop the 19 x 19 game.
    Make(KindNormal, {25, 25, 6, 5});
    EXPECT_EQ(Session.PreviousBoard.get(), game);
    // The geometry walked with the arrow keys builds every board on the way.
    for (int k = KindCylinder; k < KindCount; ++k)
        Make(static_cast<TKind>(k), {5, 5, 3, 1});
    EXPECT_EQ(Session.PreviousBoard.get(), game);
    // The current board has no step to take back, so Undo swaps the two boards.
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Session.Board.get(), game);
    EXPECT_EQ(Session.Board->Current, 1);
}

TEST_F(SessionTest, BoardWithAnActionIsKeptAndTheOneBeforeReleased) {
    Make(KindNormal, {9, 9, 6, 5});
    ASSERT_TRUE(PlayAt(0));
    TBoard* first = Session.Board.get();
    Make(KindTorus, {9, 9, 6, 5});
    // With Empty to move, a click removes a stone instead of playing one. The refused click must
    // not count as an action, or the torus would be handled as a played board.
    Session.SetToMove(TStone::Empty);
    ASSERT_TRUE(PlayAt(0) == false); // kill mode on an empty point is refused
    ASSERT_TRUE(Session.Undo());     // swaps: the torus had no action and stays behind
    EXPECT_EQ(Session.Board.get(), first);
    // This Undo takes back the one stone on the first board. Only the next one finds nothing to
    // undo and swaps.
    Session.Undo();
    ASSERT_TRUE(Session.Undo()); // at the first position again: back to the torus
    // Leaves kill mode, so that the next click plays a stone and the torus has its first action.
    Session.SetToMove(TStone::Black);
    ASSERT_TRUE(PlayAt(3));
    TBoard* torus = Session.Board.get();
    Make(KindSphere, {9, 9, 6, 5});
    // The torus now has an action and takes the PreviousBoard slot, which the first board held
    // until then. The pointer in first must not be followed after this.
    EXPECT_EQ(Session.PreviousBoard.get(), torus);
}

TEST_F(SessionTest, UndoRedoWalkTheLineAndSwapAtTheFirstPosition) {
    Make(KindNormal, {9, 9, 6, 5});
    EXPECT_FALSE(Session.Undo()); // nothing before the first board
    for (std::int32_t p : {0, 10, 20})
        ASSERT_TRUE(PlayAt(p));
    ASSERT_TRUE(Session.Undo());
    ASSERT_TRUE(Session.Undo());
    // Three moves less two undone leave step 1. Black made that move, so White is next.
    EXPECT_EQ(Session.Board->Current, 1);
    EXPECT_EQ(Session.ToMove(), TStone::White);
    ASSERT_TRUE(Session.Redo());
    ASSERT_TRUE(Session.Redo());
    EXPECT_FALSE(Session.Redo());
    EXPECT_EQ(Session.Board->Current, 3);
    Session.Undo();
    // After one Undo the board stands at step 2 with step 3 still ahead. The new move becomes step
    // 3 in its place, so RedoLimit stays 3 and there is nothing left to redo.
    ASSERT_TRUE(PlayAt(30)); // a new move ends the redo line
    EXPECT_FALSE(Session.Redo());
    EXPECT_EQ(Session.Board->RedoLimit, 3);

    TBoard* nine = Session.Board.get();
    Make(KindNormal, {13, 13, 6, 5});
    ASSERT_TRUE(PlayAt(0));
    TBoard* thirteen = Session.Board.get();
    // The first Undo removes the only stone of the 13 x 13 board, and the second, at its first
    // position, swaps.
    Session.Undo();
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Session.Board.get(), nine);
    EXPECT_EQ(Session.Board->Current, 3); // where it was left
    // The swap is an exchange: the board that was left goes into the other slot and is not lost.
    EXPECT_EQ(Session.PreviousBoard.get(), thirteen);
}

TEST_F(SessionTest, ScoresCountTerritoryAndPrisoners) {
    Make(KindNormal, {19, 19, 6, 5});
    ASSERT_TRUE(PlayAt(0));
    const TScores scores = Session.Scores();
    // A lone black stone surrounds everything else: 19 x 19 - 1 = 360. The stone itself is not
    // territory.
    EXPECT_EQ(scores.Territory[TStone::Black], 360);
    EXPECT_EQ(scores.Territory[TStone::White], 0);
    // Territory alone, 360 - 0, as nothing has been captured.
    EXPECT_EQ(scores.Difference, 360);
}

TEST_F(SessionTest, ScrollBarsPassTheirChangeToTheBoard) {
    Make(KindTorus, {5, 5, 6, 5});
    // The cast is valid because a torus is built as a TRect, which is also why its points can be
    // compared by U.
    auto& torus = static_cast<TRect&>(*Session.Board);
    // A scroll bar reports a position, but the board gets the difference from the last one: centre
    // to centre + 2 is a change of 2, and back to the centre is -2.
    Session.HorizontalScrollChange(ScrollCentre + 2);
    Session.VerticalScrollChange(ScrollCentre - 1);
    EXPECT_EQ(Session.HorizontalPosition, ScrollCentre + 2);
    Session.Board->Draw(Image, false, false, false);
    const double u = torus.Points[0].U;
    Session.HorizontalScrollChange(ScrollCentre);
    Session.VerticalScrollChange(ScrollCentre);
    Session.Board->Draw(Image, false, false, false);
    EXPECT_NE(torus.Points[0].U, u);
    Session.HorizontalScrollChange(ScrollCentre + 2);
    Session.VerticalScrollChange(ScrollCentre - 1);
    Session.Board->Draw(Image, false, false, false);
    // Compared exactly, not within a tolerance, so scrolling away and back may not leave even a
    // rounding error in the view.
    EXPECT_EQ(torus.Points[0].U, u); // back by the same change: the same view
}

// A load that fails leaves both boards exactly as they were.
TEST_F(SessionTest, LoadThatCannotBeReadChangesNothing) {
    Make(KindNormal, {19, 19, 6, 5});
    ASSERT_TRUE(PlayAt(0));
    Make(KindNormal, {9, 9, 6, 5});
    ASSERT_TRUE(PlayAt(5));
    // Both slots are filled with played boards first, so a load that touched either would show up
    // as a changed pointer.
    TBoard* board = Session.Board.get();
    TBoard* previous = Session.PreviousBoard.get();
    // The name ends like a game file, so only a look at the file system can tell that it is a
    // folder.
    fs::create_directories(Folder / "folder.sgf");
    struct Case {
        fs::path File;
        // A part of the error text that names the reason, so a failure for some other reason does
        // not pass.
        const char* Says;
    };
    // The File calls run while the array is built, so these files exist before the first load. The
    // sizes 101 and 1 lie just outside 2 to 100, and 9:0 has good columns but no rows.
    const Case cases[] = {
        {Folder / "missing.sgf", "does not exist"},
        {File("empty.sgf", ""), "no move"},
        {File("comments.sgf", "(;SZ[9]C[nothing here])"), "no move"},
        {Folder / "folder.sgf", "folder"},
        {File("huge.sgf", "(;SZ[101];B[aa])"), "2 to 100"},
        {File("tiny.sgf", "(;SZ[1];B[aa])"), "2 to 100"},
        {File("wide.sgf", "(;SZ[9:0];B[aa])"), "2 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.filename().string());
        try {
            Session.Load(c.File, KindNormal, {19, 19, 6, 5});
            // Reached only when Load returned without throwing. An exception of another type
            // leaves the loop and fails the test.
            ADD_FAILURE() << "loaded";
        } catch (const ESGFError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << error.what();
        }
        EXPECT_EQ(Session.Board.get(), board);
        EXPECT_EQ(Session.PreviousBoard.get(), previous);
        EXPECT_EQ(Session.Board->Current, 1);
        // Together with Current this shows that neither the position nor the redo line of the kept
        // board moved.
        EXPECT_EQ(Session.Board->RedoLimit, 1);
    }
}

TEST_F(SessionTest, LoadBuildsTheBoardSizeTheFileGives) {
    Make(KindNormal, {19, 19, 6, 5});
    ASSERT_TRUE(PlayAt(0));
    struct Case {
        std::string Text;
        TKind Selected;
        std::int32_t Columns, Rows;
    };
    // The third text uses long property names, of which only the capitals count: SiZe reads as SZ
    // and Black as B. Its size comes from the comment, 9 by 13, and not from the 13 in SiZe.
    const Case cases[] = {
        {"(;SZ[9];B[cc];W[gg])", KindNormal, 9, 9},
        {"(;SZ[13:7];B[cc];W[gg])", KindTorus, 13, 7},
        {"(\r\n;\r\nComment[x]\r\nSiZe[13]\r\nComment[Actual board size: 9 by 13]\r\n;\r\n"
         "Black[cc])\r\n",
         KindCylinder, 9, 13},
        {"(;B[cc];W[gg])", KindKlein, 19, 19}, // no size: the fields' size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const TSession::TLoaded loaded =
            Session.Load(File("game.sgf", c.Text), c.Selected, {19, 19, 6, 5});
        // These files name no shape, so the selected kind decides it.
        EXPECT_EQ(loaded.Kind, c.Selected);
        EXPECT_EQ(loaded.Size.Width, c.Columns);
        EXPECT_EQ(loaded.Size.Height, c.Rows);
        // A valid cast only because the kinds in the table are all lattices. A row with a cube or
        // a sphere would need another check.
        const auto& rect = static_cast<const TRect&>(*Session.Board);
        EXPECT_EQ(rect.Columns, c.Columns);
        EXPECT_EQ(rect.Rows, c.Rows);
        TKind kind{};
        TBoardSize size;
        ASSERT_TRUE(KindOfBoard(rect, kind, size));
        EXPECT_EQ(kind, c.Selected);
        EXPECT_GT(Session.Board->Current, 0);
        // A loaded game stands at its last move, with nothing to redo.
        EXPECT_EQ(Session.Board->Current, Session.Board->RedoLimit);
    }
    // A loaded game is kept like any board with moves: the one before the last load is
    // what Undo at its first position brings back.
    const TRect* previous = Session.PreviousBoard ? LatticeOf(*Session.PreviousBoard) : nullptr;
    ASSERT_NE(previous, nullptr);
    // The last load was the 19 x 19 Klein board, so the slot holds the one before it, the cylinder
    // of 9 by 13.
    EXPECT_EQ(previous->Columns, 9);
    EXPECT_EQ(previous->Rows, 13);
}
} // namespace

namespace {
// A folder of its own for each recovery test.
struct TRecoveryFolder {
    fs::path Path = fs::temp_directory_path() / ("veltane-recovery-" + std::to_string(::getpid()));
    TRecoveryFolder() { fs::create_directories(Path); }
    ~TRecoveryFolder() { fs::remove_all(Path); }
};
} // namespace

TEST_F(SessionTest, TheLastGameOfEveryShapeComesBackWhereItStood) {
    struct Case {
        TKind Kind;
        TBoardSize Size;
    };
    const Case cases[] = {{KindNormal, {9, 9, 6, 5}},   {KindTorus, {7, 5, 6, 5}},
                          {KindOctagon, {9, 9, 6, 2}},  {KindEdgeCube, {9, 9, 40, 5}},
                          {KindFaceCube, {9, 9, 3, 5}}, {KindSphere, {9, 9, 6, 5}}};
    // Declared before the sessions, so it is destroyed after them and the folder outlasts their
    // use of it.
    TRecoveryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(GeometryOf(c.Kind).Name);
        TSession played;
        played.RecoveryFolder = folder.Path;
        ASSERT_TRUE(played.MakeBoard(c.Kind, c.Size));
        played.StartBoard(TStone::Black);
        for (std::int32_t p : {0, 7, 13, 21})
            ASSERT_TRUE(played.Board->PlayStone(p, true));
        played.Board->AcceptStep();
        // The pass is step 5 after four stones. Two Undo calls then leave the board at step 3,
        // with one stone and the pass still ahead on the redo line.
        ASSERT_TRUE(played.Pass());
        played.Undo();
        played.Undo();
        played.WriteRecovery();
        // A copy, so the comparison below does not depend on a board of the released session.
        const std::vector<TStone> stones(played.Board->Position().Colours.begin(),
                                         played.Board->Position().Colours.end());
        played.Release(); // as at Exit

        TSession next;
        next.RecoveryFolder = folder.Path;
        std::string message;
        // The size passed in differs from the size in each case, so a board of the right shape and
        // points must have come from the file.
        ASSERT_TRUE(next.RestoreRecovery({19, 19, 6, 5}, message)) << message;
        TKind kind{};
        TBoardSize size;
        ASSERT_TRUE(KindOfBoard(*next.Board, kind, size));
        EXPECT_EQ(kind, c.Kind);
        EXPECT_EQ(next.Board->Current, 3);
        EXPECT_EQ(next.Board->RedoLimit, 5);
        EXPECT_TRUE(next.Board->IsPass(5));
        EXPECT_EQ(std::vector<TStone>(next.Board->Position().Colours.begin(),
                                      next.Board->Position().Colours.end()),
                  stones);
        EXPECT_TRUE(next.Notes.FileName.empty()); // Save asks where, as for a new game
    }
}

// The files of the folder, by name.
std::vector<std::string> FilesIn(const fs::path& Folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        if (entry.path().extension() != ".lock")
            names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before tests compare
    // them.
    std::sort(names.begin(), names.end());
    return names;
}

// The date of the file's last change in local time, not of the moment of the call, so midnight
// falling between the write and the check does not alter it.
std::string Today(const fs::path& File) {
    struct stat info {};
    ::stat(File.c_str(), &info);
    const std::time_t when = info.st_mtime;
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&when));
    return text;
}

TEST_F(SessionTest, ABoardWithoutAMoveNeverReplacesOrRemovesAKeptGame) {
    TRecoveryFolder folder;
    Session.RecoveryFolder = folder.Path;
    Make(KindNormal, {9, 9, 6, 5});
    ASSERT_TRUE(PlayAt(3));
    Session.WriteRecovery();
    const fs::path kept = Session.RecoveryFile();
    ASSERT_TRUE(fs::exists(kept));
    Session.Undo();
    Session.WriteRecovery(); // the redo line still holds the move
    EXPECT_TRUE(fs::exists(kept));
    // A change of shape or size while Undo still holds the game, then a crash.
    for (const TKind kind : {KindNormal, KindTorus, KindSphere}) {
        // The first Make moves the game into PreviousBoard. The boards after it are empty, so
        // writing them must leave the file with the 9 x 9 game.
        Make(kind, {5, 5, 6, 5});
        Session.WriteRecovery();
    }
    Session.Release();
    TSession next;
    next.RecoveryFolder = folder.Path;
    std::string message;
    ASSERT_TRUE(next.RestoreRecovery({19, 19, 6, 5}, message)) << message;
    // RedoLimit is checked because the game was last written with its only move undone. The 81
    // points show the 9 x 9 board came back, as a 5 x 5 one has 25 or another count.
    EXPECT_EQ(next.Board->RedoLimit, 1);
    EXPECT_EQ(next.Board->PointCount, 81);
}

TEST_F(SessionTest, TwoSessionsOnOneFolderEachKeepTheirOwnGame) {
    TRecoveryFolder folder;
    const auto played = [&](TSession& S, std::int32_t Point) {
        S.RecoveryFolder = folder.Path;
        ASSERT_TRUE(S.MakeBoard(KindNormal, {9, 9, 6, 5}));
        S.StartBoard(TStone::Black);
        ASSERT_TRUE(S.Board->PlayStone(Point, true));
        S.Board->AcceptStep();
        S.WriteRecovery();
    };
    // Held by pointer so that the test can end each session at a chosen moment, without calling
    // Release as Exit does.
    auto first = std::make_unique<TSession>(), second = std::make_unique<TSession>();
    played(*first, 10);
    played(*second, 20);
    EXPECT_NE(first->RecoveryFile(), second->RecoveryFile());
    // A lock file for each window's file, none for the free numbers after them.
    const auto locks = std::count_if(fs::directory_iterator(folder.Path), fs::directory_iterator(),
                                     [](const auto& e) { return e.path().extension() == ".lock"; });
    EXPECT_EQ(locks, 2);
    // The first changes its board: the second's game is untouched.
    ASSERT_TRUE(first->MakeBoard(KindTorus, {7, 7, 6, 5}));
    first->StartBoard(TStone::Black);
    first->WriteRecovery();
    // Both end without Exit; two new windows bring back one game each.
    first.reset();
    second.reset();
    std::vector<std::int32_t> stonesBack;
    // Both sessions live until the end of the test, so the second cannot be given the file the
    // first one holds.
    TSession a, b;
    for (TSession* s : {&a, &b}) {
        s->RecoveryFolder = folder.Path;
        std::string message;
        ASSERT_TRUE(s->RestoreRecovery({19, 19, 6, 5}, message)) << message;
        for (std::int32_t p = 0; p < s->Board->PointCount; ++p)
            if (s->Board->Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty)
                stonesBack.push_back(p);
    }
    // Which window gets which game is not fixed, so only the set of stones is compared.
    std::sort(stonesBack.begin(), stonesBack.end());
    EXPECT_EQ(stonesBack, (std::vector<std::int32_t>{10, 20}));
}

TEST_F(SessionTest, ANewGameSetsTheKeptOneAsideUnderItsDateOnlyWhenItChanges) {
    TRecoveryFolder folder;
    Session.RecoveryFolder = folder.Path;
    Make(KindNormal, {9, 9, 6, 5});
    ASSERT_TRUE(PlayAt(3));
    Session.WriteRecovery();
    // Read before Release, while the session still has its recovery file.
    const std::string date = Today(Session.RecoveryFile());
    Session.Release();
    // The first round ends without a move and must leave the kept game alone. The second plays
    // one, and only then is the kept game moved aside.
    for (int start = 0; start < 2; ++start) {
        TSession fresh; // --new
        fresh.RecoveryFolder = folder.Path;
        fresh.SetAsideKeptGame = true;
        ASSERT_TRUE(fresh.MakeBoard(KindNormal, {9, 9, 6, 5}));
        fresh.StartBoard(TStone::Black);
        fresh.WriteRecovery(); // no move yet: the kept game stays where it is
        EXPECT_EQ(FilesIn(folder.Path), std::vector<std::string>{"last-game.sgf"});
        if (start == 0)
            continue; // ended without a move: the next start still finds it
        ASSERT_TRUE(fresh.Board->PlayStone(40, true));
        fresh.Board->AcceptStep();
        fresh.WriteRecovery();
        fresh.WriteRecovery(); // only the first write sets a game aside
        // The dated name comes first because '-' sorts before '.'.
        EXPECT_EQ(FilesIn(folder.Path),
                  (std::vector<std::string>{"last-game-" + date + ".sgf", "last-game.sgf"}));
        // The file set aside must still be a whole game that can be loaded.
        TSession old;
        EXPECT_NO_THROW(old.Load(folder.Path / ("last-game-" + date + ".sgf"), KindNormal,
                                 {9, 9, 6, 5}));
    }
}

TEST_F(SessionTest, EachDamagedKeptGameIsSetAsideUnderANameOfItsOwn) {
    TRecoveryFolder folder;
    const fs::path kept = folder.Path / "last-game.sgf";
    // A mark beside the kept game. Found at the start of a restore, it means that an earlier
    // restore did not finish.
    const fs::path restoring = folder.Path / "last-game.sgf.restoring";
    struct Case {
        const char* Name;
        std::string Text;
        bool EndedWhileRestoring; // the program died bringing it back
    };
    // The last text is a readable game, so only the mark can be the reason for setting it aside.
    const Case cases[] = {
        {"unknown shape", "(;VSHAPE[pyramid:3];B[aa])", false},
        {"no move", "(;SZ[9])", false},
        {"a crash or a freeze while restoring", "(;SZ[9];B[aa])", true},
    };
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(kept, std::ios::binary) << c.Text;
        if (c.EndedWhileRestoring)
            std::ofstream(restoring).close();
        TSession next;
        next.RecoveryFolder = folder.Path;
        std::string message;
        EXPECT_FALSE(next.RestoreRecovery({19, 19, 6, 5}, message));
        EXPECT_NE(message.find("set aside"), std::string::npos) << message;
        EXPECT_FALSE(next.Board);
        EXPECT_FALSE(fs::exists(kept));
        EXPECT_FALSE(fs::exists(restoring));
        // Cleared so that the second call is shown to add no message of its own.
        message.clear();
        EXPECT_FALSE(next.RestoreRecovery({19, 19, 6, 5}, message)); // nothing left to restore
        EXPECT_TRUE(message.empty());
        // Rebuilt from the folder in each round. The damaged files pile up as 1, 2 and 3, so a
        // name used twice would leave fewer than three at the end.
        names = {};
        for (const std::string& name : FilesIn(folder.Path))
            names.insert(name);
    }
    EXPECT_EQ(names.size(), 3u); // none took the place of another
    for (const std::string& name : names)
        EXPECT_TRUE(name.ends_with(".sgf.damaged")) << name;
}

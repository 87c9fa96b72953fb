/*
 * Saves games to real files and loads them back, checking the bytes on disk, the folder's contents
 * and the board. The fixture gives each test an empty folder, and the tests compare a saved file
 * with what GameText returns for the same board. Where saving or loading has to fail, they expect
 * ESGFError and then look for side effects: a changed old file, a leftover temporary or a changed
 * board. The later tests take games through a save and a load on each rectangular geometry.
 */
#include "RecordsTestSupport.h"
#include "records/USGF.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed afterwards.
class GameFiles : public testing::Test {
protected:
    // The test's name and a random number keep tests that run at the same time out of each other's
    // folders. Clearing the path first makes sure that FolderFiles sees only what the test itself
    // put there.
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        Folder = fs::temp_directory_path() / ("veltane-sgf-" + std::string(test->name()) + "-" +
                                              std::to_string(std::random_device()()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    // This runs after a failed ASSERT too, since that only leaves the test body.
    void TearDown() override { fs::remove_all(Folder); }

    // Binary mode keeps \r\n as two bytes on every platform, which the exact comparisons rely on.
    // A file that cannot be opened gives an empty string.
    static std::string Contents(const fs::path& File) {
        std::ifstream in(File, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete when Write returns. Text already in the file is replaced.
    static void Write(const fs::path& File, const std::string& Text) {
        std::ofstream(File, std::ios::binary) << Text;
    }
    // Gives bare names, of folders as well as files. The order of a directory listing is not
    // specified, so the tests here compare lists of one entry only.
    std::vector<fs::path> FolderFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(Folder))
            files.push_back(entry.path().filename());
        return files;
    }

    fs::path Folder;
};

// Text that no save would write, so its presence or absence tells whether a file was replaced.
const std::string Old = "an older game\r\n";

TEST_F(GameFiles, SaveWritesTheGameAndLeavesNothingElse) {
    auto board = StartedSquare(19, 19);
    ASSERT_TRUE(Play(*board, TStone::Black, 4, 4));
    const fs::path file = Folder / "SavedGame.sgf";
    Write(file, Old);
    SaveGame(*board, file, "the day");
    EXPECT_EQ(Contents(file), GameText(*board, "the day"));
    // A temporary file left behind would show up as a second entry.
    EXPECT_EQ(FolderFiles(), std::vector<fs::path>{"SavedGame.sgf"});
}

TEST_F(GameFiles, SaveDatesTheGameToday) {
    auto board = StartedSquare(9, 9);
    const fs::path file = Folder / "game.sgf";
    SaveGame(*board, file);
    EXPECT_NE(Contents(file).find("Comment[Saved from Veltane on " + ShortDate() + "]\r\n"),
              std::string::npos);
}

TEST_F(GameFiles, FailedSaveKeepsTheOldFile) {
    auto board = StartedSquare(9, 9);
    ASSERT_TRUE(Play(*board, TStone::Black, 3, 3));
    // 250 letters and \".sgf\" make 254 bytes, just under the 255 that common file systems allow.
    // A temporary named after the game with a few bytes added would not fit.
    const fs::path file = Folder / (std::string(250, 'g') + ".sgf");
    Write(file, Old);
    {
        // Writing fails after the first bytes of the new file.
        TFileSizeLimit limit(4);
        // The limit lasts only to the end of this block, so the second save below can write the
        // full file.
        EXPECT_THROW(SaveGame(*board, file, "the day"), ESGFError);
    }
    EXPECT_EQ(Contents(file), Old);
    EXPECT_EQ(FolderFiles().size(), 1U);
    // The temporary's name does not grow with the game's: the longest name still saves.
    SaveGame(*board, file, "the day");
    EXPECT_EQ(Contents(file), GameText(*board, "the day"));
    EXPECT_EQ(FolderFiles().size(), 1U);
}

TEST_F(GameFiles, SaveOverAFolderFailsAndCleansUp) {
    auto board = StartedSquare(9, 9);
    const fs::path target = Folder / "game.sgf";
    fs::create_directory(target);
    // A file inside keeps the folder from being empty, so it cannot simply be replaced, and its
    // text shows afterwards that the folder was left alone.
    Write(target / "inside", Old);
    try {
        SaveGame(*board, target, "the day");
        ADD_FAILURE() << "saved over a folder";
    } catch (const ESGFError& error) {
        EXPECT_NE(std::string(error.what()).find("game.sgf"), std::string::npos);
    }
    EXPECT_EQ(Contents(target / "inside"), Old);
    EXPECT_EQ(FolderFiles(), std::vector<fs::path>{"game.sgf"});
}

TEST_F(GameFiles, SaveIntoAMissingFolderFails) {
    auto board = StartedSquare(9, 9);
    EXPECT_THROW(SaveGame(*board, Folder / "nowhere" / "game.sgf", "the day"), ESGFError);
    // The save must not create missing folders on the way to its target.
    EXPECT_FALSE(fs::exists(Folder / "nowhere"));
}

TEST_F(GameFiles, SaveOfABoardThatIsNotRectangularTouchesNoFile) {
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::Black);
    const fs::path file = Folder / "game.sgf";
    Write(file, Old);
    EXPECT_THROW(SaveGame(*board, file), ESGFError);
    // The second name does not exist yet, so the listing below also shows that the refusal leaves
    // no new file.
    EXPECT_THROW(SaveGame(*board, Folder / "new.sgf"), ESGFError);
    EXPECT_EQ(Contents(file), Old);
    EXPECT_EQ(FolderFiles(), std::vector<fs::path>{"game.sgf"});
}

TEST_F(GameFiles, LoadReplaysTheFile) {
    const fs::path file = Folder / "game.sgf";
    Write(file, "(;SZ[9];B[cc];W[gg])");
    auto board = StartedSquare(9, 9);
    LoadGame(*board, file);
    EXPECT_EQ(StoneAt(*board, 3, 3), TStone::Black);
    EXPECT_EQ(StoneAt(*board, 7, 7), TStone::White);
    EXPECT_EQ(board->Current, 2);
}

TEST_F(GameFiles, LoadOfAMissingFileNamesItAndChangesNothing) {
    auto board = StartedSquare(9, 9);
    try {
        LoadGame(*board, Folder / "absent.sgf");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const ESGFError& error) {
        EXPECT_NE(std::string(error.what()).find("absent.sgf"), std::string::npos);
    }
    EXPECT_EQ(board->Current, 0);
    // A folder exists but cannot be read as a game, so it has to fail in the same way as a missing
    // file.
    EXPECT_THROW(LoadGame(*board, Folder), ESGFError);
}

TEST_F(GameFiles, LoadOnABoardThatIsNotRectangularChangesNothing) {
    const fs::path file = Folder / "game.sgf";
    // The text itself is a valid game, so the refusal can only come from the board.
    Write(file, "(;B[aa])");
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::Black);
    EXPECT_THROW(LoadGame(*board, file), ESGFError);
    EXPECT_EQ(board->Current, 0);
    EXPECT_EQ(board->Position().Colours[0], TStone::Empty);
}

struct TRoundTrip {
    int Columns, Rows;
};

// Every geometry and size: the game comes back with the same stones, move numbers,
// captives and side to move, and saving it again gives the same file.
TEST_F(GameFiles, SavedGamesLoadBackOnEveryGeometry) {
    // 9 x 13 would show columns and rows swapped, 2 x 2 leaves hardly any room without captures,
    // and 30 and 100 go past the 26 small letters.
    const std::vector<TRoundTrip> sizes = {{19, 19}, {9, 13}, {30, 30}, {2, 2}, {100, 100}};
    // One generator serves all the boards, so each gets a different game while the whole run stays
    // repeatable.
    std::mt19937 random(19);
    for (const TKind kind : RectangularKindList())
        for (const TRoundTrip& size : sizes) {
            SCOPED_TRACE(std::string(GeometryOf(kind).Name) + " " + std::to_string(size.Columns) +
                         "x" + std::to_string(size.Rows));
            auto board = StartedBoard(kind, size.Columns, size.Rows);
            // The length asked for follows the board up to a ceiling: 4 on 2 x 2, 117 on 9 x 13,
            // and 600 on both 30 x 30 and 100 x 100.
            PlayRandomGame(*board, random, std::min(size.Columns * size.Rows, 600), false, false);
            const fs::path file = Folder / "game.sgf";
            SaveGame(*board, file, "the day");

            auto loaded = StartedBoard(kind, size.Columns, size.Rows);
            LoadGame(*loaded, file);
            EXPECT_EQ(loaded->Current, board->Current);
            // Compared with the saved game's Current, so the loaded game must end at its last move
            // with nothing left to redo.
            EXPECT_EQ(loaded->RedoLimit, board->Current);
            EXPECT_EQ(loaded->Position().Colours, board->Position().Colours);
            EXPECT_EQ(loaded->Position().MoveNumbers, board->Position().MoveNumbers);
            EXPECT_EQ(loaded->Position().Captives, board->Position().Captives);
            EXPECT_EQ(loaded->Position().ToMove, board->Position().ToMove);
            EXPECT_EQ(GameText(*loaded, "the day"), Contents(file));
        }
}

TEST_F(GameFiles, ColumnsPastZReadBackToTheSamePoints) {
    for (const TKind kind : RectangularKindList()) {
        SCOPED_TRACE(GeometryOf(kind).Name);
        auto board = StartedBoard(kind, 30, 30);
        // Columns 27 to 30 are paired with rows 30 to 27. Letters go on by byte value after z, so
        // 27 is {, 28 is |, 29 is } and 30 is ~. The first move, Black at column 27, row 30, is
        // thus written {~, and the last, White at 30, 27, is ~{.
        for (int c = 27; c <= 30; ++c)
            ASSERT_TRUE(Play(*board, c % 2 ? TStone::Black : TStone::White, c, 57 - c));
        const fs::path file = Folder / "wide.sgf";
        SaveGame(*board, file, "the day");
        EXPECT_NE(Contents(file).find("Black[{~];\r\nWhite[|}];\r\nBlack[}|];\r\nWhite[~{])"),
                  std::string::npos);
        auto loaded = StartedBoard(kind, 30, 30);
        LoadGame(*loaded, file);
        EXPECT_EQ(Diagram(*loaded), Diagram(*board));
        EXPECT_EQ(loaded->Position().MoveNumbers, board->Position().MoveNumbers);
    }
}

// After a kill-mode removal the record holds only the stones played, so they come back.
TEST_F(GameFiles, KilledStonesComeBackAfterLoading) {
    auto board = StartedSquare(9, 9);
    ASSERT_TRUE(Play(*board, TStone::Black, 3, 3));
    ASSERT_TRUE(Play(*board, TStone::White, 7, 7));
    ASSERT_TRUE(Kill(*board, 7, 7));
    const fs::path file = Folder / "game.sgf";
    SaveGame(*board, file, "the day");
    auto loaded = StartedSquare(9, 9);
    LoadGame(*loaded, file);
    EXPECT_EQ(StoneAt(*loaded, 7, 7), TStone::White);
    // Two steps, the two moves: the removal is not a step in the file.
    EXPECT_EQ(loaded->Current, 2);
}

} // namespace

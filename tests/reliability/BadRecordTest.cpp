// Game records that are damaged, huge or hostile, and saves that cannot succeed: each is
// refused or read cleanly, with a message where it fails, and nothing saved or played is lost.
#include "game/USession.h"
#include "records/USGF.h"
#include "reliability/ActionScript.h"
#include "support/Invariants.h"

#include "flat/USquare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Column and Row count from 1, and 96 is the ASCII code just before 'a', so Black at column 3, row
// 4 gives ";B[cd]".
std::string Move(TStone Colour, int Column, int Row) {
    return std::string(Colour == TStone::Black ? ";B[" : ";W[") + static_cast<char>(96 + Column) +
           static_cast<char>(96 + Row) + "]\n";
}

// A 9 x 9 game of random moves until every history slot is used; as text. When the random
// tries find nothing, a scan of every point for either side does (a capture always opens one).
std::string FullHistoryGame() {
    auto board = NewBoard<TSquare>(9, 9);
    board->NewGame(TStone::Black);
    // The seed is fixed, so the same game comes out on each run and for both tests that use it.
    std::mt19937 random(3);
    std::string text = "(;SZ[9]\n";
    const auto play = [&](int P) {
        // The colour is taken before the stone is played, since an accepted move can pass the turn
        // and the text must name who played.
        const TStone colour = board->Position().ToMove;
        if (!board->PlayStone(P, true))
            return false;
        // Points run through the rows of one column before the next: P = 10 gives column 2 and row
        // 2, written "bb".
        text += Move(colour, P / 9 + 1, P % 9 + 1);
        return true;
    };
    while (board->Current < MaxHistory) {
        bool played = false;
        for (int attempt = 0; attempt < 20 && !played; ++attempt)
            played = play(static_cast<int>(random() % 81));
        // The scan starts with the side to move; if nothing is accepted, the turn is written
        // straight into the position and the other side is tried. Two failed scans switch it
        // twice, back to where it was, and the game ends there.
        for (int side = 0; side < 2 && !played; ++side) {
            for (int p = 0; p < 81 && !played; ++p)
                played = play(p);
            if (!played)
                board->Position().ToMove = Opponent(board->Position().ToMove);
        }
        if (!played)
            break;
    }
    // No closing bracket is added, so that callers can append further moves before they close the
    // record.
    return text;
}

std::string ThreeMoveGame() {
    // Four moves, the count that the cut-off and failed-save tests expect. The literal's double
    // backslash puts one backslash before the bracket, which in SGF keeps it from ending the
    // comment value.
    return "(;FF[4]SZ[9]C[three moves]\n;B[cc]\n;W[gg]\n;B[cg]\n;W[ah]C[a \\] in a comment]\n)\n";
}

struct TRecordCase {
    std::string Name;
    std::string Text;
    std::int32_t Moves; // accepted moves expected, or -1 for any number
};

std::vector<TRecordCase> RecordCases() {
    std::mt19937 random(11);
    std::string binary(1 << 16, '\0');
    for (char& c : binary)
        c = static_cast<char>(random());
    std::string longLine = "(;SZ[9]C[" + std::string(5 << 20, 'x') + "];B[aa]";
    // White plays on nine points of one column, "ba" to "bi", 20000 times over, so the number
    // accepted is left open with -1.
    for (int k = 0; k < 20000; ++k)
        longLine += ";W[b" + std::string(1, static_cast<char>('a' + k % 9)) + "]";
    longLine += ")";
    std::string manyMoves = FullHistoryGame();
    // For example, k = 10 is Black at column 2, row 2; the 81 points come round again after 81
    // steps.
    for (int k = 0; k < 10000; ++k) // beyond the history: every one refused
        manyMoves += Move(k % 2 ? TStone::White : TStone::Black, 1 + k % 9, 1 + k / 9 % 9);
    manyMoves += ")\n";
    // The length 16 given for the zero bytes counts the 15 characters written and the terminating
    // zero; without a length the string would end at the first zero, after "(;B[a".
    return {
        {"empty", "", 0},
        {"binary", binary, -1},
        {"only brackets", std::string(100000, '['), 0},
        {"unclosed value", "(;B[aa];C[no end", 1},
        {"escape at the end", "(;B[aa];C[\\", 1},
        {"nul bytes", std::string("(;B[a\0a];W[\0\0])", 16), -1},
        {"bytes past z", "(;B[\xff\xff];W[\x80\x01])", 2},
        {"one line of five megabytes", longLine, -1},
        {"twenty thousand moves", manyMoves, MaxHistory},
    };
}

std::unique_ptr<TBoard> FreshBoard() {
    auto board = NewBoard<TSquare>(9, 9);
    board->NewGame(TStone::Black);
    return board;
}

void ExpectSound(const TBoard& Board, const std::string& Name) {
    EXPECT_EQ(CheckInvariants(Board), "") << Name;
    EXPECT_EQ(CheckEveryGroupBreathes(Board), "") << Name;
    // With Current at RedoLimit there is nothing left to redo, so the board stands at the end of
    // what was read.
    EXPECT_EQ(Board.Current, Board.RedoLimit) << Name;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class TScratchFolder {
public:
    TScratchFolder() {
        // The process number keeps test programs running at the same time apart, and the counter
        // keeps apart folders made within one process.
        Path = fs::temp_directory_path() / ("veltane-bad-input-" + std::to_string(::getpid()) +
                                            "-" + std::to_string(Counter++));
        fs::create_directories(Path);
    }
    ~TScratchFolder() {
        // The overloads that take an error code report file errors there rather than throwing; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Path, ignored);
    }
    fs::path Path;

private:
    static inline int Counter = 0;
};

std::string FileText(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(BadRecords, EveryDamagedTextReadsCleanly) {
    int tried = 0;
    for (const TRecordCase& c : RecordCases()) {
        auto board = FreshBoard();
        ASSERT_NO_THROW(ReadGame(*board, c.Text)) << c.Name;
        ExpectSound(*board, c.Name);
        if (c.Moves >= 0) {
            EXPECT_EQ(board->Current, c.Moves) << c.Name;
        }
        ++tried;
    }
    std::cout << "damaged records tried: " << tried << "\n";
}

TEST(BadRecords, FullHistoryRefusesTheRestAndStillSaves) {
    auto board = FreshBoard();
    ReadGame(*board, FullHistoryGame() + Move(TStone::Black, 5, 5) + ")");
    ASSERT_EQ(board->Current, MaxHistory);
    const TPosition last = board->Position();
    // Every further action is refused without touching the game.
    TColourCounts before = last.Captives;
    for (int p = 0; p < 81; ++p) {
        EXPECT_FALSE(board->PlayStone(p, true));
        EXPECT_FALSE(board->KillGroup(p));
    }
    EXPECT_EQ(board->Current, MaxHistory);
    EXPECT_TRUE(SamePosition(board->Position(), last));
    EXPECT_EQ(board->Position().Captives, before);
    // The full game writes and reads back whole.
    auto again = FreshBoard();
    ReadGame(*again, GameText(*board, "today"));
    // The refused last move still named the side to move; the stones are what must agree.
    EXPECT_EQ(again->Current, MaxHistory);
    EXPECT_EQ(again->Position().Colours, board->Position().Colours);
    EXPECT_EQ(again->Position().Captives, board->Position().Captives);
}

TEST(BadRecords, CutAtEveryByteReadsAPrefixOfTheGame) {
    const std::string text = ThreeMoveGame();
    std::int32_t previous = 0;
    // The bound is inclusive, so both the empty text and the whole one are read. As each text
    // extends the one before, the count of moves may stay or rise but not fall, and it must reach
    // four at the end.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        auto board = FreshBoard();
        ASSERT_NO_THROW(ReadGame(*board, text.substr(0, length))) << length;
        ExpectSound(*board, "cut at " + std::to_string(length));
        EXPECT_GE(board->Current, previous) << length;
        EXPECT_LE(board->Current, 4) << length;
        previous = board->Current;
    }
    EXPECT_EQ(previous, 4);
    std::cout << "cut-off records tried: " << text.size() + 1 << "\n";
}

TEST(BadRecords, LoadOfWhatIsNotAFileSaysSoAndKeepsTheBoard) {
    TScratchFolder folder;
    const struct {
        std::string Name;
        fs::path File;
    } cases[] = {
        {"missing file", folder.Path / "missing.sgf"},
        {"a folder", folder.Path},
        {"inside a missing folder", folder.Path / "no" / "game.sgf"},
    };
    for (const auto& c : cases) {
        // A game in progress, and one before it, both of which must stay as they are.
        TSession session;
        ASSERT_TRUE(session.MakeBoard(KindNormal, {9, 9, 6, 5}));
        session.StartBoard(TStone::Black);
        ASSERT_TRUE(session.Board->PlayStone(10, true));
        session.Board->AcceptStep();
        // Making a second board moves the first to PreviousBoard, which is why Current is expected
        // to be 3 on the one and 1 on the other after the failed load.
        ASSERT_TRUE(session.MakeBoard(KindNormal, {13, 13, 6, 5}));
        session.StartBoard(TStone::Black);
        for (std::int32_t p : {0, 20, 40})
            ASSERT_TRUE(session.Board->PlayStone(p, true));
        session.Board->AcceptStep();
        // Addresses are kept to show that the same board objects remain, which equal contents
        // would not prove; the position is copied because the object itself could change.
        const TBoard* board = session.Board.get();
        const TBoard* previous = session.PreviousBoard.get();
        const TPosition position = session.Board->Position();
        try {
            session.Load(c.File, KindNormal, {19, 19, 6, 5});
            ADD_FAILURE() << c.Name << " loaded";
        } catch (const ESGFError& error) {
            EXPECT_NE(std::string(error.what()), "") << c.Name;
        }
        EXPECT_EQ(session.Board.get(), board) << c.Name;
        EXPECT_EQ(session.PreviousBoard.get(), previous) << c.Name;
        EXPECT_EQ(session.Board->Current, 3) << c.Name;
        EXPECT_TRUE(SamePosition(session.Board->Position(), position)) << c.Name;
        EXPECT_EQ(session.PreviousBoard->Current, 1) << c.Name;
        ExpectSound(*session.Board, c.Name);
    }
}

TEST(BadRecords, FailedSaveSaysSoAndLosesNothing) {
    TScratchFolder folder;
    auto board = FreshBoard();
    ReadGame(*board, ThreeMoveGame());
    const fs::path kept = folder.Path / "kept.sgf";
    SaveGame(*board, kept, "yesterday");
    const std::string keptText = FileText(kept);

    const fs::path readOnly = folder.Path / "read-only";
    fs::create_directories(readOnly);
    // The copy has to come before the write permission is taken away, or it would fail for an
    // ordinary user.
    fs::copy_file(kept, readOnly / "kept.sgf");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes anywhere: the read-only case only means something for other users.
    const bool readOnlyHolds = ::geteuid() != 0;

    const fs::path directory = folder.Path / "a-folder.sgf";
    fs::create_directories(directory / "inside");
    struct TSaveCase {
        std::string Name;
        fs::path File;
        // False just for the read-only folder under root, where the save may go through and either
        // result is accepted.
        bool MustFail;
    };
    const TSaveCase cases[] = {
        {"folder that does not exist", folder.Path / "missing" / "game.sgf", true},
        {"read-only folder", readOnly / "kept.sgf", readOnlyHolds},
        {"over a directory", directory, true},
        {"empty name", fs::path(), true},
    };
    for (const TSaveCase& c : cases) {
        bool failed = false;
        try {
            SaveGame(*board, c.File, "today");
        } catch (const ESGFError& error) {
            failed = true;
            EXPECT_NE(std::string(error.what()).find("could not be saved"), std::string::npos)
                << c.Name << ": " << error.what();
        }
        if (c.MustFail) {
            EXPECT_TRUE(failed) << c.Name;
        }
        EXPECT_EQ(board->Current, 4) << c.Name;
        ExpectSound(*board, c.Name);
    }
    EXPECT_EQ(FileText(kept), keptText);
    if (readOnlyHolds) {
        EXPECT_EQ(FileText(readOnly / "kept.sgf"), keptText);
    }
    EXPECT_TRUE(fs::is_directory(directory / "inside"));
    // Nothing but the saved files is left behind.
    int entries = 0;
    // The listing does not go into subfolders. A temporary file left beside the saved one, or a
    // "missing" folder made by the save, would raise the count above three.
    for (const auto& entry : fs::directory_iterator(folder.Path)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3); // kept.sgf, read-only, a-folder.sgf
}

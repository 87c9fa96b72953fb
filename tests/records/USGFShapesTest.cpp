// Records of every shape: written, named, read back to the same game and written again to the
// same bytes; the example files of the documentation; an independent SGF reader's view.
#include "RecordsTestSupport.h"
#include "ShapeGames.h"
#include "records/USGF.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string Date = "30/12/26";

bool SameSizes(TKind Kind, const TBoardSize& A, const TBoardSize& B) {
    const TGeometry& g = GeometryOf(Kind);
    return (!g.Width || A.Width == B.Width) && (!g.Height || A.Height == B.Height) &&
           (!g.Size || A.Size == B.Size) && (!g.Cut || A.Cut == B.Cut);
}

// The board a record names, built and started, as the session builds it for Load; a record
// that does not name its shape is a Normal board of its SiZe.
std::unique_ptr<TBoard> BoardForRecord(const std::string& Text) {
    const TRecordBoard record = ReadRecordBoard(Text);
    return StartedBoard(record.NamesKind ? record.Kind : KindNormal, record.Size);
}

// The setup stones and moves a record holds, counted as any SGF reader sees them.
struct TRecordCount {
    int Moves = 0, Setup = 0;
};
TRecordCount CountOf(const TBoard& Board) {
    TRecordCount count;
    for (std::int32_t i = 1; i <= Board.RedoLimit; ++i) {
        const std::int32_t taken = Board.History[static_cast<std::size_t>(i)]->MoveCount -
                                   Board.History[static_cast<std::size_t>(i - 1)]->MoveCount;
        (taken == 1 ? count.Moves : count.Setup) += taken;
    }
    return count;
}

class RoundTrip : public testing::TestWithParam<TShapeCase> {};

TEST_P(RoundTrip, GivesTheSameGameAndTheSameFile) {
    const TShapeCase& c = GetParam();
    const int moves = 300;
    auto board = ShapeGame(c, 7, moves, true);
    board->Current -= std::min(board->Current, 5); // an undone stretch, still redoable
    const std::string text = GameText(*board, Date);

    const TRecordBoard record = ReadRecordBoard(text);
    EXPECT_EQ(record.NamesKind, c.Kind != KindNormal);
    EXPECT_TRUE(record.NamesSize);
    if (record.NamesKind) {
        EXPECT_EQ(record.Kind, c.Kind);
        EXPECT_TRUE(SameSizes(c.Kind, record.Size, c.Size));
    }

    auto loaded = BoardForRecord(text);
    ASSERT_EQ(loaded->PointCount, board->PointCount);
    ReadGame(*loaded, text);
    // Every position of the line up to the redo limit, so the undone moves too.
    ASSERT_EQ(loaded->RedoLimit, board->RedoLimit);
    EXPECT_EQ(loaded->Current, board->RedoLimit);
    for (std::int32_t i = 0; i <= board->RedoLimit; ++i) {
        const TPosition& a = *board->History[static_cast<std::size_t>(i)];
        const TPosition& b = *loaded->History[static_cast<std::size_t>(i)];
        ASSERT_EQ(a.Colours, b.Colours) << "position " << i;
        ASSERT_EQ(a.MoveNumbers, b.MoveNumbers) << "position " << i;
        ASSERT_EQ(a.Captives, b.Captives) << "position " << i;
        ASSERT_EQ(a.ToMove, b.ToMove) << "position " << i;
    }
    EXPECT_EQ(GameText(*loaded, Date), text);

    const TPosition& last = *board->History[static_cast<std::size_t>(board->RedoLimit)];
    const TRecordCount count = CountOf(*board);
    std::printf("| %-20s | %5d | %4d | %3d | %4d | %4d | %3d | %5d |\n", CaseName(c).c_str(),
                board->PointCount, count.Moves, count.Setup, last.Captives[TStone::Black],
                last.Captives[TStone::White], board->RedoLimit - board->Current,
                static_cast<int>(text.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryShape, RoundTrip, testing::ValuesIn(ShapeCases()),
                         [](const auto& Info) { return TestName(Info.param); });

// A node of many setup stones is one history step, written back as one node.
TEST(SetupNodes, AFullBoardOfSetupStonesIsOneStepAndSavesAsOneNode) {
    auto board = StartedSquare(100, 100);
    ReadGame(*board, std::string("(;AB[aa:\xc4\xc4])")); // 100, the far corner
    EXPECT_EQ(board->Current, 1);
    EXPECT_EQ(board->Position().MoveCount, 9999); // the last point would be suicide
    EXPECT_EQ(MoveNumberAt(*board, 1, 1), 1);
    EXPECT_EQ(MoveNumberAt(*board, 1, 2), 2);
    EXPECT_EQ(board->Position().ToMove, TStone::Black);
    const std::string text = GameText(*board, Date);
    EXPECT_NE(text.find(";\r\nAddBlack[aa][ab]"), std::string::npos);
    EXPECT_EQ(text.find("Black[", text.find("AddBlack") + 8), std::string::npos);
    auto loaded = StartedSquare(100, 100);
    ReadGame(*loaded, text);
    EXPECT_EQ(loaded->Current, 1);
    EXPECT_EQ(loaded->Position().MoveNumbers, board->Position().MoveNumbers);
    EXPECT_EQ(GameText(*loaded, Date), text);
}

//  . X O .      White's a1 takes Black's b1 within the node: it opens a step of its own, the
//  X O . .      node's other stones join it, and the record writes the two steps as two nodes.
TEST(SetupNodes, ACaptureInsideANodeSplitsItAndReadsBack) {
    auto board = StartedSquare(4, 3);
    ReadGame(*board, "(;AB[ba][ab][dc]AW[ca][bb][aa][da];B[cc])");
    EXPECT_EQ(Diagram(*board), (std::vector<std::string>{"O.OO", "XO..", "..XX"}));
    EXPECT_EQ(board->Current, 3);
    EXPECT_EQ(board->Position().Captives[TStone::Black], 1);
    const std::string text = GameText(*board, Date);
    EXPECT_NE(text.find(";\r\nAddBlack[ba][ab][dc]AddWhite[ca][bb];\r\nAddWhite[aa][da];\r\n"
                        "Black[cc])"),
              std::string::npos)
        << text;
    auto loaded = StartedSquare(4, 3);
    ReadGame(*loaded, text);
    EXPECT_EQ(loaded->Position().MoveNumbers, board->Position().MoveNumbers);
    EXPECT_EQ(loaded->Position().Captives, board->Position().Captives);
    EXPECT_EQ(GameText(*loaded, Date), text);
}

std::string Contents(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ExampleFile(const TShapeCase& Case) {
    return fs::path(VELTANE_SOURCE_DIR) / "docs" / "records" /
           (std::string(GeometryOf(Case.Kind).Name) + ".sgf");
}

std::string ExampleText(const TShapeCase& Case) {
    return GameText(*ShapeGame(Case, 3, 8, false), Date);
}

// The files docs/records.md shows are what Veltane writes; VELTANE_WRITE_EXAMPLES=1 writes
// them afresh.
TEST(ExampleFiles, AreWhatVeltaneWrites) {
    const bool write = std::getenv("VELTANE_WRITE_EXAMPLES") != nullptr;
    for (const TShapeCase& c : ExampleCases()) {
        const std::string text = ExampleText(c);
        if (write)
            std::ofstream(ExampleFile(c), std::ios::binary) << text;
        EXPECT_EQ(Contents(ExampleFile(c)), text) << CaseName(c);
        auto loaded = BoardForRecord(text);
        ReadGame(*loaded, text);
        EXPECT_EQ(GameText(*loaded, Date), text) << CaseName(c);
    }
}

std::string Output(const std::string& Command) {
    std::string output;
    if (FILE* pipe = popen(Command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        if (pclose(pipe) != 0)
            output += "(failed)";
    }
    return output;
}

// Every record we write, of every shape and size, parses in @sabaki/sgf, which finds our shape
// property and every move and setup stone of it, with review figures and hints or without.
TEST(IndependentReader, SabakiParsesEveryShapesRecord) {
    const fs::path checker = fs::path(VELTANE_SOURCE_DIR) / "tests" / "records" / "sabaki";
    if (std::system("node --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Node.js is not installed; the check with @sabaki/sgf is skipped";
    if (!fs::exists(checker / "node_modules" / "@sabaki" / "sgf" / "package.json"))
        GTEST_SKIP() << "@sabaki/sgf is not installed (npm install in " << checker.string()
                     << "); the check is skipped";
    const fs::path folder =
        fs::temp_directory_path() / ("veltane-sabaki-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    std::string files, expected;
    int k = 0;
    for (const TShapeCase& c : ShapeCases()) {
        // Captures leave some moves refused; the count is of the moves the board kept.
        auto board = ShapeGame(c, 5, 120, true);
        TRecordTerms reviewed;
        reviewed.Review = SomeReview(*board);
        reviewed.Hints = 4;
        const auto figures = std::count_if(reviewed.Review.begin(), reviewed.Review.end(),
                                           [](const TPositionReview& F) { return F.Known; });
        const TRecordCount count = CountOf(*board);
        const std::string shape = GameText(*board, Date);
        const std::size_t at = shape.find(std::string(ShapeProperty) + "[");
        const std::string seenShape =
            (at == std::string::npos
                 ? std::string("-")
                 : shape.substr(at + ShapeProperty.size() + 1,
                                shape.find(']', at) - at - ShapeProperty.size() - 1)) +
            " " + std::to_string(count.Moves) + " " + std::to_string(count.Setup);
        for (const bool review : {false, true}) {
            const fs::path file = folder / ("game" + std::to_string(k++) + ".sgf");
            std::ofstream(file, std::ios::binary)
                << (review ? GameText(*board, Date, reviewed) : GameText(*board, Date));
            files += " '" + file.string() + "'";
            expected += seenShape + (review ? " " + std::to_string(figures) + " 4\n" : " 0 -\n");
        }
    }
    const std::string seen = Output("node '" + (checker / "check.js").string() + "'" + files);
    fs::remove_all(folder);
    EXPECT_EQ(seen, expected);
}

} // namespace

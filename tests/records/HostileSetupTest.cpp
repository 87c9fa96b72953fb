// Setup values made to cost: rectangles off the board, the same points over and over, runs
// whose stones are refused. The reader must give the game a plain stone-by-stone reading
// gives, at the cost of the file's length.
#include "RecordsTestSupport.h"
#include "records/USGF.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr TStone B = TStone::Black;
constexpr TStone W = TStone::White;

std::string Repeated(const std::string& Piece, std::size_t Bytes) {
    std::string text;
    while (text.size() < Bytes)
        text += Piece;
    return text;
}

TEST(HostileSetup, ARectangleWithACornerOffTheBoardIsAnErrorOfThatValue) {
    struct Case {
        const char* Name;
        std::string Text;
        int Stones; // on the 19 x 19 board afterwards
    };
    const Case cases[] = {
        // The values of the probe: corners that wrapped and multiplied.
        {"corners below and past the board", "(;SZ[19];AB" + Repeated("[\x01\x01:\xff\xff]", 70000) + ")", 0},
        {"far corner past the board", "(;SZ[19];AB[aa:tt])", 0},
        {"near corner before the board", "(;SZ[19];AB[`a:cc])", 0},
        {"both corners on the board", "(;SZ[19];AB[aa:bc])", 6},
        {"the bad value alone is passed over", "(;SZ[19];AB[aa:zz][cc]AW[dd:de])", 3},
        {"one point wraps as before", "(;SZ[19];AB[ta])", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto board = StartedSquare(19, 19);
        ReadGame(*board, c.Text);
        int stones = 0;
        for (int col = 1; col <= 19; ++col)
            for (int row = 1; row <= 19; ++row)
                stones += StoneAt(*board, col, row) != TStone::Empty;
        EXPECT_EQ(stones, c.Stones);
    }
    // A record that names its shape must name points of it.
    auto torus = StartedBoard(KindTorus, 9, 9);
    EXPECT_THROW(ReadGame(*torus, "(;SZ[9]VSHAPE[torus:9:9];AB[aa:jj])"), ESGFError);
    EXPECT_EQ(torus->RedoLimit, 0);
}

TEST(HostileSetup, ANodeSetsUpEachPointOnceAtItsFirstNaming) {
    auto board = StartedSquare(9, 9);
    ReadGame(*board, "(;AB" + Repeated("[aa:ii][cc]", 20000) + "AW[cc][aa:ii])");
    EXPECT_EQ(board->Current, 1);
    EXPECT_EQ(board->Position().MoveCount, 80); // the last point would be suicide
    EXPECT_EQ(StoneAt(*board, 3, 3), B);
    EXPECT_EQ(MoveNumberAt(*board, 1, 2), 2); // column by column, as before
}

// Steps of a random setup record, and the record's text.
struct TRandomRecord {
    struct TValue {
        TStone Colour;
        int C1, R1, C2, R2; // one point when the corners agree and Rectangle is false
        bool Rectangle;
        bool Move;
    };
    std::vector<std::vector<TValue>> Nodes;

    std::string Text() const {
        std::string text = "(;SZ[" + std::to_string(Side) + "]";
        for (const auto& node : Nodes) {
            text += ";";
            for (const TValue& v : node) {
                text += v.Move ? (v.Colour == B ? "B[" : "W[") : (v.Colour == B ? "AB[" : "AW[");
                text += Coordinates(v.C1, v.R1);
                if (v.Rectangle)
                    text += ":" + Coordinates(v.C2, v.R2);
                text += "]";
            }
        }
        return text + ")";
    }
    int Side = 5;
};

TRandomRecord RandomRecord(std::mt19937& Random, int Side) {
    TRandomRecord record;
    record.Side = Side;
    std::uniform_int_distribution<int> coordinate(1, Side), count(1, 6), kind(0, 9);
    const int nodes = std::uniform_int_distribution<int>(1, 40)(Random);
    for (int n = 0; n < nodes; ++n) {
        std::vector<TRandomRecord::TValue> node;
        for (int v = count(Random); v > 0; --v) {
            const int k = kind(Random);
            const TStone colour = Random() % 2 == 0 ? B : W;
            const int c1 = coordinate(Random), r1 = coordinate(Random);
            if (k == 0)
                node.push_back({colour, c1, r1, c1, r1, false, true});
            else if (k < 5)
                node.push_back({colour, c1, r1, c1, r1, false, false});
            else
                node.push_back({colour, c1, r1, coordinate(Random), coordinate(Random), true, false});
        }
        record.Nodes.push_back(node);
    }
    return record;
}

// The plain reading: every cell of every value in turn, column by column, a point named
// twice in one run set up at its first naming only; a move ends the run before it.
void PlainReading(TRect& Board, const TRandomRecord& Record) {
    std::vector<TSetupStone> run;
    const auto endRun = [&] {
        if (!run.empty())
            Board.PlaceStones(run);
        run.clear();
    };
    for (const auto& node : Record.Nodes) {
        for (const auto& v : node) {
            if (v.Move) {
                endRun();
                Board.Play({v.Colour, Board.PointIndex(v.C1, v.R1), true});
                continue;
            }
            for (int c = std::min(v.C1, v.C2); c <= std::max(v.C1, v.C2); ++c)
                for (int r = std::min(v.R1, v.R2); r <= std::max(v.R1, v.R2); ++r) {
                    const int p = Board.PointIndex(c, r);
                    if (std::none_of(run.begin(), run.end(),
                                     [&](const TSetupStone& S) { return S.Point == p; }))
                        run.push_back({p, v.Colour});
                }
        }
        endRun();
    }
}

TEST(HostileSetup, TheQuickReadingIsThePlainOneOnRandomRecords) {
    std::mt19937 random(21);
    int captures = 0;
    for (int game = 0; game < 3000; ++game) {
        const int side = 2 + game % 6;
        const TRandomRecord record = RandomRecord(random, side);
        auto quick = StartedSquare(side, side);
        ReadGame(*quick, record.Text());
        auto plain = StartedSquare(side, side);
        PlainReading(*plain, record);
        ASSERT_EQ(quick->RedoLimit, plain->RedoLimit) << record.Text();
        for (int i = 0; i <= plain->RedoLimit; ++i) {
            const TPosition& a = *quick->History[static_cast<std::size_t>(i)];
            const TPosition& b = *plain->History[static_cast<std::size_t>(i)];
            ASSERT_EQ(a.Colours, b.Colours) << record.Text() << " at " << i;
            ASSERT_EQ(a.MoveNumbers, b.MoveNumbers) << record.Text() << " at " << i;
            ASSERT_EQ(a.ToMove, b.ToMove) << record.Text() << " at " << i;
        }
        captures += plain->Position().Captives[B] + plain->Position().Captives[W] > 0;
    }
    EXPECT_GT(captures, 300); // the runs that free points they passed over are well tried
}

} // namespace

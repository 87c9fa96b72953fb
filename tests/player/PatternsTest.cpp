// The 3 x 3 shapes, matched in every turn, mirror and colouring, on the ring of the middle
// point of a 5 x 5 grid.
#include "player/UPatterns.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

namespace {
bool ShapeAtCentre(const std::vector<std::string>& Rows) {
    auto board = NewBoard<TGridGraph>(5, 5);
    board->NewGame(TStone::Black);
    std::vector<std::string> rows(5, ".....");
    for (int r = 0; r < 3; ++r)
        rows[static_cast<std::size_t>(r + 1)].replace(1, 3, Rows[static_cast<std::size_t>(r)]);
    SetStones(*board, rows);
    const TGraph graph(*board);
    TPlayoutBoard fast(graph);
    const auto& c = board->Position().Colours;
    fast.SetPosition({c.begin(), c.begin() + board->PointCount}, {}, TStone::Black);
    return GoodShape(fast, board->At(2, 2));
}

TEST(Patterns, MatchesTheShapesInEveryOrientation) {
    struct TShapeCase {
        std::vector<std::string> Rows; // the centre is always empty
        bool Good;
    };
    const std::vector<TShapeCase> cases = {
        {{"XOX", "...", "..."}, true},  // hane that encloses
        {{"...", "...", "OXO"}, true},  // the same turned and recoloured
        {{"X..", "O..", "X.."}, true},  // and turned a quarter
        {{"XO.", "...", "..."}, true},  // hane that does not cut
        {{".OX", "...", "..."}, true},  // its mirror
        {{"XO.", "...", ".X."}, false}, // ...but not with a stone below
        {{"XO.", "O..", "..."}, true},  // unprotected cut
        {{".X.", "O.O", "..."}, true},  // cut between two stones
        {{".X.", "O.O", ".X."}, false}, // not when the other side is closed
        {{"...", "...", "..."}, false}, // nothing around
        {{"X..", "...", "..."}, false}, // a lone diagonal stone
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShapeAtCentre(c.Rows), c.Good)
            << c.Rows[0] << "/" << c.Rows[1] << "/" << c.Rows[2];
}
} // namespace

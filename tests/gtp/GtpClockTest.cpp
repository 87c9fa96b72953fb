// How long a move thinks on a clock: a share of what is left that keeps a reserve, so that a
// game on any clock is never lost on time, and more of it in the early middle game.
#include "gtp/UGtp.h"

#include <gtest/gtest.h>

namespace {
TEST(ClockSeconds, SharesTheClockAndKeepsAReserve) {
    struct TCase {
        double Left;
        std::int32_t StonesLeft;
        double ByoYomiMove;
        std::int32_t Empty;
        double Expected;
    };
    // A 9 x 9 board (81 points), no cap from the move's own limit.
    const std::vector<TCase> cases = {
        {30, 5, 6, 40, 5.8},      // byo-yomi: the period over its stones, 1 s kept
        {4, 1, 5, 40, 3.6},       // the last stone of a period: a tenth kept
        {100, 0, 0, 81, 2.475},   // sudden death on the empty board: 99 s over 40 moves
        {100, 0, 0, 60, 4.95},    // a quarter full: half as much again, over 30 moves
        {100, 0, 0, 20, 9.9},     // the end: over ten moves at least
        {5, 0, 10, 70, 9},        // main time nearly gone, byo-yomi after it: a period's move
        {0, 0, 0, 40, 0.05},      // a clock run out still answers
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ClockSeconds(c.Left, c.StonesLeft, c.ByoYomiMove, c.Empty, 81, 1000),
                    c.Expected, 1e-9)
            << c.Left << " s for " << c.StonesLeft << " stones, " << c.Empty << " empty";
}

TEST(ClockSeconds, NeverMoreThanTheMoveMayTakeNorAllThatIsLeft) {
    EXPECT_DOUBLE_EQ(ClockSeconds(600, 0, 0, 60, 81, 1), 1);
    for (const double left : {0.2, 0.5, 1.0, 3.0, 20.0})
        for (const std::int32_t stones : {0, 1, 5})
            EXPECT_LT(ClockSeconds(left, stones, 0, 50, 81, 1000), left) << left << " " << stones;
}
} // namespace

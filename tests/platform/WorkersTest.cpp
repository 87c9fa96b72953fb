// The drawing's threads: every piece of work runs once, whoever takes it, and the call
// returns only when all have.

#include "platform/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
TEST(Workers, EveryIndexRunsOnceBeforeTheCallReturns) {
    for (const int helpers : {0, 1, 3}) {
        TWorkers workers(helpers);
        EXPECT_EQ(workers.Threads(), helpers + 1);
        for (const int count : {0, 1, 2, 7, 100, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            workers.ForEach(count, [&](int I) { runs[static_cast<std::size_t>(I)].fetch_add(1); });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1)
                    << helpers << " helpers, " << count << " pieces, piece " << i;
        }
    }
}

// Two callers at once take turns; neither sees the other's pieces.
TEST(Workers, CallersFromTwoThreadsTakeTurns) {
    TWorkers workers(2);
    std::atomic<long> sums[2] = {0, 0};
    const auto caller = [&](int Which) {
        for (int round = 0; round < 200; ++round)
            workers.ForEach(10, [&](int I) { sums[Which].fetch_add(I + 1); });
    };
    std::thread other(caller, 1);
    caller(0);
    other.join();
    EXPECT_EQ(sums[0].load(), 200 * 55);
    EXPECT_EQ(sums[1].load(), 200 * 55);
}
} // namespace

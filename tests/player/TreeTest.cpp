// The shared tree's pool and the claim on a node's expansion.
#include "player/UTree.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Tree, AnExpansionWithoutRoomLeavesTheNodeExpandable) {
    TTree tree(10); // the root and nine more
    TNode& root = tree.Root();
    EXPECT_EQ(tree.Expand(root, 12), -1);
    EXPECT_EQ(tree.Children(root), nullptr);
    // The refused block took nothing: a smaller one still fits, and the claim was given back.
    const std::int32_t first = tree.Expand(root, 9);
    ASSERT_EQ(first, 1);
    EXPECT_EQ(tree.Used(), 10);
    EXPECT_EQ(tree.At(first + 8).FirstChild, -1);
    // Claimed now: nobody else expands it, even with room to spare.
    EXPECT_EQ(tree.Expand(root, 1), -1);
    EXPECT_EQ(tree.Allocate(1), -1);
}

// Threads racing for one node: exactly one wins it, and blocks never overlap or overrun.
TEST(Tree, OneThreadExpandsANodeAndBlocksNeverOverlap) {
    TTree tree(1 + 8 * 50);
    std::vector<std::int32_t> firsts(8, -2);
    std::vector<std::int32_t> rootWins(8, -1);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                rootWins[t] = tree.Expand(tree.Root(), 3);
                firsts[t] = tree.Allocate(47);
            });
    }
    int winners = 0;
    std::vector<int> owner(1 + 8 * 50, -1);
    const auto take = [&](std::int32_t first, std::int32_t count, int who) {
        for (std::int32_t i = first; i < first + count; ++i) {
            EXPECT_EQ(owner[static_cast<std::size_t>(i)], -1) << i;
            owner[static_cast<std::size_t>(i)] = who;
        }
    };
    for (int t = 0; t < 8; ++t) {
        if (rootWins[static_cast<std::size_t>(t)] >= 0) {
            ++winners;
            take(rootWins[static_cast<std::size_t>(t)], 3, t);
        }
        if (firsts[static_cast<std::size_t>(t)] >= 0)
            take(firsts[static_cast<std::size_t>(t)], 47, t);
    }
    EXPECT_EQ(winners, 1);
    EXPECT_LE(tree.Used(), 1 + 8 * 50);
}

/*
 * Hands out blocks of reset nodes from a fixed pool; Expand claims a leaf and takes its block,
 * leaving the caller to fill and publish it.
 */
#include "player/UTree.h"

TTree::TTree(std::int64_t Room)
    : Nodes(std::make_unique_for_overwrite<TNode[]>(static_cast<std::size_t>(Room))),
      Capacity(Room) {
    Nodes[0] = Fresh();
}

TNode TTree::Fresh() {
    TNode node{};
    node.Move = -1;
    node.FirstChild = -1;
    return node;
}

std::int32_t TTree::Allocate(std::int32_t Count) {
    std::int64_t first = Next.load(std::memory_order_relaxed);
    do {
        // With Capacity 10 and Next at 8, a Count of 3 is refused and a Count of 2 takes 8 and 9.
        if (first + Count > Capacity)
            return -1;
    } while (!Next.compare_exchange_weak(first, first + Count, std::memory_order_relaxed));
    for (std::int64_t i = first; i < first + Count; ++i)
        Nodes[static_cast<std::size_t>(i)] = Fresh();
    return static_cast<std::int32_t>(first);
}

std::int32_t TTree::Expand(TNode& Node, std::int32_t Count) {
    std::atomic_ref<std::uint8_t> expanding(Node.Expanding);
    std::uint8_t expected = 0;
    if (!expanding.compare_exchange_strong(expected, 1))
        return -1;
    const std::int32_t first = Allocate(Count);
    // On success the claim stays set, so a later Expand of this node returns -1.
    if (first < 0)
        expanding.store(0);
    return first;
}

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
    const std::int64_t first = Next.fetch_add(Count, std::memory_order_relaxed);
    if (first + Count > Capacity)
        return -1;
    for (std::int64_t i = first; i < first + Count; ++i)
        Nodes[static_cast<std::size_t>(i)] = Fresh();
    return static_cast<std::int32_t>(first);
}

#pragma once
// The search tree: nodes in one preallocated pool, shared by the search threads. Statistics are
// read and written through atomic references, children published once, complete.

#include <atomic>
#include <cstdint>
#include <memory>

// Trivial, so that the pool is never written before the tree grows into it.
struct TNode {
    std::int32_t Move;       // the point played into this node, -1 for a pass
    std::int32_t FirstChild; // published with release once the children are filled; -1 before
    std::int32_t Visits;     // prior visits, real visits and virtual losses
    std::int32_t Wins;       // in half points, for the side that played Move
    std::int32_t AmafVisits; // playouts where Move's side played Move first, later on
    std::int32_t AmafWins;   // their wins, in half points
    std::int16_t ChildCount;
    std::int16_t PriorVisits; // the part of Visits that is prior
    std::uint8_t Expanding;   // set by the one thread that expands the node
    std::uint8_t Padding;
    std::int16_t PriorWins; // the part of Wins that is prior
};
static_assert(sizeof(TNode) == 32);

template <class T> T Load(const T& Field) {
    return std::atomic_ref<T>(const_cast<T&>(Field)).load(std::memory_order_relaxed);
}
template <class T> void Store(T& Field, T Value) {
    std::atomic_ref<T>(Field).store(Value, std::memory_order_relaxed);
}
template <class T> void Add(T& Field, T Value) {
    std::atomic_ref<T>(Field).fetch_add(Value, std::memory_order_relaxed);
}

class TTree {
public:
    // Room for Room nodes (at most INT32_MAX); memory is touched only as the tree grows.
    explicit TTree(std::int64_t Room);

    TNode& Root() { return Nodes[0]; }
    TNode& At(std::int32_t I) { return Nodes[static_cast<std::size_t>(I)]; }
    // Index of a block of Count fresh nodes, or -1 when the pool is full.
    std::int32_t Allocate(std::int32_t Count);
    std::int64_t Used() const { return Next.load(std::memory_order_relaxed); }

    // The node's children once published; nullptr before.
    TNode* Children(TNode& Node) {
        const std::int32_t first =
            std::atomic_ref<std::int32_t>(Node.FirstChild).load(std::memory_order_acquire);
        return first < 0 ? nullptr : &Nodes[static_cast<std::size_t>(first)];
    }
    void Publish(TNode& Node, std::int32_t First) {
        std::atomic_ref<std::int32_t>(Node.FirstChild).store(First, std::memory_order_release);
    }

private:
    static TNode Fresh();
    std::unique_ptr<TNode[]> Nodes;
    std::int64_t Capacity;
    std::atomic<std::int64_t> Next{1};
};

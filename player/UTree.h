#pragma once
// The search tree: nodes in one preallocated pool, shared by the search threads.
//
// Who reads and writes what, and in which order:
// - Move, PriorVisits, PriorWins and the first Visits and Wins of a node (its priors) are
//   written once, by the one thread that expands its parent, before the parent's FirstChild is
//   published. The same thread writes the parent's ChildCount before that. Publish is a
//   release store; Children is an acquire load: a thread that sees the children sees them
//   complete, and may then read Move, PriorVisits, PriorWins and ChildCount as plain fields,
//   which never change again.
// - Visits and Wins are added to by every thread (Relaxed::Add) and read by every thread
//   (Relaxed::Load), with no order between them or between nodes. A descent adds its visit
//   at once and its wins only after the playout, so a reader may see the visit without the
//   win: that is the virtual loss, which spreads the threads over the tree.
// - AmafVisits and AmafWins are loaded and stored without a locked add (Relaxed::Load, then
//   Relaxed::Store): two threads may lose one update between them, a cost the search accepts
//   for their speed.
// - Expanding is claimed by compare-exchange, so one thread at a time expands a node. An
//   expansion the pool has no room for gives the claim back: the node stays a leaf that a
//   later descent may expand, once a smaller block fits or never.
// - The pool hands out blocks by compare-exchange on Next, never past its end, so a refused
//   request takes nothing and a smaller one may still fit.
// - The root is expanded by the calling thread before the helper threads start, and the
//   result is read after they are joined: thread start and join order those plain accesses.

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

// The shared statistics' accesses: atomic, in no order among themselves (see above).
namespace Relaxed {
template <class T> T Load(const T& Field) {
    return std::atomic_ref<T>(const_cast<T&>(Field)).load(std::memory_order_relaxed);
}
template <class T> void Store(T& Field, T Value) {
    std::atomic_ref<T>(Field).store(Value, std::memory_order_relaxed);
}
template <class T> void Add(T& Field, T Value) {
    std::atomic_ref<T>(Field).fetch_add(Value, std::memory_order_relaxed);
}
} // namespace Relaxed

class TTree {
public:
    // Room for Room nodes (at most INT32_MAX); memory is touched only as the tree grows.
    explicit TTree(std::int64_t Room);

    TNode& Root() { return Nodes[0]; }
    TNode& At(std::int32_t I) { return Nodes[static_cast<std::size_t>(I)]; }
    // Index of a block of Count fresh nodes, or -1 when the pool has no room for them.
    std::int32_t Allocate(std::int32_t Count);
    std::int64_t Used() const { return Next.load(std::memory_order_relaxed); }
    // Claims Node for expansion and gives it a block of Count fresh children, not yet
    // published: their index, or -1 when another thread expands it or the pool has no room
    // (then the node is left to be expanded again).
    std::int32_t Expand(TNode& Node, std::int32_t Count);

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

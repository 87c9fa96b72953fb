#include "player/ULadder.h"

#include <memory>
#include <vector>

namespace {
// Ladders longer than this are taken to fail: few boards have room for more.
constexpr std::int32_t MaxDepth = 60;

// Whether an enemy group beside P's group is in atari, so that taking it may free P's.
bool CanTakeNeighbour(const TPlayoutBoard& Board, std::int32_t P) {
    const TGraph& graph = Board.Board();
    const TStone own = Board.Colour(P);
    const std::int32_t head = Board.GroupHead(P);
    std::int32_t s = head;
    do {
        const auto& links = graph.Neighbours[static_cast<std::size_t>(s)];
        for (std::int32_t k = 0; k < graph.NeighbourCount[static_cast<std::size_t>(s)]; ++k) {
            const std::int32_t m = links[static_cast<std::size_t>(k)];
            if (Board.Colour(m) == Opponent(own) && Board.InAtari(m))
                return true;
        }
        s = Board.NextStone(s);
    } while (s != head);
    return false;
}

// Boards to read on, kept by each thread so that a read copies positions without
// allocating: the first for the atari that starts a chase, the second for the chase itself,
// then one for each step's first of two ataris.
TPlayoutBoard& Scratch(const TPlayoutBoard& Like, std::int32_t Index) {
    thread_local std::vector<std::unique_ptr<TPlayoutBoard>> boards;
    thread_local const TGraph* graph = nullptr;
    if (graph != &Like.Board()) {
        boards.clear();
        graph = &Like.Board();
    }
    while (static_cast<std::int32_t>(boards.size()) <= Index)
        boards.push_back(std::make_unique<TPlayoutBoard>(Like));
    TPlayoutBoard& board = *boards[static_cast<std::size_t>(Index)];
    board = Like;
    return board;
}

// The chase read on Board, which it plays on: the caller no longer needs it.
bool Chased(TPlayoutBoard& Board, std::int32_t P, std::int32_t Depth) {
    if (Depth > MaxDepth || CanTakeNeighbour(Board, P))
        return false;
    const std::int32_t liberty = Board.AtariLiberty(P);
    if (!Board.IsLegal(liberty))
        return true;
    Board.Play(liberty);
    std::int32_t liberties[2];
    const std::int32_t count = Board.TwoLiberties(P, liberties);
    if (count >= 3)
        return false;
    if (count <= 1)
        return true;
    // The enemy ataris from either side; the ladder works when one of them catches it. Only
    // the first of two legal ones needs a copy: the last is read on the board itself.
    const bool legal[2] = {Board.IsLegal(liberties[0]), Board.IsLegal(liberties[1])};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!legal[i])
            continue;
        const bool first = i == 0 && legal[1];
        TPlayoutBoard& next = first ? Scratch(Board, Depth + 2) : Board;
        next.Play(liberties[i]);
        // A chaser left in atari itself is taken at once: the next step sees it.
        if (next.InAtari(P) && Chased(next, P, Depth + 1))
            return true;
        if (!first)
            break;
    }
    return false;
}
} // namespace

bool Laddered(const TPlayoutBoard& Board, std::int32_t P) {
    return Chased(Scratch(Board, 1), P, 0);
}

bool LadderAtari(const TPlayoutBoard& Board, std::int32_t P) {
    const TGraph& graph = Board.Board();
    TPlayoutBoard& after = Scratch(Board, 0); // the chase's reads use the boards after it
    after.Play(P);
    const auto& links = graph.Neighbours[static_cast<std::size_t>(P)];
    for (std::int32_t k = 0; k < graph.NeighbourCount[static_cast<std::size_t>(P)]; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        if (after.Colour(m) == Opponent(Board.ToMove()) && after.InAtari(m) && !after.InAtari(P) &&
            Laddered(after, m))
            return true;
    }
    return false;
}

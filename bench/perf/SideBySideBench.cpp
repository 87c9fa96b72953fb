// The engine's and the solid boards' fast searches beside the straightforward methods they
// replace, on the largest boards. Each pair is registered as "<action>/ours" and
// "<action>/straightforward"; bench/run puts the two side by side. A pair whose results
// differ reports an error instead of a figure.

#include "solid/AllPairs.h"
#include "support/RecordingCanvas.h"
#include "support/Reference.h"

#include "flat/USquare.h"
#include "solid/UCube.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
// A 100 x 100 board with a 5000-stone white block whose last liberty Black has just filled;
// P is the block's stone beside that liberty, where the capture search starts in play.
struct TDeadBlock {
    std::unique_ptr<TSquare> Board = NewBoard<TSquare>(100, 100);
    TPosition Saved;
    std::int32_t P = 4999;

    TDeadBlock() {
        Board->NewGame(TStone::White);
        TPosition& position = Board->Position();
        for (std::int32_t i = 0; i < 5000; ++i)
            position.Colours[static_cast<std::size_t>(i)] = TStone::White; // columns 1 to 50
        for (std::int32_t i = 5000; i < 5100; ++i)
            position.Colours[static_cast<std::size_t>(i)] =
                TStone::Black; // column 51, row 100 last
        Saved = position;
    }
    void Restore() { Board->Position() = Saved; }
};

void CaptureFiveThousandStones(benchmark::State& state, bool Ours) {
    TDeadBlock block;
    TPosition other = block.Saved;
    const std::int32_t expected = ReferenceRemoveGroup(*block.Board, other, block.P, false);
    if (block.Board->RemoveGroup(block.P, false) != expected ||
        block.Board->Position().Colours != other.Colours)
        state.SkipWithError("differs from the straightforward result");
    // Both sides pay for putting the block back before each capture.
    for (auto _ : state) {
        block.Restore();
        benchmark::DoNotOptimize(
            Ours ? block.Board->RemoveGroup(block.P, false)
                 : ReferenceRemoveGroup(*block.Board, block.Board->Position(), block.P, false));
    }
}

// One stone in twenty, at random: many small regions and a few large ones.
std::unique_ptr<TSquare> SparseBoard() {
    auto board = NewBoard<TSquare>(100, 100);
    board->NewGame(TStone::Black);
    std::mt19937 random(3);
    for (auto& colour : board->Position().Colours)
        if (random() % 20 == 0)
            colour = random() % 2 ? TStone::Black : TStone::White;
    return board;
}

// The score shown after the first stone on the largest board: one region of 9999 points.
std::unique_ptr<TSquare> FirstStoneBoard() {
    auto board = NewBoard<TSquare>(100, 100);
    board->NewGame(TStone::Black);
    board->PlayStone(50 * 100 + 50, true);
    return board;
}

void Score(benchmark::State& state, std::unique_ptr<TSquare> board, bool Ours) {
    TColourCounts fast, plain;
    board->CountTerritory(fast);
    ReferenceCountTerritory(*board, board->Position(), plain);
    if (fast != plain)
        state.SkipWithError("differs from the straightforward result");
    for (auto _ : state) {
        if (Ours)
            board->CountTerritory(fast);
        else
            ReferenceCountTerritory(*board, board->Position(), fast);
        benchmark::DoNotOptimize(fast);
    }
}

void ScoreSparseBoard(benchmark::State& state, bool Ours) {
    Score(state, SparseBoard(), Ours);
}

void ScoreAfterFirstStone(benchmark::State& state, bool Ours) {
    Score(state, FirstStoneBoard(), Ours);
}

void MeasureSpacingOfTenThousandPoints(benchmark::State& state, bool Ours) {
    auto board = NewBoard<TSquare>(100, 100);
    TNullImage image(1472, 1200);
    board->Layout(image);
    if (board->LinkQuantile(0.2) != ReferenceLinkQuantile(*board, 0.2))
        state.SkipWithError("differs from the straightforward result");
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours ? board->LinkQuantile(0.2)
                                      : ReferenceLinkQuantile(*board, 0.2));
}

std::vector<std::int32_t> NeighbourLists(const TBoard& Board) {
    std::vector<std::int32_t> lists;
    for (std::int32_t i = 0; i < Board.PointCount; ++i) {
        const TBoardPoint& p = Board.Points[static_cast<std::size_t>(i)];
        lists.push_back(-1);
        lists.insert(lists.end(), p.Neighbours.begin(), p.Neighbours.begin() + p.NeighbourCount);
    }
    return lists;
}

// The links of the largest face cube, from its points laid flat on the cube.
void LinkFaceCubeForty(benchmark::State& state, bool Ours) {
    auto board = NewBoard<TFaceCube>(MaxFaceSize);
    auto link = [&](bool Fast) {
        board->PlaceFacePoints();
        board->SetPointCount(board->PointCount);
        if (Fast)
            board->LinkByDistance(board->Step);
        else
            AllPairsLinkByDistance(*board, board->Step);
    };
    link(true);
    const auto fast = NeighbourLists(*board);
    link(false);
    if (fast != NeighbourLists(*board))
        state.SkipWithError("differs from the straightforward result");
    for (auto _ : state) {
        link(Ours);
        benchmark::DoNotOptimize(board->Points[0].NeighbourCount);
    }
}

std::vector<TVector3> Locations(const TBoard& Board) {
    std::vector<TVector3> locations;
    for (std::int32_t i = 0; i < Board.PointCount; ++i)
        locations.push_back(Board.Points[static_cast<std::size_t>(i)].Location);
    return locations;
}

// The shared edge points of the largest edge cube, from its six separate face grids.
void MergeEdgeCubeForty(benchmark::State& state, bool Ours) {
    auto board = NewBoard<TEdgeCube>(MaxFaceSize);
    auto merge = [&](bool Fast) {
        board->PlaceFacePoints();
        if (Fast)
            board->MergeCoincidentPoints();
        else
            AllPairsMergeCoincidentPoints(*board);
    };
    merge(true);
    const auto fast = Locations(*board);
    merge(false);
    if (fast != Locations(*board))
        state.SkipWithError("differs from the straightforward result");
    for (auto _ : state) {
        merge(Ours);
        benchmark::DoNotOptimize(board->PointCount);
    }
}

template <class F> void RegisterPair(const char* Action, F Run) {
    for (bool ours : {true, false})
        benchmark::RegisterBenchmark(
            (std::string(Action) + (ours ? "/ours" : "/straightforward")).c_str(),
            [Run, ours](benchmark::State& state) { Run(state, ours); })
            ->Unit(benchmark::kMicrosecond);
}

const int Registered = [] {
    RegisterPair("CaptureFiveThousandStones", CaptureFiveThousandStones);
    RegisterPair("ScoreSparseBoard", ScoreSparseBoard);
    RegisterPair("ScoreAfterFirstStone", ScoreAfterFirstStone);
    RegisterPair("MeasureSpacingOfTenThousandPoints", MeasureSpacingOfTenThousandPoints);
    RegisterPair("LinkFaceCubeForty", LinkFaceCubeForty);
    RegisterPair("MergeEdgeCubeForty", MergeEdgeCubeForty);
    return 0;
}();
} // namespace

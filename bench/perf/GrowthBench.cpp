// How the cost of a player's actions grows with the board, without the window's raster:
// the board draws on a canvas that discards everything, so these are the engine's and the
// geometry's own share of a click, a scroll step and a rebuild.

#include "support/RecordingCanvas.h"

#include "flat/USquare.h"
#include "solid/UCube.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {
constexpr int ImageWidth = 1472, ImageHeight = 1200;

// Random legal stones on about two points in five.
void FillHalfway(TBoard& Board) {
    Board.NewGame(TStone::Black);
    std::mt19937 random(7);
    for (std::int32_t tries = 0; tries < Board.PointCount; ++tries)
        if (Board.PlayStone(static_cast<std::int32_t>(random() % Board.PointCount), true))
            Board.AcceptStep();
}

std::int32_t SomeEmptyPoint(const TBoard& Board) {
    for (std::int32_t p = Board.PointCount / 2; p < Board.PointCount; ++p)
        if (Board.Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty)
            return p;
    return 0;
}

template <class TTestGeometry> void ClickRedrawScore(benchmark::State& state, int Size) {
    auto board = NewBoard<TTestGeometry>(Size, Size);
    TNullImage image(ImageWidth, ImageHeight);
    FillHalfway(*board);
    board->Draw(image, false, false, false);
    const TBoardPoint& target = board->Points[static_cast<std::size_t>(SomeEmptyPoint(*board))];
    const std::int32_t x = target.ScreenX, y = target.ScreenY;
    TColourCounts territory;
    for (auto _ : state) {
        const std::int32_t before = board->Current;
        board->Click(image, x, y, true);
        board->Draw(image, false, false, false);
        board->CountTerritory(territory);
        benchmark::DoNotOptimize(territory);
        board->Current = board->RedoLimit = before; // undo, so every round clicks the same
    }
}

template <class TTestGeometry> void ScrollStep(benchmark::State& state, int Size) {
    auto board = NewBoard<TTestGeometry>(Size, Size);
    TNullImage image(ImageWidth, ImageHeight);
    FillHalfway(*board);
    for (auto _ : state) {
        board->Scroll(1, 0);
        board->Draw(image, false, false, false);
    }
}

template <class TTestGeometry> void Rebuild(benchmark::State& state, int Size) {
    TNullImage image(ImageWidth, ImageHeight);
    for (auto _ : state) {
        auto board = NewBoard<TTestGeometry>(Size, Size);
        board->NewGame(TStone::Black);
        board->Draw(image, false, false, false);
        benchmark::DoNotOptimize(board->PointCount);
    }
}

// The cubes take one size; the normal board is square.
struct TCubeBoard : TEdgeCube {
    TCubeBoard(int N, int) : TEdgeCube(N) {}
};

template <class TTestGeometry>
void RegisterSizes(const std::string& Name, std::initializer_list<int> Sizes) {
    for (int size : Sizes) {
        const std::string at = "/" + Name + std::to_string(size);
        benchmark::RegisterBenchmark(
            ("Growth/ClickRedrawScore" + at).c_str(),
            [size](benchmark::State& s) { ClickRedrawScore<TTestGeometry>(s, size); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Growth/ScrollStep" + at).c_str(), [size](
                                                                             benchmark::State& s) {
            ScrollStep<TTestGeometry>(s, size);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Growth/Rebuild" + at).c_str(), [size](benchmark::State& s) {
            Rebuild<TTestGeometry>(s, size);
        })->Unit(benchmark::kMicrosecond);
    }
}

const int Registered = [] {
    RegisterSizes<TSquare>("Normal", {19, 50, 100});
    RegisterSizes<TCubeBoard>("Cube", {10, 20, 40});
    return 0;
}();
} // namespace

// Choosing a solid board rebuilds it; every click or turn redraws it whole.

#include "solid/UCube.h"
#include "solid/URIDDH.h"
#include "support/RecordingCanvas.h"

#include <benchmark/benchmark.h>

namespace {

// The board lives for one iteration, so letting it go is timed along with building it. Args are
// held by value and can be passed again each time round.
template <class T, class... A> void Choose(benchmark::State& State, A... Args) {
    for (auto _ : State) {
        auto board = NewBoard<T>(Args...);
        benchmark::DoNotOptimize(board->Points.data());
    }
}

void ChooseEdgeCube40(benchmark::State& State) {
    Choose<TEdgeCube>(State, 40);
}
void ChooseFaceCube40(benchmark::State& State) {
    Choose<TFaceCube>(State, 40);
}
// This board takes no size, so the argument pack is empty.
void ChooseSphere(benchmark::State& State) {
    Choose<TRIDDH>(State);
}

// The redraw after a click, on a window-sized board image, without the raster.
template <class T, class... A> void Redraw(benchmark::State& State, bool Turn, A... Args) {
    auto board = NewBoard<T>(Args...);
    board->NewGame(TStone::Black);
    // Tries a stone on points 0, 7, 14 and so on, before the loop, so that the redraw has stones
    // to draw but playing them is not timed.
    for (std::int32_t p = 0; p < board->PointCount; p += 7)
        board->PlayStone(p, true);
    TNullImage image(1000, 900);
    for (auto _ : State) {
        // The turn comes before the drawing, so each redraw shows a new view and the turn's own
        // cost is included.
        if (Turn)
            board->Scroll(1, 0);
        board->Draw(image, false, false, true);
        benchmark::DoNotOptimize(board->Points[0].ScreenX);
    }
}

void RedrawEdgeCube40(benchmark::State& State) {
    Redraw<TEdgeCube>(State, false, 40);
}
void RedrawFaceCube40(benchmark::State& State) {
    Redraw<TFaceCube>(State, false, 40);
}
// Differs from RedrawFaceCube40 only in the flag, so the gap between the two times is what turning
// costs.
void TurnFaceCube40(benchmark::State& State) {
    Redraw<TFaceCube>(State, true, 40);
}
void RedrawSphere(benchmark::State& State) {
    Redraw<TRIDDH>(State, false);
}

} // namespace

BENCHMARK(ChooseEdgeCube40)->Unit(benchmark::kMillisecond);
BENCHMARK(ChooseFaceCube40)->Unit(benchmark::kMillisecond);
BENCHMARK(ChooseSphere)->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawEdgeCube40)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawFaceCube40)->Unit(benchmark::kMillisecond);
BENCHMARK(TurnFaceCube40)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawSphere)->Unit(benchmark::kMicrosecond);

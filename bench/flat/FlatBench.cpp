// Choosing a geometry builds its board; every click or scroll redraws it. Both on the
// largest sizes the window admits; the null canvas leaves only the bookkeeping.

#include "flat/UCylinder.h"
#include "flat/UDiamond.h"
#include "flat/UKlein.h"
#include "flat/UMoebius.h"
#include "flat/UOctagon.h"
#include "flat/USquare.h"
#include "flat/UTorus.h"
#include "support/RecordingCanvas.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Sizes are template arguments, so one body serves boards that take one number or two and still
// has the plain signature that BENCHMARK registers.
template <class T, auto... Size> void ChooseBoard(benchmark::State& state) {
    for (auto _ : state) {
        // The board is also destroyed at the end of each pass, so the figure covers both building
        // and freeing it.
        auto board = NewBoard<T>(Size...);
        benchmark::DoNotOptimize(board.get());
    }
}

// A board with every other point taken, alternating colours, as late in a game.
template <class T, auto... Size> std::unique_ptr<T> LateGame() {
    auto board = NewBoard<T>(Size...);
    board->NewGame(TStone::Black);
    TPosition& position = board->Position();
    // Stones are written without being played, so nothing is captured on the way: points 0, 2 and
    // 4 become black 1, white 2 and black 3.
    for (int i = 0; i < board->PointCount; i += 2) {
        position.Colours[static_cast<std::size_t>(i)] = i % 4 == 0 ? TStone::Black : TStone::White;
        position.MoveNumbers[static_cast<std::size_t>(i)] = i / 2 + 1;
    }
    return board;
}

template <class T, auto... Size> void RedrawBoard(benchmark::State& state) {
    // The board and the image are made before the loop, so the figure holds the redraw alone,
    // without the cost of building and filling the board.
    auto board = LateGame<T, Size...>();
    TNullImage image(1000, 800);
    for (auto _ : state) {
        board->Draw(image, false, false, true);
        benchmark::DoNotOptimize(board->Points[0].ScreenX);
    }
}

// One step of the horizontal scroll bar, then the redraw it causes.
template <class T, auto... Size> void ScrollBoard(benchmark::State& state) {
    auto board = LateGame<T, Size...>();
    TNullImage image(1000, 800);
    for (auto _ : state) {
        // The board is not put back between passes, so each scroll starts from where the last one
        // left it.
        board->Scroll(-1, 0);
        board->Draw(image, false, false, true);
        benchmark::DoNotOptimize(board->Points[0].ScreenX);
    }
}

// Name replaces the template text in the report, and the shared prefix lets
// --benchmark_filter=Choose run this group alone.
BENCHMARK(ChooseBoard<TSquare, 100, 100>)->Name("ChooseNormal100x100");
BENCHMARK(ChooseBoard<TCylinder, 100, 100>)->Name("ChooseCylinder100x100");
BENCHMARK(ChooseBoard<TTorus, 100, 100>)->Name("ChooseTorus100x100");
BENCHMARK(ChooseBoard<TMoebius, 100, 100>)->Name("ChooseMoebius100x100");
BENCHMARK(ChooseBoard<TKlein, 100, 100>)->Name("ChooseKlein100x100");
// The octagon's second number is the cut that its benchmark name reports; the diamond below takes
// a single size.
BENCHMARK(ChooseBoard<TOctagon, 100, 1>)->Name("ChooseOctagon100Cut1");
BENCHMARK(ChooseBoard<TDiamond, 100>)->Name("ChooseDiamond100");

BENCHMARK(RedrawBoard<TSquare, 100, 100>)->Name("RedrawNormal100x100");
BENCHMARK(RedrawBoard<TCylinder, 100, 100>)->Name("RedrawCylinder100x100");
BENCHMARK(RedrawBoard<TTorus, 100, 100>)->Name("RedrawTorus100x100");
BENCHMARK(RedrawBoard<TMoebius, 100, 100>)->Name("RedrawMoebius100x100");
BENCHMARK(RedrawBoard<TKlein, 100, 100>)->Name("RedrawKlein100x100");
BENCHMARK(RedrawBoard<TOctagon, 100, 1>)->Name("RedrawOctagon100Cut1");
BENCHMARK(RedrawBoard<TDiamond, 100>)->Name("RedrawDiamond100");

BENCHMARK(ScrollBoard<TCylinder, 100, 100>)->Name("ScrollCylinder100x100");
BENCHMARK(ScrollBoard<TTorus, 100, 100>)->Name("ScrollTorus100x100");
BENCHMARK(ScrollBoard<TMoebius, 100, 100>)->Name("ScrollMoebius100x100");
BENCHMARK(ScrollBoard<TKlein, 100, 100>)->Name("ScrollKlein100x100");

} // namespace

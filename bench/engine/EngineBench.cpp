// Single rule and layout operations on the largest boards.
#include "support/RecordingCanvas.h"
#include "support/TestBoards.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
// A 5000-stone white block whose last liberty Black fills.
void CaptureFiveThousandStones(benchmark::State& state) {
    auto board = NewBoard<TGridGraph>(100, 100);
    board->NewGame(TStone::Black);
    TPosition& start = board->Position();
    // Stones go straight into the starting position, with no rule run: columns 0 to 49 of 100 rows
    // give 50 * 100 = 5000 white stones in one block.
    for (int c = 0; c < 50; ++c)
        for (int r = 0; r < 100; ++r)
            start.Colours[static_cast<std::size_t>(board->At(c, r))] = TStone::White;
    // Black takes rows 0 to 98 of column 50, which leaves (50, 99) as the block's single liberty.
    for (int r = 0; r < 99; ++r)
        start.Colours[static_cast<std::size_t>(board->At(50, r))] = TStone::Black;
    const int lastLiberty = board->At(50, 99);
    for (auto _ : state) {
        // Back to the starting position, so that each pass plays the same capture; otherwise the
        // point would already be taken on the second pass.
        board->Current = 0;
        benchmark::DoNotOptimize(board->PlayStone(lastLiberty, true));
    }
    if (board->Position().Captives[TStone::White] != 5000)
        state.SkipWithError("the block was not captured");
}
BENCHMARK(CaptureFiveThousandStones)->Unit(benchmark::kMicrosecond);

void RefusedKoRecapture(benchmark::State& state) {
    auto board = NewBoard<TGridGraph>(100, 100);
    board->NewGame(TStone::Black);
    // Black at (2, 1) will take the white stone at (1, 1), which has black stones on its other
    // three sides. The new black stone then has (1, 1) as its only liberty, so White could take it
    // back there.
    SetStones(*board, [] {
        std::vector<std::string> rows(100, std::string(100, '.'));
        rows[0].replace(0, 4, ".XO.");
        rows[1].replace(0, 4, "XO.O");
        rows[2].replace(0, 4, ".XO.");
        return rows;
    }());
    // A setup step of several stones never counts as the position two actions back, so a
    // stone of each colour comes first: then White's recapture would bring that position back.
    board->PlayStone(board->At(50, 50), true);
    board->PlayStone(board->At(60, 60), true);
    board->PlayStone(board->At(2, 1), true);
    const int recapture = board->At(1, 1);
    const int current = board->Current;
    if (board->Refusal(recapture, true) != TRefusal::Repetition)
        state.SkipWithError("the recapture is not a refused repetition");
    for (auto _ : state)
        benchmark::DoNotOptimize(board->PlayStone(recapture, true));
    // The loop undoes nothing, since a refused stone leaves the step where it was; a changed
    // Current means one was played.
    if (board->Current != current)
        state.SkipWithError("the recapture was accepted");
}
BENCHMARK(RefusedKoRecapture)->Unit(benchmark::kMicrosecond);

void ScoreSparseBoard(benchmark::State& state) {
    auto board = NewBoard<TGridGraph>(100, 100);
    board->NewGame(TStone::Black);
    std::mt19937 random(3);
    // The fixed seed gives the same board in every run: about one point in 20, some 500 of 10000,
    // gets a stone.
    for (auto& colour : board->Position().Colours)
        if (random() % 20 == 0)
            colour = random() % 2 ? TStone::Black : TStone::White;
    TColourCounts territory;
    for (auto _ : state) {
        board->CountTerritory(territory);
        benchmark::DoNotOptimize(territory);
    }
}
BENCHMARK(ScoreSparseBoard)->Unit(benchmark::kMicrosecond);

void MeasureSpacingOfTenThousandPoints(benchmark::State& state) {
    auto board = NewBoard<TGridGraph>(100, 100);
    TNullImage image(1472, 1200);
    // The layout is made once, outside the loop, so only LinkQuantile is timed.
    board->Layout(image);
    for (auto _ : state)
        benchmark::DoNotOptimize(board->LinkQuantile(0.2));
}
BENCHMARK(MeasureSpacingOfTenThousandPoints)->Unit(benchmark::kMicrosecond);

void NewGameAndThreeHundredMoves(benchmark::State& state) {
    auto board = NewBoard<TGridGraph>(19, 19);
    std::vector<int> moves(361);
    for (int p = 0; p < 361; ++p)
        moves[static_cast<std::size_t>(p)] = p;
    std::shuffle(moves.begin(), moves.end(), std::mt19937(5));
    for (auto _ : state) {
        board->NewGame(TStone::Black);
        int played = 0;
        for (int p : moves) {
            // Refused points are passed over and not tried again, so a game ends after 300
            // accepted stones or when the 361 points run out.
            if (played == 300)
                break;
            if (board->PlayStone(p, true)) {
                board->AcceptStep();
                ++played;
            }
        }
        benchmark::DoNotOptimize(played);
    }
}
BENCHMARK(NewGameAndThreeHundredMoves)->Unit(benchmark::kMicrosecond);
} // namespace

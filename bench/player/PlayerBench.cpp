// Playouts per second from the empty board, one thread, on the shapes people play most, and
// the same search on 1 to 8 threads.
#include "shapes/UKinds.h"
#include "player/UPlayer.h"
#include "player/UPlayout.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
// One row of the table below: the name ends up after the slash in the benchmark's name, while the
// kind and size go straight to NewBoardOfKind.
struct TBenchShape {
    const char* Name;
    TKind Kind;
    TBoardSize Size;
};
// The order matters: the thread-scaling runs at the end of the registration take entries 0 and 1
// by index.
const std::array<TBenchShape, 5> BenchShapes = {{
    {"9x9", KindNormal, {9, 9, 6, 5}},
    {"19x19", KindNormal, {19, 19, 6, 5}},
    {"Torus19", KindTorus, {19, 19, 6, 5}},
    {"FaceCube10", KindFaceCube, {19, 19, 10, 5}},
    {"Sphere", KindSphere, {19, 19, 6, 5}},
}};

// Bare playouts (no tree), heuristics as given: the policy's own speed.
void PlayoutsFromEmptyBoard(benchmark::State& state, TKind Kind, TBoardSize Size, bool Heuristics) {
    auto board = NewBoardOfKind(Kind, Size);
    const TGraph graph(*board);
    // start is filled once and stays untouched; work is overwritten from it before each playout,
    // because PlayOut plays on the board it is given. The copy is therefore part of the measured
    // time.
    TPlayoutBoard start(graph), work(graph);
    start.SetPosition(
        std::vector<TStone>(static_cast<std::size_t>(graph.PointCount), TStone::Empty), {},
        TStone::Black);
    TPlayoutPolicy policy(graph, {Heuristics, Heuristics, Heuristics});
    // One generator serves all iterations, so its state carries on from one playout to the next
    // instead of repeating the same game.
    TRandom random(1);
    std::vector<TStone> first(static_cast<std::size_t>(graph.PointCount));
    for (auto _ : state) {
        work = start;
        benchmark::DoNotOptimize(policy.PlayOut(work, random, first));
    }
    // kIsRate divides the count by the measured time: 5000 iterations in 2 seconds show as 2500.
    state.counters["playouts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole search (tree, RAVE, priors, playouts) on Threads threads for a fixed budget.
void SearchEmptyBoard(benchmark::State& state, TKind Kind, TBoardSize Size) {
    auto board = NewBoardOfKind(Kind, Size);
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    // Set once, outside the loop, so a second iteration would go on with whatever the player kept
    // from the first. The registrations ask for a single iteration.
    player.SetPosition(*board);
    TSearchLimits limits;
    limits.Threads = static_cast<std::int32_t>(state.range(0));
    limits.Seconds = 0.5;
    std::int64_t playouts = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TSearchResult r = player.Search(limits);
        // The rate uses the time the search really took, not the 0.5 s budget, so running over
        // does not flatter it: 60000 playouts in 0.6 s count as 100000 a second, or 25000 per
        // thread on 4 threads.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        playouts += r.Playouts;
    }
    state.counters["playouts/s"] = static_cast<double>(playouts) / seconds;
    state.counters["per thread"] =
        static_cast<double>(playouts) / seconds / static_cast<double>(limits.Threads);
}

// The lambda runs while the file's globals are initialised, before main, and the constant exists
// only to trigger it. BenchShapes must stay above it, since globals of one file are initialised in
// order.
const bool Registered = [] {
    for (const auto& s : BenchShapes) {
        benchmark::RegisterBenchmark((std::string("PlayoutsFromEmptyBoard/") + s.Name).c_str(),
                                     PlayoutsFromEmptyBoard, s.Kind, s.Size, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("PlainPlayoutsFromEmptyBoard/") + s.Name).c_str(),
                                     PlayoutsFromEmptyBoard, s.Kind, s.Size, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("SearchEmptyBoard/") + s.Name).c_str(),
                                     SearchEmptyBoard, s.Kind, s.Size)
            ->Arg(1)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& s : {BenchShapes[0], BenchShapes[1]})
        benchmark::RegisterBenchmark((std::string("SearchThreads/") + s.Name).c_str(),
                                     SearchEmptyBoard, s.Kind, s.Size)
            ->Arg(1)
            ->Arg(2)
            ->Arg(4)
            ->Arg(8)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
} // namespace

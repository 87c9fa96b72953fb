// What the candidates cost the search: playouts per second on one thread with the figures
// handed out ten times a second, as the analysis does for the window, and without.
#include "player/UPlayer.h"
#include "shapes/UKinds.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
// Measures playouts per second for timed searches of a new board, with and without a progress
// callback. Each geometry is registered with the arguments 0 and 1, and State.range(0) picks the
// plain search or the reporting one. Board and player are set up once, outside the timed loop,
// while playouts, reports and seconds add up over its iterations.
void AnalyseEmptyBoard(benchmark::State& State, TKind Kind, TBoardSize Size) {
    auto board = NewBoardOfKind(Kind, Size);
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    player.SetPosition(*board);
    TSearchLimits limits;
    limits.Seconds = 1;
    limits.ProgressSeconds = 0.1;
    const bool reported = State.range(0) != 0;
    std::int64_t playouts = 0, reports = 0;
    double seconds = 0;
    for (auto _ : State) {
        const auto start = std::chrono::steady_clock::now();
        const TSearchResult r =
            reported ? player.Search(limits, nullptr,
                                     [&](const TSearchProgress& P) {
                                         // Counting is the callback's only other work, so it adds
                                         // little of its own to the cost measured.
                                         benchmark::DoNotOptimize(P.Candidates.data());
                                         ++reports;
                                     })
                     : player.Search(limits);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        playouts += r.Playouts;
    }
    // Totals over the summed search time: 60000 playouts in 3 seconds show as 20000. Without the
    // callback reports/s stays 0.
    State.counters["playouts/s"] = static_cast<double>(playouts) / seconds;
    State.counters["reports/s"] = static_cast<double>(reports) / seconds;
}

// Initialising this constant registers the benchmarks before main starts.
const bool Registered = [] {
    for (const auto& [name, kind, size] :
         {std::tuple{"19x19", KindNormal, TBoardSize{19, 19, 6, 5}},
          std::tuple{"FaceCube10", KindFaceCube, TBoardSize{19, 19, 10, 5}}})
        benchmark::RegisterBenchmark((std::string("AnalyseEmptyBoard/") + name).c_str(),
                                     AnalyseEmptyBoard, kind, size)
            ->Arg(0)
            ->Arg(1)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
} // namespace

// The review of a whole game at 2000 playouts a position: several positions at once, each on
// one thread (what TReview does), against one position at a time on every thread. The goals:
// a 60-move 9 x 9 game in 10 s, a 250-move 19 x 19 game in 2 minutes, on all cores but one.
#include "game/UAnalyser.h"
#include "game/UReview.h"
#include "shapes/UKinds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {
// A game the player plays against itself at a small budget, Moves moves long (passes count).
std::unique_ptr<TBoard> PlayedGame(TKind Kind, TBoardSize Size, std::int32_t Moves) {
    auto board = NewBoardOfKind(Kind, Size);
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    TSearchLimits limits;
    limits.Playouts = 64;
    for (std::int32_t k = 0; k < Moves; ++k) {
        player.SetPosition(*board);
        limits.Seed = static_cast<std::uint64_t>(k + 1);
        const TSearchResult r = player.Search(limits);
        const TStone mover = board->Position().ToMove;
        if (r.Move < 0 || board->Play({mover, r.Move, true}) != TRefusal::None)
            board->Play({mover, NoPoint, true});
    }
    return board;
}

std::int32_t Threads(const benchmark::State& State) {
    return State.range(0) > 0 ? static_cast<std::int32_t>(State.range(0)) : AllCoresButOne();
}

// TReview: positions shared out among the threads, each searched on one.
void ReviewGame(benchmark::State& State, TKind Kind, TBoardSize Size, std::int32_t Moves) {
    auto board = PlayedGame(Kind, Size, Moves);
    TReview review;
    review.Settings.Playouts = 2000;
    review.Settings.Threads = Threads(State);
    for (auto _ : State) {
        review.Start(*board, TGameTerms{});
        while (review.Progress().Running)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    State.counters["positions"] = board->RedoLimit + 1;
    State.counters["threads"] = review.Settings.Threads;
}

// The other way: one position after another, each searched on all the threads.
void ReviewOneAtATime(benchmark::State& State, TKind Kind, TBoardSize Size, std::int32_t Moves) {
    auto board = PlayedGame(Kind, Size, Moves);
    TPlayer player(*board);
    player.Options.ReuseTree = false;
    TSearchLimits limits;
    limits.Playouts = 2000;
    limits.Threads = Threads(State);
    for (auto _ : State) {
        const std::int32_t kept = board->Current;
        for (std::int32_t at = 0; at <= board->RedoLimit; ++at) {
            board->Current = at;
            player.SetPosition(*board);
            benchmark::DoNotOptimize(player.Search(limits));
        }
        board->Current = kept;
    }
    State.counters["positions"] = board->RedoLimit + 1;
    State.counters["threads"] = limits.Threads;
}

const bool Registered = [] {
    struct TGame {
        const char* Name;
        TKind Kind;
        TBoardSize Size;
        std::int32_t Moves;
    };
    for (const TGame& g : {TGame{"9x9/60moves", KindNormal, {9, 9, 6, 5}, 60},
                           TGame{"19x19/250moves", KindNormal, {19, 19, 6, 5}, 250}}) {
        // 0: all cores but one, as the window reviews.
        auto* review = benchmark::RegisterBenchmark((std::string("ReviewGame/") + g.Name).c_str(),
                                                    ReviewGame, g.Kind, g.Size, g.Moves);
        review->Arg(0);
        if (g.Moves < 100)
            review->Arg(1); // one thread alone, for the ratio
        review->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark((std::string("ReviewOneAtATime/") + g.Name).c_str(),
                                     ReviewOneAtATime, g.Kind, g.Size, g.Moves)
            ->Arg(0)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
    }
    return true;
}();
} // namespace

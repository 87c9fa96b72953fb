// What positional superko and the area count add to a move: one stone played and taken back
// after a long history, under each repetition rule; the count under each rule.
#include "game/USession.h"
#include "support/TestBoards.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
// A board of Side x Side with Moves random moves behind it.
std::unique_ptr<TGridGraph> PlayedBoard(int Side, int Moves, TRepetitionRule Rule) {
    auto board = NewBoard<TGridGraph>(Side, Side);
    board->NewGame(TStone::Black);
    board->Repetition = Rule;
    std::mt19937 random(9);
    for (int played = 0; played < Moves;) {
        const auto p = static_cast<std::int32_t>(random() % static_cast<unsigned>(board->PointCount));
        if (board->Play({board->Position().ToMove, p, true}) == TRefusal::None)
            ++played;
    }
    return board;
}

// range(0): the side; range(1): 0 basic, 1 superko. The moves behind: a full game of each.
void StoneAfterALongGame(benchmark::State& State) {
    const int side = static_cast<int>(State.range(0));
    const auto rule = State.range(1) ? TRepetitionRule::Superko : TRepetitionRule::Basic;
    auto board = PlayedBoard(side, side == 19 ? 300 : 5000, rule);
    State.SetLabel(std::to_string(side) + " x " + std::to_string(side) +
                   (State.range(1) ? " superko" : " basic") + ", " +
                   std::to_string(board->Current) + " moves");
    std::int32_t p = 0;
    while (board->Refusal({board->Position().ToMove, p, true}) != TRefusal::None)
        ++p;
    for (auto _ : State) {
        benchmark::DoNotOptimize(board->Play({board->Position().ToMove, p, true}));
        board->UndoStep();
    }
}
BENCHMARK(StoneAfterALongGame)
    ->Args({19, 0})
    ->Args({19, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

// range(0): the side; range(1): 0 territory, 1 area.
void CountUnderEachRule(benchmark::State& State) {
    const int side = static_cast<int>(State.range(0));
    TSession session;
    TGameTerms terms;
    terms.Count = State.range(1) ? TCountRule::Area : TCountRule::Territory;
    session.NewGame(KindNormal, {side, side, 6, 5}, terms);
    std::mt19937 random(4);
    for (int played = 0; played < side * side / 2;) {
        const auto p =
            static_cast<std::int32_t>(random() % static_cast<unsigned>(session.Board->PointCount));
        played += session.Play({session.ToMove(), p, true}) == TRefusal::None;
    }
    State.SetLabel(std::to_string(side) + " x " + std::to_string(side) +
                   (State.range(1) ? " area" : " territory"));
    for (auto _ : State)
        benchmark::DoNotOptimize(session.Scores());
}
BENCHMARK(CountUnderEachRule)
    ->Args({19, 0})
    ->Args({19, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);
} // namespace

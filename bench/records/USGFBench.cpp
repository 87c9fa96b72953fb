#include "flat/USquare.h"
#include "records/USGF.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// A game of Moves accepted stones by alternating random clicks.
std::unique_ptr<TSquare> PlayedGame(int Size, int Moves) {
    auto board = NewBoard<TSquare>(Size, Size);
    board->NewGame(TStone::Black);
    std::mt19937 random(static_cast<unsigned>(Size));
    std::uniform_int_distribution<int> point(0, board->PointCount - 1);
    while (board->Current < Moves)
        if (board->PlayStone(point(random), true))
            board->AcceptStep();
    return board;
}

std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() / "veltane-bench-game.sgf";
}

void SaveGameToFile(benchmark::State& State, int Size, int Moves) {
    const auto board = PlayedGame(Size, Moves);
    for (auto _ : State)
        SaveGame(*board, BenchFile(), "01/02/03");
    std::filesystem::remove(BenchFile());
}

// As the Load button does it: a new board, then the file replayed on it.
void LoadGameFromFile(benchmark::State& State, int Size, int Moves) {
    SaveGame(*PlayedGame(Size, Moves), BenchFile(), "01/02/03");
    for (auto _ : State) {
        auto board = NewBoard<TSquare>(Size, Size);
        board->NewGame(TStone::Black);
        LoadGame(*board, BenchFile());
        benchmark::DoNotOptimize(board->Current);
    }
    std::filesystem::remove(BenchFile());
}

void SaveGame300MovesOn19x19(benchmark::State& State) {
    SaveGameToFile(State, 19, 300);
}
void LoadGame300MovesOn19x19(benchmark::State& State) {
    LoadGameFromFile(State, 19, 300);
}
void SaveGame5000MovesOn100x100(benchmark::State& State) {
    SaveGameToFile(State, 100, 5000);
}
void LoadGame5000MovesOn100x100(benchmark::State& State) {
    LoadGameFromFile(State, 100, 5000);
}

} // namespace

BENCHMARK(SaveGame300MovesOn19x19)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGame300MovesOn19x19)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveGame5000MovesOn100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGame5000MovesOn100x100)->Unit(benchmark::kMillisecond);

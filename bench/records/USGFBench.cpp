/*
 * Times writing a game out as a record and reading it back, once through a file on disk and once
 * on text in memory. Both pairs start from a game of random stones, played before the timed loop
 * so that its cost stays out of the figures. The loading loops build a fresh board each time,
 * since a replay needs an empty one, and that building is timed too. The small functions near the
 * end only fix board and length, because the BENCHMARK macro takes a function of the state alone.
 */
#include "flat/USquare.h"
#include "shapes/UKinds.h"
#include "records/USGF.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// A game of Moves accepted stones by alternating random clicks.
std::unique_ptr<TBoard> PlayedGame(TKind Kind, const TBoardSize& Size, int Moves) {
    auto board = NewBoardOfKind(Kind, Size);
    board->NewGame(TStone::Black);
    // Seeding with the number of points gives a board of the same size the same game on each run,
    // so timings can be compared.
    std::mt19937 random(static_cast<unsigned>(board->PointCount));
    std::uniform_int_distribution<int> point(0, board->PointCount - 1);
    // The loop watches the board's own step count, not the number of draws, so a click that
    // PlayStone turns down just leads to another draw.
    while (board->Current < Moves)
        if (board->PlayStone(point(random), true))
            board->AcceptStep();
    return board;
}

// Sets only the two sides; the other fields keep their defaults. Cube below does the reverse and
// sets Size alone.
TBoardSize Square(int Side) {
    TBoardSize size;
    size.Width = size.Height = Side;
    return size;
}

TBoardSize Cube(int Side) {
    TBoardSize size;
    size.Size = Side;
    return size;
}

// All the file benchmarks share this one path, which works because they run one after another and
// each removes the file when done.
std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() / "veltane-bench-game.sgf";
}

void SaveGameToFile(benchmark::State& State, int Size, int Moves) {
    const auto board = PlayedGame(KindNormal, Square(Size), Moves);
    for (auto _ : State)
        SaveGame(*board, BenchFile(), "01/02/03");
    std::filesystem::remove(BenchFile());
}

// As the Load button does it: a new board, then the file replayed on it.
void LoadGameFromFile(benchmark::State& State, int Size, int Moves) {
    // Saved once before timing starts; the loop only reads.
    SaveGame(*PlayedGame(KindNormal, Square(Size), Moves), BenchFile(), "01/02/03");
    for (auto _ : State) {
        auto board = NewBoard<TSquare>(Size, Size);
        board->NewGame(TStone::Black);
        LoadGame(*board, BenchFile());
        benchmark::DoNotOptimize(board->Current);
    }
    std::filesystem::remove(BenchFile());
}

// The record's text of the whole game, as Save makes it before writing.
void SaveRecord(benchmark::State& State, TKind Kind, const TBoardSize& Size) {
    // GameText touches no disk, so set against SaveGameToFile this shows what the writing adds.
    const auto board = PlayedGame(Kind, Size, 5000);
    for (auto _ : State)
        benchmark::DoNotOptimize(GameText(*board, "01/02/03").size());
}

// As the game session loads a record read from its file: the board it names, built and
// started, then the game replayed on it.
void LoadRecord(benchmark::State& State, TKind Kind, const TBoardSize& Size) {
    const std::string text = GameText(*PlayedGame(Kind, Size, 5000), "01/02/03");
    for (auto _ : State) {
        // The text is gone through twice, first for the board it names and then for the moves, as
        // the board must exist before ReadGame can replay on it.
        const TRecordBoard named = ReadRecordBoard(text);
        // A record that names no kind gets the normal board, with the size it gave.
        auto board = NewBoardOfKind(named.NamesKind ? named.Kind : KindNormal, named.Size);
        board->NewGame(TStone::Black);
        ReadGame(*board, text);
        benchmark::DoNotOptimize(board->Current);
    }
}

// The name repeats the figures passed below and is what the report shows, so the two must change
// together.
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
void SaveRecord5000MovesOn100x100(benchmark::State& State) {
    SaveRecord(State, KindNormal, Square(100));
}
void LoadRecord5000MovesOn100x100(benchmark::State& State) {
    LoadRecord(State, KindNormal, Square(100));
}
void SaveRecord5000MovesOnEdgeCube40(benchmark::State& State) {
    SaveRecord(State, KindEdgeCube, Cube(40));
}
void LoadRecord5000MovesOnEdgeCube40(benchmark::State& State) {
    LoadRecord(State, KindEdgeCube, Cube(40));
}

} // namespace

BENCHMARK(SaveGame300MovesOn19x19)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGame300MovesOn19x19)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveGame5000MovesOn100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGame5000MovesOn100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRecord5000MovesOn100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRecord5000MovesOn100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveRecord5000MovesOnEdgeCube40)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRecord5000MovesOnEdgeCube40)->Unit(benchmark::kMillisecond);

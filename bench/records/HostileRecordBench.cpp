// Records made to be as costly to read as a file of the largest size read can be, loaded as
// the window loads a file. Each runs once; for its peak memory run one at a time:
//   /usr/bin/time -v build/bench/bench_records --benchmark_filter=HostileRecord/OneNodeOfRectanglesOffTheBoard
// VELTANE_HOSTILE_MB sets the size of the records (64, the largest read, unless given).

#include "game/USession.h"
#include "records/URecordFile.h"
#include "records/USGF.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// The variable counts units of 2^20 bytes, so 64 gives 67108864, and the result is capped at
// MaxRecordFileSize. Text without a leading number reads as 0, which leaves a record of its head
// and the closing bracket only.
std::size_t RecordBytes() {
    const char* megabytes = std::getenv("VELTANE_HOSTILE_MB");
    const std::size_t size = megabytes != nullptr ? std::strtoull(megabytes, nullptr, 10) : 64;
    return std::min<std::size_t>(size << 20, MaxRecordFileSize);
}

// Head, then Piece(i) for i = 0, 1, ... while the record has room, then ")".
std::string Filled(const std::string& Head, const std::function<std::string(std::size_t)>& Piece) {
    // Piece must never return an empty string: the text would stop growing and the loop would not
    // end.
    const std::size_t bytes = RecordBytes();
    std::string text = Head;
    text.reserve(bytes);
    for (std::size_t i = 0;; ++i) {
        const std::string piece = Piece(i);
        // The 1 keeps room for the closing bracket. With 100 bytes allowed and 90 used, a piece of
        // 9 still fits and the record ends at exactly 100; a piece of 10 stops the loop.
        if (text.size() + piece.size() + 1 > bytes)
            break;
        text += piece;
    }
    return text + ")";
}

// Corner 100 of a wide lattice is the byte 96 + 100.
const std::string FarCorner(2, static_cast<char>(196));

// The first letter runs fastest, and names repeat after Side * Side values of I. For Side 26, I =
// 27 gives 27 % 26 = 1 and 27 / 26 = 1, so "bb". A Side above 26 would run past 'z'.
std::string LatticeName(std::size_t I, int Side) {
    return {static_cast<char>('a' + I % static_cast<std::size_t>(Side)),
            static_cast<char>('a' + (I / static_cast<std::size_t>(Side)) % static_cast<std::size_t>(Side))};
}

// A 100 x 100 board of one white group around 2500 eyes of one point each: a black stone in
// any eye is suicide, found out by following the whole group.
std::string EyesHead() {
    // A point stays empty only when its column and row are both even, which leaves 50 x 50 eyes
    // and 7500 stones. The odd columns and odd rows cross, so the stones form one group.
    std::string head = "(;SZ[100];AW";
    for (int c = 1; c <= 100; ++c)
        for (int r = 1; r <= 100; ++r)
            if (c % 2 == 1 || r % 2 == 1)
                head += {'[', static_cast<char>(96 + c), static_cast<char>(96 + r), ']'};
    return head;
}

// Names the eyes only, by even coordinates: I = 0 is column 2, row 2, "bb"; I = 51 is column 4,
// row 4, "dd". After 2500 eyes it starts over.
std::string EyeName(std::size_t I) {
    return {static_cast<char>(96 + 2 + 2 * static_cast<int>(I % 50)),
            static_cast<char>(96 + 2 + 2 * static_cast<int>(I / 50 % 50))};
}

// Text is a function rather than a string, so a record of many megabytes is built only when its
// own benchmark runs.
struct THostile {
    const char* Name;
    std::function<std::string()> Text;
};

// OneHugeComment adds its own "])" because the bracket Filled appends falls inside the still open
// comment and counts as its text.
const THostile Records[] = {
    {"OneNodeOfRectanglesOffTheBoard",
     [] { return Filled("(;SZ[19];AB", [](std::size_t) { return std::string("[\x01\x01:\xff\xff]"); }); }},
    {"OneNodeOfWholeBoardRectangles",
     [] { return Filled("(;SZ[100];AB", [](std::size_t) { return "[aa:" + FarCorner + "]"; }); }},
    {"WholeBoardRectanglesOfEachColourInTurn",
     [] {
         return Filled("(;SZ[100]", [](std::size_t I) {
             return std::string(I % 2 == 0 ? ";AB[aa:" : ";AW[aa:") + FarCorner + "]";
         });
     }},
    {"OneNodeOfEveryPointOverAndOver",
     [] { return Filled("(;SZ[26];AB", [](std::size_t I) { return std::string("[").append(LatticeName(I, 26)).append("]"); }); }},
    {"SetupNodesOfOneStoneEach",
     [] {
         // 7 shares no factor with the 361 points, so 361 nodes name each point once before any
         // comes back. As 361 is odd, the point then gets the other colour: point 0 is black at I
         // = 0 and white at I = 361.
         return Filled("(;SZ[19]", [](std::size_t I) {
             return std::string(I % 2 == 0 ? ";AB[" : ";AW[") + LatticeName(I * 7, 19) + "]";
         });
     }},
    {"RandomMoves",
     [] {
         // The fixed seed gives the same record on every run. Points are drawn without regard to
         // what stands there, so moves also land on taken points.
         std::mt19937 random(1);
         return Filled("(;SZ[19]", [&](std::size_t I) {
             return std::string(I % 2 == 0 ? ";B[" : ";W[") + LatticeName(random(), 19) + "]";
         });
     }},
    {"Passes", [] { return Filled("(;SZ[19]", [](std::size_t) { return std::string(";B[];W[]"); }); }},
    {"OneHugeComment",
     [] { return Filled("(;SZ[19];C[", [](std::size_t) { return std::string(4096, 'x'); }) + "])"; }},
    {"UnknownPropertiesWithEscapes",
     [] { return Filled("(;SZ[19]", [](std::size_t) { return std::string("XY[\\]\\\\]"); }); }},
    {"EmptyNodesAndBranches",
     [] { return Filled("(", [](std::size_t) { return std::string(";(;"); }); }},
    {"SuicideSetupOverAWholeGroup",
     [] { return Filled(EyesHead(), [](std::size_t) { return ";AB[aa:" + FarCorner + "]"; }); }},
    {"SuicideMovesIntoEyes",
     [] { return Filled(EyesHead(), [](std::size_t I) { return ";B[" + EyeName(I) + "]"; }); }},
    {"EdgeCubeSetupNodes",
     [] {
         // Three letters name a point, the first out of 6 and the others out of 40: I = 247 gives
         // "bbb". The names repeat after 6 * 40 * 40 = 9600 nodes.
         return Filled("(;VSHAPE[edgecube:40]", [](std::size_t I) {
             const std::string name{static_cast<char>('a' + I % 6), static_cast<char>('a' + I / 6 % 40),
                                    static_cast<char>('a' + I / 240 % 40)};
             return std::string(I % 2 == 0 ? ";AB[" : ";AW[") + name + "]";
         });
     }},
};

void HostileRecord(benchmark::State& State, const THostile& Record) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("veltane-hostile-" + std::to_string(::getpid()) + ".sgf");
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before the first Load opens it.
    std::ofstream(file, std::ios::binary) << Record.Text();
    std::string outcome = "loaded";
    for (auto _ : State) {
        TSession session;
        try {
            session.Load(file, KindNormal, {19, 19, 6, 5});
        } catch (const ESGFError& error) {
            // A refused record is a valid result here: the time up to the refusal counts, and the
            // message becomes the label.
            outcome = error.what();
        }
        // The board is tested first because a Load that throws may leave the session without one.
        State.counters["positions"] =
            session.Board ? static_cast<double>(session.Board->RedoLimit) : 0;
    }
    State.SetLabel(outcome.substr(0, 60));
    // The size has to be read before the file is removed on the next line.
    State.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    std::filesystem::remove(file);
}

// The lambdas hold references into Records, which is sound because that array lives as long as the
// program.
const bool Registered = [] {
    for (const THostile& record : Records)
        benchmark::RegisterBenchmark((std::string("HostileRecord/") + record.Name).c_str(),
                                     [&record](benchmark::State& State) { HostileRecord(State, record); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace

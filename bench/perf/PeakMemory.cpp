// The peak resident size of the whole program after a long game on one normal board, or
// what a number of boards with a short game each add to it. Actions are random legal stones,
// eye filling included so that captures keep room on the board; a side left without a legal
// stone takes a random group off in kill mode instead.
// Usage: perf_memory <side> <actions> [<boards>]

#include "flat/USquare.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {
// VmHWM of this process in kB, 0 where /proc is not there.
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

bool PlayRandomStone(TSquare& Board, std::mt19937& Random) {
    std::vector<std::int32_t> empty;
    for (std::int32_t p = 0; p < Board.PointCount; ++p)
        if (Board.Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty)
            empty.push_back(p);
    while (!empty.empty()) {
        const std::size_t pick = Random() % empty.size();
        if (Board.PlayStone(empty[pick], true))
            return true;
        empty[pick] = empty.back();
        empty.pop_back();
    }
    return false;
}

bool KillRandomGroup(TSquare& Board, std::mt19937& Random) {
    std::vector<std::int32_t> stones;
    for (std::int32_t p = 0; p < Board.PointCount; ++p)
        if (Board.Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty)
            stones.push_back(p);
    return !stones.empty() && Board.KillGroup(stones[Random() % stones.size()]);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <side> <actions> [<boards>]\n", argv[0]);
        return 2;
    }
    const int side = std::atoi(argv[1]);
    const int actions = std::atoi(argv[2]);
    const int count = argc == 4 ? std::atoi(argv[3]) : 1;
    if (side < 1 || side > 100 || actions < 0 || actions > MaxHistory || count < 1 ||
        count > 1000) {
        std::fprintf(stderr, "side must be 1..100, actions 0..%d and boards 1..1000\n", MaxHistory);
        return 2;
    }
    const long before = PeakResidentKilobytes();
    std::vector<std::unique_ptr<TSquare>> boards;
    std::mt19937 random(static_cast<std::uint32_t>(side));
    for (int b = 0; b < count; ++b) {
        auto& board = boards.emplace_back(NewBoard<TSquare>(side, side));
        board->NewGame(TStone::Black);
        for (int a = 0; a < actions; ++a) {
            if (!PlayRandomStone(*board, random) && !KillRandomGroup(*board, random)) {
                std::fprintf(stderr, "no action left after %d\n", a);
                return 1;
            }
            board->AcceptStep();
        }
    }
    const long after = PeakResidentKilobytes();
    if (argc == 4)
        std::printf("%d boards of %d x %d, %d actions each: grew %.2f MB\n", count, side, side,
                    actions, static_cast<double>(after - before) * 1024 / 1e6);
    else
        std::printf("%d x %d, %d actions: peak %.1f MB (%.1f MB before the board)\n", side, side,
                    boards[0]->Current, after * 1024 / 1e6, before * 1024 / 1e6);
    return 0;
}

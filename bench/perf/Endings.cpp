// How the window's computer ends its games: it plays both colours of a game under the terms
// the window starts with (Veltane's: the territory count, komi 6.5) until two passes or 400
// moves, marks the dead and counts, as the window does. A resignation is taken back, as by a
// player who chooses the computer again: the game is played to its end.
// Usage: perf_endings GAMES PLAYOUTS [SIZE]
// Prints a line per game (moves, stones played after the first pass, the result by the count
// and by area) and the sums.
#include "game/UComputerGame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
struct TEnding {
    std::int32_t Moves = 0;
    std::int32_t AfterPass = 0;    // stones after the first pass of the game
    std::int32_t Resignations = 0; // taken back
    std::string Result;
    double AreaMargin = 0; // Black's area less White's less komi, after the count
};

TEnding PlayGame(std::int32_t Size, std::int64_t Playouts, std::uint64_t Seed) {
    TSession session;
    session.MakeBoard(KindNormal, {Size, Size, 6, 5});
    session.StartBoard(TStone::Black);
    TComputerGame computer(session);
    computer.PlayoutBudget = Playouts;
    computer.Seed = Seed;
    computer.ChoiceChanged(TComputerPlays::Both);
    TEnding ending;
    for (;;) {
        const TComputerEvent event = computer.Poll();
        if (event == TComputerEvent::Played) {
            computer.Seed = Seed * 1000 + static_cast<std::uint64_t>(session.Board->Current);
            if (session.Board->Current >= 400)
                break;
            computer.GameChanged(true);
        } else if (event == TComputerEvent::Marked) {
            computer.Count();
            break;
        } else if (event == TComputerEvent::Resigned) {
            ++ending.Resignations;
            computer.ChoiceChanged(TComputerPlays::Both);
        } else if (event == TComputerEvent::None) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const TBoard& board = *session.Board;
    bool passed = false;
    for (std::int32_t step = 1; step <= board.Current; ++step) {
        const TStep& s = board.StepAt(step);
        if (s.Action == TAction::Pass)
            passed = true;
        else if (s.Action == TAction::Stone) {
            ++ending.Moves;
            ending.AfterPass += passed;
        }
    }
    ending.Result = computer.Result();
    const TScores scores = session.Scores();
    ending.AreaMargin = scores.Territory[TStone::Black] + scores.Stones[TStone::Black] -
                        scores.Territory[TStone::White] - scores.Stones[TStone::White] -
                        session.Notes.Terms.Komi;
    return ending;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: perf_endings GAMES PLAYOUTS [SIZE]\n");
        return 2;
    }
    const int games = std::atoi(argv[1]);
    const std::int64_t playouts = std::atoll(argv[2]);
    const std::int32_t size = argc > 3 ? std::atoi(argv[3]) : 9;
    std::int64_t moves = 0, after = 0;
    int ended = 0;
    for (int g = 0; g < games; ++g) {
        const TEnding e = PlayGame(size, playouts, static_cast<std::uint64_t>(g + 1));
        moves += e.Moves;
        after += e.AfterPass;
        ended += !e.Result.empty();
        std::printf("game %d: stones %d, after the first pass %d, result %s, by area %+g, "
                    "resignations taken back %d\n",
                    g, e.Moves, e.AfterPass, e.Result.empty() ? "none" : e.Result.c_str(),
                    e.AreaMargin, e.Resignations);
    }
    std::printf("%d games, %d with a result: %lld stones, %lld after the first pass (%.1f a "
                "game)\n",
                games, ended, static_cast<long long>(moves), static_cast<long long>(after),
                games > 0 ? static_cast<double>(after) / games : 0.0);
    return 0;
}

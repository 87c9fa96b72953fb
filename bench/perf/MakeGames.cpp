// Writes the stored random games once: random legal moves that never fill the mover's own
// one-point eye, until no such move is left or the game reaches its length limit.
// Usage: perf_makegames <file for 19 x 19> <file for 100 x 100>

#include "GameFile.h"
#include "flat/USquare.h"

#include <cstdio>
#include <random>

namespace {
bool FillsOwnEye(const TBoard& Board, std::int32_t P, TStone Mover) {
    const TBoardPoint& point = Board.Points[static_cast<std::size_t>(P)];
    for (std::int32_t k = 0; k < point.NeighbourCount; ++k)
        if (Board.Position()
                .Colours[static_cast<std::size_t>(point.Neighbours[static_cast<std::size_t>(k)])] !=
            Mover)
            return false;
    return true;
}

// Plays one random move; false when the mover has none left.
bool PlayRandomMove(TSquare& Board, std::mt19937& Random, TGameMove& Played) {
    const TStone mover = Board.Position().ToMove;
    std::vector<std::int32_t> candidates;
    for (std::int32_t p = 0; p < Board.PointCount; ++p)
        if (Board.Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty &&
            !FillsOwnEye(Board, p, mover))
            candidates.push_back(p);
    while (!candidates.empty()) {
        const std::size_t pick = Random() % candidates.size();
        const std::int32_t p = candidates[pick];
        if (Board.PlayStone(p, true)) {
            Board.AcceptStep();
            Played = {static_cast<std::uint8_t>(p / Board.Rows),
                      static_cast<std::uint8_t>(p % Board.Rows)};
            return true;
        }
        candidates[pick] = candidates.back();
        candidates.pop_back();
    }
    return false;
}

std::vector<TStoredGame> RandomGames(std::int32_t Side, int Count, std::size_t MaxMoves,
                                     std::uint32_t Seed) {
    std::mt19937 random(Seed);
    auto board = NewBoard<TSquare>(Side, Side);
    std::vector<TStoredGame> games;
    for (int g = 0; g < Count; ++g) {
        TStoredGame game{Side, Side, {}};
        board->NewGame(TStone::Black);
        TGameMove move;
        while (game.Moves.size() < MaxMoves && PlayRandomMove(*board, random, move))
            game.Moves.push_back(move);
        games.push_back(std::move(game));
    }
    return games;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file for 19 x 19> <file for 100 x 100>\n", argv[0]);
        return 2;
    }
    WriteGames(argv[1], RandomGames(19, 200, 1000, 19));
    // Half the history: the games stay well inside what one board can hold.
    WriteGames(argv[2], RandomGames(100, 20, 5000, 100));
    return 0;
}

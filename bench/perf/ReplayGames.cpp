// Replays the stored games through PlayStone on the normal board, as the Node.js replay
// does through @sabaki/go-board, and prints moves per second (the median of the rounds).
// Usage: perf_replay <games file> <rounds> <file for the final positions>

#include "GameFile.h"
#include "flat/USquare.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace {
using TClock = std::chrono::steady_clock;

// Plays the game from the empty board; false when a stored move is refused.
bool Replay(const TStoredGame& Game, TSquare& Board) {
    Board.NewGame(TStone::Black);
    for (const TGameMove& move : Game.Moves) {
        if (!Board.PlayStone(move.Column * Board.Rows + move.Row, true))
            return false;
        Board.AcceptStep();
    }
    return true;
}

std::string FinalPosition(const TSquare& Board) {
    const TPosition& position = Board.Position();
    return PositionText(
        Board.Columns, Board.Rows,
        [&](int c, int r) {
            return static_cast<int>(position.Colours[static_cast<std::size_t>(c * Board.Rows + r)]);
        },
        position.Captives[TStone::Black], position.Captives[TStone::White]);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <games file> <rounds> <positions file>\n", argv[0]);
        return 2;
    }
    const std::vector<TStoredGame> games = ReadGames(argv[1]);
    const int rounds = std::max(1, std::atoi(argv[2]));
    // One board per size, reused from game to game as the window reuses its board: the
    // history buffers are made in the first round and reused after.
    std::map<std::pair<int, int>, std::unique_ptr<TSquare>> boards;
    std::size_t moves = 0;
    for (const TStoredGame& game : games) {
        auto& board = boards[{game.Columns, game.Rows}];
        if (!board)
            board = NewBoard<TSquare>(game.Columns, game.Rows);
        moves += game.Moves.size();
    }
    std::vector<double> rates;
    std::string positions;
    for (int r = 0; r < rounds; ++r) {
        TClock::duration spent{};
        for (std::size_t g = 0; g < games.size(); ++g) {
            TSquare& board = *boards[{games[g].Columns, games[g].Rows}];
            const auto start = TClock::now();
            if (!Replay(games[g], board)) {
                std::fprintf(stderr, "game %zu: move %d refused\n", g + 1, board.Current + 1);
                return 1;
            }
            spent += TClock::now() - start;
            if (r == 0)
                positions += FinalPosition(board);
        }
        rates.push_back(static_cast<double>(moves) / std::chrono::duration<double>(spent).count());
    }
    std::ofstream(argv[3]) << positions;
    std::sort(rates.begin(), rates.end());
    std::printf("%zu games, %zu moves, %.0f moves/s\n", games.size(), moves,
                rates[rates.size() / 2]);
    return 0;
}

/*
 * Turns a binary file of games into a vector of TStoredGame and back. The reader loads the whole
 * file, then walks it with one offset, checking what is left before each header and move list. The
 * writer emits the same layout game by game.
 */
#include "GameFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<TStoredGame> ReadGames(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + FileName);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<TStoredGame> games;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4)
            throw std::runtime_error(FileName + " ends inside a game header");
        TStoredGame game;
        game.Columns = bytes[at];
        game.Rows = bytes[at + 1];
        // Low byte first: 0x2C, 0x01 gives 44 + 256 = 300 moves.
        const std::size_t count = bytes[at + 2] | static_cast<std::size_t>(bytes[at + 3]) << 8;
        at += 4;
        // Checked before the loop, so its reads stay inside the buffer; the offset never passes
        // the end, so the subtraction cannot wrap.
        if (bytes.size() - at < 2 * count)
            throw std::runtime_error(FileName + " ends inside a move list");
        for (std::size_t k = 0; k < count; ++k, at += 2)
            game.Moves.push_back({bytes[at], bytes[at + 1]});
        games.push_back(std::move(game));
    }
    return games;
}

void WriteGames(const std::string& FileName, const std::vector<TStoredGame>& Games) {
    std::ofstream out(FileName, std::ios::binary);
    for (const TStoredGame& game : Games) {
        const auto count = static_cast<std::uint32_t>(game.Moves.size());
        const char header[4] = {static_cast<char>(game.Columns), static_cast<char>(game.Rows),
                                static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
        out.write(header, 4);
        for (const TGameMove& move : game.Moves) {
            const char pair[2] = {static_cast<char>(move.Column), static_cast<char>(move.Row)};
            out.write(pair, 2);
        }
    }
    // A failed open leaves the stream failed and the writes do nothing, so this check catches it
    // too.
    if (!out)
        throw std::runtime_error("cannot write " + FileName);
}

#pragma once
// Stored random games: the move lists both rule engines replay. A file is a run of games,
// each a 4-byte header (columns, rows, move count as 16 bits little-endian) followed by one
// (column, row) byte pair per move, both from 0, column from the left, row from the top.

#include <cstdint>
#include <string>
#include <vector>

struct TGameMove {
    std::uint8_t Column = 0, Row = 0;
};

struct TStoredGame {
    std::int32_t Columns = 0, Rows = 0;
    std::vector<TGameMove> Moves;
};

// Throws std::runtime_error with the file name when the file is missing or cut short.
std::vector<TStoredGame> ReadGames(const std::string& FileName);
void WriteGames(const std::string& FileName, const std::vector<TStoredGame>& Games);

// Rows from the top, one character per column: 'X' black, 'O' white, '.' empty; then the
// captives of each colour. The Node.js replay prints the same text for the same position.
template <class F>
std::string PositionText(std::int32_t Columns, std::int32_t Rows, F&& StoneAt,
                         std::int32_t BlackCaptives, std::int32_t WhiteCaptives) {
    std::string text;
    for (std::int32_t r = 0; r < Rows; ++r) {
        for (std::int32_t c = 0; c < Columns; ++c) {
            const int stone = StoneAt(c, r);
            text += stone == 1 ? 'X' : stone == 2 ? 'O' : '.';
        }
        text += '\n';
    }
    text +=
        "captives " + std::to_string(BlackCaptives) + " " + std::to_string(WhiteCaptives) + "\n";
    return text;
}

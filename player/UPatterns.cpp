#include "player/UPatterns.h"

#include <array>
#include <string_view>

namespace {
// Ring codes: 0 empty, 1 and 2 the two colours; 3^8 rings.
constexpr std::int32_t RingCodes = 6561;

// Each shape as three rows around the centre point, which is empty. X and O are the two
// colours either way round; '.' empty, '?' anything, 'x' anything but O, 'o' anything but X.
constexpr std::array<std::string_view, 9> Shapes = {
    "XOX"
    "..."
    "???", // hane that encloses
    "XO."
    "..."
    "?.?", // hane that does not cut
    "XO?"
    "X.."
    "x.?", // turn round the enemy stone
    "XOO"
    "..."
    "?.?", // thin hane
    ".O."
    "X.."
    "...", // diagonal attachment
    "XO?"
    "O.o"
    "?o?", // unprotected cut
    "XO?"
    "O.X"
    "???", // cut after a peep
    "?X?"
    "O.O"
    "ooo", // the cut between two stones
    "OX?"
    "o.O"
    "???", // cut through a knight's move
};

// Ring place of each cell of the rows, read left to right, top to bottom (the centre -1):
// north 0, then clockwise.
constexpr std::array<std::int32_t, 9> RingPlace = {7, 0, 1, 6, -1, 2, 5, 4, 3};

bool Fits(char Wanted, std::int32_t Colour, bool Swapped) {
    const std::int32_t x = Swapped ? 2 : 1, o = Swapped ? 1 : 2;
    switch (Wanted) {
    case 'X':
        return Colour == x;
    case 'O':
        return Colour == o;
    case '.':
        return Colour == 0;
    case 'x':
        return Colour != o;
    case 'o':
        return Colour != x;
    default:
        return true;
    }
}

bool Matches(std::int32_t Code) {
    std::array<std::int32_t, 8> ring{};
    for (std::int32_t i = 0; i < 8; ++i, Code /= 3)
        ring[static_cast<std::size_t>(i)] = Code % 3;
    for (const std::string_view shape : Shapes)
        for (std::int32_t turn = 0; turn < 8; turn += 2)
            for (const bool mirror : {false, true})
                for (const bool swapped : {false, true}) {
                    bool fits = true;
                    for (std::size_t cell = 0; cell < 9 && fits; ++cell) {
                        const std::int32_t place = RingPlace[cell];
                        if (place < 0)
                            continue;
                        const std::int32_t moved = ((mirror ? 8 - place : place) + turn) % 8;
                        fits = Fits(shape[cell], ring[static_cast<std::size_t>(moved)], swapped);
                    }
                    if (fits)
                        return true;
                }
    return false;
}

std::array<bool, RingCodes> MakeTable() {
    std::array<bool, RingCodes> table{};
    for (std::int32_t code = 0; code < RingCodes; ++code)
        table[static_cast<std::size_t>(code)] = Matches(code);
    return table;
}

const std::array<bool, RingCodes> Table = MakeTable();
} // namespace

bool GoodShape(const TPlayoutBoard& Board, std::int32_t P) {
    const auto& ring = Board.Board().Ring[static_cast<std::size_t>(P)];
    std::int32_t code = 0;
    for (std::size_t i = 8; i-- > 0;)
        code = code * 3 + static_cast<std::int32_t>(Board.Colour(ring[i]));
    return Table[static_cast<std::size_t>(code)];
}

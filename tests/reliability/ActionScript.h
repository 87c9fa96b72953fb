#pragma once
// Bytes read as a board and a run of player actions on it through the game session, so that
// a fuzzer and the tests drive every geometry the same way and check the same invariants
// after every action.

#include "engine/UBoard.h"
#include "shapes/UKinds.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Reads numbers from a byte string; past its end every read gives the lowest value.
class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> Bytes) : Bytes(Bytes) {}
    bool Empty() const { return At >= Bytes.size(); }
    std::uint8_t Byte() { return Empty() ? 0 : Bytes[At++]; }
    // A number in Low..High from as many bytes as the range needs.
    std::int32_t Range(std::int32_t Low, std::int32_t High);
    // What is left, as text.
    std::string Rest();

private:
    std::span<const std::uint8_t> Bytes;
    std::size_t At = 0;
};

struct TBoardShape {
    TKind Kind = KindNormal;
    TBoardSize Size;
};

// A shape the window would accept, read from the bytes: mostly small boards, now and then
// one of the largest.
TBoardShape ReadShape(TByteReader& Reader, int Kinds = KindCount);
// The board of that shape, built and with a new game started, Black to move.
std::unique_ptr<TBoard> MakeShapedBoard(const TBoardShape& Shape);
std::string ShapeName(const TBoardShape& Shape);

// Figures of one run, for the reports of the long tests.
struct TActionTally {
    std::int64_t Actions = 0, Accepted = 0, Redraws = 0;
};

// Reads a shape and then actions until the bytes run out (or MaxActions): clicks, Shift-clicks,
// clicks anywhere, side changes, Undo, Redo, scrolls, redraws on images from 0 x 0 up, pictures
// coming and going, new games. Empty when every invariant held after every action, otherwise
// what broke and after which action.
std::string RunActionScript(std::span<const std::uint8_t> Bytes, TActionTally* Tally = nullptr,
                            int MaxActions = 400);

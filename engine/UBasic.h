#pragma once
// Small shared types and helpers: stones, positions, vectors, rounding.

#include "platform/Canvas.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

enum class TStone : std::uint8_t { Empty = 0, Black = 1, White = 2 };

struct TVector3 {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const TVector3&, const TVector3&) = default;
};

// A count for each colour, indexed by Black or White.
struct TColourCounts {
    std::array<std::int32_t, 2> Counts{};

    std::int32_t& operator[](TStone Colour) { return Counts[Slot(Colour)]; }
    std::int32_t operator[](TStone Colour) const { return Counts[Slot(Colour)]; }
    friend bool operator==(const TColourCounts&, const TColourCounts&) = default;

private:
    static std::size_t Slot(TStone Colour) { return Colour == TStone::White ? 1 : 0; }
};

// The point of no stone: a move's point when it is a pass, or no point at all.
constexpr std::int32_t NoPoint = -1;

// A stone of a setup step: where, and which colour.
struct TSetupStone {
    std::int32_t Point = 0;
    TStone Colour = TStone::Black;
};

// What a history step did.
enum class TAction : std::uint8_t {
    None,  // nothing known: the first position, or a step opened by hand (PushPosition)
    Stone, // a stone played
    Pass,
    Setup, // setup stones placed together
    Kill   // a group taken off in kill mode
};

// What a history step did, kept beside the position it led to, so that nobody has to find a
// move by comparing positions.
struct TStep {
    TAction Action = TAction::None;
    // The mover (Stone, Pass), the colour taken off (Kill), the first stone's (Setup).
    TStone Colour = TStone::Empty;
    std::int32_t Point = NoPoint;    // the stone played, or the point whose group was killed
    std::vector<TSetupStone> Stones; // Setup: the stones placed, in the order they went down
};

// One game position. The buffers hold the board's own points only; every point
// beyond them counts as Empty with move number 0.
struct TPosition {
    std::vector<TStone> Colours;
    std::vector<std::int16_t> MoveNumbers; // number of the move that placed the stone; 0 when empty
    TStone ToMove = TStone::Empty;         // Empty means kill mode
    TColourCounts Captives;                // stones of each colour taken off so far
    // Move numbers given out up to here: every action takes one, a setup step one per stone,
    // so without setup steps it is the history index.
    std::int32_t MoveCount = 0;
    TStep Step; // what led here from the position before
    // The stones' hash: the StoneKey of every stone, combined by exclusive or; the side to
    // move does not count, as positional superko compares stones only.
    std::uint64_t Hash = 0;

    explicit TPosition(std::int32_t PointCount = 0)
        : Colours(static_cast<std::size_t>(PointCount), TStone::Empty),
          MoveNumbers(static_cast<std::size_t>(PointCount), 0) {}
};

// The random key of a stone of Colour (Black or White) on point P (0 to MaxPoints - 1): the
// same in every run, so that hashes can be compared across boards of one game.
constexpr std::uint64_t StoneKey(std::int32_t P, TStone Colour) {
    // Key i of SplitMix64's sequence from a fixed seed, worked out directly: keys without a
    // pattern between neighbouring points, and no table to look up on every stone taken off.
    const std::uint64_t i = 2 * static_cast<std::uint64_t>(P) + (Colour == TStone::White ? 1 : 0);
    std::uint64_t z = 0x5EED0F5u + (i + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// White for Black, Black for White, Empty for anything else.
constexpr TStone Opponent(TStone S) {
    return S == TStone::Black ? TStone::White : S == TStone::White ? TStone::Black : TStone::Empty;
}

// Same side to move and the same stone on every point; move numbers and captives do not count.
bool SamePosition(const TPosition& A, const TPosition& B);

TVector3 Vector(double x, double y, double z);
TVector3 VecCombine2(const TVector3& A, const TVector3& B, double a, double b);
TVector3 VecCombine3(const TVector3& A, const TVector3& B, const TVector3& C, double a, double b,
                     double c);
TPoint PointMix(TPoint P, TPoint Q, double a, double b);
double VecDistance(const TVector3& A, const TVector3& B);
double VecDot(const TVector3& A, const TVector3& B);

// Nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
inline std::int32_t Round(double x) {
    return static_cast<std::int32_t>(std::nearbyint(x));
}

/*
 * Rates a move by the stones around it in two ways. GoodShape packs the eight ring places into a
 * base-4 code and looks it up in a table filled at start-up by trying every code against the
 * hand-written shapes. The gamma functions pack the ring into a 20-bit key, or 28 bits with the
 * diamond's outer points, and look up a fitted strength. MoveGamma multiplies those strengths with
 * factors for distance, line and tactics. The board is only read throughout.
 */
#include "player/UPatterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace {
// Ring codes: 0 empty, 1 and 2 the two colours, 3 off the board; 4^8 rings.
constexpr std::int32_t RingCodes = 65536;
constexpr std::int32_t Off = 3;

// Each shape as three rows around the centre point, which is empty. X and O are the two
// colours either way round; '.' empty, '?' anything, 'x' anything but O, 'o' anything but X,
// off the board too for those three: a shape with them where the edge runs is an edge shape.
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

// Swapped exchanges the roles of the two colours, so one drawing serves both. The lower-case
// letters are tested as "not that colour", which is how Off passes them while failing 'X', 'O' and
// '.'.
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

// Takes Code apart from its lowest base-4 digit, which is place 0 (north), so it must agree with
// the order in which GoodShape packs it. Each shape is tried in 16 forms: four turns, mirrored or
// not, colours swapped or not.
bool Matches(std::int32_t Code) {
    std::array<std::int32_t, 8> ring{};
    for (std::int32_t i = 0; i < 8; ++i, Code /= 4)
        ring[static_cast<std::size_t>(i)] = Code % 4;
    for (const std::string_view shape : Shapes)
        for (std::int32_t turn = 0; turn < 8; turn += 2)
            for (const bool mirror : {false, true})
                for (const bool swapped : {false, true}) {
                    bool fits = true;
                    for (std::size_t cell = 0; cell < 9 && fits; ++cell) {
                        const std::int32_t place = RingPlace[cell];
                        if (place < 0)
                            continue;
                        // Mirroring reflects the ring about the north-south line: place 1 goes to
                        // 7, while 0 becomes 8 and wraps back to 0. Turn then steps two places for
                        // a quarter turn, so a mirrored place 1 with turn 2 lands on (7 + 2) % 8 =
                        // 1.
                        const std::int32_t moved = ((mirror ? 8 - place : place) + turn) % 8;
                        fits = Fits(shape[cell], ring[static_cast<std::size_t>(moved)], swapped);
                    }
                    if (fits)
                        return true;
                }
    return false;
}

std::vector<bool> MakeTable() {
    std::vector<bool> table(RingCodes);
    for (std::int32_t code = 0; code < RingCodes; ++code)
        table[static_cast<std::size_t>(code)] = Matches(code);
    return table;
}

// Filled during static initialization, so GoodShape must not be called from another file's static
// initializers, which may run earlier.
const std::vector<bool> Table = MakeTable();
} // namespace

bool GoodShape(const TPlayoutBoard& Board, std::int32_t P) {
    const auto& ring = Board.Board().PatternRing[static_cast<std::size_t>(P)];
    std::int32_t code = 0;
    // Runs from place 7 down so that place 0 ends in the lowest digit. Colour 1 to the north and
    // colour 2 to the east (place 2), with the rest empty, give 1 + 2 * 16 = 33. The two markers
    // are sorted out before Colour is asked, as they are not points of the board.
    for (std::size_t i = 8; i-- > 0;)
        code = code * 4 +
               (ring[i] == OffBoard ? Off
                : ring[i] == Unseen  ? static_cast<std::int32_t>(TStone::Empty)
                                     : static_cast<std::int32_t>(Board.Colour(ring[i])));
    return Table[static_cast<std::size_t>(code)];
}

namespace {
#include "player/UPatternGammas.inc"

// Keys: the orthogonal places (even ones) 3 bits each from bit 0, the diagonals 2 bits each
// from bit 12, as tools/fitpatterns.py writes them.
constexpr std::uint32_t PatternKeys = 1u << 20;
// The diagonals use all four codes. The orthogonal places share only the first two: their stones
// take 2 to 4 for own and 5 to 7 for enemy groups, by liberties.
enum : std::uint32_t { PlaceEmpty = 0, PlaceOff = 1, PlaceOwn = 2, PlaceEnemy = 3 };

std::array<std::uint32_t, 8> Places(std::uint32_t Key) {
    std::array<std::uint32_t, 8> ring{};
    for (std::size_t k = 0; k < 4; ++k) {
        ring[2 * k] = (Key >> (3 * k)) & 7;
        ring[2 * k + 1] = (Key >> (12 + 2 * k)) & 3;
    }
    return ring;
}

// The inverse of Places. Nothing is masked, so an orthogonal value above 7 or a diagonal one above
// 3 would spill into the bits of another place.
std::uint32_t KeyOf(const std::array<std::uint32_t, 8>& Ring) {
    std::uint32_t key = 0;
    for (std::size_t k = 0; k < 4; ++k)
        key |= Ring[2 * k] << (3 * k) | Ring[2 * k + 1] << (12 + 2 * k);
    return key;
}

// Keeps even places even and odd ones odd, so a 3-bit orthogonal value never lands in a 2-bit
// diagonal field.
std::size_t MovedPlace(std::size_t I, std::size_t Turn, bool Mirror) {
    return ((Mirror ? 8 - I : I) + 2 * Turn) % 8;
}

// Key turned by Turn quarter turns and mirrored first when Mirror: place i takes the old
// place of the map the fit uses.
std::uint32_t Moved(std::uint32_t Key, std::size_t Turn, bool Mirror) {
    const auto ring = Places(Key);
    std::array<std::uint32_t, 8> moved{};
    for (std::size_t i = 0; i < 8; ++i)
        moved[i] = ring[MovedPlace(i, Turn, Mirror)];
    return KeyOf(moved);
}

// The same for a diamond key: the outer places go with the orthogonal ones they lie beyond.
std::uint32_t MovedLarge(std::uint32_t Key, std::size_t Turn, bool Mirror) {
    std::uint32_t key = Moved(Key & (PatternKeys - 1), Turn, Mirror);
    for (std::size_t k = 0; k < 4; ++k) {
        // An even place maps to an even one, so halving gives the outer point's number. With one
        // turn and no mirror, k = 1 looks at place 2, which maps to 4, so from is 2 and bits 24
        // and 25 move to 22 and 23.
        const std::size_t from = MovedPlace(2 * k, Turn, Mirror) / 2;
        key |= ((Key >> (20 + 2 * from)) & 3) << (20 + 2 * k);
    }
    return key;
}

// Writes each fitted gamma under all eight turns and mirrors of its key, so that a lookup can use
// a raw PatternKey without reducing it first. A symmetric pattern writes the same slot more than
// once, with the same value.
std::vector<float> MakeGammaTable() {
    std::vector<float> table(PatternKeys, static_cast<float>(RarePatternGamma));
    for (const TPatternGamma& entry : PatternGammas)
        for (std::size_t turn = 0; turn < 4; ++turn)
            for (const bool mirror : {false, true})
                table[Moved(entry.Key, turn, mirror)] = entry.Gamma;
    return table;
}

// Built on the first call; the language makes other threads wait until that is done.
const std::vector<float>& GammaTable() {
    static const std::vector<float> table = MakeGammaTable();
    return table;
}
} // namespace

std::uint32_t PatternKey(const TPlayoutBoard& Board, std::int32_t P) {
    const auto& ring = Board.Board().PatternRing[static_cast<std::size_t>(P)];
    const TStone mover = Board.ToMove();
    std::array<std::uint32_t, 8> places{};
    for (std::size_t i = 0; i < 8; ++i) {
        const std::int32_t q = ring[i];
        if (q == OffBoard) {
            places[i] = PlaceOff;
            continue;
        }
        if (q == Unseen) {
            places[i] = PlaceEmpty;
            continue;
        }
        // A diagonal stone keeps its colour only. An orthogonal one adds its group's liberties: an
        // own group with two gives 1 + 2 = 3, an enemy group in atari 4 + 1 = 5. The count stops
        // at 3 to stay within three bits.
        const TStone c = Board.Colour(q);
        if (c == TStone::Empty)
            places[i] = PlaceEmpty;
        else if (i % 2 == 1)
            places[i] = c == mover ? PlaceOwn : PlaceEnemy;
        else
            places[i] = (c == mover ? 1u : 4u) +
                        static_cast<std::uint32_t>(Board.InAtari(q) ? 1 : Board.Liberties(q, 3));
    }
    return KeyOf(places);
}

std::uint32_t CanonicalPatternKey(std::uint32_t Key) {
    std::uint32_t least = Key;
    for (std::size_t turn = 0; turn < 4; ++turn)
        for (const bool mirror : {false, true})
            least = std::min(least, Moved(Key, turn, mirror));
    return least;
}

float PatternGamma(const TPlayoutBoard& Board, std::int32_t P) {
    if (!Board.Board().HasPatternRing(P))
        return 1;
    return GammaTable()[PatternKey(Board, P)];
}

// Key is written before the outer points are known to be readable, so after false it may hold a
// partial key and must not be used.
bool LargePatternKey(const TPlayoutBoard& Board, std::int32_t P, std::uint32_t& Key) {
    const TGraph& graph = Board.Board();
    if (!graph.HasPatternRing(P))
        return false;
    const auto& ring = graph.PatternRing[static_cast<std::size_t>(P)];
    Key = PatternKey(Board, P);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::int32_t side = ring[2 * k];
        // Stays off the board both when the side point itself is off and when only the point
        // beyond it is.
        std::uint32_t place = PlaceOff;
        if (side != OffBoard) {
            // Two steps away: the point across the side's own ring from P.
            if (!graph.HasPatternRing(side))
                return false;
            const auto& around = graph.PatternRing[static_cast<std::size_t>(side)];
            const auto back = std::find(around.begin(), around.end(), P);
            if (back == around.end())
                return false;
            // Finds P in the side point's own ring and steps half way round it, which does not
            // depend on how that ring is oriented. With P at place 6, the point across is (6 + 4)
            // % 8 = 2.
            const std::int32_t q = around[static_cast<std::size_t>(back - around.begin() + 4) % 8];
            if (q == Unseen) {
                place = PlaceEmpty;
            } else if (q != OffBoard) {
                const TStone c = Board.Colour(q);
                place = c == TStone::Empty    ? PlaceEmpty
                        : c == Board.ToMove() ? PlaceOwn
                                              : PlaceEnemy;
            }
        }
        Key |= place << (20 + 2 * k);
    }
    return true;
}

std::uint32_t CanonicalLargeKey(std::uint32_t Key) {
    std::uint32_t least = Key;
    for (std::size_t turn = 0; turn < 4; ++turn)
        for (const bool mirror : {false, true})
            least = std::min(least, MovedLarge(Key, turn, mirror));
    return least;
}

float LargePatternGamma(const TPlayoutBoard& Board, std::int32_t P) {
    std::uint32_t key = 0;
    if (LargePatternGammas.empty() || !LargePatternKey(Board, P, key))
        return 1;
    // The table is searched by least keys, unlike the 3 x 3 one, which holds every form. The
    // binary search needs LargePatternGammas sorted by Key.
    key = CanonicalLargeKey(key);
    const auto found =
        std::lower_bound(LargePatternGammas.begin(), LargePatternGammas.end(), key,
                         [](const TPatternGamma& Entry, std::uint32_t K) { return Entry.Key < K; });
    // lower_bound stops at the first key not below the wanted one, which may be a different
    // pattern, hence the test for equality.
    return found != LargePatternGammas.end() && found->Key == key ? found->Gamma : 1.0f;
}

// The flags are not exclusive: a move beside several groups can be both Capture and Atari. Only
// Escape and SelfAtari rule each other out, since both rest on the same count of liberties after
// the move.
TMoveFeatures TacticalFeatures(const TPlayoutBoard& Board, std::int32_t P) {
    TMoveFeatures features;
    const TGraph& graph = Board.Board();
    const TStone mover = Board.ToMove();
    bool ownInAtari = false;
    const auto& links = graph.Neighbours[static_cast<std::size_t>(P)];
    for (std::int32_t k = 0; k < graph.NeighbourCount[static_cast<std::size_t>(P)]; ++k) {
        const std::int32_t m = links[static_cast<std::size_t>(k)];
        const TStone c = Board.Colour(m);
        if (c == TStone::Empty)
            continue;
        if (c == mover) {
            ownInAtari = ownInAtari || Board.InAtari(m);
        } else if (Board.InAtari(m)) {
            features.Capture = true;
        } else if (Board.Liberties(m, 3) == 2) {
            features.Atari = true;
        }
    }
    std::int32_t size = 0;
    const std::int32_t after = Board.LibertiesAfter(P, 2, size);
    features.SelfAtari = after < 2;
    features.Escape = ownInAtari && after >= 2;
    return features;
}

namespace {
// The line as the fit counts it: 1 to 3 from the edge, 4 beyond it and on boards with none.
std::size_t FittedLine(const TGraph& Graph, std::int32_t P) {
    const std::uint8_t line = Graph.Line[static_cast<std::size_t>(P)];
    // Lines past the table share its last entry, and so does 0, so the index stays in range for
    // any stored line.
    return line == 0 || line >= LineGammas.size() - 1 ? LineGammas.size() - 1 : line;
}
} // namespace

// LastDistance must be 0 to GammaDistance, as it indexes the table unchecked; 0 stands for a far
// last move or none.
float NearGamma(const TGraph& Graph, std::int32_t P, std::int32_t LastDistance) {
    return static_cast<float>(LastGammas[static_cast<std::size_t>(LastDistance)] *
                              LineGammas[FittedLine(Graph, P)]);
}

double MoveGamma(const TPlayoutBoard& Board, std::int32_t P, const TMoveFeatures& Features,
                 double Unringed) {
    // HasPatternRing is asked here because PatternGamma would answer 1 for a point without a ring,
    // and the caller's Unringed could not be told from it.
    const double pattern = Board.Board().HasPatternRing(P) ? PatternGamma(Board, P) : Unringed;
    double gamma = pattern * LargePatternGamma(Board, P) *
                   LastGammas[static_cast<std::size_t>(Features.LastDistance)] *
                   BeforeGammas[static_cast<std::size_t>(Features.BeforeDistance)] *
                   LineGammas[FittedLine(Board.Board(), P)];
    // Each feature multiplies on its own, so a move with two of them takes both factors.
    if (Features.Capture)
        gamma *= CaptureGamma;
    if (Features.Escape)
        gamma *= EscapeGamma;
    if (Features.SelfAtari)
        gamma *= SelfatariGamma;
    if (Features.Atari)
        gamma *= AtariGamma;
    return gamma;
}

double MeanPatternGamma(const TPlayoutBoard& Board, std::span<const std::int32_t> Points) {
    double logs = 0;
    std::int32_t ringed = 0;
    for (const std::int32_t p : Points)
        if (p != NoPoint && Board.Board().HasPatternRing(p)) {
            // Averaging logarithms gives the geometric mean, so gammas of 2 and 8 yield 4, not 5.
            // It needs every gamma above zero.
            logs += std::log(PatternGamma(Board, p));
            ++ringed;
        }
    // With no ringed point, the neutral 1 also avoids dividing by zero.
    return ringed > 0 ? std::exp(logs / ringed) : 1;
}

double FarMoveGamma() {
    return FarGamma;
}

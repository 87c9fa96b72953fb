#pragma once
// The floods of the rules over any graph of points: a group and its liberties, an empty region
// and the colours it reaches, and the area count built on them. The board, the player's copy
// of the graph, GTP's score and the dead marks all flood here.
//
// A graph is given as Links: Links(p) is the span of p's neighbours, in link order. Colours are
// given as ColourOf: ColourOf(p) is the stone a flood sees on p.

#include "engine/UBasic.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// No point of any graph has more links.
constexpr std::size_t MaxLinks = 4;

// Scratch state of the floods, sized to the board, so that a flood allocates nothing. A point
// is in the current flood when its mark equals Visit.
class TFloodScratch {
public:
    void Resize(std::int32_t PointCount) {
        Marks.assign(static_cast<std::size_t>(PointCount), 0);
        Found.resize(static_cast<std::size_t>(PointCount));
        Visit = 0;
    }
    // Opens a new flood: no point is marked in it.
    std::uint32_t NextVisit() {
        if (++Visit == 0) {
            std::fill(Marks.begin(), Marks.end(), 0);
            Visit = 1;
        }
        return Visit;
    }
    bool Marked(std::int32_t P) const { return Marks[static_cast<std::size_t>(P)] == Visit; }
    void Mark(std::int32_t P) { Marks[static_cast<std::size_t>(P)] = Visit; }
    // The points of the last flood, in the order it reached them.
    std::span<const std::int32_t> Flooded(std::int32_t Count) const {
        return {Found.data(), static_cast<std::size_t>(Count)};
    }

    std::vector<std::uint32_t> Marks;
    std::vector<std::int32_t> Found;
    std::uint32_t Visit = 0;
};

// What a flood does with a neighbour of a flooded point, not yet in the flood.
enum class TFloodStep : std::uint8_t { Pass, Join, Stop };

// The one flood: from Start through the neighbours that Step joins, each point once, in the
// visit the caller opened (NextVisit): points marked in it already are passed over. Step sees
// every link from a flooded point to a point not yet in the flood, once per link, and may end
// the flood (Stop); then Stopped is set. Returns the number of points flooded, which stand in
// Scratch.Found in the order they were reached.
template <class TLinks, class TStep>
std::int32_t Flood(TFloodScratch& Scratch, std::int32_t Start, const TLinks& Links,
                   const TStep& Step, bool& Stopped) {
    // Local copies: a store through the marks could otherwise be taken to change Visit.
    const std::uint32_t visit = Scratch.Visit;
    std::uint32_t* const marks = Scratch.Marks.data();
    std::int32_t* const found = Scratch.Found.data();
    std::int32_t size = 0;
    Stopped = false;
    found[size++] = Start;
    marks[Start] = visit;
    for (std::int32_t next = 0; next < size; ++next) {
        const auto links = Links(found[next]);
        // Bounded, as in GroupToTake.
        const std::size_t count = std::min(links.size(), MaxLinks);
        for (std::size_t k = 0; k < count; ++k) {
            const std::int32_t n = links[k];
            if (marks[n] == visit)
                continue;
            const TFloodStep step = Step(n);
            if (step == TFloodStep::Join) {
                marks[n] = visit;
                found[size++] = n;
            } else if (step == TFloodStep::Stop) {
                Stopped = true;
                return size;
            }
        }
    }
    return size;
}

// The group of Colour's stones from Start, as far as flooded; true as soon as it touches an
// empty point (when StopAtLiberty), or when it has one at all.
template <class TLinks, class TColourOf>
bool GroupBreathes(TFloodScratch& Scratch, std::int32_t Start, TStone Colour, const TLinks& Links,
                   const TColourOf& ColourOf, std::int32_t& Size, bool StopAtLiberty = true) {
    bool liberty = false;
    bool stopped = false;
    Scratch.NextVisit();
    Size = Flood(
        Scratch, Start, Links,
        [&](std::int32_t n) {
            const TStone stone = ColourOf(n);
            if (stone == Colour)
                return TFloodStep::Join;
            if (stone != TStone::Empty)
                return TFloodStep::Pass;
            liberty = true;
            return StopAtLiberty ? TFloodStep::Stop : TFloodStep::Pass;
        },
        stopped);
    return liberty;
}

// What a stone being taken off stands as in the colours while GroupToTake floods its group.
constexpr TStone Taking = static_cast<TStone>(3);

// The group of the stone on Start, to be taken off when it has no empty neighbour, or in any
// case when Forced: returns the number of its stones, which stand in Scratch.Found in flood
// order and as Taking in Colours, for the caller to take off; or 0 for a group that breathes
// (Forced false), with Colours as they were. The flood marks its stones in Colours instead of
// a visit: a link then tests one array, not two, and taking a large group off is the slowest
// move there is.
template <class TLinks>
std::int32_t GroupToTake(TFloodScratch& Scratch, std::span<TStone> Colours, std::int32_t Start,
                         const TLinks& Links, bool Forced) {
    TStone* const colours = Colours.data();
    std::int32_t* const found = Scratch.Found.data();
    const TStone colour = colours[Start];
    std::int32_t size = 0;
    bool liberty = false;
    found[size++] = Start;
    colours[Start] = Taking;
    for (std::int32_t next = 0; next < size; ++next) {
        const auto links = Links(found[next]);
        // Bounded, so that the compiler lays each link's tests out apart: on a lattice the
        // k-th link keeps its direction, and the predictor learns each direction's pattern.
        const std::size_t count = std::min(links.size(), MaxLinks);
        for (std::size_t k = 0; k < count; ++k) {
            const std::int32_t n = links[k];
            const TStone stone = colours[n];
            if (stone == colour) {
                colours[n] = Taking;
                found[size++] = n;
            } else if (stone == TStone::Empty) {
                liberty = true;
                if (!Forced)
                    break;
            }
        }
        if (liberty && !Forced)
            break;
    }
    if (!liberty || Forced)
        return size;
    for (std::int32_t k = 0; k < size; ++k)
        colours[found[k]] = colour;
    return 0;
}

// The whole group of the stone on P: its points, in flood order.
template <class TLinks, class TColourOf>
std::span<const std::int32_t> GroupOf(TFloodScratch& Scratch, std::int32_t P, const TLinks& Links,
                                      const TColourOf& ColourOf) {
    std::int32_t size = 0;
    GroupBreathes(Scratch, P, ColourOf(P), Links, ColourOf, size, false);
    return Scratch.Flooded(size);
}

// An empty region: its size and the colours whose stones it reaches.
struct TRegion {
    std::int32_t Size = 0;
    bool ReachesBlack = false, ReachesWhite = false;
    // The colour it counts for: the one colour it reaches, Empty otherwise.
    TStone Owner() const {
        return ReachesBlack == ReachesWhite ? TStone::Empty
               : ReachesBlack               ? TStone::Black
                                            : TStone::White;
    }
};

// The empty region around the empty point Start, in the visit open (see Flood).
template <class TLinks, class TColourOf>
TRegion RegionOf(TFloodScratch& Scratch, std::int32_t Start, const TLinks& Links,
                 const TColourOf& ColourOf) {
    TRegion region;
    bool stopped = false;
    region.Size = Flood(
        Scratch, Start, Links,
        [&](std::int32_t n) {
            const TStone stone = ColourOf(n);
            if (stone == TStone::Empty)
                return TFloodStep::Join;
            (stone == TStone::Black ? region.ReachesBlack : region.ReachesWhite) = true;
            return TFloodStep::Pass;
        },
        stopped);
    return region;
}

// Each colour's territory: the empty points of the regions that reach that colour only. All
// regions share one visit, so each is flooded once.
template <class TLinks, class TColourOf>
TColourCounts TerritoryCount(TFloodScratch& Scratch, std::int32_t PointCount, const TLinks& Links,
                             const TColourOf& ColourOf) {
    TColourCounts territory;
    Scratch.NextVisit();
    for (std::int32_t start = 0; start < PointCount; ++start) {
        if (ColourOf(start) != TStone::Empty || Scratch.Marked(start))
            continue;
        const TRegion region = RegionOf(Scratch, start, Links, ColourOf);
        if (region.Owner() != TStone::Empty)
            territory[region.Owner()] += region.Size;
    }
    return territory;
}

// The area count: Black's stones and territory less White's less Komi, with the stones on
// the points Dead marks (one flag per point; missing flags count as alive) taken off first.
template <class TLinks>
double AreaScore(TFloodScratch& Scratch, std::span<const TStone> Colours, const TLinks& Links,
                 const std::vector<bool>& Dead, double Komi) {
    const auto count = static_cast<std::int32_t>(Colours.size());
    const auto colourOf = [&](std::int32_t p) {
        const auto at = static_cast<std::size_t>(p);
        return at < Dead.size() && Dead[at] ? TStone::Empty : Colours[at];
    };
    TColourCounts area = TerritoryCount(Scratch, count, Links, colourOf);
    for (std::int32_t p = 0; p < count; ++p)
        if (colourOf(p) != TStone::Empty)
            ++area[colourOf(p)];
    return area[TStone::Black] - area[TStone::White] - Komi;
}

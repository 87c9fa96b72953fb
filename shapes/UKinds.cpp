/*
 * Keeps one table of the board kinds and answers from it which sizes a kind has, whether given
 * sizes are in range and which kind a name means. Size text becomes a number through FieldValue,
 * and ReadFields then refuses the 0 of unreadable text in any field the kind shows; sizes that
 * pass can go to NewBoardOfKind. A built board tells its own kind through ShapeOf, and LatticeOf
 * and IsSolid compare that with limits in the enum, so the order of TKind carries meaning.
 */
#include "shapes/UKinds.h"

#include "flat/UCylinder.h"
#include "flat/UDiamond.h"
#include "flat/UKlein.h"
#include "flat/UMoebius.h"
#include "flat/UOctagon.h"
#include "flat/USquare.h"
#include "flat/UTorus.h"
#include "solid/UCube.h"
#include "solid/URIDDH.h"

#include <limits>

// Indexed by the TKind value, so the rows must stay in enum order; the flags are width, height,
// size and cut.
const std::array<TGeometry, KindCount> Geometries = {{
    {"normal", true, true, false, false},
    {"cylinder", true, true, false, false},
    {"torus", true, true, false, false},
    {"moebius", true, true, false, false},
    {"klein", true, true, false, false},
    {"diamond", true, false, false, false},
    {"octagon", true, false, false, true},
    {"facecube", false, false, true, false},
    {"edgecube", false, false, true, false},
    {"sphere", false, false, false, false},
}};

const TGeometry& GeometryOf(TKind Kind) {
    return Geometries[static_cast<std::size_t>(Kind)];
}

// The match is exact, case included, and Kind is left alone when nothing matches.
bool KindOfName(std::string_view Name, TKind& Kind) {
    for (int k = 0; k < KindCount; ++k)
        if (Name == Geometries[static_cast<std::size_t>(k)].Name) {
            Kind = static_cast<TKind>(k);
            return true;
        }
    return false;
}

bool ShowsField(TKind Kind, TField Field) {
    const TGeometry& g = GeometryOf(Kind);
    switch (Field) {
    case FieldWidth:
        return g.Width;
    case FieldHeight:
        return g.Height;
    case FieldSize:
        return g.Size;
    case FieldCut:
        return g.Cut;
    }
    return false;
}

// The reference points into Size and lives no longer than it does. The cut is returned after the
// switch so that every path yields a field.
std::int32_t& FieldOf(TBoardSize& Size, TField Field) {
    switch (Field) {
    case FieldWidth:
        return Size.Width;
    case FieldHeight:
        return Size.Height;
    case FieldSize:
        return Size.Size;
    case FieldCut:
        break;
    }
    return Size.Cut;
}

TBoardSize MergeSizes(TKind Kind, const TBoardSize& Shown, const TBoardSize& Rest) {
    TBoardSize merged = Rest;
    // A copy, since FieldOf takes only a non-const size. For a torus, Shown 9 by 13 over a Rest of
    // 19, 19, 6, 5 gives 9, 13, 6, 5.
    TBoardSize shown = Shown;
    for (int f = 0; f < FieldCount; ++f)
        if (ShowsField(Kind, static_cast<TField>(f)))
            FieldOf(merged, static_cast<TField>(f)) = FieldOf(shown, static_cast<TField>(f));
    return merged;
}

TFieldReading ReadFields(TKind Kind, const TFieldValues& Values) {
    TFieldReading reading;
    reading.Size = {Values[FieldWidth], Values[FieldHeight], Values[FieldSize], Values[FieldCut]};
    // The cut's range depends on the width, read first.
    const std::array<std::array<std::int32_t, 2>, FieldCount> ranges = {{
        {MinSide, MaxSide},
        {MinSide, MaxSide},
        {MinCubeSize, MaxCubeSize},
        {MinCut, MaxCut(Values[FieldWidth])},
    }};
    // Width 19 admits cuts 1 to 9. Width 2 gives a largest cut of 0, below MinCut, so an octagon
    // that narrow passes its width and fails at the cut, with Failed 3.
    for (int f = 0; f < FieldCount; ++f) {
        const auto field = static_cast<std::size_t>(f);
        if (ShowsField(Kind, static_cast<TField>(f)) &&
            (Values[field] < ranges[field][0] || Values[field] > ranges[field][1])) {
            reading.Failed = f;
            break;
        }
    }
    return reading;
}

bool ValidSize(TKind Kind, const TBoardSize& Size) {
    return ReadFields(Kind, {Size.Width, Size.Height, Size.Size, Size.Cut}).Ok();
}

std::unique_ptr<TBoard> NewBoardOfKind(TKind Kind, const TBoardSize& Size) {
    switch (Kind) {
    case KindNormal:
        return NewBoard<TSquare>(Size.Width, Size.Height);
    case KindCylinder:
        return NewBoard<TCylinder>(Size.Width, Size.Height);
    case KindTorus:
        return NewBoard<TTorus>(Size.Width, Size.Height);
    case KindMoebius:
        return NewBoard<TMoebius>(Size.Width, Size.Height);
    case KindKlein:
        return NewBoard<TKlein>(Size.Width, Size.Height);
    case KindDiamond:
        return NewBoard<TDiamond>(Size.Width);
    case KindOctagon:
        return NewBoard<TOctagon>(Size.Width, Size.Cut);
    case KindFaceCube:
        return NewBoard<TFaceCube>(Size.Size);
    case KindEdgeCube:
        return NewBoard<TEdgeCube>(Size.Size);
    case KindSphere:
        return NewBoard<TRIDDH>();
    }
    return nullptr;
}

bool KindOfBoard(const TBoard& Board, TKind& Kind, TBoardSize& Size) {
    return Board.ShapeOf(Kind, Size);
}

const TRect* LatticeOf(const TBoard& Board) {
    TKind kind{};
    TBoardSize size;
    // Every kind below RectangularKinds is built on TRect.
    if (!Board.ShapeOf(kind, size) || kind >= RectangularKinds)
        return nullptr;
    // The cast has no run-time check, so a kind not derived from TRect must not be numbered below
    // RectangularKinds.
    return static_cast<const TRect*>(&Board);
}

bool IsSolid(const TBoard& Board) {
    TKind kind{};
    TBoardSize size;
    // The cubes and the sphere are the last three values; a kind added after them would count as
    // solid too.
    return Board.ShapeOf(kind, size) && kind >= KindFaceCube;
}

namespace {
template <class TChar> std::int32_t DigitsValue(std::basic_string_view<TChar> Text) {
    std::int64_t value = 0;
    for (const TChar c : Text) {
        if (c < TChar('0') || c > TChar('9'))
            return 0;
        value = value * 10 + (c - TChar('0'));
        // Tested after each digit, so value is at most 2147483647 before the next multiplication
        // and cannot overflow 64 bits. "2147483648" gives 0, "007" gives 7.
        if (value > std::numeric_limits<std::int32_t>::max())
            return 0;
    }
    return static_cast<std::int32_t>(value);
}
} // namespace

std::int32_t FieldValue(std::u16string_view Text) {
    return DigitsValue(Text);
}

// A byte of a multi-byte UTF-8 sequence is never an ASCII digit, so the bytes can be read
// one by one.
std::int32_t FieldValue(std::string_view Utf8Text) {
    return DigitsValue(Utf8Text);
}

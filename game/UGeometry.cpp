/*
 * Translates a board kind between its name, the size fields it uses, and the board class that
 * plays it. The Geometries table drives the fields: ShowsField reads it, and MergeSizes and
 * ReadFields pass over fields the kind does not show. NewBoardOfKind goes from kind and size to a
 * board, and KindOfBoard goes back, so a new kind needs a table row and a case in both. FieldValue
 * turns typed text into the numbers that ReadFields checks against their ranges.
 */
#include "game/UGeometry.h"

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
#include <typeinfo>

// GeometryOf indexes this table with the TKind value, so the rows must stand in the order of that
// enumeration. The literal with \xb6 is split because a hex escape takes in every hex digit that
// follows, and the b of "bius" is one.
const std::array<TGeometry, KindCount> Geometries = {{
    {"Normal", "normal", true, true, true, true, false, false, false, false},
    {"Cylinder", "cylinder", true, true, true, true, false, false, true, false},
    {"Torus", "torus", true, true, true, true, false, false, true, true},
    {"M\xc3\xb6"
     "bius",
     "moebius", true, true, true, true, false, false, true, false},
    {"Klein", "klein", true, true, true, true, false, false, true, true},
    {"Diamond", "diamond", true, false, true, false, false, false, false, false},
    {"Octagon", "octagon", true, true, true, false, false, true, false, false},
    {"Face Cube", "facecube", true, false, false, false, true, false, true, true},
    {"Edge Cube", "edgecube", true, false, false, false, true, false, true, true},
    {"Sphere", "sphere", false, false, false, false, false, false, true, true},
}};

const TGeometry& GeometryOf(TKind Kind) {
    return Geometries[static_cast<std::size_t>(Kind)];
}

// The match is exact, letter case included. Kind is left alone when no name fits.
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

// Returns a reference into Size, so a caller can write through it. The cut is returned after the
// switch, which gives every path a return value.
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

// Takes from Shown the fields the kind shows and from Rest all others, so values of hidden fields
// survive a change of kind.
TBoardSize MergeSizes(TKind Kind, const TBoardSize& Shown, const TBoardSize& Rest) {
    TBoardSize merged = Rest;
    // A copy, because FieldOf needs an object it may change.
    TBoardSize shown = Shown;
    for (int f = 0; f < FieldCount; ++f)
        if (ShowsField(Kind, static_cast<TField>(f)))
            FieldOf(merged, static_cast<TField>(f)) = FieldOf(shown, static_cast<TField>(f));
    return merged;
}

TFieldReading ReadFields(TKind Kind, const TFieldValues& Values) {
    TFieldReading reading;
    // Filled before any check, so Size holds the values as given even when a field fails.
    reading.Size = {Values[FieldWidth], Values[FieldHeight], Values[FieldSize], Values[FieldCut]};
    // The cut's range depends on the width, read first.
    const std::array<std::array<std::int32_t, 2>, FieldCount> ranges = {{
        {MinSide, MaxSide},
        {MinSide, MaxSide},
        {MinCubeSize, MaxCubeSize},
        {MinCut, MaxCut(Values[FieldWidth])},
    }};
    // Stops at the first field out of range. The rows of ranges are indexed by the TField value,
    // so their order must follow it. Hidden fields are not checked, whatever they hold.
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

// Sizes go to the constructors unchecked here; ValidSize is the test to make first. Each kind uses
// only its own fields: the diamond the width alone, the sphere none. A value outside the
// enumeration gives nullptr.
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

// The casts find the family and give access to its measures; typeid then asks for the exact class,
// so an unknown class derived from a known one is refused. Only the family's own fields of Size
// are written. Kind and Size may already be changed when the answer is false, so use them only on
// true.
bool KindOfBoard(const TBoard& Board, TKind& Kind, TBoardSize& Size) {
    const std::type_info& type = typeid(Board);
    if (const auto* rect = dynamic_cast<const TRect*>(&Board)) {
        Size.Width = rect->Columns;
        Size.Height = rect->Rows;
        if (type == typeid(TSquare))
            Kind = KindNormal;
        else if (type == typeid(TCylinder))
            Kind = KindCylinder;
        else if (type == typeid(TTorus))
            Kind = KindTorus;
        else if (type == typeid(TMoebius))
            Kind = KindMoebius;
        else if (type == typeid(TKlein))
            Kind = KindKlein;
        else
            return false;
        return true;
    }
    if (const auto* octagon = dynamic_cast<const TOctagon*>(&Board)) {
        Size.Width = octagon->Width;
        Size.Cut = octagon->Cut;
        // The diamond is told from the octagon by exact type, since the cast above accepts both;
        // its cut is reported along with its width.
        Kind = type == typeid(TDiamond) ? KindDiamond : KindOctagon;
        return type == typeid(TDiamond) || type == typeid(TOctagon);
    }
    if (const auto* cube = dynamic_cast<const TCube*>(&Board)) {
        Size.Size = cube->FaceSize;
        Kind = type == typeid(TFaceCube) ? KindFaceCube : KindEdgeCube;
        return type == typeid(TFaceCube) || type == typeid(TEdgeCube);
    }
    // Set before the test, so Kind says sphere for any board not recognised by the casts above,
    // and only the return value tells whether it is one.
    Kind = KindSphere;
    return type == typeid(TRIDDH);
}

namespace {
// Returns 0 for whatever is not a plain number: a sign, a space or a letter anywhere, or a value
// too large. Empty text and "0" give 0 as well, so a caller cannot tell these apart.
template <class TChar> std::int32_t DigitsValue(std::basic_string_view<TChar> Text) {
    std::int64_t value = 0;
    for (const TChar c : Text) {
        if (c < TChar('0') || c > TChar('9'))
            return 0;
        value = value * 10 + (c - TChar('0'));
        // Checked after each digit, so value is at most 2147483647 before the next multiplication
        // and cannot overflow 64 bits, however long the text. "2147483648" gives 0.
        if (value > std::numeric_limits<std::int32_t>::max())
            return 0;
    }
    return static_cast<std::int32_t>(value);
}
} // namespace

// UTF-16 units outside '0' to '9', halves of surrogate pairs included, make the whole text 0.
std::int32_t FieldValue(std::u16string_view Text) {
    return DigitsValue(Text);
}

// A byte of a multi-byte UTF-8 sequence is never an ASCII digit, so the bytes can be read
// one by one.
std::int32_t FieldValue(std::string_view Utf8Text) {
    return DigitsValue(Utf8Text);
}

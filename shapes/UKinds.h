#pragma once
// The ten kinds of board: their names, the sizes each has and admits, and the one factory
// that builds them. Records, the game and GTP read shapes through here; what the window shows
// for each kind is the window's own (window/UKindControls.h).

#include "engine/UBoard.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

// The geometry items, in the order of the geometry choice.
enum TKind : int {
    KindNormal,
    KindCylinder,
    KindTorus,
    KindMoebius,
    KindKlein,
    KindDiamond,
    KindOctagon,
    KindFaceCube,
    KindEdgeCube,
    KindSphere
};
constexpr int KindCount = 10;
constexpr int RectangularKinds = 5; // items below this are lattices of columns and rows

// A kind's name and which of the four sizes it has.
struct TGeometry {
    const char* Name; // one plain lower-case word, for command lines and records
    bool Width, Height, Size, Cut;
};
extern const std::array<TGeometry, KindCount> Geometries;

const TGeometry& GeometryOf(TKind Kind);
// The kind named by Name (TGeometry::Name); false when no kind has that name.
bool KindOfName(std::string_view Name, TKind& Kind);

// The values of the four size fields.
struct TBoardSize {
    std::int32_t Width = 19, Height = 19, Size = 6, Cut = 5;
};

// The sizes each field admits.
constexpr std::int32_t MinSide = 2, MaxSide = 100; // width and height
constexpr std::int32_t MinCubeSize = 2, MaxCubeSize = 40;
constexpr std::int32_t MinCut = 1;
constexpr std::int32_t MaxCut(std::int32_t Width) {
    return (Width - 1) / 2;
}

// Whether the fields the kind shows hold sizes it admits.
bool ValidSize(TKind Kind, const TBoardSize& Size);

// The board of a kind with the given sizes, built; its game is not started. Requires
// ValidSize.
std::unique_ptr<TBoard> NewBoardOfKind(TKind Kind, const TBoardSize& Size);

// The kind of a built board and the sizes it was built with, as the board says
// (TBoard::ShapeOf); false for a board of none of the ten kinds.
bool KindOfBoard(const TBoard& Board, TKind& Kind, TBoardSize& Size);

class TRect;
// The lattice under a board of a rectangular kind; null for every other board.
const TRect* LatticeOf(const TBoard& Board);
// Whether the board lies on a solid body (the cubes and the sphere), turned by the scroll bars.
bool IsSolid(const TBoard& Board);

// The four size fields, in the order they are read.
enum TField : int { FieldWidth, FieldHeight, FieldSize, FieldCut };
constexpr int FieldCount = 4;
using TFieldValues = std::array<std::int32_t, FieldCount>;

// The fields of a kind read as the window reads them: each field the kind shows, in the
// order above, until one is outside its range. Failed names that field (-1 when all are in
// range); the fields shown after it are not read, and the board is not built.
struct TFieldReading {
    TBoardSize Size;
    int Failed = -1;
    bool Ok() const { return Failed < 0; }
};
TFieldReading ReadFields(TKind Kind, const TFieldValues& Values);
// Whether the kind shows the field.
bool ShowsField(TKind Kind, TField Field);
// The value of one field of a size.
std::int32_t& FieldOf(TBoardSize& Size, TField Field);
// The fields Kind shows from Shown, the others from Rest.
TBoardSize MergeSizes(TKind Kind, const TBoardSize& Shown, const TBoardSize& Rest);

// The value of a size field's text: its digits as a number, or 0 (outside every range) for
// empty text, anything but ASCII digits, and numbers too large for 32 bits.
std::int32_t FieldValue(std::u16string_view Text);
std::int32_t FieldValue(std::string_view Utf8Text);

/*
 * Supplies board shapes with their sizes, names for them, and random games played on them from a
 * seed. ShapeGame ties the parts together: it starts a board, places a group of setup stones,
 * plays half the moves, places a second group and plays the rest. One random generator runs
 * through all these steps, so the same case, seed and arguments give the same game again with the
 * same standard library, and an extra draw anywhere changes everything after it.
 */
#include "ShapeGames.h"

#include "RecordsTestSupport.h"

#include <algorithm>
#include <cctype>

TBoardSize Sizes(std::int32_t Width, std::int32_t Height, std::int32_t Size, std::int32_t Cut) {
    TBoardSize sizes;
    sizes.Width = Width;
    sizes.Height = Height;
    sizes.Size = Size;
    sizes.Cut = Cut;
    return sizes;
}

// Built at the first call and kept until the program ends, so callers may hold the reference. Two
// cases of one kind must differ in a dimension their geometry uses, or CaseName gives both the
// same name.
const std::vector<TShapeCase>& ShapeCases() {
    static const std::vector<TShapeCase> cases = {
        {KindNormal, Sizes(19, 19, 6, 5)},    {KindNormal, Sizes(100, 100, 6, 5)},
        {KindCylinder, Sizes(9, 13, 6, 5)},   {KindCylinder, Sizes(100, 100, 6, 5)},
        {KindTorus, Sizes(19, 13, 6, 5)},     {KindTorus, Sizes(2, 2, 6, 5)},
        {KindTorus, Sizes(100, 100, 6, 5)},   {KindMoebius, Sizes(7, 5, 6, 5)},
        {KindMoebius, Sizes(100, 100, 6, 5)}, {KindKlein, Sizes(13, 19, 6, 5)},
        {KindKlein, Sizes(100, 100, 6, 5)},   {KindDiamond, Sizes(2, 19, 6, 5)},
        {KindDiamond, Sizes(9, 19, 6, 5)},    {KindDiamond, Sizes(100, 19, 6, 5)},
        {KindOctagon, Sizes(9, 19, 6, 2)},    {KindOctagon, Sizes(19, 19, 6, 5)},
        {KindOctagon, Sizes(100, 19, 6, 1)},  {KindOctagon, Sizes(100, 19, 6, 49)},
        {KindFaceCube, Sizes(19, 19, 2, 5)},  {KindFaceCube, Sizes(19, 19, 6, 5)},
        {KindFaceCube, Sizes(19, 19, 40, 5)}, {KindEdgeCube, Sizes(19, 19, 2, 5)},
        {KindEdgeCube, Sizes(19, 19, 6, 5)},  {KindEdgeCube, Sizes(19, 19, 40, 5)},
        {KindSphere, Sizes(19, 19, 6, 5)},
    };
    return cases;
}

const std::vector<TShapeCase>& ExampleCases() {
    static const std::vector<TShapeCase> cases = {
        {KindNormal, Sizes(9, 9, 6, 5)},     {KindCylinder, Sizes(9, 7, 6, 5)},
        {KindTorus, Sizes(9, 9, 6, 5)},      {KindMoebius, Sizes(9, 7, 6, 5)},
        {KindKlein, Sizes(7, 9, 6, 5)},      {KindDiamond, Sizes(9, 19, 6, 5)},
        {KindOctagon, Sizes(9, 19, 6, 2)},   {KindFaceCube, Sizes(19, 19, 3, 5)},
        {KindEdgeCube, Sizes(19, 19, 3, 5)}, {KindSphere, Sizes(19, 19, 6, 5)},
    };
    return cases;
}

std::string CaseName(const TShapeCase& Case) {
    const TGeometry& g = GeometryOf(Case.Kind);
    std::string name = g.Name;
    // Only the dimensions that the geometry uses are named, so the filler values in the other
    // fields do not show.
    if (g.Width)
        name += " " + std::to_string(Case.Size.Width);
    if (g.Height)
        name += "x" + std::to_string(Case.Size.Height);
    if (g.Size)
        name += " " + std::to_string(Case.Size.Size);
    if (g.Cut)
        name += " cut " + std::to_string(Case.Size.Cut);
    return name;
}

std::string TestName(const TShapeCase& Case) {
    std::string name = CaseName(Case);
    // GoogleTest does not accept spaces or punctuation in the names of parameterised tests. The
    // cast matters because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

void PrintTo(const TShapeCase& Case, std::ostream* Out) {
    *Out << CaseName(Case);
}

void PlaceSetupStep(TBoard& Board, std::mt19937& Random, int Count) {
    std::uniform_int_distribution<int> point(0, Board.PointCount - 1);
    std::vector<TSetupStone> stones;
    // The cap on tries ends the search on a crowded board, perhaps with fewer than Count stones.
    // The board does not change meanwhile, so a point can be drawn twice.
    for (int tries = 0; static_cast<int>(stones.size()) < Count && tries < 20 * Count; ++tries) {
        const int p = point(Random);
        if (Board.Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty)
            stones.push_back({p, Random() % 3 ? TStone::Black : TStone::White});
    }
    // A node lists one colour's stones, then the other's.
    const TStone first = Random() % 2 ? TStone::Black : TStone::White;
    // The stable form keeps the drawn order within each colour, which is the order PlaceStones
    // gets them in.
    std::stable_partition(stones.begin(), stones.end(),
                          [&](const TSetupStone& S) { return S.Colour == first; });
    const std::int32_t before = Board.Current;
    const TStone side = Board.Position().ToMove;
    const std::int32_t placed = Board.PlaceStones(stones);
    // The step stands only if it added exactly one position and placed at least two stones; then
    // the redo line ends here.
    if (Board.Current == before + 1 && placed >= 2) {
        Board.RedoLimit = Board.Current;
        return;
    }
    // Current goes back first, because Position() follows it and the side to move must be restored
    // in the old position.
    Board.Current = before;
    Board.Position().ToMove = side;
}

std::unique_ptr<TBoard> ShapeGame(const TShapeCase& Case, unsigned Seed, int Moves, bool Undos) {
    auto board = StartedBoard(Case.Kind, Case.Size);
    std::mt19937 random(Seed);
    // A twelfth of the points, within bounds: 81 points give 6 stones, the 2 by 2 torus gets 2
    // rather than 0, and 10000 points get 30 rather than 833.
    const int setup = std::clamp(board->PointCount / 12, 2, 30);
    PlaceSetupStep(*board, random, setup);
    PlayShapeGame(*board, random, Moves / 2, false);
    PlaceSetupStep(*board, random, setup);
    // Takes the odd move: 7 moves split into 3 and 4. Undo is allowed only in this half, but it
    // may step back past the second setup into the first half.
    PlayShapeGame(*board, random, Moves - Moves / 2, Undos);
    return board;
}

void PlayShapeGame(TBoard& Board, std::mt19937& Random, int Moves, bool Undos) {
    std::uniform_int_distribution<int> point(0, Board.PointCount - 1);
    std::uniform_int_distribution<int> action(0, 19);
    // Only accepted stones count, so refused points, undo and redo lengthen the loop without
    // shortening the game.
    for (int done = 0; done < Moves;) {
        const int what = action(Random);
        if (Undos && what == 0 && Board.Current > 0) {
            --Board.Current;
        } else if (Undos && what == 1 && Board.Current < Board.RedoLimit) {
            ++Board.Current;
        } else {
            // Mostly alternating, now and then the same colour twice.
            const TStone side = Board.Position().ToMove;
            // One action in twenty plays for the side that is not to move, which after an ordinary
            // move is the colour that has just played.
            const TStone colour = what == 3 ? Opponent(side) : side;
            if (Board.Play({colour, point(Random), true}) == TRefusal::None)
                ++done;
        }
    }
}

#include "records/USGF.h"

#include "flat/URect.h"
#include "records/UPointNames.h"

#include <algorithm>
#include <bit>
#include <ctime>
#include <iomanip>
#include <iterator>
#include <locale>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view LineEnd = "\r\n";

// The kind and sizes of a board, for the writer and the reader; throws when it is of none of
// the ten kinds.
TKind BoardKind(const TBoard& Board, TBoardSize& Size, std::string_view Action) {
    TKind kind = KindNormal;
    if (!KindOfBoard(Board, kind, Size))
        throw ESGFError("Only games on the boards of the geometry choice can be " +
                        std::string(Action) + "; this board is not one of them.");
    return kind;
}

// Text from a file, quoted for a message: bytes that do not print are shown as "?", and a
// long text is shortened.
std::string Quoted(std::string_view Text) {
    constexpr std::size_t Longest = 40;
    std::string shown;
    for (const char ch : Text.substr(0, Longest))
        shown += ch >= ' ' && ch <= '~' ? ch : '?';
    return "\"" + shown + (Text.size() > Longest ? "...\"" : "\"");
}

// Columns and rows past 26 go on past "z", one byte each.
char CoordinateByte(std::int32_t Number) {
    return static_cast<char>(static_cast<unsigned char>(96 + Number));
}

// Keeps a comment one property value whatever text it carries.
std::string EscapedText(std::string_view Text) {
    std::string result;
    for (const char ch : Text) {
        if (ch == ']' || ch == '\\')
            result += '\\';
        result += ch;
    }
    return result;
}

// The value of our shape property: the kind's name, then each size its kind shows, in the
// order width, height, size, cut, each after a ":".
std::string ShapeValue(TKind Kind, const TBoardSize& Size) {
    const TGeometry& g = GeometryOf(Kind);
    std::string value = g.Name;
    const std::array<std::pair<bool, std::int32_t>, 4> sizes{
        {{g.Width, Size.Width}, {g.Height, Size.Height}, {g.Size, Size.Size}, {g.Cut, Size.Cut}}};
    for (const auto& [shown, number] : sizes)
        if (shown) {
            value += ':';
            value += std::to_string(number);
        }
    return value;
}

// What a value of the shape property must look like, for the message about one that does not.
std::string ShapeForm(TKind Kind) {
    const TGeometry& g = GeometryOf(Kind);
    std::string form = g.Name;
    const std::array<std::pair<bool, const char*>, 4> sizes{
        {{g.Width, "WIDTH"}, {g.Height, "HEIGHT"}, {g.Size, "SIZE"}, {g.Cut, "CUT"}}};
    for (const auto& [shown, word] : sizes)
        if (shown) {
            form += ':';
            form += word;
        }
    return form;
}

struct TPlacedStone {
    std::int32_t Point = -1; // -1: the move number went to no stone (a removal in kill mode)
    TStone Colour = TStone::Empty;
};

// Records every stone of Position under its move number, which travels with the stone until
// it is removed.
void NoteStones(const TPosition& Position, std::int32_t PointCount,
                std::vector<TPlacedStone>& Placed) {
    for (std::int32_t k = 0; k < PointCount; ++k) {
        const std::int32_t move = Position.MoveNumbers[static_cast<std::size_t>(k)];
        if (move <= 0 || move >= static_cast<std::int32_t>(Placed.size()))
            continue;
        TPlacedStone& stone = Placed[static_cast<std::size_t>(move)];
        if (stone.Point < 0)
            stone = {k, Position.Colours[static_cast<std::size_t>(k)]};
    }
}

// The stone of each move number up to that of position RedoLimit. Rather than searching every
// position, it reads the last one and the one before each removal: a stone either survives to
// the end or stands, with its move number, just before the step that took it off (a step only
// takes off stones of earlier steps).
std::vector<TPlacedStone> PlacedStones(const TBoard& Board) {
    const std::int32_t last = Board.RedoLimit;
    if (last <= 0)
        return {};
    const auto at = [&](std::int32_t i) -> const TPosition& {
        return *Board.History[static_cast<std::size_t>(i)];
    };
    std::vector<TPlacedStone> placed(static_cast<std::size_t>(at(last).MoveCount + 1));
    NoteStones(at(last), Board.PointCount, placed);
    for (std::int32_t i = 1; i <= last; ++i)
        if (!(at(i).Captives == at(i - 1).Captives))
            NoteStones(at(i - 1), Board.PointCount, placed);
    return placed;
}

void WriteName(std::string& Text, const TPointNames& Names, std::int32_t Point) {
    const TPointName& name = Names.Of(Point);
    for (std::int32_t k = 0; k < Names.Coordinates(); ++k)
        Text += CoordinateByte(name[static_cast<std::size_t>(k)]);
}

// A pass as a move without a point, on a line of its own like a move.
void WritePass(std::string& Text, TStone Colour) {
    Text += ';';
    Text += LineEnd;
    Text += Colour == TStone::Black ? "Black[]" : "White[]";
}

// ";", a line end and the move; the next ";" or the closing ")" ends its line.
void WriteMove(std::string& Text, const TPointNames& Names, const TPlacedStone& Stone) {
    Text += ';';
    Text += LineEnd;
    Text += Stone.Colour == TStone::Black ? "Black[" : "White[";
    WriteName(Text, Names, Stone.Point);
    Text += ']';
}

// A setup step as one node: the colour of its first stone first, that stone first. Only the
// first stone of a step can capture; the others go down in any order with the same result.
void WriteSetup(std::string& Text, const TPointNames& Names, std::span<const TPlacedStone> Stones) {
    const auto first = std::find_if(Stones.begin(), Stones.end(),
                                    [](const TPlacedStone& S) { return S.Point >= 0; });
    if (first == Stones.end())
        return;
    Text += ';';
    Text += LineEnd;
    for (const TStone colour : {first->Colour, Opponent(first->Colour)}) {
        bool named = false;
        for (const TPlacedStone& stone : Stones) {
            if (stone.Point < 0 || stone.Colour != colour)
                continue;
            if (!named)
                Text += colour == TStone::Black ? "AddBlack" : "AddWhite";
            named = true;
            Text += '[';
            WriteName(Text, Names, stone.Point);
            Text += ']';
        }
    }
}

// Walks the main line of an SGF text: the first game tree, and at every branch its first
// variation, so the main line ends at the first ")" outside a property value. Each property
// value reaches Apply with the property's name.
class TPropertyWalker {
public:
    explicit TPropertyWalker(std::string_view Text) : Text(Text) {}
    virtual ~TPropertyWalker() = default;

    void Run() {
        // Anything before the game tree (mail headers and the like) is not part of it.
        At = Text.find('(');
        if (At == std::string_view::npos)
            At = 0;
        Walk();
    }

    // The text as one piece of a node, from its first byte.
    void RunPiece() {
        At = 0;
        Walk();
    }

protected:
    virtual void Apply(const std::string& Name, const std::string& Value) = 0;
    // A ";" outside a value: the next node of the main line begins.
    virtual void NodeStart() {}
    // Where the walk stands, and where the property being applied began.
    std::size_t Offset() const { return At; }
    std::size_t PropertyOffset() const { return PropertyAt; }
    std::string_view Whole() const { return Text; }

private:
    void Walk() {
        while (At < Text.size()) {
            const char ch = Text[At];
            if (ch == ')')
                return;
            if (ch == ';') {
                NodeStart();
                ++At;
            } else if (IsLetter(ch))
                ReadProperty();
            else if (ch == '[')
                ReadValue(); // a value without a name: nothing to apply it to
            else
                ++At;
        }
    }

    static bool IsLetter(char Ch) { return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z'); }
    static bool IsSpace(char Ch) {
        return Ch == ' ' || Ch == '\t' || Ch == '\r' || Ch == '\n' || Ch == '\v' || Ch == '\f';
    }

    void SkipSpace() {
        while (At < Text.size() && IsSpace(Text[At]))
            ++At;
    }

    // In old-style names lower-case letters are ignored: "Black" is B, "AddWhite" is AW.
    void ReadProperty() {
        PropertyAt = At;
        std::string name;
        for (; At < Text.size() && IsLetter(Text[At]); ++At)
            if (Text[At] >= 'A' && Text[At] <= 'Z')
                name += Text[At];
        SkipSpace();
        while (At < Text.size() && Text[At] == '[') {
            const std::optional<std::string> value = ReadValue();
            if (!value)
                return; // cut off inside the value
            Apply(name, *value);
            SkipSpace();
        }
    }

    // The value from "[" to the matching unescaped "]", escapes resolved; nothing when the
    // text ends first.
    std::optional<std::string> ReadValue() {
        std::string value;
        for (++At; At < Text.size(); ++At) {
            char ch = Text[At];
            if (ch == ']') {
                ++At;
                return value;
            }
            if (ch == '\\') {
                if (++At == Text.size())
                    break;
                ch = Text[At];
                // A soft line break: the escaped line end is dropped.
                if (ch == '\n' || ch == '\r') {
                    const char pair = ch == '\n' ? '\r' : '\n';
                    if (At + 1 < Text.size() && Text[At + 1] == pair)
                        ++At;
                    continue;
                }
            }
            value += ch;
        }
        return std::nullopt;
    }

    std::string_view Text;
    std::size_t At = 0;
    std::size_t PropertyAt = 0;
};

// A side of "SZ[n]" or "SZ[w:h]", or of our "Actual board size: W by H" comment: plain
// digits only; 0 (outside every range) for anything else.
std::int32_t SizeNumber(std::string_view Digits) {
    if (Digits.empty() || Digits.size() > 9)
        return 0;
    std::int32_t value = 0;
    for (const char ch : Digits) {
        if (ch < '0' || ch > '9')
            return 0;
        value = value * 10 + (ch - '0');
    }
    return value;
}

// The board a record names. Our own comment names the actual size of a board that is not
// square beside a SiZe of its larger side; our shape property, when there, outranks both.
class TBoardReader : public TPropertyWalker {
public:
    using TPropertyWalker::TPropertyWalker;

    TRecordBoard Read() {
        Run();
        if (SeenShape)
            ReadShape();
        return Board;
    }

private:
    void Apply(const std::string& Name, const std::string& Value) override {
        if (Name == PositionProperty) {
            Board.Position = SizeNumber(Value);
        } else if (Name == ShapeProperty) {
            if (SeenShape && Value != Shape)
                throw ESGFError("The game record names its board twice, differently: " +
                                Quoted(Shape) + " and " + Quoted(Value) + ".");
            SeenShape = true;
            Shape = Value;
        } else if (Name == "SZ" && !SeenSize && !SeenActualSize) {
            SeenSize = true;
            const std::size_t colon = Value.find(':');
            const std::string_view value(Value);
            Board.NamesSize = true;
            Board.Size.Width = SizeNumber(value.substr(0, colon));
            Board.Size.Height =
                colon == std::string::npos ? Board.Size.Width : SizeNumber(value.substr(colon + 1));
        } else if (Name == "C" && Value.starts_with(ActualSize)) {
            const std::string_view rest = std::string_view(Value).substr(ActualSize.size());
            const std::size_t by = rest.find(" by ");
            if (by == std::string_view::npos)
                return;
            SeenActualSize = true;
            Board.NamesSize = true;
            Board.Size.Width = SizeNumber(rest.substr(0, by));
            Board.Size.Height = SizeNumber(rest.substr(by + 4));
        }
    }

    // "name:sizes", the sizes in the fields the kind shows.
    void ReadShape() {
        const std::string_view value(Shape);
        const std::size_t colon = value.find(':');
        TKind kind = KindNormal;
        if (!KindOfName(value.substr(0, colon), kind))
            throw ESGFError(
                "The game record is of a board Veltane does not know: " + Quoted(Shape) + ".");
        std::vector<std::int32_t> numbers;
        for (std::size_t from = colon; from != std::string_view::npos;) {
            const std::size_t next = value.find(':', from + 1);
            numbers.push_back(SizeNumber(value.substr(from + 1, next - from - 1)));
            from = next;
        }
        const TGeometry& g = GeometryOf(kind);
        const std::array<std::pair<bool, std::int32_t TBoardSize::*>, 4> fields{
            {{g.Width, &TBoardSize::Width},
             {g.Height, &TBoardSize::Height},
             {g.Size, &TBoardSize::Size},
             {g.Cut, &TBoardSize::Cut}}};
        TBoardSize size;
        std::size_t used = 0;
        for (const auto& [shown, field] : fields)
            if (shown) {
                if (used == numbers.size())
                    break;
                size.*field = numbers[used++];
            }
        const auto wanted = static_cast<std::size_t>(std::count_if(
            fields.begin(), fields.end(), [](const auto& Field) { return Field.first; }));
        if (numbers.size() != wanted)
            throw ESGFError("The game record names its board as " + Quoted(Shape) +
                            "; Veltane writes that board as \"" + ShapeForm(kind) + "\".");
        if (!ValidSize(kind, size))
            throw ESGFError("The game record names a board of sizes Veltane does not offer: " +
                            Quoted(Shape) + ".");
        Board.NamesKind = true;
        Board.Kind = kind;
        Board.NamesSize = true;
        Board.Size = size;
    }

    static constexpr std::string_view ActualSize = "Actual board size: ";
    TRecordBoard Board;
    bool SeenSize = false, SeenActualSize = false;
    bool SeenShape = false;
    std::string Shape;
};

// The stones one run of setup values names (a node's, or the part of it after a move), in
// file order and each point once, at its first naming: a run never holds more stones than the
// board has points, however often a file names them. Unless the run is read again with
// EveryPoint, it passes over a point that holds a stone when it begins (placing would pass it
// over too) and a point where a stone of that colour was refused since the board last changed;
// the reader reads a run again when its placing could have made either count. On a lattice a
// rectangle costs a few word operations a column besides its new stones, so a file that
// repeats rectangles costs its length, not their area. Cells are kept column by column, the
// order in which a rectangle names them.
class TSetupRun {
public:
    // Lattice cell (c, r), from 1, is point CellPoints[(c - 1) * Rows + r - 1]; -1 for none.
    // No lattice: Columns and Rows 0.
    TSetupRun(const TBoard& Board, std::int32_t Columns, std::int32_t Rows,
              std::vector<std::int32_t> Cells)
        : Board(Board), Columns(Columns), Rows(Rows), Words((Rows + 63) / 64),
          CellPoints(std::move(Cells)),
          PointCells(static_cast<std::size_t>(Board.PointCount), -1),
          NamedRun(static_cast<std::size_t>(Board.PointCount), 0),
          NamedBits(static_cast<std::size_t>(Columns * Words), 0),
          EmptyBits(NamedBits.size(), 0) {
        const auto columnWords = static_cast<std::size_t>((Columns + 63) / 64);
        for (auto& open : OpenColumns)
            open.assign(columnWords, ~std::uint64_t{0});
        for (std::size_t slot = 0; slot < HidesStones.size(); ++slot) {
            HidesStones[slot].assign(columnWords, 0);
            HidesRefusals[slot].assign(columnWords, 0);
        }
        ValidBits.assign(NamedBits.size(), 0);
        for (std::size_t cell = 0; cell < CellPoints.size(); ++cell)
            if (const std::int32_t p = CellPoints[cell]; p >= 0) {
                PointCells[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(cell);
                ValidBits[Word(static_cast<std::int32_t>(cell))] |= Bit(static_cast<std::int32_t>(cell));
            }
        for (auto& refused : RefusedAt)
            refused.assign(static_cast<std::size_t>(Board.PointCount), 0);
        for (auto& refused : RefusedBits)
            refused.assign(NamedBits.size(), 0);
    }

    void Begin(bool NamesEveryPoint) {
        for (const TSetupStone& stone : Stones)
            if (const std::int32_t cell = PointCells[static_cast<std::size_t>(stone.Point)]; cell >= 0) {
                NamedBits[Word(cell)] &= ~Bit(cell);
                // The column may hold a cell the next run can name.
                const auto column = static_cast<std::size_t>(cell / Rows / 64);
                const std::uint64_t columnBit = std::uint64_t{1} << (cell / Rows % 64);
                for (auto& open : OpenColumns)
                    open[column] |= columnBit;
                for (std::size_t slot = 0; slot < HidesStones.size(); ++slot) {
                    HidesStones[slot][column] &= ~columnBit;
                    HidesRefusals[slot][column] &= ~columnBit;
                }
            }
        Stones.clear();
        if (++Run == 0) {
            std::fill(NamedRun.begin(), NamedRun.end(), 0);
            Run = 1;
        }
        EveryPoint = NamesEveryPoint;
        SkippedStone = SkippedRefused = false;
    }

    // The board's stones or history changed: what was refused may now be played.
    void BoardChanged() {
        if (++Version == 0) {
            for (auto& refused : RefusedAt)
                std::fill(refused.begin(), refused.end(), 0);
            Version = 1;
        }
        BitsStale = true;
    }
    // A setup stone, or a move (Move), of Colour on Point was refused on the board as it
    // stands. The two are asked different questions of repetition, so each has its own note;
    // a setup stone's answer also depends on the side to move, which the run keeps.
    void Refused(std::int32_t Point, TStone Colour, bool Move = false) {
        RefusedAt[Slot(Colour, Move)][static_cast<std::size_t>(Point)] = Version;
        if (const std::int32_t cell = PointCells[static_cast<std::size_t>(Point)];
            cell >= 0 && !Move && !BitsStale)
            RefusedBits[Slot(Colour, false)][Word(cell)] |= Bit(cell);
    }
    bool WasRefused(std::int32_t Point, TStone Colour, bool Move = false) const {
        return RefusedAt[Slot(Colour, Move)][static_cast<std::size_t>(Point)] == Version;
    }
    // The run placed nothing: each of its stones was refused on the board as it stands.
    void AllRefused() {
        for (const TSetupStone& stone : Stones)
            Refused(stone.Point, stone.Colour);
    }

    void AddPoint(std::int32_t Point, TStone Colour) {
        const auto p = static_cast<std::size_t>(Point);
        if (NamedRun[p] == Run)
            return;
        if (!EveryPoint && Board.Position().Colours[p] != TStone::Empty) {
            SkippedStone = true;
            return;
        }
        if (!EveryPoint && WasRefused(Point, Colour)) {
            SkippedRefused = true;
            return;
        }
        Name(Point, PointCells[p], Colour);
    }

    // Every cell from (C1, R1) to (C2, R2), corners on the lattice and C1 <= C2, R1 <= R2.
    void AddRectangle(std::int32_t C1, std::int32_t R1, std::int32_t C2, std::int32_t R2,
                      TStone Colour) {
        if (!EveryPoint && BitsStale)
            NoteEmptyCells();
        const std::size_t slot = EveryPoint ? EverySlot : Slot(Colour, false);
        std::vector<std::uint64_t>& open = OpenColumns[slot];
        for (std::int32_t cw = (C1 - 1) / 64; cw <= (C2 - 1) / 64; ++cw) {
            const auto word = static_cast<std::size_t>(cw);
            const std::int32_t first = std::max(C1 - 1 - 64 * cw, 0);
            const std::int32_t last = std::min(C2 - 64 * cw, 64); // one past
            const std::uint64_t range =
                (last == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << last) - 1) &
                ~((std::uint64_t{1} << first) - 1);
            // A column without a cell left to name is passed at the cost of a bit, with what
            // it passed over when it closed.
            if (const std::uint64_t closed = range & ~open[word]; closed != 0 && !EveryPoint) {
                SkippedStone = SkippedStone || (HidesStones[slot][word] & closed) != 0;
                SkippedRefused = SkippedRefused || (HidesRefusals[slot][word] & closed) != 0;
            }
            for (std::uint64_t columns = range & open[word]; columns != 0; columns &= columns - 1)
                AddColumn(64 * cw + std::countr_zero(columns), R1, R2, Colour, slot);
        }
    }

    // The cells of column C from row R1 to R2 that are left to name, for Slot.
    void AddColumn(std::int32_t C, std::int32_t R1, std::int32_t R2, TStone Colour,
                   std::size_t Slot) {
        for (std::int32_t w = (R1 - 1) / 64; w <= (R2 - 1) / 64; ++w) {
            const std::int32_t from = std::max(R1 - 1 - 64 * w, 0);
            const std::int32_t to = std::min(R2 - 64 * w, 64); // one past the last
            const std::uint64_t span =
                (to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1) &
                ~((std::uint64_t{1} << from) - 1);
            const auto at = static_cast<std::size_t>(C * Words + w);
            std::uint64_t fresh = span & ValidBits[at] & ~NamedBits[at];
            if (!EveryPoint) {
                const std::uint64_t refused = RefusedBits[Slot][at];
                SkippedStone = SkippedStone || (fresh & ~EmptyBits[at]) != 0;
                SkippedRefused = SkippedRefused || (fresh & EmptyBits[at] & refused) != 0;
                fresh &= EmptyBits[at] & ~refused;
            }
            for (; fresh != 0; fresh &= fresh - 1) {
                const std::int32_t cell = C * Rows + 64 * w + std::countr_zero(fresh);
                Name(CellPoints[static_cast<std::size_t>(cell)], cell, Colour);
            }
        }
        CloseIfDone(C, Slot);
    }

    // Whether lattice cell (C, R) is a point of the board.
    bool OnLattice(std::int32_t C, std::int32_t R) const {
        return C >= 1 && C <= Columns && R >= 1 && R <= Rows &&
               CellPoints[static_cast<std::size_t>((C - 1) * Rows + R - 1)] >= 0;
    }

    const std::vector<TSetupStone>& Named() const { return Stones; }
    // Whether the run passed over a point for the stone on it, or for a refusal.
    bool SkippedStones() const { return SkippedStone; }
    bool SkippedRefusals() const { return SkippedRefused; }

private:
    // Setup stones by colour and side to move, then moves by colour.
    std::size_t Slot(TStone Colour, bool Move) const {
        const std::size_t colour = Colour == TStone::White ? 1 : 0;
        if (Move)
            return 4 + colour;
        return colour + (Board.Position().ToMove == TStone::White ? 2 : 0);
    }
    std::size_t Word(std::int32_t Cell) const {
        return static_cast<std::size_t>(Cell / Rows * Words + Cell % Rows / 64);
    }
    std::uint64_t Bit(std::int32_t Cell) const { return std::uint64_t{1} << (Cell % Rows % 64); }

    // Closes column C for Slot when it has no cell left to name, noting what it passes over.
    void CloseIfDone(std::int32_t C, std::size_t Slot) {
        bool left = false, stones = false, refusals = false;
        for (std::int32_t w = 0; w < Words; ++w) {
            const auto at = static_cast<std::size_t>(C * Words + w);
            const std::uint64_t unnamed = ValidBits[at] & ~NamedBits[at];
            if (Slot == EverySlot) {
                left = left || unnamed != 0;
                continue;
            }
            const std::uint64_t refused = RefusedBits[Slot][at];
            left = left || (unnamed & EmptyBits[at] & ~refused) != 0;
            stones = stones || (unnamed & ~EmptyBits[at]) != 0;
            refusals = refusals || (unnamed & EmptyBits[at] & refused) != 0;
        }
        if (left)
            return;
        const auto column = static_cast<std::size_t>(C / 64);
        const std::uint64_t columnBit = std::uint64_t{1} << (C % 64);
        OpenColumns[Slot][column] &= ~columnBit;
        if (Slot != EverySlot) {
            HidesStones[Slot][column] |= stones ? columnBit : 0;
            HidesRefusals[Slot][column] |= refusals ? columnBit : 0;
        }
    }

    void Name(std::int32_t Point, std::int32_t Cell, TStone Colour) {
        NamedRun[static_cast<std::size_t>(Point)] = Run;
        if (Cell >= 0)
            NamedBits[Word(Cell)] |= Bit(Cell);
        Stones.push_back({Point, Colour});
    }

    void NoteEmptyCells() {
        std::fill(EmptyBits.begin(), EmptyBits.end(), 0);
        const TPosition& position = Board.Position();
        for (std::size_t cell = 0; cell < CellPoints.size(); ++cell) {
            const std::int32_t p = CellPoints[cell];
            if (p >= 0 && position.Colours[static_cast<std::size_t>(p)] == TStone::Empty)
                EmptyBits[Word(static_cast<std::int32_t>(cell))] |=
                    Bit(static_cast<std::int32_t>(cell));
        }
        for (std::size_t slot = 0; slot < HidesStones.size(); ++slot) {
            std::fill(OpenColumns[slot].begin(), OpenColumns[slot].end(), ~std::uint64_t{0});
            std::fill(HidesStones[slot].begin(), HidesStones[slot].end(), 0);
            std::fill(HidesRefusals[slot].begin(), HidesRefusals[slot].end(), 0);
        }
        for (std::size_t c = 0; c < RefusedBits.size(); ++c) {
            std::fill(RefusedBits[c].begin(), RefusedBits[c].end(), 0);
            for (std::size_t cell = 0; cell < CellPoints.size(); ++cell) {
                const std::int32_t p = CellPoints[cell];
                if (p >= 0 && RefusedAt[c][static_cast<std::size_t>(p)] == Version)
                    RefusedBits[c][Word(static_cast<std::int32_t>(cell))] |=
                        Bit(static_cast<std::int32_t>(cell));
            }
        }
        BitsStale = false;
    }

    const TBoard& Board;
    std::int32_t Columns, Rows, Words;
    std::vector<std::int32_t> CellPoints;
    std::vector<std::int32_t> PointCells;  // -1 off the lattice
    std::vector<std::uint32_t> NamedRun;   // the run that named the point
    std::vector<std::uint64_t> NamedBits;  // by column, cells named in this run
    std::vector<std::uint64_t> EmptyBits;  // by column, empty cells of the board
    // By Slot, the board version at which such a stone was refused on the point.
    std::array<std::vector<std::uint32_t>, 6> RefusedAt;
    std::array<std::vector<std::uint64_t>, 4> RefusedBits; // by column, refused at this version
    std::vector<std::uint64_t> ValidBits;  // by column, cells that are points of the board
    // By setup Slot (and EverySlot for a run that names every point), the columns that may
    // hold a cell to name: the others hold none. A closed column notes whether it held stones
    // or refusals it passed over.
    static constexpr std::size_t EverySlot = 4;
    std::array<std::vector<std::uint64_t>, 5> OpenColumns;
    std::array<std::vector<std::uint64_t>, 4> HidesStones, HidesRefusals;
    std::vector<TSetupStone> Stones;
    std::uint32_t Run = 1;
    std::uint32_t Version = 1;
    bool EveryPoint = false;
    bool SkippedStone = false, SkippedRefused = false;
    bool BitsStale = true;
};

// Reads the main line of an SGF text and plays it on Board as the window's clicks would: a
// move sets the side to move, then plays and passes the turn; a pass gives the turn away; a
// setup node keeps it. Run once with Play false first: that run only looks for faults, so a
// fault leaves the board as it was and no file is held in memory twice.
class TGameReader : public TPropertyWalker {
public:
    // Names is null where coordinates wrap, as on a rectangle whose file does not name it.
    TGameReader(TBoard& Board, const TPointNames* Names, std::string_view Text, bool Play)
        : TPropertyWalker(Text), Board(Board), Names(Names),
          Rect(dynamic_cast<const TRect*>(&Board)), Play(Play), Columns(LatticeSide(true)),
          Rows(LatticeSide(false)), Setups(Board, Columns, Rows, CellPoints()),
          RunStart(std::min(Text.find('('), Text.size())) {}

    void Read() {
        Run();
        EndSetup(Offset());
    }

private:
    // The setup values of one run, walked again.
    class TRunAgain : public TPropertyWalker {
    public:
        TRunAgain(TGameReader& Reader, std::string_view Text) : TPropertyWalker(Text), Reader(Reader) {}
        using TPropertyWalker::RunPiece;

    private:
        void Apply(const std::string& Name, const std::string& Value) override {
            if (Name == "AB")
                Reader.Setup(TStone::Black, Name, Value);
            else if (Name == "AW")
                Reader.Setup(TStone::White, Name, Value);
        }
        TGameReader& Reader;
    };

    void Apply(const std::string& Name, const std::string& Value) override {
        if (Name == "B")
            Move(TStone::Black, Name, Value);
        else if (Name == "W")
            Move(TStone::White, Name, Value);
        else if (Name == "AB")
            Setup(TStone::Black, Name, Value);
        else if (Name == "AW")
            Setup(TStone::White, Name, Value);
    }

    void NodeStart() override {
        EndSetup(Offset());
        RunStart = Offset() + 1;
    }

    // The columns or rows of the lattice rectangles of points are named on; 0 for none.
    std::int32_t LatticeSide(bool Across) const {
        if (Names == nullptr)
            return Across ? Rect->Columns : Rect->Rows;
        return Names->Lattice() ? Names->Limit() : 0;
    }

    std::vector<std::int32_t> CellPoints() const {
        std::vector<std::int32_t> points;
        points.reserve(static_cast<std::size_t>(Columns * Rows));
        for (std::int32_t c = 1; c <= Columns; ++c)
            for (std::int32_t r = 1; r <= Rows; ++r)
                points.push_back(Names == nullptr ? Rect->PointIndex(c, r) : Names->Find({c, r, 0}));
        return points;
    }

    // A run's setup stones are placed together when its node ends or a move follows them;
    // End is where the run's text ends.
    void EndSetup(std::size_t End) {
        if (Play && !Setups.Named().empty())
            PlaceRun(End);
        Setups.Begin(false);
    }

    void PlaceRun(std::size_t End) {
        const std::int32_t start = Board.Current;
        const TStone side = Board.Position().ToMove; // placing gives it the first stone's colour
        const TColourCounts captives = Board.Position().Captives;
        if (Board.PlaceStones(Setups.Named()) == 0) {
            Setups.AllRefused();
            return;
        }
        // A stone placed may have freed or opened a point the run passed over: the run again,
        // every point.
        if (Setups.SkippedRefusals() ||
            (Setups.SkippedStones() && !(Board.Position().Captives == captives))) {
            while (Board.Current > start)
                Board.UndoStep();
            Board.Position().ToMove = side;
            Setups.Begin(true);
            TRunAgain(*this, Whole().substr(RunStart, End - RunStart)).RunPiece();
            Board.PlaceStones(Setups.Named());
        }
        Board.AcceptStep();
        Setups.BoardChanged();
    }

    // A move refused once is refused again until the board changes, and costs nothing then.
    void PlayMove(TStone Colour, std::int32_t Point) {
        if (!Play)
            return;
        Board.Position().ToMove = Colour;
        if (Setups.WasRefused(Point, Colour, true))
            return;
        if (Board.PlayStone(Point, true)) {
            Board.AcceptStep();
            Setups.BoardChanged();
        } else {
            Setups.Refused(Point, Colour, true);
        }
    }

    // A pass is a step of the game, as when it was played.
    void PlayPass(TStone Colour) {
        if (!Play)
            return;
        Board.Position().ToMove = Colour;
        if (Board.Pass()) {
            Board.AcceptStep();
            Setups.BoardChanged();
        }
    }

    [[noreturn]] static void OffTheBoard(const std::string& Name, const std::string& Value) {
        throw ESGFError("The game record places a stone off the board: " +
                        Quoted(Name + "[" + Value + "]") + ".");
    }

    // "A" to "Z" stand for 27 to 52, as wide boards are written elsewhere; every other byte
    // counts from "a" as 1, which also reads back the bytes written past "z".
    static std::int32_t CoordinateNumber(char Ch) {
        const auto code = static_cast<unsigned char>(Ch);
        if (code >= 'A' && code <= 'Z')
            return code - 'A' + 27;
        return code - 96;
    }

    // The point of a name of Coordinates bytes at Text; -1 off the shape.
    std::int32_t NamedPoint(std::string_view Text) const {
        TPointName name{};
        for (std::int32_t k = 0; k < Names->Coordinates(); ++k)
            name[static_cast<std::size_t>(k)] = CoordinateNumber(Text[static_cast<std::size_t>(k)]);
        return Names->Find(name);
    }

    // An empty value, or "tt" where a lattice is no wider or taller than 19.
    bool IsPass(const std::string& Value) const {
        if (Value.empty())
            return true;
        if (Value != "tt")
            return false;
        if (Names == nullptr)
            return Rect->Columns <= 19 && Rect->Rows <= 19;
        return Names->Lattice() && Names->Limit() <= 19;
    }

    void Move(TStone Colour, const std::string& Name, const std::string& Value) {
        if (IsPass(Value)) {
            EndSetup(PropertyOffset());
            RunStart = Offset();
            PlayPass(Colour);
            return;
        }
        std::int32_t point = -1;
        if (Names == nullptr) {
            if (Value.size() < 2)
                return;
            point = Rect->PointIndex(CoordinateNumber(Value[0]), CoordinateNumber(Value[1]));
        } else {
            if (Value.size() != static_cast<std::size_t>(Names->Coordinates()))
                OffTheBoard(Name, Value);
            point = NamedPoint(Value);
            if (point < 0)
                OffTheBoard(Name, Value);
        }
        EndSetup(PropertyOffset());
        RunStart = Offset();
        PlayMove(Colour, point);
    }

    // One point, or on a lattice a rectangle "ab:cd" of them, whose corners must both be on
    // the board: a rectangle of the lattices our shapes are cut from holds only points of the
    // shape when its corners are on it, the shapes being convex.
    void Setup(TStone Colour, const std::string& Name, const std::string& Value) {
        const bool rectangle = Value.size() >= 5 && Value[2] == ':';
        if (Names == nullptr) {
            if (Value.size() < 2)
                return;
            if (!rectangle) {
                if (Play)
                    Setups.AddPoint(Rect->PointIndex(CoordinateNumber(Value[0]),
                                                     CoordinateNumber(Value[1])),
                                    Colour);
                return;
            }
        } else if (!(Names->Lattice() && Value.size() == 5 && rectangle)) {
            if (Value.size() != static_cast<std::size_t>(Names->Coordinates()))
                OffTheBoard(Name, Value);
            const std::int32_t point = NamedPoint(Value);
            if (point < 0)
                OffTheBoard(Name, Value);
            if (Play)
                Setups.AddPoint(point, Colour);
            return;
        }
        const std::int32_t c1 = std::min(CoordinateNumber(Value[0]), CoordinateNumber(Value[3]));
        const std::int32_t c2 = std::max(CoordinateNumber(Value[0]), CoordinateNumber(Value[3]));
        const std::int32_t r1 = std::min(CoordinateNumber(Value[1]), CoordinateNumber(Value[4]));
        const std::int32_t r2 = std::max(CoordinateNumber(Value[1]), CoordinateNumber(Value[4]));
        if (!(Setups.OnLattice(c1, r1) && Setups.OnLattice(c1, r2) && Setups.OnLattice(c2, r1) &&
              Setups.OnLattice(c2, r2))) {
            // Text a file that does not name its shape cannot make sense of is passed over.
            if (Names == nullptr)
                return;
            OffTheBoard(Name, Value);
        }
        if (Play)
            Setups.AddRectangle(c1, r1, c2, r2, Colour);
    }

    TBoard& Board;
    const TPointNames* Names;
    const TRect* Rect;
    bool Play;
    std::int32_t Columns, Rows;
    TSetupRun Setups;
    std::size_t RunStart; // where the text of the run being read began
};

ESGFError OutOfMemory() {
    return ESGFError("The game record is damaged: reading it took more memory than there is.");
}

// Whether the record's board is the one given: the kind and the sizes its kind shows.
bool SameBoard(const TRecordBoard& Record, TKind Kind, const TBoardSize& Size) {
    return Record.Kind == Kind && ShapeValue(Kind, Record.Size) == ShapeValue(Kind, Size);
}

} // namespace

std::string ShortDate() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr)
        return {};
    std::ostringstream text;
    try {
        text.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        text.imbue(std::locale::classic()); // the user's locale is not installed
    }
    text << std::put_time(local, "%x");
    return text.str();
}

std::string RecoveryText(const TBoard& Board, std::string_view Date) {
    std::string text = GameText(Board, Date);
    // In the root node, after its opening "(" and ";" lines.
    const std::size_t root = 2 * (1 + LineEnd.size());
    text.insert(root, std::string(PositionProperty) + "[" + std::to_string(Board.Current) + "]" +
                          std::string(LineEnd));
    return text;
}

std::string GameText(const TBoard& Board, std::string_view Date) {
    TBoardSize size;
    const TKind kind = BoardKind(Board, size, "saved");
    const TPointNames names(Board, kind);
    const std::vector<TPlacedStone> placed = PlacedStones(Board);
    std::string text;
    text.reserve(256 + 12 * placed.size());
    const auto line = [&](std::string_view Content) {
        text += Content;
        text += LineEnd;
    };
    line("(");
    line(";");
    line("Comment[" + EscapedText(Board.Description) + "]");
    // Other programs draw a board of this size: the lattice the points are named in.
    if (kind < RectangularKinds || kind == KindOctagon || kind == KindDiamond) {
        const std::int32_t columns = size.Width;
        const std::int32_t rows = kind < RectangularKinds ? size.Height : size.Width;
        line("SiZe[" + std::to_string(std::max(columns, rows)) + "]");
        if (columns != rows)
            line("Comment[Actual board size: " + std::to_string(columns) + " by " +
                 std::to_string(rows) + "]");
    }
    if (kind != KindNormal)
        line(std::string(ShapeProperty) + "[" + ShapeValue(kind, size) + "]");
    line("Comment[Saved from Veltane on " + EscapedText(Date) + "]");
    // Each step of the history took the move numbers after those of the step before.
    for (std::int32_t i = 1; i <= Board.RedoLimit; ++i) {
        const auto first =
            static_cast<std::size_t>(Board.History[static_cast<std::size_t>(i - 1)]->MoveCount + 1);
        const auto last =
            static_cast<std::size_t>(Board.History[static_cast<std::size_t>(i)]->MoveCount);
        if (Board.IsPass(i))
            WritePass(text, Board.History[static_cast<std::size_t>(i - 1)]->ToMove);
        else if (last == first && placed[first].Point >= 0)
            WriteMove(text, names, placed[first]);
        else if (last > first)
            WriteSetup(text, names, std::span(placed).subspan(first, last - first + 1));
    }
    line(")");
    return text;
}

void SaveGame(const TBoard& Board, const std::filesystem::path& FileName) {
    TBoardSize size;
    BoardKind(Board, size, "saved");
    SaveGame(Board, FileName, ShortDate());
}

void SaveGame(const TBoard& Board, const std::filesystem::path& FileName, std::string_view Date) {
    WriteRecordFile(FileName, GameText(Board, Date));
}

void ReadGame(TBoard& Board, std::string_view Text) {
    TBoardSize size;
    const TKind kind = BoardKind(Board, size, "loaded");
    const TRecordBoard record = ReadRecordBoard(Text);
    if (record.NamesKind && !SameBoard(record, kind, size))
        throw ESGFError("The game record is of another board (" +
                        ShapeValue(record.Kind, record.Size) + ") than this one (" +
                        ShapeValue(kind, size) + ").");
    // Files that do not name their shape are read on a rectangle as other programs write them.
    std::optional<TPointNames> names;
    if (record.NamesKind || kind >= RectangularKinds)
        names.emplace(Board, kind);
    const TPointNames* named = names ? &*names : nullptr;
    try {
        TGameReader(Board, named, Text, false).Read();
        TGameReader(Board, named, Text, true).Read();
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    }
}

TRecordBoard ReadRecordBoard(std::string_view Text) {
    try {
        return TBoardReader(Text).Read();
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    }
}

void LoadGame(TBoard& Board, const std::filesystem::path& FileName) {
    TBoardSize size;
    BoardKind(Board, size, "loaded");
    ReadGame(Board, ReadRecordFile(FileName));
}

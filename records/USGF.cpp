#include "records/USGF.h"

#include "flat/URect.h"
#include "records/UPointNames.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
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
void WriteMove(std::string& Text, const TPointNames& Names, const TSetupStone& Stone) {
    Text += ';';
    Text += LineEnd;
    Text += Stone.Colour == TStone::Black ? "Black[" : "White[";
    WriteName(Text, Names, Stone.Point);
    Text += ']';
}

// A setup step as one node: the colour of its first stone first, that stone first. Only the
// first stone of a step can capture; the others go down in any order with the same result.
void WriteSetup(std::string& Text, const TPointNames& Names, std::span<const TSetupStone> Stones) {
    const auto first = Stones.begin();
    Text += ';';
    Text += LineEnd;
    for (const TStone colour : {first->Colour, Opponent(first->Colour)}) {
        bool named = false;
        for (const TSetupStone& stone : Stones) {
            if (stone.Colour != colour)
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

// The RUles value: the count, and "superko" where no earlier position may return.
std::string RulesValue(const TGameTerms& Terms) {
    std::string value = Terms.Count == TCountRule::Area ? "area" : "territory";
    if (Terms.Repetition == TRepetitionRule::Superko)
        value += " superko";
    return value;
}

// The OverTime value as other programs write it: "5x30 byo-yomi", "10 fischer".
std::string OverTimeValue(const TClockTerms& Clock) {
    if (Clock.Kind == TClockKind::ByoYomi)
        return std::to_string(Clock.Periods) + "x" + std::to_string(Clock.PeriodSeconds) +
               " byo-yomi";
    if (Clock.Kind == TClockKind::Fischer)
        return std::to_string(Clock.IncrementSeconds) + " fischer";
    return {};
}

// Milliseconds as seconds with tenths, rounded down: "287.3", "30".
std::string SecondsValue(std::int64_t Milliseconds) {
    const std::int64_t tenths = std::max<std::int64_t>(Milliseconds, 0) / 100;
    std::string value = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        value += "." + std::to_string(tenths % 10);
    return value;
}

// The mover's time left after its move, on the move's line: in byo-yomi the time of a period
// and the periods left, otherwise the main time.
void WriteTimeLeft(std::string& Text, TStone Colour, const TStepTime& Time,
                   const TClockTerms& Clock) {
    if (!Time.Known || Clock.Kind == TClockKind::None)
        return;
    const bool black = Colour == TStone::Black;
    const bool inPeriods = Clock.Kind == TClockKind::ByoYomi && Time.Left.Main == 0;
    Text += black ? "BlackLeft[" : "WhiteLeft[";
    Text += inPeriods ? std::to_string(Clock.PeriodSeconds) : SecondsValue(Time.Left.Main);
    Text += ']';
    if (inPeriods) {
        Text += black ? "OvertimeBlack[" : "OvertimeWhite[";
        Text += std::to_string(Time.Left.Periods) + "]";
    }
}

// A number with Decimals decimals, whatever the user's locale; never "-0".
std::string FixedText(double Value, int Decimals) {
    const double scale = std::pow(10.0, Decimals);
    double rounded = std::round(Value * scale) / scale;
    if (rounded == 0)
        rounded = 0;
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                       std::chars_format::fixed, Decimals);
    return std::string(buffer.data(), written.ptr);
}

// The review property of a position whose figures are known, on the node's line.
void WriteReview(std::string& Text, const TPointNames& Names,
                 const std::vector<TPositionReview>& Review, std::int32_t Position) {
    if (static_cast<std::size_t>(Position) >= Review.size())
        return;
    const TPositionReview& figures = Review[static_cast<std::size_t>(Position)];
    if (!figures.Known)
        return;
    Text += ReviewProperty;
    Text += '[';
    Text += FixedText(std::clamp(figures.BlackWinRate, 0.0, 1.0), 3) + ":" +
            FixedText(figures.ScoreLead, 1) + ":" +
            std::to_string(std::clamp<std::int64_t>(figures.Playouts, 1, 999'999'999)) + ":";
    if (figures.Preferred != NoPoint)
        WriteName(Text, Names, figures.Preferred);
    Text += ']';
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

bool ReadNumber(std::string_view Text, bool Signed, double& Number);

// Reads the main line of an SGF text and plays it on Board as the window's clicks would: a
// move sets the side to move, then plays and passes the turn; a pass gives the turn away; a
// setup node keeps it. Run once with Play false first: that run only looks for faults, so a
// fault leaves the board as it was and no file is held in memory twice.
class TGameReader : public TPropertyWalker {
public:
    // Names is null where coordinates wrap, as on a rectangle whose file does not name it.
    TGameReader(TBoard& Board, const TPointNames* Names, std::string_view Text, bool Play)
        : TPropertyWalker(Text), Board(Board), Names(Names),
          Rect(LatticeOf(Board)), Play(Play), Columns(LatticeSide(true)),
          Rows(LatticeSide(false)), Setups(Board, Columns, Rows, CellPoints()),
          RunStart(std::min(Text.find('('), Text.size())) {}

    void Read() {
        Run();
        EndNode();
    }

    // The time left each move's node gives, by the step the move reached; the periods -1
    // where the node gives none.
    struct TNodeTime {
        TStone Colour = TStone::Empty;
        std::string Seconds;
        std::string Periods;
    };
    std::vector<TNodeTime> Times;
    // Black stones placed by setup before the first move: the handicap stones.
    std::int32_t HandicapStones = 0;
    // The review figures of the nodes, by the position each reached; Damaged once one of them
    // cannot be used.
    std::vector<TPositionReview> Review;
    bool ReviewDamaged = false;

private:
    // The setup values of one run, walked again.
    class TRunAgain : public TPropertyWalker {
    public:
        TRunAgain(TGameReader& Reader, std::string_view Text)
            : TPropertyWalker(Text), Reader(Reader) {}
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

    void NoteTime(TStone Colour, bool Periods, const std::string& Value) {
        if (!Play || NodeStep < 0 || NodeColour != Colour)
            return;
        if (Times.size() <= static_cast<std::size_t>(NodeStep))
            Times.resize(static_cast<std::size_t>(NodeStep) + 1);
        TNodeTime& time = Times[static_cast<std::size_t>(NodeStep)];
        time.Colour = Colour;
        (Periods ? time.Periods : time.Seconds) = Value;
    }

    void Apply(const std::string& Name, const std::string& Value) override {
        if (Name == "BL" || Name == "OB")
            NoteTime(TStone::Black, Name == "OB", Value);
        else if (Name == "WL" || Name == "OW")
            NoteTime(TStone::White, Name == "OW", Value);
        else if (Name == "B")
            Move(TStone::Black, Name, Value);
        else if (Name == "W")
            Move(TStone::White, Name, Value);
        else if (Name == "AB")
            Setup(TStone::Black, Name, Value);
        else if (Name == "AW")
            Setup(TStone::White, Name, Value);
        else if (Name == "PL")
            NodeSide = SideNamed(Value);
        else if (Name == ReviewProperty && Play) {
            ++NodeReviews;
            NodeReview = Value;
        }
    }

    // The node's review figures, for the position it reached: win rate, lead, playouts and
    // the preferred move, an empty point of this board or nothing for a pass.
    void TakeReview() {
        const auto at = static_cast<std::size_t>(Board.Current);
        std::array<std::string_view, 4> fields;
        std::string_view rest = NodeReview;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t colon = rest.find(':');
            if (colon == std::string_view::npos) {
                ReviewDamaged = true;
                return;
            }
            fields[k] = rest.substr(0, colon);
            rest.remove_prefix(colon + 1);
        }
        fields[3] = rest;
        TPositionReview figures;
        figures.Known = true;
        double playouts = 0;
        const bool numbers =
            ReadNumber(fields[0], false, figures.BlackWinRate) && figures.BlackWinRate <= 1 &&
            ReadNumber(fields[1], true, figures.ScoreLead) &&
            std::abs(figures.ScoreLead) <= MaxPoints + MaxKomi &&
            ReadNumber(fields[2], false, playouts) && playouts >= 1 &&
            playouts == std::floor(playouts);
        figures.Playouts = static_cast<std::int64_t>(playouts);
        // The figure written, not one a rounding away from it.
        figures.BlackWinRate = std::round(figures.BlackWinRate * 1000) / 1000;
        figures.ScoreLead = std::round(figures.ScoreLead * 10) / 10;
        if (!numbers || NodeReviews > 1 || (at < Review.size() && Review[at].Known) ||
            !ReviewPoint(fields[3], figures.Preferred)) {
            ReviewDamaged = true;
            return;
        }
        if (Review.size() <= at)
            Review.resize(at + 1);
        Review[at] = figures;
    }

    // The preferred move of a review: NoPoint for nothing; false unless it names an empty
    // point of this board, without wrapping.
    bool ReviewPoint(std::string_view Value, std::int32_t& Point) const {
        Point = NoPoint;
        if (Value.empty())
            return true;
        if (Names == nullptr) {
            if (Value.size() != 2)
                return false;
            const std::int32_t c = CoordinateNumber(Value[0]), r = CoordinateNumber(Value[1]);
            if (c < 1 || c > Rect->Columns || r < 1 || r > Rect->Rows)
                return false;
            Point = Rect->PointIndex(c, r);
        } else {
            if (Value.size() != static_cast<std::size_t>(Names->Coordinates()))
                return false;
            Point = NamedPoint(Value);
            if (Point < 0)
                return false;
        }
        return Board.Position().Colours[static_cast<std::size_t>(Point)] == TStone::Empty;
    }

    // "B" or "W" (as FF[3] also "1" or "2"); Empty for anything else.
    static TStone SideNamed(const std::string& Value) {
        if (Value == "B" || Value == "b" || Value == "1")
            return TStone::Black;
        if (Value == "W" || Value == "w" || Value == "2")
            return TStone::White;
        return TStone::Empty;
    }

    // The side to move the node names holds in the position the node reached.
    void EndNode() {
        EndSetup(Offset());
        if (Play && NodeSide != TStone::Empty)
            Board.Position().ToMove = NodeSide;
        NodeSide = TStone::Empty;
        if (NodeReviews > 0)
            TakeReview();
        NodeReviews = 0;
    }

    void NodeStart() override {
        EndNode();
        RunStart = Offset() + 1;
        NodeStep = -1;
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
                points.push_back(Names == nullptr ? Rect->PointIndex(c, r)
                                                  : Names->Find({c, r, 0}));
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
        const std::int32_t moves = Board.Position().MoveCount;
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
            Board.AcceptStep();
            Board.Position().ToMove = side;
            Setups.Begin(true);
            TRunAgain(*this, Whole().substr(RunStart, End - RunStart)).RunPiece();
            Board.PlaceStones(Setups.Named());
        }
        Setups.BoardChanged();
        if (!Moved)
            HandicapStones += PlacedBlack(moves);
    }

    // The black stones of the run now on the board with move numbers after Moves.
    std::int32_t PlacedBlack(std::int32_t Moves) const {
        const TPosition& position = Board.Position();
        return static_cast<std::int32_t>(
            std::count_if(Setups.Named().begin(), Setups.Named().end(), [&](const TSetupStone& S) {
                const auto p = static_cast<std::size_t>(S.Point);
                return S.Colour == TStone::Black && position.Colours[p] == TStone::Black &&
                       position.MoveNumbers[p] > Moves;
            }));
    }

    // A pass (NoPoint) is a step of the game, as when it was played; a refused move is
    // passed over. A move refused once is refused again until the board changes, and costs
    // nothing then.
    void PlayMove(TStone Colour, std::int32_t Point) {
        if (!Play || (Point != NoPoint && Setups.WasRefused(Point, Colour, true)))
            return;
        if (Board.Play({Colour, Point, true}) != TRefusal::None) {
            if (Point != NoPoint)
                Setups.Refused(Point, Colour, true);
            return;
        }
        Setups.BoardChanged();
        Moved = true;
        NodeStep = Board.Current;
        NodeColour = Colour;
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
            PlayMove(Colour, NoPoint);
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
    TStone NodeSide = TStone::Empty;      // the node's PL, to hold once it is read
    bool Moved = false;                   // a move or pass has been played
    std::int32_t NodeStep = -1;           // the step this node's move reached; -1 for none
    TStone NodeColour = TStone::Empty;
    std::int32_t NodeReviews = 0; // the node's review properties, the last one's value kept
    std::string NodeReview;
};

// A number of at most nine digits before the point (and a sign where Signed); false for
// anything else, so that a long row of digits is never read as a number it is not.
bool ReadNumber(std::string_view Text, bool Signed, double& Number) {
    std::size_t at = 0;
    while (at < Text.size() && Text[at] == ' ')
        ++at;
    const bool negative = Signed && at < Text.size() && Text[at] == '-';
    if (negative || (Signed && at < Text.size() && Text[at] == '+'))
        ++at;
    double whole = 0, fraction = 0, scale = 1;
    std::size_t digits = 0, decimals = 0;
    for (; at < Text.size() && Text[at] >= '0' && Text[at] <= '9'; ++at, ++digits)
        whole = whole * 10 + (Text[at] - '0');
    if (at < Text.size() && Text[at] == '.')
        for (++at; at < Text.size() && Text[at] >= '0' && Text[at] <= '9'; ++at, ++decimals)
            if (decimals < 6)
                fraction += (Text[at] - '0') * (scale /= 10);
    while (at < Text.size() && Text[at] == ' ')
        ++at;
    if (at != Text.size() || digits + decimals == 0 || digits > 9)
        return false;
    Number = (negative ? -1 : 1) * (whole + fraction);
    return true;
}

std::string LowerCase(std::string_view Text) {
    std::string lower(Text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

// The root's terms: the first value of each property counts.
class TTermsReader : public TPropertyWalker {
public:
    using TPropertyWalker::TPropertyWalker;

    std::array<std::optional<std::string>, 6> Values; // KM, HA, RU, TM, OT, our hints
    static constexpr std::array<std::string_view, 6> Names{"KM", "HA", "RU",
                                                           "TM", "OT", HintsProperty};

private:
    void Apply(const std::string& Name, const std::string& Value) override {
        for (std::size_t k = 0; k < Names.size(); ++k)
            if (Name == Names[k] && !Values[k])
                Values[k] = Value;
    }
};

// The count and repetition rule of a RUles value: ours ("area superko", "territory") or
// another program's rule set by name.
bool ReadRules(std::string_view Value, TGameTerms& Terms) {
    std::vector<std::string> words(1);
    for (const char ch : LowerCase(Value))
        if ((ch >= 'a' && ch <= 'z') || ch == '-')
            words.back() += ch;
        else if (!words.back().empty())
            words.emplace_back();
    const auto has = [&](std::initializer_list<std::string_view> Names) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& W) {
            return std::find(Names.begin(), Names.end(), W) != Names.end();
        });
    };
    const bool territory = has({"territory", "japanese", "korean"});
    const bool foreignArea = has({"chinese", "aga", "goe", "ing", "nz", "tromp-taylor"});
    const bool area = has({"area"}) || foreignArea;
    if (territory == area)
        return false;
    Terms.Count = area ? TCountRule::Area : TCountRule::Territory;
    // The area rule sets of other programs forbid every earlier position, in one form or another.
    Terms.Repetition = has({"superko"}) || (foreignArea && !has({"area"}))
                           ? TRepetitionRule::Superko
                           : TRepetitionRule::Basic;
    return true;
}

// The clock of a TiMe and an OverTime value; false for a form Veltane has no clock for.
bool ReadClock(const std::optional<std::string>& Main, const std::optional<std::string>& Over,
               TClockTerms& Clock) {
    double main = 0;
    if (Main && (!ReadNumber(*Main, false, main) || main > MaxMainSeconds))
        return false;
    Clock = {};
    Clock.MainSeconds = static_cast<std::int32_t>(main);
    if (!Over || Over->empty()) {
        Clock.Kind = main > 0 ? TClockKind::Absolute : TClockKind::None;
        return true;
    }
    const std::string over = LowerCase(*Over);
    const std::size_t space = over.find(' ');
    const std::string_view figures = std::string_view(over).substr(0, space);
    const std::string_view kind =
        space == std::string::npos ? std::string_view() : std::string_view(over).substr(space + 1);
    double first = 0, second = 0;
    const std::size_t x = figures.find('x');
    if (x != std::string_view::npos && (kind.empty() || kind == "byo-yomi" || kind == "byoyomi") &&
        ReadNumber(figures.substr(0, x), false, first) &&
        ReadNumber(figures.substr(x + 1), false, second) && first <= MaxPeriods &&
        second <= MaxPeriodSeconds) {
        Clock.Kind = TClockKind::ByoYomi;
        Clock.Periods = static_cast<std::int32_t>(first);
        Clock.PeriodSeconds = static_cast<std::int32_t>(second);
        return true;
    }
    if (kind == "fischer" && ReadNumber(figures, false, first) && first <= MaxIncrementSeconds) {
        Clock.Kind = TClockKind::Fischer;
        Clock.IncrementSeconds = static_cast<std::int32_t>(first);
        return true;
    }
    return false;
}

// The terms of the record's root; what cannot be used is named in Ignored.
void ReadTerms(std::string_view Text, TRecordTerms& Record, std::int32_t HandicapStones) {
    TTermsReader reader(Text);
    reader.Run();
    const auto& [komi, handicap, rules, time, overTime, hints] = reader.Values;
    TGameTerms& terms = Record.Terms;
    terms = VeltaneTerms();
    const auto ignore = [&](std::string_view Name, const std::string& Value, std::string Why) {
        Record.Ignored.push_back("The record's " + std::string(Name) + " " + Quoted(Value) +
                                 " was ignored: " + Why);
    };
    double number = 0;
    if (komi) {
        if (ReadNumber(*komi, true, number) && ValidKomi(number))
            terms.Komi = number;
        else
            ignore("KM", *komi, "komi is a multiple of 0.5 from -100 to 100.");
    }
    if (handicap && *handicap != "0") {
        if (!ReadNumber(*handicap, false, number) || number < MinHandicap || number > MaxHandicap ||
            number != static_cast<std::int32_t>(number))
            ignore("HA", *handicap, "a handicap is from 2 to 9 stones.");
        else if (HandicapStones < static_cast<std::int32_t>(number))
            ignore("HA", *handicap, "the record does not place that many handicap stones.");
        else
            terms.Handicap = static_cast<std::int32_t>(number);
    }
    if (rules && !ReadRules(*rules, terms))
        ignore("RU", *rules, "Veltane does not know these rules.");
    if (hints) {
        if (ReadNumber(*hints, false, number) && number == std::floor(number) && number <= 1e6)
            Record.Hints = static_cast<std::int32_t>(number);
        else
            ignore(HintsProperty, *hints, "a count of hints is a whole number.");
    }
    if (time || overTime) {
        TClockTerms clock;
        const std::string both = (time ? "TM[" + *time + "]" : "") +
                                 (overTime ? "OT[" + *overTime + "]" : "");
        if (!ReadClock(time, overTime, clock))
            Record.Ignored.push_back("The record's clock " + Quoted(both) +
                                     " was ignored: Veltane has no clock of that form.");
        else if (const std::string error = ClockError(clock); !error.empty())
            Record.Ignored.push_back("The record's clock " + Quoted(both) + " was ignored: " +
                                     error);
        else
            terms.Clock = clock;
    }
}

// The moves' time left, read against the record's clock.
template <class TNodeTimes> void ReadTimes(const TNodeTimes& Times, TRecordTerms& Record) {
    const TClockTerms& clock = Record.Terms.Clock;
    bool badTime = false, badPeriods = false, noClock = false;
    for (std::size_t step = 0; step < Times.size(); ++step) {
        const auto& node = Times[step];
        if (node.Colour == TStone::Empty)
            continue;
        if (clock.Kind == TClockKind::None) {
            noClock = true;
            continue;
        }
        double seconds = 0, periods = 0;
        if (!node.Seconds.empty() && (!ReadNumber(node.Seconds, false, seconds) ||
                                      seconds > 2.0 * MaxMainSeconds)) {
            badTime = true;
            continue;
        }
        TStepTime time{true, {static_cast<std::int64_t>(seconds * 1000 + 0.5),
                              clock.Kind == TClockKind::ByoYomi ? clock.Periods : 0}};
        if (!node.Periods.empty() && clock.Kind == TClockKind::ByoYomi) {
            if (!ReadNumber(node.Periods, false, periods) || periods > clock.Periods ||
                periods != static_cast<std::int32_t>(periods)) {
                badPeriods = true;
                continue;
            }
            // In byo-yomi the time left is that of a period, and a move keeps its period whole.
            time.Left = {0, static_cast<std::int32_t>(periods)};
        }
        if (node.Seconds.empty() && time.Left.Main > 0)
            continue; // periods alone say nothing of the main time
        if (Record.TimeLeft.size() <= step)
            Record.TimeLeft.resize(step + 1);
        Record.TimeLeft[step] = time;
    }
    if (noClock)
        Record.Ignored.push_back("The record's time left after moves was ignored: it gives no "
                                 "clock.");
    if (badTime)
        Record.Ignored.push_back("Some of the record's time left after moves was ignored: it is "
                                 "not a number of seconds Veltane can use.");
    if (badPeriods)
        Record.Ignored.push_back("Some of the record's byo-yomi periods left were ignored: they "
                                 "do not fit its clock.");
}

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
    return RecoveryText(Board, Date, TRecordTerms{});
}

std::string RecoveryText(const TBoard& Board, std::string_view Date, const TRecordTerms& Terms) {
    std::string text = GameText(Board, Date, Terms);
    // In the root node, after its opening "(" and ";" lines.
    const std::size_t root = 2 * (1 + LineEnd.size());
    text.insert(root, std::string(PositionProperty) + "[" + std::to_string(Board.Current) + "]" +
                          std::string(LineEnd));
    return text;
}

std::string GameText(const TBoard& Board, std::string_view Date) {
    return GameText(Board, Date, TRecordTerms{});
}

std::string GameText(const TBoard& Board, std::string_view Date, const TRecordTerms& Terms) {
    TBoardSize size;
    const TKind kind = BoardKind(Board, size, "saved");
    const TPointNames names(Board, kind);
    std::string text;
    text.reserve(256 + 12 * static_cast<std::size_t>(Board.RedoLimit));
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
    const TGameTerms& terms = Terms.Terms;
    if (terms != VeltaneTerms()) {
        line("KoMi[" + KomiText(terms.Komi) + "]");
        if (terms.Handicap > 0)
            line("HAndicap[" + std::to_string(terms.Handicap) + "]");
        line("RUles[" + RulesValue(terms) + "]");
        if (terms.Clock.Kind != TClockKind::None)
            line("TiMe[" + std::to_string(terms.Clock.MainSeconds) + "]");
        if (!OverTimeValue(terms.Clock).empty())
            line("OverTime[" + OverTimeValue(terms.Clock) + "]");
    }
    if (Terms.Hints > 0)
        line(std::string(HintsProperty) + "[" + std::to_string(Terms.Hints) + "]");
    if (!Terms.Review.empty() && Terms.Review.front().Known) {
        std::string review;
        WriteReview(review, names, Terms.Review, 0);
        line(review);
    }
    line("Comment[Saved from Veltane on " + EscapedText(Date) + "]");
    // A kill leaves no trace. The side to move a reader will have: a move or a pass gives
    // the turn away, setup keeps it.
    TStone side = TStone::Black;
    for (std::int32_t i = 1; i <= Board.RedoLimit; ++i) {
        const TStep& step = Board.StepAt(i);
        const TStepTime time = static_cast<std::size_t>(i) < Terms.TimeLeft.size()
                                   ? Terms.TimeLeft[static_cast<std::size_t>(i)]
                                   : TStepTime{};
        if (step.Action == TAction::Pass) {
            WritePass(text, step.Colour);
            WriteTimeLeft(text, step.Colour, time, terms.Clock);
            WriteReview(text, names, Terms.Review, i);
            side = Opponent(step.Colour);
        } else if (step.Action == TAction::Stone) {
            WriteMove(text, names, {step.Point, step.Colour});
            WriteTimeLeft(text, step.Colour, time, terms.Clock);
            WriteReview(text, names, Terms.Review, i);
            side = Opponent(step.Colour);
        } else if (step.Action == TAction::Setup) {
            WriteSetup(text, names, step.Stones);
            WriteReview(text, names, Terms.Review, i);
        }
    }
    // A move that kept the turn, or a side chosen by hand: the last position says who is to
    // move in a node of its own, so that a game without them is written as it always was.
    const TStone toMove = Board.History[static_cast<std::size_t>(Board.RedoLimit)]->ToMove;
    if (Board.RedoLimit > 0 && toMove != TStone::Empty && toMove != side) {
        text += ';';
        text += LineEnd;
        text += toMove == TStone::Black ? "PLayer[B]" : "PLayer[W]";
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
    TRecordTerms terms;
    ReadGame(Board, Text, terms);
}

void ReadGame(TBoard& Board, std::string_view Text, TRecordTerms& Terms) {
    TBoardSize size;
    const TKind kind = BoardKind(Board, size, "loaded");
    const TRecordBoard record = ReadRecordBoard(Text);
    if (record.NamesKind && !SameBoard(record, kind, size))
        throw ESGFError("The game record is of another board (" +
                        ShapeValue(record.Kind, record.Size) + ") than this one (" +
                        ShapeValue(kind, size) + ").");
    std::optional<TPointNames> names;
    if (record.NamesKind || kind >= RectangularKinds)
        names.emplace(Board, kind);
    const TPointNames* named = names ? &*names : nullptr;
    try {
        TGameReader(Board, named, Text, false).Read();
        TGameReader game(Board, named, Text, true);
        game.Read();
        Terms = {};
        ReadTerms(Text, Terms, game.HandicapStones);
        ReadTimes(game.Times, Terms);
        if (game.ReviewDamaged)
            Terms.Ignored.push_back("The record's review figures were left out: some of them are "
                                    "damaged, out of range or for another board.");
        else
            Terms.Review = std::move(game.Review);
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

#include "records/USGF.h"

#include "flat/URect.h"
#include "records/UPointNames.h"

#include <algorithm>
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

protected:
    virtual void Apply(const std::string& Name, const std::string& Value) = 0;
    // A ";" outside a value: the next node of the main line begins.
    virtual void NodeStart() {}

private:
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

// Reads the main line of an SGF text and plays it on Board as the window's clicks would: a
// move sets the side to move, then plays and passes the turn; a pass gives the turn away; a
// setup node keeps it. Run once with Play false first: that run only looks for faults, so a
// fault leaves the board as it was and no file is held in memory twice.
class TGameReader : public TPropertyWalker {
public:
    // Names is null where coordinates wrap, as on a rectangle whose file does not name it.
    TGameReader(TBoard& Board, const TPointNames* Names, std::string_view Text, bool Play)
        : TPropertyWalker(Text), Board(Board), Names(Names),
          Rect(LatticeOf(Board)), Play(Play) {}

    void Read() {
        Run();
        EndSetup();
    }

private:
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

    void NodeStart() override { EndSetup(); }

    // A node's setup stones are placed together when the node ends or a move follows them.
    void EndSetup() {
        if (Play && !SetupStones.empty() && Board.PlaceStones(SetupStones) > 0)
            Board.AcceptStep();
        SetupStones.clear();
    }

    void PlayMove(TStone Colour, std::int32_t Point) {
        if (!Play)
            return;
        Board.Position().ToMove = Colour;
        if (Board.PlayStone(Point, true))
            Board.AcceptStep();
    }

    // A pass is a step of the game, as when it was played.
    void PlayPass(TStone Colour) {
        if (!Play)
            return;
        Board.Position().ToMove = Colour;
        if (Board.Pass())
            Board.AcceptStep();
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
            EndSetup();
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
        EndSetup();
        PlayMove(Colour, point);
    }

    // One point, or on a lattice a rectangle "ab:cd" of them.
    void Setup(TStone Colour, const std::string& Name, const std::string& Value) {
        const bool rectangle = Value.size() >= 5 && Value[2] == ':';
        if (Names == nullptr) {
            if (Value.size() < 2)
                return;
            ForEachCell(Value, rectangle, [&](std::int32_t C, std::int32_t R) {
                SetupStones.push_back({Rect->PointIndex(C, R), Colour});
            });
            return;
        }
        const auto add = [&](std::int32_t Point) {
            if (Point < 0)
                OffTheBoard(Name, Value);
            SetupStones.push_back({Point, Colour});
        };
        if (Names->Lattice() && Value.size() == 5 && rectangle)
            ForEachCell(Value, true, [&](std::int32_t C, std::int32_t R) {
                add(Names->Find({C, R, 0}));
            });
        else if (Value.size() == static_cast<std::size_t>(Names->Coordinates()))
            add(NamedPoint(Value));
        else
            OffTheBoard(Name, Value);
    }

    // The cell of the first two bytes, or every cell of the rectangle between the corners.
    template <class TVisit>
    static void ForEachCell(const std::string& Value, bool Rectangle, TVisit Visit) {
        std::int32_t firstColumn = CoordinateNumber(Value[0]);
        std::int32_t firstRow = CoordinateNumber(Value[1]);
        std::int32_t lastColumn = firstColumn;
        std::int32_t lastRow = firstRow;
        if (Rectangle) {
            lastColumn = CoordinateNumber(Value[3]);
            lastRow = CoordinateNumber(Value[4]);
            if (lastColumn < firstColumn)
                std::swap(firstColumn, lastColumn);
            if (lastRow < firstRow)
                std::swap(firstRow, lastRow);
        }
        for (std::int32_t c = firstColumn; c <= lastColumn; ++c)
            for (std::int32_t r = firstRow; r <= lastRow; ++r)
                Visit(c, r);
    }

    TBoard& Board;
    const TPointNames* Names;
    const TRect* Rect;
    bool Play;
    std::vector<TSetupStone> SetupStones; // of the node being read
};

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
    TGameReader(Board, named, Text, false).Read();
    TGameReader(Board, named, Text, true).Read();
}

TRecordBoard ReadRecordBoard(std::string_view Text) {
    return TBoardReader(Text).Read();
}

void LoadGame(TBoard& Board, const std::filesystem::path& FileName) {
    TBoardSize size;
    BoardKind(Board, size, "loaded");
    ReadGame(Board, ReadRecordFile(FileName));
}

#include "records/USGF.h"

#include "flat/URect.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <locale>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view LineEnd = "\r\n";

[[noreturn]] void NotRectangular(std::string_view Action) {
    throw ESGFError("Only games on a rectangular board (Normal, Cylinder, Torus, Moebius or "
                    "Klein) can be " +
                    std::string(Action) + "; this board is not one of them.");
}

const TRect& RectangularBoard(const TBoard& Board, std::string_view Action) {
    if (const auto* board = dynamic_cast<const TRect*>(&Board))
        return *board;
    NotRectangular(Action);
}

TRect& RectangularBoard(TBoard& Board, std::string_view Action) {
    if (auto* board = dynamic_cast<TRect*>(&Board))
        return *board;
    NotRectangular(Action);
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

struct TPlacedStone {
    std::int32_t Point = -1; // -1: the step placed no stone (a removal in kill mode)
    TStone Colour = TStone::Empty;
};

// Records every stone of Position under the move that placed it. A stone's move number is
// the history index that placed it and travels with it until it is removed.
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

// The stone placed by each step 1 to RedoLimit. Rather than searching every position, it
// reads the last one and the one before each removal: a stone either survives to the end or
// stands, with its move number, just before the step that took it off. Points in 1..Columns
// are numbered column by column, so index order is the column-then-row order.
std::vector<TPlacedStone> PlacedStones(const TBoard& Board) {
    const std::int32_t last = Board.RedoLimit;
    std::vector<TPlacedStone> placed(static_cast<std::size_t>(last + 1));
    if (last <= 0)
        return placed;
    const auto at = [&](std::int32_t i) -> const TPosition& {
        return *Board.History[static_cast<std::size_t>(i)];
    };
    NoteStones(at(last), Board.PointCount, placed);
    for (std::int32_t i = 1; i <= last; ++i)
        if (!(at(i).Captives == at(i - 1).Captives))
            NoteStones(at(i - 1), Board.PointCount, placed);
    return placed;
}

// ";", a line end and the move; the next ";" or the closing ")" ends its line.
void WriteMove(std::string& Text, const TRect& Board, const TPlacedStone& Stone) {
    const std::int32_t column = Stone.Point / Board.Rows + 1;
    const std::int32_t row = Stone.Point % Board.Rows + 1;
    Text += ';';
    Text += LineEnd;
    Text += Stone.Colour == TStone::Black ? "Black[" : "White[";
    Text += CoordinateByte(column);
    Text += CoordinateByte(row);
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
        while (At < Text.size()) {
            const char ch = Text[At];
            if (ch == ')')
                return;
            if (IsLetter(ch))
                ReadProperty();
            else if (ch == '[')
                ReadValue(); // a value without a name: nothing to apply it to
            else
                ++At;
        }
    }

protected:
    virtual void Apply(const std::string& Name, const std::string& Value) = 0;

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

// The board size a record gives. Our own comment names the actual size of a board that is
// not square beside a SiZe of its larger side.
class TBoardReader : public TPropertyWalker {
public:
    using TPropertyWalker::TPropertyWalker;
    TRecordBoard Board;

private:
    void Apply(const std::string& Name, const std::string& Value) override {
        if (Name == "SZ" && !SeenSize && !SeenActualSize) {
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

    static constexpr std::string_view ActualSize = "Actual board size: ";
    bool SeenSize = false, SeenActualSize = false;
};

// Plays the main line of an SGF text on a rectangular board.
class TGameReader : public TPropertyWalker {
public:
    TGameReader(TRect& Board, std::string_view Text) : TPropertyWalker(Text), Board(Board) {}

private:
    void Apply(const std::string& Name, const std::string& Value) override {
        if (Name == "B")
            Move(TStone::Black, Value);
        else if (Name == "W")
            Move(TStone::White, Value);
        else if (Name == "AB")
            Setup(TStone::Black, Value);
        else if (Name == "AW")
            Setup(TStone::White, Value);
    }

    // "A" to "Z" stand for 27 to 52, as wide boards are written elsewhere; every other byte
    // counts from "a" as 1, which also reads back the bytes written past "z".
    static std::int32_t CoordinateNumber(char Ch) {
        const auto code = static_cast<unsigned char>(Ch);
        if (code >= 'A' && code <= 'Z')
            return code - 'A' + 27;
        return code - 96;
    }

    std::int32_t PointAt(char Column, char Row) const {
        return Board.PointIndex(CoordinateNumber(Column), CoordinateNumber(Row));
    }

    bool IsPass(const std::string& Value) const {
        return Value.empty() || (Value == "tt" && Board.Columns <= 19 && Board.Rows <= 19);
    }

    void Move(TStone Colour, const std::string& Value) {
        if (IsPass(Value)) {
            Board.Position().ToMove = Opponent(Colour);
            return;
        }
        if (Value.size() < 2)
            return;
        Board.Position().ToMove = Colour;
        if (Board.PlayStone(PointAt(Value[0], Value[1]), true))
            Board.AcceptStep();
    }

    // One point, or a rectangle "ab:cd" of them; each stone keeps the side to move.
    void Setup(TStone Colour, const std::string& Value) {
        if (Value.size() < 2)
            return;
        std::int32_t firstColumn = CoordinateNumber(Value[0]);
        std::int32_t firstRow = CoordinateNumber(Value[1]);
        std::int32_t lastColumn = firstColumn;
        std::int32_t lastRow = firstRow;
        if (Value.size() >= 5 && Value[2] == ':') {
            lastColumn = CoordinateNumber(Value[3]);
            lastRow = CoordinateNumber(Value[4]);
            if (lastColumn < firstColumn)
                std::swap(firstColumn, lastColumn);
            if (lastRow < firstRow)
                std::swap(firstRow, lastRow);
        }
        for (std::int32_t c = firstColumn; c <= lastColumn; ++c)
            for (std::int32_t r = firstRow; r <= lastRow; ++r)
                PlaceSetupStone(Colour, Board.PointIndex(c, r));
    }

    void PlaceSetupStone(TStone Colour, std::int32_t Point) {
        const TStone side = Board.Position().ToMove;
        Board.Position().ToMove = Colour;
        if (Board.PlayStone(Point, false))
            Board.AcceptStep();
        Board.Position().ToMove = side;
    }

    TRect& Board;
};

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

std::string GameText(const TBoard& Board, std::string_view Date) {
    const TRect& board = RectangularBoard(Board, "saved");
    std::string text;
    text.reserve(256 + 12 * static_cast<std::size_t>(std::max(board.RedoLimit, 0)));
    const auto line = [&](std::string_view Content) {
        text += Content;
        text += LineEnd;
    };
    line("(");
    line(";");
    line("Comment[" + EscapedText(board.Description) + "]");
    line("SiZe[" + std::to_string(std::max(board.Columns, board.Rows)) + "]");
    if (board.Columns != board.Rows)
        line("Comment[Actual board size: " + std::to_string(board.Columns) + " by " +
             std::to_string(board.Rows) + "]");
    line("Comment[Saved from Veltane on " + EscapedText(Date) + "]");
    for (const TPlacedStone& stone : PlacedStones(board))
        if (stone.Point >= 0)
            WriteMove(text, board, stone);
    line(")");
    return text;
}

void SaveGame(const TBoard& Board, const std::filesystem::path& FileName) {
    RectangularBoard(Board, "saved");
    SaveGame(Board, FileName, ShortDate());
}

void SaveGame(const TBoard& Board, const std::filesystem::path& FileName, std::string_view Date) {
    WriteRecordFile(FileName, GameText(Board, Date));
}

void ReadGame(TBoard& Board, std::string_view Text) {
    TGameReader(RectangularBoard(Board, "loaded"), Text).Run();
}

TRecordBoard ReadRecordBoard(std::string_view Text) {
    TBoardReader reader(Text);
    reader.Run();
    return reader.Board;
}

void LoadGame(TBoard& Board, const std::filesystem::path& FileName) {
    RectangularBoard(Board, "loaded");
    ReadGame(Board, ReadRecordFile(FileName));
}

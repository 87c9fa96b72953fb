#include "reliability/RecordScript.h"

#include "records/USGF.h"
#include "reliability/ActionScript.h"
#include "support/Invariants.h"

namespace {
std::string CheckBoard(const TBoard& Board, const std::string& Step) {
    std::string broken = CheckInvariants(Board);
    if (broken.empty())
        broken = CheckEveryGroupBreathes(Board);
    return broken.empty() ? broken : Step + ": " + broken;
}

std::string RefusedUntouched(const TBoardShape& Shape, const std::string& Text) {
    auto board = MakeShapedBoard(Shape);
    try {
        ReadGame(*board, Text);
        return "a board that is not rectangular read a game";
    } catch (const ESGFError&) {
    }
    if (board->Current != 0 || board->RedoLimit != 0 || board->Position().ToMove != TStone::Black)
        return "a refused game changed the board";
    return CheckBoard(*board, "refused");
}
} // namespace

std::string RunRecordScript(std::span<const std::uint8_t> Bytes) {
    TByteReader reader(Bytes);
    const TBoardShape shape = ReadShape(reader, RectangularKinds + 1);
    const std::string text = reader.Rest();
    if (shape.Kind >= RectangularKinds)
        return RefusedUntouched(shape, text);

    auto board = MakeShapedBoard(shape);
    ReadGame(*board, text);
    std::string broken = CheckBoard(*board, "read");
    if (!broken.empty())
        return broken;
    if (board->Current != board->RedoLimit)
        return "a read game does not stand at its last position";

    const std::string saved = GameText(*board, "today");
    auto again = MakeShapedBoard(shape);
    ReadGame(*again, saved);
    broken = CheckBoard(*again, "read back");
    if (!broken.empty())
        return broken;
    if (again->RedoLimit > board->RedoLimit)
        return "the written game holds more moves than were played";
    return {};
}

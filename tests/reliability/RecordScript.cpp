/*
 * Takes a byte string through one round trip: a board shape from the front, the remaining bytes as
 * SGF text, then read, check, write and read again on a second board of the same shape. The result
 * is the first broken rule as text, or an empty string. A text refused with ESGFError on the first
 * reading ends the run early, after a check that the board is unchanged.
 */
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

// A refused text leaves the board as it was.
std::string RefusedUntouched(const TBoard& Board) {
    // These are the values of a board just made with a new game: no moves, nothing to redo, Black
    // to move.
    if (Board.Current != 0 || Board.RedoLimit != 0 || Board.Position().ToMove != TStone::Black)
        return "a refused game changed the board";
    return CheckBoard(Board, "refused");
}
} // namespace

std::string RunRecordScript(std::span<const std::uint8_t> Bytes) {
    TByteReader reader(Bytes);
    const TBoardShape shape = ReadShape(reader);
    const std::string text = reader.Rest();

    auto board = MakeShapedBoard(shape);
    try {
        ReadGame(*board, text);
    } catch (const ESGFError&) {
        return RefusedUntouched(*board);
    }
    std::string broken = CheckBoard(*board, "read");
    if (!broken.empty())
        return broken;
    if (board->Current != board->RedoLimit)
        return "a read game does not stand at its last position";

    // The written game names its board, and reads back onto the board it names.
    const std::string saved = GameText(*board, "today");
    TRecordBoard named;
    try {
        named = ReadRecordBoard(saved);
    } catch (const ESGFError& error) {
        return std::string("a written game names its board wrongly: ") + error.what();
    }
    TKind kind = KindNormal;
    TBoardSize size;
    KindOfBoard(*board, kind, size);
    // A normal board must leave its kind unnamed; another kind must be named, and named correctly.
    if (named.NamesKind != (kind != KindNormal) || (named.NamesKind && named.Kind != kind))
        return "a written game does not name its shape";
    auto again = MakeShapedBoard(shape);
    try {
        ReadGame(*again, saved);
    } catch (const ESGFError& error) {
        return std::string("a written game does not read back: ") + error.what();
    }
    broken = CheckBoard(*again, "read back");
    if (!broken.empty())
        return broken;
    // Fewer moves than before are accepted here, more are not.
    if (again->RedoLimit > board->RedoLimit)
        return "the written game holds more moves than were played";
    return {};
}

/*
 * Translates between point numbers and GTP vertex text in both directions. VertexName and
 * ParseVertex ask LetteredLattice whether the board is written with letters, and turn rows over
 * because points count from the top while vertices count from the bottom. Names with "#" are
 * written where letters do not fit, but read on every board.
 */
#include "gtp/UVertex.h"

#include "flat/URect.h"
#include "shapes/UKinds.h"

#include <cctype>
#include <charconv>

namespace {
const TRect* LetteredLattice(const TBoard& Board) {
    const TRect* rect = LatticeOf(Board);
    if (rect && rect->Columns <= MaxLetterSide && rect->Rows <= MaxLetterSide)
        return rect;
    return nullptr;
}

// Only A is folded, so B has to be given in lower case.
bool SameText(std::string_view A, std::string_view B) {
    if (A.size() != B.size())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) != B[i])
            return false;
    return true;
}

// Decimal digits only, no sign, no leading plus; false on overflow.
bool ParseNumber(std::string_view Text, std::int32_t& Value) {
    if (Text.empty())
        return false;
    for (const char c : Text)
        if (c < '0' || c > '9')
            return false;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return error == std::errc() && end == Text.data() + Text.size();
}

std::int32_t LetterColumn(char Letter) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
    if (c < 'A' || c > 'Z' || c == 'I')
        return 0;
    return c - 'A' + (c > 'I' ? 0 : 1);
}
} // namespace

bool HasLatticeVertices(const TBoard& Board) {
    return LetteredLattice(Board) != nullptr;
}

char ColumnLetter(std::int32_t C) {
    return static_cast<char>('A' + C - 1 + (C >= 9 ? 1 : 0));
}

std::string VertexName(const TBoard& Board, std::int32_t P) {
    if (P == NoPoint)
        return "pass";
    if (P == ResignMove)
        return "resign";
    if (const TRect* rect = LetteredLattice(Board)) {
        // Points are numbered column by column from the top.
        const std::int32_t column = P / rect->Rows + 1;
        const std::int32_t row = P % rect->Rows + 1;
        // With 19 rows, point 41 is in column 41 / 19 + 1 = 3 and row 41 % 19 + 1 = 4 from the
        // top, so it is written C16.
        return std::string(1, ColumnLetter(column)).append(std::to_string(rect->Rows - row + 1));
    }
    return std::string("#").append(std::to_string(P));
}

bool ParseVertex(const TBoard& Board, std::string_view Text, std::int32_t& P) {
    if (SameText(Text, "pass")) {
        P = NoPoint;
        return true;
    }
    std::int32_t number = 0;
    if (Text.size() >= 2 && Text[0] == '#') {
        // ParseNumber takes digits only, so the number cannot be negative and the upper bound is
        // enough.
        if (!ParseNumber(Text.substr(1), number) || number >= Board.PointCount)
            return false;
        P = number;
        return true;
    }
    const TRect* rect = LetteredLattice(Board);
    if (!rect || Text.size() < 2)
        return false;
    const std::int32_t column = LetterColumn(Text[0]);
    if (column < 1 || column > rect->Columns || !ParseNumber(Text.substr(1), number) ||
        number < 1 || number > rect->Rows)
        return false;
    P = rect->PointIndex(column, rect->Rows - number + 1);
    return true;
}

/*
 * Reads a kind, an encoding flag and the field texts from bytes, turns the texts into numbers and
 * lets a session build a board from them. Each stage is checked: a value against its text, whether
 * a board was built against the verdict on the sizes, and the board's kind against the choice. The
 * first mismatch is returned as text; fewer than two bytes count as nothing to test.
 */
#include "reliability/SizeScript.h"

#include "game/USession.h"
#include "support/Invariants.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {
// A field's text holds a number only when it is ASCII digits that spell it, leading zeros
// allowed.
bool SpellsValue(std::u16string_view Text, std::int32_t Value) {
    if (Value == 0)
        return true; // 0 is outside every range: anything may read as it
    std::size_t first = 0;
    while (first < Text.size() && Text[first] == u'0')
        ++first;
    const std::string digits = std::to_string(Value);
    // "007" with value 7 skips two zeros and leaves one character against the one digit "7"; "+9"
    // with value 9 leaves two against one and is rejected.
    if (Text.size() - first != digits.size())
        return false;
    return std::equal(digits.begin(), digits.end(), Text.begin() + static_cast<std::ptrdiff_t>(first),
                      [](char D, char16_t C) { return C == static_cast<char16_t>(D); });
}

// The texts are separated by zero bytes (zero pairs in UTF-16).
std::array<std::u16string, FieldCount> ReadTexts(std::span<const std::uint8_t> Bytes,
                                                 bool Wide) {
    std::array<std::u16string, FieldCount> texts;
    std::size_t field = 0;
    const std::size_t step = Wide ? 2 : 1;
    // An odd last byte of wide text is dropped, and fields the bytes do not reach stay empty.
    for (std::size_t at = 0; at + step <= Bytes.size() && field < FieldCount; at += step) {
        // Wide units are little-endian: the bytes 0x31 0x00 give the digit '1'.
        const char16_t unit = Wide ? static_cast<char16_t>(Bytes[at] | (Bytes[at + 1] << 8))
                                   : static_cast<char16_t>(Bytes[at]);
        if (unit == 0)
            ++field;
        else
            texts[field] += unit;
    }
    return texts;
}
} // namespace

std::string RunSizeScript(std::span<const std::uint8_t> Bytes) {
    if (Bytes.size() < 2)
        return {};
    const auto kind = static_cast<TKind>(Bytes[0] % KindCount);
    const bool wide = Bytes[1] & 1;
    const std::array<std::u16string, FieldCount> texts = ReadTexts(Bytes.subspan(2), wide);
    TFieldValues values{};
    for (std::size_t f = 0; f < FieldCount; ++f) {
        if (wide) {
            values[f] = FieldValue(std::u16string_view(texts[f]));
        } else {
            // The same bytes as UTF-8 read alike: a digit is never part of a longer sequence.
            std::string utf8(texts[f].begin(), texts[f].end());
            values[f] = FieldValue(std::string_view(utf8));
            if (values[f] != FieldValue(std::u16string_view(texts[f])))
                return "a text reads differently as UTF-8 and as UTF-16";
        }
        if (!SpellsValue(texts[f], values[f]))
            return "a text that is not plain digits gave a value";
    }

    TSession session;
    const TFieldReading reading = ReadFields(kind, values);
    const bool built = session.MakeBoard(kind, reading.Size);
    if (built != reading.Ok())
        return built ? "a board was built from a size out of range" : "valid sizes built no board";
    // The session is new, so a refused size must leave it with no board at all.
    if (!built)
        return session.Board ? "a refused size left a board" : std::string();
    session.StartBoard(TStone::Black);
    TKind builtKind{};
    TBoardSize builtSize;
    if (!KindOfBoard(*session.Board, builtKind, builtSize) || builtKind != kind ||
        !ValidSize(kind, builtSize))
        return "the board built is not the one chosen";
    return CheckInvariants(*session.Board);
}

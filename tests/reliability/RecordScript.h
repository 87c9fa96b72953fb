#pragma once
// Bytes read as a board and an SGF text: the text is read onto the board, the game written
// out again and read back on a fresh board, with the invariants checked at each step.

#include <cstdint>
#include <span>
#include <string>

// Empty when all went well, otherwise what broke. A text refused with ESGFError must leave
// the board untouched; a game written out must name its board and read back on it.
std::string RunRecordScript(std::span<const std::uint8_t> Bytes);

#pragma once
// Bytes read as a board and an SGF text: the text is read onto the board, the game written
// out again and read back on a fresh board, with the invariants checked at each step.

#include <cstdint>
#include <span>
#include <string>

// Empty when all went well, otherwise what broke. Boards that are not rectangular must
// refuse the text with ESGFError and stay untouched.
std::string RunRecordScript(std::span<const std::uint8_t> Bytes);

#pragma once
// Bytes read as a geometry choice and the texts of the four size fields, in UTF-8 or
// UTF-16, taken through the session as the window takes them.

#include <cstdint>
#include <span>
#include <string>

// Empty when all went well, otherwise what broke: a value read from a text that is not
// plain digits, a board built from a size outside its range, or no board where the sizes
// were valid.
std::string RunSizeScript(std::span<const std::uint8_t> Bytes);

#pragma once
// The three pictures the board is drawn with. The window loads them; the drawing
// code only reads them, and treats an empty entry as a picture that is not there.

#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

enum TBitmapIndex : int { BoardTexture = 0, BlackStone = 1, WhiteStone = 2 };

extern std::array<std::unique_ptr<TBitmap>, 3> Bitmaps;

// The picture at Index, or nullptr when it is missing or has no pixels.
const TBitmap* UsableBitmap(int Index);

// False when a BMP's header declares more pixel data than a file of FileSize bytes holds: the
// toolkit would read the part that is there and draw the rest black. Header is the file's
// start (138 bytes are enough); a header it cannot judge is left to the toolkit (true).
bool BmpPixelsComplete(std::string_view Header, std::uintmax_t FileSize);

// The same for a file on disk; false when it is not a regular file or cannot be read.
bool BmpFileComplete(const std::filesystem::path& FileName);

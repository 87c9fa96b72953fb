#pragma once
// The three pictures the board is drawn with. The window loads them; the drawing
// code only reads them, and treats an empty entry as a picture that is not there.

#include "platform/Canvas.h"

#include <array>
#include <memory>

enum TBitmapIndex : int { BoardTexture = 0, BlackStone = 1, WhiteStone = 2 };

extern std::array<std::unique_ptr<TBitmap>, 3> Bitmaps;

// The picture at Index, or nullptr when it is missing or has no pixels.
const TBitmap* UsableBitmap(int Index);

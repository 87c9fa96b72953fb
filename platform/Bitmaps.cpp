#include "platform/Bitmaps.h"

std::array<std::unique_ptr<TBitmap>, 3> Bitmaps;

const TBitmap* UsableBitmap(int Index) {
    const TBitmap* picture = Bitmaps[static_cast<std::size_t>(Index)].get();
    if (picture == nullptr || picture->Width() <= 0 || picture->Height() <= 0)
        return nullptr;
    return picture;
}

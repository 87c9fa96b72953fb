#include "flat/UMoebius.h"

#include "shapes/UKinds.h"

#include <string>

std::int32_t TwistedRow(std::int32_t C, std::int32_t R, std::int32_t Columns, std::int32_t Rows) {
    // Times column C lies beyond the seam, rounded down; wide so any column is safe.
    const std::int64_t shifted = static_cast<std::int64_t>(C) - 1;
    const std::int64_t crossings =
        shifted >= 0 ? shifted / Columns : -((-shifted + Columns - 1) / Columns);
    if (crossings % 2 == 0)
        return R;
    // Mirroring commutes with the later wrap of the row, so any R may be mirrored.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(Rows) + 1 - R);
}

void TMoebius::Build() {
    TCylinder::Build();
    Description = std::to_string(Columns) + " by " + std::to_string(Rows) +
                  " board, with left edge joined upside-down to right.";
}

std::int32_t TMoebius::PointIndex(std::int32_t C, std::int32_t R) const {
    return TRect::PointIndex(C, TwistedRow(C, R, Columns, Rows));
}

bool TMoebius::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindMoebius;
    Size.Width = Columns;
    Size.Height = Rows;
    return true;
}

/*
 * Adds a half-twist to the torus by overriding PointIndex, which the inherited linking and drawing
 * call.
 */
#include "flat/UKlein.h"

#include "shapes/UKinds.h"

#include "flat/UMoebius.h"

#include <string>

void TKlein::Build() {
    TTorus::Build();
    Description = std::to_string(Columns) + " by " + std::to_string(Rows) +
                  " board, with left edge joined to right upside-down and top edge joined to "
                  "bottom.";
}

std::int32_t TKlein::PointIndex(std::int32_t C, std::int32_t R) const {
    // The twist must see the column before it is wrapped: on 9 by 9, (10, 2) becomes column 1, row
    // 8.
    return TRect::PointIndex(C, TwistedRow(C, R, Columns, Rows));
}

bool TKlein::ShapeOf(TKind& Kind, TBoardSize& Size) const {
    Kind = KindKlein;
    Size.Width = Columns;
    Size.Height = Rows;
    return true;
}

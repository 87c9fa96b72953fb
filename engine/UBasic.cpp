/*
 * Compares whole positions and does small vector arithmetic in free functions that keep no state;
 * PointMix alone returns to whole pixels, through Round.
 */
#include "engine/UBasic.h"

#include <algorithm>
#include <cstring>

namespace {
// From may equal the size: the range is then empty and the answer is true, so buffers of equal
// length pass both calls in SamePosition.
bool AllEmpty(const std::vector<TStone>& Colours, std::size_t From) {
    return std::all_of(Colours.begin() + static_cast<std::ptrdiff_t>(From), Colours.end(),
                       [](TStone s) { return s == TStone::Empty; });
}
} // namespace

bool SamePosition(const TPosition& A, const TPosition& B) {
    if (A.ToMove != B.ToMove)
        return false;
    // Buffers may differ in length: with 361 and 400 points the first 361 are compared and the
    // other 39 must be Empty.
    const std::size_t common = std::min(A.Colours.size(), B.Colours.size());
    // A byte compare: every move compares whole positions, and the element loop costs a
    // quarter of a move on the largest boards.
    if (common > 0 && std::memcmp(A.Colours.data(), B.Colours.data(), common) != 0)
        return false;
    return AllEmpty(A.Colours, common) && AllEmpty(B.Colours, common);
}

TVector3 Vector(double x, double y, double z) {
    return TVector3{x, y, z};
}

TVector3 VecCombine2(const TVector3& A, const TVector3& B, double a, double b) {
    return TVector3{a * A.x + b * B.x, a * A.y + b * B.y, a * A.z + b * B.z};
}

TVector3 VecCombine3(const TVector3& A, const TVector3& B, const TVector3& C, double a, double b,
                     double c) {
    return TVector3{a * A.x + b * B.x + c * C.x, a * A.y + b * B.y + c * C.y,
                    a * A.z + b * B.z + c * C.z};
}

TPoint PointMix(TPoint P, TPoint Q, double a, double b) {
    // Rounded once, after the sum: half of 1 plus half of 2 is 1.5 and gives 2, half of 2 plus
    // half of 3 is 2.5 and gives 2 as well.
    return TPoint{Round(a * P.X + b * Q.X), Round(a * P.Y + b * Q.Y)};
}

double VecDistance(const TVector3& A, const TVector3& B) {
    const double dx = A.x - B.x, dy = A.y - B.y, dz = A.z - B.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double VecDot(const TVector3& A, const TVector3& B) {
    return A.x * B.x + A.y * B.y + A.z * B.z;
}

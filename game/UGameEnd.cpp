/*
 * Decides when play is over, how a handicap bears on resigning and on the search's komi, how a
 * result is written, and which groups come off the board. MayResign and HandicapKomi share
 * HandicapOf and StonesOn, so both stop treating the game as a handicap game once half the points
 * hold stones. TDeadMarks keeps one flag per point: Propose and ToggleGroup set the flags a whole
 * group at a time, and Confirm turns them into steps on the board. The flags are plain point
 * indices, so they mean something only for the position they were set on.
 */
#include "game/UGameEnd.h"

#include "engine/UFloods.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

bool GameEnded(const TBoard& Board) {
    return Board.IsPass(Board.Current) && Board.IsPass(Board.Current - 1);
}

namespace {
// Black's handicap stones: the game's first step when it sets two or more black stones.
std::int32_t HandicapOf(const TBoard& Board) {
    // RedoLimit counts as well, so the handicap is still known after undoing back to the empty
    // board.
    if (std::max(Board.Current, Board.RedoLimit) < 1)
        return 0;
    const TStep& first = Board.StepAt(1);
    const auto count = static_cast<std::int32_t>(first.Stones.size());
    return first.Action == TAction::Setup && first.Colour == TStone::Black && count >= 2 ? count
                                                                                         : 0;
}

std::int32_t StonesOn(const TBoard& Board) {
    std::int32_t stones = 0;
    for (std::int32_t p = 0; p < Board.PointCount; ++p)
        stones += Board.Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty;
    return stones;
}
} // namespace

bool MayResign(const TBoard& Board, TStone Side) {
    if (Side != TStone::White || HandicapOf(Board) == 0)
        return true;
    // On 361 points, 180 stones give 360 and White may not resign yet; 181 give 362 and it may.
    return 2 * StonesOn(Board) >= Board.PointCount;
}

double HandicapKomi(const TBoard& Board) {
    const std::int32_t handicap = HandicapOf(Board);
    if (handicap == 0 || Board.PointCount == 0)
        return 0;
    // Four handicap stones alone on 361 points leave 1 - 8 / 361 = 0.978, and 28 * 0.978 rounds to
    // 27. The 2.0 keeps the division from being done in integers.
    const double left = 1 - 2.0 * StonesOn(Board) / Board.PointCount;
    // Whole points, so that the search's komi keeps the game's half point.
    return left > 0 ? std::round(7.0 * handicap * left) : 0;
}

std::string ResultText(std::int32_t Difference, double Komi) {
    // Difference 18 with komi 6.5 gives 11.5, "B+11.5"; difference 6 gives -0.5, "W+0.5". Halves
    // are exact in a double, so the test for 0 is reliable with such komi.
    const double margin = Difference - Komi;
    if (margin == 0)
        return "Draw";
    char number[32];
    // Whole numbers without a fraction, halves with one figure: "B+3", "W+11.5".
    std::snprintf(number, sizeof number, "%g", std::fabs(margin));
    return std::string(margin > 0 ? "B+" : "W+") + number;
}

std::string ResultNote(std::int32_t Difference, double Komi) {
    char komi[32];
    std::snprintf(komi, sizeof komi, "%g", Komi);
    // Komi plays no part in this wording, so "Black by 6" can stand beside "W+0.5" when komi is
    // 6.5.
    const std::string board = Difference == 0
                                  ? std::string("Even")
                                  : std::string(Difference > 0 ? "Black by " : "White by ") +
                                        std::to_string(Difference > 0 ? Difference : -Difference);
    return board + " on the board, komi " + komi + " for White";
}

std::vector<std::int32_t> TDeadMarks::Group(const TBoard& Board, std::int32_t P) {
    TFloodScratch scratch;
    scratch.Resize(Board.PointCount);
    // A span owns nothing, so the points are copied into a vector while scratch is still alive.
    const std::span<const std::int32_t> group =
        GroupOf(scratch, P, Board.Links(), Board.ColourOf());
    return {group.begin(), group.end()};
}

// Writes without checking the size of Dead; both callers size it to the board first.
void TDeadMarks::Mark(const TBoard& Board, std::int32_t P, bool IsDead) {
    for (const std::int32_t q : Group(Board, P))
        Dead[static_cast<std::size_t>(q)] = IsDead;
}

void TDeadMarks::Propose(const TBoard& Board, const std::vector<std::int32_t>& Points) {
    Dead.assign(static_cast<std::size_t>(Board.PointCount), false);
    // Two points of one group mark it twice, with the same outcome.
    for (const std::int32_t p : Points)
        if (p >= 0 && p < Board.PointCount &&
            Board.Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty)
            Mark(Board, p, true);
}

bool TDeadMarks::ToggleGroup(const TBoard& Board, std::int32_t P) {
    if (P < 0 || P >= Board.PointCount ||
        Board.Position().Colours[static_cast<std::size_t>(P)] == TStone::Empty)
        return false;
    // Dead is empty after Clear or Confirm, so a toggle may be the first to size it.
    if (Dead.size() != static_cast<std::size_t>(Board.PointCount))
        Dead.assign(static_cast<std::size_t>(Board.PointCount), false);
    // P's own flag decides for the whole group, so its stones end up alike.
    Mark(Board, P, !IsDead(P));
    return true;
}

bool TDeadMarks::IsDead(std::int32_t P) const {
    return P >= 0 && static_cast<std::size_t>(P) < Dead.size() && Dead[static_cast<std::size_t>(P)];
}

bool TDeadMarks::Any() const {
    for (const bool dead : Dead)
        if (dead)
            return true;
    return false;
}

bool TDeadMarks::Confirm(TBoard& Board) {
    // One step per group: count them first, so that a full history refuses them all.
    std::vector<std::int32_t> groups;
    std::vector<bool> taken(Dead.size(), false);
    for (std::int32_t p = 0; p < static_cast<std::int32_t>(Dead.size()); ++p) {
        // Skipping taken points leaves one entry per group, its lowest marked point, and so one
        // step per group in the count below.
        if (!Dead[static_cast<std::size_t>(p)] || taken[static_cast<std::size_t>(p)])
            continue;
        groups.push_back(p);
        for (const std::int32_t q : Group(Board, p))
            taken[static_cast<std::size_t>(q)] = true;
    }
    // Tested before the first KillGroup, so a refusal leaves board and marks whole.
    if (Board.Current + static_cast<std::int32_t>(groups.size()) > MaxHistory)
        return false;
    for (const std::int32_t p : groups)
        Board.KillGroup(p);
    Board.AcceptStep();
    Dead.clear();
    return true;
}

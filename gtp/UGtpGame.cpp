/*
 * Keeps one game on a board object that is replaced whenever the geometry changes, and lets moves
 * be played, taken back, listed and scored. Moves and passes go through Play, which checks room
 * and range before the board judges legality; the legality test and the random player are built on
 * it. The board's step history is the shared state: Undo pops it, and the move list and the
 * two-pass test read it. Scoring reads the current position together with the caller's dead-stone
 * flags and leaves the game unchanged.
 */
#include "gtp/UGtpGame.h"

#include "engine/UFloods.h"
#include "gtp/UVertex.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

TGtpGame::TGtpGame() {
    SetGeometry(KindNormal, TBoardSize{19, 19, 6, 5});
}

// Replaces the board and starts an empty game on it. The repetition rule lives on the board
// object, so it is read before the old one goes and set again on the new one; at construction
// there is no board yet and Basic is used.
void TGtpGame::SetGeometry(TKind NewKind, const TBoardSize& NewSize) {
    const TRepetitionRule rule = GameBoard ? GameBoard->Repetition : TRepetitionRule::Basic;
    GameBoard = NewBoardOfKind(NewKind, NewSize);
    GameBoard->Repetition = rule;
    Kind = NewKind;
    Size = NewSize;
    Clear();
}

void TGtpGame::Clear() {
    GameBoard->NewGame(TStone::Black);
}

std::vector<TMove> TGtpGame::Moves() const {
    std::vector<TMove> moves;
    for (std::int32_t i = 1; i <= GameBoard->Current; ++i) {
        const TStep& step = GameBoard->StepAt(i);
        // Other steps, such as the Setup step of a handicap, are not moves and are left out.
        if (step.Action == TAction::Stone || step.Action == TAction::Pass)
            moves.push_back({step.Colour, step.Point, true});
    }
    return moves;
}

// GTP names the colour of every move, so either side may play twice in a row.
bool TGtpGame::Play(TStone Colour, std::int32_t P) {
    // NoPoint is a pass and skips the range check; any other index must lie on the board before it
    // reaches the board's own Play.
    if (!HasRoom(P) || (P != NoPoint && (P < 0 || P >= GameBoard->PointCount)))
        return false;
    return GameBoard->Play({Colour, P, true}) == TRefusal::None;
}

// Needs an empty game and at least one point. An index off the board or given twice refuses the
// set before any stone is placed.
bool TGtpGame::PlaceHandicap(const std::vector<std::int32_t>& Points) {
    TBoard& board = *GameBoard;
    if (!Empty() || Points.empty())
        return false;
    std::vector<bool> used(static_cast<std::size_t>(board.PointCount));
    std::vector<TSetupStone> stones;
    for (const std::int32_t p : Points) {
        if (p < 0 || p >= board.PointCount || used[static_cast<std::size_t>(p)])
            return false;
        used[static_cast<std::size_t>(p)] = true;
        stones.push_back({p, TStone::Black});
    }
    // A stone without a liberty (a board too small for them all) refuses the whole set.
    if (board.PlaceStones(stones) != static_cast<std::int32_t>(stones.size())) {
        // Some stones may already be down, so a fresh game clears them.
        board.NewGame(TStone::Black);
        return false;
    }
    board.AcceptStep();
    // The handicap stands in for Black's first move, so White is next.
    board.Position().ToMove = TStone::White;
    return true;
}

// Stones stop two steps earlier than passes, so after the last stone that fits there is still room
// for the two passes that end a game.
bool TGtpGame::HasRoom(std::int32_t P) const {
    return GameBoard->Current < (P == NoPoint ? MaxHistory : MaxHistory - 2);
}

std::int32_t TGtpGame::MoveCap() const {
    // A board of 81 points gives 324 moves, unless the history's limit is lower.
    return std::min(MaxHistory - 2, 4 * GameBoard->PointCount);
}

// A setup step is never popped, so undoing stops at the handicap stones.
bool TGtpGame::Undo() {
    if (GameBoard->Current == 0 || GameBoard->StepAt(GameBoard->Current).Action == TAction::Setup)
        return false;
    GameBoard->PopPosition();
    GameBoard->AcceptStep();
    return true;
}

// Tries the move on the real board and takes it back, so it cannot be const, and it also answers
// false when the history has no room.
bool TGtpGame::IsLegal(TStone Colour, std::int32_t P) {
    if (!Play(Colour, P))
        return false;
    Undo();
    return true;
}

bool TGtpGame::TwoPasses() const {
    return GameBoard->IsPass(GameBoard->Current) && GameBoard->IsPass(GameBoard->Current - 1);
}

double TGtpGame::AreaScore(const std::vector<bool>& Dead) const {
    const TBoard& board = *GameBoard;
    TFloodScratch scratch;
    scratch.Resize(board.PointCount);
    const std::span<const TStone> colours(board.Position().Colours.data(),
                                          static_cast<std::size_t>(board.PointCount));
    // The leading :: is needed, since the member of the same name hides the free function.
    return ::AreaScore(scratch, colours, board.Links(), Dead, Komi);
}

// Territory plus prisoners, from Black's side. A dead stone counts as a prisoner and its point as
// empty, so it can earn its captor two points. With territory 40 to 30, 5 white and 3 black
// prisoners and komi 6.5, the result is 40 + 5 - 30 - 3 - 6.5 = 5.5. Points beyond the end of Dead
// count as alive.
double TGtpGame::TerritoryScore(const std::vector<bool>& Dead) const {
    const TBoard& board = *GameBoard;
    TFloodScratch scratch;
    scratch.Resize(board.PointCount);
    const TPosition& position = board.Position();
    TColourCounts prisoners = position.Captives; // stones of each colour taken off
    for (std::int32_t p = 0; p < board.PointCount; ++p) {
        const auto at = static_cast<std::size_t>(p);
        if (at < Dead.size() && Dead[at] && position.Colours[at] != TStone::Empty)
            ++prisoners[position.Colours[at]];
    }
    const auto colourOf = [&](std::int32_t p) {
        const auto at = static_cast<std::size_t>(p);
        return at < Dead.size() && Dead[at] ? TStone::Empty : position.Colours[at];
    };
    const TColourCounts territory = TerritoryCount(scratch, board.PointCount, board.Links(), colourOf);
    return territory[TStone::Black] + prisoners[TStone::White] - territory[TStone::White] -
           prisoners[TStone::Black] - Komi;
}

double TGtpGame::Score(const std::vector<bool>& Dead) const {
    return Count == TCountRule::Area ? AreaScore(Dead) : TerritoryScore(Dead);
}

void TGtpGame::SetRepetition(TRepetitionRule Rule) {
    GameBoard->Repetition = Rule;
}

// Shuffles the empty points and plays the first one the board accepts, passing when none is.
// Points whose neighbours are all of Colour are left out, or the player would fill its own eyes
// and its groups would lose their liberties.
std::int32_t TGtpGame::PlayRandomMove(TStone Colour, std::mt19937_64& Random) {
    const TBoard& board = *GameBoard;
    const TPosition& position = board.Position();
    std::vector<std::int32_t> candidates;
    for (std::int32_t p = 0; p < board.PointCount; ++p) {
        if (position.Colours[static_cast<std::size_t>(p)] != TStone::Empty)
            continue;
        const TBoardPoint& point = board.Points[static_cast<std::size_t>(p)];
        // A point without neighbours is no eye and stays a candidate.
        bool ownEye = point.NeighbourCount > 0;
        for (std::int32_t k = 0; k < point.NeighbourCount; ++k)
            if (position.Colours[static_cast<std::size_t>(
                    point.Neighbours[static_cast<std::size_t>(k)])] != Colour)
                ownEye = false;
        if (!ownEye)
            candidates.push_back(p);
    }
    std::shuffle(candidates.begin(), candidates.end(), Random);
    for (const std::int32_t p : candidates)
        if (Play(Colour, p))
            return p;
    Play(Colour, NoPoint);
    return NoPoint;
}

std::string ScoreText(double Score) {
    if (Score == 0)
        return "0";
    char text[32];
    // The letter carries the sign, so the number is printed positive: -6.5 becomes "W+6.5", and
    // 3.0 becomes "B+3" as %g drops trailing zeros.
    std::snprintf(text, sizeof text, "%c+%g", Score > 0 ? 'B' : 'W', Score > 0 ? Score : -Score);
    return text;
}

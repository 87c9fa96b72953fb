/*
 * Keeps a game as an array of whole positions and plays a move by copying the present one into the
 * next slot, changing the copy and stepping back if the rules refuse it. Play hands a move to
 * PlayStep, PassStep or KillStep and calls AcceptStep on success, while Refusal reaches its
 * verdict without touching the history. Groups are found by floods along the links, which share
 * one scratch, so a flood's stones must be used before the next flood starts. Drawing places the
 * points on screen first, and clicks are matched to those places. SetPointCount comes before Link,
 * and NewGame before the first move.
 */
#include "engine/UBoard.h"

#include "engine/UFloods.h"
#include "platform/Bitmaps.h"

#include <algorithm>
#include <cmath>

namespace {
// Stands for the length of a missing link; far above a distance on screen, so points without one
// sort last in LinkQuantile.
constexpr double NoLink = 1e10;
constexpr TColor MonoGrey = 0x999999;

// Every stone's key, StoneKey(P, Colour) at [Colour == White][P], worked out when the program
// is built: taking a large group off looks its keys up, a fraction of working each out.
constexpr auto StoneKeys = [] {
    std::array<std::array<std::uint64_t, MaxPoints>, 2> keys{};
    for (std::int32_t p = 0; p < MaxPoints; ++p) {
        keys[0][static_cast<std::size_t>(p)] = StoneKey(p, TStone::Black);
        keys[1][static_cast<std::size_t>(p)] = StoneKey(p, TStone::White);
    }
    return keys;
}();
} // namespace

TBoard::TBoard() = default;
TBoard::~TBoard() = default;

// Drops every link, so the links are made again afterwards. Position buffers made earlier keep
// their old length while CopyPosition copies PointCount entries, so a larger count needs
// FreeHistory before the next NewGame.
void TBoard::SetPointCount(std::int32_t Count) {
    PointCount = Count;
    Points.resize(static_cast<std::size_t>(std::max(Count, 0)));
    for (TBoardPoint& point : Points)
        point.NeighbourCount = 0;
    LinkLists.assign(Points.size(), TLinkList{});
}

// Stores the link at both ends, and at each end in two places, the point itself and LinkLists,
// which must stay in step. A pair is linked once: a second call would list the neighbour twice.
void TBoard::Link(std::int32_t A, std::int32_t B) {
    TBoardPoint& a = Points[static_cast<std::size_t>(A)];
    a.Neighbours[static_cast<std::size_t>(a.NeighbourCount++)] = B;
    TBoardPoint& b = Points[static_cast<std::size_t>(B)];
    b.Neighbours[static_cast<std::size_t>(b.NeighbourCount++)] = A;
    TLinkList& listA = LinkLists[static_cast<std::size_t>(A)];
    listA.Neighbours[static_cast<std::size_t>(listA.Count++)] = B;
    TLinkList& listB = LinkLists[static_cast<std::size_t>(B)];
    listB.Neighbours[static_cast<std::size_t>(listB.Count++)] = A;
}

double TBoard::Distance3D(std::int32_t A, std::int32_t B) const {
    return VecDistance(Points[static_cast<std::size_t>(A)].Location,
                       Points[static_cast<std::size_t>(B)].Location);
}

double TBoard::ScreenDistance(std::int32_t A, std::int32_t B) const {
    const TBoardPoint& a = Points[static_cast<std::size_t>(A)];
    const TBoardPoint& b = Points[static_cast<std::size_t>(B)];
    const double dx = static_cast<double>(a.ScreenX) - b.ScreenX;
    const double dy = static_cast<double>(a.ScreenY) - b.ScreenY;
    return std::sqrt(dx * dx + dy * dy);
}

// History

std::unique_ptr<TPosition> TBoard::NewPositionBuffer() const {
    return std::make_unique<TPosition>(PointCount);
}

// Leaves Step out, because it tells how From was reached and not how To was; PushPosition clears
// it instead. Both positions need buffers of at least PointCount entries.
void TBoard::CopyPosition(const TPosition& From, TPosition& To) const {
    const auto n = static_cast<std::ptrdiff_t>(PointCount);
    std::copy(From.Colours.begin(), From.Colours.begin() + n, To.Colours.begin());
    std::copy(From.MoveNumbers.begin(), From.MoveNumbers.begin() + n, To.MoveNumbers.begin());
    To.ToMove = From.ToMove;
    To.Captives = From.Captives;
    To.MoveCount = From.MoveCount;
    To.Hash = From.Hash;
}

void TBoard::NewGame(TStone Side) {
    // With the limit at 0 RedoStep cannot reach the slots of the last game. Their buffers stay,
    // and PushPosition fills them again.
    RedoLimit = 0;
    Current = 0;
    if (!History[0])
        History[0] = NewPositionBuffer();
    TPosition& start = *History[0];
    std::fill(start.Colours.begin(), start.Colours.end(), TStone::Empty);
    std::fill(start.MoveNumbers.begin(), start.MoveNumbers.end(), 0);
    start.ToMove = Side;
    start.Captives = TColourCounts{};
    start.MoveCount = 0;
    start.Step = TStep{};
    start.Hash = 0;
}

// Opens the next slot as a copy of the present position with a blank step. The caller has made
// sure that Current is below the end of the history. A position that RedoStep could have reached
// in that slot is overwritten, which is why PlayStep puts it aside first.
void TBoard::PushPosition() {
    ++Current;
    auto& slot = History[static_cast<std::size_t>(Current)];
    if (!slot)
        slot = NewPositionBuffer();
    CopyPosition(*History[static_cast<std::size_t>(Current - 1)], *slot);
    slot->Step.Action = TAction::None;
    slot->Step.Colour = TStone::Empty;
    slot->Step.Point = NoPoint;
    slot->Step.Stones.clear();
}

// The slot left behind keeps its buffer, so the next PushPosition allocates nothing.
void TBoard::PopPosition() {
    if (Current > 0)
        --Current;
}

bool TBoard::UndoStep() {
    if (Current <= 0)
        return false;
    --Current;
    return true;
}

bool TBoard::RedoStep() {
    // RedoLimit is the highest slot that can be redone: with Current at 3 and RedoLimit at 5, two
    // calls succeed and the third returns false.
    if (Current >= RedoLimit)
        return false;
    ++Current;
    return true;
}

void TBoard::FreeHistory() {
    for (auto& slot : History)
        slot.reset();
    Spare.reset();
}

// Rules

bool TBoard::Click(TImage& Image, std::int32_t X, std::int32_t Y, bool Alternate) {
    // A click counts for the nearest point however far away it is. In kill mode ToMove is Empty,
    // so the same call to Play takes a group off.
    const std::int32_t p = NearestPoint(Image, X, Y);
    return Play({Position().ToMove, p, Alternate}) == TRefusal::None;
}

std::int32_t TBoard::NearestPoint(TImage& Image, std::int32_t X, std::int32_t Y) const {
    const std::int64_t w = Image.Width(), h = Image.Height();
    // The squared diagonal exceeds the squared distance between two pixels of the image. The
    // strict compare below gives a tie to the lower index, and if no point is nearer than this the
    // result is 0.
    std::int64_t best = w * w + h * h;
    std::int32_t result = 0;
    for (std::int32_t i = 0; i < PointCount; ++i) {
        const TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        const std::int64_t dx = static_cast<std::int64_t>(p.ScreenX) - X;
        const std::int64_t dy = static_cast<std::int64_t>(p.ScreenY) - Y;
        const std::int64_t d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

TRefusal TBoard::Play(const TMove& Move) {
    // The point is looked at before the colour, so a pass made in kill mode, where the colour is
    // Empty, still goes to PassStep.
    const TRefusal refusal = Move.Point == NoPoint          ? PassStep(Move)
                             : Move.Colour == TStone::Empty ? KillStep(Move.Point)
                                                            : PlayStep(Move);
    if (refusal == TRefusal::None)
        AcceptStep();
    return refusal;
}

bool TBoard::PlayStone(std::int32_t P, bool Alternate) {
    return Play({Position().ToMove, P, Alternate}) == TRefusal::None;
}

bool TBoard::TwoActionsBackStored() const {
    // A setup step takes one move number per stone but only one slot. If the last step raised
    // MoveCount from 10 to 13, the position before its last stone was never stored and the answer
    // is false; from 10 to 11 it is true.
    return Current == 0 || History[static_cast<std::size_t>(Current)]->MoveCount -
                                   History[static_cast<std::size_t>(Current - 1)]->MoveCount <=
                               1;
}

// With the side to move included, this is the same player's previous position.
const TPosition* TBoard::Forbidden(const TMove& Move) const {
    if (Current < 1 || !TwoActionsBackStored())
        return nullptr;
    // The move itself will add a slot, so one slot back from here is two back from the position it
    // leads to.
    const TPosition& before = *History[static_cast<std::size_t>(Current - 1)];
    const TStone toMove = Move.Alternate ? Opponent(Move.Colour) : Move.Colour;
    // When the sides to move differ, SamePosition could not hold whatever the stones are, so null
    // spares the compare.
    return before.ToMove == toMove ? &before : nullptr;
}

// Plays the move for real on a copy and takes it back if it is refused, so that a refusal leaves
// Current, the side to move and the position above as they were. The point must be on the board
// and the colour Black or White; Play has sent the other cases elsewhere.
TRefusal TBoard::PlayStep(const TMove& Move) {
    const auto p = static_cast<std::size_t>(Move.Point);
    // Setup steps let MoveCount run ahead of Current, so each needs its own check.
    if (Current >= MaxHistory || Position().MoveCount >= MaxHistory)
        return TRefusal::HistoryFull;
    if (Position().Colours[p] != TStone::Empty)
        return TRefusal::Occupied;
    const TPosition* forbidden = Forbidden(Move);

    // The slot above may hold a redo position: it trades buffers with Spare, so that a
    // refusal can trade them back, and the trial is played in Spare's. A buffer beyond the
    // redo line holds no position of the game and is played in as it is.
    TPosition* above =
        Current < RedoLimit ? History[static_cast<std::size_t>(Current + 1)].get() : nullptr;
    if (above != nullptr) {
        if (!Spare)
            Spare = NewPositionBuffer();
        std::swap(*above, *Spare);
    }
    const TStone side = Position().ToMove;
    const TStone mover = Move.Colour;
    // Written before the copy is made, because the position left behind must show who played from
    // it: Forbidden compares that colour on later moves. The old value in side comes back on a
    // refusal.
    Position().ToMove = mover;
    PushPosition();
    TPosition& position = Position();
    position.Colours[p] = mover;
    position.Hash ^= StoneKey(Move.Point, mover);
    position.MoveNumbers[p] = static_cast<std::int16_t>(++position.MoveCount);

    // Captures come before the suicide test.
    const TStone enemy = Opponent(mover);
    bool captured = false;
    // A group that touches the point twice is removed at its first neighbour; the second one then
    // reads as Empty and is passed over.
    for (const std::int32_t n : Links()(Move.Point))
        if (position.Colours[static_cast<std::size_t>(n)] == enemy && RemoveGroup(n, false) > 0)
            captured = true;
    // A capture has just emptied a neighbouring point, so the mover's group has a liberty and
    // needs no flood. Without a capture, RemoveGroup takes a group that has no liberty off the
    // trial copy, and PopPosition then discards that copy along with its changed captives.
    TRefusal refusal =
        captured || RemoveGroup(Move.Point, false) == 0 ? TRefusal::None : TRefusal::Suicide;
    // Set before the compare, since SamePosition looks at the side to move too.
    position.ToMove = Move.Alternate ? enemy : mover;
    if (refusal == TRefusal::None && forbidden != nullptr && SamePosition(position, *forbidden))
        refusal = TRefusal::Repetition;
    // The search starts at Current - 1 because the trial itself stands at Current and would match
    // itself.
    if (refusal == TRefusal::None && Repetition == TRepetitionRule::Superko &&
        StoodBefore(position.Hash, Current - 1,
                    [&](std::size_t At) { return position.Colours[At]; }))
        refusal = TRefusal::Repetition;

    if (refusal != TRefusal::None) {
        // Current goes back first, so that Position() on the next line is again the one the move
        // started from.
        PopPosition();
        Position().ToMove = side;
        if (above != nullptr)
            std::swap(*above, *Spare);
        return refusal;
    }
    position.Step.Action = TAction::Stone;
    position.Step.Colour = mover;
    position.Step.Point = Move.Point;
    return TRefusal::None;
}

// A pass leaves every stone in place, so there is no capture, suicide or repetition to test, and
// Refusal also asks only whether the history is full.
TRefusal TBoard::PassStep(const TMove& Move) {
    if (Current >= MaxHistory)
        return TRefusal::HistoryFull;
    Position().ToMove = Move.Colour;
    PushPosition();
    TPosition& position = Position();
    position.ToMove = Move.Alternate ? Opponent(Move.Colour) : Move.Colour;
    ++position.MoveCount; // a pass is a move, as players count them
    // Step.Point keeps the NoPoint that PushPosition gave it.
    position.Step.Action = TAction::Pass;
    position.Step.Colour = Move.Colour;
    return TRefusal::None;
}

TRefusal TBoard::KillStep(std::int32_t P) {
    if (Current >= MaxHistory)
        return TRefusal::HistoryFull;
    // Read before the group goes: the point is Empty afterwards, and the step has to record the
    // colour.
    const TStone colour = Position().Colours[static_cast<std::size_t>(P)];
    if (colour == TStone::Empty)
        return TRefusal::NoStone;
    // The copy carries the side to move over unchanged, so kill mode lasts after a kill, and a
    // kill made during normal play does not cost a turn.
    PushPosition();
    TPosition& position = Position();
    ++position.MoveCount;
    RemoveGroup(P, true);
    position.Step.Action = TAction::Kill;
    position.Step.Colour = colour;
    position.Step.Point = P;
    return TRefusal::None;
}

// Tells whether the group at Start has a liberty if Filled held a stone of Mover. The board is not
// changed: the lambda answers differently for that one point, and with NoPoint for none. When the
// result is false, the first Size entries of FloodState.Found are the group's stones, until the
// next flood.
bool TBoard::GroupBreathes(std::int32_t Start, TStone Colour, std::int32_t Filled, TStone Mover,
                           std::int32_t& Size) const {
    const TPosition& position = Position();
    const TStone* colours = position.Colours.data();
    return ::GroupBreathes(
        Floods(), Start, Colour, Links(),
        [=](std::int32_t n) { return n == Filled ? Mover : colours[n]; }, Size);
}

// The same decisions as PlayStone, in its order: captures first, then suicide, then the
// position two actions back, but on floods of the present position alone.
TRefusal TBoard::Refusal(std::int32_t P, bool Alternate) const {
    return Refusal({Position().ToMove, P, Alternate});
}

// Leaves the history alone but overwrites Taken and the flood scratch. For a pass or a kill it
// needs no flood, only the history limit and, for a kill, a stone on the point.
TRefusal TBoard::Refusal(const TMove& Move) const {
    const std::int32_t P = Move.Point;
    const TPosition& position = Position();
    if (P == NoPoint || Move.Colour == TStone::Empty) {
        if (Current >= MaxHistory)
            return TRefusal::HistoryFull;
        return P != NoPoint && position.Colours[static_cast<std::size_t>(P)] == TStone::Empty
                   ? TRefusal::NoStone
                   : TRefusal::None;
    }
    if (Current >= MaxHistory || position.MoveCount >= MaxHistory)
        return TRefusal::HistoryFull;
    if (position.Colours[static_cast<std::size_t>(P)] != TStone::Empty)
        return TRefusal::Occupied;
    const TStone mover = Move.Colour;
    const TStone enemy = Opponent(mover);
    Taken.clear();
    const TBoardPoint& point = Points[static_cast<std::size_t>(P)];
    for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
        const std::int32_t n = point.Neighbours[static_cast<std::size_t>(k)];
        // A neighbour already in Taken belongs to a group found before. Flooding it again would
        // list its stones twice, and their keys would cancel out in the hash below.
        if (position.Colours[static_cast<std::size_t>(n)] != enemy ||
            std::find(Taken.begin(), Taken.end(), n) != Taken.end())
            continue;
        std::int32_t size = 0;
        // The stones are copied at once, because the next neighbour's flood reuses Found.
        if (!GroupBreathes(n, enemy, P, mover, size))
            Taken.insert(Taken.end(), FloodState.Found.begin(), FloodState.Found.begin() + size);
    }
    std::int32_t size = 0;
    // P is passed both as the start and as the filled point, so the flood begins from a stone that
    // is not on the board yet. A capture would give it a liberty, hence the test on Taken first.
    if (Taken.empty() && !GroupBreathes(P, mover, P, mover, size))
        return TRefusal::Suicide;
    const TPosition* forbidden = Forbidden(Move);
    const bool superko = Repetition == TRepetitionRule::Superko;
    if (forbidden == nullptr && !superko)
        return TRefusal::None;
    // The flood marks now serve as the set of points the move changes: P and the stones taken. The
    // floods above are finished, and no other may run while the lambda below still reads the
    // marks.
    TFloodScratch& changed = Floods();
    changed.NextVisit();
    changed.Mark(P);
    // Exclusive or puts a key in and takes it out alike, so the new hash comes from the present
    // one by a key for P and one for each stone taken, without a walk over the board.
    std::uint64_t hash = position.Hash ^ StoneKey(P, mover);
    for (const std::int32_t t : Taken) {
        changed.Mark(t);
        hash ^= StoneKey(t, enemy);
    }
    const auto after = [&](std::size_t At) {
        const auto i = static_cast<std::int32_t>(At);
        return !changed.Marked(i) ? position.Colours[At] : (i == P ? mover : TStone::Empty);
    };
    // The search starts at Current here and not one lower as in PlayStep, since nothing was pushed
    // and the present position is itself an earlier one.
    if (superko && StoodBefore(hash, Current, after))
        return TRefusal::Repetition;
    if (forbidden == nullptr)
        return TRefusal::None;
    // Forbidden has already matched the side to move, so the stones alone decide. The first
    // difference allows the move; only a walk to the end without one is a repetition.
    for (std::int32_t i = 0; i < PointCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (forbidden->Colours[at] != after(at))
            return TRefusal::None;
    }
    return TRefusal::Repetition;
}

// Searches from slot Last down to the first position for the same stones, whichever side was to
// move. The hash rules out positions cheaply, but different boards can share one, so a match
// counts only after every point has been compared.
template <class TStoneAt>
bool TBoard::StoodBefore(std::uint64_t Hash, std::int32_t Last, TStoneAt Stone) const {
    for (std::int32_t i = Last; i >= 0; --i) {
        const TPosition& earlier = *History[static_cast<std::size_t>(i)];
        if (earlier.Hash != Hash)
            continue;
        bool same = true;
        for (std::size_t at = 0; same && at < static_cast<std::size_t>(PointCount); ++at)
            same = earlier.Colours[at] == Stone(at);
        if (same)
            return true;
    }
    return false;
}

bool TBoard::KillGroup(std::int32_t P) {
    // The colour Empty is what makes Play choose KillStep, whoever is to move.
    return Play({TStone::Empty, P, false}) == TRefusal::None;
}

bool TBoard::Pass() {
    // In kill mode the colour and its Opponent are both Empty, so the pass is recorded and kill
    // mode stays on.
    return Play({Position().ToMove, NoPoint, true}) == TRefusal::None;
}

bool TBoard::IsPass(std::int32_t Step) const {
    // Step 0 is the starting position, which no action led to. Steps that were undone but can
    // still be redone count too.
    return Step >= 1 && Step <= std::max(Current, RedoLimit) &&
           StepAt(Step).Action == TAction::Pass;
}

// The stones of one step after its first never capture, so the order among them does not
// matter: each has a liberty at the end of the step, hence at every moment of it. A stone that
// captures and was not first begins a new step; the one-by-one replay's position two actions
// back is then stored exactly when the step before held one stone, and a position reached by
// a stone that captured nothing never equals one two actions back (the stone was not there).
std::int32_t TBoard::PlaceStones(std::span<const TSetupStone> Stones) {
    // Play puts each stone's own colour into the side to move, so the real side is kept here and
    // restored after every new step.
    const TStone side = Position().ToMove;
    std::int32_t placed = 0;
    bool open = false; // a step of this call stands at Current
    for (const TSetupStone& stone : Stones) {
        // Such a stone is skipped and the loop goes on; the caller can tell only from the count
        // returned.
        if (Position().Colours[static_cast<std::size_t>(stone.Point)] != TStone::Empty ||
            Position().MoveCount >= MaxHistory)
            continue;
        // If only the third of four stones captures and none is refused, two steps result: the
        // first two stones, then the last two.
        if (open && !WouldCapture(stone.Point, stone.Colour)) {
            placed += JoinStep(stone) ? 1 : 0;
            continue;
        }
        // As a stone of its colour that keeps the turn; the new position keeps the side to
        // move, the one before keeps the colour, as when placed one by one.
        if (Play({stone.Colour, stone.Point, false}) == TRefusal::None) {
            TPosition& position = Position();
            position.ToMove = side;
            // PlayStep recorded an ordinary stone. Only the kind and the list change, so
            // Step.Colour remains that of the step's first stone.
            position.Step.Action = TAction::Setup;
            position.Step.Stones.assign(1, stone);
            open = true;
            ++placed;
        }
    }
    return placed;
}

// Adds a stone to the step at Current without opening a slot. The caller has checked that the
// point is empty and that nothing is captured, so a missing liberty is the one reason left to
// refuse. The stone must lie on the board for that test, as HasLiberty reads its colour there; it
// is lifted again before the hash or the count has changed.
bool TBoard::JoinStep(const TSetupStone& Stone) {
    TPosition& position = Position();
    const auto p = static_cast<std::size_t>(Stone.Point);
    position.Colours[p] = Stone.Colour;
    if (!HasLiberty(Stone.Point)) {
        position.Colours[p] = TStone::Empty;
        return false;
    }
    position.Hash ^= StoneKey(Stone.Point, Stone.Colour);
    // MoveCount grows while Current stays: this is the gap that TwoActionsBackStored looks for.
    position.MoveNumbers[p] = static_cast<std::int16_t>(++position.MoveCount);
    position.Step.Stones.push_back(Stone);
    return true;
}

// Only groups next to P can lose a liberty to a stone there, so only those are flooded. An enemy
// stone on its own with P as its last empty neighbour gives true; with a second empty neighbour it
// gives false.
bool TBoard::WouldCapture(std::int32_t P, TStone Colour) const {
    const TPosition& position = Position();
    const TStone enemy = Opponent(Colour);
    const TBoardPoint& point = Points[static_cast<std::size_t>(P)];
    for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
        const std::int32_t n = point.Neighbours[static_cast<std::size_t>(k)];
        if (position.Colours[static_cast<std::size_t>(n)] != enemy)
            continue;
        // P is empty but would be filled, so it must not count as the group's liberty.
        if (!HasLiberty(n, P))
            return true;
    }
    return false;
}

bool TBoard::HasLiberty(std::int32_t P, std::int32_t Filled) const {
    // Filled counts as the enemy's: no liberty, and not part of the group.
    const TStone colour = Position().Colours[static_cast<std::size_t>(P)];
    std::int32_t size = 0;
    return GroupBreathes(P, colour, Filled, Opponent(colour), size);
}

// Hands out the shared scratch, large enough for this board; it only grows, so one made for a
// larger board serves a smaller one. Const methods write to it too, so two threads must not query
// the same board at once.
TFloodScratch& TBoard::Floods() const {
    if (FloodState.Marks.size() < static_cast<std::size_t>(PointCount))
        FloodState.Resize(PointCount);
    return FloodState;
}

// Takes the group at P off the present position and returns its size, or returns 0 and changes
// nothing if it has a liberty and Forced is not set. Call it on a position just pushed: the stones
// come back only by returning to the slot below.
std::int32_t TBoard::RemoveGroup(std::int32_t P, bool Forced) {
    TPosition& position = Position();
    // Kept now, because the loop empties P as well and the keys and the captives still need the
    // colour.
    const TStone colour = position.Colours[static_cast<std::size_t>(P)];
    const std::int32_t found = GroupToTake(Floods(), position.Colours, P, Links(), Forced);
    if (found == 0)
        return 0; // a liberty: the group stays
    // Every stone found is of the group's colour.
    const std::uint64_t* const keys = StoneKeys[colour == TStone::White ? 1 : 0].data();
    std::uint64_t hash = position.Hash;
    for (const std::int32_t p : FloodState.Flooded(found)) {
        hash ^= keys[p];
        position.Colours[static_cast<std::size_t>(p)] = TStone::Empty;
        position.MoveNumbers[static_cast<std::size_t>(p)] = 0;
    }
    position.Hash = hash;
    // Counted under the colour that lost the stones, not the side that took them: three white
    // stones taken off add 3 for White.
    position.Captives[colour] += found;
    return found;
}

void TBoard::CountTerritory(TColourCounts& Territory) const {
    Territory = TerritoryCount(Floods(), PointCount, Links(), ColourOf());
}

// Layout and drawing

void ClearImage(TImage& Image) {
    TCanvas& canvas = Image.Canvas();
    canvas.Pen.Color = clBtnFace;
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.FillRect(TBox{0, 0, Image.Width(), Image.Height()});
}

// With a texture the pen is left as it was; only the plain fallback, used when pictures are off or
// the texture is unusable, sets both pen and brush.
void SetWoodBrush(TCanvas& Canvas, bool UseBitmaps) {
    const TBitmap* texture = UseBitmaps ? UsableBitmap(BoardTexture) : nullptr;
    if (texture != nullptr) {
        Canvas.Brush.Bitmap = texture;
        return;
    }
    Canvas.Pen.Color = WoodColour;
    Canvas.Brush.Color = WoodColour;
}

void TBoard::Draw(TImage& Image, bool Mono, bool WithBitmaps, bool WithNumbers) {
    // Stored first, because Layout and DrawStone both read it.
    UseBitmaps = WithBitmaps;
    ClearImage(Image);
    // Project runs before Layout, which turns each point's U and V into pixels. Layout must finish
    // before the drawing, which uses its screen points and Spacing. The stones go last so that
    // they cover the lines.
    Project();
    Layout(Image);
    DrawBackground(Image);
    DrawLines(Image);
    DrawStones(Image, Mono, WithNumbers);
}

// With these empty bodies Draw shows nothing but stones on a cleared image.
void TBoard::DrawBackground(TImage&) {}
void TBoard::Project() {}
void TBoard::DrawLines(TImage&) {}
// A false result leaves both arguments as the caller had them.
bool TBoard::ShapeOf(TKind&, TBoardSize&) const {
    return false;
}

void TBoard::Scroll(std::int32_t, std::int32_t) {}

void TBoard::Layout(TImage& Image) {
    const std::int32_t w = Image.Width(), h = Image.Height();
    // Half the shorter side, so U and V from -1 to 1 span it exactly: at 800 by 600 Scale is 300,
    // and a U of 1 lands at 400 + 300 = 700.
    Scale = (w <= h ? w : h) * 0.5;
    const std::int32_t cx = w / 2, cy = h / 2;
    Spacing = PlaceOnScreen(cx, cy);
    if (UseBitmaps) {
        // Stones of about 60 pixels draw the pictures at their own size.
        const double f = 60 / (Spacing * 0.46 * 2 + 1);
        // A Spacing of 66 gives 60 / 61.72, about 0.97, and the board shrinks a little; 50 gives
        // 60 / 47, about 1.28, and nothing changes. Growth stays below 2 percent because Scale
        // already reaches the image's edge.
        if (f < 1.02 && f > 0.8) {
            Scale = Scale * f;
            // The screen points and Spacing both follow from Scale, so they are worked out afresh.
            Spacing = PlaceOnScreen(cx, cy);
        }
    }
}

std::int32_t TBoard::PlaceOnScreen(std::int32_t CX, std::int32_t CY) {
    for (std::int32_t i = 0; i < PointCount; ++i) {
        TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        p.ScreenX = Round(Scale * p.U) + CX;
        p.ScreenY = Round(Scale * p.V) + CY;
    }
    // Measured in pixels, so the points must be placed first. Taking the length a fifth of the way
    // up the sorted list, not the shortest, keeps a few cramped links from making every stone
    // small.
    Spacing = Round(LinkQuantile(0.2));
    return Spacing;
}

double TBoard::LinkQuantile(double Fraction) const {
    if (PointCount <= 0)
        return NoLink;
    LinkLengths.resize(static_cast<std::size_t>(PointCount));
    for (std::int32_t i = 0; i < PointCount; ++i) {
        const TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        double shortest = NoLink;
        for (std::int32_t k = 0; k < p.NeighbourCount; ++k) {
            const std::int32_t n = p.Neighbours[static_cast<std::size_t>(k)];
            // Each link is measured from its lower-numbered end only. A point without a higher
            // neighbour keeps NoLink and sorts to the end.
            if (n > i)
                shortest = std::min(shortest, ScreenDistance(i, n));
        }
        LinkLengths[static_cast<std::size_t>(i)] = shortest;
    }
    // With 361 points and a fraction of 0.2 this is Round(72.2), entry 72. A fraction of 1 would
    // point just past the end, and the clamp brings it back to 360.
    const std::int32_t at = std::clamp(Round(PointCount * Fraction), 0, PointCount - 1);
    // Selecting the entry gives the same value as sorting the whole list.
    std::nth_element(LinkLengths.begin(), LinkLengths.begin() + at,
                     LinkLengths.begin() + PointCount);
    return LinkLengths[static_cast<std::size_t>(at)];
}

std::int32_t TBoard::LineWidth() const {
    // The added 1 keeps lines visible on crowded boards: a Spacing of 20 gives 1.3, hence 1 pixel,
    // and 40 gives 1.6, hence 2.
    return Round(Spacing * 0.015 + 1);
}

void TBoard::DrawStones(TImage& Image, bool Mono, bool WithNumbers) {
    // Slightly under half the spacing, so that neighbours at that distance do not touch: 50 gives
    // a radius of 23, so stones 46 wide, and a font size of 15.
    const std::int32_t radius = Round(Spacing * 0.46);
    Image.Canvas().Font.Size = Round(radius * 0.65);
    const TPosition& position = Position();
    for (std::int32_t i = 0; i < PointCount; ++i) {
        const TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        DrawStone(Image, Mono, WithNumbers, position.Colours[static_cast<std::size_t>(i)],
                  position.MoveNumbers[static_cast<std::size_t>(i)], p.ScreenX, p.ScreenY, radius);
    }
}

void TBoard::DrawStone(TImage& Image, bool Mono, bool WithNumbers, TStone Colour,
                       std::int32_t MoveNumber, std::int32_t X, std::int32_t Y,
                       std::int32_t Radius) {
    // Stays false when DrawBitmapStone falls back to a disc, since a disc leaves its own colour in
    // the brush.
    bool pictured = false;
    if (UseBitmaps)
        pictured = DrawBitmapStone(Image, Mono, Colour, X, Y, Radius);
    else
        DrawDiscStone(Image, Mono, Colour, X, Y, Radius);
    if (!WithNumbers || Colour == TStone::Empty)
        return;
    // Over a picture the number's box would take whatever brush the board left, which may
    // be the stone's text colour: give it the stone's own colour.
    if (pictured) {
        TCanvas& canvas = Image.Canvas();
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.Brush.Color = Colour == TStone::Black ? clBlack : clWhite;
    }
    DrawMoveNumber(Image, Colour, MoveNumber, X, Y);
}

bool TBoard::DrawBitmapStone(TImage& Image, bool Mono, TStone Colour, std::int32_t X,
                             std::int32_t Y, std::int32_t Radius) {
    if (Colour == TStone::Empty)
        return false;
    // In Mono both colours share the white picture, just as they share one grey on discs.
    const int index = Mono || Colour != TStone::Black ? WhiteStone : BlackStone;
    const TBitmap* picture = UsableBitmap(index);
    if (picture == nullptr) {
        DrawDiscStone(Image, Mono, Colour, X, Y, Radius); // never leave a stone unseen
        return false;
    }
    Image.Canvas().StretchDraw(TBox{X - Radius, Y - Radius, X + Radius, Y + Radius}, *picture);
    return true;
}

void TBoard::DrawDiscStone(TImage& Image, bool Mono, TStone Colour, std::int32_t X, std::int32_t Y,
                           std::int32_t Radius) {
    if (Colour == TStone::Empty)
        return;
    TCanvas& canvas = Image.Canvas();
    canvas.Brush.Color = Mono ? MonoGrey : (Colour == TStone::Black ? clBlack : clWhite);
    // The outline takes the fill's colour; otherwise the pen last used for something else would
    // ring the stone.
    canvas.Pen.Color = canvas.Brush.Color;
    canvas.Ellipse(X - Radius, Y - Radius, X + Radius, Y + Radius);
}

void TBoard::DrawMoveNumber(TImage& Image, TStone Colour, std::int32_t MoveNumber, std::int32_t X,
                            std::int32_t Y) {
    if (Colour == TStone::Empty)
        return;
    TCanvas& canvas = Image.Canvas();
    const std::string text = std::to_string(MoveNumber);
    const int tw = canvas.TextWidth(text);
    const int th = canvas.TextHeight(text);
    canvas.Font.Color = Colour == TStone::Black ? clWhite : clBlack;
    // Centres the text on the stone, with an odd size rounded up: text 15 wide starts 8 pixels
    // left of X.
    canvas.TextOut(X - (tw + 1) / 2, Y - (th + 1) / 2, text);
}

#pragma once
// TBoard: a go board as a graph of points, with its game history, the rules of
// play, the territory count and the drawing of the stones. Geometries derive
// from it and supply the graph and the picture; the rules never look at coordinates.

#include "engine/UBasic.h"
#include "engine/UFloods.h"
#include "engine/UGameTerms.h"
#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

constexpr std::int32_t MaxPoints = 10000;
constexpr std::int32_t MaxNeighbours = 4;
static_assert(MaxNeighbours <= static_cast<std::int32_t>(MaxLinks)); // the floods' bound
constexpr std::int32_t MaxHistory = 10000; // slots 0 to MaxHistory
// Move numbers are stored in 16 bits: every position is copied on every move, and the
// narrower buffers make that copy and the history's memory much smaller.
static_assert(MaxHistory <= INT16_MAX);

struct TBoardPoint {
    TVector3 Location;   // place in space; lattice coordinates with z = 0 on flat boards
    double U = 0, V = 0; // layout position, -1..1 across the visible board, V downwards
    std::int32_t ScreenX = 0, ScreenY = 0;                // pixel position from the last Draw
    std::array<std::int32_t, MaxNeighbours> Neighbours{}; // in the order the links were made
    std::int32_t NeighbourCount = 0;
};

// A board's shape, named by the geometries above the engine (shapes/UKinds.h).
enum TKind : int;
struct TBoardSize;

// Why the board refuses an action; None when it takes it. NoStone: a kill on an empty point.
// TimeUp: the game is over, a player's time has run out (the session's refusal).
enum class TRefusal : std::uint8_t {
    None,
    Occupied,
    Suicide,
    Repetition,
    HistoryFull,
    NoStone,
    TimeUp,
    Handicap // Black is placing its free handicap: only its stones may be played
};

// One action of a player: a stone of Colour on Point, a pass of Colour (Point is NoPoint), or
// in kill mode (Colour Empty) the removal of the group on Point. Alternate passes the turn to
// the opponent; without it Colour stays to move.
struct TMove {
    TStone Colour = TStone::Black;
    std::int32_t Point = NoPoint;
    bool Alternate = true;
};

class TBoard {
public:
    double Scale = 0;         // pixels per layout unit
    std::int32_t Spacing = 0; // typical pixel distance between linked points
    std::int32_t RedoLimit = 0;
    std::int32_t Current = 0;
    std::int32_t PointCount = 0;
    bool UseBitmaps = false;
    std::vector<TBoardPoint> Points; // PointCount of them, or more while a geometry merges points
    std::array<std::unique_ptr<TPosition>, MaxHistory + 1> History;
    std::string Description; // UTF-8, shown after "Veltane: " in the caption
    // Which earlier position a stone may not bring back: the basic rule's position two
    // actions back, or under positional superko every earlier position of the history.
    TRepetitionRule Repetition = TRepetitionRule::Basic;

    TBoard();
    virtual ~TBoard();
    TBoard(const TBoard&) = delete;
    TBoard& operator=(const TBoard&) = delete;

    // Runs the geometry's construction sequence through the final class; NewBoard calls it.
    virtual void Build() {}

    // Sets PointCount, makes room for that many points and empties their neighbour lists.
    virtual void SetPointCount(std::int32_t Count);
    // The whole redraw: clear, Project, Layout, DrawBackground, DrawLines, DrawStones.
    virtual void Draw(TImage& Image, bool Mono, bool WithBitmaps, bool WithNumbers);
    virtual void DrawBackground(TImage& Image);
    // Writes U and V of every point from the current view.
    virtual void Project();
    // Fits the layout to the image: Scale, pixel positions and Spacing.
    virtual void Layout(TImage& Image);
    virtual void DrawLines(TImage& Image);
    // Draws every stone of the current position.
    virtual void DrawStones(TImage& Image, bool Mono, bool WithNumbers);
    // Moves or turns the view; shows at the next Draw.
    virtual void Scroll(std::int32_t DX, std::int32_t DY);
    // The kind this board was built as and the sizes it was built with; false for a board of
    // none of the kinds. Size's fields the kind does not have are left as they are.
    virtual bool ShapeOf(TKind& Kind, TBoardSize& Size) const;

    // Records the link both ways. Checks nothing: callers link each pair of a geometry once
    // (twice where a narrow board meets itself) and never beyond MaxNeighbours.
    void Link(std::int32_t A, std::int32_t B);
    double Distance3D(std::int32_t A, std::int32_t B) const;
    double ScreenDistance(std::int32_t A, std::int32_t B) const;

    // History. Slots 0 to max(Current, RedoLimit) always own complete positions.
    void NewGame(TStone Side);
    // Opens slot Current + 1 as a copy of slot Current. Requires Current < MaxHistory.
    void PushPosition();
    void PopPosition();
    // Releases every buffer; the board must see NewGame before it is used again.
    void FreeHistory();
    // The steps players take along the history. Undo and redo move Current only; the
    // positions and the redo line stay.
    // Back one position; false at the first.
    bool UndoStep();
    // Forward one position; false at the end of the redo line.
    bool RedoStep();
    // After an accepted action: the current position ends the redo line.
    void AcceptStep() { RedoLimit = Current; }
    TPosition& Position() { return *History[static_cast<std::size_t>(Current)]; }
    const TPosition& Position() const { return *History[static_cast<std::size_t>(Current)]; }

    // Rules. Every refusal leaves Current, RedoLimit and every stored position as they were.
    // The one way to play: checks Move and plays it as one history step that remembers it,
    // ending the redo line there. The position a stone or pass is played from takes Move's
    // colour as its side to move, as when that colour was to move; a kill keeps the side to
    // move. Every entry below goes through here.
    TRefusal Play(const TMove& Move);
    // The basic rule against repetition: the earlier position that Move (a stone) may not
    // bring back, side to move included; nullptr when there is none. Under positional superko
    // the stones of every earlier position are refused as well. It is the position two actions
    // back, from the third position on; a setup step of several stones has none (see
    // PlaceStones).
    const TPosition* Forbidden(const TMove& Move) const;
    // What history step Step (1 to max(Current, RedoLimit)) did.
    const TStep& StepAt(std::int32_t Step) const {
        return History[static_cast<std::size_t>(Step)]->Step;
    }
    // Plays or, in kill mode, removes at the point nearest to the pixel; an accepted action
    // ends the redo line there. Returns whether it was accepted.
    bool Click(TImage& Image, std::int32_t X, std::int32_t Y, bool Alternate);
    // The point drawn nearest to the pixel; the lowest index among equals; 0 when none is
    // nearer than the image diagonal.
    std::int32_t NearestPoint(TImage& Image, std::int32_t X, std::int32_t Y) const;
    // Play of a stone of the side to move, which must be a colour. Refuses an occupied point,
    // suicide and repetition of the position two actions back, and an action when the history
    // or the move numbers are used up. The stone takes the next move number.
    bool PlayStone(std::int32_t P, bool Alternate);
    // What PlayStone(P, Alternate) would answer, and why, without changing anything.
    // Requires ToMove to be a colour.
    TRefusal Refusal(std::int32_t P, bool Alternate) const;
    // What Play(Move) would answer, and why, without changing anything.
    TRefusal Refusal(const TMove& Move) const;
    // Removes the whole group on P (kill mode). Refuses an empty point or a full history.
    bool KillGroup(std::int32_t P);
    // A pass: one new position with the same stones and the opponent to move. Requires ToMove
    // to be a colour; refuses a full history only.
    bool Pass();
    // Whether history step Step (1 to max(Current, RedoLimit)) was a pass.
    bool IsPass(std::int32_t Step) const;
    // Setup: places the stones in order, each exactly as PlayStone(P, false) with its colour
    // to move would (captures, refusals, the next move number), and keeps the side to move;
    // but the stones share one history step, so Undo takes them off together. A stone that
    // captures opens a step of its own, so that a step only takes off stones of earlier steps.
    // Returns the number of stones placed.
    std::int32_t PlaceStones(std::span<const TSetupStone> Stones);
    // Removes P's group when it has no liberty (or always, when Forced) and counts it as
    // captives; returns the number removed. Requires a stone on P.
    std::int32_t RemoveGroup(std::int32_t P, bool Forced);
    // Empty points reached from one colour only, through empty points.
    void CountTerritory(TColourCounts& Territory) const;

    // The graph and the current stones as the floods (engine/UFloods.h) read them.
    auto Links() const {
        return [lists = LinkLists.data()](std::int32_t P) {
            const TLinkList& list = lists[P];
            return std::span<const std::int32_t>(list.Neighbours.data(),
                                                 static_cast<std::size_t>(list.Count));
        };
    }
    auto ColourOf() const {
        return [colours = Position().Colours.data()](std::int32_t P) { return colours[P]; };
    }

    // Layout and stone drawing.
    std::int32_t PlaceOnScreen(std::int32_t CX, std::int32_t CY);
    // Each point's shortest link to a higher-numbered neighbour (1e10 without one), sorted;
    // the entry at Round(PointCount * Fraction).
    double LinkQuantile(double Fraction) const;
    std::int32_t LineWidth() const;
    void DrawStone(TImage& Image, bool Mono, bool WithNumbers, TStone Colour,
                   std::int32_t MoveNumber, std::int32_t X, std::int32_t Y, std::int32_t Radius);

private:
    // Whether the stone's picture was drawn (a missing picture draws the disc instead).
    bool DrawBitmapStone(TImage& Image, bool Mono, TStone Colour, std::int32_t X, std::int32_t Y,
                         std::int32_t Radius);
    void DrawDiscStone(TImage& Image, bool Mono, TStone Colour, std::int32_t X, std::int32_t Y,
                       std::int32_t Radius);
    void DrawMoveNumber(TImage& Image, TStone Colour, std::int32_t MoveNumber, std::int32_t X,
                        std::int32_t Y);
    // Play's three kinds of step.
    TRefusal PlayStep(const TMove& Move);
    TRefusal PassStep(const TMove& Move);
    TRefusal KillStep(std::int32_t P);
    // Under positional superko: whether stones hashed Hash, Colours as given by Stone (the
    // colour at a point), stood in one of the positions 0 to Last. Hashes pick the few
    // candidates; each is then compared stone by stone.
    template <class TStoneAt>
    bool StoodBefore(std::uint64_t Hash, std::int32_t Last, TStoneAt Stone) const;
    // Whether the position two actions back is stored: not when the last step was a setup
    // step of several stones. Such a position never repeats (see PlaceStones).
    bool TwoActionsBackStored() const;
    // A stone of Colour on the empty point P would take off a neighbouring group.
    bool WouldCapture(std::int32_t P, TStone Colour) const;
    // The group on P has an empty neighbour other than Filled.
    bool HasLiberty(std::int32_t P, std::int32_t Filled = -1) const;
    // Places a stone in the step open at Current; false (and nothing changed) for suicide.
    bool JoinStep(const TSetupStone& Stone);
    void CopyPosition(const TPosition& From, TPosition& To) const;
    std::unique_ptr<TPosition> NewPositionBuffer() const;
    // The floods' scratch, sized to the board.
    TFloodScratch& Floods() const;
    // Floods the group of Colour from Start as if a stone of Mover stood on Filled; true when
    // it touches an empty point. The group, as far as flooded, is left in FloodState.
    bool GroupBreathes(std::int32_t Start, TStone Colour, std::int32_t Filled, TStone Mover,
                       std::int32_t& Size) const;

    // Each point's links again, packed: a flood over a large group reads only these, and a
    // point's whole record is several times their size. Kept by SetPointCount and Link.
    struct TLinkList {
        std::array<std::int32_t, MaxNeighbours> Neighbours{};
        std::int32_t Count = 0;
    };
    std::vector<TLinkList> LinkLists;
    // Scratch state of the floods, kept here so that a click allocates nothing.
    mutable TFloodScratch FloodState;
    mutable std::vector<double> LinkLengths;
    mutable std::vector<std::int32_t> Taken; // the stones a trial move would capture
    // Holds the redo position a stone's trial would otherwise overwrite, until the stone is
    // accepted or refused; its buffers are traded, not copied.
    std::unique_ptr<TPosition> Spare;
};

// Fills the whole image with the button-face colour.
void ClearImage(TImage& Image);

// The colour of the board's wood where it is drawn without its texture.
constexpr TColor WoodColour = 0x33AAEE;

// Prepares the canvas to paint the board's wood: the texture as brush pattern when UseBitmaps
// and the picture is there (the pen stays as it was), otherwise pen and brush in the wood
// colour, so that a missing picture never leaves the board unseen. Callers take the pattern
// off again after their fill.
void SetWoodBrush(TCanvas& Canvas, bool UseBitmaps);

// Every board is made here: construct, then run the construction sequence through the
// final class so that a descendant's overrides already apply.
template <class T, class... A> std::unique_ptr<T> NewBoard(A&&... args) {
    auto board = std::make_unique<T>(std::forward<A>(args)...);
    board->Build();
    return board;
}

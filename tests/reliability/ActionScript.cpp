/*
 * Turns a string of bytes into a board and a series of user actions, and checks the rules'
 * promises after each one. RunActionScript hands the bytes to a TScript, whose Run reads a shape,
 * starts a game and calls Act until the bytes or the allowed actions run out or a check fails.
 * Choices are made by reducing bytes to a range, so arbitrary bytes form a script. The checks
 * report through strings: empty means that everything held, otherwise the text says what broke.
 */
#include "reliability/ActionScript.h"

#include "game/USession.h"
#include "platform/Bitmaps.h"
#include "support/Invariants.h"
#include "support/RecordingCanvas.h"

#include <algorithm>
#include <array>

// Gives a number from Low to High, both included, taking as many bytes as the span needs, high
// byte first. Range(-3, 3) has a span of 6 and takes one byte: 200 % 7 is 4, which gives 1.
// Range(-300, 2000) takes two. Equal bounds take none, and when the bytes run out the value read
// so far is used.
std::int32_t TByteReader::Range(std::int32_t Low, std::int32_t High) {
    const auto span = static_cast<std::uint32_t>(High - Low);
    std::uint32_t value = 0;
    // seen is the largest number the bytes read so far could hold: 0, then 255, then 65535.
    for (std::uint32_t seen = 0; seen < span && !Empty(); seen = (seen << 8) | 0xFF)
        value = (value << 8) | Byte();
    return Low + static_cast<std::int32_t>(span == 0xFFFFFFFFu ? value : value % (span + 1));
}

std::string TByteReader::Rest() {
    // The start is clamped to the end of the bytes, so a reader that is used up gives an empty
    // string.
    std::string rest(Bytes.begin() + static_cast<std::ptrdiff_t>(std::min(At, Bytes.size())),
                     Bytes.end());
    At = Bytes.size();
    return rest;
}

namespace {
// One side of a board: up to 13 usually, the whole range when the top bit asks for it.
std::int32_t ReadSide(TByteReader& Reader, std::int32_t Low, std::int32_t High) {
    const std::uint8_t b = Reader.Byte();
    if (b & 0x80)
        return Low + (b & 0x7F) % (High - Low + 1);
    // At most twelve values from Low upwards, fewer when the range itself is shorter.
    return Low + (b & 0x7F) % std::min(12, High - Low + 1);
}

// An image size: the degenerate ones, small, window-sized, very large, or negative (as the
// window's image becomes in a very small window).
std::array<std::int32_t, 2> ReadImageSize(TByteReader& Reader) {
    switch (Reader.Byte() % 7) {
    case 6:
        // Values in braces are evaluated from left to right, so the width's bytes are read before
        // the height's.
        return {Reader.Range(-300, 0), Reader.Range(-300, 2000)};
    case 0:
        return {0, 0};
    case 1:
        return {1, 1};
    case 2:
        return {Reader.Range(0, 3), Reader.Range(0, 3)};
    case 3:
        return {Reader.Range(0, 64), Reader.Range(0, 64)};
    case 4:
        return {Reader.Range(100, 2000), Reader.Range(100, 2000)};
    // Case 5, the very large sizes.
    default:
        return {Reader.Range(0, 20000), Reader.Range(0, 20000)};
    }
}

// Whether the refused or accepted action left the history as the rules promise.
std::string CheckHistoryStep(const TBoard& Board, std::int32_t Current, std::int32_t RedoLimit,
                             const TPosition& Before, const TPosition* Above) {
    // Two positions are the same when stones, move numbers, side to move and captives all agree.
    const auto same = [](const TPosition& A, const TPosition& B) {
        return A.Colours == B.Colours && A.MoveNumbers == B.MoveNumbers && A.ToMove == B.ToMove &&
               A.Captives == B.Captives;
    };
    // An unchanged Current is what marks the action as refused; then the redo limit must stand as
    // well.
    if (Board.Current == Current) {
        if (Board.RedoLimit != RedoLimit || !same(Board.Position(), Before))
            return "a refused action changed the position or the redo line";
        // Above is null when there was nothing to redo or the caller does not ask for this check.
        if (Above != nullptr &&
            !same(*Board.History[static_cast<std::size_t>(Current + 1)], *Above))
            return "a refused action changed the redo position";
        return {};
    }
    // An accepted action also cuts off the redo line: with Current 3 and a redo limit of 5 before
    // it, both must be 4 afterwards.
    if (Board.Current != Current + 1 || Board.RedoLimit != Board.Current)
        return "an accepted action did not advance the history by one";
    if (!same(*Board.History[static_cast<std::size_t>(Current)], Before))
        return "an accepted action changed the position before it";
    return {};
}

class TScript {
public:
    TScript(std::span<const std::uint8_t> Bytes, TActionTally& Tally)
        : Reader(Bytes), Tally(Tally) {}
    // Bitmaps is not a member and outlives the script, so the pictures set by ChangePicture are
    // cleared here; otherwise the next script would start with them.
    ~TScript() {
        for (auto& picture : Bitmaps)
            picture.reset();
    }

    std::string Run(int MaxActions) {
        const TBoardShape shape = ReadShape(Reader);
        Session.MakeBoard(shape.Kind, shape.Size);
        Session.StartBoard(TStone::Black);
        Redraw();
        // The new board is checked before the first action; a fault found here carries no action
        // number.
        std::string broken = CheckInvariants(*Board);
        // Large boards check slowly; fewer actions keep an input quick.
        if (Board->PointCount > 2500)
            MaxActions = std::min(MaxActions, 60);
        for (int action = 0; broken.empty() && action < MaxActions && !Reader.Empty(); ++action) {
            // Later checks are skipped once one has failed, so the message names the first thing
            // that broke.
            broken = Act();
            if (broken.empty())
                broken = CheckInvariants(*Board);
            if (broken.empty())
                broken = CheckEveryGroupBreathes(*Board);
            if (!broken.empty())
                broken += " (action " + std::to_string(action) + ")";
            // The action that broke something is counted too.
            ++Tally.Actions;
        }
        return broken;
    }

private:
    std::string Act() {
        // The number of cases sets the weights: 7 of 16 values click near a point, five of them
        // with Alternate set.
        switch (Reader.Byte() % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return ClickPoint(true);
        case 5:
        case 6:
            return ClickPoint(false);
        case 7: // anywhere, on or off the image
            return Click(Reader.Range(-40000, 40000), Reader.Range(-40000, 40000),
                         Reader.Byte() & 1);
        case 8: // the player choice
            // One of the three choices is TStone::Empty, under which PlayDirectly removes groups
            // instead of placing stones.
            Session.SetToMove(static_cast<TStone>(Reader.Byte() % 3));
            return {};
        case 9:
            Session.Undo();
            Redraw();
            return {};
        case 10:
            if (Session.Redo())
                Redraw();
            return {};
        case 11:
            Scroll();
            return {};
        case 12: {
            // Size and drawing flags stay in force for later redraws, and the size for later
            // clicks, until this case comes up again.
            const auto [w, h] = ReadImageSize(Reader);
            Width = w;
            Height = h;
            Mono = Reader.Byte() & 1;
            WithBitmaps = Reader.Byte() & 1;
            WithNumbers = Reader.Byte() & 1;
            Redraw();
            return {};
        }
        case 13: // a picture appears, changes or goes
            ChangePicture();
            return {};
        case 14: // the rules directly, on any point
            return PlayDirectly();
        default:
            // Case 15 starts a new game for one in eight of the next byte's values and otherwise
            // does nothing.
            if (Reader.Byte() % 8 == 0)
                Session.StartBoard(static_cast<TStone>(Reader.Range(1, 2)));
            return {};
        }
    }

    std::string ClickPoint(bool Alternate) {
        const TBoardPoint& point =
            Board->Points[static_cast<std::size_t>(Reader.Range(0, Board->PointCount - 1))];
        // Up to 3 off the point's centre in each direction, so clicks need not be exact.
        return Click(point.ScreenX + Reader.Range(-3, 3), point.ScreenY + Reader.Range(-3, 3),
                     Alternate);
    }

    std::string Click(std::int32_t X, std::int32_t Y, bool Alternate) {
        const std::int32_t current = Board->Current, redo = Board->RedoLimit;
        // A copy, not a reference, because it has to show the position as it was once the click
        // has run.
        const TPosition before = Board->Position();
        const bool redoAbove = current < redo;
        // The redo position is copied too, since an accepted click may replace it. Without one, an
        // empty position fills the place and is not compared.
        const TPosition above =
            redoAbove ? *Board->History[static_cast<std::size_t>(current + 1)] : TPosition();
        // The click gets an image of the same size as the last redraw, even a zero or negative
        // one.
        TNullImage image(Width, Height);
        Session.Click(image, X, Y, Alternate);
        if (Board->Current != current)
            ++Tally.Accepted;
        Redraw();
        return CheckHistoryStep(*Board, current, redo, before, redoAbove ? &above : nullptr);
    }

    std::string PlayDirectly() {
        const std::int32_t p = Reader.Range(0, Board->PointCount - 1);
        const std::int32_t current = Board->Current, redo = Board->RedoLimit;
        const TPosition before = Board->Position();
        // With no side to move the point's group is killed; otherwise a stone is played and one
        // more byte is read for the flag.
        const bool accepted = Board->Position().ToMove == TStone::Empty
                                  ? Board->KillGroup(p)
                                  : Board->PlayStone(p, Reader.Byte() & 1);
        // A refused play must not be closed as a step: CheckHistoryStep takes an unmoved Current
        // as the sign of refusal.
        if (accepted) {
            Board->AcceptStep();
            ++Tally.Accepted;
        }
        // No redo position is passed, so after a refusal the current position and the redo limit
        // are compared, but not the position above.
        return CheckHistoryStep(*Board, current, redo, before, nullptr);
    }

    void Scroll() {
        const std::uint8_t how = Reader.Byte();
        // The low bit chooses between small steps of up to 3 and jumps of up to 10000 either way.
        const std::int32_t reach = how & 1 ? 10000 : 3;
        // A bar moved by the step: the board moves by minus the change of the bar.
        Session.HorizontalScrollChange(Session.HorizontalPosition - Reader.Range(-reach, reach));
        Session.VerticalScrollChange(Session.VerticalPosition - Reader.Range(-reach, reach));
        Redraw();
    }

    void ChangePicture() {
        const auto slot = static_cast<std::size_t>(Reader.Byte() % 3);
        // One value in four removes the picture; the others put in a new one, whose sides may be
        // 0. The change shows at the next redraw made with bitmaps on.
        if (Reader.Byte() % 4 == 0)
            Bitmaps[slot].reset();
        else
            Bitmaps[slot] =
                std::make_unique<TFakeBitmap>(Reader.Range(0, 300), Reader.Range(0, 300));
    }

    // Nothing looks at what was drawn: the call is there to run the drawing code under the current
    // size and flags.
    void Redraw() {
        TNullImage image(Width, Height);
        Board->Draw(image, Mono, WithBitmaps, WithNumbers);
        ++Tally.Redraws;
    }

    TByteReader Reader;
    TActionTally& Tally;
    TSession Session;
    // Refers to the session's pointer, not to the board, so it still leads to the right board
    // after MakeBoard has put in a new one. It is declared after Session, which it is bound to.
    std::unique_ptr<TBoard>& Board = Session.Board;
    std::int32_t Width = 600, Height = 500;
    bool Mono = false, WithBitmaps = false, WithNumbers = false;
};
} // namespace

// Takes five bytes whatever the kind, so the actions after it start at the same place. Kinds must
// be above 0 and limits the choice to the kinds numbered below it.
TBoardShape ReadShape(TByteReader& Reader, int Kinds) {
    TBoardShape shape;
    shape.Kind = static_cast<TKind>(Reader.Byte() % Kinds);
    TBoardSize& size = shape.Size;
    size.Width = ReadSide(Reader, MinSide, MaxSide);
    size.Height = ReadSide(Reader, MinSide, MaxSide);
    size.Size = ReadSide(Reader, MinCubeSize, MaxCubeSize);
    if (shape.Kind == KindOctagon && size.Width < 3)
        size.Width = 3; // no cut fits a narrower octagon
    // The cut depends on the width, so the octagon's width is corrected first. std::max keeps the
    // divisor at 1 or more; a width with no room for a cut gets MinCut.
    size.Cut = MinCut + Reader.Byte() % std::max(1, MaxCut(size.Width));
    return shape;
}

std::unique_ptr<TBoard> MakeShapedBoard(const TBoardShape& Shape) {
    std::unique_ptr<TBoard> board = NewBoardOfKind(Shape.Kind, Shape.Size);
    board->NewGame(TStone::Black);
    return board;
}

std::string ShapeName(const TBoardShape& Shape) {
    const TBoardSize& size = Shape.Size;
    return std::string(GeometryOf(Shape.Kind).Name) + " " + std::to_string(size.Width) + "x" +
           std::to_string(size.Height) + " cut " + std::to_string(size.Cut) + " size " +
           std::to_string(size.Size);
}

std::string RunActionScript(std::span<const std::uint8_t> Bytes, TActionTally* Tally,
                            int MaxActions) {
    // Stands in when the caller passes no tally. The script holds a reference to it and is gone
    // before it is. A caller's tally is added to, not reset, so one can sum several scripts.
    TActionTally ignored;
    return TScript(Bytes, Tally != nullptr ? *Tally : ignored).Run(MaxActions);
}

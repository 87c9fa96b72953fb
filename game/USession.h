#pragma once
// TSession: one game of Veltane without its window. It owns the current board and the one
// before it, builds boards through the geometry table, and does what the window's controls
// ask of the game: start, play, kill, undo, redo, scroll, score, save and load. The window
// reads its widgets, calls the session and shows the result.

#include "engine/UBoard.h"
#include "engine/UGameTerms.h"
#include "game/UGameClock.h"
#include "records/URecordFile.h"
#include "records/USGF.h"
#include "shapes/UKinds.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the five score labels show.
struct TScores {
    TColourCounts Territory;
    TColourCounts Captives; // stones of each colour removed so far
    TColourCounts Stones; // on the board, for the area count
    // Black's points minus White's under the game's count (territory and prisoners, or stones
    // and territory), with no compensation for moving second.
    std::int32_t Difference = 0;
};

// Where a scroll bar rests before it is moved: the middle of 0..10000.
constexpr std::int32_t ScrollCentre = 5000;

// What the session knows of a board's game besides the board.
struct TGameNotes {
    // The file this game was last saved to or loaded from; empty for none.
    std::filesystem::path FileName;
    // The player has heard that the history is full.
    bool ToldFull = false;
    // The terms the game is played under, and its clocks.
    TGameTerms Terms;
    TGameClock Clock;
    // The review's figures by position, as the record keeps them; an accepted action drops
    // those of the positions from its own on, which belonged to the line it replaced.
    std::vector<TPositionReview> Review;
    // How many hints the players took in this game.
    std::int32_t Hints = 0;
};

class TSession {
public:
    std::unique_ptr<TBoard> Board;
    // The board the last board change replaced; Undo at the first position returns to it.
    std::unique_ptr<TBoard> PreviousBoard;
    // Each board's notes; they change places with the boards.
    TGameNotes Notes, PreviousNotes;
    // The scroll bar positions last passed on to Board.
    std::int32_t HorizontalPosition = ScrollCentre;
    std::int32_t VerticalPosition = ScrollCentre;

    // Board setup. Builds the board of Kind with Size and makes it Board; false, with nothing
    // changed, when the size is not valid for the kind. The replaced board becomes
    // PreviousBoard, unless no action was ever taken on it: such a board is released and
    // PreviousBoard stays, so a game in progress is never pushed out by an empty board.
    bool MakeBoard(TKind Kind, const TBoardSize& Size);
    // Starts a new game on Board with Side to move.
    void StartBoard(TStone Side);
    // New game: builds the board of Kind with Size as MakeBoard does and starts its game under
    // Terms: the handicap stones as one setup step and White to move, and the clocks, Black's
    // or (after a handicap) White's running. False, with nothing changed, when the size is not
    // valid for the kind, the terms are out of bounds (TermsError) or the board has no room
    // for the handicap.
    bool NewGame(TKind Kind, const TBoardSize& Size, const TGameTerms& Terms);
    // Milliseconds of a monotonic clock; tests put a fake in its place.
    std::function<std::int64_t()> Now = MonotonicMilliseconds;
    // The colour whose time has run out, or Empty: then the game is over and the rules refuse
    // every action until an undo gives the time back.
    TStone TimeLost() const;

    // Play. The side to move of the current position; Empty is kill mode.
    TStone ToMove() const;
    // Changes the current position's side to move; no history step.
    void SetToMove(TStone Side);
    // The one way the game takes a move, from the window, the computer or the network: the
    // board's rules decide (see TBoard::Play); after a loss on time it is TimeUp. An accepted
    // move charges the mover's clock and starts the opponent's. While Black places a free
    // handicap a black stone joins the handicap's one setup step instead, and after the last
    // of them White is to move.
    TRefusal Play(const TMove& Move);
    // The free handicap stones Black has still to place: 0 unless the terms ask for them and
    // the game has nothing yet but the ones placed.
    std::int32_t HandicapLeft() const;
    // A release of the mouse at the pixel: plays a stone of the side to move (passing the
    // move to the opponent when Alternate) or, in kill mode, removes a group. Returns whether
    // the rules accepted it.
    bool Click(TImage& Image, std::int32_t X, std::int32_t Y, bool Alternate);
    // Whether the player is now to hear that Board's history is full: true once per game,
    // after the history has reached MaxHistory.
    bool TellFullHistory();
    // The side to move passes: a step of the history. Requires ToMove to be a colour; false
    // when the history is full.
    bool Pass();
    // Back one position; at the first position Board and PreviousBoard change places.
    // Returns whether anything changed.
    bool Undo();
    // Forward one position along the redo line; false at its end.
    bool Redo();
    // The first position of Board's history, and the last of its redo line; false when
    // Board stands there already. Neither changes boards.
    bool First();
    bool Last();
    TScores Scores() const;

    // View. A scroll bar now at Position: the board moves by the change since the last one.
    void HorizontalScrollChange(std::int32_t Position);
    void VerticalScrollChange(std::int32_t Position);

    // Records. Whether saving to FileName would replace a file other than this game's own
    // (the one it was last saved to or loaded from): then the player is asked first.
    bool SaveReplacesAnotherFile(const std::filesystem::path& FileName) const;
    // Writes Board's game. Throws ESGFError when it cannot.
    void Save(const std::filesystem::path& FileName, std::string_view Date);
    // Reads the whole file, then builds the board it names (a record without our shape
    // property: rectangular Kind with Size, a size the file gives replacing Size), replays the
    // game and makes that board Board, as MakeBoard does. Throws ESGFError, with both boards
    // as they were, when the file cannot be read or is damaged, names no shape while Kind is
    // not rectangular, gives a size its kind does not admit, or holds no move and no setup
    // stone. Returns the kind and size of the board built.
    struct TLoaded {
        TKind Kind;
        TBoardSize Size;
        // What the record gave of its terms that was left out, one sentence each.
        std::vector<std::string> Ignored;
    };
    TLoaded Load(const std::filesystem::path& FileName, TKind Kind, const TBoardSize& Size);

    // The recovery file: Board's game, written after every change so that no end of the
    // program loses it. In RecoveryFolder (the user's data folder); none when it is empty.
    // Each session holds a file of its own there, under a lock, so that two windows never
    // write over each other's game: "last-game.sgf", or when another holds that one,
    // "last-game-2.sgf" and so on, taking the first free one that holds a game, else the first
    // free one. It is claimed when first asked for and held while the session lives.
    std::filesystem::path RecoveryFolder;
    std::filesystem::path RecoveryFile() const;
    // Set when the session starts a new game without restoring the kept one (--new): the first
    // write sets the kept game aside under its date rather than replacing it.
    bool SetAsideKeptGame = false;
    // Writes Board's game, with its current position, to the recovery file at once and
    // completely (a file there is whole or absent). A board with no move writes nothing and
    // never removes a kept game. Throws ESGFError when it cannot.
    void WriteRecovery();
    // Brings back the game of the recovery file as Load does, standing at the position it
    // stood at. Returns false when there is none. A file that cannot be restored for any
    // reason, the program ending while it was being brought back among them, is set aside
    // beside it under a name of its own with its date ("last-game-2026-12-30.sgf.damaged",
    // never deleted) and Message says so. Size gives the fields the restored board does not use.
    bool RestoreRecovery(const TBoardSize& Size, std::string& Message);

    // Exit: releases both boards with their histories, and the recovery file's claim.
    void Release();

private:
    void RetireBoard();
    // Moves the recovery file aside, Suffix after its date; the name taken, empty for none.
    std::filesystem::path SetAsideRecovery(const std::string& Suffix) const;
    mutable std::filesystem::path ClaimedRecovery;
    mutable std::unique_ptr<TRecordLock> RecoveryLock;
    // After an accepted action: the mover's clock is charged and the opponent's runs; the
    // clocks stop when the game has ended.
    void ClockAfterAction();
    TStone ClockRunsFor() const;
    TRefusal PlaceHandicapStone(std::int32_t P);
    // After a step along the history or a change of boards: the clocks as they were at the
    // current position.
    void ClockAfterStep();
    // The game's terms and time as the record writer takes them.
    TRecordTerms RecordTerms() const;
};

#pragma once
// TComputerGame: the computer as a player of a session's game, without the window. It says
// when the computer is to move, runs the search on its own thread through TThinker and plays
// the answer, counts each colour's moves below the resign line, and at the end of a game
// marks the dead groups for the player to confirm and gives the result. The window shows its
// state and hands on the player's clicks and choices.

#include "game/UGameEnd.h"
#include "game/USession.h"
#include "player/UThinker.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Who the computer plays, in the order of the choice.
enum class TComputerPlays : int { Nobody, Black, White, Both };

// Thinking times a move, in the order of the choice.
constexpr std::array<double, 4> ThinkingSeconds = {1, 3, 10, 30};

// What the running search is for; Ponder: the position after the computer's move, on the
// player's time, for its next move to go on from.
enum class TPurpose { None, Move, Estimate, Count, Ponder };

// What one look at the search found.
enum class TComputerEvent {
    None,     // no search, or an answer to a position that has gone
    Progress, // still searching
    Played,   // the computer moved or passed: the window shows the step, then GameChanged(true)
    Resigned, // the computer gave up: it plays Nobody now, and Result says who won
    Marked,   // the dead groups of the ended game are proposed
    Estimated // each point's owner is known (Ownership)
};

// What Count did.
enum class TCountResult { NotNow, Counted, HistoryFull };

class TComputerGame {
public:
    // The session must outlive the computer.
    explicit TComputerGame(TSession& Session) : Session(Session) {}
    ~TComputerGame();
    TComputerGame(const TComputerGame&) = delete;
    TComputerGame& operator=(const TComputerGame&) = delete;

    TComputerPlays Plays = TComputerPlays::Nobody;
    double SecondsPerMove = ThinkingSeconds[1];
    // The strength, 1 to MaxLevel; below MaxLevel a fixed budget in place of SecondsPerMove.
    std::int32_t Level = MaxLevel;
    // Whether the player wants each point's owner shown: the computer estimates it.
    bool OwnershipShown = false;
    // For tests: a fixed number of playouts a move in place of the time, and the seed.
    std::int64_t PlayoutBudget = 0;
    std::uint64_t Seed = 1;

    // Whether the computer plays the side to move of the current position.
    bool ComputersTurn() const;
    // Whether a click of the player's waits for the computer instead: its turn, game not over.
    bool WaitsForComputer() const;
    TPurpose Purpose() const { return Running; }
    bool Thinking() const { return Running != TPurpose::None; }
    // Whether the computer, playing one colour at the top level, thinks on the player's time:
    // after each move of its own its search goes on until the game changes, and its next
    // move goes on from that search. Off at first.
    bool Ponders() const { return Pondering; }
    // The playouts the computer's last move went on from, of its search on the player's time.
    std::int64_t Reused() const { return LastReused; }
    // Whether the dead groups of an ended game are marked for the player to confirm.
    bool Counting() const { return Marking; }
    const TDeadMarks& Marks() const { return DeadMarks; }
    // Each point's estimated owner in the current position (+1 Black, -1 White), or empty.
    const std::vector<float>& Ownership() const { return Owned; }
    // The result as players write it after a count or a resignation, and while dead groups
    // are marked the result Count would give; empty while the game goes on or the estimate
    // runs.
    std::string Result() const;
    // Beside a counted result: which figure is which (ResultNote); empty otherwise.
    std::string ResultNote() const;
    // What the score boxes show: the session's scores, and while dead groups are marked the
    // scores Count would leave, the marked stones taken off as prisoners.
    TScores Scores() const;
    // Whether Count would count now: the groups are marked and the estimate is done.
    bool CanCount() const { return Marking && Running != TPurpose::Count; }
    // The colour that resigned last; Empty before any resignation.
    TStone Resigner() const { return Loser; }
    // Counts the changes of the game; a search answers the count it started at.
    std::uint64_t GamePosition() const { return Changes; }

    // The game changed: any search stops and what it would answer is dropped, and the
    // computer thinks when it is to move. Played is true after a move of the player's (or a
    // new game): after two passes the count begins. After Undo, Redo or a load an ended game
    // waits for the player.
    void GameChanged(bool Played);
    // Back one step, as the session's Undo. With the computer playing one colour, Undo takes
    // back its answer together with the player's move before it, so that the player is to
    // move again; Redo goes forward the same way. False when nothing changed. The caller
    // then tells GameChanged(false).
    bool Undo();
    bool Redo();
    // Ends any search at once.
    void Stop();
    // The player chose whom the computer plays: its resign counts start over and it may answer
    // at once. False when the choice is what it was.
    bool ChoiceChanged(TComputerPlays Who);
    // The ownership display was turned on or off; on, the computer estimates if it has not.
    void OwnershipChanged(bool Shown);
    // Pondering was allowed or not (the player's choice, and never while something else
    // searches for the player): off, a search on the player's time ends at once; on, one
    // begins when the position is still the one after the computer's move.
    void PonderChanged(bool On);
    // While dead groups are marked and not being counted: the group at P changes between
    // dead and alive. False when nothing changed.
    bool ToggleMark(std::int32_t P);
    // The player passes. False, with nothing changed, when it is not the player's to do.
    bool Pass();
    // The computer moves now: a running move search answers at once, otherwise a short
    // search starts for the side to move. False when there is nothing to move for.
    bool MoveNow();
    // Confirms the marks: takes the dead groups off and writes the result.
    TCountResult Count();

    // One look at the search; the window does it a few times a second, tests too.
    TComputerEvent Poll();
    TSearchProgress Progress() const { return Thinker.Progress(); }
    // Acts on an answer of the search as Poll does with the one it takes.
    TComputerEvent Answer(const TAnswer& Found);

    // The longest the computer may think on the clock of the side to move: a share of its main
    // time, or its byo-yomi period, so that it never loses on time; infinite without a clock.
    double ClockSeconds() const;

private:
    bool PlaysOneColour() const;
    void Think(TPurpose Why, double Seconds);
    TComputerEvent PlayMove(const TSearchResult& Result);
    void BeginCount();
    // Thinks on the player's time when the position follows the computer's move and
    // pondering is on, the top level, and nothing else runs.
    void StartPonder();
    // Whether the position is the one after the computer's move, the player to move.
    bool AfterOwnMove() const;

    TSession& Session;
    TThinker Thinker;
    TPurpose Running = TPurpose::None;
    std::uint64_t Changes = 0;
    TDeadMarks DeadMarks;
    bool Marking = false;
    std::vector<float> Owned; // of the position Changes counts, or empty
    // Each colour's moves in a row below the resign line, when the computer plays it.
    std::array<int, 3> LowWinRates{};
    std::string ResultLine;
    bool Counted = false; // ResultLine is a count's
    TStone Loser = TStone::Empty;
    bool Pondering = false;
    // The position after the computer's last move: its board, step and hash. The board is
    // only compared, never read.
    const TBoard* MovedOn = nullptr;
    std::int32_t MovedAt = -1;
    std::uint64_t MovedHash = 0;
    std::int64_t LastReused = 0;
};

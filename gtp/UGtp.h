#pragma once
// TGtpEngine: a GTP (version 2) engine over any of the ten board shapes. It reads one command
// line at a time and answers it; the computer player chooses its moves, or a random legal
// player does.

#include "gtp/UGtpGame.h"
#include "player/UPlayer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct TGtpSettings {
    std::int32_t Threads = 1;
    std::int64_t Playouts = 0; // per move; 0: by time only
    double Seconds = 1;        // per move; 0: by playouts only
    std::uint64_t Seed = 1;
    std::int32_t Level = MaxLevel; // below MaxLevel its budget and noise, for moves
    std::int64_t MaxNodes = TSearchLimits{}.MaxNodes;
    bool Random = false;         // random legal moves instead of the search
    // After each move of its own the search goes on, on the opponent's time, until the next
    // line arrives (see Ponder); veltane-ponder turns it on and off.
    bool Ponder = false;
    bool DynamicKomi = false;    // the move searches' komi follows the game (TPlayer::KomiShift)
    // The least a search of its own runs before dead stones are judged for the score.
    std::int64_t ScoringPlayouts = 10000;
    std::ostream* Log = nullptr; // one line per search when set
    std::string Version;
};

class TGtpEngine {
public:
    explicit TGtpEngine(const TGtpSettings& Settings);
    ~TGtpEngine();

    // The whole response to one line of input ("=..." or "?...", ending in an empty line), or
    // "" for a line that holds no command (empty, blank or a comment). Any bytes are accepted.
    std::string Execute(std::string_view Line);
    // Whether quit has been answered, or a command ran out of memory (after which the engine
    // answers nothing more).
    bool QuitRequested() const { return Quit; }
    bool OutOfMemory() const { return MemoryRanOut; }
    // Ends the running search soon, and every later one until ClearInterrupt; safe from any
    // thread.
    void Interrupt() { Stop = true; }
    void ClearInterrupt() { Stop = false; }
    // Whether lines are waiting to be answered: a live analysis (lz-analyze, kata-analyze)
    // runs until one is, or until the input has ended. Safe from any thread.
    void SetLinesWaiting(bool Waiting) { LinesWaiting = Waiting; }
    // Where a live analysis writes its answer as it goes: "=", then a line of candidates at
    // every interval; the empty line that ends the answer is Execute's. Without it the whole
    // answer comes from Execute once the analysis has ended.
    void SetOutput(std::function<void(std::string_view)> Write) { Output = std::move(Write); }
    // After a genmove's answer, with pondering on: searches the position after the move, the
    // opponent to move, until a line waits (SetLinesWaiting), so that the next genmove goes on
    // from the subtree of the reply; nothing otherwise. It changes no later command's answer
    // but a move's, leaves the game as it was, and returns within a playout or so of the line.
    // The conversation calls it between two commands, on the answering thread.
    void Ponder();

    const TGtpGame& Game() const { return State; }
    // The commands list_commands names, in its order.
    static std::vector<std::string> Commands();

private:
    struct TCommand;
    using TArguments = std::vector<std::string_view>;
    // A handler's answer: the text and whether it is an error.
    struct TAnswer {
        bool Success = true;
        std::string Text;
        bool Written = false; // a live analysis has written all but the closing empty line
    };

    static const std::array<TCommand, 29> CommandTable;

    std::string Answer(std::string_view Line);
    TAnswer Dispatch(std::string_view Name, const TArguments& Arguments);
    TAnswer ProtocolVersion(const TArguments& Arguments);
    TAnswer Name(const TArguments& Arguments);
    TAnswer Version(const TArguments& Arguments);
    TAnswer KnownCommand(const TArguments& Arguments);
    TAnswer ListCommands(const TArguments& Arguments);
    TAnswer QuitCommand(const TArguments& Arguments);
    TAnswer BoardSize(const TArguments& Arguments);
    TAnswer ClearBoard(const TArguments& Arguments);
    TAnswer SetKomi(const TArguments& Arguments);
    TAnswer PlayCommand(const TArguments& Arguments);
    TAnswer GenMove(const TArguments& Arguments);
    TAnswer GenMoveCleanup(const TArguments& Arguments);
    TAnswer UndoCommand(const TArguments& Arguments);
    TAnswer FinalScore(const TArguments& Arguments);
    TAnswer FinalStatusList(const TArguments& Arguments);
    TAnswer ShowBoard(const TArguments& Arguments);
    TAnswer TimeSettings(const TArguments& Arguments);
    TAnswer TimeLeft(const TArguments& Arguments);
    TAnswer KgsTimeSettings(const TArguments& Arguments);
    TAnswer Rules(const TArguments& Arguments);
    TAnswer FixedHandicap(const TArguments& Arguments);
    TAnswer PlaceFreeHandicap(const TArguments& Arguments);
    TAnswer SetFreeHandicap(const TArguments& Arguments);
    // Places the stones and, when Named, names them one vertex after another.
    TAnswer Handicap(const std::vector<std::int32_t>& Points, bool Named);
    TAnswer Geometry(const TArguments& Arguments);
    TAnswer ShowOwnership(const TArguments& Arguments);
    TAnswer GoguiInterrupt(const TArguments& Arguments);
    TAnswer PonderCommand(const TArguments& Arguments);
    TAnswer LzAnalyze(const TArguments& Arguments);
    TAnswer KataAnalyze(const TArguments& Arguments);
    // The live analysis of both: lines of candidates in Leela Zero's form, or with Kata in
    // KataGo's (win rates as fractions, the score lead).
    TAnswer Analyze(const TArguments& Arguments, bool Kata);
    // genmove, or with Cleanup kgs-genmove_cleanup.
    TAnswer Generate(const TArguments& Arguments, bool Cleanup);

    void NewBoard(TKind Kind, const TBoardSize& Size);
    std::vector<TStone> Stones() const;
    // The current position as the player searches it for Colour to move, with the moves the
    // game's positional superko forbids.
    TSearchPosition PositionFor(TStone Colour) const;
    // The search of the current position for Colour with this move's budget, or with at
    // least AtLeast playouts and no time limit. A move's search (GoesOn) goes on from the
    // last search's tree where it can; any other starts afresh, so that what searched before
    // it (a move, a ponder) never leans its answer.
    TSearchResult Think(TStone Colour, std::int64_t AtLeast, bool GoesOn);
    // The komi a move's search for the side to move plays against.
    double MoveKomi() const;
    // The ownership of the current position, one value per point, searched once per position;
    // with AtLeast, from a search of its own of that many playouts, never a move's search,
    // whose lines would lean the judgement.
    const std::vector<float>& Ownership(std::int64_t AtLeast = 0);
    std::vector<bool> DeadFlags();
    double MoveSeconds(TStone Colour) const;
    // A legal move for Colour onto a liberty of an enemy stone the player judges dead in the
    // position it has just searched, or NoPoint.
    std::int32_t CleanupMove(TStone Colour, const std::vector<float>& Owned);

    TGtpSettings Settings;
    TGtpGame State;
    std::unique_ptr<TPlayer> Player;
    std::mt19937_64 Random;
    std::atomic<bool> Stop = false;
    std::atomic<bool> LinesWaiting = false;
    std::function<void(std::string_view)> Output;
    std::string Id; // of the command being answered
    bool Quit = false;
    bool MemoryRanOut = false;
    bool PonderDue = false; // the last command was a move of its own
    // The last search's ownership, one value per point, and the stones it was searched on.
    std::vector<float> LastOwnership;
    std::vector<TStone> OwnershipStones;
    bool OwnershipScoring = false; // whether it came from a search of its own for the score
    struct TClock {
        double MainTime = 0, ByoYomiTime = 0;
        std::int32_t ByoYomiStones = 0;
        // Byo-yomi in periods of ByoYomiTime each (kgs-time_settings byoyomi): time_left then
        // gives the time of the running period and the periods left.
        bool Periods = false;
        bool Set = false;
        // By colour, Black first, from time_left.
        std::array<double, 2> Left{};
        std::array<std::int32_t, 2> StonesLeft{};
        std::array<bool, 2> Known{};
    } Clock;
    // By colour: the dynamic komi's shift, kept from move to move of a game.
    std::array<double, 2> KomiShifts{};
};

// The seconds one move may think on a clock with Left seconds: for StonesLeft more moves, or
// with StonesLeft 0 for the rest of the game (ByoYomiMove > 0: until byo-yomi giving each move
// that many seconds begins), Empty of the board's Points open. A reserve is kept for the
// answer and the controller's lag; never more than Most nor less than 0.05.
double ClockSeconds(double Left, std::int32_t StonesLeft, double ByoYomiMove, std::int32_t Empty,
                    std::int32_t Points, double Most);

// The line as GTP reads it: control characters other than tab and newline gone, tabs as
// spaces, and a comment from "#" on cut off, except where "#" and a digit begin the vertex
// argument of play.
std::string PreprocessLine(std::string_view Line);
// The command's name on the line (after an id), or "" for a line that holds none.
std::string CommandName(std::string_view Line);
// The error answer "?id Message" to Line, or "" for a line that holds no command.
std::string RefusalAnswer(std::string_view Line, std::string_view Message);

#pragma once
// The network game's messages as plain records: what a player's program asks of the game
// service (TRequest) and what the service tells it (TEvent). The socket layer reads and writes
// them as versioned JSON (net/socket/UJsonMessage.h); docs/network.md gives the format.

#include "engine/UBasic.h"
#include "engine/UGameTerms.h"
#include "shapes/UKinds.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::int32_t ProtocolVersion = 1;
// A message larger than this is refused unread: the largest honest one, a whole game of
// MaxHistory moves with their times, fits inside.
constexpr std::int32_t MaxMessageBytes = 512 * 1024;
// What a player may ask: small bounds, so that a request costs the service little.
constexpr std::int32_t MaxRequestBytes = 4096;
constexpr std::int32_t MaxChatBytes = 500;
constexpr std::int32_t SecretBytes = 16; // invitation codes and seat tokens: 128 random bits
// In a move list a pass is NoPoint (engine/UBasic.h).

// The terms both players agree to when a network game is made.
struct TNetTerms {
    TKind Kind = KindNormal;
    TBoardSize Size;
    double Komi = 6.5;
    TStone HostColour = TStone::Black;
    // Seconds a player may stay away while the other is there before losing the game; 0
    // adjourns the game instead, for as long as the service keeps it.
    std::int32_t AbsenceLimit = 0;
    // Both players' clock; the service runs it, a player's program only shows it.
    TClockTerms Clock;
};

enum class TRequestKind : std::uint8_t {
    Create,     // Terms: a new room; the sender takes HostColour's seat
    Join,       // Room: the invitation code; the sender takes the other seat
    Resume,     // Token: back to a seat held before
    Play,       // Step, Point: a stone on Point as the Step-th move (moves seen so far)
    Pass,       // Step
    Undo,       // asks the opponent to take back the sender's last move
    UndoReply,  // Accept
    Resign,
    Mark,       // Point: a group changes between dead and alive while counting
    Agree,      // Step: agrees to the marks of that version
    ResumePlay, // ends the count, play goes on
    Chat,       // Text
    Watch       // Room: the invitation code; the sender hears the game and may ask nothing
};

struct TRequest {
    TRequestKind Kind = TRequestKind::Chat;
    TNetTerms Terms;
    std::string Room, Token, Text;
    std::int32_t Step = 0;
    std::int32_t Point = NoPoint;
    bool Accept = false;
};

enum class TPhase : std::uint8_t { Waiting, Playing, Counting, Ended };

// Why a request was refused. The connection stays unless the fault is in the message itself
// (BadMessage, BadVersion, TooLarge) or the sender floods (TooFast).
enum class TError : std::uint8_t {
    BadMessage,  // not a message of this protocol
    BadVersion,  // another protocol version
    TooLarge,    // over MaxRequestBytes
    TooFast,     // over the rate limit
    Busy,        // the service holds all the rooms or connections it may
    NotSeated,   // a game request before Create, Join or Resume
    Seated,      // Create, Join or Resume on a connection that holds a seat already
    UnknownRoom, // no room with that invitation code, or it is full
    BadToken,    // no seat with that token
    BadTerms,    // a shape or size the board does not admit, or komi out of range
    WrongPhase,  // not now: the game is waiting, counting or over
    NotYourTurn,
    Stale,       // Step is not the number of moves played
    Illegal,     // the board refuses the move; Text says why
    NoUndo,      // nothing of the sender's to take back, or no request to answer
    Watching     // a watcher asks for what only a player may
};
std::string_view ErrorName(TError Error);
bool ErrorOfName(std::string_view Name, TError& Error);

struct TClockState {
    std::array<TPlayerTime, 2> Times{};
    TStone Running = TStone::Empty;
    std::int64_t Elapsed = 0;
};

enum class TEventKind : std::uint8_t {
    Seated,  // Room, Token, Seat: the sender holds a seat (after Create, Join or Resume), or
             // with Seat Empty and no token watches the game
    Game,    // the whole game: everything below
    Moved,   // Step, Point (NoPoint for a pass): accepted and stored
    UndoAsked,
    UndoDeclined,
    Undone,  // Step: the number of moves left
    Counting,// Dead, Step (the marks' version)
    Agreed,  // Seat: that player agrees to the marks of version Step
    PlayResumed,
    Ended,   // Result, Reason ("count", "resign", "absence", "time")
    Chat,    // Seat, Text
    Peer,    // Present: the opponent's connection came or went
    Error    // Error, Text
};

struct TEvent {
    TEventKind Kind = TEventKind::Error;
    std::string Room, Token, Text, Result, Reason, Date;
    TStone Seat = TStone::Empty;
    std::int32_t Step = 0;
    std::int32_t Point = NoPoint;
    bool Present = false;
    TError Error = TError::BadMessage;
    // Game only.
    TNetTerms Terms;
    TPhase Phase = TPhase::Waiting;
    std::vector<std::int32_t> Moves; // points, NoPoint for a pass
    std::vector<std::int32_t> Dead;  // stones marked dead while counting
    TStone UndoBy = TStone::Empty;   // the player whose undo request waits
    std::array<bool, 2> Agreed{};    // Black, White
    std::vector<TPlayerTime> MoveTimes; // each move's player's time left after it
    // The clocks, with Game, Moved, Undone, Counting, PlayResumed and Ended: both players'
    // time at the start of the running turn (Black, White), whose turn runs (Empty: none) and
    // for how many milliseconds it has run.
    TClockState Clock;
};

TEvent ErrorEvent(TError Error, std::string Text = {});

// The colour of the Step-th move (from 0): the game alternates from Black.
inline TStone MoverOf(std::size_t Step) {
    return Step % 2 == 0 ? TStone::Black : TStone::White;
}
std::string_view PhaseName(TPhase Phase);
bool PhaseOfName(std::string_view Name, TPhase& Phase);

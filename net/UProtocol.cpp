/*
 * Turns error and phase values into their names in messages and back, by position in two tables
 * that follow the order of the enums. Writing indexes a table directly; reading searches it and
 * leaves the output untouched when no name matches.
 */
#include "net/UProtocol.h"

namespace {

// The order must match TError: BadTerms has the value 9 and index 9 holds "bad-terms". A value
// added inside the enum but not here would shift the names after it.
constexpr std::array<std::string_view, 16> ErrorNames = {
    "bad-message", "bad-version", "too-large", "too-fast",    "busy",
    "not-seated",  "seated",      "unknown-room", "bad-token", "bad-terms",
    "wrong-phase", "not-your-turn", "stale",    "illegal",     "no-undo",
    "watching"};

constexpr std::array<std::string_view, 4> PhaseNames = {"waiting", "playing", "counting", "ended"};

} // namespace

std::string_view ErrorName(TError Error) {
    return ErrorNames[static_cast<std::size_t>(Error)];
}

bool ErrorOfName(std::string_view Name, TError& Error) {
    for (std::size_t i = 0; i < ErrorNames.size(); ++i)
        if (ErrorNames[i] == Name) {
            Error = static_cast<TError>(i);
            return true;
        }
    return false;
}

std::string_view PhaseName(TPhase Phase) {
    return PhaseNames[static_cast<std::size_t>(Phase)];
}

bool PhaseOfName(std::string_view Name, TPhase& Phase) {
    for (std::size_t i = 0; i < PhaseNames.size(); ++i)
        if (PhaseNames[i] == Name) {
            Phase = static_cast<TPhase>(i);
            return true;
        }
    return false;
}

TEvent ErrorEvent(TError Error, std::string Text) {
    TEvent event;
    event.Kind = TEventKind::Error;
    event.Error = Error;
    event.Text = std::move(Text);
    return event;
}

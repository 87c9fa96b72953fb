#pragma once
// The GTP conversation: commands read from one stream and answered, in order, on another.

#include "gtp/UGtp.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

// What the reader may hold at once. A longer line is answered with an error and skipped (read
// in pieces, never held whole); while the lines read and not yet answered reach either bound,
// the reader waits.
struct TGtpReadLimits {
    std::size_t LineBytes = std::size_t{1} << 20;
    std::size_t QueuedLines = 64;
    std::size_t QueuedBytes = std::size_t{4} << 20;
};

// Why a conversation ended.
enum class TGtpEnd : std::uint8_t { Quit, EndOfInput, ReadFailure, OutOfMemory };

// Answers every command line of In on Out, in order, as if they were read one at a time, until
// quit or the end of In; a quit is answered after every command before it, whose searches run
// their whole budget. The commands run on a thread of their own while this one reads ahead, so
// that a "# interrupt" line (GoGui's convention) ends the search of the command being answered
// when it is read; a live analysis (lz-analyze, kata-analyze) writes its lines as they come
// and ends when the next line arrives or the input ends; so does the engine's pondering after
// a move of its own. No search is left running on return.
TGtpEnd RunGtp(TGtpEngine& Engine, std::istream& In, std::ostream& Out,
               const TGtpReadLimits& Limits = {});

#pragma once
// The GTP conversation: commands read from one stream and answered, in order, on another.

#include "gtp/UGtp.h"

#include <istream>
#include <ostream>

// Answers every command line of In on Out, in order, until quit or the end of In. The commands
// run on a thread of their own while this one keeps reading, so that a quit ends a running
// search at once, and every search after it too (a script piped in that wants full answers
// leaves quit out: the end of In ends the conversation after the last answer). No search is
// left running on return.
void RunGtp(TGtpEngine& Engine, std::istream& In, std::ostream& Out);

#pragma once
// The GTP conversation: commands read from one stream and answered, in order, on another.

#include "gtp/UGtp.h"

#include <istream>
#include <ostream>

// Answers every command line of In on Out until quit or the end of In. The commands run on a
// thread of their own while this one keeps reading, so that a quit, or the end of the input,
// ends a running search at once; no search is left running on return.
void RunGtp(TGtpEngine& Engine, std::istream& In, std::ostream& Out);

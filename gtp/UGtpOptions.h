#pragma once
// The command line of veltane-gtp.

#include "gtp/UGtp.h"

#include <string>
#include <vector>

struct TGtpOptions {
    TGtpSettings Settings;
    bool Help = false;
    bool ShowVersion = false;
    std::string Error; // why the command line was refused; empty when it was read
};

// Reads the arguments after the program's name.
TGtpOptions ParseGtpOptions(const std::vector<std::string>& Arguments);
// The text --help prints.
std::string GtpUsage();

// veltane-gtp: the computer player over the Go Text Protocol.

#include "gtp/UGtpLoop.h"
#include "gtp/UGtpOptions.h"

#include <iostream>

// The status is 2 for a refused command line, 1 when the input fails or memory runs out, and 0
// otherwise. Error is tested first, so a bad argument wins over --help.
int main(int argc, char** argv) {
    TGtpOptions options = ParseGtpOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.Error.empty()) {
        std::cerr << "veltane-gtp: " << options.Error << "\n" << GtpUsage();
        return 2;
    }
    if (options.Help) {
        std::cout << GtpUsage();
        return 0;
    }
    if (options.ShowVersion) {
        std::cout << "veltane-gtp " << VELTANE_VERSION << "\n";
        return 0;
    }
    options.Settings.Version = VELTANE_VERSION;
    // This has to come before the first input or output on the standard streams; afterwards its
    // effect is up to the implementation.
    std::ios::sync_with_stdio(false);
    TGtpEngine engine(options.Settings);
    switch (RunGtp(engine, std::cin, std::cout)) {
    case TGtpEnd::Quit:
    case TGtpEnd::EndOfInput:
        return 0;
    case TGtpEnd::ReadFailure:
        std::cerr << "veltane-gtp: standard input could not be read\n";
        return 1;
    case TGtpEnd::OutOfMemory:
        std::cerr << "veltane-gtp: out of memory\n";
        return 1;
    }
    return 1;
}

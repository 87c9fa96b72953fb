// Any bytes as a GTP conversation: every line gets a well-formed answer, and the game stays
// one position per move.
#include "gtp/UGtp.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
[[noreturn]] void Fault(const char* What, std::string_view Line) {
    std::fprintf(stderr, "GTP fault: %s after %.*s\n", What, static_cast<int>(Line.size()),
                 Line.data());
    std::abort();
}

// Commands that search; a few per input keep each run quick on the largest boards.
bool Searches(const std::string& Name) {
    return Name == "genmove" || Name == "kgs-genmove_cleanup" || Name == "final_score" ||
           Name == "final_status_list" || Name == "veltane-ownership";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TGtpSettings settings;
    settings.Playouts = 8;
    settings.Seconds = 0;
    settings.MaxNodes = 2000;
    settings.Seed = 5;
    // The first byte picks the random player for some inputs, so both roads are fuzzed.
    settings.Random = Size > 0 && Data[0] % 4 == 0;
    TGtpEngine engine(settings);
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    int searches = 0;
    std::size_t start = 0;
    while (start < input.size() && !engine.QuitRequested()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        if (Searches(CommandName(line)) && ++searches > 3)
            continue;
        const std::string response = engine.Execute(line);
        if (response.empty()) {
            if (!CommandName(line).empty())
                Fault("no answer to a command", line);
        } else {
            if (response[0] != '=' && response[0] != '?')
                Fault("answer without = or ?", line);
            if (response.find("\n\n") != response.size() - 2)
                Fault("answer not ended by one empty line", line);
        }
        const TGtpGame& game = engine.Game();
        if (static_cast<std::size_t>(game.Board().Current) != game.Moves().size())
            Fault("moves and board history differ", line);
    }
    return 0;
}

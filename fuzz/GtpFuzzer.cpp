// Any bytes as a GTP conversation: every line gets a well-formed answer, and the game stays
// one position per move; then the same bytes through the reader with small limits, so that long
// lines and a full queue are fuzzed too.
#include "gtp/UGtp.h"
#include "gtp/UGtpLoop.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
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

// One history step per move, after the handicap stones' step when there are some.
bool MovesMatchHistory(const TGtpGame& Game) {
    const TBoard& board = Game.Board();
    const bool handicap = board.Current > 0 && board.StepAt(1).Action == TAction::Setup;
    return static_cast<std::size_t>(board.Current) == Game.Moves().size() + (handicap ? 1 : 0);
}

// The input through RunGtp: one answer for each line that holds a command (or the start of a
// line over the limit that does), each well formed, until quit.
void ThroughTheReader(const TGtpSettings& Settings, std::string_view Input) {
    TGtpReadLimits limits;
    limits.LineBytes = 64;
    limits.QueuedLines = 3;
    limits.QueuedBytes = 128;
    std::string kept;
    std::size_t expected = 0;
    int searches = 0;
    std::size_t start = 0;
    while (start < Input.size()) {
        std::size_t end = Input.find('\n', start);
        if (end == std::string_view::npos)
            end = Input.size();
        const std::string_view line = Input.substr(start, end - start);
        start = end + 1;
        if (line.size() > limits.LineBytes) {
            expected += !RefusalAnswer(line.substr(0, limits.LineBytes), "").empty();
            kept.append(line).append("\n");
            continue;
        }
        const std::string name = CommandName(line);
        if (Searches(name) && ++searches > 3)
            continue;
        kept.append(line).append("\n");
        expected += !RefusalAnswer(line, "").empty();
        if (name == "quit")
            break;
    }
    TGtpEngine engine(Settings);
    std::istringstream in(kept);
    std::ostringstream out;
    if (RunGtp(engine, in, out, limits) == TGtpEnd::OutOfMemory)
        return;
    const std::string answers = out.str();
    std::size_t answered = 0;
    for (std::size_t at = 0; at < answers.size(); ++answered) {
        const std::size_t end = answers.find("\n\n", at);
        if (end == std::string::npos)
            Fault("answer not ended by an empty line", std::string_view(answers).substr(at));
        if (answers[at] != '=' && answers[at] != '?')
            Fault("answer without = or ?", std::string_view(answers).substr(at, end - at));
        at = end + 2;
    }
    if (answered != expected)
        Fault("not one answer per command", kept);
    if (!MovesMatchHistory(engine.Game()))
        Fault("moves and board history differ", kept);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TGtpSettings settings;
    settings.Playouts = 8;
    settings.Seconds = 0;
    settings.MaxNodes = 2000;
    settings.ScoringPlayouts = 16; // a full scoring search would outlast the fuzzer's timeout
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
        if (!MovesMatchHistory(game))
            Fault("moves and board history differ", line);
    }
    ThroughTheReader(settings, input);
    return 0;
}

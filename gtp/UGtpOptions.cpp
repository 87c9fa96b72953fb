/*
 * Turns the command line into a TGtpOptions and builds the help text. ParseGtpOptions walks the
 * arguments once: a flag is set on the spot, and the text after a valued option goes to ParseWhole
 * or ParseSeconds, which write to the settings only when the whole text is a number in range. The
 * first bad argument ends the walk with Error set, so the settings then hold only what came before
 * it. Nothing is printed here; main acts on Error, Help and ShowVersion.
 */
#include "gtp/UGtpOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {
// Value changes only on success. from_chars skips no blanks and takes no plus sign, nor a minus
// for an unsigned T, so " 4", "+4" and a seed of "-1" are all refused.
template <class T> bool ParseWhole(const std::string& Text, T& Value, T Min, T Max) {
    T value{};
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    // "12x" reads as 12 but stops at the x, before the end of the text, and is refused; a number
    // too large for T comes back as an error, so no wrapped value reaches the range test.
    if (error != std::errc() || end != Text.data() + Text.size() || value < Min || value > Max)
        return false;
    Value = value;
    return true;
}

bool ParseSeconds(const std::string& Text, double& Value) {
    char* end = nullptr;
    const double value = std::strtod(Text.c_str(), &end);
    // strtod on an empty text stops where it began, which is also the text's end, so emptiness
    // needs its own test. It also reads "inf" and "nan", which isfinite turns away, while "1e3" is
    // taken as 1000.
    if (Text.empty() || end != Text.c_str() + Text.size() || !std::isfinite(value) || value < 0 ||
        value > 1e6)
        return false;
    Value = value;
    return true;
}
} // namespace

std::string GtpUsage() {
    std::string text =
        "usage: veltane-gtp [options]\n"
        "Plays go by the Go Text Protocol (version 2) on standard input and output.\n"
        "  --threads N      search threads (default 1)\n"
        "  --playouts N     playouts per move (default: no limit)\n"
        "  --seconds S      seconds per move (default 1, none with --playouts; 0 for\n"
        "                   no limit; with neither limit 10000 playouts)\n"
        "  --seed N         seed of the search's random numbers (default 1)\n"
        "  --level N        strength 1 to 10 (default 10): below 10 a playout budget a move\n"
        "                   in place of --seconds and --playouts, and random moves at 1 to 4\n"
        "  --max-nodes N    tree nodes at most (default ";
    // Read from a default TSearchLimits, so the help follows when that default changes.
    text.append(std::to_string(TSearchLimits{}.MaxNodes));
    text.append(
        ")\n"
        "  --random         random legal moves instead of the search\n"
        "  --ponder         after each move of its own, think on the opponent's time until\n"
        "                   the next command (default off; uses the --threads meanwhile)\n"
        "  --dynamic-komi   the search's komi moves against the side far ahead\n"
        "  --verbose        one line per search on standard error\n"
        "  --help, --version\n"
        "Extensions: veltane-geometry NAME [SIZES] with NAME one of normal, cylinder, torus,\n"
        "moebius, klein (WIDTH [HEIGHT]), diamond (SIZE), octagon (WIDTH CUT), facecube,\n"
        "edgecube (SIZE), sphere; veltane-ownership; veltane-ponder [on|off]. Points of\n"
        "shapes without lattice letters are written #N. Commands are answered in order,\n"
        "each search with its whole budget; quit or the end of the input ends the program\n"
        "after the answers before it, and a \"# interrupt\" line ends the running\n"
        "command's search.\n"
        "A line over 1 MB is answered with an error and skipped.\n");
    return text;
}

TGtpOptions ParseGtpOptions(const std::vector<std::string>& Arguments) {
    TGtpOptions options;
    TGtpSettings& s = options.Settings;
    // Seconds has a default, so its value cannot tell whether the option was typed. The flag is
    // used after the loop, which makes the order of options irrelevant: "--playouts 500" alone
    // ends with no time limit, while adding "--seconds 2" on either side keeps both.
    bool secondsGiven = false;
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& name = Arguments[i];
        if (name == "--help" || name == "-h") {
            // The walk goes on, so a bad argument after this one still sets Error, which main
            // looks at before Help.
            options.Help = true;
            continue;
        }
        if (name == "--version") {
            options.ShowVersion = true;
            continue;
        }
        if (name == "--random") {
            s.Random = true;
            continue;
        }
        if (name == "--ponder") {
            s.Ponder = true;
            continue;
        }
        if (name == "--dynamic-komi") {
            s.DynamicKomi = true;
            continue;
        }
        if (name == "--verbose") {
            s.Log = &std::cerr;
            continue;
        }
        const bool valued = name == "--threads" || name == "--playouts" || name == "--seconds" ||
                            name == "--seed" || name == "--max-nodes" || name == "--level";
        if (!valued) {
            options.Error = "unknown option " + name;
            return options;
        }
        if (i + 1 >= Arguments.size()) {
            options.Error = name + " needs a value";
            return options;
        }
        // The next argument is the value whatever it looks like: "--seed --ponder" fails as a bad
        // seed and does not switch pondering on.
        const std::string& value = Arguments[++i];
        bool read = false;
        // Both ends of each range are allowed. The last branch takes whatever name is left, so a
        // new valued option needs its own branch before it as well as a place in the valued test,
        // or its number would land in MaxNodes.
        if (name == "--threads")
            read = ParseWhole<std::int32_t>(value, s.Threads, 1, 256);
        else if (name == "--playouts")
            read = ParseWhole<std::int64_t>(value, s.Playouts, 0, 1'000'000'000'000);
        else if (name == "--seconds")
            read = secondsGiven = ParseSeconds(value, s.Seconds);
        else if (name == "--level")
            read = ParseWhole<std::int32_t>(value, s.Level, 1, MaxLevel);
        else if (name == "--seed")
            read = ParseWhole<std::uint64_t>(value, s.Seed, 0, UINT64_MAX);
        else
            read = ParseWhole<std::int64_t>(value, s.MaxNodes, 1000, 1'000'000'000);
        if (!read) {
            options.Error = "bad value for " + name + ": " + value;
            return options;
        }
    }
    // A playout budget alone is the whole budget.
    if (s.Playouts > 0 && !secondsGiven)
        s.Seconds = 0;
    return options;
}

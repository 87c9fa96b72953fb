/*
 * Answers Go Text Protocol command lines for one game. Execute wraps Answer, which cleans the
 * line, splits off an optional numeric id and has Dispatch find the handler in CommandTable; the
 * handler's TAnswer is then framed as "=" or "?" text. Handlers share State for the game, Clock
 * for the time and Player for the search, which is created at the first search and dropped with
 * the board's shape. Think runs the searches for moves and scores and leaves an ownership estimate
 * that the scoring commands reuse while the stones stay the same. Ponder is to be called between
 * commands and acts only after a generated move.
 */
#include "gtp/UGtp.h"

#include "flat/URect.h"
#include "shapes/UKinds.h"
#include "game/UGameEnd.h"
#include "game/UHandicap.h"
#include "gtp/UVertex.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace {

// Tabs need no case here, because PreprocessLine has already turned them into spaces and dropped
// the other control characters.
bool IsSpace(char c) {
    return c == ' ' || c == '\n';
}

// The words are views into Text, so the string behind it must outlive them. That is why the
// callers keep the preprocessed line in a local variable instead of passing a temporary.
std::vector<std::string_view> Words(std::string_view Text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < Text.size()) {
        while (i < Text.size() && IsSpace(Text[i]))
            ++i;
        const std::size_t start = i;
        while (i < Text.size() && !IsSpace(Text[i]))
            ++i;
        if (i > start)
            words.push_back(Text.substr(start, i - start));
    }
    return words;
}

bool AllDigits(std::string_view Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A GTP int: digits only. One beyond std::int32_t reads as its largest value, so that a size
// too large is refused as a size, not as a syntax error.
bool ParseInt(std::string_view Text, std::int32_t& Value) {
    if (!AllDigits(Text))
        return false;
    // The digits were checked beforehand, so the only failure left is a number out of range.
    // from_chars leaves Value alone in that case, and without the next step the caller would go on
    // with its old value.
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (error == std::errc::result_out_of_range)
        Value = std::numeric_limits<std::int32_t>::max();
    return true;
}

// An int that may be negative, as controllers send a clock that has run past zero.
bool ParseSignedInt(std::string_view Text, std::int32_t& Value) {
    // A lone "-" leaves an empty remainder, which ParseInt refuses. Negation cannot overflow,
    // since ParseInt yields at most the largest std::int32_t, whose negative also fits.
    const bool negative = !Text.empty() && Text[0] == '-';
    if (!ParseInt(negative ? Text.substr(1) : Text, Value))
        return false;
    if (negative)
        Value = -Value;
    return true;
}

// A plain decimal number: optional sign, digits, an optional fraction.
bool ParseReal(std::string_view Text, double& Value) {
    std::size_t i = (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) ? 1 : 0;
    std::size_t digits = 0;
    for (; i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i])); ++i)
        ++digits;
    if (i < Text.size() && Text[i] == '.')
        for (++i; i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i])); ++i)
            ++digits;
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
    // not. An exponent such as "1e5" stops the scan early and is refused, and so are the words
    // strtod would take for infinity or not-a-number.
    if (digits == 0 || i != Text.size() || Text.size() > 40)
        return false;
    Value = std::strtod(std::string(Text).c_str(), nullptr);
    return std::isfinite(Value);
}

// Case does not matter. Colour is written only on success, and Analyze relies on this to keep its
// default when the first argument is not a colour.
bool ParseColour(std::string_view Text, TStone& Colour) {
    std::string lower(Text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "b" || lower == "black")
        Colour = TStone::Black;
    else if (lower == "w" || lower == "white")
        Colour = TStone::White;
    else
        return false;
    return true;
}

// Index into the arrays kept for each player, Clock's and KomiShifts: 0 for Black, 1 for White.
std::size_t Side(TStone Colour) {
    return Colour == TStone::White ? 1 : 0;
}

char StoneLetter(TStone Stone) {
    return Stone == TStone::Black ? 'X' : Stone == TStone::White ? 'O' : '.';
}

// Whether the "#" that begins Rest, after the cleaned text Before, writes the vertex of a play
// command ("play b #12"); anywhere else it begins a comment.
bool BeginsVertexArgument(std::string_view Before, std::string_view Rest) {
    if (Rest.size() < 2 || !std::isdigit(static_cast<unsigned char>(Rest[1])) ||
        (!Before.empty() && !IsSpace(Before.back())))
        return false;
    const std::vector<std::string_view> words = Words(Before);
    // A leading number is the command's id and is skipped. For "7 play b #12" the text before the
    // "#" has the words 7, play and b, so first is 1 and the count is the 3 wanted; a "#" after a
    // finished vertex finds one word more and begins a comment.
    const std::size_t first = !words.empty() && AllDigits(words[0]) ? 1 : 0;
    return words.size() == first + 2 && words[first] == "play";
}

std::string Fixed(double Value, int Decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
    return text;
}
} // namespace

// Cleans a line before it is split: comments are cut off, tabs become spaces and other control
// characters, a carriage return among them, vanish. The text built so far is what decides whether
// a "#" is a vertex, so the line has to be handled from left to right.
std::string PreprocessLine(std::string_view Line) {
    std::string text;
    for (std::size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        if (c == '#' && !BeginsVertexArgument(text, Line.substr(i)))
            break;
        // The cast to unsigned char keeps bytes above 127, which would be negative where char is
        // signed and would be dropped with the control characters.
        if (c == '\t')
            text += ' ';
        else if (c == '\n' || (static_cast<unsigned char>(c) >= 32 && c != 127))
            text += c;
    }
    return text;
}

// Gives the command's name without running it, past any id; empty for a blank line, a comment or
// an id alone. The result is a copy, because the words point into a local string.
std::string CommandName(std::string_view Line) {
    const std::string text = PreprocessLine(Line);
    const std::vector<std::string_view> words = Words(text);
    std::size_t first = !words.empty() && AllDigits(words[0]) ? 1 : 0;
    return first < words.size() ? std::string(words[first]) : std::string();
}

// Builds a failure answer for a line that is not to be run, or not to be finished, with the same
// id that Answer would use: "12 genmove b" gives "?12 " and the message. A line without words gets
// no answer at all, just as in Answer.
std::string RefusalAnswer(std::string_view Line, std::string_view Message) {
    const std::string text = PreprocessLine(Line);
    const std::vector<std::string_view> words = Words(text);
    if (words.empty())
        return "";
    const std::string_view id = AllDigits(words[0]) ? words[0] : std::string_view();
    return std::string("?").append(id).append(" ").append(Message).append("\n\n");
}

TGtpEngine::TGtpEngine(const TGtpSettings& Settings) : Settings(Settings), Random(Settings.Seed) {
    NewBoard(KindNormal, TBoardSize{19, 19, 6, 5});
}

TGtpEngine::~TGtpEngine() = default;

std::string TGtpEngine::Execute(std::string_view Line) {
    // Cleared before each command, so that only a move generated by the latest line can start
    // pondering. Ponder relies on this: after any other command the last move may be gone or be
    // someone else's.
    PonderDue = false;
    try {
        return Answer(Line);
    } catch (const std::bad_alloc&) {
        // Whatever the command changed may be half done: the conversation ends here.
        MemoryRanOut = true;
        Quit = true;
        return RefusalAnswer(Line, "out of memory");
    }
}

std::string TGtpEngine::Answer(std::string_view Line) {
    const std::string text = PreprocessLine(Line);
    const std::vector<std::string_view> words = Words(text);
    if (words.empty())
        return "";
    std::string id;
    std::size_t first = 0;
    if (AllDigits(words[0])) {
        id = std::string(words[0]);
        first = 1;
    }
    // Analyze writes its own "=" line while it is still running and takes the id for it from here.
    Id = id;
    TAnswer answer;
    // An id with nothing after it is still answered, as a failure carrying that id.
    if (first >= words.size())
        answer = {false, "missing command"};
    else
        answer = Dispatch(
            words[first],
            TArguments(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end()));
    // The handler has already sent the "=" line and its text through Output. What remains is the
    // empty line that ends a response.
    if (answer.Written)
        return "\n";
    // An answer that starts with a line end, such as a board drawing, follows the id directly;
    // other text is set off by a space. So id 3 with the text "pass" gives "=3 pass", and with no
    // text just "=3".
    std::string response = (answer.Success ? "=" : "?") + id;
    if (!answer.Text.empty())
        response += (answer.Text.front() == '\n' ? "" : " ") + answer.Text;
    return response + "\n\n";
}

// Every command, in the order list_commands gives them. Commands that take no arguments refuse
// any.
struct TGtpEngine::TCommand {
    const char* Name;
    bool TakesArguments;
    TAnswer (TGtpEngine::*Run)(const TArguments&);
};

// The one list behind Dispatch, known_command, list_commands and Commands, so a new row is all it
// takes to make a command known everywhere. The array's size has to be raised with it: rows left
// unfilled would have a null name, which the comparisons with Name cannot take.
const std::array<TGtpEngine::TCommand, 29> TGtpEngine::CommandTable = {{
    {"protocol_version", false, &TGtpEngine::ProtocolVersion},
    {"name", false, &TGtpEngine::Name},
    {"version", false, &TGtpEngine::Version},
    {"known_command", true, &TGtpEngine::KnownCommand},
    {"list_commands", false, &TGtpEngine::ListCommands},
    // quit never fails (GTP version 2): it ignores arguments, as GNU Go does.
    {"quit", true, &TGtpEngine::QuitCommand},
    {"boardsize", true, &TGtpEngine::BoardSize},
    {"clear_board", false, &TGtpEngine::ClearBoard},
    {"komi", true, &TGtpEngine::SetKomi},
    {"play", true, &TGtpEngine::PlayCommand},
    {"genmove", true, &TGtpEngine::GenMove},
    {"undo", false, &TGtpEngine::UndoCommand},
    {"final_score", false, &TGtpEngine::FinalScore},
    {"final_status_list", true, &TGtpEngine::FinalStatusList},
    {"showboard", false, &TGtpEngine::ShowBoard},
    {"time_settings", true, &TGtpEngine::TimeSettings},
    {"time_left", true, &TGtpEngine::TimeLeft},
    {"kgs-time_settings", true, &TGtpEngine::KgsTimeSettings},
    {"fixed_handicap", true, &TGtpEngine::FixedHandicap},
    {"place_free_handicap", true, &TGtpEngine::PlaceFreeHandicap},
    {"set_free_handicap", true, &TGtpEngine::SetFreeHandicap},
    {"kgs-genmove_cleanup", true, &TGtpEngine::GenMoveCleanup},
    {"veltane-geometry", true, &TGtpEngine::Geometry},
    {"veltane-ownership", false, &TGtpEngine::ShowOwnership},
    {"veltane-rules", true, &TGtpEngine::Rules},
    {"veltane-ponder", true, &TGtpEngine::PonderCommand},
    {"gogui-interrupt", false, &TGtpEngine::GoguiInterrupt},
    {"lz-analyze", true, &TGtpEngine::LzAnalyze},
    {"kata-analyze", true, &TGtpEngine::KataAnalyze},
}};

std::vector<std::string> TGtpEngine::Commands() {
    std::vector<std::string> names;
    for (const TCommand& command : CommandTable)
        names.emplace_back(command.Name);
    return names;
}

// Names must match exactly, upper and lower case included. Arguments given to a command that takes
// none are refused here, before the handler runs, so those handlers ignore their parameter.
TGtpEngine::TAnswer TGtpEngine::Dispatch(std::string_view Name, const TArguments& Arguments) {
    for (const TCommand& command : CommandTable)
        if (Name == command.Name) {
            if (!command.TakesArguments && !Arguments.empty())
                return {false, "syntax error"};
            return (this->*command.Run)(Arguments);
        }
    return {false, "unknown command"};
}

TGtpEngine::TAnswer TGtpEngine::ProtocolVersion(const TArguments&) {
    return {true, "2"};
}

TGtpEngine::TAnswer TGtpEngine::Name(const TArguments&) {
    return {true, "Veltane"};
}

TGtpEngine::TAnswer TGtpEngine::Version(const TArguments&) {
    return {true, Settings.Version};
}

TGtpEngine::TAnswer TGtpEngine::KnownCommand(const TArguments& Arguments) {
    if (Arguments.size() != 1)
        return {false, "syntax error"};
    const bool known = std::any_of(CommandTable.begin(), CommandTable.end(),
                                   [&](const TCommand& c) { return Arguments[0] == c.Name; });
    return {true, known ? "true" : "false"};
}

TGtpEngine::TAnswer TGtpEngine::ListCommands(const TArguments&) {
    std::string list;
    for (const TCommand& command : CommandTable)
        list.append(list.empty() ? "" : "\n").append(command.Name);
    return {true, list};
}

TGtpEngine::TAnswer TGtpEngine::QuitCommand(const TArguments&) {
    // Stop is the flag that Think hands to its search and that Analyze polls, so setting it ends a
    // search as well as the conversation.
    Quit = true;
    Stop = true;
    return {};
}

// Says that a "# interrupt" line ends a running command; the conversation's reader does it.
TGtpEngine::TAnswer TGtpEngine::GoguiInterrupt(const TArguments&) {
    return {};
}

// "veltane-ponder" says whether the engine thinks on the opponent's time; "on" or "off" sets it.
TGtpEngine::TAnswer TGtpEngine::PonderCommand(const TArguments& Arguments) {
    if (Arguments.empty())
        return {true, Settings.Ponder ? "on" : "off"};
    if (Arguments.size() != 1 || (Arguments[0] != "on" && Arguments[0] != "off"))
        return {false, "syntax error"};
    Settings.Ponder = Arguments[0] == "on";
    return {};
}

void TGtpEngine::Ponder() {
    // A line already waiting is answered at once: the next move goes on from the move's tree.
    if (!std::exchange(PonderDue, false) || !Settings.Ponder || Settings.Random || !Player ||
        LinesWaiting || GameEnded(State.Board()))
        return;
    const TBoard& board = State.Board();
    const std::vector<TMove> moves = State.Moves();
    const TStone colour = Opponent(moves.back().Colour);
    // The search takes the side of the opponent, who is to move now. KomiShift is not touched here
    // and stays as the engine's own last search left it.
    Player->SetPosition(PositionFor(colour));
    // The komi and the count of the next move's search, which goes on from this tree only
    // when they are the same.
    Player->Komi = MoveKomi();
    // The komi's shift follows the searches of the engine's own moves alone.
    Player->Options.DynamicKomi = false;
    Player->Count = State.Count;
    Player->Captives = board.Position().Captives;
    TSearchLimits limits;
    limits.Threads = Settings.Threads;
    limits.Playouts = 1'000'000'000; // within the tree's 31-bit counts; a line ends it first
    limits.MaxNodes = Settings.MaxNodes;
    limits.Seed = Settings.Seed + 0x9E3779B97F4A7C15ULL * (moves.size() + 1);
    try {
        // LinesWaiting serves as the stop flag, so the arrival of the next command ends the
        // search. The result is only logged; what the call leaves behind is the tree inside
        // Player.
        const TSearchResult result = Player->Search(limits, &LinesWaiting);
        if (Settings.Log)
            *Settings.Log << "ponder " << moves.size() + 1 << " playouts " << result.Playouts
                          << " nodes " << result.Nodes << " reused " << result.Reused
                          << " expects " << VertexName(board, result.Move) << std::endl;
    } catch (const std::bad_alloc&) {
        // Nothing was asked: the next move's search starts afresh.
    }
}

TGtpEngine::TAnswer TGtpEngine::LzAnalyze(const TArguments& Arguments) {
    return Analyze(Arguments, false);
}

TGtpEngine::TAnswer TGtpEngine::KataAnalyze(const TArguments& Arguments) {
    return Analyze(Arguments, true);
}

// Searches the current position without a limit in time and reports the candidate moves at
// intervals, until Stop is set or another line is waiting. Nothing is played. With Kata the win
// rate is a fraction and the score is added; without it the win rate is a whole number of
// ten-thousandths, so 0.5432 is written as 5432.
TGtpEngine::TAnswer TGtpEngine::Analyze(const TArguments& Arguments, bool Kata) {
    // [colour] [interval] then keywords: interval N, maxmoves N, minmoves N. The interval is
    // in hundredths of a second, as the GUIs send it, and kept within reason.
    const TBoard& board = State.Board();
    // The side to move is the default, or Black when the position names none. A colour among the
    // arguments replaces it.
    TStone colour = board.Position().ToMove == TStone::Empty ? TStone::Black
                                                             : board.Position().ToMove;
    std::int32_t interval = 100, most = MaxPoints + 1, ignored = 0;
    std::size_t next = 0;
    if (next < Arguments.size() && ParseColour(Arguments[next], colour))
        ++next;
    // A bare number in this place is the interval, so "b 50" and "b interval 50" mean the same.
    if (next < Arguments.size() && ParseInt(Arguments[next], interval))
        ++next;
    // Keywords come in pairs with a number. The value of minmoves is read so that the command is
    // accepted, and then left unused.
    for (; next < Arguments.size(); next += 2) {
        std::int32_t* field = Arguments[next] == "interval"   ? &interval
                              : Arguments[next] == "maxmoves" ? &most
                              : Arguments[next] == "minmoves" ? &ignored
                                                              : nullptr;
        if (field == nullptr || next + 1 >= Arguments.size() ||
            !ParseInt(Arguments[next + 1], *field))
            return {false, "syntax error"};
    }
    if (Settings.Random)
        return {false, "no analysis in random mode"};
    // Held between 0.05 and 60 seconds: an interval of 50 gives 0.5, while 0 becomes 0.05. A
    // number too large for the type has been read as the largest value and ends at 60.
    const double every = std::clamp(interval, 5, 6000) / 100.0;

    if (!Player)
        Player = std::make_unique<TPlayer>(board);
    Player->SetPosition(PositionFor(colour));
    // The game's komi alone, with no shift and no handicap allowance, so the figures shown refer
    // to the game as it will be counted.
    Player->Komi = State.Komi;
    Player->KomiShift = 0;
    Player->Options.DynamicKomi = false;
    TSearchLimits limits;
    limits.Threads = Settings.Threads;
    limits.Playouts = 1'000'000'000; // within the tree's 31-bit counts; a line ends it first
    limits.MaxNodes = Settings.MaxNodes;
    limits.Seed = Settings.Seed;
    // Progress is asked for far more often than lines are written, because the callback is also
    // where Stop and LinesWaiting are noticed.
    limits.ProgressSeconds = 0.01;

    std::string text; // without Output, the lines after the "=" line, each after a line end
    if (Output)
        Output("=" + Id + "\n");
    // Turns the sign of the score lead when White is analysed. The win rate is printed as the
    // search gives it.
    const double side = colour == TStone::Black ? 1 : -1;
    // The search watches a single flag, but two conditions end the analysis, so the callback folds
    // both into this one.
    std::atomic<bool> halt = false;
    double written = 0;
    Player->Search(limits, &halt, [&](const TSearchProgress& Progress) {
        if (Stop || LinesWaiting) {
            halt = true;
            return;
        }
        // The first line, too, waits a full interval, since written starts at 0. A report without
        // candidates does not use up the interval: written stays as it was, and the next report is
        // tried at once.
        if (Progress.Seconds - written < every || Progress.Candidates.empty())
            return;
        written = Progress.Seconds;
        std::string line;
        for (std::size_t k = 0;
             k < Progress.Candidates.size() && k < static_cast<std::size_t>(most); ++k) {
            const TCandidate& c = Progress.Candidates[k];
            // Candidates without visits are left out but still count towards maxmoves and keep
            // their place in the order, so the order numbers can have gaps.
            if (c.Visits == 0)
                continue;
            const auto words = [&](std::initializer_list<std::string> Words) {
                for (const std::string& word : Words) {
                    if (!line.empty())
                        line += ' ';
                    line += word;
                }
            };
            words({"info", "move", VertexName(board, c.Move), "visits", std::to_string(c.Visits),
                   "winrate"});
            if (Kata)
                words({Fixed(c.WinRate, 6), "scoreMean", Fixed(side * Progress.ScoreLead, 2),
                       "scoreLead", Fixed(side * Progress.ScoreLead, 2)});
            else
                words({std::to_string(std::lround(c.WinRate * 10000))});
            words({"order", std::to_string(k), "pv"});
            for (const std::int32_t move : c.Line)
                words({VertexName(board, move)});
        }
        if (line.empty())
            return;
        // All the candidates of one report share a line. Without Output the lines are gathered,
        // each led by a line end, so that Answer puts the first one below the "=" line.
        if (Output)
            Output(line + "\n");
        else
            text += "\n" + line;
    });
    return {true, text, Output != nullptr};
}

// The shape of the board stays the same, so Player is kept. The komi shifts belonged to the old
// game and start again from nothing.
TGtpEngine::TAnswer TGtpEngine::ClearBoard(const TArguments&) {
    State.Clear();
    KomiShifts = {};
    return {};
}

TGtpEngine::TAnswer TGtpEngine::UndoCommand(const TArguments&) {
    if (!State.Undo())
        return {false, "cannot undo"};
    return {};
}

// Player was built for the old board and has to go with it; Think and Analyze make a new one when
// they need it. Empty OwnershipStones mean that no estimate is held, so dropping both together
// ensures that a held estimate always comes with a Player.
void TGtpEngine::NewBoard(TKind Kind, const TBoardSize& Size) {
    State.SetGeometry(Kind, Size);
    Player.reset();
    KomiShifts = {};
    OwnershipStones.clear();
}

// The position's colours are stored in a container that may be longer than the board; only the
// first PointCount entries belong to it.
std::vector<TStone> TGtpEngine::Stones() const {
    const TBoard& board = State.Board();
    return {board.Position().Colours.begin(), board.Position().Colours.begin() + board.PointCount};
}

TGtpEngine::TAnswer TGtpEngine::BoardSize(const TArguments& Arguments) {
    std::int32_t size = 0;
    if (Arguments.size() != 1 || !ParseInt(Arguments[0], size))
        return {false, "syntax error"};
    // The upper limit is the longest side whose columns can be lettered. A number too large for
    // the type arrives as the largest value and is refused here as well.
    if (size < 2 || size > MaxLetterSide)
        return {false, "unacceptable size"};
    NewBoard(KindNormal, TBoardSize{size, size, 6, 5});
    return {};
}

// Without arguments, names the shape and the numbers it uses. With them, sets a new board, but
// only after the name, the numbers and the size have all passed, so a refused command leaves the
// game as it was.
TGtpEngine::TAnswer TGtpEngine::Geometry(const TArguments& Arguments) {
    if (Arguments.empty()) {
        const TGeometry& g = GeometryOf(State.Kind);
        std::string text = g.Name;
        const auto field = [&](bool Shown, std::int32_t Value) {
            if (Shown)
                text.append(" ").append(std::to_string(Value));
        };
        field(g.Width, State.Size.Width);
        field(g.Height, State.Size.Height);
        field(g.Size, State.Size.Size);
        field(g.Cut, State.Size.Cut);
        return {true, text};
    }
    TKind kind;
    if (!KindOfName(Arguments[0], kind))
        return {false, "unknown geometry"};
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 1; i < Arguments.size(); ++i) {
        std::int32_t value = 0;
        if (!ParseInt(Arguments[i], value))
            return {false, "syntax error"};
        numbers.push_back(value);
    }
    // The arguments are the fields the shape shows, in their order; a missing height repeats
    // the width.
    const TGeometry& g = GeometryOf(kind);
    TBoardSize size;
    std::size_t next = 0;
    // Takes the next number, or 0 when none is left, so that a number missing from the command
    // reaches ValidSize as 0 rather than as the field's default.
    const auto take = [&](std::int32_t& Field) {
        if (next < numbers.size())
            Field = numbers[next++];
        else
            Field = 0;
    };
    if (g.Width)
        take(size.Width);
    // For a shape that shows both sides, the single number 13 gives 13 by 13, and 13 9 gives 13 by
    // 9. The repeat happens only when the numbers have run out: with more to come, the second one
    // is always the height.
    if (g.Height) {
        size.Height = size.Width;
        if (next < numbers.size())
            take(size.Height);
    }
    if (g.Size)
        take(size.Size);
    if (g.Cut)
        take(size.Cut);
    // Numbers left over mean that more were given than the shape has fields.
    if (next != numbers.size())
        return {false, "syntax error"};
    if (!ValidSize(kind, size))
        return {false, "unacceptable size"};
    NewBoard(kind, size);
    return {};
}

TGtpEngine::TAnswer TGtpEngine::SetKomi(const TArguments& Arguments) {
    double komi = 0;
    if (Arguments.size() != 1 || !ParseReal(Arguments[0], komi))
        return {false, "syntax error"};
    if (!ValidKomi(komi))
        return {false, "komi must be a multiple of 0.5 from -100 to 100"};
    State.Komi = komi;
    // The estimate was searched under the old komi, so it is discarded although the stones have
    // not changed.
    OwnershipStones.clear();
    return {};
}

TGtpEngine::TAnswer TGtpEngine::PlayCommand(const TArguments& Arguments) {
    TStone colour;
    if (Arguments.size() != 2 || !ParseColour(Arguments[0], colour))
        return {false, "syntax error"};
    std::int32_t point = 0;
    if (!ParseVertex(State.Board(), Arguments[1], point))
        return {false, "invalid vertex"};
    // Asked before the move is tried, so that a full history is reported as such and not as an
    // illegal move.
    if (!State.HasRoom(point))
        return {false, "history full"};
    if (!State.Play(colour, point))
        return {false, "illegal move"};
    return {};
}

// Seconds to spend on one move. With StonesLeft above 0, Left is a period shared by that many
// stones; otherwise it is main time. For example, 600 seconds left with 289 of 361 points empty:
// 599 usable over 144 moves is about 4.16, and a board one fifth full raises it to about 6.24.
double ClockSeconds(double Left, std::int32_t StonesLeft, double ByoYomiMove, std::int32_t Empty,
                    std::int32_t Points, double Most) {
    // Holds back one second, or a tenth of the time when less than ten seconds are left: 4 seconds
    // keep 0.4. The inner max stops a negative clock from adding time.
    const double usable = Left - std::min(1.0, 0.1 * std::max(0.0, Left));
    double share;
    if (StonesLeft > 0) {
        share = usable / StonesLeft;
    } else {
        // Spread the time over the moves a game of this size has left, more of it while the
        // board is a tenth to half full, where the game is mostly decided.
        share = usable / std::max(10, Empty / 2);
        const double filled = Points > 0 ? 1.0 - static_cast<double>(Empty) / Points : 0;
        if (filled >= 0.1 && filled <= 0.5)
            share *= 1.5;
        // Main time before byo-yomi need not last the game: a period carries each move after.
        if (ByoYomiMove > 0)
            share = std::max(share, 0.9 * ByoYomiMove);
    }
    // The floor is applied last, so the result is positive even with no time left, and it wins
    // over a smaller Most.
    return std::max(0.05, std::min(Most, share));
}

// The time setting is the most a move may take; the clock can only shorten it, down to the floor
// in ClockSeconds. Until TimeLeft has reported this side's clock, or when the setting is not above
// 0, the setting is returned as it is.
double TGtpEngine::MoveSeconds(TStone Colour) const {
    const double seconds = Settings.Seconds;
    const std::size_t side = Side(Colour);
    if (!Clock.Known[side] || seconds <= 0)
        return seconds;
    std::int32_t empty = 0;
    for (std::int32_t p = 0; p < State.Board().PointCount; ++p)
        empty += State.Board().Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty;
    // Byo-yomi time for one move: 300 seconds for 25 stones give 12. Without stones it is 0, which
    // avoids the division and tells ClockSeconds that no period follows.
    const double byoYomiMove =
        Clock.ByoYomiStones > 0 ? Clock.ByoYomiTime / Clock.ByoYomiStones : 0;
    return ClockSeconds(Clock.Left[side], Clock.StonesLeft[side], byoYomiMove, empty,
                        State.Board().PointCount, seconds);
}

// Collects what a search needs to know about the game beyond the stones: the position Colour may
// not bring back, whether the opponent has just passed and, under superko, the points refused.
// Think, Ponder and Analyze all build their positions here, so they search under the same
// restrictions.
TSearchPosition TGtpEngine::PositionFor(TStone Colour) const {
    const TBoard& board = State.Board();
    TSearchPosition position;
    position.Colours = Stones();
    position.ToMove = Colour;
    // A null result means that nothing is forbidden to this colour, and Previous stays empty.
    if (const TPosition* forbidden = board.Forbidden({Colour, NoPoint, true}))
        position.Previous.assign(forbidden->Colours.begin(),
                                 forbidden->Colours.begin() + board.PointCount);
    const std::vector<TMove> moves = State.Moves();
    // A pass counts only when the other colour made it; a pass by Colour itself, followed by
    // another turn of the same colour, does not.
    position.OpponentPassed =
        !moves.empty() && moves.back().Point == NoPoint && moves.back().Colour != Colour;
    if (board.Repetition == TRepetitionRule::Superko)
        position.Refused = SuperkoRefusals(board, Colour);
    return position;
}

// Think and Ponder both take a move's komi from here. If the two differed, the next move could not
// go on from the tree that pondering has grown.
double TGtpEngine::MoveKomi() const {
    return State.Komi + HandicapKomi(State.Board());
}

// Runs one search on the current position and keeps its ownership estimate; it plays nothing.
// AtLeast above 0 asks for a scoring search, with at least that many playouts and no time limit;
// otherwise it is a move's search under the clock and the level. GoesOn says whether the tree of
// an earlier search may be reused.
TSearchResult TGtpEngine::Think(TStone Colour, std::int64_t AtLeast, bool GoesOn) {
    const TBoard& board = State.Board();
    if (!Player)
        Player = std::make_unique<TPlayer>(board);
    const TSearchPosition position = PositionFor(Colour);
    const std::vector<TStone>& colours = position.Colours;
    const std::vector<TMove> moves = State.Moves();
    Player->SetPosition(position);
    // A move's search in a handicap game plays against the handicap's worth as well; the
    // score's search counts the game's komi alone.
    Player->Komi = AtLeast > 0 ? State.Komi : MoveKomi();
    const std::size_t side = Side(Colour);
    Player->Options.DynamicKomi = Settings.DynamicKomi && AtLeast <= 0;
    // Each colour has a shift of its own, taken up from that colour's last move search and stored
    // again after this one. A scoring search starts from 0 and leaves the stored shifts alone.
    Player->KomiShift = AtLeast > 0 ? 0 : KomiShifts[side];
    Player->Count = State.Count;
    // A win rate of 0 as the line keeps the search from resigning where MayResign does not allow
    // it.
    Player->ResignWinRate = MayResign(board, Colour) ? ResignLine : 0;
    Player->Captives = board.Position().Captives;
    TSearchLimits limits;
    limits.Threads = Settings.Threads;
    limits.Playouts = Settings.Playouts;
    limits.Seconds = MoveSeconds(Colour);
    // The scoring search passes over the level too, so a weak setting for play does not weaken the
    // judgement of dead stones.
    if (AtLeast > 0) {
        limits.Playouts = std::max(limits.Playouts, AtLeast);
        limits.Seconds = 0;
    } else if (Settings.Level < MaxLevel) {
        limits = AtLevel(Settings.Level, limits);
        // AtLevel returns a new set of limits, so the time worked out from a known clock has to be
        // put back after it.
        if (Clock.Known[Side(Colour)])
            limits.Seconds = MoveSeconds(Colour); // within the clock all the same
    }
    limits.MaxNodes = Settings.MaxNodes;
    // Taken before the search, which may change the shift, so the log shows the komi that this
    // search started with.
    const double komi = Player->Komi + Player->KomiShift;
    // A different stream for every move, the same for the same game and seed.
    limits.Seed = Settings.Seed + 0x9E3779B97F4A7C15ULL * (moves.size() + 1);
    Player->Options.ReuseTree = GoesOn;
    TSearchResult result = Player->Search(limits, &Stop);
    // Put back at once, because Ponder and Analyze do not set the option themselves.
    Player->Options.ReuseTree = true;
    if (AtLeast <= 0)
        KomiShifts[side] = Player->KomiShift;
    LastOwnership = result.Ownership;
    // A search stopped before its first playout may have no estimate: count every point open.
    LastOwnership.resize(colours.size(), 0.0f);
    // The stones as they were searched, before any move is played. After a genmove that places a
    // stone they no longer match the board, so Ownership searches again; after a pass they still
    // do.
    OwnershipStones = colours;
    OwnershipScoring = AtLeast > 0;
    if (Settings.Log)
        *Settings.Log << "move " << moves.size() + 1 << " " << VertexName(board, result.Move)
                      << " win " << Fixed(result.WinRate, 3) << " playouts " << result.Playouts
                      << " nodes " << result.Nodes << " reused " << result.Reused << " komi " << komi
                      << std::endl;
    return result;
}

// Finds a move towards capturing dead enemy stones: the first legal empty point next to one of
// them. NoPoint, a pass, means that there is none. Player judges the position it searched last, so
// Think must have run on this same position just before.
std::int32_t TGtpEngine::CleanupMove(TStone Colour, const std::vector<float>& Owned) {
    const TBoard& board = State.Board();
    const TPosition& position = board.Position();
    // The player's own judgement of the position it has just searched.
    for (const std::int32_t p : Player->DeadStones(Owned)) {
        if (position.Colours[static_cast<std::size_t>(p)] != Opponent(Colour))
            continue;
        const TBoardPoint& point = board.Points[static_cast<std::size_t>(p)];
        for (std::int32_t k = 0; k < point.NeighbourCount; ++k) {
            const std::int32_t n = point.Neighbours[static_cast<std::size_t>(k)];
            if (position.Colours[static_cast<std::size_t>(n)] == TStone::Empty &&
                State.IsLegal(Colour, n))
                return n;
        }
    }
    return NoPoint;
}

TGtpEngine::TAnswer TGtpEngine::GenMove(const TArguments& Arguments) {
    return Generate(Arguments, false);
}

TGtpEngine::TAnswer TGtpEngine::GenMoveCleanup(const TArguments& Arguments) {
    return Generate(Arguments, true);
}

// Chooses a move for the colour, plays it and names it. A resignation is only announced and leaves
// the game as it is. Pondering is allowed only at the very end, so after a resignation, a forced
// pass or a random move the engine does not think on.
TGtpEngine::TAnswer TGtpEngine::Generate(const TArguments& Arguments, bool Cleanup) {
    TStone colour;
    if (Arguments.size() != 1 || !ParseColour(Arguments[0], colour))
        return {false, "syntax error"};
    if (!State.HasRoom(NoPoint))
        return {false, "history full"};
    std::int32_t move = NoPoint;
    // Once the game has reached its longest length the engine passes without a search, so two
    // engines facing each other come to an end.
    if (static_cast<std::int32_t>(State.Moves().size()) >= State.MoveCap()) {
        State.Play(colour, NoPoint);
        return {true, "pass"};
    }
    if (Settings.Random) {
        // PlayRandomMove puts the move on the board itself, so this branch returns before the call
        // to Play below.
        move = State.PlayRandomMove(colour, Random);
        return {true, VertexName(State.Board(), move)};
    }
    const TSearchResult result = Think(colour, 0, true);
    move = result.Move;
    // Cleanup never gives up and never passes while dead enemy stones are on the board.
    if (Cleanup && (move == ResignMove || move == NoPoint))
        move = CleanupMove(colour, LastOwnership);
    if (move == ResignMove)
        return {true, "resign"};
    // The search works on its own copy of the position, so the game's rules have the last word. A
    // move they refuse is reported as a failure and not passed off as played.
    if (!State.Play(colour, move))
        return {false, "player chose the illegal move " + VertexName(State.Board(), move)};
    PonderDue = true;
    return {true, VertexName(State.Board(), move)};
}

// Returns the estimate held, or searches for a new one, which can take as long as a move. An
// estimate is reused only for the same stones. One from a scoring search also serves requests
// without a minimum, but one from a move's search does not serve scoring.
const std::vector<float>& TGtpEngine::Ownership(std::int64_t AtLeast) {
    if (OwnershipStones.empty() || OwnershipStones != Stones() ||
        (AtLeast > 0 && !OwnershipScoring)) {
        const std::vector<TMove> moves = State.Moves();
        // The turn goes to the opponent of whoever moved last, or to Black before the first move.
        const TStone toMove = moves.empty() ? TStone::Black : Opponent(moves.back().Colour);
        Think(toMove, AtLeast, false);
    }
    return LastOwnership;
}

// One flag for each point of the board. In random mode no search exists to judge by, so every
// stone counts as alive. Otherwise Ownership has to come before DeadStones, since its first search
// is what creates Player.
std::vector<bool> TGtpEngine::DeadFlags() {
    std::vector<bool> dead(static_cast<std::size_t>(State.Board().PointCount), false);
    if (Settings.Random)
        return dead;
    // Dead stones are judged on a search of their own, long enough to settle them.
    const std::vector<float>& owned = Ownership(Settings.ScoringPlayouts);
    for (const std::int32_t p : Player->DeadStones(owned))
        dead[static_cast<std::size_t>(p)] = true;
    return dead;
}

TGtpEngine::TAnswer TGtpEngine::FinalScore(const TArguments&) {
    return {true, ScoreText(State.Score(DeadFlags()))};
}

TGtpEngine::TAnswer TGtpEngine::FinalStatusList(const TArguments& Arguments) {
    if (Arguments.size() != 1)
        return {false, "syntax error"};
    const std::string_view status = Arguments[0];
    if (status != "dead" && status != "alive" && status != "seki")
        return {false, "syntax error"};
    std::string list;
    // Stones in seki are not told apart: the list is always empty, and such stones appear under
    // alive or dead like the others. Answering here also spares the search.
    if (status == "seki")
        return {true, list};
    const std::vector<bool> dead = DeadFlags();
    const TBoard& board = State.Board();
    for (std::int32_t p = 0; p < board.PointCount; ++p) {
        const bool stone = board.Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty;
        // One comparison serves both lists: for "dead" it keeps the stones flagged dead, for
        // "alive" those not flagged. Empty points belong to neither.
        if (stone && dead[static_cast<std::size_t>(p)] == (status == "dead"))
            list.append(list.empty() ? "" : " ").append(VertexName(board, p));
    }
    return {true, list};
}

TGtpEngine::TAnswer TGtpEngine::ShowBoard(const TArguments&) {
    const TBoard& board = State.Board();
    const TPosition& position = board.Position();
    // The text starts with a line end in both layouts, so Answer puts the first row below the "="
    // line and the columns stay aligned.
    std::string text;
    if (const TRect* rect = LatticeOf(board); rect && HasLatticeVertices(board)) {
        std::string letters = "  ";
        for (std::int32_t c = 1; c <= rect->Columns; ++c)
            letters += std::string(" ") + ColumnLetter(c);
        text += "\n" + letters;
        // Rows are numbered from the bottom but stored from the top, hence Rows - n + 1: on 19
        // rows, row 19 is printed first and is stored row 1.
        for (std::int32_t n = rect->Rows; n >= 1; --n) {
            const std::string number = std::string(n < 10 ? " " : "").append(std::to_string(n));
            text += "\n" + number;
            for (std::int32_t c = 1; c <= rect->Columns; ++c)
                text += std::string(" ") + StoneLetter(position.Colours[static_cast<std::size_t>(
                                               rect->PointIndex(c, rect->Rows - n + 1))]);
            text += " " + number;
        }
        text += "\n" + letters;
    } else {
        // Shapes without lattice letters: ten points to a line, led by the first one's number.
        for (std::int32_t p = 0; p < board.PointCount; ++p) {
            if (p % 10 == 0)
                text += "\n#" + std::to_string(p) + ":";
            text += std::string(" ") + StoneLetter(position.Colours[static_cast<std::size_t>(p)]);
        }
    }
    text += "\nstones taken: black " + std::to_string(position.Captives[TStone::Black]) +
            ", white " + std::to_string(position.Captives[TStone::White]);
    return {true, text};
}

TGtpEngine::TAnswer TGtpEngine::TimeSettings(const TArguments& Arguments) {
    std::int32_t main = 0, byoYomi = 0, stones = 0;
    if (Arguments.size() != 3 || !ParseInt(Arguments[0], main) ||
        !ParseInt(Arguments[1], byoYomi) || !ParseInt(Arguments[2], stones))
        return {false, "syntax error"};
    // Everything is checked before Clock is touched, so a refused command keeps the old settings.
    // Numbers too large for the type were read as the largest value and fail here.
    if (main > MaxMainSeconds || byoYomi > MaxMainSeconds || stones > MaxHistory)
        return {false, "time settings out of range"};
    // Starting from a fresh TClock drops the times reported under the old settings. The new main
    // time does not limit a move by itself: MoveSeconds looks at what TimeLeft reports.
    Clock = TClock{};
    Clock.MainTime = main;
    Clock.ByoYomiTime = byoYomi;
    Clock.ByoYomiStones = stones;
    Clock.Set = true;
    return {};
}

TGtpEngine::TAnswer TGtpEngine::TimeLeft(const TArguments& Arguments) {
    TStone colour;
    std::int32_t seconds = 0, stones = 0;
    if (Arguments.size() != 3 || !ParseColour(Arguments[0], colour) ||
        !ParseSignedInt(Arguments[1], seconds) || !ParseInt(Arguments[2], stones))
        return {false, "syntax error"};
    // For Canadian time, 120 seconds and 10 stones give each move about 11.9 seconds. For Japanese
    // byo-yomi, 30 seconds and 3 periods are stored as 1 stone, so the move may use up to 29
    // seconds and not a third of that.
    const std::size_t side = Side(colour);
    // A clock past zero has no time left.
    Clock.Left[side] = std::max(0, seconds);
    // A period of Japanese byo-yomi is all the next move may use, whatever the periods left.
    Clock.StonesLeft[side] = Clock.Periods && stones > 0 ? 1 : stones;
    // With no time settings, or with byo-yomi but no stones in it, there is no limit.
    Clock.Known[side] = Clock.Set && !(Clock.ByoYomiTime > 0 && Clock.ByoYomiStones == 0);
    return {};
}

// "veltane-rules" names the count and the repetition rule; with both words it sets them:
// "area superko", "territory basic".
TGtpEngine::TAnswer TGtpEngine::Rules(const TArguments& Arguments) {
    // The repetition rule belongs to the board and is read and set through State, while the count
    // is a plain field that Think copies into Player before each search.
    const auto name = [this] {
        return std::string(State.Count == TCountRule::Area ? "area" : "territory") +
               (State.Repetition() == TRepetitionRule::Superko ? " superko" : " basic");
    };
    if (Arguments.empty())
        return {true, name()};
    if (Arguments.size() != 2 || (Arguments[0] != "area" && Arguments[0] != "territory") ||
        (Arguments[1] != "basic" && Arguments[1] != "superko"))
        return {false, "rules are: area or territory, then basic or superko"};
    State.Count = Arguments[0] == "area" ? TCountRule::Area : TCountRule::Territory;
    State.SetRepetition(Arguments[1] == "superko" ? TRepetitionRule::Superko
                                                  : TRepetitionRule::Basic);
    return {};
}

TGtpEngine::TAnswer TGtpEngine::KgsTimeSettings(const TArguments& Arguments) {
    if (Arguments.empty())
        return {false, "syntax error"};
    const std::string_view kind = Arguments[0];
    std::vector<std::int32_t> figures;
    for (std::size_t k = 1; k < Arguments.size(); ++k) {
        std::int32_t figure = 0;
        if (!ParseInt(Arguments[k], figure))
            return {false, "syntax error"};
        figures.push_back(figure);
    }
    // How many figures each time system takes; 99 marks an unknown name. The figures have been
    // read by now, so one that is not a number is a syntax error whatever the name.
    const std::size_t wanted = kind == "none"       ? 0
                               : kind == "absolute" ? 1
                               : kind == "byoyomi" || kind == "canadian" ? 3
                                                                         : 99;
    if (wanted == 99)
        return {false, "unknown time system"};
    if (figures.size() != wanted)
        return {false, "syntax error"};
    if (kind == "none") {
        Clock = TClock{};
        return {};
    }
    // The first figure exists here because "none", the one system without figures, has already
    // returned. The other two are looked at only when three were given.
    if (figures[0] > MaxMainSeconds || (wanted == 3 && (figures[1] > MaxMainSeconds ||
                                                        figures[2] > MaxHistory)))
        return {false, "time settings out of range"};
    Clock = TClock{};
    Clock.Set = true;
    Clock.MainTime = figures[0];
    if (kind == "byoyomi") {
        // Main time, then figures[2] periods of figures[1] seconds.
        if (figures[1] == 0 || figures[2] == 0)
            return {false, "byo-yomi needs periods"};
        Clock.ByoYomiTime = figures[1];
        // One move to a period, so MoveSeconds takes the whole period as the time for a move.
        // Periods then tells TimeLeft to read its last number as periods left, not stones.
        Clock.ByoYomiStones = 1;
        Clock.Periods = true;
    } else if (kind == "canadian") {
        Clock.ByoYomiTime = figures[1];
        Clock.ByoYomiStones = figures[2];
    }
    return {};
}

// Places the stones for all three handicap commands. An empty list means that HandicapPoints found
// no places on this board. Named asks for the vertices in the answer, which the controller needs
// when the engine has chosen the points; when it sent them itself the answer stays empty.
TGtpEngine::TAnswer TGtpEngine::Handicap(const std::vector<std::int32_t>& Points, bool Named) {
    if (Points.empty())
        return {false, "board too small for that many stones"};
    if (!State.PlaceHandicap(Points))
        return {false, "bad vertex list"};
    OwnershipStones.clear();
    std::string vertices;
    if (Named)
        for (const std::int32_t p : Points) {
            if (!vertices.empty())
                vertices += ' ';
            vertices += VertexName(State.Board(), p);
        }
    return {true, vertices};
}

TGtpEngine::TAnswer TGtpEngine::FixedHandicap(const TArguments& Arguments) {
    std::int32_t count = 0;
    if (Arguments.size() != 1 || !ParseInt(Arguments[0], count))
        return {false, "syntax error"};
    // The number is checked before the board, so a bad count is reported even when stones are
    // already placed.
    if (count < MinHandicap || count > MaxHandicap)
        return {false, "invalid number of stones"};
    if (!State.Empty())
        return {false, "board not empty"};
    return Handicap(HandicapPoints(State.Board(), count), true);
}

// The engine chooses the points; ours are the fixed ones, spread wherever the board has no
// star points for them.
TGtpEngine::TAnswer TGtpEngine::PlaceFreeHandicap(const TArguments& Arguments) {
    return FixedHandicap(Arguments);
}

TGtpEngine::TAnswer TGtpEngine::SetFreeHandicap(const TArguments& Arguments) {
    if (Arguments.size() < static_cast<std::size_t>(MinHandicap) ||
        Arguments.size() > static_cast<std::size_t>(MaxHandicap))
        return {false, "bad vertex list"};
    if (!State.Empty())
        return {false, "board not empty"};
    std::vector<std::int32_t> points;
    for (const std::string_view vertex : Arguments) {
        std::int32_t point = 0;
        // A pass reads as a valid vertex but cannot hold a stone, so it is refused here. The
        // points are placed only after the whole list has been read, so one bad vertex leaves the
        // board empty.
        if (!ParseVertex(State.Board(), vertex, point) || point == NoPoint)
            return {false, "bad vertex list"};
        points.push_back(point);
    }
    return Handicap(points, false);
}

TGtpEngine::TAnswer TGtpEngine::ShowOwnership(const TArguments&) {
    if (Settings.Random)
        return {false, "no ownership estimate in random mode"};
    // Any estimate for the present stones will do, so right after a score this prints the scoring
    // search's values without searching again.
    const std::vector<float>& owned = Ownership();
    const TBoard& board = State.Board();
    std::string text;
    const auto value = [&](std::int32_t P) { return Fixed(owned[static_cast<std::size_t>(P)], 2); };
    // Uses the same layout as ShowBoard, rows from the top and ten points to a line on other
    // shapes, but without letters or numbers, so that a program can match the values by place.
    if (const TRect* rect = LatticeOf(board); rect && HasLatticeVertices(board)) {
        for (std::int32_t n = rect->Rows; n >= 1; --n) {
            text += "\n";
            for (std::int32_t c = 1; c <= rect->Columns; ++c)
                text.append(c > 1 ? " " : "")
                    .append(value(rect->PointIndex(c, rect->Rows - n + 1)));
        }
    } else {
        for (std::int32_t p = 0; p < board.PointCount; ++p)
            text.append(p % 10 == 0 ? "\n" : " ").append(value(p));
    }
    return {true, text};
}

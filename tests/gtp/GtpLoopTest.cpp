// The conversation over streams: answers in order as if read one at a time, nothing after
// quit, an interrupt that ends only the running search, and a reader whose memory is bounded.

#include "gtp/UGtpLoop.h"
#include "gtp/UVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// Answers kept as text, with the threads that flushed them.
class TFlushRecorder : public std::stringbuf {
public:
    std::vector<std::thread::id> Flushers() {
        std::lock_guard<std::mutex> hold(Lock);
        return Threads;
    }

protected:
    int sync() override {
        std::lock_guard<std::mutex> hold(Lock);
        Threads.push_back(std::this_thread::get_id());
        return 0;
    }

private:
    std::mutex Lock;
    std::vector<std::thread::id> Threads;
};

// Input written while the conversation runs, as through a pipe.
class TPipe : public std::streambuf {
public:
    void Write(const std::string& Text) {
        std::lock_guard<std::mutex> hold(Lock);
        Pending += Text;
        Arrived.notify_one();
    }
    void Close() {
        std::lock_guard<std::mutex> hold(Lock);
        Closed = true;
        Arrived.notify_one();
    }

protected:
    int_type underflow() override {
        std::unique_lock<std::mutex> hold(Lock);
        Arrived.wait(hold, [&] { return Closed || !Pending.empty(); });
        if (Pending.empty())
            return traits_type::eof();
        Given = std::move(Pending);
        Pending.clear();
        setg(Given.data(), Given.data(), Given.data() + Given.size());
        return traits_type::to_int_type(Given[0]);
    }

private:
    std::mutex Lock;
    std::condition_variable Arrived;
    std::string Pending, Given;
    bool Closed = false;
};

// The same line Count times, handed out one line at a time, counting the lines given; then,
// with Fail, a read that runs out of memory.
class TRepeatedLines : public std::streambuf {
public:
    TRepeatedLines(std::string Line, int Count, bool Fail)
        : Line(std::move(Line)), Left(Count), Fail(Fail) {}
    int Given() const { return Count.load(); }

protected:
    int_type underflow() override {
        if (Left == 0) {
            if (Fail)
                throw std::bad_alloc();
            return traits_type::eof();
        }
        --Left;
        ++Count;
        setg(Line.data(), Line.data(), Line.data() + Line.size());
        return traits_type::to_int_type(Line[0]);
    }

private:
    std::string Line;
    int Left;
    bool Fail;
    std::atomic<int> Count = 0;
};

// Answers as text, noting at each answer how many lines the input had given by then.
class TLeadRecorder : public std::stringbuf {
public:
    explicit TLeadRecorder(const TRepeatedLines& Input) : Input(Input) {}
    std::vector<int> Leads;

protected:
    int sync() override {
        Leads.push_back(Input.Given() - static_cast<int>(Leads.size()) - 1);
        return 0;
    }

private:
    const TRepeatedLines& Input;
};

// The playouts of each search in a --verbose log.
std::vector<long> PlayoutsLogged(const std::string& Log) {
    std::istringstream lines(Log);
    std::string line;
    std::vector<long> playouts;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" playouts ");
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos)
            playouts.push_back(std::stol(line.substr(at + 10)));
    }
    return playouts;
}
} // namespace

TEST(GtpLoop, AnswersInOrderAndStopsAtQuit) {
    TGtpSettings settings;
    settings.Random = true;
    TGtpEngine engine(settings);
    std::istringstream in("1 name\n\n# nothing\nboardsize 3\n2 quit\nname\n");
    TFlushRecorder answers;
    std::ostream out(&answers);
    // Tied as std::cin is to std::cout: reading must not flush the answers from this thread
    // while the other one writes them.
    in.tie(&out);
    RunGtp(engine, in, out);
    EXPECT_EQ(answers.str(), "=1 Veltane\n\n=\n\n=2\n\n");
    const std::vector<std::thread::id> flushers = answers.Flushers();
    EXPECT_EQ(flushers.size(), 3u);
    for (const std::thread::id id : flushers)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(in.tie(), &out);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(GtpLoop, EndOfInputEndsTheConversation) {
    TGtpSettings settings;
    settings.Random = true;
    TGtpEngine engine(settings);
    std::istringstream in("boardsize 2\nplay b A1\nshowboard");
    std::ostringstream out;
    RunGtp(engine, in, out);
    EXPECT_EQ(out.str(), "=\n\n=\n\n=\n   A B\n 2 . .  2\n 1 X .  1\n   A B\n"
                         "stones taken: black 0, white 0\n\n");
    EXPECT_FALSE(engine.QuitRequested());
}

// Read all at once, as a command file is, every search before a quit or the end of the input
// runs its whole budget.
TEST(GtpLoop, EverySearchBeforeTheEndRunsItsBudget) {
    for (const std::string end : {"", "quit\n"}) {
        SCOPED_TRACE(end.empty() ? "end of input" : "quit");
        TGtpSettings settings;
        settings.Playouts = 200;
        settings.Seconds = 0;
        std::ostringstream log;
        settings.Log = &log;
        TGtpEngine engine(settings);
        std::istringstream in("boardsize 5\ngenmove b\ngenmove w\ngenmove b\n" + end);
        std::ostringstream out;
        EXPECT_EQ(RunGtp(engine, in, out), end.empty() ? TGtpEnd::EndOfInput : TGtpEnd::Quit);
        EXPECT_EQ(engine.Game().Moves().size(), 3u);
        const std::vector<long> playouts = PlayoutsLogged(log.str());
        ASSERT_EQ(playouts.size(), 3u);
        for (const long p : playouts)
            EXPECT_GE(p, 200);
    }
}

// GoGui's "# interrupt" ends the search of the command being answered, even one without a
// limit, and never a command read after it.
TEST(GtpLoop, InterruptEndsOnlyTheRunningSearch) {
    TGtpSettings settings;
    settings.Seconds = 0;
    settings.Playouts = 1'000'000'000'000; // only an interrupt ends it
    std::ostringstream log;
    settings.Log = &log;
    TGtpEngine engine(settings);
    TPipe pipe;
    std::istream in(&pipe);
    TFlushRecorder answers;
    std::ostream out(&answers);
    TGtpEnd end = TGtpEnd::EndOfInput;
    std::thread conversation([&] { end = RunGtp(engine, in, out); });
    pipe.Write("boardsize 9\ngenmove b\n");
    // The interrupt counts only while genmove runs: send it until genmove has answered.
    while (answers.Flushers().size() < 2) {
        pipe.Write("# interrupt\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pipe.Write("quit\n");
    conversation.join();
    EXPECT_EQ(end, TGtpEnd::Quit);
    EXPECT_EQ(engine.Game().Moves().size(), 1u);
    EXPECT_EQ(answers.str().substr(0, 5), "=\n\n= ");
    EXPECT_EQ(answers.str().substr(answers.str().size() - 4), "\n=\n\n");
    EXPECT_EQ(PlayoutsLogged(log.str()).size(), 1u);
}

// Every line read at once from a command file: the interrupt reaches at most the commands before
// it, so the search after it keeps its budget.
TEST(GtpLoop, InterruptNeverReachesALaterCommand) {
    TGtpSettings settings;
    settings.Playouts = 200;
    settings.Seconds = 0;
    std::ostringstream log;
    settings.Log = &log;
    TGtpEngine engine(settings);
    std::istringstream in("boardsize 5\ngenmove b\n# interrupt\ngenmove w\n");
    std::ostringstream out;
    RunGtp(engine, in, out);
    const std::vector<long> playouts = PlayoutsLogged(log.str());
    ASSERT_EQ(playouts.size(), 2u);
    EXPECT_GE(playouts[1], 200);
}

// A line over the limit is answered with an error, its id kept, and skipped; a comment over it
// is skipped silently; a line of exactly the limit is a command.
TEST(GtpLoop, LongLinesAreRefusedAndSkipped) {
    TGtpSettings settings;
    settings.Random = true;
    TGtpEngine engine(settings);
    TGtpReadLimits limits;
    limits.LineBytes = 16;
    std::istringstream in("1 name\n2 name" + std::string(100, ' ') + "x\n3 name\n# " +
                          std::string(100, 'c') + "\n4 name\n5 name" + std::string(10, ' ') + "\n" +
                          std::string(40, 'w') + "\n6 name");
    std::ostringstream out;
    EXPECT_EQ(RunGtp(engine, in, out, limits), TGtpEnd::EndOfInput);
    EXPECT_EQ(out.str(), "=1 Veltane\n\n?2 line too long\n\n=3 Veltane\n\n=4 Veltane\n\n"
                         "=5 Veltane\n\n? line too long\n\n=6 Veltane\n\n");
}

// Commands that come faster than they are answered wait in a bounded queue: the reader is never
// more than a few lines ahead of the answers.
TEST(GtpLoop, ReadingAheadIsBounded) {
    TGtpSettings settings;
    settings.Random = true;
    TGtpEngine engine(settings);
    TGtpReadLimits limits;
    limits.QueuedLines = 4;
    TRepeatedLines input("showboard\n", 3000, false);
    std::istream in(&input);
    TLeadRecorder answers(input);
    std::ostream out(&answers);
    EXPECT_EQ(RunGtp(engine, in, out, limits), TGtpEnd::EndOfInput);
    ASSERT_EQ(answers.Leads.size(), 3000u);
    for (const int lead : answers.Leads)
        ASSERT_LE(lead, 6);
}

// Input that cannot be read, here for want of memory, ends the conversation as a failure, after
// the answers to what was read.
TEST(GtpLoop, ReadFailureIsNotACleanEnd) {
    TGtpSettings settings;
    settings.Random = true;
    TGtpEngine engine(settings);
    TRepeatedLines input("name\n", 2, true);
    std::istream in(&input);
    std::ostringstream out;
    EXPECT_EQ(RunGtp(engine, in, out), TGtpEnd::ReadFailure);
    EXPECT_EQ(out.str(), "= Veltane\n\n= Veltane\n\n");
}

namespace {
// Answers kept as text that another thread may read while they are written.
class TSharedText : public std::streambuf {
public:
    std::string Text() {
        std::lock_guard<std::mutex> hold(Lock);
        return Kept;
    }

protected:
    std::streamsize xsputn(const char* Bytes, std::streamsize Count) override {
        std::lock_guard<std::mutex> hold(Lock);
        Kept.append(Bytes, static_cast<std::size_t>(Count));
        return Count;
    }
    int_type overflow(int_type Ch) override {
        if (!traits_type::eq_int_type(Ch, traits_type::eof())) {
            std::lock_guard<std::mutex> hold(Lock);
            Kept += traits_type::to_char_type(Ch);
        }
        return Ch;
    }

private:
    std::mutex Lock;
    std::string Kept;
};

std::vector<std::string> Split(const std::string& Text, char By) {
    std::vector<std::string> parts;
    std::istringstream in(Text);
    std::string part;
    while (std::getline(in, part, By))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// Checks one line of candidates: each "info" with the vertex of an empty point, its visits no
// more than the one before, a win rate in range, its order, and a line of vertices that begins
// with the move. Kata lines give the win rate as a fraction and the score lead.
void CheckInfoLine(const TBoard& Board, const std::string& Line, bool Kata) {
    ASSERT_EQ(Line.rfind("info move ", 0), 0u) << Line;
    std::vector<std::string> words = Split(Line, ' ');
    long before = -1;
    std::size_t order = 0;
    for (std::size_t i = 0; i < words.size();) {
        ASSERT_EQ(words[i], "info") << Line;
        std::map<std::string, std::string> fields;
        std::vector<std::string> line;
        std::size_t j = i + 1;
        for (; j + 1 < words.size() && words[j] != "pv"; j += 2)
            fields[words[j]] = words[j + 1];
        ASSERT_LT(j, words.size());
        for (++j; j < words.size() && words[j] != "info"; ++j)
            line.push_back(words[j]);
        i = j;
        std::int32_t p = 0;
        ASSERT_TRUE(ParseVertex(Board, fields["move"], p)) << fields["move"];
        if (p != NoPoint) {
            EXPECT_EQ(Board.Position().Colours[static_cast<std::size_t>(p)], TStone::Empty);
        }
        const long visits = std::stol(fields["visits"]);
        EXPECT_GT(visits, 0);
        if (before >= 0) {
            EXPECT_LE(visits, before);
        }
        before = visits;
        const double winrate = std::stod(fields["winrate"]);
        EXPECT_GE(winrate, 0);
        EXPECT_LE(winrate, Kata ? 1 : 10000);
        EXPECT_EQ(fields.count("scoreLead"), Kata ? 1u : 0u);
        EXPECT_EQ(fields["order"], std::to_string(order++));
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line[0], fields["move"]);
        for (const std::string& vertex : line)
            EXPECT_TRUE(ParseVertex(Board, vertex, p)) << vertex;
    }
}

// Waits until the text holds Count lines of candidates; false after a minute.
bool WaitForInfo(TSharedText& Answers, std::size_t Count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        std::size_t lines = 0;
        for (const std::string& line : Split(Answers.Text(), '\n'))
            lines += line.rfind("info", 0) == 0;
        if (lines >= Count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A conversation on a thread of its own, its input written while it runs and its answers read
// meanwhile; it ends when the input is closed (or quit is read).
class TLiveConversation {
public:
    explicit TLiveConversation(const TGtpSettings& Settings)
        : Engine(Settings), Conversation([this] { RunGtp(Engine, In, Out); }) {}
    ~TLiveConversation() { End(); }
    void End() {
        Pipe.Close();
        if (Conversation.joinable())
            Conversation.join();
    }

    TGtpEngine Engine;
    TPipe Pipe;
    TSharedText Answers;

private:
    std::istream In{&Pipe};
    std::ostream Out{&Answers};
    std::thread Conversation;
};
} // namespace

// The live analysis answers "=", then a line of candidates at every interval until the next
// line arrives, and ends with the empty line; on every shape, its vertices as GTP names them.
TEST(GtpLoop, LiveAnalysisWritesCandidatesUntilTheNextLine) {
    struct Case {
        std::string Setup; // commands before the analysis, each answered "="
        std::string Command;
        bool Kata;
    };
    const std::vector<Case> cases = {
        {"boardsize 9\nplay b E5\n", "7 lz-analyze 5", false},
        {"veltane-geometry torus 9\nplay b A1\n", "kata-analyze w interval 5", true},
        {"veltane-geometry facecube 3\nplay b #4\n", "lz-analyze interval 5 maxmoves 3", false},
        {"veltane-geometry sphere\n", "kata-analyze b 5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        TGtpSettings settings;
        settings.Threads = 2;
        settings.Seconds = 0;
        TLiveConversation gtp(settings);
        gtp.Pipe.Write(c.Setup + c.Command + "\n");
        const bool lines = WaitForInfo(gtp.Answers, 3);
        gtp.Pipe.Write("8 name\n");
        gtp.End();
        ASSERT_TRUE(lines);
        const std::string text = gtp.Answers.Text();
        const std::size_t setups =
            static_cast<std::size_t>(std::count(c.Setup.begin(), c.Setup.end(), '\n'));
        std::string expectedStart;
        for (std::size_t k = 0; k < setups; ++k)
            expectedStart += "=\n\n";
        expectedStart += c.Command[0] == '7' ? "=7\n" : "=\n";
        ASSERT_EQ(text.substr(0, expectedStart.size()), expectedStart);
        const std::size_t end = text.find("\n\n=8 Veltane\n\n");
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(end + 14, text.size());
        const std::vector<std::string> info =
            Split(text.substr(expectedStart.size(), end + 1 - expectedStart.size()), '\n');
        EXPECT_GE(info.size(), 3u);
        for (const std::string& line : info) {
            CheckInfoLine(gtp.Engine.Game().Board(), line, c.Kata);
            if (c.Command.find("maxmoves 3") != std::string::npos) {
                std::size_t infos = 0;
                for (std::size_t at = line.find("info"); at != std::string::npos;
                     at = line.find("info", at + 1))
                    ++infos;
                EXPECT_LE(infos, 3u);
            }
        }
    }
}

// "# interrupt" ends it too, and so does the end of the input; a bad argument is refused.
TEST(GtpLoop, LiveAnalysisEndsAtAnInterruptOrTheEndOfInput) {
    TGtpSettings settings;
    settings.Seconds = 0;
    TLiveConversation gtp(settings);
    gtp.Pipe.Write("boardsize 5\nlz-analyze 5\n");
    ASSERT_TRUE(WaitForInfo(gtp.Answers, 1));
    gtp.Pipe.Write("# interrupt\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (gtp.Answers.Text().find("\n\n", 5) == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    gtp.Pipe.Write("lz-analyze w colour\nkata-analyze 5\n");
    gtp.End(); // the input ends while the analysis runs
    const std::string text = gtp.Answers.Text();
    EXPECT_EQ(text.rfind("=\n\n=\n", 0), 0u);
    EXPECT_NE(text.find("\n\n? syntax error\n\n=\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

// . X O . .    Black has taken the ko at C2; both passed. White's retake at B2 would bring back
// X . X O .    the position before the capture: under superko the search never looks at it (nor
// . X O . .    does genmove, from the same position), under the basic rule it does.
TEST(GtpLoop, UnderSuperkoTheAnalysisNeverShowsTheRetake) {
    for (const std::string rules : {"area basic", "area superko"}) {
        SCOPED_TRACE(rules);
        TGtpSettings settings;
        settings.Threads = 2;
        TLiveConversation gtp(settings);
        gtp.Pipe.Write("veltane-geometry normal 5 3\nveltane-rules " + rules + "\n");
        for (const std::string move :
             {"b B3", "w C3", "b A2", "w B2", "w D2", "b B1", "w C1", "b C2", "w pass", "b pass"})
            gtp.Pipe.Write("play " + move + "\n");
        gtp.Pipe.Write("lz-analyze w 5\n");
        const bool lines = WaitForInfo(gtp.Answers, 6);
        gtp.End();
        ASSERT_TRUE(lines);
        const std::string text = gtp.Answers.Text();
        EXPECT_EQ(text.find("?"), std::string::npos);
        EXPECT_EQ(text.find("info move B2 ") != std::string::npos, rules == "area basic");
    }
}

namespace {
// The answers written so far, each without its closing empty line.
std::vector<std::string> AnswersOf(const std::string& Text) {
    std::vector<std::string> answers;
    for (std::size_t start = 0, end; (end = Text.find("\n\n", start)) != std::string::npos;
         start = end + 2)
        answers.push_back(Text.substr(start, end - start));
    return answers;
}

// Sends Line and waits for its answer, then leaves the engine a moment on its own, in which it
// ponders when it is to; the answer, or "" after a minute without it.
std::string Say(TLiveConversation& Gtp, const std::string& Line) {
    const std::size_t before = AnswersOf(Gtp.Answers.Text()).size();
    Gtp.Pipe.Write(Line + "\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<std::string> answers;
    while ((answers = AnswersOf(Gtp.Answers.Text())).size() <= before &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    return answers.size() > before ? answers[before] : std::string();
}

// The lines of a --verbose log that begin with Word, and the figure after " Field " in each.
std::vector<long> Logged(const std::string& Log, const std::string& Word,
                         const std::string& Field) {
    std::istringstream lines(Log);
    std::string line;
    std::vector<long> figures;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" " + Field + " ");
        if (line.rfind(Word + " ", 0) == 0 && at != std::string::npos)
            figures.push_back(std::stol(line.substr(at + Field.size() + 2)));
    }
    return figures;
}

// The vertex after " expects " on the last line of Log that begins with Word.
std::string LoggedMove(const std::string& Log, const std::string& Word) {
    std::istringstream lines(Log);
    std::string line, move;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" expects ");
        if (line.rfind(Word + " ", 0) == 0 && at != std::string::npos)
            move = line.substr(at + 9);
    }
    return move;
}

// Waits until the process has spent Cpu of processor time since the call (or ten seconds
// have passed): a ponder on a loaded machine may wait long for its first playouts, so a
// fixed sleep would sometimes end it before it began.
void WaitForThinking(std::chrono::milliseconds Cpu) {
    const std::clock_t start = std::clock();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto ticks = static_cast<std::clock_t>(Cpu.count() * CLOCKS_PER_SEC / 1000);
    while (std::clock() - start < ticks && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
} // namespace

// With pondering on, every command comes while the engine thinks on the opponent's time after
// its move, and each is answered as without it; only a move that goes on from the ponder may
// differ. The board's state after that move is taken back, so the answers after it agree too.
TEST(GtpLoop, PonderingChangesNoAnswerButAMoveThatGoesOnFromIt) {
    const std::vector<std::string> script = {
        "boardsize 7", "komi 7", "play b D4", "genmove w", "showboard",
        "final_status_list dead", "undo", "genmove w", "veltane-ownership", "undo", "undo",
        "play b C3", "play w E5", "genmove b", "final_score", "clear_board", "boardsize 5",
        "genmove b", "showboard", "play w A1", "genmove b", "undo", "showboard", "quit"};
    const std::size_t differs = 20; // the genmove after the ponder and the reply
    std::vector<std::vector<std::string>> runs;
    for (const bool ponder : {false, true}) {
        SCOPED_TRACE(ponder ? "pondering" : "not pondering");
        TGtpSettings settings;
        settings.Playouts = 300;
        settings.Seconds = 0;
        settings.ScoringPlayouts = 1000;
        settings.Ponder = ponder;
        std::ostringstream log;
        settings.Log = &log;
        std::vector<std::string> answers;
        {
            TLiveConversation gtp(settings);
            for (const std::string& line : script) {
                answers.push_back(Say(gtp, line));
                // Time for the ponder after a move to begin and search before the next line,
                // which would otherwise often come first.
                if (line.rfind("genmove", 0) == 0)
                    WaitForThinking(std::chrono::milliseconds(ponder ? 100 : 0));
            }
            gtp.End();
        }
        ASSERT_EQ(answers.size(), script.size());
        EXPECT_EQ(answers[19], "=") << "the genmove before chose A1";
        const std::vector<long> pondered = Logged(log.str(), "ponder", "playouts");
        EXPECT_EQ(pondered.size(), ponder ? 5u : 0u);
        for (const long playouts : pondered)
            EXPECT_GT(playouts, 0);
        runs.push_back(answers);
    }
    for (std::size_t k = 0; k < script.size(); ++k) {
        SCOPED_TRACE(script[k]);
        if (k == differs) {
            EXPECT_EQ(runs[1][k].substr(0, 2), "= ");
            continue;
        }
        EXPECT_EQ(runs[1][k], runs[0][k]);
    }
}

// The move after a ponder and the opponent's reply goes on from the ponder's subtree of that
// reply, with --threads 2; quit ends a ponder at once and the conversation with it.
TEST(GtpLoop, TheMoveAfterAPonderGoesOnFromIt) {
    TGtpSettings settings;
    settings.Threads = 2;
    settings.Playouts = 500;
    settings.Seconds = 0;
    settings.Ponder = true;
    std::ostringstream log;
    settings.Log = &log;
    {
        TLiveConversation gtp(settings);
        ASSERT_EQ(Say(gtp, "boardsize 9"), "=");
        const std::string first = Say(gtp, "genmove b");
        ASSERT_EQ(first.substr(0, 2), "= ");
        ASSERT_NE(first, "= pass");
        WaitForThinking(std::chrono::milliseconds(200));
        // Any line ends the ponder, which logs the reply it expects: a move it has searched
        // however little time it had.
        ASSERT_EQ(Say(gtp, "name"), "= Veltane");
        const std::string reply = LoggedMove(log.str(), "ponder");
        ASSERT_FALSE(reply.empty());
        ASSERT_EQ(Say(gtp, "play w " + reply), "=");
        ASSERT_EQ(Say(gtp, "genmove b").substr(0, 2), "= ");
        ASSERT_EQ(Say(gtp, "quit"), "=");
        gtp.End();
    }
    const std::vector<long> reused = Logged(log.str(), "move", "reused");
    ASSERT_EQ(reused.size(), 2u);
    EXPECT_EQ(reused[0], 0);
    EXPECT_GT(reused[1], 0);
    const std::vector<long> pondered = Logged(log.str(), "ponder", "playouts");
    ASSERT_EQ(pondered.size(), 2u);
    EXPECT_GT(pondered[0], reused[1]);
    // Each ponder's tree within the nodes allowed.
    for (const long nodes : Logged(log.str(), "ponder", "nodes"))
        EXPECT_LE(nodes, settings.MaxNodes);
}

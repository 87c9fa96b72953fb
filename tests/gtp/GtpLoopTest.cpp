// The conversation over streams: answers in order, nothing after quit, and no search that
// outlives quit or the end of the input.

#include "gtp/UGtpLoop.h"

#include <gtest/gtest.h>

#include <mutex>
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

TEST(GtpLoop, QuitEndsASearchWithoutLimit) {
    TGtpSettings settings;
    settings.Threads = 2;
    settings.Playouts = 0;
    settings.Seconds = 0; // and no playout limit: only the quit can end it
    settings.Playouts = 1'000'000'000'000;
    TGtpEngine engine(settings);
    std::istringstream in("boardsize 9\ngenmove b\nquit\n");
    std::ostringstream out;
    RunGtp(engine, in, out);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, 5), "=\n\n= ");
    EXPECT_EQ(text.substr(text.size() - 4), "\n=\n\n");
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(GtpLoop, EndOfInputLetsEverySearchRunItsBudget) {
    TGtpSettings settings;
    settings.Playouts = 200;
    settings.Seconds = 0;
    std::ostringstream log;
    settings.Log = &log;
    TGtpEngine engine(settings);
    std::istringstream in("boardsize 5\ngenmove b\ngenmove w\n");
    std::ostringstream out;
    RunGtp(engine, in, out);
    EXPECT_EQ(engine.Game().Moves().size(), 2u);
    // One log line per search, each with its whole budget.
    std::istringstream lines(log.str());
    std::string line;
    int searches = 0;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" playouts ");
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_GE(std::stol(line.substr(at + 10)), 200) << line;
        ++searches;
    }
    EXPECT_EQ(searches, 2);
}

#include "gtp/UGtpLoop.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {
// The lines read and not yet answered, handed from the reading thread to the answering one.
struct TLineQueue {
    std::mutex Lock;
    std::condition_variable Ready;
    std::deque<std::string> Lines;
    bool Closed = false;

    void Push(std::string Line) {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Lines.push_back(std::move(Line));
        }
        Ready.notify_one();
    }
    void Close() {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Closed = true;
        }
        Ready.notify_one();
    }
    // The next line; false once the queue is closed and empty.
    bool Pop(std::string& Line) {
        std::unique_lock<std::mutex> hold(Lock);
        Ready.wait(hold, [&] { return Closed || !Lines.empty(); });
        if (Lines.empty())
            return false;
        Line = std::move(Lines.front());
        Lines.pop_front();
        return true;
    }
};
} // namespace

void RunGtp(TGtpEngine& Engine, std::istream& In, std::ostream& Out) {
    // A tied stream would flush Out from this thread while the other one writes to it.
    std::ostream* const tied = In.tie(nullptr);
    TLineQueue queue;
    std::thread answering([&] {
        std::string line;
        while (!Engine.QuitRequested() && queue.Pop(line)) {
            const std::string response = Engine.Execute(line);
            if (!response.empty())
                Out << response << std::flush;
        }
    });
    std::string line;
    while (std::getline(In, line)) {
        const bool quit = CommandName(line) == "quit";
        if (quit)
            Engine.Interrupt();
        queue.Push(line);
        if (quit)
            break;
    }
    queue.Close();
    answering.join();
    In.tie(tied);
}

#include "gtp/UGtpLoop.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
// One line read: a command line, or the start of a line too long to keep.
struct TLine {
    std::string Text;
    bool TooLong = false;
};

// The lines read and not yet answered, handed from the reading thread to the answering one,
// and whether a command is being answered (the one an interrupt ends).
class TLineQueue {
public:
    TLineQueue(const TGtpReadLimits& Limits, TGtpEngine& Engine) : Limits(Limits), Engine(Engine) {}

    // Waits for room; false once the answering side has stopped.
    bool Push(TLine Line) {
        std::unique_lock<std::mutex> hold(Lock);
        // A line always enters an empty queue, so that no bound can stop the conversation.
        Room.wait(hold, [&] {
            return Stopped || Lines.empty() ||
                   (Lines.size() < Limits.QueuedLines &&
                    Bytes + Line.Text.size() <= Limits.QueuedBytes);
        });
        if (Stopped)
            return false;
        Bytes += Line.Text.size();
        Lines.push_back(std::move(Line));
        Engine.SetLinesWaiting(true);
        Ready.notify_one();
        return true;
    }
    // No more lines will come.
    void Close() {
        std::lock_guard<std::mutex> hold(Lock);
        Closed = true;
        Engine.SetLinesWaiting(true); // a live analysis ends with the input
        Ready.notify_one();
    }
    // The answering side takes no more lines.
    void Stop() {
        std::lock_guard<std::mutex> hold(Lock);
        Stopped = true;
        Room.notify_one();
    }
    // The next line, marked as being answered, with the engine ready to search in full; false
    // once the queue is closed and empty.
    bool Pop(TLine& Line) {
        std::unique_lock<std::mutex> hold(Lock);
        Ready.wait(hold, [&] { return Closed || !Lines.empty(); });
        if (Lines.empty())
            return false;
        Line = std::move(Lines.front());
        Lines.pop_front();
        Bytes -= Line.Text.size();
        Room.notify_one();
        Engine.ClearInterrupt();
        Engine.SetLinesWaiting(!Lines.empty() || Closed);
        Answering = true;
        return true;
    }
    void Answered() {
        std::lock_guard<std::mutex> hold(Lock);
        Answering = false;
    }
    // Ends the search of the command being answered, if any; never a later one.
    void Interrupt() {
        std::lock_guard<std::mutex> hold(Lock);
        if (Answering)
            Engine.Interrupt();
    }

private:
    const TGtpReadLimits Limits;
    TGtpEngine& Engine;
    std::mutex Lock;
    std::condition_variable Ready, Room;
    std::deque<TLine> Lines;
    std::size_t Bytes = 0;
    bool Closed = false, Stopped = false, Answering = false;
};

enum class TRead : std::uint8_t { Line, TooLong, End, Failed };

// The next line of In without its newline, at most Buffer.size() - 1 bytes of it: a longer one
// keeps its start and the rest is skipped unread into memory.
TRead ReadLine(std::istream& In, std::vector<char>& Buffer, std::string& Line) {
    In.getline(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
    const auto read = static_cast<std::size_t>(In.gcount());
    if (In.bad())
        return TRead::Failed;
    if (In.eof()) {
        // The last line may lack its newline.
        if (read == 0)
            return TRead::End;
        Line.assign(Buffer.data(), read);
        return TRead::Line;
    }
    if (In.fail()) {
        Line.assign(Buffer.data(), read);
        In.clear();
        In.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        return In.bad() ? TRead::Failed : TRead::TooLong;
    }
    Line.assign(Buffer.data(), read - 1); // less the newline
    return TRead::Line;
}

// The line GoGui sends to stop the running command.
bool IsInterrupt(std::string_view Line) {
    while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\r' || Line.back() == '\t'))
        Line.remove_suffix(1);
    return Line == "# interrupt";
}
} // namespace

TGtpEnd RunGtp(TGtpEngine& Engine, std::istream& In, std::ostream& Out,
               const TGtpReadLimits& Limits) {
    // A tied stream would flush Out from this thread while the other one writes to it.
    std::ostream* const tied = In.tie(nullptr);
    TLineQueue queue(Limits, Engine);
    // A live analysis writes its lines as they come, on the answering thread.
    Engine.SetOutput([&](std::string_view Piece) { Out << Piece << std::flush; });
    std::thread answering([&] {
        TLine line;
        while (queue.Pop(line)) {
            const std::string response = line.TooLong ? RefusalAnswer(line.Text, "line too long")
                                                      : Engine.Execute(line.Text);
            queue.Answered();
            if (!response.empty())
                Out << response << std::flush;
            if (Engine.QuitRequested())
                break;
            // Until the next line arrives: it waits no longer than a playout or so.
            Engine.Ponder();
        }
        queue.Stop();
    });
    TGtpEnd end = TGtpEnd::EndOfInput;
    std::vector<char> buffer(std::max<std::size_t>(Limits.LineBytes, 1) + 1);
    std::string text;
    for (;;) {
        const TRead read = ReadLine(In, buffer, text);
        if (read == TRead::End)
            break;
        if (read == TRead::Failed) {
            end = TGtpEnd::ReadFailure;
            break;
        }
        if (read == TRead::Line && IsInterrupt(text)) {
            queue.Interrupt();
            continue;
        }
        const bool quit = read == TRead::Line && CommandName(text) == "quit";
        if (!queue.Push({text, read == TRead::TooLong}) || quit)
            break;
    }
    queue.Close();
    answering.join();
    Engine.SetOutput({});
    Engine.SetLinesWaiting(false);
    In.tie(tied);
    if (Engine.OutOfMemory())
        return TGtpEnd::OutOfMemory;
    return Engine.QuitRequested() ? TGtpEnd::Quit : end;
}

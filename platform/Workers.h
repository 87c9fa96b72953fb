#pragma once
// A few threads kept for drawing: a frame's pixels split into bands that never share a
// pixel, each band painted by whichever thread takes it first, the caller too.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWorkers {
public:
    // Helpers is the number of threads besides the caller's.
    explicit TWorkers(int Helpers);
    ~TWorkers();
    TWorkers(const TWorkers&) = delete;
    TWorkers& operator=(const TWorkers&) = delete;

    // The drawing's own: one fewer than the cores, at most 3, so that a search running on
    // the other cores leaves a frame few bands to wait for.
    static TWorkers& Drawing();

    // Calls Work(0) .. Work(Count - 1), each once and from any thread, and returns when all
    // have returned. One call at a time: a second caller waits for the first, so Work must
    // not call ForEach.
    void ForEach(int Count, const std::function<void(int)>& Work);
    // The number of threads that may run Work at once, the caller's included.
    int Threads() const { return static_cast<int>(Helpers.size()) + 1; }

private:
    std::mutex Calling; // one ForEach at a time
    std::mutex Lock;
    std::condition_variable Wake, Finished;
    const std::function<void(int)>* Job = nullptr; // the running ForEach's, under Lock
    int Count = 0;
    std::atomic<int> Next{0};
    int Busy = 0;                  // helpers inside the job, under Lock
    std::uint64_t Generation = 0;  // a new job for the helpers, under Lock
    bool Stopping = false;
    std::vector<std::thread> Helpers;

    void Serve();
    void Take(const std::function<void(int)>& Work, int Count);
};

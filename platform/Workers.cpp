/*
 * Shares the indices of one job at a time among kept threads. ForEach publishes the job under Lock
 * with a new Generation, wakes the helpers and takes indices beside them from Next. It then waits
 * for Busy to reach zero before clearing Job, so no helper uses Work after ForEach returns.
 */
#include "platform/Workers.h"

#include <algorithm>

TWorkers::TWorkers(int HelperCount) {
    for (int i = 0; i < HelperCount; ++i)
        Helpers.emplace_back([this] { Serve(); });
}

TWorkers::~TWorkers() {
    {
        const std::lock_guard hold(Lock);
        Stopping = true;
    }
    Wake.notify_all();
    for (std::thread& helper : Helpers)
        helper.join();
}

TWorkers& TWorkers::Drawing() {
    // An unknown core count is reported as 0, which clamps to no helpers; ForEach then runs
    // everything on the caller.
    static TWorkers workers(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 3));
    return workers;
}

void TWorkers::Take(const std::function<void(int)>& Work, int Total) {
    // Each fetch_add hands an index to one thread only. Threads run Next past Total as they leave,
    // and the next job resets it.
    for (int i = Next.fetch_add(1); i < Total; i = Next.fetch_add(1))
        Work(i);
}

void TWorkers::Serve() {
    std::uint64_t seen = 0;
    std::unique_lock hold(Lock);
    for (;;) {
        Wake.wait(hold, [&] { return Stopping || Generation != seen; });
        if (Stopping)
            return;
        seen = Generation;
        if (Job == nullptr) // woke after the job was done
            continue;
        const std::function<void(int)>& work = *Job;
        const int total = Count;
        // Counted before Lock is released, so the caller cannot see zero while this helper holds
        // the job.
        ++Busy;
        hold.unlock();
        Take(work, total);
        hold.lock();
        if (--Busy == 0)
            Finished.notify_all();
    }
}

void TWorkers::ForEach(int Total, const std::function<void(int)>& Work) {
    if (Total <= 0)
        return;
    if (Helpers.empty() || Total == 1) {
        for (int i = 0; i < Total; ++i)
            Work(i);
        return;
    }
    const std::lock_guard calling(Calling);
    {
        const std::lock_guard hold(Lock);
        Job = &Work;
        Count = Total;
        Next.store(0);
        ++Generation;
    }
    Wake.notify_all();
    Take(Work, Total);
    // Every index is taken; the helpers still inside finish theirs, and later ones find no job.
    std::unique_lock hold(Lock);
    Finished.wait(hold, [&] { return Busy == 0; });
    Job = nullptr;
}

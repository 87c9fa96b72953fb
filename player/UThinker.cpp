/*
 * Runs one search at a time on a worker thread while the caller polls for progress and the answer.
 * Start joins the old worker before touching Player, which the new worker then uses alone until it
 * is joined. Latest and Answer cross between the threads under Lock, and StopFlag carries the
 * request to end.
 */
#include "player/UThinker.h"

#include "engine/UBoard.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void YieldToTheWindow() {
#if defined(__linux__)
    // Linux keeps a nice value per thread, so passing the thread id lowers this thread and not the
    // window's.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

TThinker::~TThinker() {
    Stop();
}

namespace {
bool SameGraph(const TGraph& A, const TGraph& B) {
    return A.PointCount == B.PointCount && A.Neighbours == B.Neighbours &&
           A.NeighbourCount == B.NeighbourCount && A.Ring == B.Ring &&
           A.Diagonals == B.Diagonals && A.DiagonalCount == B.DiagonalCount;
}
} // namespace

void TThinker::Start(const TBoard& Board, const TSearchLimits& Limits, double Komi,
                     std::uint64_t Position, TCountRule Count, bool GoesOn) {
    Stop();
    // A kept player carries over a tree whose points are numbered by its graph, so another graph
    // needs a new player.
    if (!GoesOn || !Player || !SameGraph(Player->Graph(), TGraph(Board)))
        Player = std::make_unique<TPlayer>(Board);
    Player->SetPosition(Board);
    Player->Komi = Komi;
    Player->Count = Count;
    Player->ResignWinRate = 0; // the caller decides when to give up
    // Stop leaves the flag set, so it must be cleared before the new worker reads it.
    StopFlag.store(false);
    {
        const std::lock_guard<std::mutex> guard(Lock);
        Latest = TSearchProgress{};
        Answer.reset();
    }
    Running = true;
    Worker = std::thread([this, Limits, Position] {
        YieldToTheWindow();
        TSearchResult result = Player->Search(Limits, &StopFlag, [this](const TSearchProgress& P) {
            const std::lock_guard<std::mutex> guard(Lock);
            Latest = P;
        });
        const std::lock_guard<std::mutex> guard(Lock);
        Answer = TAnswer{std::move(result), Position};
    });
}

void TThinker::Join() {
    if (Worker.joinable())
        Worker.join();
}

void TThinker::Stop() {
    StopFlag.store(true);
    Join();
    const std::lock_guard<std::mutex> guard(Lock);
    // Must follow the join, as the ending worker may still store an answer.
    Answer.reset();
    Running = false;
}

void TThinker::Hurry() {
    StopFlag.store(true);
}

bool TThinker::Busy() const {
    return Running;
}

TSearchProgress TThinker::Progress() const {
    const std::lock_guard<std::mutex> guard(Lock);
    return Latest;
}

std::vector<std::int32_t> TThinker::DeadStones(const std::vector<float>& Ownership) const {
    // Running false means the worker has been joined, so no search is using Player.
    return Player && !Running ? Player->DeadStones(Ownership) : std::vector<std::int32_t>{};
}

std::optional<TAnswer> TThinker::TakeAnswer() {
    std::optional<TAnswer> answer;
    {
        const std::lock_guard<std::mutex> guard(Lock);
        answer.swap(Answer);
    }
    if (answer) {
        Join(); // the thread has set the answer as its last act
        Running = false;
    }
    return answer;
}

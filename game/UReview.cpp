/*
 * Searches the positions of a game on background threads and ranks the moves that cost their mover
 * most. Start copies the game's line into a shared job and launches workers, which claim positions
 * through an atomic counter and store their figures under a lock. Progress, Figures and Finished
 * read that job during and after the run. Workers must be joined before the job is replaced or
 * destroyed. Mistakes needs no job: it compares the figures on either side of a move.
 */
#include "game/UReview.h"

#include "game/UAnalyser.h"
#include "player/UThinker.h"

#include <algorithm>
#include <chrono>

namespace {
using TClock = std::chrono::steady_clock;
}

// What the review's threads share: the positions, taken in order, and the figures found.
struct TReview::TJob {
    std::vector<TSearchPosition> Positions;
    std::vector<std::unique_ptr<TPlayer>> Players; // one per thread, each with its own graph
    TSearchLimits Limits;
    std::atomic<std::int32_t> Next{0};
    std::atomic<std::int32_t> Done{0};
    std::atomic<std::int32_t> Active{0};
    std::atomic<bool> Stop{false};
    TClock::time_point Began = TClock::now();
    mutable std::mutex Lock; // guards Figures
    std::vector<TPositionReview> Figures;
};

// Defined here because the unique_ptr member needs TJob to be a complete type.
TReview::TReview() = default;

// Destroying a joinable std::thread terminates the program, so the workers are joined first.
TReview::~TReview() {
    Cancel();
}

void TReview::Start(TBoard& Board, const TGameTerms& Terms) {
    // Running workers reach the job through this object, so they must end before the next line
    // frees it.
    Cancel();
    Job = std::make_unique<TJob>();
    const std::int32_t kept = Board.Current;
    const std::int32_t last = std::max(Board.RedoLimit, Board.Current);
    for (std::int32_t at = 0; at <= last; ++at) {
        Board.Current = at;
        if (Board.Position().ToMove == TStone::Empty) {
            // A placeholder keeps the index equal to the history step; workers count it as done
            // without searching.
            Job->Positions.emplace_back();
            Job->Positions.back().ToMove = TStone::Empty;
        } else {
            Job->Positions.push_back(SearchPositionOf(Board));
        }
    }
    Board.Current = kept;
    Job->Figures.assign(Job->Positions.size(), TPositionReview{});

    // No more threads than positions: 8 threads asked for a game of 4 positions gives 4.
    const std::int32_t threads = std::clamp<std::int32_t>(
        Settings.Threads > 0 ? Settings.Threads : AllCoresButOne(), 1,
        static_cast<std::int32_t>(Job->Positions.size()));
    for (std::int32_t t = 0; t < threads; ++t) {
        auto player = std::make_unique<TPlayer>(Board);
        player->Komi = Terms.Komi;
        player->Count = Terms.Count;
        player->ResignWinRate = 0;
        // Positions come in any order: a kept tree would make one depend on another.
        player->Options.ReuseTree = false;
        Job->Players.push_back(std::move(player));
    }
    Job->Limits.Threads = 1;
    Job->Limits.Playouts = std::max<std::int64_t>(1, Settings.Playouts);
    Job->Limits.Seed = Settings.Seed;
    // Set before any worker starts, since each one subtracts itself on leaving.
    Job->Active.store(threads);
    for (std::int32_t t = 0; t < threads; ++t)
        Workers.emplace_back([this, t] {
            YieldToTheWindow(); // the window stays usable while the review runs
            TJob& job = *Job;
            TPlayer& player = *job.Players[static_cast<std::size_t>(t)];
            for (;;) {
                // Gives each index to one worker; the counter runs past the end, hence the bound
                // check.
                const std::int32_t at = job.Next.fetch_add(1);
                if (at >= static_cast<std::int32_t>(job.Positions.size()) || job.Stop.load())
                    break;
                const TSearchPosition& position = job.Positions[static_cast<std::size_t>(at)];
                TPositionReview figures;
                if (position.ToMove != TStone::Empty) {
                    player.SetPosition(position);
                    // Without the multiplier, seed 1 at position 1 and seed 2 at position 0 would
                    // share a stream.
                    TSearchLimits limits = job.Limits;
                    // Each position its own stream, whichever thread searches it.
                    limits.Seed = job.Limits.Seed * 0x9E3779B97F4A7C15ull +
                                  static_cast<std::uint64_t>(at);
                    const TSearchResult result = player.Search(limits, &job.Stop);
                    // A search cut short is dropped: its entry stays unknown and is not counted as
                    // done.
                    if (job.Stop.load() || result.Candidates.empty())
                        break;
                    const TCandidate& best = result.Candidates.front();
                    figures.Known = true;
                    // The candidate's rate is the mover's, so White's 0.6 is stored as 0.4 for
                    // Black.
                    figures.BlackWinRate =
                        position.ToMove == TStone::Black ? best.WinRate : 1 - best.WinRate;
                    figures.ScoreLead = result.ScoreLead;
                    figures.Preferred = best.Move;
                    figures.Playouts = result.Playouts;
                }
                {
                    const std::lock_guard<std::mutex> guard(job.Lock);
                    job.Figures[static_cast<std::size_t>(at)] = figures;
                }
                // Raised only after the figures are stored, so once Finished is true, Figures
                // returns them all.
                job.Done.fetch_add(1);
            }
            job.Active.fetch_sub(1);
        });
}

// The job itself is kept, so its figures stay readable; a repeated call finds no workers and does
// nothing more.
void TReview::Cancel() {
    if (Job)
        Job->Stop.store(true);
    for (std::thread& worker : Workers)
        worker.join();
    Workers.clear();
}

TReviewProgress TReview::Progress() const {
    TReviewProgress progress;
    if (!Job)
        return progress;
    progress.Total = static_cast<std::int32_t>(Job->Positions.size());
    progress.Done = Job->Done.load();
    progress.Running = Job->Active.load() > 0 && !Job->Stop.load();
    progress.Seconds = std::chrono::duration<double>(TClock::now() - Job->Began).count();
    // Avoids dividing by zero; 3 of 12 done in 6 seconds gives 6 * 9 / 3 = 18 left.
    if (progress.Done > 0)
        progress.SecondsLeft =
            progress.Seconds * (progress.Total - progress.Done) / progress.Done;
    return progress;
}

std::vector<TPositionReview> TReview::Figures() const {
    if (!Job)
        return {};
    const std::lock_guard<std::mutex> guard(Job->Lock);
    return Job->Figures;
}

bool TReview::Finished() const {
    return Job && Job->Done.load() == static_cast<std::int32_t>(Job->Positions.size());
}

std::vector<TMistake> Mistakes(const TBoard& Board, const std::vector<TPositionReview>& Figures,
                               std::size_t Most, double MinDrop) {
    std::vector<TMistake> found;
    // A move needs figures on both sides: 10 figures reach step 9 at most, and none gives -1, so
    // the loop is skipped.
    const std::int32_t last =
        std::min(Board.RedoLimit, static_cast<std::int32_t>(Figures.size()) - 1);
    for (std::int32_t step = 1; step <= last; ++step) {
        const TStep& made = Board.StepAt(step);
        const TPositionReview& before = Figures[static_cast<std::size_t>(step - 1)];
        const TPositionReview& after = Figures[static_cast<std::size_t>(step)];
        if ((made.Action != TAction::Stone && made.Action != TAction::Pass) || !before.Known ||
            !after.Known)
            continue;
        // Rates are Black's, so White's losses are rises: 0.40 to 0.55 after White's move is a
        // drop of 0.15.
        const double sign = made.Colour == TStone::Black ? 1 : -1;
        const double drop = sign * (before.BlackWinRate - after.BlackWinRate);
        // The second test keeps out moves that lost nothing when MinDrop is zero or negative.
        if (drop >= MinDrop && drop > 0)
            found.push_back({step, made.Colour, made.Action == TAction::Stone ? made.Point : NoPoint,
                             drop, before.Preferred});
    }
    // Stable, so equal drops stay in game order; cutting the list afterwards keeps the largest.
    std::stable_sort(found.begin(), found.end(),
                     [](const TMistake& A, const TMistake& B) { return A.Drop > B.Drop; });
    if (found.size() > Most)
        found.resize(Most);
    return found;
}

/*
 * Runs one search at a time on a worker thread and keeps its newest figures for callers to copy
 * under a lock. Starting joins the old worker before replacing the player it searches with;
 * progress reports then overwrite the figures until a final set closes the run. Stopping raises a
 * flag that the search is given, then waits for the thread.
 */
#include "game/UAnalyser.h"

#include "player/UThinker.h"

#include <algorithm>
#include <chrono>

std::int32_t AllCoresButOne() {
    // The count may be 0 when unknown, so the floor of 2 comes before the unsigned subtraction: 0
    // or 1 gives 1, 8 gives 7.
    return static_cast<std::int32_t>(std::max(2u, std::thread::hardware_concurrency()) - 1);
}

TAnalyser::~TAnalyser() {
    Stop();
}

std::uint64_t TAnalyser::Start(const TBoard& Board, const TGameTerms& Terms) {
    Stop();
    const TStone mover = Board.Position().ToMove;
    if (mover == TStone::Empty)
        return 0;
    Player = std::make_unique<TPlayer>(Board);
    Player->SetPosition(Board);
    Player->Komi = Terms.Komi;
    Player->Count = Terms.Count;
    Player->ResignWinRate = 0; // the figures are for looking at; nobody gives up here

    TSearchLimits limits;
    limits.Threads = Settings.Threads > 0 ? Settings.Threads : AllCoresButOne();
    limits.Playouts = Settings.Playouts > 0 ? std::min(Settings.Playouts, MaxAnalysisPlayouts)
                                            : MaxAnalysisPlayouts;
    limits.Seed = Settings.Seed;
    limits.MaxNodes = Settings.MaxNodes;
    limits.ProgressSeconds = Settings.RefreshSeconds;

    TAnalysis start;
    start.Position = ++Starts;
    start.Running = true;
    start.ToMove = mover;
    Publish(start);
    // Stop left the flag raised; it must be lowered before the worker exists.
    StopFlag.store(false);
    Searching.store(true);
    Worker = std::thread([this, limits, start] {
        YieldToTheWindow();
        const auto began = std::chrono::steady_clock::now();
        TAnalysis figures = start;
        const TSearchResult result =
            Player->Search(limits, &StopFlag, [&](const TSearchProgress& Progress) {
                figures.Seconds = Progress.Seconds;
                figures.Playouts = Progress.Playouts;
                figures.WinRate = Progress.WinRate;
                figures.ScoreLead = Progress.ScoreLead;
                figures.Candidates = Progress.Candidates;
                Publish(figures);
            });
        figures.Running = false;
        figures.Seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        figures.Playouts = result.Playouts;
        figures.ScoreLead = result.ScoreLead;
        figures.Candidates = result.Candidates;
        figures.WinRate = result.Candidates.empty() ? 0.5 : result.Candidates.front().WinRate;
        Publish(figures);
        // Cleared after the last Publish, so whoever sees Running() false finds the final figures.
        Searching.store(false);
    });
    return start.Position;
}

void TAnalyser::Stop() {
    StopFlag.store(true);
    // A worker that finished on its own still needs joining. The lock waits until afterwards,
    // since the worker's Publish takes it too and would deadlock.
    if (Worker.joinable())
        Worker.join();
    const std::lock_guard<std::mutex> guard(Lock);
    Figures.Running = false;
}

bool TAnalyser::Running() const {
    return Searching.load();
}

TAnalysis TAnalyser::Latest() const {
    const std::lock_guard<std::mutex> guard(Lock);
    return Figures;
}

void TAnalyser::Publish(const TAnalysis& Now) {
    const std::lock_guard<std::mutex> guard(Lock);
    Figures = Now;
}

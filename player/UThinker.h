#pragma once
// TThinker: the computer player's search on a thread of its own, one search at a time, so
// that the window's thread never waits for it. The window starts a search on a copy of the
// position, reads the progress and the answer when it likes, and stops the search whenever
// the game moves on.

#include "player/UPlayer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class TBoard;

// Lowers the calling thread's standing, so that a search there yields to the window: a click
// must not wait for a core. Threads it starts later take the same standing.
void YieldToTheWindow();

// A finished search and the position it answers.
struct TAnswer {
    TSearchResult Result;
    std::uint64_t Position = 0;
};

class TThinker {
public:
    TThinker() = default;
    ~TThinker();
    TThinker(const TThinker&) = delete;
    TThinker& operator=(const TThinker&) = delete;

    // Starts a search of Board's current position, which is copied here: Board is not read
    // again. A search already running is stopped first. Position names what the answer will
    // be for, so that the caller can drop an answer to a position that has gone. Count is how
    // the game will be counted. With GoesOn the search goes on from the last one's tree where
    // the position follows from it (see TPlayer::Search), on a board of the same graph;
    // otherwise it starts afresh.
    void Start(const TBoard& Board, const TSearchLimits& Limits, double Komi,
               std::uint64_t Position, TCountRule Count = TCountRule::Area, bool GoesOn = false);
    // Ends the search at once and waits for its thread; its answer is dropped.
    void Stop();
    // Asks the search to answer now with the best move it has.
    void Hurry();

    // Whether a search is running or has an answer not yet taken.
    bool Busy() const;
    // The latest progress of the running search.
    TSearchProgress Progress() const;
    // The answer once the search has ended; nothing before. Taking it ends the search's turn.
    std::optional<TAnswer> TakeAnswer();
    // The groups judged dead on the position last searched, from an answer's ownership.
    // Requires an answer taken since that search started.
    std::vector<std::int32_t> DeadStones(const std::vector<float>& Ownership) const;

private:
    void Join();

    std::unique_ptr<TPlayer> Player;
    std::thread Worker;
    std::atomic<bool> StopFlag{false};
    mutable std::mutex Lock; // guards Latest and Answer
    TSearchProgress Latest;
    std::optional<TAnswer> Answer;
    bool Running = false; // on the caller's thread only
};

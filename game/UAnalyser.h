#pragma once
// TAnalyser: the search on one position, on a thread of its own, until it is stopped, for the
// player to look at while deciding: its candidate moves, their win rates and lines. It never
// plays a move. The window starts it on a copy of the position, polls the latest figures and
// starts it again whenever the game moves on.

#include "engine/UBoard.h"
#include "engine/UGameTerms.h"
#include "player/UPlayer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The most playouts one analysis runs: well within the 31-bit visit counts of the tree.
constexpr std::int64_t MaxAnalysisPlayouts = 1'000'000'000;

struct TAnalysisSettings {
    std::int32_t Threads = 0;  // 0: all cores but one
    std::int64_t Playouts = 0; // 0: until stopped (or MaxAnalysisPlayouts)
    std::uint64_t Seed = 1;
    std::int64_t MaxNodes = 8'000'000; // 256 MB; the tree stops growing there, the search goes on
    double RefreshSeconds = 0.1;       // between two updates of the figures
};

// The figures of the position analysed, as they stood at the last update.
struct TAnalysis {
    std::uint64_t Position = 0; // the Start these figures belong to; 0 before any
    bool Running = false;       // the search goes on and the figures will change
    TStone ToMove = TStone::Empty;
    double Seconds = 0;
    std::int64_t Playouts = 0;
    double WinRate = 0.5;   // for the side to move: the best candidate's
    double ScoreLead = 0;   // mean final area score of the playouts, Black's view, komi included
    std::vector<TCandidate> Candidates; // most visited first
};

class TAnalyser {
public:
    TAnalyser() = default;
    ~TAnalyser();
    TAnalyser(const TAnalyser&) = delete;
    TAnalyser& operator=(const TAnalyser&) = delete;

    // Read at each Start.
    TAnalysisSettings Settings;

    // Stops any analysis, then analyses Board's current position under the terms' komi and
    // the board's own rule against repetition (superko's forbidden moves are never offered).
    // Board is copied here and not read again. Returns the number naming this analysis in
    // Latest().Position; 0, with nothing running, when the side to move is not a colour.
    // Start, Stop and Running belong to one thread; Latest may be called from any.
    std::uint64_t Start(const TBoard& Board, const TGameTerms& Terms);
    // Ends the analysis; on return no search runs. The last figures stay, no longer Running.
    void Stop();
    // Whether a search is running (it may have ended its budget on its own since).
    bool Running() const;
    // A copy of the latest figures.
    TAnalysis Latest() const;

private:
    void Publish(const TAnalysis& Figures);

    std::unique_ptr<TPlayer> Player;
    std::thread Worker;
    std::atomic<bool> StopFlag{false};
    std::atomic<bool> Searching{false};
    mutable std::mutex Lock; // guards Figures
    TAnalysis Figures;
    std::uint64_t Starts = 0;
};

// All cores but one, which stays the window's; at least one.
std::int32_t AllCoresButOne();

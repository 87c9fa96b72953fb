#pragma once
// TReview: every position of a game searched in the background with a fixed budget, so that
// the player sees how the game's win rate went and which moves lost most. Several positions
// are searched at once, each on one thread, which keeps every position's figures the same for
// the same seed whatever the machine. The review never plays a move.

#include "engine/UBoard.h"
#include "engine/UGameTerms.h"
#include "player/UPlayer.h"
#include "records/USGF.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TReviewSettings {
    std::int64_t Playouts = 2000; // a position
    std::int32_t Threads = 0;     // positions searched at once; 0: all cores but one
    std::uint64_t Seed = 1;
};

// A move that lost: the step that made it, and what the search preferred instead.
struct TMistake {
    std::int32_t Step = 0;         // history step of the move: from position Step - 1 to Step
    TStone Mover = TStone::Empty;
    std::int32_t Played = NoPoint; // NoPoint: a pass
    double Drop = 0;               // the mover's win rate before the move less after it
    std::int32_t Better = NoPoint; // the search's move at position Step - 1
};

// The moves of Board's main line (history steps 1 to RedoLimit) whose mover's win rate dropped
// most between the known figures of the positions before and after (Figures by position), at
// least MinDrop, largest drop first, at most Most of them. Stones and passes only.
std::vector<TMistake> Mistakes(const TBoard& Board, const std::vector<TPositionReview>& Figures,
                               std::size_t Most = 10, double MinDrop = 0.05);

struct TReviewProgress {
    std::int32_t Done = 0;    // positions searched
    std::int32_t Total = 0;   // positions of the game: RedoLimit + 1
    double Seconds = 0;       // since Start
    double SecondsLeft = 0;   // estimated from the positions done
    bool Running = false;
};

class TReview {
public:
    TReview();
    ~TReview();
    TReview(const TReview&) = delete;
    TReview& operator=(const TReview&) = delete;

    // Read at each Start.
    TReviewSettings Settings;

    // Cancels any review, then reviews positions 0 to RedoLimit of Board's game under the
    // terms' komi and the board's rule against repetition. Every position is copied here
    // (Current goes along the line and is put back: the caller's thread must be the board's);
    // the board is not read again. Positions whose side to move is not a colour stay unknown.
    // Start, Cancel and the readers below belong to one thread; the searches run on others.
    void Start(TBoard& Board, const TGameTerms& Terms);
    // Ends the review; on return no search runs. The positions done keep their figures.
    void Cancel();
    TReviewProgress Progress() const;
    // One entry per position of the game reviewed, known where searched.
    std::vector<TPositionReview> Figures() const;
    // Whether every position has been searched (false after a cancel that came first).
    bool Finished() const;

private:
    struct TJob;
    void Work(TJob& Job);

    std::vector<std::thread> Workers;
    std::unique_ptr<TJob> Job;
};

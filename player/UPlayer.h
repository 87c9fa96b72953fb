#pragma once
// TPlayer: the computer player. A Monte Carlo tree search (UCT with RAVE and priors) over any
// board graph, on its own copy of the graph and position, so it may run on other threads.

#include "engine/UGameTerms.h"
#include "player/UPlayoutBoard.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBoard;

// A search answer that gives up; a pass is NoPoint.
constexpr std::int32_t ResignMove = -2;
// The win rate a player gives up below, after a search of at least 1000 playouts.
constexpr double ResignLine = 0.08;
// ...and only when its playouts' mean score is behind by more than this share of the board's
// points: an opponent far ahead but short of sure still gives points away, most of all one
// that plays safe once it leads, so a game is given up only when no such slack can turn it.
constexpr double ResignShare = 0.2;

struct TSearchLimits {
    std::int32_t Threads = 1;
    std::int64_t Playouts = 0; // 0: no playout limit
    double Seconds = 0;        // 0: no time limit; with neither limit, 10000 playouts
    std::uint64_t Seed = 1;
    std::int64_t MaxNodes = 20'000'000; // nodes of 32 bytes (640 MB); the tree stops growing there
    double ProgressSeconds = 0.25;      // between two calls of Search's Progress
    // The share of answers that are a move drawn at random from the legal ones (never a pass)
    // in place of the best: a weaker player.
    double Noise = 0;
};

// The longest expected line a candidate carries.
constexpr std::int32_t MaxLineLength = 12;

// A move the search looked at from the position set.
struct TCandidate {
    std::int32_t Move = NoPoint; // a point, or NoPoint for a pass
    std::int64_t Visits = 0;     // real playouts through the move, without its prior
    double WinRate = 0.5;        // of those playouts, for the side to move; the prior's before any
    // The line the search expects, Move first: each next move the most visited reply.
    std::vector<std::int32_t> Line;
};

// The computer's strength as levels 1 to MaxLevel: a playout budget a move and, at the low
// levels, moves at random now and then. The top level is the whole strength: the thinking
// time alone. Calibrated against GNU Go in docs/matches.md.
constexpr std::int32_t MaxLevel = 10;
struct TLevel {
    std::int64_t Playouts = 0; // 0: no budget, the thinking time alone
    double Noise = 0;
};
constexpr std::array<TLevel, MaxLevel> Levels = {{
    {30, 0.5},
    {60, 0.3},
    {120, 0.15},
    {250, 0.05},
    {500, 0},
    {1000, 0},
    {2000, 0},
    {4000, 0},
    {10000, 0},
    {0, 0},
}};
// Level (clamped to 1..MaxLevel) as search limits: Limits with its budget and noise.
TSearchLimits AtLevel(std::int32_t Level, TSearchLimits Limits);

struct TSearchProgress {
    double Seconds = 0;
    std::int64_t Playouts = 0;
    std::int32_t BestMove = NoPoint;
    double WinRate = 0.5; // for the side to move
    // The root's moves with real playouts, most visited first (the first is BestMove), and
    // the first always, even before any playout.
    std::vector<TCandidate> Candidates;
    // The mean final score of this search's playouts by the count (the territory count from the
    // area and the stones on the board and taken), Black's less White's less komi.
    double ScoreLead = 0;
};

struct TSearchResult {
    std::int32_t Move = NoPoint; // a point, NoPoint or ResignMove
    double WinRate = 0.5;        // for the side to move
    std::int64_t Playouts = 0;
    std::int64_t Nodes = 0;
    std::int64_t Reused = 0; // playouts of the last search's subtree that this one went on from
    std::vector<float> Ownership; // per point, +1 Black's in every playout .. -1 White's
    // As in TSearchProgress: the first is the search's choice, which Move is unless the
    // player resigns or passes after the opponent's pass.
    std::vector<TCandidate> Candidates;
    double ScoreLead = 0; // Black's view, komi included
};

// When the computer gives up: its win rate below Below in After answers in a row, each from a
// search of at least MinPlayouts playouts. Low counts the answers so far (per colour).
struct TResignRule {
    double Below = 0.08;
    int After = 1;
    std::int64_t MinPlayouts = 1000;

    bool Resigns(const TSearchResult& Result, int& Low) const {
        Low = Result.WinRate < Below && Result.Playouts >= MinPlayouts ? Low + 1 : 0;
        return Low >= After;
    }
};

// A position as the player takes it: what SetPosition copies from a board, kept apart so
// that positions of a game can be taken from its board at once and searched later elsewhere.
struct TSearchPosition {
    std::vector<TStone> Colours;
    std::vector<TStone> Previous; // the position the next move may not recreate; empty for none
    TStone ToMove = TStone::Black;
    bool OpponentPassed = false;
    std::vector<std::int32_t> Refused; // stones the game's positional superko forbids now
    TColourCounts Captives;            // stones of each colour taken off so far
};
// Board's current position, the one before it (for the repetition rule), the side to move,
// the stones taken so far and whether the last step was the opponent's pass; under the board's
// positional superko, the stones it forbids now. Requires ToMove a colour.
TSearchPosition SearchPositionOf(const TBoard& Board);
// The empty points where a stone of Mover would bring back an earlier position of the board's
// game (the board's Refusal says Repetition), in point order.
std::vector<std::int32_t> SuperkoRefusals(const TBoard& Board, TStone Mover);

// Switches for the heuristics, so that what each adds can be measured.
struct TPlayerOptions {
    bool Rave = true;
    bool Priors = true;
    bool CaptureEscape = true;  // playouts answer ataris near the last move
    bool Patterns = true;       // 3 x 3 patterns around the last move where the ring is regular
    bool EdgeShapes = true;     // ...on every pattern ring, edges and corners too (TPlayoutOptions)
    bool Gammas = true;         // priors from the learned move gammas (player/UPatterns.h)
    bool GammaPlayouts = false; // playouts draw near the last move by the gammas, not the shapes
    bool SampledGammas = false; // playouts: the random move drawn by gamma among a few random
    bool SelfAtari = true;      // playouts refuse self-atari of groups of more than one stone
    bool GoodSelfAtari = true;  // ...but play those that pay (TPlayoutOptions::GoodSelfAtari)
    bool SwapSelfAtari = true;  // ...and swap the others for the group's best liberty
    bool Ladders = true;        // playouts and priors read ladders before running out of atari
    bool Races = true;          // playouts win races of two liberties (TPlayoutOptions::Races)
    bool ReuseTree = true;      // the subtree of the moves since the last search goes on
    bool LinePrior = false;     // priors by the line from the edge (the gammas read the line)
    bool DynamicKomi = false;   // each search moves KomiShift toward an even game (see ShiftKomi)
    double Exploration = 0.0;   // UCB term's constant
    double RaveBias = 0.0005;   // b^2 of Silver's beta schedule
};

class TPlayer {
public:
    // Copies the graph only; keeps no reference to Board. The position is empty, Black to move.
    explicit TPlayer(const TBoard& Board);
    ~TPlayer();
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    // Copies the board's current position, the one before it (for the repetition rule), the
    // side to move, the stones taken so far and whether the last step was the opponent's pass;
    // under the board's positional superko, the stones it forbids now. Requires ToMove to be
    // a colour.
    void SetPosition(const TBoard& Board);
    // The same from plain data: Previous (empty for none) is the position the next move may not
    // recreate; OpponentPassed tells the player that a pass of its own would end the game.
    // No stones taken: set Captives after it. Requires one entry per point in Colours (and in
    // Previous unless empty), ToMove a colour.
    void SetPosition(const std::vector<TStone>& Colours, const std::vector<TStone>& Previous,
                     TStone ToMove, bool OpponentPassed = false);
    void SetPosition(const TSearchPosition& Position);

    double Komi = 6.5;
    // Points the search adds to Komi; with Options.DynamicKomi each search moves it, so that
    // the next one's win rate nears an even game's. Keep one per side and game.
    double KomiShift = 0;
    // How the game is counted. The playouts count area; under the territory count every stone
    // costs its player a point beside that, so the search charges the stones of its tree, the
    // stones already taken count, and after the opponent's pass a won count is not played on.
    TCountRule Count = TCountRule::Area;
    // Stones of each colour taken off so far (under the territory count the other's points).
    TColourCounts Captives;
    double ResignWinRate = ResignLine; // 0: never resigns
    // After the opponent's pass, passes on a winning count only with a search this sure.
    double PassWinRate = 0.5;
    TPlayerOptions Options;

    // Searches the position set; Stop (read every playout) ends it early; Progress is called
    // on the calling thread every Limits.ProgressSeconds or so.
    TSearchResult Search(const TSearchLimits& Limits, const std::atomic<bool>* Stop = nullptr,
                         std::function<void(const TSearchProgress&)> Progress = {});

    // Points of the groups judged dead: every group in atari (read out one capture at a time,
    // the least likely to live first), then those whose points end as the opponent's in three
    // playouts of five on average.
    std::vector<std::int32_t> DeadStones(const std::vector<float>& Ownership) const;
    // Black's area minus White's minus komi on the position set, with Dead taken off; empty
    // regions count for a colour when they touch that colour only (Chinese area scoring).
    double AreaScore(const std::vector<std::int32_t>& Dead) const;
    // The same under Count: under the territory count, territory and prisoners less komi.
    double CountScore(const std::vector<std::int32_t>& Dead) const;

    const TGraph& Graph() const { return *Points; }
    const std::vector<TStone>& Colours() const { return Stones; }
    TStone ToMove() const { return Mover; }

private:
    struct TKeptTree;
    // The kept tree's node for the position set, when it follows from the kept position by one
    // move of each side, or by one move of the kept side to move (the position searched on the
    // opponent's time); nullptr otherwise.
    const struct TNode* ReusableRoot() const;
    // Moves KomiShift against the side to move when Result's win rate is far from even.
    void ShiftKomi(const TSearchResult& Result);
    // Black's count less Black's area, both less White's: nothing under the area count.
    std::int32_t TerritoryLead() const;

    std::unique_ptr<TGraph> Points;
    std::vector<TStone> Stones, Previous;
    std::vector<std::int32_t> RootRefused; // stones the game's superko forbids now
    TStone Mover = TStone::Black;
    bool OpponentPassed = false;
    std::unique_ptr<TKeptTree> Kept;
};

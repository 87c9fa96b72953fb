#pragma once
// The playout policy: the moves of a quick random game, with the heuristics that make its
// result mean something (answers to ataris near the last move, good shapes, no self-atari of
// groups, no filling of one's own eyes).

#include "player/UPlayoutBoard.h"

#include <cstdint>
#include <vector>

// A small fast generator (xoshiro256**), one per search thread.
class TRandom {
public:
    explicit TRandom(std::uint64_t Seed);
    std::uint64_t Next();
    // Uniform in 0 .. Bound - 1; requires Bound > 0.
    std::uint32_t Below(std::uint32_t Bound) {
        return static_cast<std::uint32_t>(((Next() >> 32) * Bound) >> 32);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

private:
    std::uint64_t State[4];
};

// Whether the side to move's stone on P, which leaves its group one liberty, pays all the same:
// it takes at least as many stones as it leaves in atari, it throws in to leave a dead eye
// shape once taken (the group four stones at most, its liberty the last point of the enemy's
// space), or taking it would leave the taker in atari; the last two only where the liberty has
// three links or more. Requires P legal, one liberty after it.
bool SelfAtariPays(const TPlayoutBoard& Board, std::int32_t P);

struct TPlayoutOptions {
    bool CaptureEscape = true;
    bool Patterns = true;
    bool SelfAtari = true;
    // A self-atari of a group is still played where it pays (SelfAtariPays).
    bool GoodSelfAtari = true;
    // A refused self-atari gives way to the group's liberty or capture with the most liberties.
    bool SwapSelfAtari = true;
    bool EdgeShapes = true; // the shapes on every pattern ring (TGraph::PatternRing)
    bool Ladders = true;    // no running out of atari into a ladder
    bool Races = true;      // races of two liberties around the last move (RaceAnswers)
    bool Gammas = false;    // the learned gammas choose near the last move, in place of the shapes
    // The random move is the one of SampledMoves random wanted moves drawn by their gammas.
    bool SampledGammas = false;
};

class TPlayoutPolicy {
public:
    TPlayoutPolicy(const TGraph& Graph, TPlayoutOptions Options);

    // The move the side to move plays next, NoPoint for a pass when no sensible move is left.
    std::int32_t ChooseMove(const TPlayoutBoard& Board, TRandom& Random);
    // Whether playouts would rather never play P: an own eye, or a refused self-atari of a group.
    bool Unwanted(const TPlayoutBoard& Board, std::int32_t P) const;
    // IsLegal and not Unwanted, in one look at the neighbours where that settles it.
    bool Playable(const TPlayoutBoard& Board, std::int32_t P) const;
    // Whether the side to move's stone on P would leave a group of two or more stones in
    // atari where that does not pay (see TPlayoutOptions::GoodSelfAtari). Requires P legal.
    bool RefusedSelfAtari(const TPlayoutBoard& Board, std::int32_t P) const;
    // In place of P, a refused self-atari: the group's other liberty or a capture of an enemy
    // group in atari beside it, whichever leaves its stone the most liberties, two at least;
    // NoPoint when none does.
    std::int32_t SelfAtariReplacement(const TPlayoutBoard& Board, std::int32_t P) const;
    // Plays the game out from Board; every move's first player goes into FirstPlayer (where
    // still Empty). Returns Black's area minus White's at the end.
    std::int32_t PlayOut(TPlayoutBoard& Board, TRandom& Random, std::vector<TStone>& FirstPlayer);

    // Moves that answer an atari around the last move: captures of the enemy group in atari
    // and escapes of the mover's groups in atari. Fills Moves; requires a last move.
    void AtariAnswers(const TPlayoutBoard& Board, std::vector<std::int32_t>& Moves) const;
    // Moves for a race of two liberties: where a group of the mover's beside the last move has
    // two liberties, the liberties of each enemy group of two beside it, which put that group
    // in atari first (the side that moves first wins such a race). Fills Moves; requires a
    // last move.
    void RaceAnswers(const TPlayoutBoard& Board, std::vector<std::int32_t>& Moves) const;

private:
    enum class TVerdict { Refused, Wanted, SelfAtari };
    // Playable's answer, telling a refused self-atari from the other refusals.
    TVerdict Judge(const TPlayoutBoard& Board, std::int32_t P) const;
    // P when Playable, its replacement when a refused self-atari has one, NoPoint otherwise.
    std::int32_t Chosen(const TPlayoutBoard& Board, std::int32_t P) const;
    std::int32_t RandomMove(const TPlayoutBoard& Board, TRandom& Random) const;
    std::int32_t SampledMove(const TPlayoutBoard& Board, TRandom& Random) const;
    std::int32_t PickFrom(const TPlayoutBoard& Board, TRandom& Random,
                          std::vector<std::int32_t>& Moves) const;
    void ShapeMoves(const TPlayoutBoard& Board, std::vector<std::int32_t>& Moves) const;
    // A move around the last one drawn by its gamma against the far moves' share, which the
    // mean far gamma times their number weighs; NoPoint when the far moves' share is drawn.
    std::int32_t GammaMove(const TPlayoutBoard& Board, TRandom& Random);

    const TGraph* Graph;
    TPlayoutOptions Options;
    std::vector<std::int32_t> Candidates;
    std::vector<float> Weights;
};

#pragma once
// Move patterns. The hand-written 3 x 3 shapes (hane, cuts and the diagonal attachment) and the
// learned gammas: a Bradley-Terry strength for each feature of a move, fitted by
// tools/fitpatterns.py to records of strong players, a move's gamma the product of its
// features' (Coulom 2007).

#include "player/UPlayoutBoard.h"

#include <cstdint>
#include <span>

// Whether the pattern ring around P (which must have one, see TGraph::HasPatternRing) shows a
// good shape; at a straight edge or a corner only the shapes whose wildcards lie off the board.
// An Unseen place reads as empty, as in the gammas' patterns.
bool GoodShape(const TPlayoutBoard& Board, std::int32_t P);

// One entry of the generated table: a pattern key in its least form over the eight turns and
// mirrors, and its gamma.
struct TPatternGamma {
    std::uint32_t Key;
    float Gamma;
};

// The 3 x 3 pattern around empty P from the side to move's view: each place of the pattern
// ring empty, off the board, own or enemy, the orthogonal stones with their group's liberties
// (1, 2, 3 or more). Requires TGraph::HasPatternRing(P). The same pattern turned or mirrored
// has the same CanonicalPatternKey; with the colours and the side to move swapped, the same key.
std::uint32_t PatternKey(const TPlayoutBoard& Board, std::int32_t P);
// The least key of the pattern over its eight turns and mirrors.
std::uint32_t CanonicalPatternKey(std::uint32_t Key);
// The gamma of P's pattern: the table's, the one of rare patterns for keys it lacks, and 1
// (the typical point's) where P has no pattern ring.
float PatternGamma(const TPlayoutBoard& Board, std::int32_t P);
// The 12-point diamond around P: PatternKey, and from bit 20 on the four points two steps
// away beyond the orthogonal places (2 bits each: empty, off, own, enemy). Only where P and its
// four neighbours have pattern rings; false elsewhere.
bool LargePatternKey(const TPlayoutBoard& Board, std::int32_t P, std::uint32_t& Key);
// The least diamond key over the turns and mirrors.
std::uint32_t CanonicalLargeKey(std::uint32_t Key);
// The gamma of P's diamond where the fit saw it often enough, 1 elsewhere: a factor beside
// PatternGamma.
float LargePatternGamma(const TPlayoutBoard& Board, std::int32_t P);

// What the fit knows of a move beside its pattern.
struct TMoveFeatures {
    bool Capture = false;            // an adjacent enemy group in atari
    bool Escape = false;             // an adjacent own group in atari, two liberties or more after
    bool SelfAtari = false;          // one liberty after the move
    bool Atari = false;              // an adjacent enemy group with two liberties
    std::int32_t LastDistance = 0;   // graph distance to the last move, 0 beyond 5 or none
    std::int32_t BeforeDistance = 0; // the same to the move before it
};
// The farthest distance to the last moves with a gamma of its own.
constexpr std::int32_t GammaDistance = 5;
// The tactical features of the side to move's legal move P; the distances are left 0.
TMoveFeatures TacticalFeatures(const TPlayoutBoard& Board, std::int32_t P);
// P's whole gamma: pattern, diamond, features and line; Unringed stands for the pattern's
// gamma where P has no pattern ring.
double MoveGamma(const TPlayoutBoard& Board, std::int32_t P, const TMoveFeatures& Features,
                 double Unringed = 1);
// The geometric mean of the pattern gammas of those Points (NoPoint skipped) that have a
// pattern ring, 1 when none has: a typical move's pattern in the position, for the points whose
// pattern is unknown. PatternGamma's 1 would rank them below every empty ring.
double MeanPatternGamma(const TPlayoutBoard& Board, std::span<const std::int32_t> Points);
// The gamma of P's distance to the last move and of its line, without tactics: what the
// playouts weigh a move near the last one by, beside its pattern.
float NearGamma(const TGraph& Graph, std::int32_t P, std::int32_t LastDistance);
// The mean gamma of a move beyond GammaDistance of the last one, in the records fitted.
double FarMoveGamma();

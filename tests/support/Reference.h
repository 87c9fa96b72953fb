#pragma once
// Straightforward versions of the engine's searches, written as the plain method
// reads: full passes over every point and a sorted list built by insertion. Tests
// hold the fast versions to these; benchmarks compare against them.

#include "engine/UBoard.h"

// Removes the group on P from Position as RemoveGroup does; returns the count.
std::int32_t ReferenceRemoveGroup(const TBoard& Board, TPosition& Position, std::int32_t P,
                                  bool Forced);
void ReferenceCountTerritory(const TBoard& Board, const TPosition& Position,
                             TColourCounts& Territory);
double ReferenceLinkQuantile(const TBoard& Board, double Fraction);

#pragma once
// Games on every shape for the record tests: the shapes and sizes tried, and games with setup
// nodes, captures and a redo line played on them.

#include "shapes/UKinds.h"

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

struct TShapeCase {
    TKind Kind;
    TBoardSize Size;
};

TBoardSize Sizes(std::int32_t Width, std::int32_t Height, std::int32_t Size, std::int32_t Cut);

// Every shape, in several sizes, the largest of each among them.
const std::vector<TShapeCase>& ShapeCases();
// One small board of each shape, as in the examples of the records documentation.
const std::vector<TShapeCase>& ExampleCases();
// "torus 19x13", "octagon 9 cut 2", "facecube 6".
std::string CaseName(const TShapeCase& Case);
// The same as a test name: "torus_19x13".
std::string TestName(const TShapeCase& Case);
// Prints a case by its name in test output.
void PrintTo(const TShapeCase& Case, std::ostream* Out);

// Places Count stones of both colours on empty points as one setup step; a try that captured
// (and so took more than one step) or placed fewer than two stones is taken back.
void PlaceSetupStep(TBoard& Board, std::mt19937& Random, int Count);

// Moves random clicks that are accepted, mostly alternating, with undo and redo when Undos.
void PlayShapeGame(TBoard& Board, std::mt19937& Random, int Moves, bool Undos);

// A started board of the case with a setup node, then Moves random clicks with captures, a
// second setup node halfway and, with Undos, stretches of undo and redo.
std::unique_ptr<TBoard> ShapeGame(const TShapeCase& Case, unsigned Seed, int Moves, bool Undos);

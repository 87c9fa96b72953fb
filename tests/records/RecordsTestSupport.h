#pragma once
// Helpers for the game record tests: boards of the geometry table, moves by column and row,
// diagrams, random games and the plain record writer to compare with.

#include "flat/URect.h"
#include "flat/USquare.h"
#include "records/USGF.h"
#include "shapes/UKinds.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The rectangular kinds of the geometry table, Normal to Klein.
std::vector<TKind> RectangularKindList();

// A new board as the window makes it: built, with a new game and Black to move.
std::unique_ptr<TBoard> StartedBoard(TKind Kind, const TBoardSize& Size);
std::unique_ptr<TRect> StartedBoard(TKind Kind, int Columns, int Rows);
inline std::unique_ptr<TRect> StartedSquare(int Columns, int Rows) {
    return StartedBoard(KindNormal, Columns, Rows);
}

// Plays as a click does: the colour to move, then the stone, the redo line dropped.
bool Play(TRect& Board, TStone Colour, int Column, int Row);
bool Kill(TRect& Board, int Column, int Row);

TStone StoneAt(const TRect& Board, int Column, int Row);
int MoveNumberAt(const TRect& Board, int Column, int Row);

// The current position as rows of 'X' (black), 'O' (white) and '.'.
std::vector<std::string> Diagram(const TRect& Board);

// A game of Moves random clicks with captures; with Kills and Undos it also has kill-mode
// removals and stretches of undo, redo and play over a redo line.
void PlayRandomGame(TRect& Board, std::mt19937& Random, int Moves, bool Kills, bool Undos);
// The same on a board of any shape, by point.
void PlayRandomGame(TBoard& Board, std::mt19937& Random, int Moves, bool Kills, bool Undos);

// The record written the plain way: every point of every position searched for the stone
// placed by that move.
std::string PlainGameText(const TRect& Board, const std::string& Date);

// The two bytes naming a point: column and row counted from "a" as 1.
std::string Coordinates(int Column, int Row);

// While it lives, no file may grow past Bytes: a write beyond fails with EFBIG, as on a file
// system with a small size limit (SIGXFSZ is ignored meanwhile).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(std::uint64_t Bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    std::uint64_t Soft, Hard;
    void (*OldHandler)(int);
};

// Review figures for every position of Board's line but every third one: win rates and leads
// the record keeps exactly, and a preferred move on an empty point there, or a pass.
std::vector<TPositionReview> SomeReview(TBoard& Board);
// Prints review figures in test output.
void PrintTo(const TPositionReview& Figures, std::ostream* Out);

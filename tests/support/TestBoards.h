#pragma once
// Small hand-made geometries for engine tests, and positions written as diagrams.

#include "engine/UBoard.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A plain Columns x Rows grid, numbered row by row from the top left (index = row * Columns +
// column, both from 0), laid out evenly in the layout square. Wrap joins the left and right edges.
class TGridGraph : public TBoard {
public:
    TGridGraph(int Columns, int Rows, bool Wrap = false)
        : Columns(Columns), Rows(Rows), Wrap(Wrap) {}
    void Build() override;
    int At(int Column, int Row) const { return Row * Columns + Column; }
    int Columns, Rows;
    bool Wrap;
};

// Any graph: Count points on a circle, linked as listed.
class TLinkGraph : public TBoard {
public:
    TLinkGraph(int Count, std::vector<std::pair<int, int>> Links)
        : Count(Count), Links(std::move(Links)) {}
    void Build() override;
    int Count;
    std::vector<std::pair<int, int>> Links;
};

// Sets the stones of a grid from rows of 'X' (black), 'O' (white) and '.' (empty) as one new
// step of the history that ends the redo line, the stones numbered in reading order; no step
// for rows without a stone. Any position may be set, even one the rules would not reach.
void SetStones(TGridGraph& Board, const std::vector<std::string>& Rows);
// The current position of a grid as rows of 'X', 'O' and '.'.
std::vector<std::string> Diagram(const TGridGraph& Board);

// . X O . .    Black has taken the ko at (2, 1) and both have passed. White's retake at (1, 1)
// X . X O .    wins back the stone and brings back the position before the capture: the
// . X O . .    basic rule allows it now, positional superko forbids it.
std::unique_ptr<TGridGraph> KoTakenAndBothPassed(TRepetitionRule Rule);

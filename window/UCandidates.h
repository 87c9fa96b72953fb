#pragma once
// The search's candidate moves as marks over the board's picture: a disc on each point with
// the win rate for the side to move and the share of the visits, the best one ringed, and the
// line the search expects from one of them as numbered translucent stones. Like the last-move
// ring they are painted over Draw's picture at the points' pixels of its last Draw, so they
// follow every shape and every turn of a solid.

#include "engine/UBoard.h"

#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

struct TCandidateMark {
    std::int32_t Point = NoPoint; // NoPoint: a pass, which has no place on the board
    double WinRate = 0.5;         // for the side to move
    double Share = 0;             // of the visits of all candidates
    std::int64_t Visits = 0;
    std::vector<std::int32_t> Line; // the moves the search expects, this one first
};

// The pixels a candidate's mark on P covers, with room for its ring.
QRect CandidateBox(const TBoard& Board, std::int32_t P);
// The marks of the candidates, best first; a pass, a point off the board and the Covered
// points (where a line's stones stand) are skipped.
void PaintCandidates(QPainter& Painter, const TBoard& Board,
                     const std::vector<TCandidateMark>& Candidates,
                     const std::vector<std::int32_t>& Covered = {});
// The line as translucent stones numbered from 1, First's colour first, then alternating; a
// pass takes its number and no stone. A point played twice shows its later stone.
void PaintLine(QPainter& Painter, const TBoard& Board, const std::vector<std::int32_t>& Line,
               TStone First);
// The pixels a line's stones cover.
QRect LineBox(const TBoard& Board, const std::vector<std::int32_t>& Line);
// The candidate whose mark holds the pixel, the nearest when marks touch; -1 for none.
int CandidateAt(const TBoard& Board, const std::vector<TCandidateMark>& Candidates, int X, int Y);
// The move a hint suggests: a ring with a question mark's colour, apart from the candidates.
void PaintSuggestion(QPainter& Painter, const TBoard& Board, std::int32_t P);
// "57.3 % for Black, 23 % of 4512 visits"
QString CandidateText(const TCandidateMark& Candidate, TStone ToMove);

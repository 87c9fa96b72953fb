#pragma once
// The end of a game: two passes in a row end it, the groups judged dead are marked (not
// removed) until the player confirms, the player may change the marks group by group as in
// Kill mode, and confirming takes the marked groups off with Kill steps that Undo can take
// back. The result is written as players write it.

#include "engine/UBoard.h"

#include <cstdint>
#include <string>
#include <vector>

// Whether the current position follows two passes in a row.
bool GameEnded(const TBoard& Board);

// Whether Side may resign now. White against a handicap (Black's setup stones, two or more,
// as the game's first step) does not while fewer than half the points hold stones: its
// estimate against the handicap is hopeless from the start, and the game is what players
// asked for.
bool MayResign(const TBoard& Board, TStone Side);

// The komi the computer's move search adds in a handicap game (as MayResign knows it): the
// handicap's worth, 7 points a stone, falling to nothing as the stones on the board reach
// half its points. With it White's search is not hopeless from the start, and Black's does not
// spend a lead it has by the handicap alone; nothing in an even game.
double HandicapKomi(const TBoard& Board);

// The result of a count: Black's score minus White's, komi not yet taken, and komi. "B+11.5",
// "W+0.5", or "Draw" for an even count.
std::string ResultText(std::int32_t Difference, double Komi);

// Which figure is which beside the result: the difference on the board, which the score
// boxes show, and the komi the result adds. "White by 11 on the board, komi 6.5 for White".
std::string ResultNote(std::int32_t Difference, double Komi);

class TDeadMarks {
public:
    // Marks the whole groups of the stones at Points of Board's current position, replacing
    // any marks; empty points are passed over.
    void Propose(const TBoard& Board, const std::vector<std::int32_t>& Points);
    // The group at P changes between dead and alive; false when P is empty.
    bool ToggleGroup(const TBoard& Board, std::int32_t P);
    bool IsDead(std::int32_t P) const;
    // Whether any stone is marked.
    bool Any() const;
    // Takes every marked group off Board, one Kill step each, and clears the marks. Refused
    // (false, nothing changed) when the history has no room for them all.
    bool Confirm(TBoard& Board);
    void Clear() { Dead.clear(); }

private:
    // Every stone of P's group, P first.
    static std::vector<std::int32_t> Group(const TBoard& Board, std::int32_t P);
    void Mark(const TBoard& Board, std::int32_t P, bool IsDead);

    std::vector<bool> Dead; // per point of the board proposed on
};

#pragma once
// TGtpGame: the game a GTP program keeps: the board of the chosen shape, whose history holds
// every move (a pass is a position of its own) beside its position, and the komi.

#include "shapes/UKinds.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

class TGtpGame {
public:
    TKind Kind = KindNormal;
    TBoardSize Size;
    double Komi = 6.5;
    // The count of final_score: area, as GTP programs count, unless the rules say territory.
    TCountRule Count = TCountRule::Area;

    // A 19 x 19 normal board, empty.
    TGtpGame();

    const TBoard& Board() const { return *GameBoard; }
    // Builds the board of that kind and empties it. Requires ValidSize(Kind, Size).
    void SetGeometry(TKind NewKind, const TBoardSize& NewSize);
    // Takes every move back; the board stays.
    void Clear();
    // The moves and passes played, in order, as the board's history keeps them.
    std::vector<TMove> Moves() const;

    // Plays Colour's stone on P (or a pass): the board's own rules decide; false when refused
    // or when the history has no room for it, with nothing changed.
    bool Play(TStone Colour, std::int32_t P);
    // Whether the history has room for a stone (P a point) or a pass (P is NoPoint). Stones
    // stop two steps before its end, so that a pass is always legal until two passes have ended
    // the game.
    bool HasRoom(std::int32_t P) const;
    // The length after which the computer only passes, so that every game ends and is scored
    // (a cycle of captures can otherwise repeat forever): four moves a point, within the room
    // the history has for stones.
    std::int32_t MoveCap() const;
    // Black's handicap stones on the empty board as one setup step, then White to move; false,
    // with nothing changed, unless the board is empty and every point is on it, once.
    bool PlaceHandicap(const std::vector<std::int32_t>& Points);
    // Whether no stone stands on the board and no move has been made.
    bool Empty() const { return GameBoard->Current == 0; }
    // Takes the last move back; false when there is none (handicap stones are no move).
    bool Undo();
    // Whether Colour may play on P now; leaves the game as it was.
    bool IsLegal(TStone Colour, std::int32_t P);
    // Whether the last two moves were passes.
    bool TwoPasses() const;

    // Area score, Black's points less White's less the komi, counting the Dead stones (one flag
    // per point) as taken off: stones plus the empty regions that touch one colour only.
    double AreaScore(const std::vector<bool>& Dead) const;

    // Territory score, Black's points less White's less the komi, with the Dead stones taken
    // off as prisoners: empty regions that touch one colour only, and the prisoners.
    double TerritoryScore(const std::vector<bool>& Dead) const;
    // The score under Count.
    double Score(const std::vector<bool>& Dead) const;
    // The repetition rule of every move from now on; it stays with new boards.
    void SetRepetition(TRepetitionRule Rule);
    TRepetitionRule Repetition() const { return GameBoard->Repetition; }

    // A random legal move for Colour that fills no point whose neighbours are all Colour's
    // stones, played; a pass when there is none. Requires HasRoom(NoPoint).
    std::int32_t PlayRandomMove(TStone Colour, std::mt19937_64& Random);

private:
    std::unique_ptr<TBoard> GameBoard;
};

// "B+3.5", "W+0.5" or "0", as final_score writes it.
std::string ScoreText(double Score);

#pragma once
// Games of every board shape as SGF text files. A record of any shape but Normal names its
// shape and sizes in one root property of our own (ShapeProperty); docs/records.md has the format.

#include "engine/UBoard.h"
#include "engine/UGameTerms.h"
#include "shapes/UKinds.h"
#include "records/URecordFile.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A game record could not be written or read; the message is for the player.
class ESGFError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Our root property: the shape's name and its sizes, "VSHAPE[torus:19:13]".
constexpr std::string_view ShapeProperty = "VSHAPE";
// Our root property of the recovery file: the position the game stood at, "VPOSITION[12]".
constexpr std::string_view PositionProperty = "VPOSITION";

// Our node property: the review's figures of the position the node reached (the root's for the
// first position), "VEVAL[0.634:-2.5:2000:dd]"; our root property: the hints taken, "VHINTS[3]".
constexpr std::string_view ReviewProperty = "VEVAL";
constexpr std::string_view HintsProperty = "VHINTS";

// The review of one position of a game: the search's view of it. A record keeps the win rate
// to three decimals and the lead to one.
struct TPositionReview {
    bool Known = false;        // searched; the rest means nothing until then
    double BlackWinRate = 0.5; // of the search's best move, seen from Black
    double ScoreLead = 0;      // mean final area score of the playouts, Black's view, komi in
    std::int32_t Preferred = NoPoint; // the search's move for the side to move; NoPoint: pass
    std::int64_t Playouts = 0;
    friend bool operator==(const TPositionReview&, const TPositionReview&) = default;
};

// The terms of a game as its record holds them: the root's KoMi, HAndicap, RUles, TiMe and
// OverTime, and after each move the mover's time left (BlackLeft/WhiteLeft, in byo-yomi with
// OvertimeBlack/OvertimeWhite, the periods left).
struct TStepTime {
    bool Known = false;
    TPlayerTime Left;
};
struct TRecordTerms {
    TGameTerms Terms;
    // By history step; steps beyond its end, and setup steps, have no time written.
    std::vector<TStepTime> TimeLeft;
    // When read: what the record gave that could not be used, one sentence each.
    std::vector<std::string> Ignored;
    // By position (history step), the review's figures, written where Known in the node that
    // reached the position; a position no node reaches (after a kill) keeps none. Read back
    // all or none: figures that are damaged, out of range or name a point that is off this
    // board or taken are dropped together, with a sentence in Ignored.
    std::vector<TPositionReview> Review;
    // How many hints the players took in this game; written when more than none.
    std::int32_t Hints = 0;
};

// Today's date in the user's short date format; the classic format when the user's locale
// cannot be had.
std::string ShortDate();

// The text of the game record: every stone placed in positions 1 to RedoLimit, in history
// order, with Date in the "Saved from" comment; a setup step of several stones as one node of
// AddBlack and AddWhite. Throws ESGFError for a board of none of the ten kinds.
std::string GameText(const TBoard& Board, std::string_view Date);
// The same with the terms: when they are not Veltane's own, KoMi and RUles, HAndicap with a
// handicap, TiMe and OverTime with a clock; each move's time left where it is known. With
// Veltane's terms and no time the text is GameText's.
std::string GameText(const TBoard& Board, std::string_view Date, const TRecordTerms& Terms);
// The same with the current position named as well (PositionProperty), for the recovery file.
std::string RecoveryText(const TBoard& Board, std::string_view Date);
std::string RecoveryText(const TBoard& Board, std::string_view Date, const TRecordTerms& Terms);

// Writes every stone placed in positions 1 to RedoLimit. Throws ESGFError for a board of none
// of the ten kinds or when the file cannot be written; an existing file is then left as it was.
void SaveGame(const TBoard& Board, const std::filesystem::path& FileName);
// The same with the date text given.
void SaveGame(const TBoard& Board, const std::filesystem::path& FileName, std::string_view Date);

// Replays the main line of an SGF text on Board from its current position: moves in file
// order, passes, and each node's setup stones as one history step. Refused moves are skipped;
// a file cut off is played as far as it goes. On a rectangle read from a file that does not
// name its shape, coordinates wrap and text it cannot make sense of is passed over, as other
// programs' files need; otherwise every point must be on the shape. Throws ESGFError, before
// any change, for a board of none of the ten kinds, a record of another shape or size, a
// faulty shape property (see ReadRecordBoard) and a point off the shape; and when memory runs
// out, the board then part played. A rectangle of setup points ("ab:cd") must have both
// corners on the board (where coordinates wrap, one that does not is passed over), and a
// node sets up each point once: the work is the file's length and the board's size together,
// never their product.
void ReadGame(TBoard& Board, std::string_view Text);
// The same, and the record's terms and times into Terms (Veltane's terms where the record
// gives none). A term the record gives out of its bounds, in a form it cannot be read in, or
// against what the record holds (a handicap without its stones) is left at Veltane's value
// and named in Ignored; the rest of the record loads.
void ReadGame(TBoard& Board, std::string_view Text, TRecordTerms& Terms);

// What a record says of its board before anything is played on it.
struct TRecordBoard {
    // Our shape property: the kind and, in the fields that kind shows, its sizes (the other
    // fields keep TBoardSize's values). Without it: SZ[n] or SZ[w:h] (the first one), or our
    // "Actual board size: W by H" comment, which stands beside a SiZe of the larger side; a
    // side that is not plain digits reads as 0.
    bool NamesKind = false;
    TKind Kind = KindNormal;
    bool NamesSize = false;
    TBoardSize Size;
    // The position the game stood at, from a recovery file; -1 for none (the last one).
    std::int32_t Position = -1;
};
// Throws ESGFError when the shape property names an unknown shape, is not "name:sizes" with
// the sizes its kind shows, gives sizes the kind does not admit (ValidSize) or stands twice
// with different values, or when memory runs out.
TRecordBoard ReadRecordBoard(std::string_view Text);

// Replays the file's main line on Board, which the caller has just built and started.
// Throws ESGFError as ReadGame does (nothing changed) or when the file cannot be read.
void LoadGame(TBoard& Board, const std::filesystem::path& FileName);

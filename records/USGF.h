#pragma once
// Games of the rectangular boards as SGF text files.

#include "engine/UBoard.h"
#include "game/UGeometry.h"
#include "records/URecordFile.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A game record could not be written or read; the message is for the player.
class ESGFError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Today's date in the user's short date format; the classic format when the user's locale
// cannot be had.
std::string ShortDate();

// The text of the game record: every stone placed in positions 1 to RedoLimit, in history
// order, with Date in the "Saved from" comment. Throws ESGFError when the board is not
// rectangular.
std::string GameText(const TBoard& Board, std::string_view Date);

// Writes every stone placed in positions 1 to RedoLimit. Throws ESGFError when the board is
// not rectangular or the file cannot be written; an existing file is then left as it was.
void SaveGame(const TBoard& Board, const std::filesystem::path& FileName);
// The same with the date text given.
void SaveGame(const TBoard& Board, const std::filesystem::path& FileName, std::string_view Date);

// Replays the main line of an SGF text on Board from its current position: moves in file
// order, passes, and setup stones. Refused moves are skipped; text it cannot make sense of
// is passed over. Throws ESGFError when the board is not rectangular, before any change.
void ReadGame(TBoard& Board, std::string_view Text);

// What a record says of its board before anything is played on it.
struct TRecordBoard {
    // SZ[n] or SZ[w:h] (the first one), or our "Actual board size: W by H" comment, which
    // stands beside a SiZe of the larger side. A side that is not plain digits reads as 0.
    bool NamesSize = false;
    TBoardSize Size;
};
TRecordBoard ReadRecordBoard(std::string_view Text);

// Replays the file's main line on Board, which the caller has just built and started.
// Throws ESGFError when the board is not rectangular (nothing changed) or the file cannot be read.
void LoadGame(TBoard& Board, const std::filesystem::path& FileName);

#pragma once
// Games of the rectangular boards as SGF text files.

#include "engine/UBoard.h"

#include <filesystem>
#include <stdexcept>

// A game record could not be written or read; the message is for the player.
class ESGFError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes every stone placed in positions 1 to RedoLimit. Throws ESGFError when the board is
// not rectangular or the file cannot be written; an existing file is then left as it was.
void SaveGame(const TBoard& Board, const std::filesystem::path& FileName);

// Replays the file's main line on Board, which the caller has just built and started.
// Throws ESGFError when the board is not rectangular (nothing changed) or the file cannot be read.
void LoadGame(TBoard& Board, const std::filesystem::path& FileName);

#pragma once
// Game record files on disk: read whole without ever blocking, written whole by replacing the
// file in one step. Every failure is an ESGFError (records/USGF.h) that names its cause.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Far above any real record; a larger file is refused before a byte of it is read.
constexpr std::uintmax_t MaxRecordFileSize = 64 * 1024 * 1024;

// The whole file as bytes. Only a regular file (after symbolic links) of at most
// MaxRecordFileSize bytes is read. Throws ESGFError with the cause when it cannot be read.
std::string ReadRecordFile(const std::filesystem::path& FileName);

// Replaces the file FileName names, or the final target of its symbolic links, by Text: a
// complete temporary beside it, synced, then renamed over it. A new file gets mode 0600, a
// replaced one keeps its mode. Refuses a target that is read-only, not a regular file, a
// dangling link or a file with other hard links. Throws ESGFError with the cause; the old
// file is then unchanged. Temporaries left by a killed save in that folder are removed.
void WriteRecordFile(const std::filesystem::path& FileName, std::string_view Text);

// True when something stands under FileName after its symbolic links, so that a save there
// replaces it (or is refused). Never throws.
bool RecordFileExists(const std::filesystem::path& FileName);

// True when both names lead to one existing file (same device and inode), however they are
// spelt: the file a game was last saved to or loaded from, under another name.
bool SameRecordFile(const std::filesystem::path& A, const std::filesystem::path& B);

// True when a save to Chosen would replace a file other than the game's own, the one it was
// last saved to or loaded from (Last; empty when there is none): the player is asked first.
bool ReplacesAnotherFile(const std::filesystem::path& Chosen, const std::filesystem::path& Last);

// Moves File aside beside it, to the first free one of Stem + Suffix, Stem + "-2" + Suffix,
// Stem + "-3" + Suffix and so on: never over another file. Returns the name it took; empty
// (File left where it was) when it could not be moved.
std::filesystem::path SetAsideRecordFile(const std::filesystem::path& File, const std::string& Stem,
                                         const std::string& Suffix);

// An exclusive lock on a file of its own (created when missing), held while the object lives
// and released by the system when the program ends however it ends.
class TRecordLock {
public:
    TRecordLock() = default;
    TRecordLock(const TRecordLock&) = delete;
    TRecordLock& operator=(const TRecordLock&) = delete;
    ~TRecordLock();
    // False, holding nothing, when another holds it or it cannot be made.
    bool TryLock(const std::filesystem::path& LockFile);

private:
    int Descriptor = -1;
};

// The name a save's temporary has: ".veltane-", six letters or digits, ".tmp".
bool IsSaveTemporaryName(std::string_view Name);

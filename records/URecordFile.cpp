#include "records/URecordFile.h"

#include "records/USGF.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// As many links as the kernel follows before it calls them a loop.
constexpr int MaxLinkHops = 40;
// A temporary younger than this may belong to a save that is still writing it.
constexpr std::chrono::seconds StaleTemporaryAge{60};
constexpr std::string_view TemporaryPrefix = ".veltane-";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t TemporaryLetters = 6;

std::string Shown(const fs::path& FileName) {
    const std::u8string name = FileName.u8string();
    std::string shown = "\"";
    shown.append(name.begin(), name.end());
    shown += '"';
    return shown;
}

std::string SystemText(int Error) {
    return std::error_code(Error, std::generic_category()).message();
}

// A descriptor closed when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int Value = -1) : Value(Value) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() { Close(); }
    int Get() const { return Value; }
    void Reset(int NewValue) {
        Close();
        Value = NewValue;
    }
    // 0, or the errno of a failed close.
    int Close() {
        if (Value < 0)
            return 0;
        const int result = ::close(Value);
        Value = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int Value;
};

std::string KindName(mode_t Mode) {
    if (S_ISDIR(Mode))
        return "a folder";
    if (S_ISFIFO(Mode))
        return "a named pipe (FIFO)";
    if (S_ISSOCK(Mode))
        return "a socket";
    if (S_ISCHR(Mode))
        return "a character device";
    if (S_ISBLK(Mode))
        return "a block device";
    return "not a regular file";
}

// Why a name cannot be followed to a file.
std::string PathCause(int Error) {
    switch (Error) {
    case ENOENT:
        return "it does not exist";
    case ELOOP:
        return "its symbolic links form a loop";
    case EACCES:
        return "permission denied: you may not enter a folder on its way";
    case ENOTDIR:
        return "a part of its path is not a folder";
    case ENAMETOOLONG:
        return "the name is too long";
    default:
        return SystemText(Error);
    }
}

std::string WriteCause(int Error) {
    switch (Error) {
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "your disk quota is used up";
    case EFBIG:
        return "the file would be larger than this system allows";
    case EROFS:
        return "the disk is read-only";
    default:
        return "writing failed (" + SystemText(Error) + ")";
    }
}

bool IsLink(const fs::path& FileName) {
    struct stat info {};
    return ::lstat(FileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Where a symbolic link points, as it is written in the link.
fs::path LinkText(const fs::path& Link) {
    std::error_code ignored;
    return fs::read_symlink(Link, ignored);
}

std::string DanglingCause(const fs::path& Link) {
    return "it is a symbolic link to " + Shown(LinkText(Link)) + ", which leads to no file";
}

// Reading

[[noreturn]] void ReadFailure(const fs::path& FileName, const std::string& Why) {
    throw ESGFError("The game file " + Shown(FileName) + " could not be read: " + Why + ".");
}

void CheckReadable(const fs::path& FileName, const struct stat& Info) {
    if (S_ISDIR(Info.st_mode))
        throw ESGFError(Shown(FileName) + " is a folder, not a game file.");
    if (!S_ISREG(Info.st_mode))
        ReadFailure(FileName, "it is " + KindName(Info.st_mode) + ", not a game file");
    if (static_cast<std::uintmax_t>(Info.st_size) > MaxRecordFileSize)
        ReadFailure(FileName, "it is larger than 64 MB, far larger than any game record");
}

// Reads to the end, whatever the size the file claims (files of /proc claim 0).
std::string ReadToEnd(const fs::path& FileName, int Descriptor, std::uintmax_t Claimed) {
    std::string text;
    text.reserve(static_cast<std::size_t>(std::min(Claimed, MaxRecordFileSize)));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(Descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ReadFailure(FileName, "reading failed (" + SystemText(errno) + ")");
        if (got == 0)
            return text;
        if (text.size() + static_cast<std::size_t>(got) > MaxRecordFileSize)
            ReadFailure(FileName, "it is larger than 64 MB, far larger than any game record");
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// Writing

[[noreturn]] void SaveFailure(const fs::path& FileName, const std::string& Why) {
    throw ESGFError("The game could not be saved to " + Shown(FileName) + ": " + Why +
                    ". Any file of that name is unchanged.");
}

// The name a save replaces: FileName after its symbolic links.
struct TFollowed {
    fs::path File;
    struct stat Info {};
    bool Exists = false;      // File is there and is no link
    bool ThroughLink = false; // File was reached through a link
    int Error = 0;            // why lstat of File failed, or ELOOP
};

TFollowed FollowLinks(const fs::path& FileName) {
    TFollowed at;
    at.File = FileName;
    for (int hops = 0;; ++hops) {
        if (::lstat(at.File.c_str(), &at.Info) != 0) {
            at.Error = errno;
            return at;
        }
        if (!S_ISLNK(at.Info.st_mode)) {
            at.Exists = true;
            return at;
        }
        if (hops == MaxLinkHops) {
            at.Error = ELOOP;
            return at;
        }
        std::error_code error;
        const fs::path next = fs::read_symlink(at.File, error);
        if (error) {
            at.Error = error.value();
            return at;
        }
        // A relative link is relative to the folder it stands in.
        at.File = next.is_absolute() ? next : at.File.parent_path() / next;
        at.ThroughLink = true;
    }
}

// The reason a save must leave the existing file alone, or nothing.
std::string RefusalCause(const TFollowed& Target) {
    const struct stat& info = Target.Info;
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode))
        return "it is " + KindName(info.st_mode) + ", and only a regular file can be replaced";
    // Root may write anything; a file nobody may write is still kept.
    if ((info.st_mode & 0222) == 0)
        return "the file is read-only";
    if (::faccessat(AT_FDCWD, Target.File.c_str(), W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        if (error == EACCES)
            return "permission denied: you may not write to it";
        return WriteCause(error);
    }
    // Replacing it would part it from its other names, which would keep the old game.
    if (info.st_nlink > 1)
        return "it has " + std::to_string(info.st_nlink - 1) +
               " more hard link(s), which would keep the old game; save it under another name";
    return "";
}

std::string CreateCause(int Error, const fs::path& Folder) {
    switch (Error) {
    case ENOENT:
        return "the folder " + Shown(Folder) + " does not exist";
    case EACCES:
    case EPERM:
        return "permission denied: you may not create files in the folder " + Shown(Folder);
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return PathCause(Error);
    default:
        return WriteCause(Error);
    }
}

std::string TemporaryLettersDrawn() {
    static constexpr std::string_view Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    std::string drawn;
    for (std::size_t i = 0; i < TemporaryLetters; ++i)
        drawn += Letters[pick(random)];
    return drawn;
}

// Our temporary: removed unless it has replaced the target. The lock on it tells other saves
// to the folder that it is being written.
struct TTemporary {
    fs::path Name;
    TDescriptor File;
    bool Renamed = false;
    TTemporary() = default;
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary() {
        File.Close();
        if (!Name.empty() && !Renamed)
            ::unlink(Name.c_str());
    }
};

// 0, or the errno that kept a temporary from being made.
int CreateTemporary(TTemporary& Temporary, const fs::path& Folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = Folder / (std::string(TemporaryPrefix) + TemporaryLettersDrawn() +
                                        std::string(TemporarySuffix));
        const int file =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file < 0)
            return errno;
        Temporary.Name = name;
        Temporary.File.Reset(file);
        // Without locks (some network disks) the age of a temporary still protects it.
        ::flock(file, LOCK_EX | LOCK_NB);
        return 0;
    }
    return EEXIST;
}

// The replaced file keeps its owner where we may give it (root can) and its mode.
int TakeOver(int File, const TFollowed& Target, mode_t Mode) {
    // Only root may give a file away; for anyone else the new file is their own.
    if (Target.Exists && (Target.Info.st_uid != ::geteuid() || Target.Info.st_gid != ::getegid()) &&
        ::fchown(File, Target.Info.st_uid, Target.Info.st_gid) != 0 && errno != EPERM)
        return errno;
    return ::fchmod(File, Mode) == 0 ? 0 : errno;
}

int WriteAll(int File, std::string_view Text) {
    while (!Text.empty()) {
        const ssize_t put = ::write(File, Text.data(), Text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        Text.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

bool OldEnough(const struct stat& Info) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto changed = std::chrono::seconds(Info.st_mtim.tv_sec);
    return now - changed > StaleTemporaryAge;
}

// Removes temporaries a killed save left in Folder: ours, old, and locked by no save.
void RemoveStaleTemporaries(const fs::path& Folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(Folder.c_str()), ::closedir);
    if (!folder)
        return; // creating the temporary will say why
    const int folderFile = ::dirfd(folder.get());
    while (const dirent* entry = ::readdir(folder.get())) {
        if (!IsSaveTemporaryName(entry->d_name))
            continue;
        TDescriptor file(::openat(folderFile, entry->d_name,
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info {};
        if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || !OldEnough(info) ||
            ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // The name must still be the file we locked.
        struct stat named {};
        if (::fstatat(folderFile, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            ::unlinkat(folderFile, entry->d_name, 0);
    }
}

// After the rename the game is saved; a folder that cannot be synced changes nothing of that.
void SyncFolder(const fs::path& Folder) {
    TDescriptor folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
}

} // namespace

std::string ReadRecordFile(const fs::path& FileName) {
    struct stat info {};
    if (::stat(FileName.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT && IsLink(FileName))
            ReadFailure(FileName, DanglingCause(FileName));
        if (error == ENOENT)
            throw ESGFError("The game file " + Shown(FileName) + " does not exist.");
        ReadFailure(FileName, PathCause(error));
    }
    CheckReadable(FileName, info);
    // Never blocks, even if a named pipe has taken the file's place since the stat.
    TDescriptor file(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        const int error = errno;
        ReadFailure(FileName,
                    error == EACCES ? "permission denied: you may not read it" : PathCause(error));
    }
    if (::fstat(file.Get(), &info) != 0)
        ReadFailure(FileName, "reading failed (" + SystemText(errno) + ")");
    CheckReadable(FileName, info);
    return ReadToEnd(FileName, file.Get(), static_cast<std::uintmax_t>(info.st_size));
}

void WriteRecordFile(const fs::path& FileName, std::string_view Text) {
    if (FileName.empty())
        SaveFailure(FileName, "no file name was given");
    const TFollowed target = FollowLinks(FileName);
    if (target.Error == ENOENT && target.ThroughLink)
        SaveFailure(FileName,
                    "it is a symbolic link to " + Shown(target.File) + ", which does not exist");
    if (target.Error != 0 && target.Error != ENOENT)
        SaveFailure(FileName, PathCause(target.Error));
    mode_t mode = 0600;
    if (target.Exists) {
        if (const std::string refusal = RefusalCause(target); !refusal.empty())
            SaveFailure(FileName, refusal);
        mode = target.Info.st_mode & 07777;
    }

    const fs::path folder =
        target.File.has_parent_path() ? target.File.parent_path() : fs::path(".");
    RemoveStaleTemporaries(folder);
    TTemporary temporary;
    if (const int error = CreateTemporary(temporary, folder); error != 0)
        SaveFailure(FileName, CreateCause(error, folder));
    const int file = temporary.File.Get();
    if (const int error = TakeOver(file, target, mode); error != 0)
        SaveFailure(FileName,
                    "the new file's permissions could not be set (" + SystemText(error) + ")");
    if (const int error = WriteAll(file, Text); error != 0)
        SaveFailure(FileName, WriteCause(error));
    if (::fsync(file) != 0)
        SaveFailure(FileName, WriteCause(errno));
    if (const int error = temporary.File.Close(); error != 0)
        SaveFailure(FileName, WriteCause(error));
    if (::rename(temporary.Name.c_str(), target.File.c_str()) != 0) {
        const int error = errno;
        SaveFailure(FileName, error == EACCES || error == EPERM
                                  ? "permission denied: the folder " + Shown(folder) +
                                        " does not let the file be replaced"
                                  : SystemText(error));
    }
    temporary.Renamed = true;
    SyncFolder(folder);
}

bool RecordFileExists(const fs::path& FileName) {
    struct stat info {};
    return ::stat(FileName.c_str(), &info) == 0;
}

bool SameRecordFile(const fs::path& A, const fs::path& B) {
    struct stat a {
    }, b{};
    return ::stat(A.c_str(), &a) == 0 && ::stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool ReplacesAnotherFile(const fs::path& Chosen, const fs::path& Last) {
    return RecordFileExists(Chosen) && (Last.empty() || !SameRecordFile(Chosen, Last));
}

fs::path SetAsideRecordFile(const fs::path& File, const std::string& Stem,
                            const std::string& Suffix) {
    for (int n = 1; n < 1000; ++n) {
        std::string name = Stem;
        if (n > 1)
            name += '-' + std::to_string(n);
        const fs::path aside = File.parent_path() / (name + Suffix);
        if (::renameat2(AT_FDCWD, File.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        // A file system without the no-replace rename: a second name, then the first goes.
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        if (::link(File.c_str(), aside.c_str()) == 0) {
            ::unlink(File.c_str());
            return aside;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

TRecordLock::~TRecordLock() {
    if (Descriptor >= 0)
        ::close(Descriptor);
}

bool TRecordLock::TryLock(const fs::path& LockFile) {
    if (Descriptor >= 0)
        return true;
    const int file = ::open(LockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return false;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return false;
    }
    Descriptor = file;
    return true;
}

bool IsSaveTemporaryName(std::string_view Name) {
    if (Name.size() != TemporaryPrefix.size() + TemporaryLetters + TemporarySuffix.size() ||
        !Name.starts_with(TemporaryPrefix) || !Name.ends_with(TemporarySuffix))
        return false;
    for (const char c : Name.substr(TemporaryPrefix.size(), TemporaryLetters))
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

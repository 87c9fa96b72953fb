// Load and Save pointed at whatever a user can name: links to devices and to /proc, named
// pipes, sockets, folders, loops of links, huge files, read-only and hard-linked files, a full
// disk, and folders another user may not enter. Each case makes the real path.
#include "records/URecordFile.h"
#include "RecordsTestSupport.h"
#include "records/USGF.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

// Builds real files, links, pipes, devices and folders in a fresh folder, then loads or saves
// through them and checks the refusal message or the bytes, mode and links left behind. Most of it
// is driven by tables: a case's Make prepares the disk, Refusal turns an ESGFError into text, and
// an empty expected message means success. Saves are also checked for leftover temporaries and for
// files that had to stay as they were. Cases that need rights the machine does not give are
// skipped, and cases for another user run in a forked child that gives up root.
const std::string Old = "(;SZ[9];B[cc]) an older game\r\n";
const std::string New = "(;SZ[9];B[gg])\r\n";

// A file that cannot be opened also gives an empty string, so an expected text that is not empty
// proves the file exists too.
std::string Contents(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& File, const std::string& Text, mode_t Mode = 0644) {
    // The stream is a temporary, so the file is flushed and closed before chmod runs. Setting the
    // mode afterwards makes it exact whatever the umask, and lets a file be filled before it
    // becomes read-only.
    std::ofstream(File, std::ios::binary) << Text;
    ::chmod(File.c_str(), Mode);
}

// The result holds the file type as well as the permissions, so callers compare with S_IFREG |
// 0640 and the like. lstat describes a link itself, not what it leads to.
mode_t ModeOf(const fs::path& File) {
    struct stat info {};
    ::lstat(File.c_str(), &info);
    return info.st_mode;
}

bool MakeSocket(const fs::path& File) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its closing zero byte, so a length equal to the array's size is
    // already too long for the strcpy below.
    if (File.native().size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, File.c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket's name on disk, and closing the descriptor leaves that name in place
    // for the case to use.
    const bool bound =
        s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0)
        ::close(s);
    return bound;
}

bool MakeSparse(const fs::path& File, off_t Size) {
    const int file = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // ftruncate extends the file without writing data, so a case of 200 MB takes next to no room
    // on the disk.
    const bool made = file >= 0 && ::ftruncate(file, Size) == 0;
    if (file >= 0)
        ::close(file);
    return made;
}

// Target is stored as given and need not exist. A relative one is resolved from the folder of the
// link, not from the working directory.
bool Link(const fs::path& Target, const fs::path& Link) {
    return ::symlink(Target.c_str(), Link.c_str()) == 0;
}

// Ends the test program if a case blocks, instead of hanging the run.
class THangGuard {
public:
    // SIGALRM ends the process after 20 seconds unless the destructor cancels it. A process has a
    // single alarm, so guards must not be nested: the inner one would replace and then cancel the
    // outer one's.
    THangGuard() { ::alarm(20); }
    ~THangGuard() { ::alarm(0); }
    // The destructor of a copy would cancel the alarm while the first guard still counts on it.
    THangGuard(const THangGuard&) = delete;
    THangGuard& operator=(const THangGuard&) = delete;
};

// Names of save temporaries anywhere below Folder.
std::vector<fs::path> Temporaries(const fs::path& Folder) {
    // Folders that may not be entered are skipped, and another error ends the walk with what was
    // found so far.
    std::vector<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(
             Folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (IsSaveTemporaryName(it->path().filename().string()))
            found.push_back(it->path());
    return found;
}

// The message of the ESGFError Action throws, or nothing when it throws none.
std::optional<std::string> Refusal(const std::function<void()>& Action) {
    // Only ESGFError counts as a refusal; another exception passes through and fails the test.
    try {
        Action();
    } catch (const ESGFError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// A folder of its own for each test, removed afterwards.
class RecordFiles : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps two runs of the same test at the same time out of each other's
        // folder.
        Folder = fs::temp_directory_path() / ("veltane-files-" + std::string(test->name()) + "-" +
                                              std::to_string(std::random_device()()));
        fs::remove_all(Folder);
        // The mode is set explicitly after creation so that the umask cannot keep another user out
        // of the folder, which the cases for "nobody" rely on.
        fs::create_directories(Folder);
        ::chmod(Folder.c_str(), 0755);
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a folder that cannot be cleared does
        // not fail a test that has passed.
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    // A new folder for one case.
    fs::path CaseFolder(const std::string& Name) {
        // Folders are numbered because case names hold slashes and spaces, as in "a link to
        // /dev/zero".
        const fs::path folder = Folder / std::to_string(++Cases);
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0755);
        std::cout << "  " << Name << "\n";
        return folder;
    }

    fs::path Folder;
    int Cases = 0;
};

struct TLoadCase {
    std::string Name;
    // Makes the thing at File; false when this machine does not let the test make it.
    std::function<bool(const fs::path& Folder, const fs::path& File)> Make;
    std::string Message; // part of the message; empty when the file reads
    std::string Text;    // what is read, or its start when Prefix
    bool Prefix = false;
};

TEST_F(RecordFiles, LoadReadsOnlyRegularFilesAndNamesWhyNot) {
    // Two of the /proc cases are regular files by type. /proc/self/status reports a size of zero
    // and still has text, so a reader that trusts the size would get nothing; /proc/self/mem fails
    // only once it is read. The missing case makes nothing and returns true, so it is run and not
    // skipped.
    const TLoadCase cases[] = {
        {"a record",
         [](auto&, auto& F) {
             Write(F, Old);
             return true;
         },
         "", Old},
        {"an empty file",
         [](auto&, auto& F) {
             Write(F, "");
             return true;
         },
         "", ""},
        {"a link to a record",
         [](auto& D, auto& F) {
             // The link's target is the bare name, which resolves because both stand in the same
             // folder.
             Write(D / "real", Old);
             return Link("real", F);
         },
         "", Old},
        {"a file of /proc that claims no size",
         [](auto&, auto& F) { return Link("/proc/self/status", F); }, "", "Name:", true},
        {"missing", [](auto&, auto&) { return true; }, "does not exist", ""},
        {"a link to /proc/self/mem", [](auto&, auto& F) { return Link("/proc/self/mem", F); },
         "reading failed (Input/output error)", ""},
        {"a link to /dev/zero", [](auto&, auto& F) { return Link("/dev/zero", F); },
         "it is a character device, not a game file", ""},
        {"a link to /dev/urandom", [](auto&, auto& F) { return Link("/dev/urandom", F); },
         "it is a character device, not a game file", ""},
        {"a device node",
         [](auto&, auto& F) { return ::mknod(F.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0; },
         "it is a character device", ""},
        {"a named pipe", [](auto&, auto& F) { return ::mkfifo(F.c_str(), 0644) == 0; },
         "it is a named pipe (FIFO), not a game file", ""},
        {"a socket", [](auto&, auto& F) { return MakeSocket(F); }, "it is a socket", ""},
        {"a folder", [](auto&, auto& F) { return fs::create_directory(F); }, "is a folder", ""},
        {"a dangling link", [](auto&, auto& F) { return Link("gone.sgf", F); },
         "symbolic link to \"gone.sgf\", which leads to no file", ""},
        {"a loop of links",
         [](auto& D, auto& F) { return Link(F, D / "other") && Link(D / "other", F); },
         "its symbolic links form a loop", ""},
        {"a link to itself", [](auto&, auto& F) { return Link(F.filename(), F); },
         "its symbolic links form a loop", ""},
        {"a 200 MB file", [](auto&, auto& F) { return MakeSparse(F, 200 << 20); },
         "larger than 64 MB", ""},
        {"one byte over the limit",
         [](auto&, auto& F) { return MakeSparse(F, MaxRecordFileSize + 1); }, "larger than 64 MB",
         ""},
    };
    for (const TLoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = CaseFolder(c.Name);
        const fs::path file = folder / "game.sgf";
        // Making a device node, for one, needs rights an ordinary user lacks, so a failed Make
        // skips the case and the loop goes on.
        if (!c.Make(folder, file)) {
            std::cout << "    skipped: " << std::strerror(errno) << "\n";
            continue;
        }
        // The guard starts after Make and covers the read, which could wait forever on a pipe
        // without a writer or never end on /dev/zero.
        THangGuard guard;
        std::string text;
        const auto message = Refusal([&] { text = ReadRecordFile(file); });
        if (c.Message.empty()) {
            EXPECT_FALSE(message) << *message;
            // The text of /proc/self/status differs from run to run, so with Prefix only its first
            // characters are compared, here the five of "Name:".
            EXPECT_EQ(c.Prefix ? text.substr(0, c.Text.size()) : text, c.Text);
        } else {
            ASSERT_TRUE(message);
            std::cout << "    " << *message << "\n";
            EXPECT_NE(message->find(c.Message), std::string::npos) << *message;
            // The user must be able to tell which file was meant, so the name is required in the
            // message whatever the reason.
            EXPECT_NE(message->find("game.sgf"), std::string::npos) << *message;
        }
    }
}

TEST_F(RecordFiles, LoadThroughAFileInThePathSaysSo) {
    // A plain file stands where the path needs a folder, which is a different failure from a
    // missing file and must be worded differently.
    Write(Folder / "plain", Old);
    const auto message = Refusal([&] { ReadRecordFile(Folder / "plain" / "game.sgf"); });
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("a part of its path is not a folder"), std::string::npos) << *message;
}

// One save and what must be true after it. Saved and SavedMode are looked at only when Message is
// empty, while Kept and Links are checked in either outcome; all names in them are relative to the
// case's folder.
struct TSaveCase {
    std::string Name;
    // Makes what stands in Folder before the save; gives the name saved to.
    std::function<fs::path(const fs::path& Folder)> Make;
    std::string Message;              // part of the message; empty when the save succeeds
    std::vector<fs::path> Kept;       // files whose bytes and mode must not change
    fs::path Saved = {};              // on success, the file that must hold the game
    mode_t SavedMode = 0;             // and its permissions
    std::vector<fs::path> Links = {}; // names that must still be symbolic links
    bool SizeLimited = false;         // the system allows only tiny files during the save
};

TEST_F(RecordFiles, SaveReplacesOnlyWhatItMayAndNamesWhyNot) {
    // The long names test the usual limit of 255 bytes for one name: 251 + 4 for ".sgf" just fits,
    // 252 + 4 = 256 does not. A new file is expected with mode 0600, a replaced one with the mode
    // it had.
    const TSaveCase cases[] = {
        {"a new file", [](auto& D) { return D / "new.sgf"; }, "", {}, "new.sgf", 0600},
        {"over a file",
         [](auto& D) {
             Write(D / "game.sgf", Old, 0640);
             return D / "game.sgf";
         },
         "",
         {},
         "game.sgf",
         0640},
        {"a 244-byte name",
         [](auto& D) {
             // The name has 240 + 4 = 244 bytes, near enough to the limit that a temporary named
             // by adding to it could become too long.
             Write(D / (std::string(240, 'n') + ".sgf"), Old);
             return D / (std::string(240, 'n') + ".sgf");
         },
         "",
         {},
         std::string(240, 'n') + ".sgf",
         0644},
        {"a 255-byte name",
         [](auto& D) { return D / (std::string(251, 'm') + ".sgf"); },
         "",
         {},
         std::string(251, 'm') + ".sgf",
         0600},
        {"a name longer than the system allows",
         [](auto& D) { return D / (std::string(252, 'l') + ".sgf"); },
         "the name is too long",
         {}},
        {"a read-only file",
         [](auto& D) {
             // Replacing a file by a rename needs rights on the folder only, and root may write to
             // it anyway, so a refusal here has to come from the file's mode.
             Write(D / "game.sgf", Old, 0444);
             return D / "game.sgf";
         },
         "the file is read-only",
         {"game.sgf"}},
        {"a link to a file",
         [](auto& D) {
             // Mode 0604 is an unlikely default, so finding it after the save shows that it was
             // taken from the file behind the link.
             Write(D / "real.sgf", Old, 0604);
             Link("real.sgf", D / "game.sgf");
             return D / "game.sgf";
         },
         "",
         {},
         "real.sgf",
         0604,
         {"game.sgf"}},
        {"a chain of links into another folder",
         [](auto& D) {
             fs::create_directory(D / "far");
             Write(D / "far" / "real.sgf", Old, 0640);
             // Each link counts from its own folder: this one leads from far to far/real.sgf.
             // Resolved from the case's folder instead, "../far/real.sgf" would point outside it
             // and miss the file.
             Link("../far/real.sgf", D / "far" / "near.sgf");
             Link("far/near.sgf", D / "game.sgf");
             return D / "game.sgf";
         },
         "",
         {},
         "far/real.sgf",
         0640,
         {"game.sgf", "far/near.sgf"}},
        {"a link to a read-only file",
         [](auto& D) {
             Write(D / "real.sgf", Old, 0444);
             Link("real.sgf", D / "game.sgf");
             return D / "game.sgf";
         },
         "the file is read-only",
         {"real.sgf"},
         {},
         0,
         {"game.sgf"}},
        {"a dangling link",
         [](auto& D) {
             Link("gone.sgf", D / "game.sgf");
             return D / "game.sgf";
         },
         "gone.sgf\", which does not exist",
         {},
         {},
         0,
         {"game.sgf"}},
        {"a loop of links",
         [](auto& D) {
             Link("b.sgf", D / "a.sgf");
             Link("a.sgf", D / "b.sgf");
             return D / "a.sgf";
         },
         "its symbolic links form a loop",
         {},
         {},
         0,
         {"a.sgf", "b.sgf"}},
        {"a file with another hard link",
         [](auto& D) {
             Write(D / "game.sgf", Old, 0644);
             // Both names share one file, and replacing it under one name would leave the other
             // with the old game. The save is to be refused, and both names are checked.
             fs::create_hard_link(D / "game.sgf", D / "copy.sgf");
             return D / "game.sgf";
         },
         "1 more hard link(s)",
         {"game.sgf", "copy.sgf"}},
        {"a named pipe",
         [](auto& D) {
             ::mkfifo((D / "game.sgf").c_str(), 0644);
             // Opening a pipe for writing can block until a reader comes, so the type has to be
             // known before such an open.
             return D / "game.sgf";
         },
         "it is a named pipe (FIFO), and only a regular file can be replaced",
         {}},
        {"a socket",
         [](auto& D) {
             MakeSocket(D / "game.sgf");
             return D / "game.sgf";
         },
         "it is a socket",
         {}},
        {"a link to /dev/null",
         [](auto& D) {
             // The link must survive and the device behind it must not be replaced, which matters
             // most when the tests run as root.
             Link("/dev/null", D / "game.sgf");
             return D / "game.sgf";
         },
         "it is a character device",
         {},
         {},
         0,
         {"game.sgf"}},
        {"a folder",
         [](auto& D) {
             fs::create_directory(D / "game.sgf");
             return D / "game.sgf";
         },
         "it is a folder",
         {}},
        {"a folder that does not exist",
         [](auto& D) { return D / "nowhere" / "game.sgf"; },
         "does not exist",
         {}},
        {"a file where a folder should be",
         [](auto& D) {
             Write(D / "plain", Old);
             return D / "plain" / "game.sgf";
         },
         "a part of its path is not a folder",
         {"plain"}},
        {"a file that may not grow",
         [](auto& D) {
             // The file is made before the limit is set, so only the save meets it. New has 16
             // bytes and the limit is given as 4.
             Write(D / "game.sgf", Old, 0644);
             return D / "game.sgf";
         },
         "the file would be larger than this system allows",
         {"game.sgf"},
         {},
         0,
         {},
         true},
    };
    for (const TSaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = CaseFolder(c.Name);
        const fs::path target = c.Make(folder);
        // Bytes and modes are taken after Make and before the save, in the order of c.Kept, so the
        // same index finds them again below.
        std::vector<std::pair<std::string, mode_t>> kept;
        for (const fs::path& name : c.Kept)
            kept.emplace_back(Contents(folder / name), ModeOf(folder / name));

        std::optional<std::string> message;
        {
            // The block ends the size limit and the alarm before anything is checked or printed,
            // so neither can disturb the rest of the test.
            THangGuard guard;
            std::optional<TFileSizeLimit> limit;
            if (c.SizeLimited)
                limit.emplace(4);
            message = Refusal([&] { WriteRecordFile(target, New); });
        }
        if (c.Message.empty()) {
            EXPECT_FALSE(message) << *message;
            EXPECT_EQ(Contents(folder / c.Saved), New);
            // The whole st_mode is compared, so a link or other type left in place of the regular
            // file fails as well as wrong permissions.
            EXPECT_EQ(ModeOf(folder / c.Saved), S_IFREG | c.SavedMode);
        } else {
            ASSERT_TRUE(message);
            std::cout << "    " << *message << "\n";
            EXPECT_NE(message->find(c.Message), std::string::npos) << *message;
            EXPECT_NE(message->find("could not be saved"), std::string::npos) << *message;
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(Contents(folder / c.Kept[i]), kept[i].first) << c.Kept[i];
            EXPECT_EQ(ModeOf(folder / c.Kept[i]), kept[i].second) << c.Kept[i];
        }
        for (const fs::path& link : c.Links)
            EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
        // This holds for refused saves too: one that fails halfway has to remove its temporary.
        EXPECT_EQ(Temporaries(folder), std::vector<fs::path>());
    }
}

// The temporary of a save that was killed is old and locked by no one; one that is young, or
// locked by a save still writing it, may be another window's.
TEST_F(RecordFiles, SaveRemovesOnlyTheTemporariesOfKilledSaves) {
    const auto leftAt = [&](const std::string& Name, std::chrono::minutes Age) {
        Write(Folder / Name, "half a game", 0600);
        // Writing sets the time to now, so the age has to be given after the content.
        fs::last_write_time(Folder / Name, fs::file_time_type::clock::now() - Age);
        return Folder / Name;
    };
    const fs::path killed = leftAt(".veltane-k1lled.tmp", std::chrono::minutes(60));
    const fs::path young = leftAt(".veltane-young1.tmp", std::chrono::minutes(0));
    const fs::path writing = leftAt(".veltane-wr1tng.tmp", std::chrono::minutes(60));
    // "notes" has five characters where a temporary's name has six, and the next file lacks the
    // prefix. Both are old and unlocked, so only their names protect them.
    const fs::path other = leftAt(".veltane-notes.tmp", std::chrono::minutes(60));
    const fs::path notes = leftAt("k1lled.tmp", std::chrono::minutes(60));
    // A flock belongs to the opened file, not to the process, so a save in this same process that
    // opens the file anew finds it locked.
    const int held = ::open(writing.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The cleaning is a side effect of an ordinary save into the same folder; no separate call is
    // made for it.
    WriteRecordFile(Folder / "game.sgf", New);
    EXPECT_FALSE(fs::exists(killed));
    for (const fs::path& file : {young, writing, other, notes})
        EXPECT_EQ(Contents(file), "half a game") << file;
    ::close(held);
    // Closing the descriptor released the lock, so the file that was spared a moment ago now
    // counts as left by a killed save.
    WriteRecordFile(Folder / "game.sgf", New);
    EXPECT_FALSE(fs::exists(writing));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_EQ(Contents(Folder / "game.sgf"), New);
}

TEST_F(RecordFiles, TemporaryNamesAreRecognised) {
    EXPECT_TRUE(IsSaveTemporaryName(".veltane-aZ09xy.tmp"));
    // In order: five characters, seven, a dot among the six, no leading dot, another ending, and
    // an empty name.
    for (const char* name : {".veltane-aZ09x.tmp", ".veltane-aZ09xyz.tmp", ".veltane-aZ.9xy.tmp",
                             "veltane-aZ09xy.tmp", ".veltane-aZ09xy.sgf", ""})
        EXPECT_FALSE(IsSaveTemporaryName(name)) << name;
}

TEST_F(RecordFiles, SaveTargetsAreToldApart) {
    Write(Folder / "game.sgf", Old);
    Link("game.sgf", Folder / "link.sgf");
    fs::create_hard_link(Folder / "game.sgf", Folder / "hard.sgf");
    Write(Folder / "other.sgf", Old);
    EXPECT_TRUE(RecordFileExists(Folder / "game.sgf"));
    EXPECT_TRUE(RecordFileExists(Folder / "link.sgf"));
    EXPECT_FALSE(RecordFileExists(Folder / "new.sgf"));
    EXPECT_TRUE(SameRecordFile(Folder / "game.sgf", Folder / "link.sgf"));
    // Files are compared by what the names lead to, so a hard link and a path with "." in it still
    // count as the same.
    EXPECT_TRUE(SameRecordFile(Folder / "game.sgf", Folder / "." / "hard.sgf"));
    EXPECT_FALSE(SameRecordFile(Folder / "game.sgf", Folder / "other.sgf"));
    // A name that leads to no file is not the same file even as itself.
    EXPECT_FALSE(SameRecordFile(Folder / "new.sgf", Folder / "new.sgf"));
    // After a save the name leads to the new file, and still to the same file as itself.
    fs::remove(Folder / "hard.sgf");
    // The hard link had to go first, because a file with a second name is refused. Saving through
    // the link replaces game.sgf and leaves the link in place.
    WriteRecordFile(Folder / "link.sgf", New);
    EXPECT_TRUE(SameRecordFile(Folder / "game.sgf", Folder / "link.sgf"));
}

TEST_F(RecordFiles, OnlyAnotherExistingFileIsWorthAQuestion) {
    Write(Folder / "game.sgf", Old);
    Write(Folder / "other.sgf", Old);
    Link("game.sgf", Folder / "link.sgf");
    // The question is due when Chosen exists and is not the same file as Last. An empty Last means
    // there is none, and one that has since vanished protects nothing, as the last row shows.
    const struct {
        fs::path Chosen, Last;
        bool Asks;
    } cases[] = {
        {Folder / "new.sgf", "", false},
        {Folder / "new.sgf", Folder / "game.sgf", false},
        {Folder / "game.sgf", "", true},
        {Folder / "game.sgf", Folder / "game.sgf", false},
        {Folder / "link.sgf", Folder / "game.sgf", false},
        {Folder / "other.sgf", Folder / "game.sgf", true},
        {Folder / "game.sgf", Folder / "gone.sgf", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplacesAnotherFile(c.Chosen, c.Last), c.Asks) << c.Chosen << " " << c.Last;
    // The game's own file, replaced by its last save, is still its own.
    WriteRecordFile(Folder / "game.sgf", New);
    // The save may have put a new file under the name, so both paths must be looked up now; an
    // identity remembered from before would no longer match.
    EXPECT_FALSE(ReplacesAnotherFile(Folder / "link.sgf", Folder / "game.sgf"));
}

// A tmpfs of a few pages, mounted for the test where the system allows it.
class TTinyDisk {
public:
    explicit TTinyDisk(const fs::path& Where) : Where(Where) {
        fs::create_directories(Where);
        // Mounting normally needs root. On failure errno is left for the test's skip message, and
        // the folder stays an ordinary one.
        Mounted = ::mount("tmpfs", Where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                          "size=64k,mode=0755") == 0;
    }
    ~TTinyDisk() {
        // MNT_DETACH takes the mount away even while something still uses it. The test's local
        // disk is destroyed before TearDown, which then finds a plain folder to remove.
        if (Mounted)
            ::umount2(Where.c_str(), MNT_DETACH);
    }
    TTinyDisk(const TTinyDisk&) = delete;
    TTinyDisk& operator=(const TTinyDisk&) = delete;
    bool Mounted = false;

private:
    fs::path Where;
};

void FillDisk(const fs::path& File) {
    const int file = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'x');
    // A short write still counts as progress, so the loop goes on until not one more byte fits. A
    // failed open ends it at once, since write then fails too.
    while (::write(file, block.data(), block.size()) > 0) {
    }
    ::close(file);
}

TEST_F(RecordFiles, FullDiskSaysSoAndKeepsTheOldFile) {
    TTinyDisk disk(Folder / "disk");
    if (!disk.Mounted)
        GTEST_SKIP() << "no tmpfs may be mounted here: " << std::strerror(errno);
    const fs::path file = Folder / "disk" / "game.sgf";
    Write(file, Old, 0640);
    FillDisk(Folder / "disk" / "filler");
    // 20000 bytes need five pages of 4096, and the filler has left no room for them. The disk of
    // 64k holds sixteen, enough for the old and new file together once the filler is gone.
    const std::string game(20000, ';');
    const auto message = Refusal([&] { WriteRecordFile(file, game); });
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("the disk is full"), std::string::npos) << *message;
    EXPECT_EQ(Contents(file), Old);
    EXPECT_EQ(ModeOf(file), S_IFREG | 0640);
    EXPECT_EQ(Temporaries(Folder), std::vector<fs::path>());
    // With room again the same save goes through.
    fs::remove(Folder / "disk" / "filler");
    WriteRecordFile(file, game);
    EXPECT_EQ(Contents(file), game);
}

// What another user meets. The case runs in a child process that has become "nobody"; the
// test skips where it is not root or there is no such user.
struct TOtherUserCase {
    std::string Name;
    std::function<fs::path(const fs::path& Folder)> Make; // as root; gives the name used
    bool Save;                                            // else a load
    std::string Message;
    std::vector<fs::path> Kept;
};

// The message Action gives when run as User, "" when it throws none; nothing when the child
// could not become User.
std::optional<std::string> AsUser(const passwd& User, const std::function<void()>& Action) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    // The change of user cannot be undone, so it happens in a child, and its message comes back
    // through the pipe. The child sets its own alarm because fork does not pass one on.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::alarm(20);
        // The groups go first: after setuid the process no longer has the right to change them,
        // and would keep root's groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(User.pw_gid) != 0 ||
            ::setuid(User.pw_uid) != 0)
            ::_exit(3);
        const std::string message = Refusal(Action).value_or("");
        // The child leaves by _exit, so it neither runs the test program's cleanup nor prints
        // buffered output a second time.
        const bool written = ::write(pipe[1], message.data(), message.size()) ==
                             static_cast<ssize_t>(message.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipe[1]);
    // The parent has closed its writing end; otherwise the read below would never see the end of
    // the message.
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by its alarm, or one that could not send its message, also gives nothing here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return message;
}

TEST_F(RecordFiles, AnotherUserHearsWhatTheyMayNotDo) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr)
        GTEST_SKIP() << "needs root and the user nobody";
    const TOtherUserCase cases[] = {
        {"load of a file they may not read",
         [](auto& D) {
             Write(D / "game.sgf", Old, 0600);
             return D / "game.sgf";
         },
         false,
         "permission denied: you may not read it",
         {"game.sgf"}},
        {"load from a folder they may not enter",
         [](auto& D) {
             // The file itself is readable by everyone, so the refusal can only come from the
             // closed folder.
             fs::create_directory(D / "closed");
             Write(D / "closed" / "game.sgf", Old, 0644);
             ::chmod((D / "closed").c_str(), 0700);
             return D / "closed" / "game.sgf";
         },
         false,
         "permission denied: you may not enter a folder on its way",
         {}},
        {"save over a file they may not write",
         [](auto& D) {
             ::chmod(D.c_str(), 0777);
             // The folder is open to all, which leaves the file's own mode as the one obstacle.
             // The case with mode 0666 below turns this round: the file may be written, but
             // nothing may be created beside it.
             Write(D / "game.sgf", Old, 0644);
             return D / "game.sgf";
         },
         true,
         "permission denied: you may not write to it",
         {"game.sgf"}},
        {"save into a folder they may not write",
         [](auto& D) { return D / "game.sgf"; },
         true,
         "permission denied: you may not create files in the folder",
         {}},
        {"save over a file they may write in a folder they may not",
         [](auto& D) {
             Write(D / "game.sgf", Old, 0666);
             return D / "game.sgf";
         },
         true,
         "permission denied: you may not create files in the folder",
         {"game.sgf"}},
        {"save into a folder they may not enter",
         [](auto& D) {
             fs::create_directory(D / "closed");
             ::chmod((D / "closed").c_str(), 0700);
             return D / "closed" / "game.sgf";
         },
         true,
         "permission denied: you may not enter a folder on its way",
         {}},
    };
    for (const TOtherUserCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = CaseFolder(c.Name);
        const fs::path file = c.Make(folder);
        std::vector<std::pair<std::string, mode_t>> kept;
        for (const fs::path& name : c.Kept)
            kept.emplace_back(Contents(folder / name), ModeOf(folder / name));
        // The action runs in the child, so its changes on disk are seen here but changes to
        // variables would be lost.
        const auto message = AsUser(*nobody, [&] {
            if (c.Save)
                WriteRecordFile(file, New);
            else
                ReadRecordFile(file);
        });
        if (!message)
            GTEST_SKIP() << "cannot act as nobody here";
        std::cout << "    " << *message << "\n";
        // A load or save that wrongly succeeds gives an empty message, in which the expected text
        // is not found, so it fails here.
        EXPECT_NE(message->find(c.Message), std::string::npos) << *message;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(Contents(folder / c.Kept[i]), kept[i].first) << c.Kept[i];
            EXPECT_EQ(ModeOf(folder / c.Kept[i]), kept[i].second) << c.Kept[i];
        }
        EXPECT_EQ(Temporaries(folder), std::vector<fs::path>());
    }
}

} // namespace

// A long run of random actions through the game session, as the window's controls take
// them: clicks, Shift-clicks, player changes, Undo, Redo, geometry and size changes typed
// into the fields, scroll bars, redraws at any image size, Save and Load. The invariants hold
// after every action, and after Exit the memory is back where it started.
//
// VELTANE_SOAK_ACTIONS sets the number of actions (default 5000; CI runs 100000),
// VELTANE_SOAK_SEED the random seed.
#include "game/USession.h"
#include "records/USGF.h"
#include "support/Invariants.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <random>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELTANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTANE_ASAN 1
#endif
#endif
#ifdef VELTANE_ASAN
// From the sanitizer's allocator; g++ does not ship the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
namespace fs = std::filesystem;

std::int64_t AllocatedBytes() {
#ifdef VELTANE_ASAN
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

std::int64_t Setting(const char* Name, std::int64_t Default) {
    const char* text = std::getenv(Name);
    return text != nullptr && *text != '\0' ? std::atoll(text) : Default;
}

struct TSoakTally {
    std::int64_t Saves = 0, Loads = 0, Rebuilds = 0, Messages = 0;
};

// The window's state that is not the game: the field texts, the chosen geometry, the bars,
// the image size and the display options.
class TSoak {
public:
    TSoak(TSession& Session, const fs::path& Folder, std::uint32_t Seed, TSoakTally& Tally)
        : Session(Session), Folder(Folder), Random(Seed), Tally(Tally) {
        ChangeBoard();
    }

    void Act() {
        switch (Pick(20)) {
        case 7:
            Session.SetToMove(static_cast<TStone>(Pick(3)));
            break;
        case 8:
        case 9:
            Session.Undo();
            Redraw();
            break;
        case 10:
            if (Session.Redo())
                Redraw();
            break;
        case 11:
            ChangeBoard();
            break;
        case 12:
            Session.HorizontalScrollChange(static_cast<std::int32_t>(Pick(10001)));
            Redraw();
            break;
        case 13:
            Session.VerticalScrollChange(static_cast<std::int32_t>(Pick(10001)));
            Redraw();
            break;
        case 14:
            Width = Pick(10) == 0 ? Pick(40) : 200 + Pick(1400);
            Height = Pick(10) == 0 ? Pick(40) : 150 + Pick(1000);
            Redraw();
            break;
        case 15:
            Save();
            break;
        case 16:
            Load();
            break;
        case 17:
            Options[static_cast<std::size_t>(Pick(3))] ^= true;
            Redraw();
            break;
        case 18: // anywhere on the image
            Click(Pick(Width + 1), Pick(Height + 1), Pick(3) == 0);
            break;
        default:
            ClickPoint(Pick(4) == 0);
        }
    }

private:
    int Pick(int Count) {
        return Count > 0 ? static_cast<int>(Random() % static_cast<unsigned>(Count)) : 0;
    }

    void Redraw() {
        TNullImage image(Width, Height);
        Session.Board->Draw(image, Options[0], Options[1], Options[2]);
    }

    void Click(int X, int Y, bool Shift) {
        TNullImage image(Width, Height);
        Session.Click(image, X, Y, !Shift);
        Redraw();
    }

    void ClickPoint(bool Shift) {
        const TBoard& board = *Session.Board;
        const TBoardPoint& p = board.Points[static_cast<std::size_t>(Pick(board.PointCount))];
        Click(p.ScreenX + Pick(5) - 2, p.ScreenY + Pick(5) - 2, Shift);
    }

    // Sizes are kept small mostly, so that the checks after every action stay quick; bad
    // texts build nothing.
    void ChangeBoard() {
        ++Tally.Rebuilds;
        static const char* widths[] = {"2", "3", "5", "7",   "9",  "13", "19", "007",
                                       "1", "",  "x", "101", "+9", " 9", "25", "4"};
        static const char* sizes[] = {"2", "3", "4", "6", "41", "0", "5"};
        static const char* cuts[] = {"1", "2", "3", "0", "9"};
        switch (Pick(5)) {
        case 0:
            Kind = static_cast<TKind>(Pick(KindCount));
            break;
        case 1:
            Fields[FieldWidth] = FieldValue(std::string_view(widths[Pick(std::size(widths))]));
            break;
        case 2:
            Fields[FieldHeight] = FieldValue(std::string_view(widths[Pick(std::size(widths))]));
            break;
        case 3:
            Fields[FieldSize] = FieldValue(std::string_view(sizes[Pick(std::size(sizes))]));
            break;
        default:
            Fields[FieldCut] = FieldValue(std::string_view(cuts[Pick(std::size(cuts))]));
        }
        // Now and then the largest board of all.
        if (Pick(400) == 0)
            Fields[FieldWidth] = Fields[FieldHeight] = 100;
        const TFieldReading reading = ReadFields(Kind, Fields);
        Session.HorizontalScrollChange(ScrollCentre);
        Session.VerticalScrollChange(ScrollCentre);
        if (reading.Ok() && Session.MakeBoard(Kind, reading.Size)) {
            Session.StartBoard(TStone::Black);
            Redraw();
        }
    }

    fs::path FileName(int K) const { return Folder / ("game" + std::to_string(K) + ".sgf"); }

    void Save() {
        ++Tally.Saves;
        try {
            Session.Save(FileName(Pick(3)), "today");
        } catch (const ESGFError&) {
            ++Tally.Messages; // a board that is not rectangular
        }
    }

    void Load() {
        ++Tally.Loads;
        // game3.sgf is never written: a missing file.
        try {
            const TKind kind = Kind < RectangularKinds ? Kind : KindNormal;
            Session.Load(FileName(Pick(4)), kind, ReadFields(kind, Fields).Size);
            Redraw();
        } catch (const ESGFError&) {
            ++Tally.Messages;
        }
    }

    TSession& Session;
    fs::path Folder;
    std::mt19937 Random;
    TSoakTally& Tally;
    TKind Kind = KindNormal;
    TFieldValues Fields = {19, 19, 6, 5};
    int Width = 1472, Height = 1200;
    std::array<bool, 3> Options = {false, false, false}; // one colour, pictures, numbers
};

std::string CheckBoards(const TSession& Session) {
    if (!Session.Board)
        return "no board";
    std::string broken = CheckInvariants(*Session.Board);
    if (broken.empty())
        broken = CheckEveryGroupBreathes(*Session.Board);
    if (broken.empty() && Session.PreviousBoard)
        broken = CheckInvariants(*Session.PreviousBoard);
    return broken;
}
} // namespace

TEST(Soak, RandomActionsThroughTheSessionKeepEverythingSound) {
    const std::int64_t actions = Setting("VELTANE_SOAK_ACTIONS", 5000);
    const auto seed = static_cast<std::uint32_t>(Setting("VELTANE_SOAK_SEED", 2026));
    const fs::path folder =
        fs::temp_directory_path() / ("veltane-soak-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    const std::int64_t before = AllocatedBytes();
    const auto start = std::chrono::steady_clock::now();
    TSoakTally soak;
    {
        TSession session;
        TSoak run(session, folder, seed, soak);
        for (std::int64_t k = 0; k < actions; ++k) {
            run.Act();
            const std::string broken = CheckBoards(session);
            ASSERT_EQ(broken, "") << "after action " << k;
        }
        session.Release();
        EXPECT_FALSE(session.Board);
        EXPECT_FALSE(session.PreviousBoard);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::int64_t after = AllocatedBytes();
    std::error_code ignored;
    fs::remove_all(folder, ignored);

    std::cout << "soak: " << actions << " actions in " << seconds << " s (" << soak.Rebuilds
              << " board changes, " << soak.Saves << " saves, " << soak.Loads << " loads, "
              << soak.Messages << " messages); memory " << before << " -> " << after
              << " bytes\n";
    // Boards are sized to their points now, so a board left behind may be small; what the
    // run leaves to the library and the allocator grows slowly with its length (some 140 KB
    // after 20000 actions). This holds the whole to a bound; LeakSanitizer, in the sanitizer
    // build, names any board lost outright.
    EXPECT_LT(after - before, std::int64_t{1} << 20);
}

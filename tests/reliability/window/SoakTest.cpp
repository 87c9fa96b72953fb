// A long run of random actions through the whole window: clicks, Shift-clicks, player
// changes, Undo, Redo, geometry and size changes, scroll bars, resizes, Save and Load. The
// invariants hold after every action, and after Exit the memory is back where it started.
//
// VELTANE_SOAK_ACTIONS sets the number of actions (default 100000, 20000 under the
// sanitizers); VELTANE_SOAK_SEED the random seed.
#include "reliability/window/QuietDesktop.h"
#include "support/Invariants.h"
#include "window/UMain.h"

#include <QCheckBox>
#include <QPixmapCache>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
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

// What is allocated, with Qt's pixmap cache (style pictures at every size) emptied first.
std::int64_t AllocatedBytes() {
    QPixmapCache::clear();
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

#ifdef VELTANE_ASAN
constexpr std::int64_t DefaultActions = 20000;
#else
constexpr std::int64_t DefaultActions = 100000;
#endif

struct TSoakTally {
    std::int64_t Saves = 0, Loads = 0, Rebuilds = 0, NegativeImages = 0;
};

class TSoak {
public:
    TSoak(TMainForm& Form, TQuietDesktop& Desktop, const fs::path& Folder, std::uint32_t Seed,
          TSoakTally& Tally)
        : Form(Form), Desktop(Desktop), Folder(Folder), Random(Seed), Tally(Tally) {}

    void Act() {
        switch (Pick(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            ClickPoint(Pick(4) == 0);
            break;
        case 7:
            Form.PlayerGroup->Item(Pick(3))->click();
            break;
        case 8:
        case 9:
            Form.UndoButton->click();
            break;
        case 10:
            Form.RedoButton->click();
            break;
        case 11:
            ChangeBoard();
            break;
        case 12:
        case 13:
            (Pick(2) ? Form.HorizontalScroll : Form.VerticalScroll)->setValue(Pick(10001));
            break;
        case 14:
            Resize();
            break;
        case 15:
            Save();
            break;
        case 16:
            Load();
            break;
        case 17: {
            QCheckBox* checks[] = {Form.MonoCheck, Form.NumberCheck, Form.BitmapCheck};
            checks[Pick(3)]->click();
            break;
        }
        case 18: // a real mouse release anywhere on the image
            QTest::mouseClick(Form.boardImage, Qt::LeftButton,
                              Pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier,
                              QPoint(Pick(std::max(1, Form.boardImage->width() + 1)),
                                     Pick(std::max(1, Form.boardImage->height() + 1))));
            break;
        default:
            ClickPoint(false);
        }
    }

private:
    int Pick(int Count) {
        return Count > 0 ? static_cast<int>(Random() % static_cast<unsigned>(Count)) : 0;
    }

    void ClickPoint(bool Shift) {
        if (!Board)
            return;
        const TBoardPoint& p = Board->Points[static_cast<std::size_t>(Pick(Board->PointCount))];
        Form.boardImageMouseUp(p.ScreenX + Pick(5) - 2, p.ScreenY + Pick(5) - 2, Shift);
    }

    // Sizes are kept small mostly, so that the checks after every action stay quick.
    void ChangeBoard() {
        ++Tally.Rebuilds;
        static const char* widths[] = {"2", "3", "5", "7",   "9",  "13", "19", "007",
                                       "1", "",  "x", "101", "+9", " 9", "25", "4"};
        static const char* sizes[] = {"2", "3", "4", "6", "41", "0", "5"};
        static const char* cuts[] = {"1", "2", "3", "0", "9"};
        switch (Pick(5)) {
        case 0:
            Form.KindGroup->Item(Pick(10))->click();
            break;
        case 1:
            Form.WidthEdit->setText(widths[Pick(std::size(widths))]);
            break;
        case 2:
            Form.HeightEdit->setText(widths[Pick(std::size(widths))]);
            break;
        case 3:
            Form.SizeEdit->setText(sizes[Pick(std::size(sizes))]);
            break;
        default:
            Form.CutEdit->setText(cuts[Pick(std::size(cuts))]);
        }
        // Now and then the largest board of all.
        if (Pick(400) == 0)
            Form.WidthEdit->setText(QStringLiteral("100"));
    }

    void Resize() {
        if (Pick(10) == 0)
            Form.resize(1 + Pick(40), 1 + Pick(40));
        else
            Form.resize(200 + Pick(1400), 150 + Pick(1000));
        if (Form.boardImage->width() < 0 || Form.boardImage->height() < 0)
            ++Tally.NegativeImages;
    }

    QString FileName(int K) const {
        return QString::fromStdString((Folder / ("game" + std::to_string(K) + ".sgf")).string());
    }

    void Save() {
        ++Tally.Saves;
        Desktop.FileAnswers.push_back(Pick(6) == 0 ? std::nullopt
                                                   : std::optional<QString>(FileName(Pick(3))));
        Form.SaveButton->click();
    }

    void Load() {
        ++Tally.Loads;
        // game3.sgf is never written: a missing file.
        Desktop.FileAnswers.push_back(Pick(6) == 0 ? std::nullopt
                                                   : std::optional<QString>(FileName(Pick(4))));
        Form.LoadButton->click();
        Desktop.FileAnswers.clear(); // a refused Load asks nothing
    }

    TMainForm& Form;
    TQuietDesktop& Desktop;
    fs::path Folder;
    std::mt19937 Random;
    TSoakTally& Tally;
};

std::string CheckBoards() {
    if (!Board)
        return "no board";
    std::string broken = CheckInvariants(*Board);
    if (broken.empty())
        broken = CheckEveryGroupBreathes(*Board);
    return broken;
}
} // namespace

TEST(Soak, RandomActionsThroughTheWindowKeepEverythingSound) {
    const std::int64_t actions = Setting("VELTANE_SOAK_ACTIONS", DefaultActions);
    const auto seed = static_cast<std::uint32_t>(Setting("VELTANE_SOAK_SEED", 2026));
    const fs::path folder =
        fs::temp_directory_path() / ("veltane-soak-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    TQuietDesktop desktop;

    // A first, shorter run warms Qt's own caches (fonts at every size, styles), which stay
    // for the process.
    ForgetGlobals();
    {
        TMainForm warm(desktop);
        warm.show();
        TSoakTally ignored;
        TSoak run(warm, desktop, folder, seed + 1, ignored);
        for (int k = 0; k < 2000; ++k)
            run.Act();
        warm.ExitButton->click();
    }
    ForgetGlobals();
    const std::int64_t before = AllocatedBytes();

    const auto start = std::chrono::steady_clock::now();
    TSoakTally soak;
    {
        TMainForm form(desktop);
        form.show();
        TSoak run(form, desktop, folder, seed, soak);
        for (std::int64_t k = 0; k < actions; ++k) {
            run.Act();
            const std::string broken = CheckBoards();
            ASSERT_EQ(broken, "") << "after action " << k;
        }
        form.ExitButton->click();
        EXPECT_FALSE(Board);
        EXPECT_FALSE(PreviousBoard);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ForgetGlobals();
    desktop.LastMessage.clear();
    const std::int64_t after = AllocatedBytes();
    std::error_code ignored;
    fs::remove_all(folder, ignored);

    std::cout << "soak: " << actions << " actions in " << seconds << " s (" << soak.Rebuilds
              << " board changes, " << soak.Saves << " saves, " << soak.Loads << " loads, "
              << desktop.MessageCount << " messages); memory " << before << " -> " << after
              << " bytes\n";
    EXPECT_EQ(soak.NegativeImages, 0) << "resizes left the board image a negative size";
    EXPECT_EQ(desktop.Terminations, 2);
    // Qt keeps font and glyph caches of its own, emptied only by its event loop or at the
    // application's end (nothing is left then); they stay under 1 MB in 100000 actions. A
    // board that was never released would hold its fixed point tables of about 1 MB each.
    EXPECT_LT(after - before, 2 * static_cast<std::int64_t>(sizeof(TBoard)));
}

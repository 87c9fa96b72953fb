// Whole user actions on the real Qt raster at the design image size: a click with its
// redraw and scores, one scroll step with its redraw, and a rebuild, on the largest board
// of every geometry.

#include "platform/Bitmaps.h"
#include "window/UAnalysisView.h"
#include "window/UBoardInput.h"
#include "window/UGlobal.h"
#include "window/UMain.h"
#include "window/UOverlay.h"
#include "player/UThinker.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {
class TQuietDesktop : public TDesktop {
public:
    void ShowMessage(QWidget*, const QString&) override {}
    bool AskQuestion(QWidget*, const QString&) override { return false; }
    std::optional<QString> SaveFileName(QWidget*, const TFileDialog&) override { return {}; }
    std::optional<QString> OpenFileName(QWidget*, const TFileDialog&) override { return {}; }
    QSize ScreenSize() const override { return {1920, 1200}; }
    int DesktopHeight() const override { return 1200; }
    // The pictures the build made beside the program.
    std::vector<std::filesystem::path> PictureFolders() const override {
        return {std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." /
                "window"};
    }
    void Terminate() override {}
    std::filesystem::path Data; // the recovery file's folder; none when empty
    std::filesystem::path DataFolder() const override { return Data; }
};

using TClock = std::chrono::steady_clock;

// Milliseconds of each timed step, for the median and the 99th percentile.
void ReportSteps(benchmark::State& State, std::vector<double>& Steps) {
    if (Steps.empty())
        return;
    std::sort(Steps.begin(), Steps.end());
    State.counters["p50_ms"] = Steps[Steps.size() / 2];
    State.counters["p99_ms"] = Steps[std::min(Steps.size() - 1, Steps.size() * 99 / 100)];
}

// Plays the empty points in turn, as a player's clicks do; the game changes every time.
class TPlayedPoints {
public:
    explicit TPlayedPoints(const TBoard& Board) : Board(Board) {}
    // The next empty point.
    std::int32_t Next() {
        const TPosition& position = Board.Position();
        while (position.Colours[static_cast<std::size_t>(At % Board.PointCount)] != TStone::Empty)
            At += 7;
        const std::int32_t p = At % Board.PointCount;
        At += 7;
        return p;
    }
    const TBoardPoint& NextPoint() { return Board.Points[static_cast<std::size_t>(Next())]; }

private:
    const TBoard& Board;
    std::int32_t At = 0;
};

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_window";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit, Qt's own globals (the input devices) may already be gone, and
    // the application's destructor would reach into them.
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}

struct TLargest {
    int Kind;
    const char* Width;
    const char* Height;
    const char* Size;
    const char* Cut;
};

// 100 x 100 rectangles, octagon 100 cut 1, diamond 100, cubes of 40, the sphere.
constexpr std::array<TLargest, 10> Largest = {{
    {KindNormal, "100", "100", "6", "5"},
    {KindCylinder, "100", "100", "6", "5"},
    {KindTorus, "100", "100", "6", "5"},
    {KindMoebius, "100", "100", "6", "5"},
    {KindKlein, "100", "100", "6", "5"},
    {KindDiamond, "100", "100", "6", "5"},
    {KindOctagon, "100", "100", "6", "1"},
    {KindFaceCube, "19", "19", "40", "5"},
    {KindEdgeCube, "19", "19", "40", "5"},
    {KindSphere, "19", "19", "6", "5"},
}};

// A window with the pictures on, its board image at the design size, and the largest board.
std::unique_ptr<TMainForm> WindowWithLargest(TDesktop& Desktop, int Kind) {
    Application();
    auto form = std::make_unique<TMainForm>(Desktop);
    form->boardImage->setGeometry(272, -8, 1472, 1200);
    const TLargest& l = Largest[static_cast<std::size_t>(Kind)];
    form->KindGroup->SetItemIndex(l.Kind);
    form->SizeEdit->setText(l.Size);
    form->CutEdit->setText(l.Cut);
    form->HeightEdit->setText(l.Height);
    form->WidthEdit->setText(l.Width);
    form->CutEdit->setText(l.Cut);
    form->MakeBoard();
    return form;
}



void ClickOnLargestBoard(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description);
    // A few stones first, so the redraw draws pictures; then clicks on one occupied point.
    for (int p = 0; p < MainForm->Session.Board->PointCount; p += MainForm->Session.Board->PointCount / 20 + 1)
        form->boardImageMouseUp(MainForm->Session.Board->Points[static_cast<std::size_t>(p)].ScreenX,
                                MainForm->Session.Board->Points[static_cast<std::size_t>(p)].ScreenY, true);
    const TBoardPoint target = MainForm->Session.Board->Points[0];
    for (auto _ : State) {
        form->boardImageMouseUp(target.ScreenX, target.ScreenY, false);
        benchmark::DoNotOptimize(form->boardImage->Picture().constBits());
    }
    form.reset();
}

// Times one click that plays an empty point each iteration, as milliseconds.
std::vector<double> TimePlayingClicks(benchmark::State& State, TMainForm& Form,
                                      const std::function<void()>& Between) {
    TPlayedPoints points(*Form.Session.Board);
    std::vector<double> steps;
    for (auto _ : State) {
        const TBoardPoint target = points.NextPoint();
        const auto start = TClock::now();
        Form.boardImageMouseUp(target.ScreenX, target.ScreenY, true);
        benchmark::DoNotOptimize(Form.boardImage->Picture().constBits());
        steps.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
        if (Between) {
            State.PauseTiming();
            Between();
            State.ResumeTiming();
        }
    }
    return steps;
}

// A click that plays, with the recovery file kept (range 1) or not (0): the write waits for
// the event loop, outside the click; it runs between the timed clicks.
void ClickThatKeepsTheGame(benchmark::State& State) {
    TQuietDesktop desktop;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("veltane-bench-" + std::to_string(::getpid()));
    if (State.range(1) != 0)
        desktop.Data = folder;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description +
                   (State.range(1) != 0 ? ", recovery file on" : ", recovery file off"));
    std::vector<double> steps =
        TimePlayingClicks(State, *form, [] { QCoreApplication::processEvents(); });
    ReportSteps(State, steps);
    form.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The deferred write itself, on a game of 300 moves.
void RecoveryWrite(benchmark::State& State) {
    TQuietDesktop desktop;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("veltane-bench-" + std::to_string(::getpid()));
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    TSession& session = form->Session;
    session.RecoveryFolder = folder;
    State.SetLabel(session.Board->Description);
    TPlayedPoints points(*session.Board);
    for (int k = 0; k < 300; ++k)
        session.Board->PlayStone(points.Next(), true);
    session.Board->AcceptStep();
    for (auto _ : State)
        session.WriteRecovery();
    form.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Every core but one of those the program may run on (taskset's, say), at least one.
std::int32_t SearchThreads() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0
                          ? CPU_COUNT(&cores)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, count - 1);
}

// A whole click while a search of the computer's runs on every core but one, as when it
// thinks about its move. On a single core the search's one thread shares it with the click.
void ClickWhileTheComputerThinks(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description);
    TThinker thinker;
    TSearchLimits limits;
    limits.Threads = SearchThreads();
    State.counters["search_threads"] = limits.Threads;
    limits.Seconds = 3600;
    thinker.Start(*MainForm->Session.Board, limits, 6.5, 1);
    std::vector<double> steps = TimePlayingClicks(State, *form, {});
    const auto stop = TClock::now();
    thinker.Stop();
    State.counters["stop_ms"] =
        std::chrono::duration<double, std::milli>(TClock::now() - stop).count();
    ReportSteps(State, steps);
    form.reset();
}

void ScrollStepOnLargestBoard(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description);
    int step = 1;
    for (auto _ : State) {
        form->HorizontalScroll->setValue(form->HorizontalScroll->value() + step);
        step = -step;
        benchmark::DoNotOptimize(form->boardImage->Picture().constBits());
    }
    form.reset();
}

void RebuildLargestBoard(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description);
    for (auto _ : State) {
        form->MakeBoard();
        benchmark::DoNotOptimize(form->boardImage->Picture().constBits());
    }
    form.reset();
}
// The image as the screen gets it: the picture and the marks over it, into a surface of the
// image's device pixels in the format of an X11 window's backing store.
void PaintImage(TBoardImage& Image, QImage& Screen, const QRegion& Area) {
    Image.render(&Screen, QPoint(), Area, QWidget::DrawChildren);
}

QImage ScreenFor(TBoardImage& Image) {
    QImage screen(Image.size() * Image.PixelRatio(), QImage::Format_RGB32);
    screen.setDevicePixelRatio(Image.PixelRatio());
    return screen;
}

// A drag of its own, one whole step long: a solid's step in pixels follows its scale, which
// changes as it turns, and a rest carried over would make some steps move nothing.
void DragOneStep(TMainForm& Form, int Sense) {
    const int step = static_cast<int>(std::ceil(Form.Input->PixelsPerStep()));
    Form.Input->Press();
    Form.Input->Drag(Sense * step, Sense * step);
}

// A step ahead and back, painted, so that no timed step is the first to touch the pages of
// a new picture.
void DragAhead(TMainForm& Form, QImage& Screen) {
    DragOneStep(Form, 1);
    DragOneStep(Form, -1);
    PaintImage(*Form.boardImage, Screen, QRegion(Form.boardImage->rect()));
}

// One step of a drag by hand: the scroll bar moves one step, the board is drawn afresh at
// the ratio's pixels and the whole image goes to the screen. Args: board, pixel ratio.
void DragStepOnLargestBoard(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    form->boardImage->SetPixelRatio(static_cast<double>(State.range(1)));
    form->Redraw();
    State.SetLabel(std::to_string(form->boardImage->Width()) + "x" +
                   std::to_string(form->boardImage->Height()) + " " + MainForm->Session.Board->Description);
    QImage screen = ScreenFor(*form->boardImage);
    int sense = 1;
    DragAhead(*form, screen);
    for (auto _ : State) {
        DragOneStep(*form, sense);
        sense = -sense;
        PaintImage(*form->boardImage, screen, QRegion(form->boardImage->rect()));
        benchmark::DoNotOptimize(screen.constBits());
    }
    form.reset();
}

// The mouse moves from one point to the next: the stone under it moves, and only the two
// stones' boxes go to the screen again. Args: board, pixel ratio.
void HoverOnLargestBoard(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    TBoardImage& image = *form->boardImage;
    image.SetPixelRatio(static_cast<double>(State.range(1)));
    form->Redraw();
    State.SetLabel(MainForm->Session.Board->Description);
    QImage screen = ScreenFor(image);
    PaintImage(image, screen, QRegion(image.rect()));
    const std::array<std::int32_t, 2> points = {MainForm->Session.Board->PointCount / 2, MainForm->Session.Board->PointCount / 2 + 1};
    std::size_t at = 0;
    for (auto _ : State) {
        const std::int32_t from = points[at], to = points[1 - at];
        at = 1 - at;
        const TBoardPoint& p = MainForm->Session.Board->Points[static_cast<std::size_t>(to)];
        form->Input->Hover(p.ScreenX, p.ScreenY, false);
        const QRegion area = QRegion(image.WidgetRect(StoneBox(*MainForm->Session.Board, from))) +
                             QRegion(image.WidgetRect(StoneBox(*MainForm->Session.Board, to)));
        PaintImage(image, screen, area);
        benchmark::DoNotOptimize(screen.constBits());
    }
    form.reset();
}

// Writing every pixel of the board image once, at a pixel ratio: the floor under every
// redraw, and what each row is measured against, since it holds across machines.
void WriteFrame(benchmark::State& State) {
    const int ratio = static_cast<int>(State.range(0));
    QImage frame(1472 * ratio, 1200 * ratio, QImage::Format_RGB32);
    frame.fill(Qt::white);
    unsigned shade = 0;
    for (auto _ : State) {
        frame.fill(QColor::fromRgb(shade & 0xFF, 0x80, 0x40));
        ++shade;
        benchmark::DoNotOptimize(frame.constBits());
    }
    State.SetLabel(std::to_string(frame.width()) + "x" + std::to_string(frame.height()));
}

// The window with View > Analyse on: its search on every core but one, started and running.
void StartAnalysing(TMainForm& Form) {
    Form.Analysis->SetAnalysing(true);
    const auto until = TClock::now() + std::chrono::milliseconds(500);
    while (TClock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Gives the analysis's timers their turn between two timed steps, as the event loop does.
void LetAnalysisRun(int Milliseconds) {
    const auto until = TClock::now() + std::chrono::milliseconds(Milliseconds);
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    while (TClock::now() < until);
}

// A click that plays while the analysis runs: the search stops within the click, the new
// position's starts after it. Between clicks the analysis runs 50 ms.
void ClickWhileAnalysing(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description);
    StartAnalysing(*form);
    std::vector<double> steps = TimePlayingClicks(State, *form, [] { LetAnalysisRun(50); });
    form->Analysis->Stop();
    ReportSteps(State, steps);
    form.reset();
}

// Undo while the analysis runs, after a few hundred stones; each Undo is put back by Redo
// outside the timing.
void UndoWhileAnalysing(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description);
    TPlayedPoints points(*form->Session.Board);
    for (int k = 0; k < 200; ++k) {
        const TBoardPoint& p = points.NextPoint();
        form->boardImageMouseUp(p.ScreenX, p.ScreenY, false);
    }
    StartAnalysing(*form);
    std::vector<double> steps;
    for (auto _ : State) {
        const auto start = TClock::now();
        form->UndoButtonClick();
        benchmark::DoNotOptimize(form->boardImage->Picture().constBits());
        steps.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
        State.PauseTiming();
        LetAnalysisRun(50);
        form->RedoButtonClick();
        LetAnalysisRun(50);
        State.ResumeTiming();
    }
    form->Analysis->Stop();
    ReportSteps(State, steps);
    form.reset();
}

// A drag step, as DragStepOnLargestBoard, while the analysis runs and its marks show.
// Args: board, pixel ratio.
void DragStepWhileAnalysing(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    form->boardImage->SetPixelRatio(static_cast<double>(State.range(1)));
    form->Redraw();
    State.SetLabel(MainForm->Session.Board->Description);
    StartAnalysing(*form);
    QImage screen = ScreenFor(*form->boardImage);
    int sense = 1;
    DragAhead(*form, screen);
    std::vector<double> steps;
    for (auto _ : State) {
        const auto start = TClock::now();
        DragOneStep(*form, sense);
        sense = -sense;
        PaintImage(*form->boardImage, screen, QRegion(form->boardImage->rect()));
        benchmark::DoNotOptimize(screen.constBits());
        steps.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
        State.PauseTiming();
        QCoreApplication::processEvents();
        State.ResumeTiming();
    }
    form->Analysis->Stop();
    ReportSteps(State, steps);
    form.reset();
}

// How often the marks and the graph are brought up to date while the analysis runs, with the
// picture and marks going to the screen as the event loop asks; and what one refresh costs.
void AnalysisRefresh(benchmark::State& State) {
    TQuietDesktop desktop;
    auto form = WindowWithLargest(desktop, static_cast<int>(State.range(0)));
    State.SetLabel(MainForm->Session.Board->Description);
    form->show();
    StartAnalysing(*form);
    TAnalysisView& analysis = *form->Analysis;
    QImage screen = ScreenFor(*form->boardImage);
    std::vector<double> refreshes;
    for (auto _ : State) {
        const std::int64_t before = analysis.Polls;
        const auto start = TClock::now();
        LetAnalysisRun(2000);
        const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
        refreshes.push_back(static_cast<double>(analysis.Polls - before) / seconds);
    }
    std::sort(refreshes.begin(), refreshes.end());
    State.counters["refreshes_per_s"] = refreshes[refreshes.size() / 2];
    std::vector<double> costs;
    for (int k = 0; k < 50; ++k) {
        LetAnalysisRun(20);
        const auto start = TClock::now();
        analysis.Poll();
        PaintImage(*form->boardImage, screen, QRegion(form->boardImage->rect()));
        analysis.Graph->render(&screen);
        costs.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
    }
    std::sort(costs.begin(), costs.end());
    State.counters["refresh_ms"] = costs[costs.size() / 2];
    analysis.Stop();
    form.reset();
}

void AllBoardsAtBothRatios(benchmark::internal::Benchmark* Bench) {
    for (int ratio : {1, 2})
        for (int kind = 0; kind < 10; ++kind)
            Bench->Args({kind, ratio});
}
} // namespace

BENCHMARK(WriteFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(DragStepOnLargestBoard)->Apply(AllBoardsAtBothRatios)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverOnLargestBoard)->Apply(AllBoardsAtBothRatios)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickOnLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStepOnLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(ClickThatKeepsTheGame)
    ->ArgsProduct({{KindNormal, KindEdgeCube}, {0, 1}})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RecoveryWrite)->Arg(KindNormal)->Arg(KindEdgeCube)->Unit(benchmark::kMillisecond);
BENCHMARK(ClickWhileTheComputerThinks)
    ->Arg(KindNormal)
    ->Arg(KindEdgeCube)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ClickWhileAnalysing)
    ->DenseRange(0, 9)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UndoWhileAnalysing)
    ->Arg(KindNormal)
    ->Arg(KindFaceCube)
    ->Arg(KindEdgeCube)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DragStepWhileAnalysing)
    ->ArgsProduct({{KindFaceCube, KindEdgeCube, KindSphere, KindNormal}, {1, 2}})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisRefresh)
    ->Arg(KindNormal)
    ->Arg(KindFaceCube)
    ->Arg(KindTorus)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

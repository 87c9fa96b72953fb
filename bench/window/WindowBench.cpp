// Whole user actions on the real Qt raster at the design image size: a click with its
// redraw and scores, one scroll step with its redraw, and a rebuild, on the largest board
// of every geometry.

#include "platform/Bitmaps.h"
#include "window/UGlobal.h"
#include "window/UMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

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
};

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_window";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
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
} // namespace

BENCHMARK(ClickOnLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStepOnLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Whole user actions on the real Qt raster at the design image size: a click with its
// redraw and scores, one scroll step with its redraw, and a rebuild, on the largest board
// of every geometry.

#include "platform/Bitmaps.h"
#include "window/UBoardInput.h"
#include "window/UGlobal.h"
#include "window/UMain.h"
#include "window/UOverlay.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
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
    const int step = static_cast<int>(std::ceil(form->Input->PixelsPerStep()));
    int sense = 1;
    for (auto _ : State) {
        form->Input->Drag(sense * step, sense * step);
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

void AllBoardsAtBothRatios(benchmark::internal::Benchmark* Bench) {
    for (int ratio : {1, 2})
        for (int kind = 0; kind < 10; ++kind)
            Bench->Args({kind, ratio});
}
} // namespace

BENCHMARK(DragStepOnLargestBoard)->Apply(AllBoardsAtBothRatios)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverOnLargestBoard)->Apply(AllBoardsAtBothRatios)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickOnLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStepOnLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildLargestBoard)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

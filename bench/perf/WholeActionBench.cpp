// Whole user actions through the window on the Qt raster, on the largest board of each
// geometry: a click with its redraw and scores, one scroll step with its redraw, a rebuild.

#include "window/UGlobal.h"
#include "window/UMain.h"

#include <QApplication>
#include <QSignalBlocker>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
// The window's desktop with no dialogs, no messages and no pictures.
class TQuietDesktop : public TDesktop {
public:
    void ShowMessage(QWidget*, const QString&) override {}
    std::optional<QString> SaveFileName(QWidget*, const TFileDialog&) override { return {}; }
    std::optional<QString> OpenFileName(QWidget*, const TFileDialog&) override { return {}; }
    QSize ScreenSize() const override { return {1920, 1080}; }
    int DesktopHeight() const override { return 1080; }
    std::vector<std::filesystem::path> PictureFolders() const override { return {}; }
    void Terminate() override {}
};

struct TLargest {
    const char* Name;
    int Kind;
};
constexpr TLargest Largest[] = {
    {"Normal100x100", KindNormal},   {"Cylinder100x100", KindCylinder},
    {"Torus100x100", KindTorus},     {"Moebius100x100", KindMoebius},
    {"Klein100x100", KindKlein},     {"Diamond100", KindDiamond},
    {"Octagon100Cut1", KindOctagon}, {"FaceCube40", KindFaceCube},
    {"EdgeCube40", KindEdgeCube},    {"Sphere", KindSphere},
};

TQuietDesktop Desktop;

// The window with the geometry chosen and its largest size typed in.
std::unique_ptr<TMainForm> WindowWith(int Kind) {
    auto form = std::make_unique<TMainForm>(Desktop);
    for (QLineEdit* edit : {form->WidthEdit, form->HeightEdit}) {
        const QSignalBlocker quiet(edit);
        edit->setText("100");
    }
    const QSignalBlocker quietSize(form->SizeEdit), quietCut(form->CutEdit);
    form->SizeEdit->setText(QString::number(40));
    form->CutEdit->setText("1");
    form->KindGroup->SetItemIndex(Kind);
    form->KindGroupClick();
    return form;
}

// An empty point in the middle of the drawn board, to click on.
TPoint MiddlePoint() {
    const TBoardPoint& p = Board->Points[static_cast<std::size_t>(Board->PointCount / 2)];
    return {p.ScreenX, p.ScreenY};
}

void Click(benchmark::State& state, int Kind) {
    auto form = WindowWith(Kind);
    const TPoint at = MiddlePoint();
    for (auto _ : state) {
        form->boardImageMouseUp(at.X, at.Y, false);
        state.PauseTiming();
        form->UndoButtonClick(); // every round clicks the same empty point
        state.ResumeTiming();
    }
    state.counters["points"] = Board->PointCount;
}

void ScrollStep(benchmark::State& state, int Kind) {
    auto form = WindowWith(Kind);
    int step = 1;
    for (auto _ : state) {
        form->HorizontalScroll->setValue(form->HorizontalScroll->value() + step);
        step = -step;
    }
    state.counters["points"] = Board->PointCount;
}

void Rebuild(benchmark::State& state, int Kind) {
    auto form = WindowWith(Kind);
    for (auto _ : state)
        form->MakeBoard();
    state.counters["points"] = Board->PointCount;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication application(argc, argv);
    for (const TLargest& board : Largest) {
        const int kind = board.Kind;
        const std::string name = board.Name;
        benchmark::RegisterBenchmark(("ClickRedrawScore/" + name).c_str(),
                                     [kind](benchmark::State& s) { Click(s, kind); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ScrollStepRedraw/" + name).c_str(),
                                     [kind](benchmark::State& s) { ScrollStep(s, kind); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Rebuild/" + name).c_str(), [kind](benchmark::State& s) {
            Rebuild(s, kind);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Board.reset();
    PreviousBoard.reset();
    return 0;
}

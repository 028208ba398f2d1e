// The window manager's frame passes (each window's step, then the draw that
// queues its canvas) with 10 and with 100 open windows on the CPU fake of the
// drawing device. Each iteration is 100 window-frames either way (ten frames
// of 10 windows, one of 100), so the printed ratio is that of the cost per
// window: it must not grow with the number of windows.
#include "BenchRatio.h"
#include "FakeRendererStage.h"
#include "FrameClock.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kWindowFrames = 100;

struct ScaleDesk {
    explicit ScaleDesk(int count) {
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(800, 600);
        for (int i = 0; i < count; ++i) {
            auto* window = new UIFrameWnd;
            window->Create(60, 40);
            window->UIWindow::Move(i % 12 * 64, i / 12 * 44);
            mgr.AddWindow(window);
        }
    }
    ~ScaleDesk() { UIWindowMgr::ResetInstance(); }
};

void BM_WindowMgrFrames(benchmark::State& state) {
    tal::bench::FrameClock clock;
    tal::bench::FakeRendererStage stage;
    const int count = static_cast<int>(state.range(0));
    ScaleDesk desk(count);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    for (auto _ : state) {
        for (int frame = 0; frame < kWindowFrames / count; ++frame) {
            clock.Step();
            mgr.ProcessWindows();
            mgr.ResetFrameState();
            mgr.Draw();
            stage.renderer->ClearRenderLists();
        }
    }
    state.SetItemsProcessed(state.iterations() * kWindowFrames);
}

BENCHMARK(BM_WindowMgrFrames)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_WindowMgrFrames/100", "BM_WindowMgrFrames/10"}});
}

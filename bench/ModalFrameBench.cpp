// A frame of the busy scene (BusyScene.h) while a modal message box is open
// over it, as the window manager runs the game's frames until the box is
// answered, against the same frame with no box, same run. Both frames step
// and draw the window manager's windows; the box's own frame and canvas are
// the only difference.
#include "BenchRatio.h"
#include "BusyScene.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIMessageBox.h"

#include <string>

namespace {

using tal::bench::BusyScene;
using tal::bench::kBusyHeight;
using tal::bench::kBusyWidth;

// The scene after its walks and hits are under way, with the window manager
// sized to it and, when asked, a yes/no box built as a modal one.
void RunBusyFrames(benchmark::State& state, bool withBox) {
    BusyScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    UIWindowMgr::ResetInstance();
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.SetScreenSize(kBusyWidth, kBusyHeight);
    tal::ui::InstallControlKit();
    if (withBox) {
        auto* box = new UIMessageBox;
        box->Build("Leave the practice field and return to the gate?", 2, 1, 0, "", 280, 120, 1, nullptr);
        mgr.AddWindow(box);
    }
    for (int i = 0; i < 120; ++i) scene.Frame(true);
    for (auto _ : state) scene.Frame(true);
    state.counters["quads"] = static_cast<double>(scene.Quads());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
    UIWindowMgr::ResetInstance();
    tal::ui::UninstallControlKit();
}

void BM_BusyFrameInModalBox(benchmark::State& state) { RunBusyFrames(state, true); }
void BM_BusyFrameNoBox(benchmark::State& state) { RunBusyFrames(state, false); }

// The same frames in every run.
BENCHMARK(BM_BusyFrameInModalBox)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_BusyFrameNoBox)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_BusyFrameInModalBox", "BM_BusyFrameNoBox"}});
}

// The windows that stand through play, drawn on the real device (headless,
// SDL's offscreen driver) at 1,024 x 768: the basic information window in
// its full layout, the menu icon bar below it, the status window and the
// equipment window, with the player's HP changing every frame so that the
// basic information window repaints and uploads its canvas each time;
// against a minimal GL loop that draws the same textured quads from one
// buffer with one shader. Every drawing side waits for the frame to finish.
// The classes registered for 307 and 10 are whatever the build holds.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "SampleFolder.h"
#include "ScreenQuadLoop.h"
#include "WindowFrame.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBasicInfoWnd.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kStandWidth = 1024;
constexpr int kStandHeight = 768;
constexpr int kStandIds[] = {0, 11, 10};

// The sample pictures in a folder of their own, once per run.
void StandFolder() { tal::bench::EnterSampleFolder({}); }

void StandCharacter() {
    IdentityState& id = GetGameState().m_identity;
    GetGameState().SetCharName("Orlen Vashti");
    auto& p = id.statusParams;
    p[5] = 180, p[6] = 240, p[7] = 30, p[8] = 60, p[11] = 24, p[55] = 7, p[24] = 900, p[25] = 2400, p[9] = 5;
    id.baseExp = 1234, id.baseExpNext = 4000, id.jobExp = 50, id.jobExpNext = 200, id.money = 1234567;
    id.statusBase = {9, 30, 12, 40, 50, 5};
    id.statusSent = {2, 4, 3, 5, 6, 2};
}

// The standing windows made as at the start of play, the menu bar expanded.
struct StandDesk {
    StandDesk() {
        StandFolder();
        StandCharacter();
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(kStandWidth, kStandHeight);
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        for (int id : kStandIds) mgr.MakeWindow(id);
        if (auto* basic = dynamic_cast<UIBasicInfoWnd*>(mgr.GetWindow(0))) basic->SetLayout(UIBasicInfoWnd::kFullHeight);
        if (UIWindow* menu = mgr.GetWindow(307)) menu->SendMsg(nullptr, 60);
        // Only the standing four: the start of play's chat window goes.
        std::vector<UIWindow*> others;
        for (UIWindow* w : mgr.Windows())
            if (w->windowId != 0 && w->windowId != 307 && w->windowId != 11 && w->windowId != 10) others.push_back(w);
        for (UIWindow* w : others) mgr.DeleteWindow(w->windowId);
        mgr.DeleteRemovedWindows();
    }
    ~StandDesk() {
        UIWindowMgr::ResetInstance();
        tal::ui::UninstallControlKit();
    }
    std::vector<UIWindow*> Windows() const {
        const auto& all = UIWindowMgr::GetInstance().Windows();
        return {all.begin(), all.end()};
    }
};

void BM_StandingWindows(benchmark::State& state) {
    tal::bench::FrameClock clock;
    tal::bench::BenchDrawing drawing(kStandWidth, kStandHeight);
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    StandDesk desk;
    tal::bench::DrawWindowFrame(*drawing.renderer);
    int32_t& hp = GetGameState().m_identity.statusParams[5];
    int frame = 0;
    for (auto _ : state) {
        clock.Step();
        hp = 100 + frame++ % 140;
        UIWindowMgr::GetInstance().RefreshStateWindows();
        tal::bench::DrawWindowFrame(*drawing.renderer);
    }
    state.counters["windows"] = static_cast<double>(desk.Windows().size());
    state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
}

void BM_StandingQuadsBaseline(benchmark::State& state) {
    tal::bench::ScreenQuadLoop loop;
    {
        tal::bench::BenchDrawing drawing(kStandWidth, kStandHeight);
        if (!drawing.ok) {
            state.SkipWithError(("no drawing device: " + drawing.error).c_str());
            return;
        }
        StandDesk desk;
        tal::bench::DrawWindowFrame(*drawing.renderer);
        tal::bench::AddWindowTiles(loop, desk.Windows());
    }
    tal::bench::RunScreenQuadLoop(state, kStandWidth, kStandHeight, loop);
}

BENCHMARK(BM_StandingWindows)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_StandingQuadsBaseline)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(
        argc, argv, {{"BM_StandingWindows/iterations:1000", "BM_StandingQuadsBaseline/iterations:1000"}});
}

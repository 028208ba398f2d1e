// The styling shop open with 100 goods in every table, drawn on the real
// device (headless) at 800 x 600 with its figure animating (the shop
// invalidates the shown preview every frame, as it does in play): against
// a minimal GL loop drawing the same textured quads. Prints the Lua calls
// of a steady frame, which the catalogue keeps at 0 until the look changes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "ScreenQuadLoop.h"
#include "StylingShopFrame.h"
#include "WindowFrame.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kGoods = 100;

std::vector<UIWindow*> OpenWindows() {
    const auto& all = UIWindowMgr::GetInstance().Windows();
    return {all.begin(), all.end()};
}

void BM_StylingShopFrame(benchmark::State& state) {
    tal::bench::FrameClock clock;
    tal::bench::BenchDrawing drawing(kWidth, kHeight);
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    UIWindowMgr::ResetInstance();
    UIWindowMgr::GetInstance().SetScreenSize(kWidth, kHeight);
    tal::bench::StylingShopDesk desk(kGoods);
    if (!desk.shop) {
        state.SkipWithError("no styling shop");
        return;
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int i = 0; i < 3; ++i) {
        windows.ProcessWindows();
        tal::bench::DrawWindowFrame(*drawing.renderer);
    }
    const uint64_t before = GetStylingCatalogue().LuaCalls();
    int64_t frames = 0;
    for (auto _ : state) {
        clock.Step();
        windows.ProcessWindows();
        tal::bench::DrawWindowFrame(*drawing.renderer);
        ++frames;
    }
    const double perFrame = frames ? static_cast<double>(GetStylingCatalogue().LuaCalls() - before) / frames : 0;
    state.counters["lua_calls_per_frame"] = perFrame;
    std::printf("styling shop: %.3f Lua calls per steady frame\n", perFrame);
    UIWindowMgr::ResetInstance();
}

void BM_StylingQuadsBaseline(benchmark::State& state) {
    tal::bench::ScreenQuadLoop loop;
    {
        tal::bench::BenchDrawing drawing(kWidth, kHeight);
        if (!drawing.ok) {
            state.SkipWithError(("no drawing device: " + drawing.error).c_str());
            return;
        }
        UIWindowMgr::ResetInstance();
        UIWindowMgr::GetInstance().SetScreenSize(kWidth, kHeight);
        tal::bench::StylingShopDesk desk(kGoods);
        tal::bench::DrawWindowFrame(*drawing.renderer);
        tal::bench::AddWindowTiles(loop, OpenWindows());
        UIWindowMgr::ResetInstance();
    }
    tal::bench::RunScreenQuadLoop(state, kWidth, kHeight, loop);
}

BENCHMARK(BM_StylingShopFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_StylingQuadsBaseline)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(
        argc, argv, {{"BM_StylingShopFrame/iterations:1000", "BM_StylingQuadsBaseline/iterations:1000"}});
}

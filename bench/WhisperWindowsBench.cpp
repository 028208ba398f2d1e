// Fifty whisper windows of 240 history lines each, drawn on the real device
// (headless, SDL's offscreen driver) at 1,024 x 768, one window taking a new
// line every frame so that it repaints and uploads its canvas; against a
// minimal GL loop that draws the same textured quads from one buffer with one
// shader. Every drawing side waits for the frame to finish.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "SampleFolder.h"
#include "SampleWhisperAssets.h"
#include "ScreenQuadLoop.h"
#include "WindowFrame.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIWhisperWnd.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWhisperWidth = 1024;
constexpr int kWhisperHeight = 768;
constexpr int kWhisperWindows = 50;
constexpr int kWhisperLines = 240;

void WhisperFolder() { tal::bench::EnterSampleFolder({tal::tools::AddSampleWhisperAssets}); }

std::string WhisperLine(int window, int line) {
    return "Partner" + std::to_string(window) + " : line " + std::to_string(line) + " of the conversation";
}

// Fifty conversations side by side; the manager's own bound on whisper
// windows is for senders, so they are listed here directly.
struct WhisperDesk {
    WhisperDesk() {
        WhisperFolder();
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(kWhisperWidth, kWhisperHeight);
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        for (int i = 0; i < kWhisperWindows; ++i) {
            auto* window = new UIWhisperWnd;
            window->Create(280, 120);
            mgr.AddWindow(window);
            window->SetPartner("Partner" + std::to_string(i), "Partner" + std::to_string(i), "");
            window->Move(i % 10 * 74, i / 10 * 130);
            for (int line = 0; line < kWhisperLines; ++line) {
                const std::string text = WhisperLine(i, line);
                window->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(text.c_str()), line % 2 ? 0x7800 : 0x222222);
            }
            windows.push_back(window);
        }
    }
    ~WhisperDesk() {
        UIWindowMgr::ResetInstance();
        tal::ui::UninstallControlKit();
    }
    std::vector<UIWhisperWnd*> windows;
};

void BM_WhisperWindows(benchmark::State& state) {
    tal::bench::FrameClock clock;
    tal::bench::BenchDrawing drawing(kWhisperWidth, kWhisperHeight);
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    WhisperDesk desk;
    tal::bench::DrawWindowFrame(*drawing.renderer);
    int frame = 0;
    for (auto _ : state) {
        clock.Step();
        UIWhisperWnd* window = desk.windows[static_cast<size_t>(frame % kWhisperWindows)];
        const std::string text = WhisperLine(frame % kWhisperWindows, kWhisperLines + frame);
        window->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(text.c_str()), 0x222222);
        ++frame;
        tal::bench::DrawWindowFrame(*drawing.renderer);
    }
    state.counters["windows"] = static_cast<double>(desk.windows.size());
    state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
}

void BM_WhisperQuadsBaseline(benchmark::State& state) {
    tal::bench::ScreenQuadLoop loop;
    {
        tal::bench::BenchDrawing drawing(kWhisperWidth, kWhisperHeight);
        if (!drawing.ok) {
            state.SkipWithError(("no drawing device: " + drawing.error).c_str());
            return;
        }
        WhisperDesk desk;
        tal::bench::DrawWindowFrame(*drawing.renderer);
        tal::bench::AddWindowTiles(loop, desk.windows);
    }
    tal::bench::RunScreenQuadLoop(state, kWhisperWidth, kWhisperHeight, loop);
}

BENCHMARK(BM_WhisperWindows)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_WhisperQuadsBaseline)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(
        argc, argv, {{"BM_WhisperWindows/iterations:1000", "BM_WhisperQuadsBaseline/iterations:1000"}});
}

// A frame with the captcha question counting down, the bot reporter listing
// three players and the mileage badge counting down its hour, drawn on the
// real device (headless, SDL's offscreen driver) at 1,024 x 768 while a
// manual clock runs at 16 ms a frame, so that a window repaints only
// when its countdown text changes; against a minimal GL loop that draws the
// same textured quads from one buffer with one shader.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "SampleFolder.h"
#include "SampleAntiBotAssets.h"
#include "SampleAttendanceAssets.h"
#include "ScreenQuadLoop.h"
#include "WindowFrame.h"
#include "actor/CGameActor.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"
#include "ui/windows/progress_events_options/events/attendance/UIMileageWnd.h"
#include "world/CWorld.h"

#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Both benchmarks open a drawing device first and then an EventDesk, which fills the window
// manager with the three windows. The frame benchmark steps the clock, lets the windows process,
// counts the dirty ones and draws, in that order. The baseline draws the desk once, copies the
// windows' tiles into a quad loop and closes desk and device before that loop is timed. The window
// manager is a singleton, so the desk resets it both on opening and on closing.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
void EventFolder() { tal::bench::EnterSampleFolder({tal::tools::AddSampleAntiBotAssets, tal::tools::AddSampleAttendanceAssets}); }

// The three windows open as a player sees them while a captcha is put.
struct EventDesk {
    EventDesk() {
        EventFolder();
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(kWidth, kHeight);
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        const char* names[] = {"Ressa Vale", "Corvin Dale", "Ilka Moor"};
        for (uint32_t i = 0; i < 3; ++i) {
            auto* actor = new CGameActor;
            actor->job = 4;
            world.AddObject(actor);
            world.AddActor(actor);
            actor->SetGid(3300 + i);
            // Ids 3300 to 3302 are the ones the reporter is given below, so each listed player has
            // both an actor and a name.
            host.cards[3300 + i] = names[i];
        }

        const std::vector<uint8_t> picture = tal::tools::SampleCaptchaBmp("4817");
        // compressBound gives the worst-case length for the buffer; compress then overwrites size
        // with the real one, and the resize cuts the unused tail so that the window is told the
        // exact length.
        uLongf size = compressBound(static_cast<uLong>(picture.size()));
        std::vector<uint8_t> stream(size);
        compress(stream.data(), &size, picture.data(), static_cast<uLong>(picture.size()));
        stream.resize(size);
        // The cast gives null when no window of this type comes back; the setup is then skipped
        // and Complete() reports it.
        question = dynamic_cast<UIMacroDetectorWnd*>(mgr.MakeWindow(UIMacroDetectorWnd::kWindowId));
        if (question) {
            question->BeginImage(static_cast<int>(stream.size()));
            // The whole stream goes in as one chunk, as long as the size announced to BeginImage.
            question->AddImageChunk(stream.data(), static_cast<int>(stream.size()));
            question->Move(120, 200);
            question->SetShow(1);
            question->StartTimer(3, 600000);
            windows.push_back(question);
        }
        reporter = dynamic_cast<UIMacroReporterWnd*>(mgr.MakeWindow(UIMacroReporterWnd::kWindowId));
        if (reporter) {
            for (uint32_t i = 0; i < 3; ++i) reporter->AddUser(3300 + i);
            windows.push_back(reporter);
        }
        badge = dynamic_cast<UIMileageWnd*>(mgr.MakeWindow(UIMileageWnd::kWindowId));
        if (badge) {
            badge->SendMsg(nullptr, 34, 1, 185, 1234, 2);
            windows.push_back(badge);
        }
    }
    // The body runs before the members are destroyed, so the windows are reset while the clock,
    // world and host still exist. The mileage status is static and would otherwise carry over into
    // the next desk.
    ~EventDesk() {
        UIWindowMgr::ResetInstance();
        tal::ui::UninstallControlKit();
        UIMileageWnd::status = MileageStatus{};
    }
    bool Complete() const { return question && reporter && badge; }

    // First made: the windows' countdowns start on it.
    tal::bench::FrameClock clock;
    // Declared before the host, which takes its address: members are built in this order and
    // destroyed in reverse.
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    UIMacroDetectorWnd* question = nullptr;
    UIMacroReporterWnd* reporter = nullptr;
    UIMileageWnd* badge = nullptr;
    std::vector<UIWindow*> windows;
};

void BM_EventWindowsFrame(benchmark::State& state) {
    tal::bench::BenchDrawing drawing(kWidth, kHeight);
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    // Made after the device, so it is destroyed before it.
    EventDesk desk;
    if (!desk.Complete()) {
        state.SkipWithError("a window did not open");
        return;
    }
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // One untimed frame, so that the work of the first drawing after opening stays out of the
    // measurement and the repaint count.
    mgr.ProcessWindows();
    tal::bench::DrawWindowFrame(*drawing.renderer);
    int64_t repaints = 0, frames = 0;
    for (auto _ : state) {
        desk.clock.Step();
        mgr.ProcessWindows();
        // Read between processing and drawing, while the flags still show what this frame has to
        // repaint. Each window adds 0 or 1.
        for (const UIWindow* w : desk.windows) repaints += w->dirty != 0;
        ++frames;
        tal::bench::DrawWindowFrame(*drawing.renderer);
    }
    // An average over the run: 30 repaints in 1,000 frames would give 0.03. The check avoids
    // dividing by zero when no frame ran.
    state.counters["windows repainted a frame"] = frames ? static_cast<double>(repaints) / static_cast<double>(frames) : 0;
    // Read once after the loop, not summed over the frames.
    state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
}

void BM_EventQuadsBaseline(benchmark::State& state) {
    // Outlives the block below, which closes the desk and the device before the timed loop starts.
    tal::bench::ScreenQuadLoop loop;
    {
        tal::bench::BenchDrawing drawing(kWidth, kHeight);
        if (!drawing.ok) {
            state.SkipWithError(("no drawing device: " + drawing.error).c_str());
            return;
        }
        EventDesk desk;
        tal::bench::DrawWindowFrame(*drawing.renderer);
        tal::bench::AddWindowTiles(loop, desk.windows);
    }
    tal::bench::RunScreenQuadLoop(state, kWidth, kHeight, loop);
}

// The fixed count becomes part of the benchmark's name, so the "/iterations:1000" names in main
// must change with it. At 16 ms a frame, 1,000 frames move the clock on by 16 seconds.
BENCHMARK(BM_EventWindowsFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_EventQuadsBaseline)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(
        argc, argv, {{"BM_EventWindowsFrame/iterations:1000", "BM_EventQuadsBaseline/iterations:1000"}});
}

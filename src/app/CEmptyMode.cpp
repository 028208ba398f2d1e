/*
 * Runs a mode that shows only a cleared background and the cursor. Init asks for the fade-in and
 * resets the frame timer, Run repeats OnUpdate until the mode stops or a quit is requested, then
 * blocks in the fade-out.
 */
#include "app/CEmptyMode.h"

#include "3dlib/renderer/CRenderer.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "app/MainWindow.h"
#include "app/ShellHost.h"
#include "foundation/FrameTimer.h"
#include "platform/Thread.h"

namespace {

void (*g_presentHook)(CEmptyMode&) = nullptr;

}  // namespace

void CEmptyMode::SetPresentHook(void (*hook)(CEmptyMode&)) { g_presentHook = hook; }

void CEmptyMode::Init(const char* name) {
    mapName_ = name ? name : "";
    RequestFadeIn();
    ResetFrameTimer();
}

int CEmptyMode::Run() {
    while (m_isRunning && !IsQuitRequested()) OnUpdate();
    FadeOut(0);
    return 0;
}

void CEmptyMode::OnUpdate() {
    PumpWindowMessages();
    GetMouse().Update();
    tal::GetShellHost().OnFrame();
    // Drawing faster than the logic ticks would only burn the processor.
    if (GetElapsedFrames() > 0 && g_renderer) {
        g_renderer->ClearBackground(true);
        FinishFrame();
        ++framesDrawn_;
        // Runs after the count went up, so the hook finds its own frame included.
        if (g_presentHook) g_presentHook(*this);
    }
    tal::platform::Sleep(1);
}

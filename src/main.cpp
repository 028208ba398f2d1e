// talvenor: the client's start-up. Runs the start-up steps that exist so far
// and says what each did.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/ClientInfo.h"
#include "app/CMode.h"
#include "effect/object/CEffectMgr.h"
#include "foundation/CUnhandledExceptionHandler.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "platform/CodePage.h"
#include "platform/Fs.h"
#include "platform/MessageBox.h"
#include "platform/Thread.h"
#include "platform/Window.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"
#include "resource/CResMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>
#include <string>

namespace {

// Until the modes exist, the frame loop presents cleared frames until the
// window is closed.
int RunDisplay() {
    std::string error;
    if (!tal::platform::InitVideo(error)) {
        tal::ErrorMsg("No display available: " + error, 0);
        return 1;
    }
    tal::platform::Window window;
    if (!window.Create("Talvenor", 800, 600, false, error)) {
        tal::ErrorMsg("The main window cannot be opened: " + error, 0);
        return 1;
    }
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    int32_t result = display.Init(&window, nullptr, CDisplayDevice::kBackBuffer);
    if (result != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "%08X", static_cast<uint32_t>(result));
        tal::ErrorMsg(std::string("The display device cannot be created (") + code + ")", 0);
        return 1;
    }
    g_renderer = display.CheckPixelFormat(false);
    CEffectMgr::CreateInstance();
    g_renderer->SetDeletedEffectsFlush([] {
        if (CEffectMgr* effects = CEffectMgr::GetInstance()) effects->FlushDeleted();
    });
    std::printf("- display: %dx%d window, drawing device ready; close the window to quit\n", display.width,
                display.height);

    unsigned frames = 0;
    while (window.PumpEvents()) {
        g_renderer->ClearBackground(true);
        if (g_renderer->DrawScene()) g_renderer->Flip(true);
        ++frames;
        tal::platform::Sleep(1);
    }
    std::printf("- %u frames presented\n", frames);

    // Resources own textures (sprite images), so they go before the device.
    CResMgr::GetInstance().UnloadAll();
    CTexMgr::GetInstance().UnloadAll();
    display.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    CEffectMgr::DestroyInstance();
    display.Release();
    window.Destroy();
    return 0;
}

}  // namespace

int main() {
    tal::CUnhandledExceptionHandler::Install(nullptr);
    tal::SetErrorMsgHandler([](const std::string& text, int type) { return CMode::ErrorMsg(text, type); });
    tal::SetNoticeBoxHandler([](const std::string& caption, const std::string& text, int type) {
        return tal::platform::ShowMessageBox(tal::platform::ToUtf8(ServiceCodePage(), caption),
                                             tal::platform::ToUtf8(ServiceCodePage(), text), type);
    });
    tal::SetChatLineHandler([](const std::string& text, uint32_t colour) {
        UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0, 0);
    });

    std::printf("Talvenor client: start-up\n");
    CFileMgr& files = CFileMgr::GetInstance();
    if (!tal::platform::PathExists("data.dvx")) {
        std::printf("- data.dvx: not found in the working folder; files are read from the data folder only\n");
    } else if (files.AddArchive("data.dvx")) {
        std::printf("- data.dvx: opened\n");
    } else {
        std::printf("- data.dvx: damaged, not used (see the log above)\n");
    }
    std::printf("- data folder: %s\n", tal::platform::IsDirectory("data") ? "present" : "absent");
    if (LoadClientInfo())
        std::printf("- clientinfo.xml: read; files are read %s\n",
                    files.DataFolderFirst() ? "from the data folder first" : "from the archives first");
    else
        std::printf("- clientinfo.xml: not found\n");

    CResMgr& resources = CResMgr::GetInstance();
    tal::Register3dResourceTypes();
    resources.LoadNameTable();
    std::printf("- resource manager: ready, name table %s\n",
                FileExists("ResNameTable.txt", false) ? "loaded" : "absent (names used as given)");

    std::printf("The network and the game modes are not part of this build yet: the window shows empty frames.\n");
    int status = RunDisplay();
    resources.UnloadAll();
    tal::CUnhandledExceptionHandler::Uninstall();
    return status;
}

// talvenor: the client's start-up. Runs the start-up steps that exist so far
// and says what each did.
#include "app/ClientInfo.h"
#include "app/CMode.h"
#include "foundation/CUnhandledExceptionHandler.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "platform/Fs.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"
#include "resource/CResMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>

int main() {
    tal::CUnhandledExceptionHandler::Install(nullptr);
    tal::SetErrorMsgHandler([](const std::string& text, int type) { return CMode::ErrorMsg(text, type); });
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
    resources.LoadNameTable();
    std::printf("- resource manager: ready, name table %s\n",
                FileExists("ResNameTable.txt", false) ? "loaded" : "absent (names used as given)");

    std::printf("The display, network and game modes are not part of this build yet; exiting.\n");
    resources.UnloadAll();
    tal::CUnhandledExceptionHandler::Uninstall();
    return 0;
}

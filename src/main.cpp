// talvenor: the client. Puts the higher subsystems' side of the shell's
// seams in place and runs the shell's start-up, loop and shut-down.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CharacterPreviewDrawer.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ShellHost.h"
#include "app/CommandLine.h"
#include "app/WinMain.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "effect/object/CEffectMgr.h"
#include "foundation/SecureZero.h"
#include "foundation/UserNotice.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "mode/game/ProgramManagers.h"
#include "mode/login/CLoginMode.h"
#include "mode/login/LoginWindows.h"
#include "network/CConnection.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIShellHost.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"
#include "ui/windows/chat/ChatLayoutFile.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <cstring>
#include <string>

namespace {

// Completed work is taken off the response queue a few at a time each frame.
constexpr uint32_t kCompletionsPerFrame = 16;

// The window manager's side of the shell, and the work of the content managers.
class ProgramShellHost : public UIShellHost {
public:
    void OnFrame() override {
        if (auto* works = InstanceCAsyncWorkMgr()) works->Poll(kCompletionsPerFrame);
    }
    void SetScreenSize(int width, int height) override {
        UIShellHost::SetScreenSize(width, height);
        // The renderer exists from here on: effects deleted during a frame go
        // after it was drawn.
        if (g_renderer)
            g_renderer->SetDeletedEffectsFlush([] {
                if (CEffectMgr* effects = CEffectMgr::GetInstance()) effects->FlushDeleted();
            });
    }
};

ProgramShellHost g_shellHost;

}  // namespace

int main(int argc, char** argv) {
    tal::SetErrorMsgHandler([](const std::string& text, int type) { return CMode::ErrorMsg(text, type); });
    tal::SetNoticeBoxHandler([](const std::string& caption, const std::string& text, int type) {
        return CMode::NoticeBox(caption, text, type);
    });
    // Made here, on the main thread: chat lines may arrive from other threads.
    UIWindowMgr::GetInstance();
    tal::SetChatLineHandler([](const std::string& text, uint32_t colour) {
        UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0, 0);
    });
    tal::SetShellHost(&g_shellHost);
    tal::InstallManagersAboveTheShell();
    tal::ui::InstallControlKit();
    RegisterLoginWindows();
    RegisterChatWindows();
    tal::chat::SetChatLayoutSaving(true);
    RegisterBattleMsgOptionWindow();
    RegisterShortcutWindows();
    RegisterOccasionWindows();
    RegisterNavigationWindows();
    RegisterItemFamilyWindows();
    RegisterGuildPartyMailWindows();
    RegisterProgressWindows();
    RegisterWorldMapWindows();
    RegisterBookingWindows();
    RegisterCommonWindows();
    tal::InstallGameModeServices();
    InstallCharacterPreviewDrawer();
    GetModeMgr().SetModeFactory([](int type) -> CMode* {
        if (type == 0) return new CLoginMode(CTalConnection::GetInstance());
        if (type == 1) return new CGameMode(CTalConnection::GetInstance());
        return nullptr;
    });
    std::string commandLine = JoinArguments(argc, argv);
    // The launch token is a secret: other local processes can read the
    // arguments, so they no longer show it.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "-t:", 3) == 0) tal::SecureZero(argv[i] + 3, std::strlen(argv[i] + 3));
    const int status = WinMain(std::move(commandLine));
    tal::UninstallGameModeServices();
    tal::ui::UninstallControlKit();
    tal::SetShellHost(nullptr);
    return status;
}

/*
 * Gives the rest of the program a shell host to call at any time. Until SetShellHost installs one,
 * a default object answers: it does nothing, takes no key and passes none to text. Its one working
 * method forwards the save on quit to an installed function.
 */
#include "app/ShellHost.h"

namespace tal {
namespace {

ShellHost g_defaultShellHost;
ShellHost* g_shellHost = nullptr;
std::function<void(bool)> g_linkedDataSaver;

}  // namespace

void ShellHost::SendWindowMgrMsg(int, int) {}
bool ShellHost::OnKeyDown(int, intptr_t, bool) { return false; }
void ShellHost::RefreshImeWindows() {}
bool ShellHost::FocusTakesKey(int) { return false; }
bool ShellHost::PassKeyToText() { return false; }
void ShellHost::ClearChatInput() {}
void ShellHost::OfferImeShortcutKey(int, intptr_t) {}
void ShellHost::SaveLinkedDataOnQuit(bool gameMode) {
    if (g_linkedDataSaver) g_linkedDataSaver(gameMode);
}
void ShellHost::ClearDragImage() {}
void ShellHost::RemoveAllWindows() {}
void ShellHost::SaveLayout() {}
void ShellHost::SetScreenSize(int, int) {}
void ShellHost::LoadLayout() {}
void ShellHost::SetChosenSkin(const std::string&) {}
void ShellHost::LoadSkinList() {}
std::string ShellHost::SkinPictureFolder() { return {}; }
void ShellHost::OnFrame() {}

void SetLinkedDataSaver(std::function<void(bool)> saver) { g_linkedDataSaver = std::move(saver); }
// The pointer is not owned: the host must outlive its use here, and passing null brings the
// default back.
void SetShellHost(ShellHost* host) { g_shellHost = host; }
ShellHost& GetShellHost() { return g_shellHost ? *g_shellHost : g_defaultShellHost; }

}  // namespace tal

// The game state's windows, reached through the window manager by id (each
// skipped while it is not open), and the interface's skin and word filter.
#include "mode/game/GameModeHosts.h"

#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <utility>

namespace tal {
namespace {

constexpr int kRebuildMessage = 23;
constexpr int kSkillListWindow = 37;
constexpr int kQuickSlotWindow = 159;

UIWindow* OpenWindow(int windowId) { return UIWindowMgr::GetInstance().GetWindow(windowId); }

}  // namespace

bool GameModeStateHost::IsWindowOpen(int windowId) { return OpenWindow(windowId) != nullptr; }

void GameModeStateHost::SendWindowMsg(int windowId, int message) {
    if (UIWindow* window = OpenWindow(windowId)) window->SendMsg(nullptr, message);
}

void GameModeStateHost::SendWindowMsgWithArg(int windowId, int message, int arg) {
    if (UIWindow* window = OpenWindow(windowId)) window->SendMsg(nullptr, message, arg);
}

void GameModeStateHost::SendWindowText(int windowId, int message, const std::string& text) {
    if (UIWindow* window = OpenWindow(windowId)) window->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(text.c_str()));
}

void GameModeStateHost::SendManagerText(int message, const std::string& text) {
    UIWindowMgr::GetInstance().SendMsg(message, text);
}

void GameModeStateHost::InvalidateWindow(int windowId) {
    if (UIWindow* window = OpenWindow(windowId)) window->InvalidateTree();
}

void GameModeStateHost::DeleteWindow(int windowId) { UIWindowMgr::GetInstance().DeleteWindow(windowId); }

void GameModeStateHost::MakeWindow(int windowId) { UIWindowMgr::GetInstance().MakeWindow(windowId); }

// The shared skill window has no id of its own here; the player's skill list
// and the quick slots are the two the game state names.
void GameModeStateHost::RedrawSkillWindows() {
    SendWindowMsg(kSkillListWindow, kRebuildMessage);
    SendWindowMsg(kQuickSlotWindow, kRebuildMessage);
}

void GameModeStateHost::RefreshItemWindows() { UIWindowMgr::GetInstance().RefreshItemWindows(); }

void GameModeStateHost::RefreshStateWindows() { UIWindowMgr::GetInstance().RefreshStateWindows(); }

void GameModeStateHost::RefreshGuildWindows() { UIWindowMgr::GetInstance().RefreshGuildWindows(); }

void GameModeStateHost::InvalidateGuildTabWindow() {
    if (UIWindow* tab = UIWindowMgr::GetInstance().GetOpenGuildWindow()) tab->Invalidate();
}

void GameModeStateHost::RebuildMiniPartyWindows() { UIWindowMgr::GetInstance().RebuildIconWindows(); }

void GameModeStateHost::PrintChatLine(const std::string& text, uint32_t colour, int kind) {
    UIWindowMgr::GetInstance().SendMsg(1, text, colour, kind);
}

bool GameModeStateHost::GetCanSetChatMode() { return UIWindowMgr::GetInstance().m_bCanSetChatMode != 0; }

void GameModeStateHost::SetCanSetChatMode(bool on) { UIWindowMgr::GetInstance().m_bCanSetChatMode = on ? 1 : 0; }

// The name the options chose (and a later choice replaced): a skin folder
// missing at this start does not lose the choice.
std::string GameModeStateHost::GetSkinName() {
    const CSkinMgr& skins = CSkinMgr::GetInstance();
    return skins.GetChosenName().empty() ? skins.GetSkinName() : skins.GetChosenName();
}

// Each table load reads the file again: its words replace the list rather
// than pile up behind it, and a file that cannot be read leaves the list.
void GameModeStateHost::LoadMannerWords(const std::string& fileName) {
    CMannerFilter words;
    if (words.LoadWords(fileName)) CMannerFilter::GetInstance() = std::move(words);
}

}  // namespace tal

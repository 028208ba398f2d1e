// The small windows the game mode keeps over actors (the guild emblem and
// the battlefield marker) and the two switches that change how actor
// windows behave.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "script/MsgStr.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kActorWindowSize = 24;
constexpr int kActorIdsMsg = 34;
constexpr int kEmblemFrameOnText = 3527;
constexpr int kEmblemFrameOffText = 3528;
constexpr uint32_t kOptionNoticeColour = 0x64FFFF;
constexpr int kSkillCellRecordMsg = 68;

// Until the emblem and marker classes exist their stand-ins stay hidden: a
// frame per actor in the screen's corner would only clutter the map.
UIWindow* OpenActorWindow(const char* className, uint32_t gid, int32_t guildId) {
    auto* window = new UIPlaceholderWnd(className);
    window->Create(kActorWindowSize, kActorWindowSize);
    window->SetShow(0);
    UIWindowMgr::GetInstance().AddWindow(window);
    window->SendMsg(nullptr, kActorIdsMsg, static_cast<intptr_t>(gid), guildId);
    return window;
}

}  // namespace

void CGameMode::MakeEmblemWnd(CGameActor* actor, int32_t guildId, int32_t version) {
    if (!actor || emblemWindows.count(actor)) return;
    emblemWindows.emplace(actor, std::make_pair(guildId, version));
    if (!actor->emblemWnd) actor->emblemWnd = OpenActorWindow("UIEmblemWnd", actor->gid, guildId);
}

void CGameMode::UnregisterEmblemWnd(CGameActor* actor) { emblemWindows.erase(actor); }

void CGameMode::MakeWordDisplayWnd(CGameActor* actor, int32_t guildId) {
    if (!actor || wordDisplayWindows.count(actor->gid)) return;
    wordDisplayWindows[actor->gid] = OpenActorWindow("UIWordDisplayWnd", actor->gid, guildId);
}

void CGameMode::CloseWordDisplayWindows() {
    for (auto& [gid, window] : wordDisplayWindows) UIWindowMgr::GetInstance().RemoveWindow(window);
    wordDisplayWindows.clear();
}

void CGameMode::SetEmblemFrameOption(bool on) {
    GetGameState().m_options.emblemFrame = on ? 1 : 0;
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(on ? kEmblemFrameOnText : kEmblemFrameOffText), kOptionNoticeColour, 0, 0);
}

void CGameMode::SetOneClickShopOption(bool on) { GetGameState().m_options.oneClickShop = on ? 1 : 0; }

void CGameMode::OpenSkillCellWindow(int windowId, const int32_t record[4]) {
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(windowId))
        window->SendMsg(nullptr, kSkillCellRecordMsg, reinterpret_cast<intptr_t>(record));
}

// The game mode's side of guild emblems: its emblem windows hear that an
// emblem file changed, and drawn emblems find their cache file.
#include "actor/CGameActor.h"
#include "contents/emblem/CGuildMgr.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kEmblemChangedMsg = 60;
constexpr int kGuildInfoWindow = 60;

}  // namespace

void CGameMode::RefreshEmblemWindows(int32_t guildId) {
    for (const auto& [actor, emblem] : emblemWindows)
        if (actor->emblemWnd) actor->emblemWnd->SendMsg(nullptr, kEmblemChangedMsg, guildId, 0, 0);
    if (UIWindow* info = UIWindowMgr::GetInstance().GetWindow(kGuildInfoWindow)) info->Invalidate();
}

std::string CGameMode::GetEmblemFileName(int emblemId) { return CGuildMgr::GetInstance().GetEmblemFileName(emblemId); }

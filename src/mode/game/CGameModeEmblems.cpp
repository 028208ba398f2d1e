// The game mode's side of guild emblems: its emblem windows hear that an
// emblem file changed, and drawn emblems find their cache file.
#include "actor/CGameActor.h"
#include "contents/CGuildMgr.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "platform/Fs.h"
#include "resource/CGifRes.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kEmblemChangedMsg = 60;
constexpr int kGuildInfoWindow = 60;
constexpr int kNotAnEmblemMsg = 3587;
constexpr int kRetryLaterMsg = 3586;
constexpr int kEmblemSide = 24;

}  // namespace

void CGameMode::RefreshEmblemWindows(int32_t guildId) {
    for (const auto& [actor, emblem] : emblemWindows)
        if (actor->emblemWnd) actor->emblemWnd->SendMsg(nullptr, kEmblemChangedMsg, guildId, 0, 0);
    if (UIWindow* info = UIWindowMgr::GetInstance().GetWindow(kGuildInfoWindow)) info->Invalidate();
}

std::string CGameMode::GetEmblemFileName(int emblemId) { return CGuildMgr::GetInstance().GetEmblemFileName(emblemId); }

void CGameMode::StepPracticeEmblemUpload() {
    if (practiceEmblemAsked_ || !mapEntered_) return;
    const char* chosen = std::getenv("TAL_PRACTICE_EMBLEM");
    if (!chosen || !*chosen) {
        practiceEmblemAsked_ = true;
        return;
    }
    // Until the guild information says this player is the master.
    const GuildRoster& roster = GetGuildRoster();
    if (roster.guildId == 0 || roster.isMaster != 1) return;
    practiceEmblemAsked_ = true;
    // The guild window's checks: a plain file name of the folder, a 24 x 24
    // image, no larger than the service keeps.
    const std::string name = chosen;
    const std::string path = "emblem\\" + name;
    std::vector<uint8_t> bytes;
    CGifRes image;
    const bool plainName = name.find_first_of("\\/:") == std::string::npos && tal::platform::StaysInsideFolder(path);
    if (!plainName || !tal::platform::ReadWholeFile(path, bytes) ||
        bytes.size() > CGuildMgr::GetInstance().GetMaxEmblemSize() ||
        !image.LoadByExt(path.c_str(), bytes.data(), bytes.size(), true) || image.width != kEmblemSide ||
        image.height != kEmblemSide) {
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kNotAnEmblemMsg), 0x0000FF, 0, 0);
        return;
    }
    if (!CEmblemDataMgr::GetInstance().RequestUpload(roster.guildId, path))
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kRetryLaterMsg), 0x0000FF, 0, 0);
}

// Feeds each input to the guild skill list and the guild castle handlers
// with the guild information and skill tabs open, so that what they store
// reaches the tabs' rebuild and drawing. The first byte picks the packet id,
// the rest is the packet after its id (and its length, for the two lists),
// handed over from a buffer of exactly its length so that a read past its
// end is caught. The skills kept are guild skills, never more than the
// packet held.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

struct GuildInfoFuzzId {
    uint16_t id;
    bool withLength;
};
constexpr GuildInfoFuzzId kGuildInfoFuzzIds[] = {{0x0162, true}, {0x0B27, true}, {0x0B2B, false}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterGuildPartyMailWindows();
        GetGuildRoster().guildId = 7001;
        GetGuildRoster().isMaster = 1;
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const GuildInfoFuzzId& pick = kGuildInfoFuzzIds[data[0] % std::size(kGuildInfoFuzzIds)];
    auto& skills = GetGameState().m_skillLists.guildSkills;
    skills.clear();
    for (int tab : {60, 63}) {
        windows.MakeWindow(tab);
        fixture->Feed(pick.id, pick.withLength, data + 1, size - 1);
        if (UIWindow* open = windows.GetWindow(tab)) open->OnDraw();
        windows.DeleteWindow(59);
        windows.DeleteRemovedWindows();
    }
    // The body holds the skill points, then whole records.
    const size_t records = size >= 3 ? (size - 3) / 37 : 0;
    if (pick.id == 0x0162 && skills.size() > records) std::abort();
    for (const CSkillInfo& skill : skills)
        if (skill.m_id < 10000 || skill.m_id > 10019) std::abort();
    return 0;
}

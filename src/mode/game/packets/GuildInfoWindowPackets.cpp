// The server packets that open and feed the guild information and emblem, guild skill and castle windows, and the guild guide, creation, disband, tip and reason windows.
#include "foundation/ByteReader.h"
#include "gamestate/CGameState.h"
#include "mode/game/packets/PacketTable.h"
#include "script/CSkillInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <list>

namespace tal::packets {

namespace {

constexpr int kGuildSkillHeader = 6;
constexpr int kGuildSkillRecord = 37;
constexpr int kGuildSkillWindow = 63;
constexpr int kGuildSkillRebuildMsg = 23;
constexpr int kFirstGuildSkill = 10000;
constexpr int kLastGuildSkill = 10019;

// 0x0162: the guild's skill points and skills; the list replaces the one
// held. Records past the packet's end are not read.
bool OnGuildSkillList(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader head = ReaderAt(packet, length, 4);
    const int points = head.I16();
    if (!head.Ok()) return false;
    std::list<CSkillInfo> skills;
    const int count = RecordCount(length, kGuildSkillHeader, kGuildSkillRecord);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, kGuildSkillHeader + static_cast<size_t>(i) * kGuildSkillRecord);
        CSkillInfo skill;
        skill.InitLevelOne();
        skill.m_id = r.U16();
        skill.m_type = static_cast<int32_t>(r.U32());
        skill.m_level = r.U16();
        skill.m_spCost = r.U16();
        skill.m_attackRange = r.U16();
        skill.m_name = r.FixedString(24);
        skill.m_upgradable = r.U8();
        if (!r.Ok()) break;
        if (skill.m_id < kFirstGuildSkill || skill.m_id > kLastGuildSkill) continue;
        if (skill.m_name.empty()) skill.m_name = skill.GetIdName();
        skills.push_back(std::move(skill));
    }
    CGameState& state = GetGameState();
    state.m_identity.guildSkillPoints = points;
    state.m_skillLists.guildSkills = std::move(skills);
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kGuildSkillWindow))
        window->SendMsg(nullptr, kGuildSkillRebuildMsg);
    return true;
}

}  // namespace

void AddGuildInfoWindowHandlers(PacketTable& table) { table.Add(0x0162, OnGuildSkillList); }

}  // namespace tal::packets

// The player's skills kept in step with the server: cooldown clocks after a
// skill use or at map entry, single skill updates, whole lists, a skill
// offered for a while and the skill-choice list.
#include "gamestate/CGameState.h"
#include "gamestate/StatusNoticeState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/HandlerClock.h"
#include "mode/game/packets/PacketTable.h"
#include "platform/Clock.h"
#include "script/CSkillInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <vector>

namespace tal::packets {
namespace {

// A server could send cooldowns without clocks without end; past this many
// records a new one is refused.
constexpr size_t kCooldownMostRecords = 1024;
constexpr int kCooldownSpellListWindow = 99;
constexpr int kCooldownSpellValueMsg = 27;
constexpr int kCooldownSpellSkillMsg = 31;
constexpr int kCooldownExtraSkillMsg = 113;
constexpr int kCooldownSkillRecordSize = 37;

std::vector<CooldownRecord>& CooldownList() { return GetGameState().m_cooldowns; }

CooldownRecord* FindCooldown(int32_t skillId) {
    auto& list = CooldownList();
    auto it = std::find_if(list.begin(), list.end(), [skillId](const CooldownRecord& r) { return r.skillId == skillId; });
    return it == list.end() ? nullptr : &*it;
}

void AppendCooldown(CooldownRecord record) {
    if (CooldownList().size() < kCooldownMostRecords) CooldownList().push_back(std::move(record));
}

// A dark clock over a slot of the record's skill, counting from the record's start.
CCooltimer CooldownClock(const SkillIconSlot& icon, const CooldownRecord& record) {
    return CCooltimer(icon.slot, icon.x, icon.y, record.total,
                      static_cast<uint32_t>(record.endTime) - static_cast<uint32_t>(record.total), 0, 0);
}

// Clocks of a cooldown for every icon it covers: the shortcut bar's, then the quick slots'.
void AddCooldownClocks(CooldownRecord& record) {
    const CGameState& state = GetGameState();
    AddSlotClocks(record, state.m_shortcutIcons, record.shortcutClocks);
    AddSlotClocks(record, state.m_quickSlotIcons, record.quickSlotClocks);
}

// 0x043D: one cooldown, joined to a record of the skill already running.
bool OnCooldownOne(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t skill = r.U16();
    const int32_t remaining = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    const uint32_t now = HandlerNow();
    CooldownRecord fresh;
    fresh.skillId = skill;
    fresh.endTime = static_cast<int32_t>(now + static_cast<uint32_t>(remaining));
    fresh.total = remaining;
    const CGameState& state = GetGameState();
    for (const SkillIconSlot& icon : state.m_shortcutIcons) {
        if (icon.skillId != skill) continue;
        const CCooltimer clock = CooldownClock(icon, fresh);
        if (CooldownRecord* held = FindCooldown(skill)) {
            auto& clocks = held->shortcutClocks;
            if (std::none_of(clocks.begin(), clocks.end(), [&](const CCooltimer& c) { return c.x == icon.x; }))
                clocks.push_back(clock);
            continue;
        }
        fresh.shortcutClocks.push_back(clock);
        AppendCooldown(fresh);
        fresh.shortcutClocks.clear();
    }
    for (const SkillIconSlot& icon : state.m_quickSlotIcons) {
        if (icon.skillId != skill || FindCooldown(skill)) continue;
        fresh.quickSlotClocks.push_back(CooldownClock(icon, fresh));
        AppendCooldown(fresh);
    }
    return true;
}

// 0x0985: every cooldown at once, the list emptied first.
bool OnCooldownAll(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const uint32_t now = HandlerNow();
    CooldownList().clear();
    const int count = RecordCount(length, 4, 10);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * 10);
        CooldownRecord record;
        record.skillId = r.U16();
        record.total = static_cast<int32_t>(r.U32());
        const int32_t remaining = static_cast<int32_t>(r.U32());
        record.endTime = static_cast<int32_t>(now + static_cast<uint32_t>(remaining));
        AddCooldownClocks(record);
        AppendCooldown(std::move(record));
    }
    return true;
}

// 0x043E: cooldowns without clocks, always on the system timer.
bool OnCooldownQuiet(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const uint32_t now = tal::platform::TimeGetTime();
    const int count = RecordCount(length, 4, 6);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * 6);
        CooldownRecord record;
        record.skillId = r.U16();
        record.endTime = static_cast<int32_t>(now + r.U32());
        AppendCooldown(std::move(record));
    }
    return true;
}

// 0x0A3A: one cooldown with its total; a skill already cooling keeps its record.
bool OnCooldownWithTotal(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    CooldownRecord record;
    record.skillId = r.U16();
    const int32_t remaining = static_cast<int32_t>(r.U32());
    record.total = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    if (FindCooldown(record.skillId)) return true;
    const uint32_t now = HandlerNow();
    record.endTime = static_cast<int32_t>(now + static_cast<uint32_t>(remaining));
    AddCooldownClocks(record);
    AppendCooldown(std::move(record));
    return true;
}

CSkillInfo CooldownHeldSkill(const std::list<CSkillInfo>& list, int skillId) {
    for (const CSkillInfo& skill : list)
        if (skill.m_id == skillId) return skill;
    CSkillInfo fresh;
    fresh.InitLevelOne();
    fresh.m_level = 1;
    return fresh;
}

// 0x010E (form 0, the player's), 0x0239 (1, the homunculus's), 0x029E (2, the mercenary's).
bool OnCooldownSkillUpdate(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int skillId = r.U16();
    const int level = r.I16();
    const int spCost = r.I16();
    const int range = r.I16();
    const int upgradable = r.U8();
    if (!r.Ok()) return false;
    mode.skillRequestPending = 0;
    CGameState& state = GetGameState();
    SkillLists& lists = state.m_skillLists;
    CSkillInfo skill;
    if (form == 0) {
        skill = lists.playerSkills.GetSkillInfo(skillId);
        if (skill.m_id != skillId) skill = CooldownHeldSkill({}, skillId);
    } else {
        skill = CooldownHeldSkill(form == 1 ? lists.homunSkills : lists.mercSkills, skillId);
    }
    skill.m_id = skillId;
    skill.m_level = level;
    skill.m_learnedLevel = static_cast<int16_t>(level);  // as in the lists
    skill.m_spCost = spCost;
    skill.m_attackRange = range;
    skill.m_upgradable = upgradable;
    lists.playerSkills.RecordLevelChange(skillId, level);
    if (form == 0)
        state.UpdateSkill(skill, true, false);
    else if (form == 1)
        state.UpdateHomunSkill(skill, true);
    else
        state.UpdateMercenarySkill(skill, true);
    return true;
}

CSkillInfo CooldownListedSkill(ByteReader& r, bool nameBetween) {
    CSkillInfo skill;
    skill.InitLevelOne();
    skill.m_id = r.U16();
    skill.m_type = static_cast<int32_t>(r.U32());
    skill.m_level = r.U16();
    skill.m_spCost = r.U16();
    skill.m_attackRange = r.U16();
    if (nameBetween) r.Skip(24);
    skill.m_upgradable = r.U8();
    // The lists tell no level granted by items apart: all of it is learned.
    skill.m_learnedLevel = static_cast<int16_t>(skill.m_level);
    return skill;
}

// 0x010F, 0x0235, 0x029D: a whole list; the packet id says whose.
bool OnCooldownSkillList(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    std::vector<CSkillInfo> skills;
    const int count = RecordCount(length, 4, kCooldownSkillRecordSize);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * kCooldownSkillRecordSize);
        skills.push_back(CooldownListedSkill(r, true));
    }
    mode.UpdateSkillList(static_cast<uint16_t>(packet[0] | (packet[1] << 8)), skills);
    return true;
}

// 0x07E1: one skill added to the player's list.
bool OnCooldownSkillAdded(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const CSkillInfo skill = CooldownListedSkill(r, false);
    if (!r.Ok()) return false;
    mode.UpdateOneSkill(skill);
    return true;
}

// 0x0147: a skill offered for a while, outside the skill tree.
bool OnCooldownExtraSkill(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    CSkillInfo skill;
    skill.InitLevelOne();
    skill.m_id = r.U16();
    skill.m_type = static_cast<int32_t>(r.U32());
    skill.m_level = r.I16();
    skill.m_spCost = r.I16();
    skill.m_attackRange = r.I16();
    r.Skip(24);
    skill.m_upgradable = r.U8();
    if (!r.Ok()) return false;
    skill.m_name = skill.GetIdName();
    GetGameState().m_skillLists.playerSkills.AddExtraSkill(skill);
    static_cast<tal::WorldHost&>(mode).SendMsg(kCooldownExtraSkillMsg, reinterpret_cast<intptr_t>(&skill), skill.m_level, 1, 0);
    return true;
}

// 0x0442: the skills offered for a choice, with a value for the window.
bool OnCooldownSkillChoice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t value = r.U32();
    if (!r.Ok()) return false;
    const int count = RecordCount(length, 8, 2);
    if (count == 0) return true;
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kCooldownSpellListWindow);
    if (!window) return true;
    window->SendMsg(nullptr, kCooldownSpellValueMsg, static_cast<intptr_t>(value));
    for (int i = 0; i < count; ++i)
        window->SendMsg(nullptr, kCooldownSpellSkillMsg, ReaderAt(packet, length, 8 + static_cast<size_t>(i) * 2).U16());
    return true;
}

}  // namespace

void AddCooldownHandlers(PacketTable& table) {
    table.Add(0x043D, OnCooldownOne);
    table.Add(0x0985, OnCooldownAll);
    table.Add(0x043E, OnCooldownQuiet);
    table.Add(0x0A3A, OnCooldownWithTotal);
    table.Add(0x010E, OnCooldownSkillUpdate, 0);
    table.Add(0x0239, OnCooldownSkillUpdate, 1);
    table.Add(0x029E, OnCooldownSkillUpdate, 2);
    table.Add(0x010F, OnCooldownSkillList);
    table.Add(0x0235, OnCooldownSkillList);
    table.Add(0x029D, OnCooldownSkillList);
    table.Add(0x07E1, OnCooldownSkillAdded);
    table.Add(0x0147, OnCooldownExtraSkill);
    table.Add(0x0442, OnCooldownSkillChoice);
}

}  // namespace tal::packets

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"

#include <algorithm>

namespace {

constexpr uint16_t kPlayerSkillList = 0x010F;
constexpr uint16_t kHomunSkillList = 0x0235;
constexpr uint16_t kMercSkillList = 0x029D;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kEntryBytes = 37;
constexpr size_t kNameBytes = 24;
// The packet's length field is 16 bits: 1,771 entries fit.
constexpr size_t kMaxEntries = (0xFFFF - kHeaderBytes) / kEntryBytes;

void WriteEntry(tal::ByteWriter& w, const CSkillInfo& s) {
    w.U16(static_cast<uint16_t>(s.m_id));
    w.U32(static_cast<uint32_t>(s.m_type));
    w.U16(static_cast<uint16_t>(s.m_level));
    w.U16(static_cast<uint16_t>(s.m_spCost));
    w.U16(static_cast<uint16_t>(s.m_attackRange));
    // Cut to keep its terminator.
    w.FixedString(s.m_name.substr(0, kNameBytes - 1), kNameBytes);
    w.U8(static_cast<uint8_t>(s.m_upgradable));
}

}  // namespace

bool CGameState::ReadSkillListEntry(tal::ByteReader& reader, CSkillInfo& skill) {
    if (!reader.Has(kEntryBytes)) return false;
    CSkillInfo s;
    s.InitLevelOne();
    s.m_id = reader.U16();
    s.m_type = reader.I32();
    s.m_level = reader.U16();
    s.m_spCost = reader.U16();
    s.m_attackRange = reader.U16();
    s.m_name = reader.FixedString(kNameBytes);
    s.m_upgradable = reader.U8();
    if (!reader.Ok()) return false;
    // The list tells no level granted by items apart: all of it is learned.
    s.m_learnedLevel = static_cast<int16_t>(s.m_level);
    skill = s;
    return true;
}

std::vector<uint8_t> CGameState::BuildSkillListPacket(uint16_t packetId) const {
    const std::list<CSkillInfo>* list = nullptr;
    if (packetId == kPlayerSkillList)
        list = &m_skillLists.playerSkills.m_skills;
    else if (packetId == kHomunSkillList)
        list = &m_skillLists.homunSkills;
    else if (packetId == kMercSkillList)
        list = &m_skillLists.mercSkills;
    else
        return {};

    // A length that wrapped would make the reader take the wrong entries, and
    // a cut list would lose skills without a word: no packet is made.
    if (list->size() > kMaxEntries) {
        tal::Logf("skill list packet 0x%04X not recorded: %zu skills do not fit its length field", packetId,
                  list->size());
        return {};
    }
    tal::ByteWriter w;
    w.U16(packetId);
    w.U16(static_cast<uint16_t>(kHeaderBytes + list->size() * kEntryBytes));
    for (const CSkillInfo& skill : *list) WriteEntry(w, skill);
    return w.Bytes();
}

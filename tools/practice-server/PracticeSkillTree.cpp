/*
 * Keeps the levels and points of a character's skills and decides which raises are granted. The
 * constructor lays down the fixed rows, Restore puts kept levels over them, and Enter then lists
 * the result for the client, so Restore has to come before Enter. Raise checks a request against
 * the rows and the points, changes both together and returns the packets that report it.
 * SkillUpRequest splits one request id between this tree and the guild's skills.
 */
#include "PracticeSkillTree.h"

#include "PracticeClient.h"
#include "PracticeGuildInfo.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/GamePackets.h"
#include "network/SkillPackets.h"

#include <algorithm>

namespace tal::practice {

namespace {

constexpr uint16_t kRaiseRequest = 0x0112;
constexpr uint16_t kFirstGuildSkill = 10000;

}  // namespace

// A row reads id, type, level, top level, SP cost, range, name, needs. Needs chain through other
// rows: PRACTICE_LANCE asks for one level of 61 and two of 8, and getting there from these levels
// takes 8 points (two in 12, two in 60, two in 8, one each in 7 and 61), more than the 6 a new
// tree starts with.
PracticeSkillTree::PracticeSkillTree()
    : rows_{
          // The strike and the ward keep the levels the practice list gives them.
          {5, 1, 3, 10, 8, 1, "PRACTICE_STRIKE", {}},
          {7, 0, 0, 10, 0, 0, "PRACTICE_BREATH", {}},
          {12, 2, 1, 10, 8, 9, "PRACTICE_WARD", {{5, 1}}},
          {8, 1, 0, 5, 12, 9, "PRACTICE_EMBER", {{5, 2}, {7, 1}}},
          {60, 1, 0, 5, 10, 1, "PRACTICE_MARK", {{12, 3}}},
          {61, 4, 0, 5, 15, 0, "PRACTICE_GUARD", {{60, 2}, {7, 1}}},
          {62, 1, 0, 10, 20, 9, "PRACTICE_LANCE", {{61, 1}, {8, 2}}},
      } {}

// An unknown id gives -1, below any level a need can name, so a need for a skill with no row is
// never met.
int PracticeSkillTree::LevelOf(uint16_t skillId) const {
    for (const Row& row : rows_)
        if (row.id == skillId) return row.level;
    return -1;
}

PracticeSkillTree::Levels PracticeSkillTree::KeptLevels() const {
    Levels levels;
    for (const Row& row : rows_) levels.emplace_back(row.id, row.level);
    return levels;
}

// Points are held to 0 to 1000. A row missing from the kept levels stays at the level it has, and
// a kept 12 for a skill with a top of 10 becomes 10. Needs are not checked again here.
void PracticeSkillTree::Restore(int32_t points, const Levels& levels) {
    constexpr int32_t kMostPoints = 1000;
    points_ = std::clamp(points, 0, kMostPoints);
    for (const auto& [id, level] : levels)
        for (Row& row : rows_)
            if (row.id == id) row.level = std::min(level, row.maxLevel);
}

PracticeSkillTree::Packets PracticeSkillTree::Enter() const {
    std::vector<tal::net::ListedSkill> listed;
    for (const Row& row : rows_) {
        tal::net::ListedSkill s;
        s.skillId = row.id;
        s.type = row.type;
        s.level = row.level;
        s.spCost = row.spCost;
        s.range = row.range;
        s.name = row.idName;
        // Tells only that the top level is not reached. Points and needs are left to Raise, which
        // may still refuse a skill marked upgradable.
        s.upgradable = row.level < row.maxLevel ? 1 : 0;
        listed.push_back(s);
    }
    return {tal::net::BuildStatusValue(kSkillPointParam, points_), tal::net::BuildSkillList(listed)};
}

bool PracticeSkillTree::IsOwnRaise(const uint8_t* packet, size_t size) {
    if (size != 4) return false;
    tal::ByteReader r(packet, size);
    const uint16_t id = r.U16();
    const uint16_t skillId = r.U16();
    return r.Ok() && id == kRaiseRequest && skillId < kFirstGuildSkill;
}

std::vector<uint8_t> PracticeSkillTree::Update(const Row& row) const {
    tal::ByteWriter w;
    w.U16(kSkillUpdate);
    w.U16(row.id);
    w.U16(row.level);
    w.U16(row.spCost);
    w.U16(row.range);
    w.U8(row.level < row.maxLevel ? 1 : 0);
    return w.Bytes();
}

// Tests everything before it changes anything, so a refused raise costs no point and returns no
// packets. Skill 60 needs level 3 of skill 12: with 12 at level 2 it is refused, at level 3 it
// goes up by one and points fall from 6 to 5.
PracticeSkillTree::Packets PracticeSkillTree::Raise(const uint8_t* packet, size_t size) {
    if (!IsOwnRaise(packet, size) || points_ <= 0) return {};
    tal::ByteReader r(packet, size);
    r.U16();
    const uint16_t skillId = r.U16();
    auto row = std::find_if(rows_.begin(), rows_.end(), [skillId](const Row& s) { return s.id == skillId; });
    if (row == rows_.end() || row->level >= row->maxLevel) return {};
    for (const Need& need : row->needs)
        if (LevelOf(need.id) < need.level) return {};
    ++row->level;
    --points_;
    return {tal::net::BuildStatusValue(kSkillPointParam, points_), Update(*row)};
}

// ---- The skill tree's request of a player on the map ----
namespace {

void SkillUpRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    if (PracticeSkillTree::IsOwnRaise(r.p, static_cast<size_t>(r.n))) {
        for (const std::vector<uint8_t>& out : client.skillTree.Raise(r.p, static_cast<size_t>(r.n)))
            server.Queue(client, out);
        // Returns even when Raise gave nothing, so a refused raise of a player skill is not tried
        // as a guild skill.
        return;
    }
    if (!server.InPracticeGuild(client)) return;
    const std::vector<uint8_t> list = RaiseGuildSkill(r.p, static_cast<size_t>(r.n));
    if (!list.empty()) server.ToGuild(kPracticeGuildId, list);
}

}  // namespace

void AddSkillTreeRequests(RequestTable& table) {
    table.Add(kSkillUpRequest, SkillUpRequest);
}

}  // namespace tal::practice

/*
 * Builds the packets for the practice quests: the list at map entry, its hunting counts, the
 * notice when a hunted monster falls, and the steps of the ferry quest. No quest state is kept
 * here; the caller owns the hunted count and the step, and passes them in by reference where they
 * advance. The hunt keys tie the packets together: a count reaches its entry by the key the list
 * gave it, so the two must stay equal.
 */
#include "PracticeQuests.h"

#include "SampleActors.h"
#include "SampleQuestScripts.h"
#include "foundation/ByteWriter.h"

#include <string>

namespace tal::practice {
namespace {

constexpr uint16_t kQuestList = 0x0AFF;
constexpr uint16_t kQuestProgress = 0x09FA;
constexpr uint16_t kOneQuest = 0x0B0C;
// The older forms: 32-bit hunt keys in the records, two key words in the counts.
constexpr uint16_t kQuestListOld = 0x09F8;
constexpr uint16_t kQuestProgressOld = 0x0AFE;
constexpr uint16_t kOneQuestOld = 0x09F9;
constexpr uint16_t kQuestState = 0x02B7;
constexpr uint16_t kQuestRemoved = 0x02B4;
constexpr uint16_t kTargetCounts = 0x08FE;
constexpr int16_t kMossToHunt = 4;
constexpr int16_t kToadsToHunt = 5;
constexpr int16_t kWaterToHunt = 3;
// Any water monster of level 10 and above.
constexpr uint32_t kWaterSmall = 0x00020010;

// An entry names its prey in one of two ways: by target, with both levels -1, or by flags and a
// minimum level, with target 0.
struct Hunt {
    uint64_t huntId;
    uint32_t flags;
    uint32_t target;
    int16_t minLevel, maxLevel, current, required;
    const char* name;
};

// This key alone makes an entry 48 or 44 bytes long: 8 or 4 for the key, then 4 + 4 + 4 * 2 + 24.
void HuntKey(ByteWriter& w, uint64_t key, bool olderForms) {
    if (olderForms)
        w.I32(static_cast<int32_t>(key));
    else
        w.U64(key);
}

void Quest(ByteWriter& w, uint32_t id, const std::vector<Hunt>& hunts, bool olderForms) {
    w.U32(id);
    w.U8(1);
    w.U32(0);
    w.I32(0);  // no deadline
    // Must equal the number of entries that follow; a quest without hunts writes 0 and its record
    // ends here.
    w.I16(static_cast<int16_t>(hunts.size()));
    for (const Hunt& h : hunts) {
        HuntKey(w, h.huntId, olderForms);
        w.U32(h.flags);
        w.U32(h.target);
        w.I16(h.minLevel);
        w.I16(h.maxLevel);
        w.I16(h.current);
        w.I16(h.required);
        w.FixedString(h.name, 24);
    }
}

// The counts' key: one word in the newer form, two in the older.
void ProgressKey(ByteWriter& w, uint32_t key, bool olderForms) {
    // The widths run opposite to HuntKey's: here the older form has the wider key, so the two
    // helpers can't stand in for each other.
    if (olderForms)
        w.U64(key);
    else
        w.U32(key);
}

// The quest and its count both take the target from here, so they name the same monster.
uint32_t Mossback() { return static_cast<uint32_t>(tal::tools::kSampleMonsters[1].job); }

// The ferry quest with its one slot; the two slots after it stay empty.
std::vector<uint8_t> FerryQuest(bool olderForms) {
    ByteWriter w;
    w.U16(olderForms ? kOneQuestOld : kOneQuest);
    w.U32(tal::tools::kSampleQuestFerry);
    w.U8(1);
    w.U32(0);
    w.I32(0);  // no deadline
    w.I16(1);
    // Three slots are written though the count above says 1, which keeps the packet at one size:
    // 17 + 3 * 48 = 161 bytes, or 17 + 3 * 44 = 149 in the older form.
    for (int slot = 0; slot < 3; ++slot) {
        const bool used = slot == 0;
        HuntKey(w, used ? 3 : 0, olderForms);
        w.U32(0);
        w.U32(used ? Mossback() : 0);
        w.I16(-1);
        w.I16(-1);
        w.I16(used ? kMossToHunt : 0);
        w.FixedString(used ? "Mossback" : "", 24);
    }
    return std::move(w.Bytes());
}

std::vector<uint8_t> FerryMossCount(int16_t hunted) {
    ByteWriter w;
    w.U16(kTargetCounts);
    w.U16(0);
    w.U32(tal::tools::kSampleQuestFerry);
    w.U32(Mossback());
    w.I16(kMossToHunt);
    w.I16(hunted);
    return w.Framed();
}

}  // namespace

bool IsQuestWord(const std::string& line) { return line == "!quest"; }

// Answers for the current step, then moves the caller's step on: 0, 1, 2, then 0 again. The quest
// goes out before its first count, and the full count of 4 before the state is switched off.
std::vector<std::vector<uint8_t>> QuestWordStep(uint8_t& step, bool olderForms) {
    std::vector<std::vector<uint8_t>> packets;
    ByteWriter w;
    switch (step) {
        case 0:
            packets = {FerryQuest(olderForms), FerryMossCount(1)};
            break;
        case 1:
            w.U16(kQuestState);
            w.U32(tal::tools::kSampleQuestFerry);
            w.U8(0);
            packets = {FerryMossCount(kMossToHunt), std::move(w.Bytes())};
            break;
        default:
            w.U16(kQuestRemoved);
            w.U32(tal::tools::kSampleQuestFerry);
            packets = {std::move(w.Bytes())};
            break;
    }
    step = static_cast<uint8_t>((step + 1) % 3);
    return packets;
}

std::vector<uint8_t> BuildQuestList(bool olderForms) {
    ByteWriter w;
    w.U16(olderForms ? kQuestListOld : kQuestList);
    w.U16(0);
    // The number of Quest records written below; a quest added or dropped must change it too.
    w.I32(2);
    const uint32_t hop = static_cast<uint32_t>(tal::tools::kSampleMonsters[0].job);
    Quest(w, tal::tools::kSampleQuestMarsh,
          {{1, 0, hop, -1, -1, 0, kToadsToHunt, "Bramblehop"}, {2, kWaterSmall, 0, 10, 0, 0, kWaterToHunt, ""}},
          olderForms);
    Quest(w, tal::tools::kSampleQuestLanterns, {}, olderForms);
    return w.Framed();
}

// A record is 4 + 4 + 2 + 2 = 12 bytes, or 16 with the older key. The keys 1 and 2 are those
// BuildQuestList gives the marsh quest's entries.
std::vector<uint8_t> BuildQuestProgress(int16_t hunted, bool olderForms) {
    ByteWriter w;
    w.U16(olderForms ? kQuestProgressOld : kQuestProgress);
    w.U16(0);
    w.U16(2);  // the records, which the client counts from the length
    w.U32(tal::tools::kSampleQuestMarsh);
    ProgressKey(w, 1, olderForms);
    w.I16(kToadsToHunt);
    w.I16(hunted);
    // The condition entry: the client names it by its flags and levels.
    w.U32(tal::tools::kSampleQuestMarsh);
    ProgressKey(w, 2, olderForms);
    w.I16(kWaterToHunt);
    w.I16(0);
    return w.Framed();
}

std::vector<std::vector<uint8_t>> HuntOnFall(int16_t& hunted, int32_t monsterClass) {
    // Stopping at the required count keeps hunted from passing it: the fall that takes 4 to 5 is
    // the last to give a notice, and later ones return no packet.
    if (monsterClass != tal::tools::kSampleMonsters[0].job || hunted >= kToadsToHunt) return {};
    ++hunted;
    ByteWriter w;
    w.U16(kQuestProgress);
    w.U16(0);
    w.U16(1);
    w.U32(tal::tools::kSampleQuestMarsh);
    w.U32(1);  // the hopper entry
    w.I16(kToadsToHunt);
    w.I16(hunted);
    return {w.Framed()};
}

}  // namespace tal::practice

// Feeds each input to the quest handlers through the handler table with the
// quest manager present, so that the new-quest, state, removal and count
// packets reach its records. The first byte picks the packet id, the rest is
// the packet after its id, handed over from a buffer of exactly its length so
// that a read past its end is caught. The manager keeps what earlier inputs
// left, so counts and removals meet quests that a list or a new quest made.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "contents/quest/CRenewQuestMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

struct QuestFuzzId {
    uint16_t id;
    bool withLength;
};

constexpr QuestFuzzId kQuestFuzzIds[] = {{0x09F8, true},  {0x0AFF, true},  {0x09F9, false},
                                         {0x0B0C, false}, {0x02B7, false}, {0x02B4, false},
                                         {0x08FE, true},  {0x09FA, true},  {0x0AFE, true}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        CRenewQuestMgr::CreateInstance();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    CRenewQuestMgr& quests = *CRenewQuestMgr::GetInstance();
    // A bounded table: a long run of inputs cannot grow it without end.
    if (quests.Ongoing().size() > 256) quests.ClearOngoingQuests();
    const QuestFuzzId& pick = kQuestFuzzIds[data[0] % std::size(kQuestFuzzIds)];
    fixture->Feed(pick.id, pick.withLength, data + 1, size - 1);
    for (const auto& [id, quest] : quests.Ongoing())
        if (quest.huntCount < 0 || quest.huntCount > static_cast<int>(OngoingQuestInfo::kHuntSlots)) std::abort();
    return 0;
}

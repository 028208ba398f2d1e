// Feeds each input to the quest manager as a replay's quest blob. A blob it
// takes must write back to the same bytes and read again unchanged.
#include "FuzzQuiet.h"
#include "contents/quest/CRenewQuestMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CRenewQuestMgr* quests = [] {
        tal::fuzz::Quiet();
        CRenewQuestMgr::CreateInstance();
        return CRenewQuestMgr::GetInstance();
    }();
    quests->ClearOngoingQuests();
    // From a buffer of exactly the input's length, so a read past it is caught.
    const std::vector<uint8_t> blob(data, data + size);
    if (!quests->ReadReplayQuestList(blob)) {
        if (!quests->Ongoing().empty()) std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = quests->WriteReplayQuestList();
    if (written.size() != quests->GetReplayQuestListSize()) std::abort();
    quests->ClearOngoingQuests();
    if (!quests->ReadReplayQuestList(written) || quests->WriteReplayQuestList() != written) std::abort();
    return 0;
}

/*
 * Fetches one page of the recruitment board, either unfiltered or narrowed by a filter. The mode
 * decides which fields Run sends, and the URL given to Init must suit that mode, as Run does not
 * check it. Both modes finish in OnPartyList.
 */
#include "contents/adventureragency/CLoadPartyListAsyncWork.h"

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "contents/adventureragency/PartyWorkFields.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

namespace {
constexpr const char* kLoadPartyListFile = "contents\\partyboard\\cloadpartylistasyncwork";
// Must equal the mode RequestSearch passes; any other value sends no filter at all.
constexpr int32_t kSearchMode = 1;
}  // namespace

CLoadPartyListAsyncWork::CLoadPartyListAsyncWork() { name = tal::asyncwork::kPartyListLoad; }

void CLoadPartyListAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5,
                                   CAdvenPartyInfo a6, int32_t a7, int32_t a8) {
    inputs = {a1, a2, std::move(a3), std::move(a4), std::move(a5), std::move(a6), a7, a8};
    key = tal::asyncwork::TickKey();
    reply.clear();
    result = AsyncWorkResult{__LINE__, kLoadPartyListFile, "unknwon", false};
}

bool CLoadPartyListAsyncWork::Run() {
    using namespace tal::partyboard;
    const auto& [aid, gid, world, url, token, filter, mode, page] = inputs;
    std::vector<tal::web::FormField> fields{Plain("GID", Unsigned(gid)), Plain("AID", Unsigned(aid)),
                                            Text("WorldName", world), Token(token)};
    // The level range is sent even when left at its defaults, 0 and 999; the other criteria only
    // when set. A filter of levels 50 to 99 with Healer set, page 2, adds MinLV=50, MaxLV=99,
    // Healer=1 and then page=2.
    if (mode == kSearchMode) {
        fields.push_back(Plain("MinLV", Signed(filter.MinLV)));
        fields.push_back(Plain("MaxLV", Signed(filter.MaxLV)));
        // The search names only the roles asked for, in its own order.
        if (filter.Tanker) fields.push_back(Plain("Tanker", "1"));
        if (filter.Dealer) fields.push_back(Plain("Dealer", "1"));
        if (filter.Healer) fields.push_back(Plain("Healer", "1"));
        if (filter.Assist) fields.push_back(Plain("Assist", "1"));
        // Type 0 stands for any purpose, so it is left out instead of being sent as a value to
        // match.
        if (filter.Type != 0) fields.push_back(Plain("Type", Signed(filter.Type)));
        if (!filter.Memo.empty()) fields.push_back(Text("Memo", filter.Memo));
    }
    fields.push_back(Plain("page", Signed(page)));
    PostAndKeep(url, fields, kLoadPartyListFile, __LINE__, "success", nullptr, reply, result);
    return false;
}

void CLoadPartyListAsyncWork::Complete() {
    if (CAdventurerAgencyMgr* mgr = CAdventurerAgencyMgr::GetInstance()) mgr->OnPartyList(result, reply);
}

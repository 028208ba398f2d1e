// Feeds each input to the party windows' packets (member HP, a member's
// leaving, the new leader) through the handler table with a party of three,
// the party list open and two members pinned. The first byte picks the
// packet, the rest is the packet after its id, from a buffer of exactly its
// length so that a read past its end is caught.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr uint16_t kPartyWindowFuzzIds[] = {0x080E, 0x0105, 0x07FC};

void FillParty() {
    CGameState& state = GetGameState();
    state.m_identity.accountId = 2001;
    state.m_partyLists.party.clear();
    state.ClearKeyValues();
    for (uint32_t aid : {2001u, 3003u, 3004u}) {
        PartyMemberInfo m;
        m.valid = 1;
        m.accountId = aid;
        m.name = aid == 2001 ? "Mirelda" : aid == 3003 ? "Oruna" : "Tessaly";
        m.role = aid == 2001 ? 0 : 1;
        state.m_partyLists.party.push_back(m);
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.RemoveAllIconWindows();
    UIMiniPartyWnd::CreateForMember(0, state.GetPartyMemberAt(0));
    UIMiniPartyWnd::CreateForMember(1, state.GetPartyMemberAt(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterPartyWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    FillParty();
    windows.MakeWindow(34);
    const uint16_t id = kPartyWindowFuzzIds[data[0] % std::size(kPartyWindowFuzzIds)];
    fixture->Feed(id, false, data + 1, size - 1);
    windows.DeleteWindow(34);
    windows.RemoveAllIconWindows();
    windows.DeleteRemovedWindows();
    return 0;
}

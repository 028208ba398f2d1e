// The party requests of the setting and invitation windows: forming a party
// under a name, its item options, the leader's option change and inviting a
// character by name.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

// Acts on the party messages by number. HandlePartyRequest either stops with a chat line, a box or
// a window change, or builds one packet in a ByteWriter and sends it. Forming a party takes two
// steps: 58 or 285 stores the name in m_effectWindowWords.partyName, and a later 168 sends that
// stored name with two option bytes. A true result means the message was taken, even when nothing
// was sent; false means the number is not handled here.
constexpr uint16_t kPartyFormRequest = 0x01E8;
constexpr uint16_t kPartyOptionRequest = 0x07D7;
constexpr uint16_t kPartyInviteRequest = 0x02C4;
constexpr size_t kPartyRequestNameBytes = 24;
constexpr int kPartySettingWnd = 53;
constexpr int kPartyFormWnd = 207;
constexpr int kNoPartyMapMsg = 1387;
constexpr int kHashInNameMsg = 2839;
constexpr int kNameTooLongMsg = 531;
constexpr int kInvitedMsg = 2059;
constexpr uint32_t kNoPartyMapColour = 0x6E96FF;
constexpr uint32_t kInvitedColour = 0xFFFF00;
constexpr const char* kPartyBoxCaption = kMessageBoxCaption;  // the question boxes' caption

// Message arguments carry text pointers as integers. A null pointer stays null, so callers test it
// before making a string from it.
const char* TextArg(int64_t a) { return reinterpret_cast<const char*>(static_cast<intptr_t>(a)); }

void PartyChatLine(const std::string& text, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, text, colour); }

void PartyBox(int message) { UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 1, 0, 0, kPartyBoxCaption); }

}  // namespace

bool CGameMode::HandlePartyRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t, int64_t& answer) {
    answer = 0;
    CGameState& state = GetGameState();
    tal::ByteWriter w;
    switch (message) {
        case 58:
        case 285: {
            const std::string name = TextArg(a) ? TextArg(a) : "";
            // This test comes before the others, so 58 and 285 both get the chat line on such a
            // map, even for a player who already has a party.
            if (state.m_partyLists.partyForbidden) {
                PartyChatLine(MsgStr(kNoPartyMapMsg), kNoPartyMapColour);
                return true;
            }
            if (state.GetPartyMemberCount() != 0) return true;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            // Message 285 stores the name as given, ahead of the '#' and length tests; the cut in
            // case 168 makes it fit the packet field.
            if (message == 285) {
                windows.DeleteWindow(kPartyFormWnd);
                state.m_effectWindowWords.partyName = name;
                return true;
            }
            if (name.find('#') != std::string::npos) {
                PartyBox(kHashInNameMsg);
                return true;
            }
            // The size counts bytes: 23 pass, while 24 would leave no room for the terminator.
            if (name.size() >= kPartyRequestNameBytes) {
                PartyBox(kNameTooLongMsg);
                return true;
            }
            state.m_effectWindowWords.partyName = name;
            windows.DeleteWindow(kPartySettingWnd);
            windows.MakeWindow(kPartySettingWnd);
            return true;
        }
        case 59: {
            const std::string name = TextArg(a) ? TextArg(a) : "";
            if (name.size() >= kPartyRequestNameBytes) {
                PartyBox(kNameTooLongMsg);
                return true;
            }
            w.U16(kPartyInviteRequest);
            w.FixedString(name, kPartyRequestNameBytes);
            // Sent here so that the chat line can follow. Leaving with a break instead of the
            // return would send the same bytes a second time below.
            connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
            if (state.m_effectWindowWords.partyWord) PartyChatLine(name + MsgStr(kInvitedMsg), kInvitedColour);
            return true;
        }
        case 168:
            w.U16(kPartyFormRequest);
            // A server-given name may fill all 24 bytes; the request keeps its terminator.
            w.FixedString(state.m_effectWindowWords.partyName.substr(0, kPartyRequestNameBytes - 1), kPartyRequestNameBytes);
            w.U8(static_cast<uint8_t>(b));
            w.U8(static_cast<uint8_t>(c));
            break;
        case 259:
            // Fields of 2, 4, 1 and 1 bytes, 8 in all; b and c keep only their low byte.
            w.U16(kPartyOptionRequest);
            w.U32(static_cast<uint32_t>(a));
            w.U8(static_cast<uint8_t>(b));
            w.U8(static_cast<uint8_t>(c));
            break;
        default:
            return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}

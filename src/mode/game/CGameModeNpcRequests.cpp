// The requests of NPC dialogs and the warp choice, and talking to an NPC.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "ui/framework/TextStep.h"

#include <algorithm>
#include <string>

namespace {

// Each dialog message becomes one packet in a shared writer, and the send after the switch puts it
// on the connection. A case that breaks reaches that send, one that returns true drops the request
// quietly, and an unknown message returns false for another handler. Talking to an NPC builds its
// packet separately but leaves through the same SendNpcPacket.
constexpr uint16_t kNpcReqTalkRequest = 0x0090;
constexpr uint16_t kNpcReqMenuRequest = 0x00B8;
constexpr uint16_t kNpcReqNextRequest = 0x00B9;
constexpr uint16_t kNpcReqNumberRequest = 0x0143;
constexpr uint16_t kNpcReqTextRequest = 0x01D5;
constexpr uint16_t kNpcReqCloseRequest = 0x0146;
constexpr uint16_t kNpcReqWarpRequest = 0x011B;
constexpr uint8_t kNpcReqTalkKind = 1;
constexpr size_t kNpcReqMaxTextBytes = 361;
constexpr size_t kNpcReqWarpNameBytes = 16;

// Some message arguments carry a C string's address as an integer. A zero comes back as null,
// which callers must test, and the string must outlive the call.
const char* NpcRequestText(int64_t pointer) { return reinterpret_cast<const char*>(static_cast<intptr_t>(pointer)); }

}  // namespace

// False as well while there is no world, so the requests that depend on it are dropped then.
bool CGameMode::IsNpcInWorld(uint32_t npcId) const { return world && world->GetActorByAID(npcId); }

void CGameMode::SendNpcPacket(const std::vector<uint8_t>& packet) {
    connection_.Send(static_cast<int>(packet.size()), packet.data());
}

void CGameMode::TalkToNpc(uint32_t npcId) {
    tal::ByteWriter w;
    w.U16(kNpcReqTalkRequest);
    w.U32(npcId);
    w.U8(kNpcReqTalkKind);
    SendNpcPacket(w.Bytes());
}

bool CGameMode::HandleNpcRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer) {
    (void)c, (void)d;
    answer = 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    tal::ByteWriter w;
    switch (message) {
        case 22:
            w.U16(kNpcReqNextRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 23:
            w.U16(kNpcReqMenuRequest);
            // The arguments are swapped against the other cases: the NPC id is in b and the choice
            // in a. Only the low byte of the choice is kept, so 255 goes out as 0xFF.
            w.U32(static_cast<uint32_t>(b));
            w.U8(static_cast<uint8_t>(a));
            break;
        case 89:
            // The windows close and the flag clears whether or not the NPC is still in the world;
            // the id is not checked here.
            windows.DeleteWindow(16);
            windows.DeleteWindow(17);
            interactionFlag = 0;
            w.U16(kNpcReqCloseRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 99:
            if (!IsNpcInWorld(static_cast<uint32_t>(a))) return true;
            w.U16(kNpcReqNumberRequest);
            w.U32(static_cast<uint32_t>(a));
            // Narrowed as a signed number first, so -1 goes out as 0xFFFFFFFF.
            w.U32(static_cast<uint32_t>(static_cast<int32_t>(b)));
            break;
        case 164: {
            const uint32_t npcId = static_cast<uint32_t>(a);
            // Id 0 skips the world check, so a text tied to no NPC can still be sent.
            if (npcId != 0 && !IsNpcInWorld(npcId)) return true;
            const char* linked = NpcRequestText(c);
            const char* plain = NpcRequestText(b);
            // Only null makes the choice fall through: an empty linked text still wins over the
            // plain one.
            std::string text = linked ? linked : plain ? plain : "";
            const CTagMgr* tags = CTagMgr::GetInstance();
            // Tested on the whole text, before the cut below could split a link.
            if (tags && tags->HasForeignItemLink(text)) return true;
            text = tal::CutToBytes(text, kNpcReqMaxTextBytes);
            w.U16(kNpcReqTextRequest);
            // The length covers the header too: 2 bytes of command, 2 of length and 4 of id. A
            // 10-byte text gives 18.
            w.U16(static_cast<uint16_t>(text.size() + 8));
            w.U32(npcId);
            w.Raw(text);
            break;
        }
        case 74: {
            const char* name = NpcRequestText(a);
            w.U16(kNpcReqWarpRequest);
            w.U16(static_cast<uint16_t>(b));
            w.FixedString(name ? name : "", kNpcReqWarpNameBytes);
            break;
        }
        default:
            return false;
    }
    SendNpcPacket(w.Bytes());
    return true;
}

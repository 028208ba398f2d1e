// The requests of NPC dialogs and the warp choice, and talking to an NPC.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kNpcTalkRequest = 0x0090;
constexpr uint16_t kNpcMenuRequest = 0x00B8;
constexpr uint16_t kNpcNextRequest = 0x00B9;
constexpr uint16_t kNpcNumberRequest = 0x0143;
constexpr uint16_t kNpcTextRequest = 0x01D5;
constexpr uint16_t kNpcCloseRequest = 0x0146;
constexpr uint16_t kNpcWarpRequest = 0x011B;
constexpr uint8_t kNpcTalkKind = 1;
constexpr size_t kNpcMaxTextBytes = 361;
constexpr size_t kNpcWarpNameBytes = 16;
// The NPC and shop windows that message 40 closes.
constexpr int kNpcAndShopWindows[] = {16, 17, 25, 22, 23, 24, 43, 44, 12, 50, 177, 178, 179, 254, 255, 256, 334, 335,
                                      341, 342};

const char* NpcRequestText(int64_t pointer) { return reinterpret_cast<const char*>(static_cast<intptr_t>(pointer)); }

}  // namespace

bool CGameMode::IsNpcInWorld(uint32_t npcId) const { return world && world->GetActorByAID(npcId); }

void CGameMode::SendNpcPacket(const std::vector<uint8_t>& packet) {
    connection_.Send(static_cast<int>(packet.size()), packet.data());
}

void CGameMode::TalkToNpc(uint32_t npcId) {
    tal::ByteWriter w;
    w.U16(kNpcTalkRequest);
    w.U32(npcId);
    w.U8(kNpcTalkKind);
    SendNpcPacket(w.Bytes());
}

bool CGameMode::HandleNpcRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d, int64_t& answer) {
    (void)c, (void)d;
    answer = 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    tal::ByteWriter w;
    switch (message) {
        case 22:
            w.U16(kNpcNextRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 23:
            w.U16(kNpcMenuRequest);
            w.U32(static_cast<uint32_t>(b));
            w.U8(static_cast<uint8_t>(a));
            break;
        case 40:
            for (int id : kNpcAndShopWindows) windows.DeleteWindow(id);
            interactionFlag = 0;
            return true;
        case 89:
            windows.DeleteWindow(16);
            windows.DeleteWindow(17);
            interactionFlag = 0;
            w.U16(kNpcCloseRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 99:
            if (!IsNpcInWorld(static_cast<uint32_t>(a))) return true;
            w.U16(kNpcNumberRequest);
            w.U32(static_cast<uint32_t>(a));
            w.U32(static_cast<uint32_t>(static_cast<int32_t>(b)));
            break;
        case 164: {
            const uint32_t npcId = static_cast<uint32_t>(a);
            if (npcId != 0 && !IsNpcInWorld(npcId)) return true;
            const char* linked = NpcRequestText(c);
            const char* plain = NpcRequestText(b);
            std::string text = linked ? linked : plain ? plain : "";
            const CTagMgr* tags = CTagMgr::GetInstance();
            if (tags && tags->HasForeignItemLink(text)) return true;
            text.resize(std::min(text.size(), kNpcMaxTextBytes));
            w.U16(kNpcTextRequest);
            w.U16(static_cast<uint16_t>(text.size() + 8));
            w.U32(npcId);
            w.Raw(text);
            break;
        }
        case 74: {
            const char* name = NpcRequestText(a);
            w.U16(kNpcWarpRequest);
            w.U16(static_cast<uint16_t>(b));
            w.FixedString(name ? name : "", kNpcWarpNameBytes);
            break;
        }
        default:
            return false;
    }
    SendNpcPacket(w.Bytes());
    return true;
}

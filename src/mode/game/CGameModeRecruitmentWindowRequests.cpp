// The requests of the party recruitment board, its register and apply windows, the party join requests and the clan windows.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"

namespace {

constexpr int kJoinAnswerMsg = 264;
constexpr int kApplyMsg = 265;
constexpr uint16_t kPartyJoinAnswer = 0x0AF8;
constexpr uint16_t kPartyApply = 0x0AE6;

uint32_t ValueAt(int64_t pointer) {
    const auto* value = reinterpret_cast<const uint32_t*>(static_cast<intptr_t>(pointer));
    return value ? *value : 0;
}

}  // namespace

bool CGameMode::HandleRecruitmentWindowRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t,
                                               int64_t& answer) {
    answer = 0;
    tal::ByteWriter w;
    switch (message) {
    case kJoinAnswerMsg:
        w.U16(kPartyJoinAnswer);
        w.U32(static_cast<uint32_t>(a));
        w.U32(ValueAt(c));
        w.U8(b != 0 ? 1 : 0);
        break;
    case kApplyMsg:
        // (account id, character id) by pointer; the packet puts the character id first.
        w.U16(kPartyApply);
        w.U32(ValueAt(b));
        w.U32(ValueAt(a));
        break;
    default: return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}

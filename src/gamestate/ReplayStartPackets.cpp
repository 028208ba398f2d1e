// The packets a replay recording starts with, rebuilt from the game state as
// if the server had just sent them.
#include "gamestate/ReplayStartPackets.h"

#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"

namespace {

constexpr uint16_t kStatusIconPacket = 0x0983;
constexpr uint16_t kStatusIcon = 673;
constexpr int32_t kIconTime = 9999;
constexpr uint16_t kMapPropertyPacket = 470;

}  // namespace

std::vector<uint8_t> CGameState::BuildStatusIconPacket() const {
    tal::ByteWriter w;
    w.U16(kStatusIconPacket);
    w.U16(kStatusIcon);
    w.U32(m_identity.accountId);
    w.U8(1);  // on
    w.I32(kIconTime);  // total time
    w.I32(kIconTime);  // time left
    w.I32(GetNotifiedValue());
    w.Zeros(8);
    return w.Bytes();
}

std::vector<uint8_t> CGameState::BuildMapPropertyPacket(uint16_t value) {
    tal::ByteWriter w;
    w.U16(kMapPropertyPacket);
    w.U16(value);
    return w.Bytes();
}

namespace tal {

std::vector<uint8_t> GameStateStartSource::GetSkillListPacket(int id) const {
    return id >= 0 && id <= 0xFFFF ? state_.BuildSkillListPacket(static_cast<uint16_t>(id)) : std::vector<uint8_t>{};
}

int32_t GameStateStartSource::GetNotifiedValue() const { return state_.GetNotifiedValue(); }

std::vector<uint8_t> GameStateStartSource::MakeReplayStatusPacket() const { return state_.BuildStatusIconPacket(); }

}  // namespace tal

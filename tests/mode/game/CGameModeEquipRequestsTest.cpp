// The equipment window's requests that are not about one item: whether
// others may see the equipment, and getting off a cart or a mount.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketIdSequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace equip_requests_test {

using Bytes = std::vector<uint8_t>;

TEST(CGameModeEquipRequests, PublishAndDismountPackets) {
    CPacketIdSequence::DestroyInstance();
    const struct {
        int message;
        intptr_t a;
        Bytes sent;
        uint8_t published;
    } cases[] = {
        {253, 1, {0xD8, 0x02, 0, 0, 0, 0, 1, 0, 0, 0}, 1},
        {253, 0, {0xD8, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {80, 6, {0x35, 0x0B, 6}, 0},
        {80, 0, {0x35, 0x0B, 0}, 0},
        {80, 7, {}, 0},
        {80, -1, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.a);
        tal::test::QueuedConnection queued;
        CGameMode mode(queued.connection);
        static_cast<CMode&>(mode).SendMsg(c.message, c.a, 0, 0, 0);
        EXPECT_EQ(queued.Sent(), c.sent);
        EXPECT_EQ(GetGameState().m_equipFlags.published, c.published);
    }
    GetGameState().m_equipFlags = {};
}

}  // namespace equip_requests_test

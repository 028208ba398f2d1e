// The requests of storage and its category and search windows: stacks
// between storage and the inventory or the cart, and closing the storage.
// While the guild's storage is open the guild's packet ids go out instead.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"

namespace {

struct StorageRequest {
    int64_t message;
    uint16_t personal;
    uint16_t guild;
};

// (item index, count) moves, then the close.
constexpr StorageRequest kStorageMoves[] = {
    {55, 0x0364, 0x09E1},  // inventory to storage
    {56, 0x0365, 0x09E2},  // storage to inventory
    {78, 0x0128, 0x09E4},  // storage to cart
    {79, 0x0129, 0x09E3},  // cart to storage
};
constexpr StorageRequest kStorageClose = {57, 0x0193, 0x09BE};

}  // namespace

bool CGameMode::HandleStorageWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t,
                                           int64_t& answer) {
    answer = 0;
    const bool guild = GetGameState().m_storageFlags.guildStorageMode != 0;
    tal::ByteWriter w;
    if (message == kStorageClose.message) {
        w.U16(guild ? kStorageClose.guild : kStorageClose.personal);
    } else {
        const StorageRequest* move = nullptr;
        for (const StorageRequest& r : kStorageMoves)
            if (r.message == message) move = &r;
        if (!move) return false;
        w.U16(guild ? move->guild : move->personal);
        w.U16(static_cast<uint16_t>(a));
        w.U32(static_cast<uint32_t>(b));
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}

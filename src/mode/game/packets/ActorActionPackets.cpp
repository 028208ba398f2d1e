// An actor's action on another (0x008A): the source plays it and queues the
// target's hits, whose numbers show at the moment of the blow.
#include "actor/ActorRecords.h"
#include "actor/CGameActor.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/GamePackets.h"
#include "world/CWorld.h"

namespace tal::packets {
namespace {

constexpr int kActionMsg = 11;

bool OnActorAction(CGameMode& mode, const uint8_t* packet, int length, int) {
    tal::net::ActorAction a;
    if (!tal::net::ReadActorAction(packet, length, a)) return false;
    CGameActor* source = mode.world ? mode.world->GetGameActorByAID(a.sourceId) : nullptr;
    if (!source) return true;
    ActionRecord record;
    auto& w = record.words;
    w[0] = static_cast<int32_t>(a.serverTick);
    w[1] = a.damage;
    w[2] = a.secondDamage;
    w[3] = a.type;
    w[4] = static_cast<int32_t>(a.targetId);
    w[6] = a.hitCount;
    // The notice names no cell: the target flinches where it stands.
    w[7] = w[8] = -1;
    w[9] = a.attackMotionMs;
    w[10] = a.hurtMotionMs;
    source->SendMsg(nullptr, kActionMsg, reinterpret_cast<intptr_t>(&record));
    return true;
}

}  // namespace

void AddActorActionHandlers(PacketTable& table) { table.Add(tal::net::kActorAction, OnActorAction); }

}  // namespace tal::packets

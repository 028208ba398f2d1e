// The game state's reach into the current map: the world's actors, its
// player and its flags, the effects launched on them, and the guild
// manager's emblem versions.
#include "mode/game/GameModeHosts.h"

#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "mode/game/CGameMode.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"

namespace tal {
namespace {

constexpr int kPartyMarkEffect = 160;
constexpr int kStatusRowEffect = 164;
// Actor messages: an attached effect ends; the mount look is on or off.
constexpr int kEndEffectMessage = 109;
constexpr int kMountOnMessage = 105;
constexpr int kMountOffMessage = 106;
// Effect messages: the point to play at; the ammunition display changed.
constexpr int kEffectPointMessage = 14;
constexpr int kEffectRefreshMessage = 44;

// Null while no game mode is current or the mode has no world. The methods below ask again on each
// call and keep no pointer, since the mode and its world can be replaced between two calls.
CWorld* GameModeWorld() {
    CGameMode* mode = GetGameMode();
    return mode ? mode->world : nullptr;
}

// Null without a world, and also when the world gives no player, so callers need only this one
// test.
CPlayer* CurrentPlayer() {
    CWorld* world = GameModeWorld();
    return world ? world->GetPlayer() : nullptr;
}

}  // namespace

// 0 stands for "no player", so callers must not take it for an actor's id.
uint32_t GameModeStateHost::GetPlayerActorId() {
    CPlayer* player = CurrentPlayer();
    return player ? player->gid : 0;
}

// Looks the actor up by account id in the current world. The null for a missing world or actor is
// what the party mark and second id methods below test.
CGameActor* GameModeStateHost::GetActorByAID(uint32_t accountId) {
    CWorld* world = GameModeWorld();
    return world ? world->GetActorByAID(accountId) : nullptr;
}

// Only 0 to 3 index the flags: 4 or -1 answers 0 instead of reading outside the array. A 0 can
// therefore mean a clear flag, a bad index or no world.
int32_t GameModeStateHost::GetMapKindFlag(int which) {
    CWorld* world = GameModeWorld();
    return world && which >= 0 && which < 4 ? world->mapKindFlags[which] : 0;
}

// The second id is the character id a player character keeps; other actors
// keep none.
bool GameModeStateHost::FindActorSecondId(uint32_t actorId, uint32_t& secondId) {
    // False leaves secondId untouched. An actor that is found but is not a CPc answers true with
    // 0, so a true result alone does not promise a usable id.
    CGameActor* actor = GetActorByAID(actorId);
    if (!actor) return false;
    const auto* character = dynamic_cast<const CPc*>(actor);
    secondId = character ? character->characterId : 0;
    return true;
}

// -1 marks a null actor here and in the two readers below, which keeps it apart from a real 0.
int32_t GameModeStateHost::GetActorJob(const CGameActor* actor) { return actor ? actor->job : -1; }

int GameModeStateHost::GetActorKind(const CGameActor* actor) { return actor ? actor->objectType : -1; }

int GameModeStateHost::GetActorBaseLevel(const CGameActor* actor) { return actor ? actor->level : -1; }

// The actor is found by character id, not by the account id GetActorByAID takes, and the guild id
// is stored as its emblem id. An actor that is not on this map is skipped.
void GameModeStateHost::SetActorGuildId(int32_t characterId, int32_t guildId) {
    CWorld* world = GameModeWorld();
    if (CGameActor* actor = world ? world->GetActorByCharID(static_cast<uint32_t>(characterId)) : nullptr)
        actor->SetEmblemId(guildId);
}

void GameModeStateHost::SetPlayerActorGuildId(int32_t guildId) {
    if (CPlayer* player = CurrentPlayer()) player->SetEmblemId(guildId);
}

void GameModeStateHost::LaunchPartyMark(uint32_t accountId) {
    CGameActor* member = GetActorByAID(accountId);
    // Asking HasEffect first makes repeated calls harmless: a member who already carries the mark
    // does not get a second one.
    if (member && !member->HasEffect(kPartyMarkEffect)) member->LaunchEffect(kPartyMarkEffect);
}

void GameModeStateHost::DropPartyMark(uint32_t accountId) {
    CGameActor* member = GetActorByAID(accountId);
    // The mark is ended by a message that carries the effect's number, the same way
    // EndPlayerEffect does it, and only when the member has it.
    if (member && member->HasEffect(kPartyMarkEffect)) member->SendMsg(nullptr, kEndEffectMessage, kPartyMarkEffect);
}

void GameModeStateHost::LaunchPlayerEffect(int effectId) {
    CPlayer* player = CurrentPlayer();
    if (!player) return;
    // The status icon row is kept, one at a time.
    if (effectId == kStatusRowEffect)
        player->LaunchEffect164();
    else
        player->LaunchEffect(effectId);
}

void GameModeStateHost::EndPlayerEffect(int effectId) {
    if (CPlayer* player = CurrentPlayer()) player->SendMsg(nullptr, kEndEffectMessage, effectId);
}

void GameModeStateHost::ApplyPlayerMount(int32_t value) {
    CPlayer* player = CurrentPlayer();
    if (!player) return;
    // The variant is set before the message goes out, so whatever the message starts already finds
    // the new value. A value of 3 stores 3 and sends 105; 0 stores 0 and sends 106. A negative
    // value counts as mounted too.
    player->SetMountVariant(value);
    player->SendMsg(nullptr, value != 0 ? kMountOnMessage : kMountOffMessage);
}

// The player's display object is the status effect it keeps.
void GameModeStateHost::NotifyAmmunitionDisplay() {
    CWorld* world = GameModeWorld();
    CPlayer* player = CurrentPlayer();
    // The world needs no test of its own: a non-null player can only have come from a non-null
    // world. The effect is kept as a serial and looked up again here, and nothing is sent if the
    // lookup finds no object.
    if (CGameObject* display = player ? world->FindBySerial(player->keptEffect) : nullptr)
        display->SendMsg(nullptr, kEffectRefreshMessage, 1);
}

bool GameModeStateHost::IsEffectObjectId(int effectId) { return GetEffectHost().IsRegistered(effectId); }

// The source is required, as its id and position start the effect. The target is optional and goes
// as id 0 when there is none.
void GameModeStateHost::LaunchEffectObject(int effectId, CGameActor* source, CGameActor* target) {
    if (!source) return;
    GetEffectHost().LaunchEffect(source->gid, effectId, source->pos, target ? target->gid : 0, -1, false);
}

CGameObject* GameModeStateHost::LaunchActorEffect(CGameActor* actor, int effectId) {
    return actor ? actor->LaunchEffect(effectId) : nullptr;
}

void GameModeStateHost::MoveEffectToActor(CGameObject* effect, CGameActor* target) {
    // The argument is the address of the target's own position, not a copy, so it is good only as
    // long as the target lives.
    if (effect && target) effect->SendMsg(nullptr, kEffectPointMessage, reinterpret_cast<intptr_t>(target->pos));
}

void GameModeStateHost::SetEmblemVersion(int32_t guildId, int32_t version) {
    CGuildMgr::GetInstance().SetEmblemVersion(guildId, version);
}

int32_t GameModeStateHost::GetEmblemVersion(int32_t guildId) { return CGuildMgr::GetInstance().GetEmblemVersion(guildId); }

void GameModeStateHost::ClearGuildsAtLogin() {
    // Both managers are reached through the pointer accessor, so each is skipped on its own when
    // it gives null.
    if (CGuildMgr* guilds = CGuildMgr::GetInstancePtr()) guilds->ClearGuilds();
    if (CEmblemDataMgr* service = CEmblemDataMgr::GetInstancePtr()) service->GetUrl();
}

}  // namespace tal

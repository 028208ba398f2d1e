// Actors coming into sight: the appearing, standing and moving notices in
// their three versions, and the basic pair of the practice server's world.
#include "actor/ActorRecords.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ActorAppearancePackets.h"
#include "mode/game/packets/PacketTable.h"
#include "network/AppearancePackets.h"
#include "network/CReplayMgr.h"
#include "script/CChampionMonsterMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "world/CWorld.h"

#include <algorithm>

namespace tal::packets {
namespace {

using tal::net::AppearForm;
using tal::net::Appearance;

// Brings actors into sight, or refreshes those already there, from the appearing, standing and
// moving notices. The handler reads the packet and passes it with its version and form to
// CGameMode::OnActorAppearance, which packs it into a walk record for a moving actor or a stand
// record for the others. A known actor gets that record as a message; an unknown one is made,
// added to the world and then sent it. Level, gauge, emblem and state follow, so they always meet
// an actor that has its record. The version decides which fields and message numbers are used,
// with 0 as the basic pair.
CGameMode::AppearActorMaker g_appearActorMaker = nullptr;

// The champion effects play on the actor as its own.
class AppearChampionActor : public tal::ChampionActor {
public:
    // Holds only a reference, so the adapter must not outlive the actor; AppearLaunchChampion
    // keeps it just for the length of one call.
    explicit AppearChampionActor(CGameActor& actor) : actor_(actor) {}
    void GetPosition(float out[3]) const override { std::copy(actor_.pos, actor_.pos + 3, out); }
    // The position passed in is ignored, because the effect is started on the actor itself.
    void LaunchOwnEffect(int32_t effectId, const float*) override { actor_.LaunchEffect(effectId); }

private:
    CGameActor& actor_;
};

void AppearLaunchChampion(CGameActor& actor, int job, uint32_t gid) {
    const CChampionMonsterMgr* champions = CChampionMonsterMgr::GetInstance();
    if (!champions || !champions->HasEntry(job)) return;
    AppearChampionActor adapter(actor);
    champions->LaunchEffects(job, adapter, static_cast<int32_t>(gid));
}

// The word positions are a contract with the actors that receive messages 5, 6, 122 and 123. They
// differ from the stand record's: the speed is word 10 here and word 6 there.
WalkRecord AppearMoveRecord(const Appearance& a, int version) {
    WalkRecord record;
    auto& w = record.words;
    w[0] = static_cast<int32_t>(a.gid);
    w[1] = a.job;
    w[2] = SexFromJob(a.job, a.sex);
    w[3] = static_cast<int32_t>(a.moveStartTime);
    w[4] = a.move.fromX;
    w[5] = a.move.fromY;
    w[6] = a.move.subX;
    w[7] = a.move.subY;
    w[8] = a.move.toX;
    w[9] = a.move.toY;
    w[10] = a.speed;
    w[11] = a.lookWord1;
    w[12] = static_cast<int32_t>(a.lookValue2);
    w[13] = static_cast<int32_t>(a.lookValue3);
    w[14] = a.lookWord4;
    w[15] = a.stateWord1;
    w[16] = a.stateWord2;
    w[17] = static_cast<int32_t>(a.stateWord3);
    w[18] = a.lookByte1;
    // Fills words 20 to 24, just below the guild id in word 25; word 19 is not written here.
    std::copy(a.lookWords5to9.begin(), a.lookWords5to9.end(), w.begin() + 20);
    w[25] = static_cast<int32_t>(a.guildId);
    w[26] = a.emblemVersion;
    w[27] = a.lookWord11;
    w[28] = static_cast<int32_t>(a.option);
    w[29] = a.lookWord10;
    // Older versions put 0 here and in the next word in place of a field that belongs to a newer
    // one.
    w[30] = version >= 2 ? static_cast<int32_t>(a.charId) : 0;
    w[31] = version >= 3 ? a.version3Value : 0;
    return record;
}

// Non-player actors lose the packet's sex, except player-job actors of the
// kinds that newer versions draw as characters.
bool AppearKeepsSex(const Appearance& a, int version, AppearForm form) {
    if (version < 2 || !CGameState::IsPlayerJobId(a.job)) return false;
    const uint8_t t = a.objectType;
    // The kinds depend on the form: type 5 keeps its sex when appearing but not when standing or
    // moving, and type 12 the other way round. Moving shares the standing list.
    return form == AppearForm::kAppearing ? (t == 1 || t == 5 || t == 6) : (t == 1 || t == 6 || t == 12);
}

bool AppearShowsGauge(uint8_t objectType) {
    return objectType == 0 || objectType == 5 || objectType == 8 || objectType == 9 || objectType == 10;
}

bool OnActorAppearancePacket(CGameMode& mode, const uint8_t* packet, int length, int) {
    Appearance actor;
    if (!tal::net::ReadAppearance(packet, length, actor)) return false;
    const tal::net::AppearanceKind* kind = tal::net::FindAppearanceKind(actor.id);
    // The kind is used without a null check, so every id that ReadAppearance accepts must also be
    // known to FindAppearanceKind.
    mode.OnActorAppearance(actor, kind->version, kind->form);
    return true;
}

}  // namespace

StandRecord AppearStandRecord(const tal::net::Appearance& a, int version) {
    StandRecord record;
    auto& w = record.words;
    w[0] = static_cast<int32_t>(a.gid);
    w[1] = a.job;
    w[2] = SexFromJob(a.job, a.sex);
    w[3] = a.x;
    w[4] = a.y;
    w[5] = a.direction;
    w[6] = a.speed;
    w[7] = a.lookByte2;
    w[8] = a.lookByte3;
    w[9] = a.lookWord1;
    w[10] = static_cast<int32_t>(a.lookValue2);
    w[11] = static_cast<int32_t>(a.lookValue3);
    w[12] = a.lookWord4;
    w[13] = a.lookByte4;
    w[14] = a.stateWord1;
    w[15] = a.stateWord2;
    w[16] = static_cast<int32_t>(a.stateWord3);
    w[17] = a.lookByte1;
    // Players get 0 here, while word 25 carries the emblem version for every type.
    w[18] = a.objectType != 0 ? a.emblemVersion : 0;
    std::copy(a.lookWords5to9.begin(), a.lookWords5to9.end(), w.begin() + 19);
    w[24] = static_cast<int32_t>(a.guildId);
    w[25] = a.emblemVersion;
    w[26] = a.lookWord11;
    w[27] = static_cast<int32_t>(a.option);
    w[28] = a.lookWord10;
    w[29] = version >= 2 ? static_cast<int32_t>(a.charId) : 0;
    w[30] = version >= 3 ? a.version3Value : 0;
    return record;
}

int SexFromJob(int job, int sex) {
    // The job overrides the packet: job 4020 gives 1 even if the packet says 0, and job 4021 gives
    // 0 even if it says 1.
    switch (job) {
        case 19: case 4020: case 4042: case 4068: case 4075: case 4104: return 1;
        case 20: case 4021: case 4043: case 4069: case 4076: case 4105: return 0;
        default: return sex;
    }
}

void AddActorAppearanceHandlers(PacketTable& table) {
    // One handler serves all nine ids, since version and form are looked up from the id inside the
    // packet.
    for (uint16_t id : {0x090F, 0x0915, 0x0914, 0x09DC, 0x09DD, 0x09DB, 0x09FE, 0x09FF, 0x09FD})
        table.Add(id, OnActorAppearancePacket);
}

}  // namespace tal::packets

// Replaces the way new actors are made; null brings back the built-in choice between CPc and
// CreateNpcActor.
void CGameMode::SetAppearActorMaker(AppearActorMaker maker) { tal::packets::g_appearActorMaker = maker; }

void CGameMode::OnActorAppearance(const tal::net::Appearance& a, int version, tal::net::AppearForm form) {
    using tal::net::AppearForm;
    if (!world) return;
    CGameState& game = GetGameState();
    // The player is made by the map: a second actor of its id would shadow it.
    if (a.gid == game.m_identity.accountId) return;
    const bool moving = form == AppearForm::kMoving;
    // Applies to replays only. In live play such a notice goes on, and its empty name replaces the
    // stored one.
    if (version >= 2 && moving && g_replayPlaying && a.name.empty()) return;
    // The id's places in the world's index and in the cells the actor will
    // stand on, asked for together: in a crowd each is a miss of its own.
    world->PrefetchActorId(a.gid);
    actorCells.Prefetch(a.gid);
    CGameActor* actor = world->GetActorByAID(a.gid);
    const bool isNew = actor == nullptr;
    // The limit stops new actors only; known ones are still refreshed when the world is full. The
    // flag keeps the log to one line, however many actors are turned away.
    if (isNew && world->actors.size() >= kMaxActors) {
        if (!actorLimitLogged_) tal::Logf("game: more than %zu actors in sight; the others are not shown", kMaxActors);
        actorLimitLogged_ = true;
        return;
    }

    std::string name = a.name;
    // Masked before the name is stored anywhere, so the name dictionary and actorNames both hold
    // the masked form.
    if (a.objectType == 0) CMannerFilter::GetInstance().MaskIfForbidden(name);
    // Characters are known by name beyond sight (guild and party lists), empty names too.
    if (version >= 2 && a.objectType == 0 && a.charId != 0) CPlayerNameDictionary::GetInstance().AddName(a.charId, name);
    // The basic pair always names; the newer moving form names even with an empty name.
    if (version == 0 || (version >= 2 && moving) || !name.empty()) actorNames[a.gid] = name;

    // The basic version's start time is not used to set the server tick.
    if (moving && version >= 1) game.SyncServerTick(a.moveStartTime);
    StandRecord stand;
    WalkRecord walk;
    if (moving)
        walk = tal::packets::AppearMoveRecord(a, version);
    else
        stand = tal::packets::AppearStandRecord(a, version);

    if (!isNew) {
        if (moving) {
            // A marked actor's entry moves straight to the walk's destination, not to the cell it
            // starts from.
            if (actor->listFlag)
                for (auto& marked : markedActorMaps)
                    if (auto it = marked.find(a.gid); it != marked.end()) it->second = {a.move.toX, a.move.toY};
            // The record is a local whose address travels in the message, so the receiver has to
            // copy what it needs before returning. A known actor walks by 5 or 123, a new one by 6
            // or 122.
            actor->SendMsg(nullptr, version == 0 ? 5 : 123, reinterpret_cast<intptr_t>(&walk));
        } else {
            const int message = version >= 1 && a.objectType == 0 ? 124 : 3;
            actor->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(&stand));
        }
    } else {
        if (tal::packets::g_appearActorMaker)
            actor = tal::packets::g_appearActorMaker(a.objectType, a.job);
        else
            actor = a.objectType == 0 ? new CPc : CreateNpcActor(a.job);
        // A maker may decline by returning null. Nothing has been added to the world by then,
        // though the name is already stored.
        if (!actor) return;
        actor->objectType = a.objectType;
        // The actor joins the world before it has its id, which reaches it in word 0 of the record
        // sent below.
        world->AddObject(actor);
        world->AddActor(actor);
        if (a.objectType == 0) {
            if (markedActorMaps[0].count(a.gid) || markedActorMaps[1].count(a.gid)) actor->SetListFlag(1);
        } else if (!tal::packets::AppearKeepsSex(a, version, form)) {
            // This also overrides what SexFromJob chose: a non-player of job 4020 ends with 0
            // unless AppearKeepsSex holds. Only one of the records is in use, and clearing both
            // saves asking which.
            walk.words[2] = 0;
            stand.words[2] = 0;
        }
        if (moving) {
            tal::packets::AppearLaunchChampion(*actor, a.job, a.gid);
            actor->SendMsg(nullptr, version == 0 ? 6 : 122, reinterpret_cast<intptr_t>(&walk));
        } else {
            const bool player = a.objectType == 0 && version >= 1;
            // Tells how the actor arrives: 2 for a player appearing, 1 for any other type
            // appearing, 0 for one that was already standing.
            const int entry = form == AppearForm::kAppearing ? (a.objectType == 0 ? 2 : 1) : 0;
            actor->SendMsg(nullptr, player ? 121 : 4, reinterpret_cast<intptr_t>(&stand), entry);
            // Launched after the stand message, so the adapter reads the position the actor has
            // once it has handled that record.
            tal::packets::AppearLaunchChampion(*actor, a.job, a.gid);
        }
    }

    if (version >= 1) {
        int firstGauge = 0;
        // firstGauge is 1 only in the notice that takes the actor's flag from zero to non-zero.
        // The flag is never cleared here, so later notices send 0.
        if (a.gaugeFlag != 0 && actor->gaugeFlag == 0) {
            actor->gaugeFlag = a.gaugeFlag;
            firstGauge = 1;
        }
        actor->level = a.level;
        actor->displayValue = a.display;
        const bool ownCompanion = (a.objectType == 8 && game.IsOwnHomun(static_cast<int>(a.gid))) ||
                                  (a.objectType == 9 && game.IsOwnMercenary(static_cast<int>(a.gid)));
        if (a.objectType == 7) {
            if (game.IsCompanionId3(static_cast<int>(a.gid))) game.m_pet.accessoryId = a.lookWord4;
            // An actor that already has an emblem keeps its act name.
            if (a.lookWord4 != 0 && actor->GetEmblemId() == 0) actor->SetActName(game.GetPetAccActName(a.lookWord4));
        } else if (ownCompanion) {
            (a.objectType == 8 ? game.m_companions.homunSeen : game.m_companions.mercSeen) = 1;
        } else if (game.GetWorldMapFlag2()) {
            // The job the actor is drawn as decides here, not the packet's job, so the record must
            // have been handled first.
            const int renderJob = actor->GetRenderJob();
            if (CGameState::IsPlayerJobId(renderJob) || CGameState::IsId1285To1287(renderJob))
                MakeEmblemWnd(actor, static_cast<int32_t>(a.guildId), a.emblemVersion);
        }
        if (tal::packets::AppearShowsGauge(a.objectType))
            actor->SendMsg(nullptr, 145, static_cast<int64_t>(a.hp), static_cast<int64_t>(a.maxHp), firstGauge);
        if (a.objectType != 0) {
            if (form == AppearForm::kAppearing || (form == AppearForm::kStanding && version == 1)) {
                // For non-players the first two look words are the halves of a guild id, high half
                // first: 1 and 2 give 65538. The 16-bit casts keep a negative low word from
                // filling the high half with ones.
                const int32_t guild = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(a.lookWords5to9[0])) << 16) |
                                                           static_cast<uint16_t>(a.lookWords5to9[1]));
                if (guild != 0 && actor->GetEmblemId() == 0) actor->SetEmblem(guild, a.emblemVersion);
            } else if (form == AppearForm::kStanding && a.job == 722) {
                // Reached by versions 2 and up only, as a standing notice of version 1 takes the
                // branch above. The emblem id stays and just its version is renewed.
                actor->SetEmblem(actor->GetEmblemId(), a.emblemVersion);
            }
        }
    }
    // A known actor was found by this id above; a new one is found once it took it.
    if (isNew)
        ApplyActorState(a.gid, a.stateWord3, a.level, a.option);
    else
        ApplyActorStateTo(*actor, a.stateWord3, a.level, a.option);
}

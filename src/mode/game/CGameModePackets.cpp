// The packets of the map server that the game mode handles itself: the
// accept, the clock, the own walk, actors appearing, walking, stopping and
// leaving, chat, status values, map change and the way back out.
#include "actor/ActorRecords.h"
#include "actor/C3dGrannyGameActor.h"
#include "actor/CCharacterNpc.h"
#include "actor/CNpc.h"
#include "actor/CPc.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/MapChangeExit.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/AppearancePackets.h"
#include "network/CPacketLengthTable.h"
#include "network/CReplayMgr.h"
#include "network/GamePackets.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "world/CWorld.h"

#include <algorithm>
#include <string_view>

using namespace tal::net;

namespace {

constexpr intptr_t kOwnChatColour = 0x00FF00;
constexpr intptr_t kChatColour = 0xFFFFFF;

MoveRecord ToMoveRecord(uint32_t startTime, const Move& move) {
    MoveRecord record;
    record.words = {static_cast<int32_t>(startTime), move.fromX, move.fromY, move.subX, move.subY, move.toX, move.toY};
    return record;
}

std::string MapWithoutExtension(std::string name) {
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace

void CGameMode::LogUnhandledOnce(uint16_t id) {
    if (std::find(loggedIds_.begin(), loggedIds_.end(), id) != loggedIds_.end()) return;
    loggedIds_.push_back(id);
    tal::Logf("game: packet 0x%04X is not handled yet; skipped", id);
}

void CGameMode::LogShortOnce(uint16_t id, int length) {
    if (std::find(shortLoggedIds_.begin(), shortLoggedIds_.end(), id) != shortLoggedIds_.end()) return;
    shortLoggedIds_.push_back(id);
    tal::Logf("game: packet 0x%04X (%d bytes) is too short for its fields; dropped", id, length);
}

void CGameMode::ChangeMap(const std::string& map, int x, int y) {
    HoldReplayOverMapChange();
    tal::LoginSession& session = tal::GetLoginSession();
    session.mapChange = true;
    session.startX = x;
    session.startY = y;
    session.startDir = 0;
    GetModeMgr().Switch(1, MapWithoutExtension(map).c_str());
    tal::NoteMapChangeExit(this);
    m_isRunning = 0;
}

void CGameMode::ChangeMapServer(const std::string& map, int x, int y, const std::string& address, int port,
                                const std::string& text) {
    static_cast<void>(text);  // the server change of these packets carries none to show
    // A replay has no server to change to: its next map follows as any other.
    if (g_replayPlaying) return ChangeMap(map, x, y);
    HoldReplayOverMapChange();
    tal::LoginSession& session = tal::GetLoginSession();
    // The new server takes the login as the first one did and places the player.
    connection_.Disconnect();
    session.mapServer = {address, port, ""};
    session.mapName = MapWithoutExtension(map);
    session.mapChange = false;
    session.startX = x;
    session.startY = y;
    session.startDir = 0;
    GetModeMgr().Switch(1, session.mapName.c_str());
    tal::NoteMapChangeExit(this);
    m_isRunning = 0;
}

bool CGameMode::DispatchPacket(const uint8_t* packet, int length) {
    if (!packet || length < 2) return false;
    // A box a handler asks for opens after the receive pass, not inside it.
    const UIModalGate::Hold hold;
    const uint16_t id = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
    if (const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(id)) {
        if (!route->handler(*this, packet, length, route->form)) LogShortOnce(id, length);
        return true;
    }
    switch (id) {
        case kMapAccept: {
            MapAccept accept;
            if (!ReadMapAccept(packet, length, accept)) return false;
            if (awaitingAccept_) OnMapAccepted(accept.x, accept.y, accept.direction, accept.serverTick);
            return true;
        }
        case kServerTick: {
            uint32_t tick = 0;
            if (!ReadU32Command(packet, length, kServerTick, tick)) return false;
            GetGameState().SyncServerTick(tick);
            return true;
        }
        case kOwnMove: {
            OwnMove reply;
            if (!ReadOwnMove(packet, length, reply)) return false;
            GetGameState().SyncServerTick(reply.serverTick);
            CPlayer* player = world ? world->GetPlayer() : nullptr;
            if (!player) return true;
            MoveRecord record = ToMoveRecord(reply.serverTick, reply.move);
            player->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&record));
            return true;
        }
        case kActorStand:
        case kActorWalk:
            OnActorAppears(packet, length, id == kActorWalk);
            return true;
        case kActorMove: {
            ActorMove move;
            if (!ReadActorMove(packet, length, move)) return false;
            CGameActor* actor = world ? world->GetActorByAID(move.gid) : nullptr;
            if (!actor) return true;
            MoveRecord record = ToMoveRecord(move.serverTick, move.move);
            actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&record));
            return true;
        }
        case kActorVanish: {
            uint32_t gid = 0;
            uint8_t reason = 0;
            if (!ReadActorVanish(packet, length, gid, reason)) return false;
            actorCells.Erase(gid);
            // The player never leaves its own sight; reason 1 is its death.
            if (world && world->GetPlayer() && gid == GetGameState().m_identity.accountId) {
                if (reason == 1) world->GetPlayer()->SendMsg(nullptr, 12);
                return true;
            }
            if (!world || world->GetPlayer() == world->GetActorByAID(gid)) return true;
            if (reason == 1) {
                // It falls once the blows already on their way have shown.
                if (CGameActor* actor = world->GetActorByAID(gid)) actor->SendMsg(nullptr, 28);
            } else {
                world->RemoveActorByAID(gid);
                actorNames.erase(gid);
            }
            return true;
        }
        case kChatOther:
        case kChatOwn: {
            uint32_t gid = 0;
            const bool ok =
                id == kChatOwn ? ReadChatOwn(packet, length, chatText_) : ReadChatOther(packet, length, gid, chatText_);
            if (!ok) return false;
            CMannerFilter::GetInstance().MaskIfForbidden(chatText_);
            const uint32_t colour = id == kChatOwn ? kOwnChatColour : kChatColour;
            UIWindowMgr::GetInstance().SendMsg(1, chatText_, colour, 0, 0);
            // In a chat room the server sends only the room's talk: the room shows it too.
            if (UIWindowMgr::GetInstance().GetWindow(28)) UIWindowMgr::GetInstance().SendMsg(5, chatText_, colour, 0, 0);
            return true;
        }
        case kRestartAnswer: {
            uint8_t result = 0;
            if (!ReadByteCommand(packet, length, kRestartAnswer, result)) return false;
            // Navigation starts over with the next character; its options stay.
            CNaviMgr::GetInstance().Reset(true);
            CNaviMgr::GetInstance().OnRestart();
            if (result != 1) return true;
            connection_.Disconnect();
            tal::GetLoginSession().returnToCharSelect = true;
            GetModeMgr().Switch(0, "");
            m_isRunning = 0;
            return true;
        }
        case kDisconnectNotice:
            ReturnToLogin("The server closed the connection.");
            return true;
        default:
            // An id the framing knows is skipped whole; any other leaves the
            // stream without a known boundary.
            if (PacketLengthTable().Find(id).first == -1) {
                tal::Logf("game: unknown packet 0x%04X (%d bytes)", id, length);
                return false;
            }
            LogUnhandledOnce(id);
            return true;
    }
}

CGameActor* CGameMode::CreateNpcActor(int job) {
    if (CGameState::IsPlayerJobId(job)) return new CCharacterNpc;
    const char* name = GetGameState().GetJobName(job, -1);
    // The actor's job and sex, which the appear message sets, load the model.
    if (name && std::string_view(name).find(".gr2") != std::string_view::npos) return new C3dGrannyGameActor(name);
    return new CNpc;
}

void CGameMode::OnActorAppears(const uint8_t* packet, int length, bool walking) {
    ActorInfo info;
    if (!(walking ? ReadActorWalk(packet, length, info) : ReadActorStand(packet, length, info))) return;
    // The basic pair's fields in the places of the newer forms' records.
    tal::net::Appearance actor;
    actor.objectType = info.kind;
    actor.gid = info.gid;
    actor.speed = info.speed;
    actor.job = info.job;
    actor.lookWord1 = info.hairStyle;
    actor.lookWords5to9[2] = info.hairColour;
    actor.lookWords5to9[3] = info.clothesColour;
    actor.sex = info.sex;
    actor.lookByte4 = info.state;
    actor.level = info.level;
    actor.name = info.name;
    actor.x = info.x;
    actor.y = info.y;
    actor.direction = info.direction;
    actor.move = info.move;
    actor.moveStartTime = info.moveStartTick;
    OnActorAppearance(actor, 0, walking ? tal::net::AppearForm::kMoving : tal::net::AppearForm::kStanding);
}

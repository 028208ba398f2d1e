// The map's own requests, of no family: the arrival once the map is loaded,
// the clock, walks and attacks (and their end), the restart and the quit.
#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteWriter.h"
#include "network/GamePackets.h"

namespace tal::practice {
namespace {

constexpr uint16_t kPrivateAirshipRequest = 0x0A49;  // the private airship's trip (22 bytes)
constexpr uint16_t kReviveInPlaceRequest = 0x0292;   // 2 bytes
constexpr uint16_t kQuitAnswerId = 0x018B;           // u16 result (4 bytes)

void MapLoaded(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    server.ArriveOnMap(client);
}

void MapKeepAlive(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    return server.Queue(client, tal::net::BuildU32Command(tal::net::kServerTick, server.Now()));
}

void MapRestart(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    uint8_t type = 0;
    if (!tal::net::ReadByteCommand(r.p, r.n, tal::net::kRestartRequest, type)) return;
    if (type == 0) return server.RiseAtSavePoint(client);
    if (type != 1) return;
    server.LeaveMap(client, 2);
    client.stage = Stage::Closing;
    client.keepsSession = true;  // back to the character list with the same ids
    return server.Queue(client, tal::net::BuildByteCommand(tal::net::kRestartAnswer, 1));
}

void MapQuit(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    // The answer (0: granted) goes out before the connection ends.
    tal::ByteWriter answer;
    answer.U16(kQuitAnswerId);
    answer.U16(0);
    server.Queue(client, answer.Bytes());
    server.Flush(client);
    return server.Drop(client, "quit");
}

// Nothing in a practice bag revives in place.
void MapReviveInPlace(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

// An attack on a monster: the swing, its gauge, its fall; it counts for the
// strike achievement, and one that falls for the hunt quest.
void MapAction(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (r.n < 7 || !client.ready || client.dead) return;
    const uint32_t target = static_cast<uint32_t>(r.p[2] | (r.p[3] << 8) | (r.p[4] << 16) | (uint32_t{r.p[5]} << 24));
    server.Attack(client, target, r.p[6]);
}

void MapStopAttack(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    server.StopAttack(client.accountId);
}

void MapMove(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    int x = 0, y = 0;
    tal::net::ReadMoveRequest(r.p, r.n, x, y);
    // Any walkable cell in one step: a practice server trusts its
    // players' walks (no path, distance or speed is checked).
    if (!client.ready || client.dead) return;
    // A walk the map does not allow stops the player where he stands,
    // so a client that sees the ground otherwise goes no further.
    if (!server.Walkable(x, y))
        return server.Queue(client, tal::net::BuildActorStop(client.accountId, client.x, client.y));
    server.StopAttack(client.accountId);  // walking away ends a held attack
    tal::net::OwnMove reply{server.Now(), {client.x, client.y, x, y, 8, 8}};
    server.Queue(client, tal::net::BuildOwnMove(reply));
    server.ToMap(tal::net::BuildActorMove({client.accountId, reply.move, reply.serverTick}), &client);
    client.x = x, client.y = y;
    if (x == PracticeServer::kPortalX && y == PracticeServer::kPortalY) {
        // The gate joins the two practice maps, each way.
        const bool onFirst = client.mapName.empty() || client.mapName == server.Options().mapName;
        client.mapName = onFirst ? tal::tools::kSampleSecondMap : server.Options().mapName;
        server.SendAcross(
            client, PracticeServer::kArrivalX, PracticeServer::kArrivalY,
            tal::net::BuildMapChange({client.mapName + ".gat", PracticeServer::kArrivalX, PracticeServer::kArrivalY}));
    }
}

// Orders of the field that need no answer here (no airship sails from the practice maps).
void MapUnanswered(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

}  // namespace

void AddMapRequests(RequestTable& table) {
    table.Add(tal::net::kMapLoaded, MapLoaded);
    table.Add(tal::net::kGameKeepAlive, MapKeepAlive);
    table.Add(tal::net::kRestartRequest, MapRestart);
    table.Add(tal::net::kQuitRequest, MapQuit);
    table.Add(kReviveInPlaceRequest, MapReviveInPlace);
    table.Add(tal::net::kActionRequest, MapAction);
    table.Add(tal::net::kMoveRequest, MapMove);
    table.Add(tal::net::kStopAttackRequest, MapStopAttack);
    table.Add({tal::net::kDirectionRequest, kPrivateAirshipRequest}, MapUnanswered);
}

}  // namespace tal::practice

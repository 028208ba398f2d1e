// Feeds each input to a game mode on the sample map as received bytes: the
// connection frames it as the receive loop's does, and every packet goes
// through CGameMode::DispatchPacket (the handler table, then the basic
// packets behind it) from a buffer of exactly its length, so that a read
// past its end is caught. The world's logic steps every few packets and
// after the input. The map is loaded once; each input starts without the
// actors, items and ground units the one before left. The mode is the
// program's current one, as in the client: a handler that ran frames inside
// itself would reach the receive loop again, which traps. Each step frees the
// windows closed meanwhile (the input pass of a frame) and answers the
// message boxes the handlers queued, yes and no in turn.
// Seeds: one per id of the handler table, written by tools/packetseeds
// (scripts/fuzz_smoke.sh runs it before the run).
#include "FuzzQuiet.h"
#include "SampleMap.h"
#include "3dlib/C3dModelRes.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "platform/TextRasterizer.h"
#include "resource/CResMgr.h"
#include "mode/game/packets/PacketTable.h"
#include "packetseeds/PacketSeed.h"
#include "support/FakeSockets.h"
#include "support/TempDir.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CGameObject.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace {

// The player's own account id, so that the handlers' own-id branches run.
constexpr uint32_t kPlayerId = 2000001;
constexpr int kPacketsPerStep = 8;

// The clock moves only as the logic steps: a run does not depend on the
// speed of the machine.
uint32_t g_now = 100000;
uint32_t FuzzClock() { return g_now; }

CGameMode* g_game = nullptr;
int g_answers = 0;

void Step() {
    g_now += CGameMode::kTickMs;
    UIModalGate::Get().AnswerQueued(++g_answers % 2 ? UIMessageBox::kAnswerYes : UIMessageBox::kAnswerNo);
    UIWindowMgr::GetInstance().ProcessInput();
    g_game->RunLogicTicks(g_now);
    if (UIModalGate::Get().reentriesRefused != 0) __builtin_trap();
}

// What the handlers made in the world goes; the map and the player stay.
void ClearWorld(CWorld& world) {
    std::vector<uint32_t> ids;
    const auto collect = [&](const std::list<CGameObject*>& list) {
        ids.clear();
        for (CGameObject* object : list)
            if (object != world.GetPlayer()) ids.push_back(object->GetListId());
    };
    collect(world.actors);
    for (uint32_t id : ids) world.RemoveActorByAID(id);
    collect(world.items);
    for (uint32_t id : ids) world.RemoveItemByAID(id);
    collect(world.skills);
    for (uint32_t id : ids) world.RemoveSkillByAID(id);
    g_game->actorNames.clear();
    g_game->actorCells.Clear();
}

// Hands the taken packets over until the stream ends or the mode stops;
// false when the rest of the input is not dispatched.
bool DispatchTaken(CConnection& connection, int& dispatched) {
    int32_t length = 0;
    while (g_game->m_isRunning) {
        const uint8_t* packet = connection.TakePacket(length);
        if (!packet) return true;
        const std::vector<uint8_t> own(packet, packet + length);
        if (!g_game->DispatchPacket(own.data(), length)) return false;
        if (++dispatched % kPacketsPerStep == 0) Step();
    }
    return false;
}

// The run works inside a temp folder (the map's files, and any file a handler
// writes, stay there): the corpus folders, inputs and artifact prefix given
// relative to where it was started are made absolute first.
void MakePathsAbsolute(int argc, char** argv) {
    static std::vector<std::string> kept;
    kept.reserve(static_cast<size_t>(argc));
    const std::string prefix = "-artifact_prefix=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string absolute;
        if (arg.rfind(prefix, 0) == 0 && arg.size() > prefix.size() && arg[prefix.size()] != '/')
            absolute = prefix + (std::filesystem::current_path() / arg.substr(prefix.size())).string();
        else if (!arg.empty() && arg[0] != '-' && arg[0] != '/')
            absolute = std::filesystem::absolute(arg).string();
        if (absolute.empty()) continue;
        kept.push_back(absolute);
        argv[i] = kept.back().data();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tal::fuzz::Quiet();
    MakePathsAbsolute(*argc, *argv);
    tal::platform::SetClockSource(FuzzClock);
    // Removed with its files when the run ends.
    static tal::test::TempDir dir{true};
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();
    tal::GetLoginSession() = {};
    tal::GetLoginSession().mapChange = true;  // enter at once, without a server
    tal::GetLoginSession().startX = tal::GetLoginSession().startY = 40;
    GetGameState().m_identity.accountId = kPlayerId;
    // Never connected, not even by a handler that moves to another server:
    // what the handlers send goes nowhere.
    static tal::test::FakeSockets noNetwork;
    noNetwork.failOpen = true;
    static CTalConnection connection(noNetwork);
    g_game = new CGameMode(connection);
    g_game->Init("sample");
    if (!g_game->world || !g_game->world->GetPlayer()) __builtin_trap();
    GetModeMgr().SetCurMode(g_game, 1);
    SetGameMode(g_game);
    // Every handler runs once before the inputs, and the font catalogue is
    // read: what is made once for the whole run (fonts, windows, tables) is
    // then no leak of an input.
    tal::platform::IsFontFaceAvailable("Arial");
    for (uint16_t id : tal::packets::GameModePacketTable().Ids()) {
        const std::vector<uint8_t> seed = tal::tools::PacketSeed(id);
        // A variable-length seed holds two packets: the first is enough.
        const bool fixed = PacketLengthTable().Find(id).first == 1;
        g_game->DispatchPacket(seed.data(), fixed ? static_cast<int>(seed.size()) : seed[2] | seed[3] << 8);
    }
    Step();
    ClearWorld(*g_game->world);
    g_game->m_isRunning = 1;
    // The loaded map goes before the resource and texture managers do, which
    // are destroyed in no set order at exit.
    std::atexit([] { CResMgr::GetInstance().UnloadAll(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClearWorld(*g_game->world);
    // One connection frames every input: making its queues is most of the
    // cost of a short input.
    static tal::test::FakeSockets sockets;
    static CTalConnection connection(sockets);
    sockets.incoming.clear();
    sockets.connectAnswer = {tal::platform::SocketStatus::Ok, 0, 0};
    if (!connection.Connect({"127.0.0.1", 6900, ""})) __builtin_trap();
    int dispatched = 0;
    for (size_t at = 0; at < size; at += CConnection::kReadChunk) {
        const size_t n = std::min<size_t>(CConnection::kReadChunk, size - at);
        sockets.incoming.emplace_back(data + at, data + at + n);
        if (!connection.Poll() || connection.GetErrorFlag() || !DispatchTaken(connection, dispatched)) break;
    }
    Step();
    // A map change or a way back out ends the mode; the next input finds it running.
    g_game->m_isRunning = 1;
    return 0;
}

// What the world and the objects of a map ask of the game mode: the map's
// name and extents, cell conversions, actor names and cells, the objects it
// makes for the world, and map set-up and exit.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "actor/CMousePointer.h"
#include "actor/CPlayer.h"
#include "actor/CSignBoardMgr.h"
#include "mode/game/CGameMode.h"
#include "resource/C3dAttr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cmath>

namespace {

const C3dAttr* GridOf(const CWorld* world) { return world && world->attr && world->attr->cellSize > 0 ? world->attr : nullptr; }

}  // namespace

CGameMode::CGameMode(CConnection& connection) : view(std::make_unique<CView>()), connection_(connection) {
    tal::SetWorldHost(this);
}

CGameMode::~CGameMode() {
    LeaveWorld();
    if (tal::GetWorldHost() == this) tal::SetWorldHost(nullptr);
}

void CGameMode::EnterWorld() {
    LeaveWorld();
    ownedWorld_ = std::make_unique<CWorld>();
    world = ownedWorld_.get();
    world->gameMode = this;
    view->Reset();
    view->world = world;
    world->LoadWorld();
    const int width = g_renderer ? g_renderer->width : 640, height = g_renderer ? g_renderer->height : 480;
    GetActorPickRoot().Build(1, 0, 0, width, height);
    GetPathFinder().SetAttr(world->attr);
    MakeGroundCursor();
    if (CSignBoardMgr* signBoards = CSignBoardMgr::GetInstance()) signBoards->PlaceOnMap();
}

void CGameMode::LeaveWorld() {
    if (!world) return;
    world->ClearWorld();
    view->world = nullptr;
    GetActorPickRoot().Reset();
    GetPathFinder().SetAttr(nullptr);
    groundCursor = 0;
    actorCells.clear();
    emblemWindows.clear();
    pickupRequests.clear();
    ownedWorld_.reset();
    world = nullptr;
}

void CGameMode::MakeGroundCursor() {
    if (!world) return;
    auto* cursor = new CMousePointer;
    groundCursor = cursor->serial;
    world->AddObject(cursor);
}

void CGameMode::ShowGroundCursor(float x, float z, bool red) {
    CGameObject* cursor = world ? world->FindBySerial(groundCursor) : nullptr;
    if (!cursor) return;
    const float at[2] = {x, z};
    cursor->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(at), red ? 1 : 0);
}

void CGameMode::HideGroundCursor(int ticks) {
    if (CGameObject* cursor = world ? world->FindBySerial(groundCursor) : nullptr) cursor->SendMsg(nullptr, 2, ticks);
}

bool CGameMode::IsPickupRequested(uint32_t itemId) const {
    return std::find(pickupRequests.begin(), pickupRequests.end(), itemId) != pickupRequests.end();
}

void CGameMode::AddPickupRequest(uint32_t itemId) {
    if (!IsPickupRequested(itemId)) pickupRequests.push_back(itemId);
}

int64_t CGameMode::SendMsg(int64_t msg, int64_t a, int64_t b, int64_t c, int64_t d) {
    switch (msg) {
        case 12:
            actorCells[static_cast<uint32_t>(a)] = {static_cast<int32_t>(b), static_cast<int32_t>(c)};
            return 0;
        case 13:
            actorCells.erase(static_cast<uint32_t>(a));
            return 0;
        case 122:
            view->OnShakeMessage(a);
            return 0;
        case 9:
        case 42:
        case 45:
        case 70:
            // Their arguments carry addresses: no narrowing.
            return SendRequest(msg, a, b, c, d);
        default:
            if (msg < INT32_MIN || msg > INT32_MAX) return 0;
            return SendMsg(static_cast<int>(msg), static_cast<int>(a), static_cast<int>(b), static_cast<int>(c),
                           static_cast<int>(d));
    }
}

void CGameMode::SetGroundExtents(int32_t first, int32_t second, int32_t third, int32_t fourth) {
    groundExtents[0] = third;
    groundExtents[1] = fourth;
    groundExtents[2] = first;
    groundExtents[3] = second;
}

bool CGameMode::CellToWorld(int cellX, int cellY, float& x, float& z) {
    const C3dAttr* grid = GridOf(world);
    if (!grid) return false;
    const float size = static_cast<float>(grid->cellSize);
    x = static_cast<float>(cellX - grid->width / 2) * size + size / 2.0f;
    z = static_cast<float>(cellY - grid->height / 2) * size + size / 2.0f;
    return true;
}

bool CGameMode::WorldToCellSub(float x, float z, int& cellX, int& cellY, int& subX, int& subY) {
    const C3dAttr* grid = GridOf(world);
    if (!grid || !std::isfinite(x) || !std::isfinite(z)) return false;
    const double size = grid->cellSize;
    const double fx = std::clamp(x / size + grid->width / 2, -1.0e9, 1.0e9);
    const double fz = std::clamp(z / size + grid->height / 2, -1.0e9, 1.0e9);
    cellX = static_cast<int>(std::floor(fx));
    cellY = static_cast<int>(std::floor(fz));
    subX = std::clamp(static_cast<int>((fx - cellX) * 16.0), 0, 15);
    subY = std::clamp(static_cast<int>((fz - cellY) * 16.0), 0, 15);
    return true;
}

bool CGameMode::CellSubToWorld(int cellX, int cellY, int subX, int subY, float& x, float& z) {
    const C3dAttr* grid = GridOf(world);
    if (!grid) return false;
    const float size = static_cast<float>(grid->cellSize);
    x = static_cast<float>(cellX - grid->width / 2) * size + static_cast<float>(subX) * size * 0.0625f;
    z = static_cast<float>(cellY - grid->height / 2) * size + static_cast<float>(subY) * size * 0.0625f;
    return true;
}

void CGameMode::ResetFollowTimers(int first, int second) {
    if (first != -1) followTimers[0] = first;
    if (second != -1) followTimers[1] = second;
}

std::string CGameMode::GetActorName(uint32_t gid) {
    auto it = actorNames.find(gid);
    return it == actorNames.end() ? std::string() : it->second;
}

tal::ActorNameCard CGameMode::GetActorNameCard(uint32_t gid) {
    auto it = actorNameCards.find(gid);
    return {it == actorNameCards.end() ? std::string() : it->second};
}

// The emblem window itself comes with the guild windows; the registry keeps
// which actor shows which emblem.
void CGameMode::MakeEmblemWnd(CGameActor* actor, int32_t guildId, int32_t version) {
    if (actor) emblemWindows.emplace(actor, std::make_pair(guildId, version));
}

void CGameMode::UnregisterEmblemWnd(CGameActor* actor) { emblemWindows.erase(actor); }

void CGameMode::AddWorldObject(CGameObject* object) {
    if (world)
        world->AddObject(object);
    else
        delete object;
}

CGameObject* CGameMode::MakePlayer() {
    auto* player = new CPlayer;
    player->InitFromGameState();
    return player;
}

// The map's effect makers, sound makers, corpses and projectiles come with
// the small objects of the map, and sounds with the sound manager; until then
// a map makes, launches and plays none of them.
CGameObject* CGameMode::MakeEffectMaker() { return nullptr; }
CGameObject* CGameMode::MakeSoundMaker() { return nullptr; }
CGameObject* CGameMode::AddCorpse(float, float, float, const std::string&, const std::string&, int, int, float) {
    return nullptr;
}
void CGameMode::LaunchArrowEffect(const float*, uint32_t, float, int) {}
void CGameMode::LaunchMandraAttackEffect(uint32_t, int, float) {}
void CGameMode::PlayWave(const std::string&, float, float, float, float, float, float) {}

void CGameMode::ShowLoadProgress(int percent) {
    UIWindowMgr::GetInstance().SendMsg(4, std::string(), 0, percent, 0);
    if (g_renderer && g_renderer->DrawScene()) g_renderer->Flip(false);
}

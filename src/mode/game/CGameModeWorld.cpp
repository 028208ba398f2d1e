// What the world and the objects of a map ask of the game mode: the map's
// name and extents, cell conversions, actor names and cells, the objects it
// makes for the world, and map set-up and exit.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CArrowEffect.h"
#include "actor/CBlowEffect.h"
#include "actor/CDummyEffectLauncher.h"
#include "actor/CEffectMaker.h"
#include "actor/CGameActor.h"
#include "actor/CMandraAttackEffect.h"
#include "actor/CMousePointer.h"
#include "actor/CPlayer.h"
#include "actor/CSignBoardMgr.h"
#include "actor/CSoundMaker.h"
#include "actor/UIRenderTargetWnd.h"
#include "app/CModeMgr.h"
#include "app/CSoundMgr.h"
#include "app/MainWindow.h"
#include "contents/partybooking/CPartyBookingList.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/CGameModeCompanionHost.h"
#include "mode/game/GameModeNaviHost.h"
#include "network/CReplayMgr.h"
#include "resource/C3dAttr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIReplayControlWnd.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "gamestate/CCooltimerMgr.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/MapWeather.h"

#include <algorithm>
#include <cmath>

namespace {

const C3dAttr* GridOf(const CWorld* world) { return world && world->attr && world->attr->cellSize > 0 ? world->attr : nullptr; }

}  // namespace

CGameMode::CGameMode(CConnection& connection)
    : view(std::make_unique<CView>()),
      companionHost_(std::make_unique<CGameModeCompanionHost>(*this)),
      connection_(connection) {
    tal::SetWorldHost(this);
    tal::SetCompanionAIHost(companionHost_.get());
    tal::SetGameModeWindowFlags(&windowFlags);
    UIRenderTargetWnd::Register();
    tal::InstallNaviGroundMarkers(*view);
    view->drawRoute = [this, navigation = std::move(view->drawRoute)](const Matrix& viewMatrix) {
        if (navigation) navigation(viewMatrix);
        DrawReportArea(viewMatrix);
        DrawShopPlacement(viewMatrix);
    };
}

CGameMode::~CGameMode() {
    LeaveWorld();
    if (&tal::GetCompanionAIHost() == companionHost_.get()) tal::SetCompanionAIHost(nullptr);
    if (tal::GetWorldHost() == this) tal::SetWorldHost(nullptr);
    if (tal::GetGameModeWindowFlags() == &windowFlags) tal::SetGameModeWindowFlags(nullptr);
    // A mode deleted without its exit must not be left as the current one.
    if (GetGameMode() == this) SetGameMode(nullptr);
}

void CGameMode::EnterWorld() {
    LeaveWorld();
    // A new map keeps only the chat window, its sub-windows and the whisper
    // windows; the first map of a session keeps nothing. A replay's playback
    // control goes on across the recorded map changes.
    UIWindowMgr::GetInstance().RemoveWindowsKeepChat(g_replayPlaying ? UIReplayControlWnd::kWindowId : -1);
    EnterWorldNames();
    ownedWorld_ = std::make_unique<CWorld>();
    world = ownedWorld_.get();
    world->gameMode = this;
    // The game state knows the map by its name without the world file's
    // extension (the mini map's and the map tables' lookups).
    {
        std::string stem = mapName.substr(0, mapName.rfind('.'));
        auto& current = GetGameState().m_serverClock.currentMap;
        current.fill('\0');
        stem.copy(current.data(), current.size() - 1);
    }
    // Before any window reads the new map's minimap flags.
    OnMinimapMapEntered();
    view->Reset();
    view->distance = view->destDistance = cameraDistance;
    view->world = world;
    g_statusVisualsRestored = 0;
    // The server tells this map's statuses afresh (a replay its start packets).
    GetActiveStatuses().clear();
    CCooltimerMgr::GetInstance().Clear();
    ShowLoadingWindow();
    world->LoadWorld();
    HideLoadingWindow();
    // Navigation searches and draws on the new map's grid and ground.
    CNaviMgr::GetInstance().BindCurrentGround();
    // Characters at the service's level limits carry the level aura.
    LoadLevelAuraLevels(GetGameState().m_clientTables.external);
    const int width = g_renderer ? g_renderer->width : 640, height = g_renderer ? g_renderer->height : 480;
    GetActorPickRoot().Build(1, 0, 0, width, height);
    GetPathFinder().SetAttr(world->attr);
    // The last map's weather runs out by itself; this map's starts on the player.
    GetMapWeather().ForgetEffect();
    GetMapWeather().ApplyForMap(GetMapName());
    MakeGroundCursor();
    if (CSignBoardMgr* signBoards = CSignBoardMgr::GetInstance()) signBoards->PlaceOnMap();
    // The chat window lives through map changes (made here for the first map).
    if (UIWindowMgr::HasWindowClass(kChatWindowId)) UIWindowMgr::GetInstance().MakeWindow(kChatWindowId);
    // So do the basic-interface buttons, placed by the scripts, from the start of play.
    if (UIWindowMgr::HasWindowClass(kBasicButtonsWindowId))
        UIWindowMgr::GetInstance().MakeWindow(kBasicButtonsWindowId);
    // The quest display is made once and kept; its saved flag shows or hides it.
    if (UIWindowMgr::HasWindowClass(kQuestDisplayWindowId)) UIWindowMgr::GetInstance().MakeWindow(kQuestDisplayWindowId);
    // A standing party advertisement keeps its recruiting window on every map.
    if (CPartyBookingList::GetInstance().seekWindowOpen == 1) UIWindowMgr::GetInstance().MakeWindow(kRecruitingWindowId);
    // The store search and a shown memorial dungeon come back on every map.
    if (GetGameState().m_storeSearch.open) UIWindowMgr::GetInstance().MakeWindow(kStoreSearchWindowId);
    if (GetGameState().m_memorialDungeon.state == 1) UIWindowMgr::GetInstance().MakeWindow(kMemorialWindowId);
    if (UIWindowMgr::HasWindowClass(kRouletteIconWindowId)) UIWindowMgr::GetInstance().MakeWindow(kRouletteIconWindowId);
    EnterWorldPanels();
    EnterWorldSmallWindows();
    OpenStartupTips();
}

void CGameMode::LeaveWorld() {
    if (!world) return;
    world->ClearWorld();
    view->world = nullptr;
    GetActorPickRoot().Reset();
    GetPathFinder().SetAttr(nullptr);
    groundCursor = 0;
    actorCells.Clear();
    actorNames.clear();
    actorNameCards.ClearAll();
    emblemWindows.clear();
    CloseWordDisplayWindows();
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

void CGameMode::RemoveIdFromList(uint32_t id) { std::erase(pickupRequests, id); }

void CGameMode::OnPlayerMoveStart(int x, int y) { CNaviMgr::GetInstance().OnPlayerMoveTo(x, y); }

int64_t CGameMode::SendMsg(int64_t msg, int64_t a, int64_t b, int64_t c, int64_t d) {
    switch (msg) {
        case 12:
            actorCells[static_cast<uint32_t>(a)] = {static_cast<int32_t>(b), static_cast<int32_t>(c)};
            return 0;
        case 13:
            actorCells.Erase(static_cast<uint32_t>(a));
            return 0;
        case 6:
        case 9:
        case 11:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 66:
        case 70:
        case 86:
        case 113:
        case 129:
        case 135:
        case 289:
        case 305:
        case 101:
        case 131:
        case 74:
        case 164:
        case 145:
        case 185:
        case 58:
        case 59:
        case 285:
        case 82: case 271: case 296: case 298:  // a shop set-up's title
        case 130: case 134: case 174:  // the make's slots, an extra item's id, a repair record
        case 106: case 110: case 111: case 112: case 118:  // guild names, reasons and the notice
        case 264: case 265:  // a join answer's account, an application's leader
        case 194: case 196:  // a mail's whole 64-bit id
        case 192: case 268:  // a mail to send, the recipient of a new mail
        case 100:  // an NPC picture's name
        case 62:   // the name of a party member to expel
        case 68:   // an exchange screenshot's caption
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

void CGameMode::ForgetActor(uint32_t gid) {
    actorNames.erase(gid);
    actorNameCards.EraseCard(gid);
    actorCells.Erase(gid);
}

std::string CGameMode::GetActorName(uint32_t gid) {
    auto it = actorNames.find(gid);
    return it == actorNames.end() ? std::string() : it->second;
}

tal::ActorNameCard CGameMode::GetActorNameCard(uint32_t gid) {
    const CActorNameCard* card = actorNameCards.Find(gid);
    return {card ? card->name : std::string()};
}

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

CGameObject* CGameMode::MakeEffectMaker() { return new CEffectMaker; }

void CGameMode::LaunchDummyEffect(const float position[3], int effectId, int duration, int value) {
    auto* launcher = new CDummyEffectLauncher;
    launcher->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(position), effectId, duration, value);
    AddWorldObject(launcher);
}

void CGameMode::LaunchArrowEffect(const float start[3], uint32_t targetGid, float delay, int job) {
    if (targetGid == 0 || !world) return;
    auto* arrow = new CArrowEffect;
    AddWorldObject(arrow);
    arrow->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(start), targetGid, reinterpret_cast<intptr_t>(&delay),
                   job);
}

void CGameMode::LaunchArrowEffect2(const float start[3], const float destination[3], float delay) {
    if (!world) return;
    auto* arrow = new CArrowEffect;
    AddWorldObject(arrow);
    arrow->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(start), reinterpret_cast<intptr_t>(destination),
                   reinterpret_cast<intptr_t>(&delay));
}

void CGameMode::LaunchMandraAttackEffect(uint32_t targetGid, int job, float delay) {
    if (!world) return;
    auto* attack = new CMandraAttackEffect;
    AddWorldObject(attack);
    attack->SendMsg(nullptr, 14, targetGid, reinterpret_cast<intptr_t>(&delay), job);
}

CGameObject* CGameMode::MakeSoundMaker() { return new CSoundMaker; }

CGameObject* CGameMode::AddCorpse(float x, float y, float z, const std::string& actName, const std::string& sprName,
                                  int action, int motion, float angle) {
    if (!world) return nullptr;
    auto* corpse = new CCorpse;
    corpse->pos[0] = x;
    corpse->pos[1] = y;
    corpse->pos[2] = z;
    corpse->SetActName(actName);
    corpse->SetSprName(sprName);
    corpse->baseAction = action;
    corpse->curMotion = motion;
    corpse->angle = angle;
    world->AddObject(corpse);
    return corpse;
}

void CGameMode::AddBlowEffect(const float at[3], bool red) {
    if (!world) return;
    auto* spark = new CBlowEffect;
    spark->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), red ? 1 : 0);
    world->AddObject(spark);
}

void CGameMode::AddNumberEffect(int value, const float at[3], uint32_t colour) {
    if (!world) return;
    int v = std::clamp(value, 0, 9999);
    const int digits = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
    for (int i = 0; i < digits; ++i, v /= 10) {
        auto* digit = new CNumEffect;
        digit->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), v % 10, 4 * (digits - 1) - 8 * i);
        digit->SetColorWord(colour);
        digit->SendMsg(nullptr, 22);
        world->AddObject(digit);
    }
}
void CGameMode::PlayWave(const std::string& name, float dx, float dy, float dz, float maxDistance, float minDistance,
                         float volume) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(name.c_str(), dx, dy, dz, static_cast<int>(maxDistance), static_cast<int>(minDistance), volume);
}

void CGameMode::ShowLoadProgress(int percent) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(4, std::string(), 0, percent, 0);
    if (g_renderer) {
        windows.ResetFrameState();
        windows.Draw();
        if (g_renderer->DrawScene()) g_renderer->Flip(false);
    }
    // The window keeps answering through a long load.
    PumpWindowMessages();
}

/*
 * Sets up and tears down the state that map actors share, and answers small queries about
 * identity, info records, ground height and targets. The world is looked up afresh for each query,
 * and without one the answer is false, zero or null. Followers and linked objects are held by
 * serial, while the windows over the actor are raw pointers that the destructor has to remove and
 * clear.
 */
#include "actor/CGameActor.h"

#include "actor/ActorBlocks.h"
#include "gamestate/CGameState.h"
#include "script/CMercenaryAI.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstring>

int g_levelAuraOff = 0;
int g_showActorGauges = 1;
int g_companionPendingPose[2] = {};

LevelAuraLevels& GetLevelAuraLevels() {
    static LevelAuraLevels levels;
    return levels;
}

void LoadLevelAuraLevels(const ExternalSettings& settings) {
    LevelAuraLevels& levels = GetLevelAuraLevels();
    levels.groupA = settings.baseLevel3rd;
    levels.job4190 = settings.baseLevelFelyn;
    levels.groupC = settings.baseLevelExtend2;
    levels.id6001 = settings.baseLevelHomun;
    levels.job4217 = settings.baseLevelUpperJob;
    levels.base = settings.baseLevel;
}

CGameActor::CGameActor() {
    // Made with the actor, so that its walks take no memory as it plays.
    path.cells.reserve(PathRecord::kUsualCells);
    const uint32_t now = ActorNow();
    drawShadow = 1;
    pickable = 1;
    gid = 0xFFFFFFFFu;
    motionStartTime = now;
    lastProcessTime = now;
    lastServerTime = GetGameState().GetServerTick();
    // The cast times start in the past, the start before the end, so a new actor begins with its
    // cast already over.
    castEndTime = now - 5000;
    castStartTime = now - 10000;
    // Virtual calls made in a constructor don't reach subclass overrides; the qualified name makes
    // that plain.
    CGameActor::SetCostumeFlag(0);
}

void* CGameActor::operator new(std::size_t size) { return tal::TakeActorBlock(size); }

// Because the destructor is virtual, the size given here is that of the actual subclass, matching
// the size its block was taken with.
void CGameActor::operator delete(void* block, std::size_t size) noexcept { tal::GiveActorBlock(block, size); }

CGameActor::~CGameActor() {
    for (auto& ai : companionAi.ai)
        if (ai) {
            ai->Close();
            ai.reset();
        }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (UIWindow** window : {&balloonWnd, &nameWnd1, &nameWnd2, reinterpret_cast<UIWindow**>(&castBarWnd), &nameWnd3,
                              reinterpret_cast<UIWindow**>(&gaugeWnd)}) {
        windows.RemoveWindow(*window);
        *window = nullptr;
    }
    // The list is emptied before the effects are told, so a handler that changes followers in
    // answer to message 49 can't invalidate this loop. A follower that no longer resolves is
    // skipped.
    decltype(followers) attached;
    attached.swap(followers);
    for (const Follower& follower : attached)
        if (CGameObject* effect = Resolve(follower.serial)) effect->SendMsg(nullptr, 49);
    if (GetGameState().GetWorldMapFlag2()) RemoveEmblemWnd();
    windows.RemoveWindow(extraWnd);
    extraWnd = nullptr;
}

bool CGameActor::IsLocalPlayer() const { return const_cast<CGameActor*>(this)->AsPlayer() != nullptr; }

void CGameActor::SetGid(uint32_t id) {
    if (gid == id) return;
    const uint32_t old = gid;
    gid = id;
    // Told after the change, with the old id passed along, since gid no longer holds the key the
    // actor was indexed under.
    NoteActorIdChanged(this, old);
}

void CGameActor::SetRideLookIndex(int32_t index) {
    rideLookIndex = index >= 0 && index < kRideLookCount ? index : 0;
}

// A and B records alternate in the array, so index 1 is entry 2 here and entry 3 in GetInfoB. Any
// other index gives null, which the setters take as nothing to write.
uint8_t* CGameActor::GetInfoA(int i) { return i == 0 || i == 1 ? infoRecords[static_cast<size_t>(2 * i)].data() : nullptr; }
uint8_t* CGameActor::GetInfoB(int i) {
    return i == 0 || i == 1 ? infoRecords[static_cast<size_t>(2 * i + 1)].data() : nullptr;
}

void CGameActor::SetInfoA(const uint8_t* record, int i) {
    if (uint8_t* to = GetInfoA(i); to && record) std::memcpy(to, record, 24);
}

void CGameActor::SetInfoB(const uint8_t* record, int i) {
    if (uint8_t* to = GetInfoB(i); to && record) std::memcpy(to, record, 24);
}

void CGameActor::Unlink(const CGameObject* object) {
    if (!object) return;
    // Serial 0 marks an empty slot. The loop runs on after a match, so an object held in several
    // slots leaves them all.
    for (uint64_t& serial : linked)
        if (serial == object->serial) serial = 0;
}

bool CGameActor::CellCentre(int x, int y, float& wx, float& wz) const {
    tal::WorldHost* mode = tal::GetWorldHost();
    return mode && mode->CellToWorld(x, y, wx, wz);
}

float CGameActor::GroundHeight(float x, float z) const {
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    return world ? world->GetHeight(x, z) : 0.0f;
}

CGameActor* CGameActor::FindTargetActor() {
    // No actor has id 0: asking the world would walk its whole list.
    if (targetGid == 0) return nullptr;
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    return world ? world->GetGameActorByAID(targetGid) : nullptr;
}

bool CGameActor::IsMarkedInWorld() const {
    const CWorld* world = tal::CurrentWorld();
    return world && world->IsMarkedActor(gid);
}

// A tick reads the first two lines and the run from linked[11] into the
// first members of the actor kind (the members are ordered for it), then the
// path's cells and the gauge.
void CGameActor::PrefetchStep() const {
    const char* self = reinterpret_cast<const char*>(this);
    __builtin_prefetch(self + 64);
    // Reaches one cache line past this class to cover the first members of the subclass. For a
    // smaller object the address may lie beyond its end, which a prefetch tolerates because it
    // never faults.
    const char* end = self + sizeof(CGameActor) + 64;
    for (const char* at = reinterpret_cast<const char*>(&linked[11]); at < end; at += 64) __builtin_prefetch(at);
    if (!path.cells.empty()) __builtin_prefetch(path.cells.data());
    if (gaugeWnd) __builtin_prefetch(gaugeWnd);
}

#include "world/CWorld.h"

#include "3dlib/CTexMgr.h"
#include "app/CSoundMgr.h"
#include "foundation/SaturatingInt.h"
#include "gamestate/CGameState.h"
#include "resource/C3dAttr.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CGameObject.h"
#include "world/EffectHost.h"
#include "world/WaitingObjects.h"
#include "world/WorldHost.h"
#include "world/WorldModelLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Set while the world steps its objects in a frame without logic ticks.
bool g_ticklessStep = false;

void Unlink(std::list<CGameObject*>& list, CGameObject* object) {
    if (auto it = std::find(list.begin(), list.end(), object); it != list.end()) list.erase(it);
}

// The live worlds, which an actor's id change reaches (main thread).
std::vector<CWorld*>& LiveWorlds() {
    static std::vector<CWorld*> worlds;
    return worlds;
}

// The object the tick walk is stepping, and whether it asked to wait.
struct Stepping {
    const CWorld* world = nullptr;
    CGameObject* object = nullptr;
    bool waits = false;
    uint32_t due = 0;
};
Stepping g_stepping;

}  // namespace

namespace tal {

void WaitUntil(CGameObject* object, uint32_t due) {
    if (!object || g_stepping.object != object) return;
    g_stepping.waits = true;
    g_stepping.due = due;
}

void StepNextTick(CGameObject* object) {
    if (!object) return;
    for (CWorld* world : LiveWorlds())
        if (world->waiting_.Find(object)) world->waiting_.Push(INT64_MIN, object->serial);
}

const ObjectList& WaitingObjects(const CWorld& world) { return world.waiting_.objects; }

}  // namespace tal

void NoteActorIdChanged(CGameObject* actor, uint32_t) {
    for (CWorld* world : LiveWorlds()) {
        const CWorld::ActorEntry* entry = world->actorEntries_.Find(actor);
        if (!entry) continue;
        // Under the id it was indexed with, which oldId is unless it was written directly.
        world->UnindexActor(actor, entry->id);
        world->IndexActor(actor, actor->GetListId());
    }
}

WorldLight& GetWorldLight() {
    static WorldLight light;
    return light;
}

CWorld::CWorld() {
    GetGameState().m_worldWords.battleTeamScores = {-1, -1};
    LiveWorlds().push_back(this);
}

CWorld::~CWorld() {
    // ClearWorld normally ran; a world deleted without it still frees what it owns.
    if (loader_) WaitForLoader();
    // Destructors reach other objects by serial: none may find one deleted already.
    if (!objects.empty() || !waiting_.objects.empty()) ClearObjects();
    ClearSceneTree();
    std::erase(LiveWorlds(), this);
}

// ---- Objects -------------------------------------------------------------------

void CWorld::AddObject(CGameObject* object) {
    if (!object) return;
    objects.push_back(object);
    bySerial_[object->serial] = object;
    // Serials come from a counter, and runs of them share slots: the slots
    // of the next run are asked for before the objects that take them come.
    bySerial_.Prefetch(object->serial + 8);
}

void CWorld::AddActor(CGameObject* actor) {
    if (!actor || actorEntries_.Contains(actor)) return;
    actors.push_back(actor);
    IndexActor(actor, actor->GetListId());
}

void CWorld::AddItem(CGameObject* item) {
    if (item && item->AsItem()) items.push_back(item);
}

void CWorld::AddSkill(CGameObject* skill) {
    if (skill && skill->AsSkill()) skills.push_back(skill);
}

CGameObject* CWorld::FindInList(const std::list<CGameObject*>& list, uint32_t id) const {
    for (CGameObject* object : list)
        if (object->GetListId() == id) return object;
    return nullptr;
}

void CWorld::IndexActor(CGameObject* actor, uint32_t id) {
    auto [entry, added] = actorEntries_.Emplace(actor);
    if (added) entry->order = nextActorOrder_++;
    entry->id = id;
    const uint64_t order = entry->order;
    IdEntry& ids = *actorIds_.Emplace(id).first;
    ++ids.count;
    if (!ids.first) {
        ids.first = actor;
        return;
    }
    const ActorEntry* held = actorEntries_.Find(ids.first);
    if (!held || held->order > order) ids.first = actor;
}

void CWorld::UnindexActor(CGameObject* actor, uint32_t id) {
    IdEntry* ids = actorIds_.Find(id);
    if (!ids) return;
    const bool last = --ids->count == 0;
    if (last) {
        actorIds_.Erase(id);
        return;
    }
    if (ids->first != actor) return;
    // Another actor has the id too (rare): the earliest of them in the list.
    CGameObject* next = nullptr;
    uint64_t order = UINT64_MAX;
    actorEntries_.ForEach([&](CGameObject* other, const ActorEntry& entry) {
        if (other != actor && entry.id == id && entry.order < order) {
            next = other;
            order = entry.order;
        }
    });
    ids->first = next;
}

void CWorld::UnlinkActor(CGameObject* actor) {
    // Every listed actor has an entry: the many other objects that go skip
    // the walk of the list.
    const ActorEntry* entry = actorEntries_.Find(actor);
    if (!entry) return;
    Unlink(actors, actor);
    const uint32_t id = entry->id;
    UnindexActor(actor, id);
    actorEntries_.Erase(actor);
    if (actorIds_.Contains(id)) return;
    // What the game mode keeps about an actor goes with the last of its id.
    if (tal::WorldHost* host = gameMode ? gameMode : tal::GetWorldHost()) host->ForgetActor(id);
}

void CWorld::RebuildActorIndex() {
    actorEntries_.Clear();
    actorIds_.Clear();
    nextActorOrder_ = 0;
    for (CGameObject* object : actors)
        if (!actorEntries_.Contains(object)) IndexActor(object, object->GetListId());
    actorIndexValid_ = true;
}

CGameObject* CWorld::FindActor(uint32_t id) {
    if (!actorIndexValid_) RebuildActorIndex();
    const IdEntry* ids = actorIds_.Find(id);
    // Ids change only through SetGid, so a miss is an answer: walking the
    // list for each made every actor of a burst cost the whole list.
    if (!ids || !ids->first) return nullptr;
    if (ids->first->GetListId() == id) return ids->first;
    // The actor's id went past SetGid: the index is made again.
    RebuildActorIndex();
    ids = actorIds_.Find(id);
    return ids ? ids->first : nullptr;
}

CGameActor* CWorld::GetActorByAID(uint32_t id) {
    CGameObject* found = FindActor(id);
    return found ? found->AsActor() : nullptr;
}

CGameActor* CWorld::GetGameActorByAID(uint32_t id) {
    if (player && id == GetGameState().m_identity.accountId) return player->AsActor();
    return GetActorByAID(id);
}

CItem* CWorld::GetItemByAID(uint32_t id) {
    CGameObject* found = FindInList(items, id);
    return found ? found->AsItem() : nullptr;
}

CSkill* CWorld::GetSkillByAID(uint32_t id) {
    CGameObject* found = FindInList(skills, id);
    return found ? found->AsSkill() : nullptr;
}

CGameActor* CWorld::GetActorByCharID(uint32_t characterId) {
    for (CGameObject* object : actors)
        if (object->HasCharacterId(characterId)) return object->AsActor();
    return nullptr;
}

CGameObject* CWorld::FindBySerial(uint64_t serial) const {
    if (serial == 0) return nullptr;
    CGameObject* const* found = bySerial_.Find(serial);
    return found ? *found : nullptr;
}

CPlayer* CWorld::GetPlayer() const { return player ? player->AsPlayer() : nullptr; }

void CWorld::Detach(CGameObject* object) {
    UnlinkActor(object);
    // Only items and skill units are listed there: the many other objects
    // that go (digits, effects) skip the walks.
    if (!items.empty() && object->AsItem()) Unlink(items, object);
    if (!skills.empty() && object->AsSkill()) Unlink(skills, object);
    bySerial_.Erase(object->serial);
    if (object == player) player = nullptr;
}

void CWorld::DeleteNow(std::vector<CGameObject*>::iterator at) {
    CGameObject* object = *at;
    objects.erase(at);
    Detach(object);
    delete object;
}

void CWorld::RemoveObject(CGameObject* object) {
    if (!object || Doomed(object)) return;
    if (auto* at = waiting_.Find(object)) {
        Detach(object);
        if (walking_) {
            doomedSet_.insert(object);
            doomed_.push_back(object);
            return;
        }
        waiting_.objects.erase(*at);
        waiting_.at.Erase(object->serial);
        delete object;
        return;
    }
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it == objects.end()) return;
    if (walking_) {
        // The walk may be standing on it or on its neighbour: out of the
        // lists now, deleted when the walk ends.
        Detach(object);
        doomedSet_.insert(object);
        doomed_.push_back(object);
        return;
    }
    DeleteNow(it);
}

bool CWorld::RemoveActorByAID(uint32_t id) {
    CGameObject* found = FindActor(id);
    if (!found) return false;
    // Out of the list first: RemoveObject deletes it.
    UnlinkActor(found);
    RemoveObject(found);
    return true;
}

bool CWorld::RemoveItemByAID(uint32_t id) {
    CGameObject* found = FindInList(items, id);
    if (!found) return false;
    RemoveObject(found);
    Unlink(items, found);
    return true;
}

bool CWorld::RemoveSkillByAID(uint32_t id) {
    CGameObject* found = FindInList(skills, id);
    if (!found) return false;
    if (!found->HasDelayedMessages()) {
        RemoveObject(found);
        Unlink(skills, found);
        return true;
    }
    if (std::find(pendingSkillIds.begin(), pendingSkillIds.end(), id) == pendingSkillIds.end())
        pendingSkillIds.push_back(id);
    return false;
}

void CWorld::CreatePlayer() {
    tal::WorldHost* mode = gameMode ? gameMode : tal::GetWorldHost();
    CGameObject* made = mode ? mode->MakePlayer() : nullptr;
    if (!made) return;
    player = made;
    AddObject(made);
}

void CWorld::ClearObjects() {
    // Deleting an object may remove others through the world: the list is
    // taken first and every object is out of the lists before it goes.
    // Copied, not swapped: the list keeps its room for the objects of the
    // next map or burst, which would otherwise regrow it in steps, each
    // large request making the heap walk every small chunk the old objects freed.
    std::vector<CGameObject*> doomed;
    doomed.reserve(objects.size() + waiting_.objects.size());
    doomed.assign(objects.begin(), objects.end());
    objects.clear();
    doomed.insert(doomed.end(), waiting_.objects.begin(), waiting_.objects.end());
    waiting_.Clear();
    actors.clear();
    items.clear();
    skills.clear();
    bySerial_.Clear();
    actorEntries_.Clear();
    actorIds_.Clear();
    player = nullptr;
    for (CGameObject* object : doomed) delete object;
    // Objects made by those destructors go too.
    while (!objects.empty()) {
        CGameObject* object = objects.front();
        objects.erase(objects.begin());
        delete object;
    }
    actors.clear();
    items.clear();
    skills.clear();
    bySerial_.Clear();
    actorEntries_.Clear();
    actorIds_.Clear();
    actorIndexValid_ = true;
    tal::GetEffectHost().ClearAll();
    pendingSkillIds.clear();
}

void CWorld::SendMsgBySerial(CWorld* world, CGameObject* sender, uint64_t serial, int64_t msg, int32_t p1, int32_t p2,
                             int32_t p3, int32_t p4) {
    if (!world || serial == 0) return;
    if (CGameObject* object = world->FindBySerial(serial)) object->SendMsg(sender, msg, p1, p2, p3, p4);
}

// ---- Marked actors -------------------------------------------------------------

void CWorld::MarkActor(uint32_t id) {
    if (!GetGameState().m_worldWords.markActors) return;
    if (std::find(markedActorIds.begin(), markedActorIds.end(), id) == markedActorIds.end())
        markedActorIds.push_back(id);
}

bool CWorld::IsMarkedActor(uint32_t id) const {
    return std::find(markedActorIds.begin(), markedActorIds.end(), id) != markedActorIds.end();
}

void CWorld::ClearMarkedActors() { markedActorIds.clear(); }

void CWorld::PruneMarkedActors() {
    if (!GetGameState().m_worldWords.markActors) {
        markedActorIds.clear();
        return;
    }
    std::erase_if(markedActorIds, [this](uint32_t id) { return FindActor(id) == nullptr; });
}

// ---- Coordinates ---------------------------------------------------------------

void CWorld::CellToWorld(int cellX, int cellY, float& x, float& z) const {
    const int w = attr ? attr->width : 0, h = attr ? attr->height : 0;
    const float size = attr ? static_cast<float>(attr->cellSize) : 5.0f;
    x = static_cast<float>(cellX - w / 2) * size;
    z = static_cast<float>(cellY - h / 2) * size;
}

void CWorld::CellToWorld(float cellX, float cellY, float& x, float& z) const {
    const float w = attr ? static_cast<float>(attr->width) : 0.0f, h = attr ? static_cast<float>(attr->height) : 0.0f;
    const float size = attr ? static_cast<float>(attr->cellSize) : 5.0f;
    x = (cellX - w * 0.5f) * size;
    z = (cellY - h * 0.5f) * size;
}

void CWorld::WorldToCell(float x, float z, int& cellX, int& cellY) const {
    const int w = attr ? attr->width : 0, h = attr ? attr->height : 0;
    const int size = attr && attr->cellSize > 0 ? attr->cellSize : 5;
    cellX = tal::SaturatingInt(x, 1.0e9f) / size + w / 2;
    cellY = tal::SaturatingInt(z, 1.0e9f) / size + h / 2;
}

float CWorld::GetHeight(float x, float z) const { return attr ? attr->GetHeight(x, z) : 0.0f; }

// ---- The tick ------------------------------------------------------------------

void CWorld::FlushDoomed() {
    std::vector<CGameObject*> doomed;
    doomed.swap(doomed_);
    doomedSet_.clear();
    for (CGameObject* object : doomed) {
        if (auto* at = waiting_.Find(object)) {
            waiting_.objects.erase(*at);
            waiting_.at.Erase(object->serial);
        } else if (auto it = std::find(objects.begin(), objects.end(), object); it != objects.end()) {
            objects.erase(it);
        }
        delete object;
    }
}

void CWorld::UpdateVideoTextures() {
    float at[3] = {};
    const bool placed = player && player->GetWorldPosition(at);
    const CVideoTextureMgr::Position position{at[0], at[1], at[2]};
    CSoundMgr* sound = CSoundMgr::GetInstance();
    videoTextures->Update(placed ? &position : nullptr, sound ? sound->GetEffectVolume() : 0,
                          [](const std::string& name) { return CTexMgr::GetInstance().FindTexture(name.c_str()); });
}

void CWorld::OnProcessWithoutTicks() { StepObjects(true); }

// Most waiting objects are digits that end when they come due, more than a
// second after they were made: their map slots, list nodes and memory are
// cold by then, and each is read only through the one before. Fetched in
// stages ahead of the pops, they arrive while the earlier ones are stepped.
// Inlined by force: the compiler takes a call that only prefetches for one
// without effects and drops it.
[[gnu::always_inline]] inline void CWorld::PrefetchWaitingAhead() const {
    const tal::WaitingSet& waiting = waiting_;
    if (const uint64_t serial = waiting.SerialAhead(6)) {
        waiting.at.Prefetch(serial);
        bySerial_.Prefetch(serial);
    }
    if (const uint64_t serial = waiting.SerialAhead(4))
        if (const tal::ObjectList::iterator* node = waiting.at.Find(serial)) __builtin_prefetch(&**node);
    if (const uint64_t serial = waiting.SerialAhead(2))
        if (const tal::ObjectList::iterator* node = waiting.at.Find(serial)) {
            const CGameObject* object = **node;
            actorEntries_.Prefetch(const_cast<CGameObject*>(object));
            // A digit's step and deletion read all of its eight lines.
            const char* at = reinterpret_cast<const char*>(object);
            for (int line = 0; line < 8; ++line) __builtin_prefetch(at + line * 64);
        }
    // One ahead the object has come: it asks for what its end reads elsewhere.
    if (const uint64_t serial = waiting.SerialAhead(0))
        if (const tal::ObjectList::iterator* node = waiting.at.Find(serial)) (**node)->PrefetchWaitEnd();
}

bool CWorld::InTicklessStep() { return g_ticklessStep; }

void CWorld::StepObjects(bool tickless) {
    walking_ = true;
    g_ticklessStep = tickless;
    tal::WaitingSet& waiting = waiting_;
    const Stepping outer = g_stepping;
    // By index: a step may append objects, which this walk reaches too.
    // Places emptied by objects that go or wait are closed after the walk,
    // so that the others keep their places while it runs.
    size_t holes = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        // A crowd's steps wait on memory more than they compute: four objects
        // ahead the first line of the object is fetched, two ahead (it has come
        // by then) the object asks for the rest of what its step reads.
        if (!tickless && i + 4 < objects.size()) __builtin_prefetch(objects[i + 4]);
        if (!tickless && i + 2 < objects.size())
            if (const CGameObject* soon = objects[i + 2]) soon->PrefetchStep();
        CGameObject* object = objects[i];
        if (Doomed(object)) continue;
        if (tickless && !object->StepsWithoutTicks()) continue;
        g_stepping = {this, object, false, 0};
        if (object->OnProcess()) {
            if (g_stepping.waits && g_stepping.object == object && !Doomed(object)) {
                const int64_t now = waiting.Now();
                waiting.objects.push_back(object);
                waiting.at[object->serial] = std::prev(waiting.objects.end());
                waiting.at.Prefetch(object->serial + 8);
                waiting.Push(now + static_cast<int32_t>(g_stepping.due - waiting.lastClock), object->serial);
                objects[i] = nullptr;
                ++holes;
            }
            continue;
        }
        // Removed by someone during its own step: it is on the doomed list already.
        if (Doomed(object)) continue;
        Detach(object);
        objects[i] = nullptr;
        ++holes;
        delete object;
    }
    if (holes != 0) std::erase(objects, nullptr);
    // Only the due waiting objects are stepped, as the walk would step them;
    // none of them steps without a tick.
    const int64_t now = tickless || waiting.Empty() ? 0 : waiting.Now();
    uint64_t serial = 0;
    while (!tickless && waiting.PopDue(now, serial)) {
        PrefetchWaitingAhead();
        const tal::ObjectList::iterator* found = waiting.at.Find(serial);
        if (!found) continue;
        // A step may add to the map or erase from it: the node is kept, not the entry.
        const auto at = *found;
        CGameObject* object = *at;
        if (Doomed(object)) continue;
        g_stepping = {this, object, false, 0};
        const bool lives = object->OnProcess();
        if (Doomed(object)) continue;
        if (lives) {
            if (g_stepping.waits && g_stepping.object == object) {
                // Not over after all: asked again no sooner than the next tick.
                waiting.Push(std::max(now + 1, now + static_cast<int32_t>(g_stepping.due - waiting.lastClock)), serial);
            } else {
                objects.push_back(object);
                waiting.objects.erase(at);
                waiting.at.Erase(serial);
            }
            continue;
        }
        waiting.at.Erase(serial);
        Detach(object);
        waiting.objects.erase(at);
        delete object;
    }
    g_stepping = outer;
    walking_ = false;
    g_ticklessStep = false;
    // Deleting these may remove still others, which then go at once.
    while (!doomed_.empty()) FlushDoomed();
}

void CWorld::OnProcess() {
    // The effect manager's step opens the tick, before the objects' steps.
    tal::GetEffectHost().Process();
    if (videoTextures) UpdateVideoTextures();
    PlaceLoadedModels();
    StepObjects(false);

    // An id leaves the queue with its skill unit, so that a later unit of
    // the same id is not taken for it.
    std::vector<uint32_t> queued;
    queued.swap(pendingSkillIds);
    std::vector<uint32_t> kept;
    for (uint32_t id : queued) {
        CGameObject* skill = FindInList(skills, id);
        if (!skill) continue;
        if (skill->HasDelayedMessages()) {
            kept.push_back(id);
            continue;
        }
        RemoveObject(skill);
        Unlink(skills, skill);
    }
    pendingSkillIds.insert(pendingSkillIds.begin(), kept.begin(), kept.end());
}

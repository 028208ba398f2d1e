#include "world/CWorld.h"

#include "3dlib/CTexMgr.h"
#include "app/CSoundMgr.h"
#include "gamestate/CGameState.h"
#include "resource/C3dAttr.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CGameObject.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"
#include "world/WorldModelLoader.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<uint64_t> g_actorIdGeneration{1};

void Unlink(std::list<CGameObject*>& list, CGameObject* object) {
    if (auto it = std::find(list.begin(), list.end(), object); it != list.end()) list.erase(it);
}
}  // namespace

void NoteActorIdChanged() { ++g_actorIdGeneration; }
uint64_t ActorIdGeneration() { return g_actorIdGeneration.load(); }

WorldLight& GetWorldLight() {
    static WorldLight light;
    return light;
}

CWorld::CWorld() {
    GetGameState().m_worldWords.battleTeamScores = {-1, -1};
}

CWorld::~CWorld() {
    // ClearWorld normally ran; a world deleted without it still frees what it owns.
    if (loader_) WaitForLoader();
    for (CGameObject* object : objects) delete object;
    objects.clear();
    ClearSceneTree();
}

// ---- Objects -------------------------------------------------------------------

void CWorld::AddObject(CGameObject* object) {
    if (!object) return;
    objects.push_back(object);
    bySerial_[object->serial] = object;
}

void CWorld::AddActor(CGameObject* actor) {
    if (!actor) return;
    actors.push_back(actor);
    actorIndexValid_ = false;
}

void CWorld::AddItem(CGameObject* item) {
    if (item) items.push_back(item);
}

void CWorld::AddSkill(CGameObject* skill) {
    if (skill) skills.push_back(skill);
}

CGameObject* CWorld::FindInList(const std::list<CGameObject*>& list, uint32_t id) const {
    for (CGameObject* object : list)
        if (object->GetListId() == id) return object;
    return nullptr;
}

void CWorld::RebuildActorIndex() {
    actorIndex_.clear();
    for (CGameObject* object : actors) actorIndex_.emplace(object->GetListId(), object);
    actorIndexSize_ = actors.size();
    actorIndexGeneration_ = ActorIdGeneration();
    actorIndexValid_ = true;
}

CGameActor* CWorld::GetActorByAID(uint32_t id) {
    // The lists are searched from the front; the index keeps the first match
    // of every id and is rebuilt whenever the list or an id (SetGid) changed.
    if (!actorIndexValid_ || actorIndexGeneration_ != ActorIdGeneration() || actorIndexSize_ != actors.size())
        RebuildActorIndex();
    auto it = actorIndex_.find(id);
    if (it != actorIndex_.end() && it->second->GetListId() == id) return it->second->AsActor();
    // An id written without SetGid: the list itself answers, and the index
    // is made again before the next lookup.
    CGameObject* found = FindInList(actors, id);
    if (found) actorIndexValid_ = false;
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
    auto it = bySerial_.find(serial);
    return it == bySerial_.end() ? nullptr : it->second;
}

CPlayer* CWorld::GetPlayer() const { return player ? player->AsPlayer() : nullptr; }

void CWorld::Detach(CGameObject* object) {
    Unlink(actors, object);
    Unlink(items, object);
    Unlink(skills, object);
    actorIndexValid_ = false;
    bySerial_.erase(object->serial);
    if (object == player) player = nullptr;
}

void CWorld::DeleteNow(std::list<CGameObject*>::iterator at) {
    CGameObject* object = *at;
    objects.erase(at);
    Detach(object);
    delete object;
}

void CWorld::RemoveObject(CGameObject* object) {
    if (!object || doomedSet_.count(object)) return;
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
    CGameObject* found = FindInList(actors, id);
    if (!found) return false;
    RemoveObject(found);
    Unlink(actors, found);
    actorIndexValid_ = false;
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
    std::list<CGameObject*> doomed;
    doomed.swap(objects);
    actors.clear();
    items.clear();
    skills.clear();
    bySerial_.clear();
    actorIndexValid_ = false;
    player = nullptr;
    for (CGameObject* object : doomed) delete object;
    // Objects made by those destructors go too.
    while (!objects.empty()) {
        CGameObject* object = objects.front();
        objects.pop_front();
        delete object;
    }
    actors.clear();
    items.clear();
    skills.clear();
    bySerial_.clear();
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
    std::erase_if(markedActorIds, [this](uint32_t id) { return FindInList(actors, id) == nullptr; });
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
    auto whole = [](float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)) : 0; };
    cellX = whole(x) / size + w / 2;
    cellY = whole(z) / size + h / 2;
}

float CWorld::GetHeight(float x, float z) const { return attr ? attr->GetHeight(x, z) : 0.0f; }

// ---- The tick ------------------------------------------------------------------

void CWorld::FlushDoomed() {
    std::vector<CGameObject*> doomed;
    doomed.swap(doomed_);
    doomedSet_.clear();
    for (CGameObject* object : doomed) {
        if (auto it = std::find(objects.begin(), objects.end(), object); it != objects.end()) objects.erase(it);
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

void CWorld::OnProcess() {
    if (videoTextures) UpdateVideoTextures();
    PlaceLoadedModels();

    walking_ = true;
    for (auto it = objects.begin(); it != objects.end();) {
        CGameObject* object = *it;
        if (doomedSet_.count(object)) {
            ++it;
            continue;
        }
        if (object->OnProcess()) {
            ++it;
            continue;
        }
        // Removed by someone during its own step: it is on the doomed list already.
        if (doomedSet_.count(object)) {
            ++it;
            continue;
        }
        const auto next = std::next(it);
        Detach(object);
        objects.erase(it);
        delete object;
        it = next;
    }
    walking_ = false;
    // Deleting these may remove still others, which then go at once.
    while (!doomed_.empty()) FlushDoomed();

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

#pragma once
// The world of the map the player is on. It owns every object of the map,
// the ground mesh, the placed 3D models and the scene quadtree over them,
// and keeps the attribute grid of the map. The game mode makes one when it
// enters a map, loads it, steps it once per logic tick and clears it when it
// leaves. Main thread only, except the model loader of a load.
#include "app/CVideoTextureMgr.h"
#include "foundation/IntegerKeyMap.h"
#include "world/CQuadTreeNode.h"
#include "world/WaitingObjects.h"
#include "world/WaitingSet.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class C3dActor;
class C3dAttr;
class C3dGround15;
class C3dModelRes;
class CGameActor;
class CGameObject;
class CItem;
class CPlayer;
class CSkill;
struct RswModel;

namespace tal {
class WorldHost;
class WorldModelLoader;
}  // namespace tal

// The light of the current map (direction, diffuse, ambient), handed to the
// renderer, the ground and every model instance.
struct WorldLight {
    float direction[3] = {0.0f, 1.0f, 0.0f};
    float diffuse[3] = {1.0f, 1.0f, 1.0f};
    float ambient[3] = {0.3f, 0.3f, 0.3f};
};
WorldLight& GetWorldLight();

class CWorld {
public:
    // Near models are loaded before the map shows; the others stream in.
    static constexpr float kNearModelDistance = 200.0f;
    // How long leaving a map waits for the model loader before it gives up
    // on it and leaves the map anyway.
    static constexpr uint32_t kLoaderWaitMs = 10000;
    // The time a tick may spend making far models (at least one is made):
    // a map that shows with hundreds due keeps its frame rate.
    static constexpr uint32_t kPlaceBudgetMs = 4;

    CWorld();
    virtual ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // ---- Objects and their id lists ------------------------------------------

    // Appends to the object list, which owns the object from now on.
    void AddObject(CGameObject* object);
    // The id lists (each object must also be in the object list); only an
    // item joins the item list and only a skill unit the skill list.
    void AddActor(CGameObject* actor);
    void AddItem(CGameObject* item);
    void AddSkill(CGameObject* skill);

    // The player for the player's own account id, else GetActorByAID.
    CGameActor* GetGameActorByAID(uint32_t id);
    CGameActor* GetActorByAID(uint32_t id);
    // Asks for the id's slot ahead of a look-up, for callers that have other
    // cold places of the id to ask for meanwhile.
    [[gnu::always_inline]] void PrefetchActorId(uint32_t id) const { actorIds_.Prefetch(id); }
    CItem* GetItemByAID(uint32_t id);
    CGameActor* GetActorByCharID(uint32_t characterId);
    CSkill* GetSkillByAID(uint32_t id);
    // The live object of that serial, or null (the handle objects keep of
    // each other instead of pointers).
    CGameObject* FindBySerial(uint64_t serial) const;
    CPlayer* GetPlayer() const;

    // Deletes the object and takes it out of every list; nothing when it is
    // not in the object list. While the tick walks the objects the deletion
    // waits until the walk has ended (the object is out of the lists at once).
    void RemoveObject(CGameObject* object);
    bool RemoveActorByAID(uint32_t id);
    bool RemoveItemByAID(uint32_t id);
    // A busy skill unit (delayed messages waiting) is queued once and removed
    // by the first tick at which it is idle; false then.
    bool RemoveSkillByAID(uint32_t id);

    // Makes the local player (by the game mode) and appends it.
    void CreatePlayer();
    // Deletes every object; the scene, ground, models and marks stay.
    void ClearObjects();

    // Nothing for a null world or serial 0.
    static void SendMsgBySerial(CWorld* world, CGameObject* sender, uint64_t serial, int64_t msg, int32_t p1,
                                int32_t p2, int32_t p3, int32_t p4);

    // Actors the player marked (while the game state's marking setting is on).
    void MarkActor(uint32_t id);
    bool IsMarkedActor(uint32_t id) const;
    void ClearMarkedActors();
    void PruneMarkedActors();

    // Cells and world units on the attribute grid (no half-cell offset here).
    void CellToWorld(int cellX, int cellY, float& x, float& z) const;
    void CellToWorld(float cellX, float cellY, float& x, float& z) const;
    void WorldToCell(float x, float z, int& cellX, int& cellY) const;
    // The ground height under a world position; 0 without a grid.
    float GetHeight(float x, float z) const;

    // One logic tick: videos, hand-over of loaded models, every object's
    // step, delayed removal of busy skill units.
    void OnProcess();
    // A frame without a logic tick: the steps of the objects that step
    // without ticks, and nothing else.
    void OnProcessWithoutTicks();
    // True while OnProcessWithoutTicks runs the objects' steps.
    static bool InTicklessStep();
    // The videos' next frames into their textures, their sound by the
    // player's distance.
    void UpdateVideoTextures();

    // ---- Loading -----------------------------------------------------------

    // Loads the map the game mode names; a failure shows its error box and
    // leaves an empty, safe world (an empty ground and grid, and a player).
    void LoadWorld();
    void LoadEffectSources();
    // Stops the model loader and waits for it (at most kLoaderWaitMs); false
    // when it did not stop in time.
    bool WaitForLoader();
    void ClearWorld();
    void BuildSceneTree();
    void ClearSceneTree();
    // Waits at most ms for the loader to have read every far model (it is
    // not stopped); true when it has. The next tick places them.
    bool WaitForLoadedModels(uint32_t ms);
    // Whether the last LoadWorld completed.
    bool IsLoaded() const { return loaded_; }
    // Models loaded by the loader and not yet placed.
    int32_t PendingModelCount() const;

    tal::WorldHost* gameMode = nullptr;
    // In step (and drawing) order. A plain array: the tick walks it once per
    // tick, and list nodes would cost it a cache line per object.
    std::vector<CGameObject*> objects;
    std::list<CGameObject*> actors;
    std::list<CGameObject*> items;
    std::list<CGameObject*> skills;
    std::unique_ptr<C3dGround15> ground;
    CGameObject* player = nullptr;
    C3dAttr* attr = nullptr;
    std::vector<std::unique_ptr<C3dActor>> models;
    int32_t placedModelCount = 0;
    CQuadTreeNode sceneRoot;
    const CQuadTreeNodeRes* storedSceneTree = nullptr;
    std::vector<uint32_t> pendingSkillIds;
    std::vector<uint32_t> markedActorIds;
    // The map's four kind flags as the server names them for the map shown:
    // the first and fourth select party rules, the second guild rules, the
    // third side rules. 0 until the server says otherwise.
    int32_t mapKindFlags[4] = {};
    // The playing video textures of the map; made at load, stepped each tick.
    std::unique_ptr<CVideoTextureMgr> videoTextures;
    // How long leaving the map waits for the model loader, and where the
    // loader gets its models (null: the resource manager).
    uint32_t loaderWaitMs = kLoaderWaitMs;
    std::function<C3dModelRes*(const std::string&)> loaderFetch;

private:
    // Unlinks the object from the id lists and the serial index.
    void Detach(CGameObject* object);
    void DeleteNow(std::vector<CGameObject*>::iterator at);
    void FlushDoomed();
    // One step of the objects; tickless: only those that step without ticks.
    void StepObjects(bool tickless);
    void PrefetchWaitingAhead() const;
    CGameObject* FindInList(const std::list<CGameObject*>& list, uint32_t id) const;
    // The id index keeps the first actor (in list order) of every id; it is
    // kept in step by the add, the removals and SetGid, one actor at a time.
    void IndexActor(CGameObject* actor, uint32_t id);
    void UnindexActor(CGameObject* actor, uint32_t id);
    // Takes the actor out of the list and the index; tells the host when no
    // actor of its id is left.
    void UnlinkActor(CGameObject* actor);
    void RebuildActorIndex();
    CGameObject* FindActor(uint32_t id);
    friend void NoteActorIdChanged(CGameObject* actor, uint32_t oldId);
    friend void tal::StepNextTick(CGameObject* object);
    friend const tal::ObjectList& tal::WaitingObjects(const CWorld& world);
    void PlaceLoadedModels();
    // Builds, places and lights one model instance; null when the record
    // names no usable model. Main thread.
    std::unique_ptr<C3dActor> MakeModel(const RswModel& record, C3dModelRes* model);
    void LoadFailed(const std::string& text);
    void MakeSafeEmpty();

    // Short-lived objects (the digits of number notices) come and go by the
    // thousand, and every owner and id look-up goes through these.
    tal::IntegerKeyMap<uint64_t, CGameObject*, tal::KeySpread::InRuns> bySerial_;
    struct ActorEntry {
        uint32_t id = 0;      // the id it is indexed under
        uint64_t order = 0;   // its place in the actor list
    };
    tal::IntegerKeyMap<CGameObject*, ActorEntry> actorEntries_;
    // By id, while an actor has it: the earliest of them in the list (null
    // when none is found) and how many have it, in one slot, so that making
    // or removing an actor reads one place for its id.
    struct IdEntry {
        CGameObject* first = nullptr;
        uint32_t count = 0;
    };
    tal::IntegerKeyMap<uint32_t, IdEntry> actorIds_;
    uint64_t nextActorOrder_ = 0;
    bool actorIndexValid_ = true;
    // Objects removed during the tick walk, deleted when it ends.
    std::vector<CGameObject*> doomed_;
    std::unordered_set<CGameObject*> doomedSet_;
    // Mostly empty: asked for every object the walk steps.
    bool Doomed(CGameObject* object) const { return !doomedSet_.empty() && doomedSet_.count(object); }
    bool walking_ = false;
    bool loaded_ = false;
    std::shared_ptr<tal::WorldModelLoader> loader_;
    // Model resources the placed instances read; released with them.
    std::vector<C3dModelRes*> heldModels_;
    // A grid of the world's own when the map names none that loads.
    std::unique_ptr<C3dAttr> emptyAttr_;
    // Objects left out of the tick walk until their due time.
    tal::WaitingSet waiting_;
};

// An actor's id changed from oldId: every live world that lists it moves it
// in its id index.
void NoteActorIdChanged(CGameObject* actor, uint32_t oldId);

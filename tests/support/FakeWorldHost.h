/*
 * Stands in for the two global hosts that world code calls through, answering from public fields a
 * test sets and keeping the requests in public lists it reads afterwards. Effects take two paths:
 * launches through the manager give CEffect objects that the effect host owns, while directly made
 * effects are RecordingEffect objects handed out as raw pointers. The destructors set the global
 * pointer to null instead of restoring an earlier host, so the lifetimes of two hosts of the same
 * kind must not overlap.
 */
#pragma once
// Test doubles of the game mode as the world and its objects see it, and of
// the effect subsystems: the host converts cells as the game mode does on the
// world it is given and records what it is asked; the effect host makes
// recording effect objects. Both install themselves while they exist.
#include "resource/C3dAttr.h"
#include "effect/object/CEffectMgr.h"
#include "world/CGameObject.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <cmath>
#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tal::test {

class FakeWorldHost : public tal::WorldHost {
public:
    struct Message {
        int64_t msg, a, b, c, d;
    };

    explicit FakeWorldHost(CWorld* w = nullptr) : world(w) { tal::SetWorldHost(this); }
    // The world is not deleted here: it stays with whoever passed it in, and must live as long as
    // the host may be asked about it.
    ~FakeWorldHost() override { tal::SetWorldHost(nullptr); }

    CWorld* GetWorld() override { return world; }
    float GetCameraRotation() const override { return cameraRotation; }
    int64_t SendMsg(int64_t msg, int64_t a, int64_t b, int64_t c, int64_t d) override {
        // The arguments are kept as plain numbers, so an argument that carried a pointer is only
        // good for comparing once its object is gone.
        messages.push_back({msg, a, b, c, d});
        return 0;
    }
    std::string GetMapName() override { return mapName; }
    void SetGroundExtents(int32_t first, int32_t second, int32_t third, int32_t fourth) override {
        extents = {first, second, third, fourth};
    }
    // Gives the centre of a cell, with the middle of the grid at world 0. With a width of 100 and
    // a cell size of 5, cell 50 gives x = 0 * 5 + 2.5 = 2.5 and cell 0 gives -247.5. Without a
    // world or its attribute grid the result is false and the outputs stay untouched.
    bool CellToWorld(int cellX, int cellY, float& x, float& z) override {
        const C3dAttr* grid = world ? world->attr : nullptr;
        if (!grid) return false;
        const float size = static_cast<float>(grid->cellSize);
        x = static_cast<float>(cellX - grid->width / 2) * size + size / 2.0f;
        z = static_cast<float>(cellY - grid->height / 2) * size + size / 2.0f;
        return true;
    }
    // Reverses the conversion and also gives the position within the cell in sixteenths. For a
    // width of 100 and a cell size of 5, x = 2.5 becomes 50.5, which is cell 50, sub 8. Nothing is
    // clamped, so a position off the grid gives a cell off the grid.
    bool WorldToCellSub(float x, float z, int& cellX, int& cellY, int& subX, int& subY) override {
        const C3dAttr* grid = world ? world->attr : nullptr;
        if (!grid) return false;
        const double fx = x / double(grid->cellSize) + grid->width / 2, fz = z / double(grid->cellSize) + grid->height / 2;
        // Rounding down instead of toward zero keeps the sub-position from going negative left of
        // the grid: -0.2 gives cell -1 and sub 12, where a plain cast would give cell 0 and sub
        // -3.
        cellX = static_cast<int>(std::floor(fx));
        cellY = static_cast<int>(std::floor(fz));
        subX = static_cast<int>((fx - cellX) * 16.0);
        subY = static_cast<int>((fz - cellY) * 16.0);
        return true;
    }
    // Sub 0 is the low edge of the cell and sub 8 its centre, because 0.0625 is one sixteenth.
    // Cell 50, sub 8 in a grid 100 wide with cells of 5 gives 8 * 5 * 0.0625 = 2.5, the same point
    // CellToWorld gives for cell 50.
    bool CellSubToWorld(int cellX, int cellY, int subX, int subY, float& x, float& z) override {
        const C3dAttr* grid = world ? world->attr : nullptr;
        if (!grid) return false;
        const float size = static_cast<float>(grid->cellSize);
        x = static_cast<float>(cellX - grid->width / 2) * size + static_cast<float>(subX) * size * 0.0625f;
        z = static_cast<float>(cellY - grid->height / 2) * size + static_cast<float>(subY) * size * 0.0625f;
        return true;
    }
    void ResetFollowTimers(int, int) override { ++followResets; }
    void ClearHeldActorId() override { ++heldCleared; }
    // Counting before indexing keeps a question about an unknown id from adding an entry to the
    // map.
    std::string GetActorName(uint32_t gid) override { return names.count(gid) ? names[gid] : std::string(); }
    tal::ActorNameCard GetActorNameCard(uint32_t gid) override {
        return {cards.count(gid) ? cards[gid] : std::string()};
    }
    void MakeEmblemWnd(CGameActor*, int32_t, int32_t) override {}
    void UnregisterEmblemWnd(CGameActor*) override {}
    void AddWorldObject(CGameObject* object) override {
        // The host takes the object over in either case. Without a world it is deleted at once so
        // that it does not leak, and the caller must not use the pointer afterwards.
        if (world)
            world->AddObject(object);
        else
            delete object;
    }
    // Calls the factory on each request, so whether a new player or the same one comes back is up
    // to the test's function. An unset factory gives null.
    CGameObject* MakePlayer() override { return makePlayer ? makePlayer() : nullptr; }
    CGameObject* MakeEffectMaker() override { return nullptr; }
    CGameObject* MakeSoundMaker() override { return nullptr; }
    CGameObject* AddCorpse(float, float, float, const std::string&, const std::string&, int, int, float) override {
        ++corpses;
        return nullptr;
    }
    std::string GetEmblemFileName(int emblemId) override {
        // Id 0 means no emblem and gives an empty name; id 3 gives "emblem3.bmp".
        return emblemId == 0 ? std::string() : "emblem" + std::to_string(emblemId) + ".bmp";
    }
    void LaunchArrowEffect(const float*, uint32_t targetGid, float delay, int) override {
        arrows.push_back({targetGid, delay});
    }
    void LaunchMandraAttackEffect(uint32_t, int, float) override {}
    void PlayWave(const std::string& name, float, float, float, float, float, float) override {
        waves.push_back(name);
    }
    void ShowLoadProgress(int percent) override { progress.push_back(percent); }
    CView* GetView() override { return view; }
    bool IsPickupRequested(uint32_t itemId) const override { return pickups.count(itemId) != 0; }
    void AddPickupRequest(uint32_t itemId) override { pickups.insert(itemId); }
    // A skill without an entry has range 1, so a test lists only the skills whose range matters to
    // it.
    int GetSkillAttackRange(int skillId, int) override { return skillRanges.count(skillId) ? skillRanges[skillId] : 1; }
    // The bytes are copied, so the caller may reuse its buffer right after the call.
    void SendToServer(const uint8_t* bytes, int length) override { sent.emplace_back(bytes, bytes + length); }
    void ForgetActor(uint32_t gid) override { forgotten.push_back(gid); }
    void OnPlayerMoveStart(int x, int y) override { moveStarts.emplace_back(x, y); }
    struct Dummy {
        float at[3];
        int id, duration, value;
    };
    void LaunchDummyEffect(const float at[3], int id, int duration, int value) override {
        // The three coordinates are copied one by one because the parameter is really a pointer
        // into the caller's memory.
        dummies.push_back({{at[0], at[1], at[2]}, id, duration, value});
    }

    // Returns the first argument of each message with this number, in sending order. An empty
    // result means that it was never sent; the other arguments have to be read from `messages`.
    std::vector<int64_t> MessagesOf(int64_t msg) const {
        std::vector<int64_t> firsts;
        for (const Message& m : messages)
            if (m.msg == msg) firsts.push_back(m.a);
        return firsts;
    }

    // Read anew on each conversion, so a test can set or exchange the world after constructing the
    // host.
    CWorld* world = nullptr;
    float cameraRotation = 0.0f;
    std::string mapName;
    // The arrows launched: target and delay.
    std::vector<std::pair<uint32_t, float>> arrows;
    std::vector<int32_t> extents;
    std::vector<Message> messages;
    std::vector<uint32_t> forgotten;  // ids of actors the world deleted the last of
    std::map<uint32_t, std::string> names;
    std::map<uint32_t, std::string> cards;
    std::vector<std::string> waves;
    std::vector<int> progress;
    std::function<CGameObject*()> makePlayer;
    CView* view = nullptr;
    std::set<uint32_t> pickups;
    std::map<int, int> skillRanges;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<Dummy> dummies;
    std::vector<std::pair<int, int>> moveStarts;  // the cells the player's server walks were told with
    int followResets = 0;
    int heldCleared = 0;
    int corpses = 0;
};

// An effect object that keeps what it was told.
class RecordingEffect : public CGameObject {
public:
    struct Message {
        // Kept for comparing identity only; the sender may have been deleted by the time a test
        // looks at it.
        const CGameObject* sender;
        int64_t msg, p1, p2;
    };
    explicit RecordingEffect(int id, std::vector<int>* deaths = nullptr) : effectId(id), deaths_(deaths) {}
    ~RecordingEffect() override {
        // Reports the deletion by id, since the object itself can no longer be asked. The list is
        // not owned and must outlive the effect; for effects from MakeTalEffect that means the
        // host must outlive them.
        if (deaths_) deaths_->push_back(effectId);
    }
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t, int64_t) override {
        received.push_back({sender, msg, p1, p2});
        return 0;
    }
    int Count(int64_t msg) const {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of matching messages.
        for (const Message& m : received) n += m.msg == msg;
        return n;
    }

    int effectId;
    const CGameObject* owner = nullptr;
    float offset[3] = {};
    bool forceRender = false;
    int lifeTime = 0;
    int elapsed = 0;
    // -1 in each channel shows that no override was set, which keeps that case apart from an
    // override to black (0, 0, 0).
    int colour[3] = {-1, -1, -1};
    std::vector<Message> received;

private:
    std::vector<int>* deaths_;
};

class FakeEffectHost : public tal::EffectHost {
public:
    FakeEffectHost() { tal::SetEffectHost(this); }
    ~FakeEffectHost() override { tal::SetEffectHost(nullptr); }

    // One launch through the effect manager, as it was asked.
    struct ManagerCall {
        uint32_t owner;
        int id;
        float at[3];
        uint32_t target;
        int parameter;
        bool reuse;
    };

    bool IsRegistered(int id) override { return registered.count(id) != 0; }
    // Ids in managerMakes give an effect (kept by the host), the others none.
    CEffect* LaunchEffect(uint32_t owner, int id, const float* at, uint32_t target, int parameter,
                          bool reuse) override {
        // Both records are made before the decision whether an effect exists, so a launch answered
        // with null is still counted by ManagerCount.
        managerLaunches.push_back({owner, id});
        ManagerCall call{owner, id, {}, target, parameter, reuse};
        // Without a position the recorded one stays 0, 0, 0, which looks the same as a launch at
        // the origin.
        if (at) std::copy(at, at + 3, call.at);
        managerCalls.push_back(call);
        if (!managerMakes.count(id)) return nullptr;
        managerEffects.push_back(std::make_unique<CEffect>(id));
        // A second launch for the same owner and id replaces this entry, so FindOwnerEffect gives
        // the newest effect. The older one stays alive in managerEffects, and pointers to it
        // remain valid. The `reuse` flag is only recorded and does not change this.
        ownerEffects[{owner, id}] = managerEffects.back().get();
        managerIds[managerEffects.back().get()] = id;
        return managerEffects.back().get();
    }
    CEffect* FindOwnerEffect(uint32_t owner, int id) override {
        auto it = ownerEffects.find({owner, id});
        return it == ownerEffects.end() ? nullptr : it->second;
    }
    bool HasOwnerEffect(uint32_t owner, int id) override { return FindOwnerEffect(owner, id) != nullptr; }
    // Only notes the question. The effect is not deleted, so the pointer in finishedChecks stays
    // usable while the host exists.
    void DeleteIfFinished(CEffect* effect) override { finishedChecks.push_back(effect); }
    int GetLifeTime(int id) override {
        auto it = lifetimes.find(id);
        // An id without an entry lives 100 frames.
        return it == lifetimes.end() ? 100 : it->second;
    }
    // The cast is unchecked, here and in the other methods taking a CGameObject effect: the object
    // must be a RecordingEffect, as MakeTalEffect returns.
    int GetEffectLifeTime(CGameObject* effect) override { return static_cast<RecordingEffect*>(effect)->lifeTime; }
    int GetEffectElapsed(CGameObject* effect) override { return static_cast<RecordingEffect*>(effect)->elapsed; }
    void SetEffectLifeTime(CGameObject* effect, int frames) override {
        static_cast<RecordingEffect*>(effect)->lifeTime = frames;
    }
    void SetColourOverride(CGameObject* effect, int r, int g, int b) override {
        auto* e = static_cast<RecordingEffect*>(effect);
        e->colour[0] = r;
        e->colour[1] = g;
        e->colour[2] = b;
    }
    // Reads each object in `made`, so it may be called only while all of them are alive. After the
    // world has deleted some, `deaths` holds their ids.
    int MadeCount(int id) const {
        int n = 0;
        for (const RecordingEffect* e : made) n += e->effectId == id;
        return n;
    }
    int ManagerCount(int id) const {
        int n = 0;
        for (const ManagerCall& c : managerCalls) n += c.id == id;
        return n;
    }
    // Records the request without touching ownerEffects, so HasOwnerEffect still answers true for
    // a stopped effect.
    void StopOwnerEffect(uint32_t owner, int id) override { stops.push_back({owner, id}); }
    void ClearAll() override { ++clears; }
    void Process() override { ++processes; }
    // Counts only; the object stays in managerEffects and is freed with the host.
    void DeleteEffect(CEffect*, bool) override { ++deletedManagerEffects; }
    void SetBall(CEffect* effect, int kind, int index) override { ballSets.push_back({effect, kind, index}); }
    void MoveFirstBall(CEffect* effect, int index) override { firstBallMoves.push_back({effect, index}); }
    CGameObject* MakeTalEffect(int id) override {
        // A refused request leaves no trace in `made`, unlike a manager launch that gives null.
        if (refuse) return nullptr;
        auto* effect = new RecordingEffect(id, &deaths);
        made.push_back(effect);
        return effect;
    }
    void InitTalEffect(CGameObject* effect, CGameObject* owner, int, float x, float y, float z) override {
        auto* e = static_cast<RecordingEffect*>(effect);
        e->owner = owner;
        e->offset[0] = x;
        e->offset[1] = y;
        e->offset[2] = z;
    }
    void SetForceRender(CGameObject* effect, bool on) override { static_cast<RecordingEffect*>(effect)->forceRender = on; }
    void SetEffectVariant(CEffect* effect, int variant) override { variants.push_back({effect, variant}); }
    void ConfigureEmitter(CEffect* effect, const EmitterSettings& settings) override {
        emitters.push_back({effect, settings});
    }
    void SetEffectFloat(CEffect* effect, int setter, float value) override {
        auto it = managerIds.find(effect);
        // Stored by id instead of by pointer so that FloatsOf can gather values over several
        // effects of one id. An effect that LaunchEffect did not make is filed under -1.
        floatSets.push_back({it == managerIds.end() ? -1 : it->second, setter, value});
    }
    // The values the setter was given, in order, for the manager effects of an id.
    std::vector<float> FloatsOf(int id, int setter) const {
        std::vector<float> values;
        for (const FloatSet& f : floatSets)
            if (f.id == id && f.setter == setter) values.push_back(f.value);
        return values;
    }

    std::set<int> registered;
    std::set<int> managerMakes;
    std::map<int, int> lifetimes;
    std::vector<std::pair<uint32_t, int>> managerLaunches;
    std::vector<ManagerCall> managerCalls;
    // Holding the effects by unique_ptr keeps their addresses stable when the vector grows, which
    // the raw pointers in the maps and records rely on.
    std::vector<std::unique_ptr<CEffect>> managerEffects;
    std::map<std::pair<uint32_t, int>, CEffect*> ownerEffects;
    std::vector<CEffect*> finishedChecks;
    std::vector<std::pair<uint32_t, int>> stops;
    std::vector<RecordingEffect*> made;  // owned by the world
    std::vector<int> deaths;
    struct BallSet {
        CEffect* effect;
        int kind, index;
    };
    std::vector<BallSet> ballSets;
    std::vector<std::pair<CEffect*, int>> firstBallMoves;
    std::vector<std::pair<CEffect*, int>> variants;
    std::vector<std::pair<CEffect*, EmitterSettings>> emitters;
    std::map<const CEffect*, int> managerIds;  // the id each manager effect was made for
    struct FloatSet {
        int id, setter;
        float value;
    };
    std::vector<FloatSet> floatSets;
    int deletedManagerEffects = 0;
    bool refuse = false;
    int clears = 0;
    int processes = 0;
};

}  // namespace tal::test

#pragma once
// The running game mode as the world and the objects of a map see it. The
// game mode lies above them: it implements this and installs itself while
// it exists; outside the game mode there is none. Main thread only.
#include <cstdint>
#include <string>

class CGameActor;
class CGameObject;
class CView;
class CWorld;

namespace tal {

// A name card of an actor: the name it carries (empty without one).
struct ActorNameCard {
    std::string name;
};

class WorldHost {
public:
    virtual ~WorldHost() = default;

    // The current world (null between maps) and the camera's rotation in degrees.
    virtual CWorld* GetWorld() = 0;
    virtual float GetCameraRotation() const = 0;
    // The camera of the game mode; null without one.
    virtual CView* GetView() { return nullptr; }

    // The game mode's message entry for the world and the actors: 5 (the
    // player died), 9 (answers the world-resource name's address; see
    // GetMapName), 12 (actor id, cell x, cell y: its standing cell), 13
    // (actor id: it walks or died), 148 (a companion's talk value), and the
    // requests the objects build. Unknown messages answer 0.
    virtual int64_t SendMsg(int64_t msg, int64_t a, int64_t b, int64_t c, int64_t d) = 0;
    // Message 9 as a text: the map's world-resource name ("....rsw").
    virtual std::string GetMapName() = 0;
    // The world resource's four ground extents, in the file's order.
    virtual void SetGroundExtents(int32_t first, int32_t second, int32_t third, int32_t fourth) = 0;

    // Cells and world positions on the current attribute grid: the centre of
    // a cell; a world point's cell and sixteenth (0..15); a cell plus
    // sixteenths without the half-cell offset. False without a grid.
    virtual bool CellToWorld(int cellX, int cellY, float& x, float& z) = 0;
    virtual bool WorldToCellSub(float x, float z, int& cellX, int& cellY, int& subX, int& subY) = 0;
    virtual bool CellSubToWorld(int cellX, int cellY, int subX, int subY, float& x, float& z) = 0;

    // Both follow timers to 0 at the end of a walk; -1 keeps a value.
    virtual void ResetFollowTimers(int first, int second) = 0;
    // The held actor id that actor message 98 clears.
    virtual void ClearHeldActorId() = 0;
    // An actor's name as the game mode knows it (a copy), and its name card.
    virtual std::string GetActorName(uint32_t gid) = 0;
    virtual ActorNameCard GetActorNameCard(uint32_t gid) = 0;
    // Opens the emblem window of an actor once; the registry forgets it when
    // the actor goes.
    virtual void MakeEmblemWnd(CGameActor* actor, int32_t guildId, int32_t version) = 0;
    virtual void UnregisterEmblemWnd(CGameActor* actor) = 0;

    // Appends an object to the current world's object list (deleted when
    // there is no world).
    virtual void AddWorldObject(CGameObject* object) = 0;
    // The objects the world makes while it loads: the local player, and the
    // map's effect and sound sources. Null when the game mode makes none.
    virtual CGameObject* MakePlayer() = 0;
    virtual CGameObject* MakeEffectMaker() = 0;
    virtual CGameObject* MakeSoundMaker() = 0;
    // A corpse of the actor's look; null when none is made.
    virtual CGameObject* AddCorpse(float x, float y, float z, const std::string& actName, const std::string& sprName,
                                   int action, int motion, float angle) = 0;
    // The projectiles an attack launches.
    virtual void LaunchArrowEffect(const float start[3], uint32_t targetGid, float delay, int job) = 0;
    virtual void LaunchMandraAttackEffect(uint32_t targetGid, int job, float delay) = 0;

    // A wave resource played at a position relative to the listener.
    virtual void PlayWave(const std::string& name, float dx, float dy, float dz, float maxDistance, float minDistance,
                          float volume) = 0;
    // The load progress of a map: shown with the windows and presented.
    virtual void ShowLoadProgress(int percent) = 0;

    // ---- What the player characters and the local player ask -------------------
    // The camera distance of the zoom input (300 at start, 230..400) and its
    // maximum, which also caps the camera's destination distance.
    virtual float GetCameraDistance() const { return 300.0f; }
    virtual float GetMaxCameraDistance() const { return 400.0f; }
    virtual float GetMinCameraDistance() const { return 230.0f; }
    // The longitude the camera turns to (degrees); 0 without a camera.
    virtual float GetViewDestLongitude() const { return 0.0f; }
    // The pick toggle compared with the Shift state when actors register.
    virtual int GetPickToggle() const { return 0; }
    // The target-id value of the input code, reset when the player stands.
    virtual void ResetTargetId() {}
    // The hold value that some status changes reset.
    virtual void ResetHoldValue() {}
    // Ground items already asked for.
    virtual bool IsPickupRequested(uint32_t /*itemId*/) const { return false; }
    virtual void AddPickupRequest(uint32_t /*itemId*/) {}
    // The range of a skill in cells (the player's skill list by default).
    virtual int GetSkillAttackRange(int skillId, int level);
    // The mark the packet handlers keep for an NPC; false when none.
    virtual bool FindNpcMark(uint32_t /*gid*/, int& /*kind*/, int& /*second*/) { return false; }
    // The companion the player's input has targeted (a click in companion mode).
    virtual bool IsCompanionTarget(uint32_t /*gid*/) const { return false; }
    // The companions' pending move orders of a ground click end.
    virtual void ClearCompanionMoveOrders() {}
    // An invisible effect launcher at a position for a duration.
    virtual void LaunchDummyEffect(const float /*position*/[3], int /*effectId*/, int /*duration*/, int /*value*/) {}
    // A projectile from a point to a point (CGameMode::LaunchArrowEffect2).
    virtual void LaunchArrowEffect2(const float /*start*/[3], const float /*destination*/[3], float /*delay*/) {}
    // The selection window of a ground skill (ids 84 and 101) with its record
    // {skill id, x, y, level}.
    virtual void OpenSkillCellWindow(int /*windowId*/, const int32_t /*record*/[4]) {}
    // The image file of a guild emblem by its id; empty when unknown.
    virtual std::string GetEmblemFileName(int /*emblemId*/) { return {}; }
    // A packet for the game server, sent whole.
    virtual void SendToServer(const uint8_t* /*bytes*/, int /*length*/) {}
    // The world deleted the last actor of that id: what the host kept about it goes.
    virtual void ForgetActor(uint32_t /*gid*/) {}
    // The local player starts walking to a new destination cell (the server's
    // move answer); the navigation follows it.
    virtual void OnPlayerMoveStart(int /*x*/, int /*y*/) {}
};

// Null uninstalls. The game mode installs itself.
void SetWorldHost(WorldHost* host);
namespace detail {
extern WorldHost* g_worldHost;
}
// Null outside the game mode. Inline: every actor asks several times a tick.
inline WorldHost* GetWorldHost() { return detail::g_worldHost; }
// The host's world: null outside the game mode and between maps.
CWorld* CurrentWorld();

}  // namespace tal

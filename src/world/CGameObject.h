#pragma once
// The root of everything that lives in a map: a serial number, a per-tick
// step that says whether the object lives on, the message operation, drawing
// and facing. It sits with the world, which owns, steps and deletes every
// object; the object classes above build on it. The last group of virtual
// operations is what the world's lists ask of the objects they hold.
#include <cstdint>

struct Matrix;
class CGameActor;
class CItem;
class CSkill;
class CPlayer;
class CAbleToMakeEffect;

// One 64-bit counter for the whole run: the first object made gets 1, and
// serials are never reused (map changes do not reset it).
class CGameObjectIDGenerator {
public:
    static uint64_t Next();
    static uint64_t Last();
};

class CGameObject {
public:
    CGameObject();
    virtual ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // False: the world deletes the object after this tick's step.
    virtual bool OnProcess() { return true; }
    // Messages and parameters are 64-bit; a parameter often carries a record's address.
    virtual int64_t SendMsg(CGameObject* /*sender*/, int64_t /*msg*/, int64_t /*p1*/ = 0, int64_t /*p2*/ = 0,
                            int64_t /*p3*/ = 0, int64_t /*p4*/ = 0) {
        return 0;
    }
    virtual void Render(const Matrix& /*view*/) {}
    // Direction 0..7 of a facing angle as the camera sees it (truncated form).
    virtual int GetDirection(float angle);
    // The world position of a placed object; false for one without.
    virtual bool GetWorldPosition(float /*out*/[3]) const { return false; }

    // Typed views for the world's id lists; null when the object is not one.
    virtual CGameActor* AsActor() { return nullptr; }
    virtual CItem* AsItem() { return nullptr; }
    virtual CSkill* AsSkill() { return nullptr; }
    virtual CPlayer* AsPlayer() { return nullptr; }
    // Followers look their owner up by serial every step: a cast that asks
    // no type names.
    virtual CAbleToMakeEffect* AsEffectMaker() { return nullptr; }
    // The id the world's finders compare: an actor's gid, a ground item's or
    // a ground skill unit's server id.
    virtual uint32_t GetListId() const { return 0; }
    // True while delayed messages wait (a busy skill unit is not removed yet).
    virtual bool HasDelayedMessages() const { return false; }
    // True for a player character (object type 0) keeping that character id.
    virtual bool HasCharacterId(uint32_t /*characterId*/) const { return false; }
    // True for an object whose step also runs in a frame without logic ticks
    // (CWorld::OnProcessWithoutTicks); it tells the two calls apart by
    // CWorld::InTicklessStep.
    virtual bool StepsWithoutTicks() const { return false; }
    // Asks the cache for what the object's next step reads; the world's walk
    // calls it two objects ahead. Prefetches only: nothing is changed.
    virtual void PrefetchStep() const {}
    // The same for the step that ends the object's wait (WaitingObjects.h);
    // the world calls it one due object ahead.
    virtual void PrefetchWaitEnd() const {}

    uint64_t serial = 0;
};

// The direction rules shared by the objects: the angle a relative to the
// camera, brought into 0 <= a < 360, then truncated (a / 45) or rounded (0
// below 22.5 and above 337.5, else (a + 22.5) / 45).
// Inline: every walking actor asks each tick.
inline int TruncatedDirection(float relativeAngle) { return static_cast<int>(relativeAngle / 45.0f) & 7; }
inline int RoundedDirection(float relativeAngle) {
    if (relativeAngle < 22.5f || relativeAngle > 337.5f) return 0;
    return static_cast<int>((relativeAngle + 22.5f) / 45.0f) & 7;
}
// -cameraRotation - angle in 0 <= a < 360; cameraRotation 0 without a game mode.
float RelativeToCamera(float angle);
// The reduction of RelativeToCamera for a value a that is not yet in range.
float ReduceRelativeAngle(float a);
// The same for a camera rotation the caller already has. Inline: a facing
// asked each tick is nearly always one step from the range, and the step is
// the one the full reduction would take first.
inline float RelativeToCamera(float angle, float cameraRotation) {
    float a = -cameraRotation - angle;
    if (a < 0.0f && a > -720.0f) a += 360.0f;
    if (a >= 0.0f && a < 360.0f) return a;
    return ReduceRelativeAngle(a);
}

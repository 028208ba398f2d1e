/*
 * Holds an object's sprite and action files by counted references and steps its animation.
 * SetAction starts a plain motion and clears the two scripted kinds, so SetTimedMotion or
 * SetStagedMotion has to follow it; ProcessMotion then picks the frame on each call, and
 * PlaySoundsSince plays the sound events of the frames passed. The times come from ActorNow, which
 * an ActorClockHold can pin to one reading. FaceTo stores a world angle, which ProcessMotion turns
 * into a direction and adds to the base action.
 */
#include "actor/CRenderObject.h"

#include "actor/CGameActor.h"
#include "foundation/SaturatingInt.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

namespace {

// The job whose sprites every render object shows until it gets its own.
constexpr int kPlaceholderJob = 46;
// The fixed action file whose frame counts state 45 animates by.
constexpr const char* kState45Act = "\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xbf\xa9\\\xb4\xeb\xc1\xd6\xb1\xb3_\xbf\xa9"
                                    "2.Act";

// Hands the caller one added reference, which it must Release; a name that does not load, or loads
// as another type, gives null and adds none.
template <typename T>
T* Acquire(const std::string& name) {
    CRes* res = CResMgr::GetInstance().GetByName(name);
    if (!res) return nullptr;
    // Nearly always the very type: the full cast only for anything else.
    T* typed = typeid(*res) == typeid(T) ? static_cast<T*>(res) : dynamic_cast<T*>(res);
    if (typed) typed->AddRef();
    return typed;
}

bool InReplay() { return g_replayPlaying != 0; }

// atan2 in float radians, nearly always the correctly rounded value (the
// library's float atan2 is itself up to an ulp off): every walking actor asks
// for its facing each tick, and the library's costs several times this. Zero,
// infinite and NaN inputs take the library's path, so signed zeros and the
// special cases stay exactly its answers.
float Atan2Radians(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const bool steep = ay > ax;
    const double hi = steep ? ay : ax, lo = steep ? ax : ay;
    if (!(hi > 0.0 && hi <= std::numeric_limits<float>::max())) return std::atan2(y, x);
    // Above tan(pi/8) the angle is pi/4 plus atan((lo - hi) / (lo + hi)), which
    // keeps the series short; lo - hi and lo + hi are exact in double, so a
    // diagonal gives exactly pi/4.
    double num = lo, den = hi, base = 0.0;
    if (lo > hi * 0.41421356237309503) {
        num = lo - hi;
        den = lo + hi;
        base = 0.78539816339744831;
    }
    const double t = num / den, z = t * t;
    // Minimax for atan(t) / t over t * t <= 3 - 2 sqrt(2): relative error 2e-11.
    // Evaluated in pairs rather than from the top down: a walking actor waits
    // on this chain every tick, and pairs halve its length.
    const double z2 = z * z, z4 = z2 * z2;
    const double low = (0.99999999997929767 + z * -0.3333333213495448) + z2 * (0.1999988637803711 + z * -0.14281651147733532);
    const double high = (0.11041187510180234 + z * -0.08459798864932179) + z2 * 0.047143353811257963;
    const double p = low + z4 * high;
    double r = base + t * p;
    // The folds are undone in this order, steepness first and then the sign of x. For y = 5, x =
    // -1 the series gives 0.197 for the ratio 0.2, the steep case makes it 1.373, and the negative
    // x makes it 1.768.
    if (steep) r = 1.5707963267948966 - r;
    if (std::signbit(x)) r = 3.1415926535897931 - r;
    return std::copysign(static_cast<float>(r), y);
}

// read is kept apart from now because 0 is a possible clock reading. The state is per thread, so a
// hold on one thread leaves the clock of others running.
struct HeldClock {
    int depth = 0;
    bool read = false;
    uint32_t now = 0;
};
thread_local HeldClock g_heldClock;

}  // namespace

uint32_t ActorNow() {
    HeldClock& held = g_heldClock;
    if (held.depth == 0) return tal::platform::TimeGetTime();
    if (!held.read) {
        held.now = tal::platform::TimeGetTime();
        held.read = true;
    }
    return held.now;
}

ActorClockHold::ActorClockHold() { ++g_heldClock.depth; }

ActorClockHold::~ActorClockHold() {
    // An inner hold that ends must not clear the reading, or the time would move under the outer
    // one.
    if (--g_heldClock.depth == 0) g_heldClock.read = false;
}

float AngleBetween(float x1, float z1, float x2, float z2) {
    // Degrees by the game's own pi; a product where a quotient would add its
    // latency to every walking actor's tick.
    constexpr double kDegreesPerRadian = 180.0 / 3.141592;
    // The argument order puts 0 degrees toward smaller z and 90 toward larger x. From (0, 0) to
    // (-1, 0) the arctangent gives about -90, which the next line turns into 270.
    float a = static_cast<float>(Atan2Radians(x2 - x1, -(z2 - z1)) * kDegreesPerRadian);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which has to become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

int GetDirectionOf(float angle, bool rounded) {
    if (!tal::GetWorldHost()) return 0;
    const float a = RelativeToCamera(angle);
    return rounded ? RoundedDirection(a) : TruncatedDirection(a);
}

int GetRelativeAngle(float angle) {
    if (!tal::GetWorldHost()) return 0;
    return static_cast<int>(RelativeToCamera(angle)) % 360;
}

CRenderObject::CRenderObject() : hitTime(ActorNow()) { TakePlaceholderSprites(); }

CRenderObject::CRenderObject(NoPlaceholder) : hitTime(ActorNow()) {}

void CRenderObject::TakePlaceholderSprites() {
    // Without the job tables there is no placeholder file to name.
    const char* job = GetGameState().GetJobName(kPlaceholderJob, -1);
    if (!job || !*job) return;
    const std::string base = std::string("NPC\\") + job;
    // Both new files are taken before the old ones are released, so a file that is already in use
    // does not lose its last reference in between.
    CSprRes* spr = Acquire<CSprRes>(base + ".spr");
    CActRes* act = Acquire<CActRes>(base + ".act");
    if (sprRes) sprRes->Release();
    if (actRes) actRes->Release();
    sprRes = spr;
    actRes = act;
}

CRenderObject::~CRenderObject() {
    if (sprRes) sprRes->Release();
    if (actRes) actRes->Release();
}

void CRenderObject::Render(const Matrix& view) {
    if (!visible) return;
    DrawShadow(view, zoom);
    DrawSprite(view, false);
}

int CRenderObject::GetDirection(float a) { return GetDirectionOf(a, false); }

void CRenderObject::SetMotionSpeed(float value) {
    if (g_replayPlaying) value *= CReplayMgr::GetInstance().GetSpeedFactor();
    if (value > 0.0f) motionSpeed = value;
}

void CRenderObject::SetScreenPos(float x, float y) {
    // Room is left for the offsets added to a screen point.
    screenX = tal::SaturatingInt(x, 1.0e9f);
    screenY = tal::SaturatingInt(y, 1.0e9f);
}

void CRenderObject::SetSprActByName(const std::string& name) {
    const std::string base = name.substr(0, name.find('.'));
    SetSprName(base + ".spr");
    SetActName(base + ".act");
    // Last, because SetAction reads its delay from the action file just set.
    SetAction(0, 10, 0);
}

void CRenderObject::SetSprName(const std::string& name) {
    ++spriteWrites_;
    if (sprRes) sprRes->Release();
    sprRes = Acquire<CSprRes>(name);
}

void CRenderObject::SetActName(const std::string& name) {
    ++spriteWrites_;
    if (actRes) actRes->Release();
    actRes = Acquire<CActRes>(name);
}

void CRenderObject::ShareSprites(const CRenderObject& other) {
    // References are added before the old ones go, so sharing with itself or with an object of the
    // same files cannot drop a count to zero.
    if (other.sprRes) other.sprRes->AddRef();
    if (other.actRes) other.actRes->AddRef();
    if (sprRes) sprRes->Release();
    if (actRes) actRes->Release();
    sprRes = other.sprRes;
    actRes = other.actRes;
    ++spriteWrites_;
}

const char* CRenderObject::GetActName() const { return actRes ? actRes->GetName() : nullptr; }
const char* CRenderObject::GetSprName() const { return sprRes ? sprRes->GetName() : nullptr; }

void CRenderObject::FaceTo(float x, float z) {
    // An equal point has no direction: AngleBetween would answer about 180 and turn the object
    // there.
    if (x == pos[0] && z == pos[2]) return;
    angle = AngleBetween(pos[0], pos[2], x, z);
}

float CRenderObject::DistanceTo(float x, float z) const {
    const float dx = x - pos[0], dz = z - pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

float CRenderObject::Distance3D(float x, float y, float z) const {
    const float dx = x - pos[0], dy = y - pos[1], dz = z - pos[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Values other than -1 are cut to a byte, so 256 stores 0, and colorLocked is not asked here, as
// it is in AddColor.
void CRenderObject::SetColor(int a, int r, int g, int b) {
    if (a != -1) colorA = static_cast<uint8_t>(a);
    if (r != -1) colorR = static_cast<uint8_t>(r);
    if (g != -1) colorG = static_cast<uint8_t>(g);
    if (b != -1) colorB = static_cast<uint8_t>(b);
}

void CRenderObject::AddColor(int a, int r, int g, int b) {
    if (colorLocked) return;
    auto add = [](uint8_t& byte, int delta) { byte = static_cast<uint8_t>(std::clamp(byte + delta, 0, 255)); };
    add(colorA, a);
    add(colorR, r);
    add(colorG, g);
    add(colorB, b);
}

uint32_t CRenderObject::GetColorWord() const {
    return static_cast<uint32_t>(colorA) << 24 | static_cast<uint32_t>(colorR) << 16 |
           static_cast<uint32_t>(colorG) << 8 | colorB;
}

void CRenderObject::SetColorWord(uint32_t argb) {
    colorA = static_cast<uint8_t>(argb >> 24);
    colorR = static_cast<uint8_t>(argb >> 16);
    colorG = static_cast<uint8_t>(argb >> 8);
    colorB = static_cast<uint8_t>(argb);
}

// motionSpeed becomes the action's delay times speedFactor: outside a replay, delay 4 and factor
// 1.5 give 6. A delay not above 0 falls back on the speed already set. motionStartTime is not
// touched, so the frame clock goes on from the start already stored.
void CRenderObject::SetAction(int action, int, int type) {
    float delay = actRes ? actRes->GetDelay(action) : CActRes::kDefaultDelay;
    const float replay = InReplay() ? CReplayMgr::GetInstance().GetSpeedFactor() : 1.0f;
    delay *= replay;
    if (delay > 0.0f) motionSpeed = delay;
    if (motionSpeed < 1.0f) {
        if (InReplay()) {
            if (replay > 0.0f) motionSpeed = replay;
        } else {
            motionSpeed = 1.0f;
        }
    }
    float x = motionSpeed * speedFactor;
    if (InReplay()) x *= replay;
    if (x > 0.0f) motionSpeed = x;
    baseAction = curAction = action;
    curMotion = 0;
    motionType = type;
    motionDone = 0;
    repeatCount = 1.0f;
    speedFactor = 1.0f;
    timedMotionOn = stagedMotionOn = 0;
}

void CRenderObject::ScaleMotionSpeed(float factor) {
    // Starts from the file's delay and not from motionSpeed, so repeated calls do not multiply up.
    float speed = (actRes ? actRes->GetDelay(baseAction) : CActRes::kDefaultDelay) * factor;
    if (InReplay()) speed *= CReplayMgr::GetInstance().GetSpeedFactor();
    if (speed > 0.0f) motionSpeed = speed;
}

// Has to follow SetTimedMotion or SetStagedMotion, which write seqEndTime themselves.
void CRenderObject::SetSeqEndIn(uint32_t ms) { seqEndTime = ActorNow() + ms; }

void CRenderObject::SetTimedMotion(int action, int first, int last, int holdAction, int holdMotion, int timed,
                                   uint32_t durationMs, int loop) {
    seqAction = static_cast<uint8_t>(action);
    seqMotion = seqFirst = static_cast<uint8_t>(first);
    seqLast = static_cast<uint8_t>(last);
    seqHoldAction = static_cast<uint8_t>(holdAction);
    seqHoldMotion = static_cast<uint8_t>(holdMotion);
    seqLoopOrTarget = loop;
    seqTimed = timed;
    seqHolding = 0;
    timedMotionOn = 1;
    stagedMotionOn = 0;
    // ShowSequenceFrame neither steps nor ends an untimed motion: it stays on its first frame
    // until something else replaces it.
    seqEndTime = timed ? ActorNow() + durationMs : 0;
    // Counting from 1 gives the first frame its full share: with 10 step ticks the first step
    // falls on the tenth tick, where a start at 0 would step at once.
    seqTickCount = 1;
}

void CRenderObject::SetStagedMotion(int a0, int m0, int a1, int m1, int a2, int m2, int a3, int m3, int a4, int m4,
                                    int timed, uint32_t durationMs, int loop) {
    const int actions[5] = {a0, a1, a2, a3, a4}, motions[5] = {m0, m1, m2, m3, m4};
    for (int i = 0; i < 5; ++i) {
        stageAction[i] = static_cast<uint8_t>(actions[i]);
        stageMotion[i] = static_cast<uint8_t>(motions[i]);
    }
    seqAction = stageAction[0];
    seqMotion = stageMotion[0];
    // Here seqFirst and seqLast count stages: seqFirst is the current one, 0 to 4, and moves,
    // whereas a timed motion leaves it at its first frame.
    seqFirst = 0;
    seqLast = 4;
    seqLoopOrTarget = loop;
    seqTimed = timed;
    seqHolding = 0;
    stagedMotionOn = 1;
    timedMotionOn = 0;
    seqEndTime = timed ? ActorNow() + durationMs : 0;
    seqTickCount = 1;
}

bool CRenderObject::ShowSequenceFrame(int direction, int holdAction, int holdMotion, int32_t& running) {
    if (seqHolding) {
        baseAction = holdAction;
        curAction = direction + holdAction;
        curMotion = holdMotion;
        if (seqEndTime == 0) {
            running = 0;
            motionType = 1;
        }
    } else {
        baseAction = seqAction;
        curAction = direction + seqAction;
        curMotion = seqMotion;
    }
    if (!seqTimed) return false;
    // The signed difference stays right when the 32-bit clock wraps: with the end at 16 and the
    // clock at 0xFFFFFFF0 it is -32, so the motion goes on.
    if (static_cast<int32_t>(ActorNow() - seqEndTime) >= 0) {
        running = 0;
        seqEndTime = 0;
        motionType = 1;
        motionDone = 1;
    }
    // A step count of 0 stops stepping and also keeps the modulus from dividing by zero.
    return !seqHolding && seqStepTicks && seqTickCount % seqStepTicks == 0;
}

void CRenderObject::StepStagedMotion(int direction) {
    const int stage = std::min<int>(seqFirst, 4);
    seqAction = stageAction[stage];
    seqMotion = stageMotion[stage];
    const bool step = ShowSequenceFrame(direction, stageAction[4], stageMotion[4], stagedMotionOn);
    if (!seqTimed) return;
    if (step) {
        ++seqFirst;
        if (seqFirst > seqLast) {
            if (seqLoopOrTarget) {
                seqFirst = 0;
                ++seqTickCount;
                return;
            }
            seqFirst = seqLast;
            seqHolding = 1;
        }
    }
    ++seqTickCount;
}

void CRenderObject::StepTimedMotion(int direction) {
    const bool step = ShowSequenceFrame(direction, seqHoldAction, seqHoldMotion, timedMotionOn);
    if (!seqTimed) return;
    if (step) {
        // In a loop with hold action 0, seqHoldMotion is no frame but a mark that the motion is on
        // its way back. Frames 2 to 4, started with it at 0, run 2, 3, 4, 3, 2, 3, 4.
        if (seqLoopOrTarget && seqHoldAction == 0 && seqHoldMotion != 0) {
            --seqMotion;
            seqHoldMotion = 0;
        } else {
            ++seqMotion;
        }
        if (seqMotion > seqLast) {
            if (seqLoopOrTarget && seqHoldAction == 0) {
                seqMotion = static_cast<uint8_t>(seqFirst + 1);
                seqHoldMotion = 1;
            } else if (seqLoopOrTarget) {
                seqMotion = seqFirst;
            } else {
                seqMotion = seqLast;
                seqHolding = 1;
            }
        }
    }
    ++seqTickCount;
}

void CRenderObject::ProcessMotion() {
    const int direction = GetDirection(angle);
    curAction = baseAction + direction;
    const double t = static_cast<double>(ActorNow() - motionStartTime) / kFrameMs;
    const CActRes* act = actRes;
    if (state == 45) act = dynamic_cast<CActRes*>(CResMgr::GetInstance().Get(kState45Act));
    if (!act) return;
    if (stagedMotionOn) return StepStagedMotion(direction);
    if (timedMotionOn) return StepTimedMotion(direction);
    // At least 1, so that the remainder and the quotients below do not divide by zero.
    const int count = std::max(act->GetMotionCount(curAction), 1);
    if (motionDone || motionFrozen) {
        curMotion = std::min(curMotion, count - 1);
        return;
    }
    // With 480 ms gone, speed 4 and 4 frames, t is 20 and f is 5, so a loop shows frame 1, while
    // type 1 stays on frame 3 and, with repeatCount 1, is done.
    const double f = t / (motionSpeed > 0.0f ? motionSpeed : 1.0f);
    const int64_t frame = static_cast<int64_t>(f);
    if (motionType == 0) {
        curMotion = static_cast<int32_t>(frame % count);
    } else if (motionType == 1) {
        curMotion = static_cast<int32_t>(frame % count);
        if (f / count >= 1.0) curMotion = count - 1;
        // A repeatCount above 1 does not play the frames again: the last one is held until that
        // many lengths have passed.
        if (f / count >= repeatCount) motionDone = 1;
    }
}

void CRenderObject::PlaySoundsSince() {
    CRenderObject& o = *this;
    // Compared by base action, so a mere turn to another direction does not restart the count.
    int i = o.soundAction != o.baseAction ? 0 : o.soundMotion;
    const CActRes* act = o.actRes;
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    const CGameActor* player = world && world->player ? world->player->AsActor() : nullptr;
    auto play = [&](int frame) {
        const CActMotion* motion = act->GetMotion(o.curAction, frame);
        if (!motion || motion->eventId == -1) return;
        const std::string& name = act->GetEventName(motion->eventId);
        if (name.find(".wav") == std::string::npos || !mode) return;
        const float px = player ? player->pos[0] : 0.0f, pz = player ? player->pos[2] : 0.0f;
        mode->PlayWave(name, o.pos[0] - px, 0.0f, o.pos[2] - pz, 250.0f, 40.0f, 1.0f);
    };
    if (act) {
        const int last = std::max(act->GetMotionCount(o.curAction), 1) - 1;
        if (i < o.curMotion) {
            for (int f = i + 1; f <= o.curMotion; ++f) play(f);
        } else if (o.curMotion < i) {
            // The motion wrapped round: going from frame 6 to 1 with last 7 plays 7, 0 and 1. The
            // bound covers a direction with fewer frames than the one before.
            i = std::min(i, last);
            for (int f = i + 1; f <= last; ++f) play(f);
            for (int f = 0; f <= o.curMotion; ++f) play(f);
        }
    }
    o.soundMotion = o.curMotion;
    o.soundAction = o.baseAction;
}

bool CRenderObject::GetTargetPos(uint32_t targetGid, float out[3]) const {
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    const CGameActor* player = world && world->player ? world->player->AsActor() : nullptr;
    const CGameActor* target = nullptr;
    if (player && targetGid == GetGameState().m_identity.accountId)
        target = player;
    else if (world)
        target = world->GetActorByAID(targetGid);
    if (target) {
        std::copy(target->pos, target->pos + 3, out);
        return true;
    }
    // Per axis, this object at 10 and the player at 4 give 16; without a player the result is this
    // object's own position.
    for (int i = 0; i < 3; ++i) out[i] = 2.0f * pos[i] - (player ? player->pos[i] : pos[i]);
    return false;
}

/*
 * Runs the small sprites tied to an actor: rising numbers, signs, emotions and companions that
 * trail it. A creator adds the object to the world, then message 22 gives the style that the later
 * steps switch on, message 14 or 64 places it and starts its clock, and message 50 binds it to an
 * owner by serial. A step moves it with the owner, picks its frame, colour and size, mostly from
 * its age, and ends it by returning false. Style 114 sleeps through its life instead and is posed
 * when drawn. Heights grow downward, so subtracting from y lifts.
 */
#include "actor/CMsgEffect.h"

#include "3dlib/TrigTables.h"
#include "actor/ActorHelpers.h"
#include "actor/CGameActor.h"
#include "foundation/NodePoolAllocator.h"
#include "gamestate/CGameState.h"
#include "resource/CActRes.h"
#include "script/LuaCall.h"
#include "world/CWorld.h"
#include "world/WaitingObjects.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>

namespace {

// "이팩트\숫자" and "이팩트\" (the effect folder of the message sprites).
constexpr const char* kDigitSpr = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.spr";
constexpr const char* kDigitAct = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.act";
constexpr const char* kMsgSpr = "\xc0\xcc\xc6\xd1\xc6\xae\\msg.spr";
constexpr const char* kMsgAct = "\xc0\xcc\xc6\xd1\xc6\xae\\msg.act";
constexpr const char* kEmotionSpr = "\xc0\xcc\xc6\xd1\xc6\xae\\emotion.spr";
constexpr const char* kEmotionAct = "\xc0\xcc\xc6\xd1\xc6\xae\\emotion.act";

// The state that marks the red, looping variant of message 14.
constexpr int32_t kRedVariant = 10000;

// The digits of the number notices: their pose follows from their age and
// their owner's place alone, so it is worked out when they are drawn, and a
// step only asks whether they have lived their frames. A busy map keeps
// thousands alive.
constexpr int32_t kAgedStyle = 114;
// At this age the alpha of style 114 is 250 - 2 * 120 = 10, so it is almost gone when it ends.
constexpr float kAgedFrames = 120.0f;

bool IsDigitStyle(int s) { return (s >= 13 && s <= 17) || s == 21 || s == 22 || s == 24 || s == 25; }

// The styles StartDigit shows a digit in.
bool StartsDigits(int s) { return s == 14 || s == 16 || s == 21 || s == 22 || s == kAgedStyle; }

// Clamped before the cast: a style 13 step at frame 100 gives -50, which a bare cast would turn
// into 206.
uint8_t AlphaOf(float v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255)); }

// The message effect a creator makes: appended to the world's objects
// first, as the game mode does, then styled, shown and started.
CMsgEffect* Launch(int style, const float position[3], uint32_t ownerGid, int shown, const char* spr, const char* act,
                   int action) {
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!mode || !mode->GetWorld() || !position) return nullptr;
    auto* effect = new CMsgEffect;
    mode->AddWorldObject(effect);
    // The style goes in before message 14, whose placing depends on it. The addresses passed there
    // point to locals, which is enough because the point is copied into pos during the call.
    effect->SendMsg(nullptr, 22, ownerGid, style);
    effect->iconShown = static_cast<uint8_t>(shown ? 1 : 0);
    float at[3] = {position[0], position[1], position[2]};
    CMsgEffect::SpriteNames names{spr, act};
    effect->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), reinterpret_cast<intptr_t>(&names), action);
    return effect;
}

// One-shot kinds end after their animation; the others follow the owner
// until they are stopped.
int StyleOfKind(int kind) { return tal::OneOf(kind, {4, 5, 12, 13, 22}) ? 1 : 8; }

}  // namespace

CMsgEffect* LaunchMsgEffect(int kind, const float position[3], uint32_t ownerGid, int shown) {
    return Launch(StyleOfKind(kind), position, ownerGid, shown, kMsgSpr, kMsgAct, kind);
}

CMsgEffect* LaunchEmotionEffect(const float position[3], int emotion, uint32_t ownerGid) {
    int action = emotion;
    CallLuaFunction(GetGameState().GetLuaMgr(), "GetEmotionAction", "d>d", emotion, &action);
    return Launch(1, position, ownerGid, 1, kEmotionSpr, kEmotionAct, action);
}

CMsgEffect* LaunchMsgSign(const float position[3], uint32_t colour, uint32_t ownerGid) {
    CMsgEffect* sign = Launch(1, position, ownerGid, 1, kMsgSpr, kMsgAct, 0);
    if (sign) sign->SetColorWord(colour);
    return sign;
}

CMsgEffect::CMsgEffect() : CMsgEffect(Digit{}) { TakePlaceholderSprites(); }

// Digits come this way without placeholder sprites, since StartDigit sets or shares theirs.
CMsgEffect::CMsgEffect(Digit) : CAbleToMakeEffect(NoPlaceholder{}) {
    baseAction = 0;
    curMotion = 0;
    depthBias = -1;
    fixedDepth = 1;
}

CMsgEffect::~CMsgEffect() {
    // Message 49 clears the owner first, so an owner that lets go is not told again here.
    CAbleToMakeEffect* o = Owner();
    if (!o) return;
    // Every actor class hands message 48 to the actor's own detach: a digit
    // that ends goes there at once, past the message dispatch.
    if (CGameActor* actor = o->AsActor())
        actor->Detach(this);
    else
        o->SendMsg(this, 48);
}

// The pool serves blocks of exactly this class's size; a larger derived class uses the global
// heap. The delete below makes the same test on the same size, so a block returns to where it came
// from.
void* CMsgEffect::operator new(std::size_t size) {
    if (size != sizeof(CMsgEffect)) return ::operator new(size);
    return tal::NodePoolAllocator<CMsgEffect>().allocate(1);
}

void CMsgEffect::operator delete(void* block, std::size_t size) noexcept {
    if (size != sizeof(CMsgEffect)) return ::operator delete(block);
    tal::NodePoolAllocator<CMsgEffect>().deallocate(static_cast<CMsgEffect*>(block), 1);
}

// Answers false and changes nothing for a style outside StartsDigits or a missing point. A later
// digit can borrow the sprites of an earlier one and spare the set-up by name.
bool CMsgEffect::StartDigit(const float point[3], int64_t digit, int64_t offset, const CMsgEffect* first) {
    if (!StartsDigits(style) || !point) return false;
    if (first) {
        ShareSprites(*first);
    } else {
        SetSprName(kDigitSpr);
        SetActName(kDigitAct);
    }
    baseAction = curAction = 0;
    pos[0] = point[0];
    pos[1] = point[1];
    pos[2] = point[2];
    visible = 1;
    curMotion = digit >= 0 && digit <= 11 ? static_cast<int32_t>(digit) : 0;
    if (style == 114) {
        pos[1] -= 12.0f;
        baseX = pos[0];
    } else {
        pos[1] -= static_cast<float>((style == 22 ? 15 : 0) + 12);
    }
    // Taken after the lift, because Animate works out each height from this base and not from the
    // last pos[1]: style 22 starts 27 units up, the others 12.
    baseY = pos[1];
    offsetX = digitOffset = static_cast<int32_t>(offset);
    zoom = baseZoom = 5.0f;
    depthBias = -2;
    motionStartTime = ActorNow();
    return true;
}

// Looked up by serial at each use rather than kept as a pointer, so an owner no longer in the
// world gives null and not a dangling address.
CAbleToMakeEffect* CMsgEffect::Owner() const {
    CWorld* world = owner ? tal::CurrentWorld() : nullptr;
    CGameObject* found = world ? world->FindBySerial(owner) : nullptr;
    return found ? found->AsEffectMaker() : nullptr;
}

float CMsgEffect::GroundHeightAt(float x, float z) const {
    CWorld* world = tal::CurrentWorld();
    return world ? world->GetHeight(x, z) : pos[1];
}

void CMsgEffect::Render(const Matrix& view) {
    if (!iconShown) return;
    if (style == kAgedStyle) {
        FollowOwner();
        // The result is ignored: OnProcess decides when this style ends.
        Animate(Age());
    }
    CRenderObject::Render(view);
}

// The difference is cut to 32 bits, so an age stays right when a 32-bit clock wraps: start
// 4294967290 and now 10 give 16 ms.
float CMsgEffect::Age() const { return static_cast<float>(static_cast<uint32_t>(ActorNow() - motionStartTime)) / kFrameMs; }

// ownerGid and owner are two separate ties: the gid is compared with the player's account when a
// style 1 effect finishes, while the serial from message 50 finds the actor to follow.
void CMsgEffect::SetOwnerStyle(uint32_t gid, int32_t newStyle) {
    ownerGid = gid;
    style = newStyle;
    switch (style) {
        case 3:
        case 31:
        case 27:
            fixedDepth = 0;
            depthBias = 0;
            drawShadow = 1;
            shadowZoom = style == 27 ? 2.0f : 1.0f;
            break;
        case 4:
            SetColor(127, 255, 0, 0);
            break;
        case 7:
            SetColor(127, -1, -1, -1);
            [[fallthrough]];
        case 5:
        case 6:
            fixedDepth = 0;
            depthBias = 5;
            break;
        case 18:
            fixedDepth = 0;
            depthBias = 0;
            break;
        default:
            break;
    }
}

void CMsgEffect::FollowFrom(const CGameObject* sender) {
    owner = sender ? sender->serial : 0;
    // Only these styles start at their owner; a digit needs no look-up.
    if (!tal::OneOf(style, {3, 6, 18, 27, 31})) return;
    CAbleToMakeEffect* o = Owner();
    if (!o) return;
    if (tal::OneOf(style, {3, 18, 27, 31})) {
        const int a = static_cast<int>(o->angle);
        // Five units out along the owner's angle: 0 gives +5 in z, 90 gives -5 in x. The height is
        // left to the follow step, which takes it from the ground.
        pos[0] = o->pos[0] - GetSin(a) * 5.0f;
        pos[2] = o->pos[2] + GetCos(a) * 5.0f;
    } else if (style == 6) {
        std::copy(o->pos, o->pos + 3, pos);
    }
}

int64_t CMsgEffect::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    auto* point = reinterpret_cast<const float*>(static_cast<intptr_t>(p1));
    switch (msg) {
        case 22:
            SetOwnerStyle(static_cast<uint32_t>(p1), static_cast<int32_t>(p2));
            return 0;
        case 14: {
            visible = 1;
            motionStartTime = ActorNow();
            if (const auto* names = reinterpret_cast<const SpriteNames*>(static_cast<intptr_t>(p2))) {
                if (names->spr) SetSprName(names->spr);
                if (names->act) SetActName(names->act);
            }
            // Action 1000 is a signal and not an action: action 10 is shown in red, and the state
            // set here makes style 1 hold frame 15 without ending and hang 10 units above its
            // owner instead of 20.
            if (p3 == 1000) {
                SetAction(10, 4, 0);
                state = kRedVariant;
                colorB = colorG = 0;
                colorR = colorA = 255;
            } else {
                SetAction(static_cast<int>(p3), 4, 1);
            }
            if (!point) return 0;
            auto place = [&](float up) {
                pos[0] = point[0];
                pos[1] = point[1] - up;
                pos[2] = point[2];
            };
            switch (style) {
                // These take their place from the owner in FollowFrom.
                case 3: case 27: case 31: break;
                case 6: place(0.0f); break;
                // Hidden from the start; the work of these styles is the message 77 that Animate
                // sends to the owner.
                case 11: case 12:
                    curMotion = 1;
                    visible = 0;
                    break;
                case 13:
                    place(12.0f);
                    baseX = pos[0];
                    baseY = pos[1];
                    curMotion = 0;
                    zoom = baseZoom = 5.0f;
                    depthBias = -5;
                    break;
                case 15: case 25:
                    place(12.0f);
                    baseY = pos[1];
                    curMotion = 1;
                    zoom = baseZoom = 3.0f;
                    depthBias = -5;
                    SetColorWord(0xFFAAAAAAu);
                    break;
                case 19:
                    place(12.0f);
                    baseY = pos[1];
                    curMotion = 0;
                    depthBias = -5;
                    break;
                case 24:
                    place(2.0f);
                    baseY = pos[1];
                    curMotion = 0;
                    zoom = baseZoom = 1.0f;
                    depthBias = -5;
                    break;
                default: place(20.0f); break;
            }
            return 0;
        }
        case 64:
            if (style == 13) {
                baseX = pos[0];
                return 0;
            }
            StartDigit(point, p2, p3);
            return 0;
        case 50:
            FollowFrom(sender);
            return 0;
        case 29:
            if (!tal::OneOf(style, {18, 27, 31}) || !point) break;
            // anchor becomes a step of a tenth of the way: a target 50 units off gives 5 per step.
            // Animate applies it.
            for (int i = 0; i < 3; ++i) anchor[i] = (point[i] - pos[i]) / 10.0f;
            moving = 1;
            if (style == 18)
                frameStepOn = 0;
            else
                tickCount = 0;
            return 0;
        case 49:
            owner = 0;
            // These play out where they are after the owner lets go; the rest are marked to end.
            if (!tal::OneOf(style, {6, 13, 14, 15, 16, 17, 21, 22, 25})) {
                ended = 1;
                if (style == kAgedStyle) tal::StepNextTick(this);
            }
            return 0;
        case 53:
            ended = 1;
            // A waiting digit is not stepped before its time: it ends at the next tick.
            if (style == kAgedStyle) tal::StepNextTick(this);
            return 0;
        default:
            break;
    }
    return CAbleToMakeEffect::SendMsg(sender, msg, p1, p2, p3, p4);
}

// keep only chooses between two behaviours: up to 5 a short leash for style 3, above it a slow
// approach for styles 27 and 31. The pose uses the angle of the step before, as FaceTo runs after
// it.
void CMsgEffect::FollowCompanion(const CAbleToMakeEffect& o, float keep) {
    const float d = tal::GroundDistance(o.pos, pos);
    const int direction = GetDirectionOf(angle, true);
    const float oldX = pos[0], oldZ = pos[2];
    if (keep <= 5.0f) {
        curAction = baseAction + direction;
        if (d > 5.0f) {
            pos[0] = o.pos[0] + (pos[0] - o.pos[0]) / d * 5.0f;
            pos[2] = o.pos[2] + (pos[2] - o.pos[2]) / d * 5.0f;
            walked += std::hypot(pos[0] - oldX, pos[2] - oldZ);
            const CActRes* act = GetActRes();
            const int n = std::max(act ? act->GetMotionCount(curAction) : 1, 1);
            const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
            // Frames advance by distance walked, not by time: 100 units at speed 4 make 23 frames,
            // so the walk stops when the pull does.
            curMotion = static_cast<int32_t>(static_cast<int64_t>(walked * 0.23f * 4.0f / speed) % n);
        }
    } else if (moving) {
        // Poses lie in blocks of eight directions. This picks from 16 to 23 turned by half a
        // circle: direction 0 gives 20, 3 gives 23, 4 gives 16 and 7 gives 19, on top of
        // baseAction.
        curAction = baseAction + direction + 12 + (direction <= 3 ? 8 : 0);
    } else if (d > 15.0f) {
        curAction = baseAction + direction + 8;
        const float ux = (pos[0] - o.pos[0]) / d, uz = (pos[2] - o.pos[2]) / d;
        const float k = d - 0.7f;
        // Closes 0.7 per step, from 20 to 19.3, and stops at 14.9, just inside the 15 tested
        // above, so that the next step takes the branch below if the owner stays.
        const float r = k <= 15.0f ? 14.9f : k;
        pos[0] = o.pos[0] + ux * r;
        pos[2] = o.pos[2] + uz * r;
        walked += std::hypot(pos[0] - oldX, pos[2] - oldZ);
        if (o.state == 0 && d < 16.0f) curAction = baseAction + direction;
    } else {
        switch (o.state) {
            case 4: curAction = baseAction + direction + 24; break;
            case 3: curAction = baseAction + direction + 32; break;
            case 0: curAction = baseAction + direction; break;
            default:
                // The approach halts at 14.9, so with an owner in another state the walking pose
                // stays on until the gap is 14 or less, and does not flicker between pulls.
                if (d <= 14.0f) curAction = baseAction + direction;
                break;
        }
    }
    FaceTo(o.pos[0], o.pos[2]);
    pos[1] = GroundHeightAt(pos[0], pos[2]);
}

void CMsgEffect::FollowThrown(const CAbleToMakeEffect& o) {
    if (moving) return;
    const float d = tal::GroundDistance(o.pos, pos);
    curAction = baseAction + GetDirectionOf(angle, true);
    const float oldX = pos[0], oldZ = pos[2];
    auto moveBy = [&](float f) {
        pos[0] += (o.pos[0] - pos[0]) * f;
        pos[2] += (o.pos[2] - pos[2]) * f;
    };
    // Coming back from a throw it covers 1/25 of the gap per step, 4 units at 100, on a fixed
    // frame until it is within 25. After that it moves one unit per step down to 12, then 1/20 of
    // the gap down to 3, where it rests.
    if (!frameStepOn) {
        moveBy(1.0f / 25.0f);
        curMotion = 8;
        if (d <= 25.0f) frameStepOn = 1;
    } else if (d > 12.0f) {
        moveBy(1.0f / d);
    } else if (d > 3.0f) {
        moveBy(1.0f / 20.0f);
    }
    walked += std::hypot(pos[0] - oldX, pos[2] - oldZ);
    FaceTo(o.pos[0], o.pos[2]);
    pos[1] = GroundHeightAt(pos[0], pos[2]) - 25.0f;
}

void CMsgEffect::FollowOwner() {
    if (IsDigitStyle(style)) renderFlags = 512;
    CAbleToMakeEffect* o = Owner();
    if (!o) return;
    auto at = [&](float up, float dx) {
        pos[0] = o->pos[0] + dx;
        pos[1] = o->pos[1] - up;
        pos[2] = o->pos[2];
    };
    const float high = state == kRedVariant ? 10.0f : 20.0f;
    switch (style) {
        case 1: case 2: case 8: case 9: case 10: case 37: at(high, 0.0f); break;
        case 4: case 11: at(15.0f, 0.0f); break;
        case 5: at(0.0f, 0.0f); break;
        case 7: {
            at(15.0f, 0.0f);
            angle = o->angle;
            const int direction = GetDirection(angle);
            curAction = baseAction + direction;
            depthBias = direction >= 2 && direction <= 5 ? 3 : -3;
            break;
        }
        case 12: case 26: at(20.0f, 0.0f); break;
        case 28: case 29: case 30: case 34: case 35: case 36: at(high, -3.0f); break;
        case 32: at(25.0f, 0.0f); break;
        case 33: {
            const auto* actor = dynamic_cast<const CGameActor*>(o);
            at(static_cast<float>(actor ? actor->disguiseLevel : 0) + 10.0f, 0.0f);
            break;
        }
        // Only x and z follow; Animate sets the height. anchor keeps the last known place, so that
        // BounceDigit can go on around it once the owner is gone.
        case 13: case 14: case 15: case 16: case 17: case 21: case 22: case 24: case 25:
            pos[0] = anchor[0] = o->pos[0];
            pos[2] = anchor[2] = o->pos[2];
            break;
        case 114:
            pos[0] = o->pos[0];
            pos[2] = o->pos[2];
            break;
        case 3: FollowCompanion(*o, 5.0f); break;
        case 27: case 31: FollowCompanion(*o, 15.0f); break;
        case 18: FollowThrown(*o); break;
        default: break;
    }
}

void CMsgEffect::BounceDigit(float t, float spread, float floor, float rate) {
    curAction = baseAction;
    // The side is chosen once, from the quarter the owner faces, and kept, so a turning owner does
    // not bend the path. With no owner drift stays 0 and the digit goes straight up and down.
    if (drift[0] == 0.0f)
        if (CAbleToMakeEffect* o = Owner()) {
            const int a = static_cast<int>(o->angle);
            if (a >= 0 && a < 90) drift[0] = -spread, drift[2] = spread;
            else if (a >= 90 && a < 180) drift[0] = -spread, drift[2] = -spread;
            else if (a >= 180 && a < 270) drift[0] = spread, drift[2] = -spread;
            else drift[0] = spread, drift[2] = spread;
        }
    pos[0] = anchor[0] + t / 3.0f * drift[0] + 3.0f * drift[0];
    pos[2] = anchor[2] + t / 3.0f * drift[2] + 3.0f * drift[2];
    // A parabola over the age, drift[1] aside: 8 below baseY at frame 0, 22 above it at its top at
    // frame 30, back to 8 below at 60.
    pos[1] = baseY + 8.0f - (2.0f - t / 30.0f) * t + drift[1];
    // Comes out at about 1.33 for any height and counts from the next step; the test only avoids
    // dividing zero by zero.
    if (pos[1] != 0.0f) drift[1] = pos[1] / (pos[1] * 3.0f * 0.25f);
    zoom = std::max(baseZoom - rate * t, floor);
}

bool CMsgEffect::StepThrown() {
    CAbleToMakeEffect* o = Owner();
    if (moving && o) {
        FaceTo(o->pos[0], o->pos[2]);
        angle -= 180.0f;
        if (angle < 0.0f) angle += 360.0f;
        curAction = GetDirectionOf(angle, true) + 8;
        pos[0] += anchor[0];
        // The height moves for about ten steps, which reaches the target's, then holds until count
        // 25 while x and z run on past it.
        if (tickCount <= 10 || tickCount >= 25) pos[1] += anchor[1];
        pos[2] += anchor[2];
        if (tickCount >= 25) {
            anchor[1] *= -1.9f;
            // Not the end yet: OnProcess lets a shown style 18 effect go on to count 35 and then
            // clears both flags, after which FollowThrown brings it back.
            ended = 1;
        }
        ++tickCount;
        curMotion = 0;
        return true;
    }
    const CActRes* act = GetActRes();
    const int n = std::max(act ? act->GetMotionCount(curAction) : 1, 1);
    const int m = std::max(static_cast<int>(motionSpeed), 1);
    // One frame per m steps: a motionSpeed of 4 changes the frame on every fourth step, and only
    // once frameStepOn is set.
    if (tickCount % m == 0) {
        if (frameStepOn) ++curMotion;
        tickCount = 0;
    }
    if (curMotion >= n) curMotion = 0;
    ++tickCount;
    return true;
}

// t is the age in frames. False asks OnProcess to end the effect; a style sets its own limit here,
// or answers true and waits to be stopped by message.
bool CMsgEffect::Animate(float t) {
    const CActRes* act = GetActRes();
    const int n = act ? act->GetMotionCount(curAction) : 1;
    const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
    switch (style) {
        case 0: case 1: case 2: case 17: {
            if (n == 0) return true;
            curMotion = static_cast<int32_t>(static_cast<int64_t>(t / speed) % n);
            if (style == 1 && state == kRedVariant) {
                curMotion = 15;
                SetColor(255, 250, 80, 80);
                return true;
            }
            if (t / speed / static_cast<float>(n) >= 1.0f) {
                if (style == 1 && ownerGid == GetGameState().m_identity.accountId)
                    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(33, 0, 0, 0, 0);
                return false;
            }
            return true;
        }
        case 4: case 5: case 7: case 8: case 9: case 10: case 26: case 37: case 28: case 29: case 30: case 32: case 33:
        case 34: case 35: case 36:
            if (n > 0) curMotion = static_cast<int32_t>(static_cast<int64_t>(t / speed) % n);
            return true;
        case 6:
            if (n > 0) curMotion = static_cast<int32_t>(static_cast<int64_t>(1.2f * t) % n);
            return n == 0 || 1.2f * t / static_cast<float>(n) < 1.0f;
        case 11: case 12:
            if (CAbleToMakeEffect* o = Owner(); o && static_cast<int64_t>(t) % 34 == 0) o->SendMsg(nullptr, 77);
            return true;
        case 13:
            curAction = baseAction;
            pos[1] = baseY - 0.54f * t;
            colorA = AlphaOf(250.0f - 3.0f * t);
            zoom = 1.0f;
            return t <= 80.0f;
        case 14: case 21:
            BounceDigit(t, 0.8f, 1.2f, 0.24f);
            colorA = AlphaOf(250.0f - 3.4f * t);
            return t <= 70.0f;
        case 16:
            BounceDigit(t, 0.5f, 1.3f, 0.24f);
            colorA = AlphaOf(250.0f - 3.4f * t);
            return t <= 70.0f;
        case 15:
            BounceDigit(t, 0.5f, 1.0f, 0.24f * 0.6f);
            // Runs at half speed and stays on the last frame, since going on would wrap to the
            // first.
            if (curMotion < n - 1) curMotion = static_cast<int32_t>(static_cast<int64_t>(0.5f * t) % std::max(n, 1));
            colorA = AlphaOf(255.0f - 3.45f * t);
            return t <= 70.0f;
        case 22: {
            curAction = baseAction;
            pos[1] = baseY - 0.1f * t;
            // Full until frame 90, then 8 less per frame: at 120 the alpha is 250 - 240 = 10.
            const int k = t > 90.0f ? static_cast<int>((t - 90.0f) * 8.0f) : 0;
            colorA = AlphaOf(static_cast<float>(250 - k));
            zoom = zoom < 3.0f ? std::min(zoom + 0.18f * t, 3.0f) : 3.0f;
            return t <= 120.0f;
        }
        case 25: {
            curMotion = 0;
            curAction = baseAction;
            pos[1] = baseY - 0.1f * t - 15.0f;
            const int k = t > 90.0f ? static_cast<int>((t - 90.0f) * 8.0f) : 0;
            if (k <= 210)
                SetColor(210 - k, 150, 150, 255);
            else
                SetColor(0, -1, -1, -1);
            zoom = zoom < 2.0f ? std::min(zoom + 0.15f * t, 2.0f) : 2.0f;
            return t <= 120.0f;
        }
        case 24: {
            curAction = baseAction;
            // Frame 0 marks the first step. The sound is placed relative to the player; without a
            // known player place the offset is 0.
            if (curMotion == 0)
                if (tal::WorldHost* mode = tal::GetWorldHost()) {
                    CWorld* world = mode->GetWorld();
                    float at[3] = {};
                    if (!(world && world->player && world->player->GetWorldPosition(at))) std::copy(pos, pos + 3, at);
                    mode->PlayWave("effect\\kyrie_guard.wav", pos[0] - at[0], 0.0f, pos[2] - at[2], 250.0f, 40.0f,
                                   1.0f);
                }
            curMotion = std::min(curMotion + 1, std::max(n - 1, 0));
            colorA = 250;
            zoom = baseZoom = 1.2f;
            return t <= 10.0f;
        }
        case kAgedStyle:
            curAction = baseAction;
            pos[1] = baseY - 0.18f * t;
            colorA = AlphaOf(250.0f - 2.0f * t);
            zoom = std::max(baseZoom - 0.24f * t, 1.0f);
            return t <= kAgedFrames;
        case 18:
            return StepThrown();
        case 27: case 31: {
            if (n == 0) return true;
            const float speed2 = motionSpeed > 0.0f ? motionSpeed : 1.0f;
            // Counted in steps since message 29 set the count to 0, so each lunge starts at frame
            // 0.
            curMotion = static_cast<int32_t>(static_cast<int64_t>(static_cast<float>(tickCount) / speed2) % n);
            if (moving) {
                if (curMotion >= n - 1) moving = 0;
                // Eight of the ten tenths at most, so a lunge stops short: 40 of 50 units.
                if (tickCount < 8)
                    for (int i = 0; i < 3; ++i) pos[i] += anchor[i];
            }
            ++tickCount;
            return true;
        }
        default:
            return true;
    }
}

// An aged digit ends when its wait does, and its owner then looks for it
// from the front of its follower list, where the oldest digits sit.
void CMsgEffect::PrefetchWaitEnd() const {
    if (CAbleToMakeEffect* o = Owner())
        if (const CGameActor* actor = o->AsActor()) actor->PrefetchFollowers();
}

bool CMsgEffect::OnProcess() {
    if (ended) {
        if (style != 18 || !iconShown) return false;
        if (tickCount > 35) {
            if (!moving) return false;
            moving = 0;
            ended = 0;
            return true;
        }
        if (!moving) return false;
    }
    if (style == kAgedStyle) {
        // Strictly greater, so the wake-up below is set one unit of the clock past frame 120;
        // woken exactly on it, the digit would still count as alive.
        if (Age() > kAgedFrames) return false;
        // Nothing to do until its frames are over: the world steps it again then.
        tal::WaitUntil(this, motionStartTime + static_cast<uint32_t>(kAgedFrames * kFrameMs) + 1);
        return true;
    }
    // The owner comes first: this step fixes the action whose frames Animate counts and the anchor
    // that BounceDigit works around.
    FollowOwner();
    if (!tal::OneOf(style, {13, 14, 15, 16, 17, 18, 21, 22, 25})) PlayFrameSounds();
    return Animate(Age());
}

/*
 * Receives messages from other objects and turns them into changes of the effect's fields, which
 * the handlers read on later ticks. Most messages store plain values; two of them manage links,
 * dropping the owner or the child primitives. The link to lastPrim is kept in step with the
 * children, because a later message writes through it. The result is 0 for handled and ignored
 * messages alike.
 */
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int64_t kMsgFirst = 14;
constexpr int64_t kMsgLast = 143;
constexpr int64_t kMsgParams = 46;
constexpr int64_t kMsgLifeTime = 80;
constexpr int64_t kMsgColourArgs = 127;
constexpr int64_t kMsgPrimParam = 143;
constexpr int32_t kMsgPreset = 0xFFFF;
constexpr int32_t kMsgCode = 0xFFFE;
constexpr int32_t kMsgMaxLevel = 50;

// Pointer parameters carry the address of three floats; null reads nothing.
bool MsgReadPoint(int64_t address, Vector3& out) {
    const auto* point = reinterpret_cast<const float*>(static_cast<intptr_t>(address));
    if (!point) return false;
    out = Vector3(point[0], point[1], point[2]);
    return true;
}

void MsgSetPos(float* pos, float x, float y, float z) {
    pos[0] = x;
    pos[1] = y;
    pos[2] = z;
}

}  // namespace

int64_t CTalEffect::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t) {
    if ((msg >> 32) != 0 || msg < kMsgFirst || msg > kMsgLast) return 0;
    // Numbers travel in the low 32 bits of a parameter.
    const auto n1 = static_cast<int32_t>(p1), n2 = static_cast<int32_t>(p2), n3 = static_cast<int32_t>(p3);
    switch (msg) {
    case kMsgTarget:
        // The two points are independent: a null address leaves its own vector unchanged and the
        // other is still read.
        MsgReadPoint(p1, targetPoint);
        MsgReadPoint(p2, vec2);
        break;
    case kMsgDetach:
        // The tint is released while owner is still set. Once owner is null, OnProcess returns
        // false on its next call, so this message also ends the effect.
        ReleaseOwnerTint();
        owner = nullptr;
        break;
    case kMsgChildGone:
        // A nonzero p1 lets go of the whole child list, so lastPrim is cleared without a
        // comparison. With p1 zero the sender is the one child that has gone.
        if (p1 != 0) {
            for (CEffectPrim* child : TakeChildren()) child->SendMsg(nullptr, kMsgDetach);
            lastPrim = nullptr;
        } else if (sender) {
            // Message 143 writes through lastPrim: it must not outlive its primitive.
            if (lastPrim && static_cast<CGameObject*>(lastPrim) == sender) lastPrim = nullptr;
            CTalEffectBase::SendMsg(sender, msg, 0);
        }
        break;
    // The first number picks the meaning: 0xFFFF selects a preset by n2, 0xFFFE a marker triple,
    // and anything else is a level. The triples land in pos, so a handler that calls FollowOwner
    // overwrites them.
    case kMsgTargetPoint:
        if (n1 == kMsgPreset) {
            switch (n2) {
            case 128: MsgSetPos(pos, 250, 150, 150); break;
            case 130:
            case 250: MsgSetPos(pos, 200, 200, 0); break;
            case 169: MsgSetPos(pos, 180, 180, 250); break;
            case 243:
                MsgSetPos(pos, 250, 250, 250);
                lifeTime = n3;
                break;
            case 792:
            case 824:
            case 925: MsgSetPos(pos, 250, 250, 250); break;
            case 1058:
                // The lifetime is shortened to 20 only when a point was given; a null p3 changes
                // nothing.
                if (MsgReadPoint(p3, targetPoint)) lifeTime = 20;
                break;
            default: break;
            }
        } else if (n1 == kMsgCode) {
            if (n2 == 128) MsgSetPos(pos, -1, -1, -1);
            if (n2 == 130) MsgSetPos(pos, -2, -2, -2);
        } else {
            // Only the upper end is limited: 70 becomes 50, while a negative level is stored as it
            // is.
            level = std::min(n1, kMsgMaxLevel);
        }
        break;
    case kMsgParams:
        // The address must hold at least param.size() 32-bit integers, as the copy takes that
        // many; null leaves param unchanged.
        if (const auto* values = reinterpret_cast<const int32_t*>(static_cast<intptr_t>(p1)))
            std::copy_n(values, param.size(), param.begin());
        break;
    case kMsgLifeTime:
        SetLifeTime(n1);
        break;
    case kMsgColourArgs:
        primRedOverride = n1;
        primGreenOverride = n2;
        primBlueOverride = n3;
        break;
    case kMsgPrimParam:
        // The four numbers 735 to 738 write the same field. Without a last primitive the message
        // is dropped.
        if (lastPrim && n1 >= 735 && n1 <= 738) lastPrim->stage = n2;
        break;
    default:
        break;
    }
    return 0;
}

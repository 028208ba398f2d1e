/*
 * Starts the circles shown under a caster and the plain coloured ground rings. The spell circles
 * move the effect to its owner on every frame, and on frame 0 they play one sound and launch one
 * or two primitives. The ground rings launch on frame 0 too, but neither follow nor make a sound
 * here. The public methods differ only in texture, style and which of these paths they take.
 */
#include "effect/skill/CTalEffect.h"

namespace {

// A style value like the small numbers, written as a character; in ASCII it is 33.
constexpr int8_t kCastingBright = '!';

// Follows the owner; on the first frame the begin-spell sound at the
// owner's place, then the circle.
bool CastingCircleStart(CTalEffect& effect) {
    // The position is copied before the frame test, so a false result still means the effect has
    // moved. True comes on frame 0 alone, which keeps callers from launching twice.
    const Vector3 at = effect.OwnerPos();
    effect.pos[0] = at.x;
    effect.pos[1] = at.y;
    effect.pos[2] = at.z;
    if (effect.frameCounter != 0) return false;
    effect.PlayEffectWave("effect\\EF_BeginSpell.wav");
    return true;
}

void CastingCircle(CTalEffect& effect, const char* texture, int8_t style) {
    if (CastingCircleStart(effect)) effect.LaunchTexturePrim23(texture, style);
}

// Two pulsing ring sets, the brighter first.
void CastingCirclePair(CTalEffect& effect, const char* texture, int8_t style) {
    if (!CastingCircleStart(effect)) return;
    // Both sets share texture and style and differ only in the first argument, 45 and then 25.
    effect.LaunchTexturePrim30(45, texture, style);
    effect.LaunchTexturePrim30(25, texture, style);
}

// Only the column of light of the ring set moves.
void CastingGroundRing(CTalEffect& effect, const char* texture) {
    if (effect.frameCounter == 0) effect.LaunchTexturePrim23(texture, 3);
}

}  // namespace

void CTalEffect::ProcessBeginSpellBlue() { CastingCircle(*this, "effect\\ring_blue.tga", 2); }

void CTalEffect::ProcessBeginSpellYellow() { CastingCircle(*this, "effect\\ring_yellow.tga", 1); }

void CTalEffect::ProcessBeginSpellGreen() { CastingCircle(*this, "effect\\Magic_Green.tga", kCastingBright); }

// Same texture as the other yellow circles; only the style sets them apart: 0 here, 1 and
// kCastingBright elsewhere.
void CTalEffect::ProcessBeginSpellYellowPlain() { CastingCircle(*this, "effect\\ring_yellow.tga", 0); }

void CTalEffect::ProcessBeginSpellViolet() { CastingCircle(*this, "effect\\Magic_Violet.tga", kCastingBright); }

void CTalEffect::ProcessBeginSpellYellowBright() { CastingCircle(*this, "effect\\ring_yellow.tga", kCastingBright); }

void CTalEffect::ProcessBeginSpellWhitePair() { CastingCirclePair(*this, "effect\\ring_white.tga", 0); }

void CTalEffect::ProcessBeginSpellYellowPair() { CastingCirclePair(*this, "effect\\ring_yellow.tga", 1); }

void CTalEffect::ProcessRingBlue() { CastingGroundRing(*this, "effect\\ring_blue.tga"); }

void CTalEffect::ProcessRingBlack() { CastingGroundRing(*this, "effect\\ring_black.tga"); }

void CTalEffect::ProcessRingRed() { CastingGroundRing(*this, "effect\\ring_red.tga"); }

void CTalEffect::ProcessRingYellow() { CastingGroundRing(*this, "effect\\ring_yellow.tga"); }

void CTalEffect::ProcessRingJadu() { CastingGroundRing(*this, "effect\\ring_jadu.tga"); }

void CTalEffect::ProcessRingBrown() { CastingGroundRing(*this, "effect\\ring_brown.tga"); }

void CTalEffect::ProcessRingWhite() { CastingGroundRing(*this, "effect\\ring_white.tga"); }

void CTalEffect::ProcessRingPurple() { CastingGroundRing(*this, "effect\\ring_purple.tga"); }

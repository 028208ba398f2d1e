// Speed lines, a beam and music notes aimed from the caster at the target
// point on the ground.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

namespace {

// r(n): a whole number 0 to n - 1.
int AimedR(int n) { return CTalEffect::Rand() % n; }
float AimedRf(int n) { return static_cast<float>(AimedR(n)); }

// Whole degrees from the effect toward its target, in the ground plane.
int AimedAngle(const CTalEffect& e) {
    uint16_t aim = 0;
    // Only x and z are used, so a target higher or lower than the effect gives the same angle.
    FloatVectorAngle(e.targetPoint.x - e.pos[0], e.targetPoint.z - e.pos[2], aim);
    return aim;
}

// The shared launch, but some lines draw with their own render flags.
CEffectPrim* AimedLaunch(CTalEffect& e, int kind, int32_t renderFlags, const char* texture) {
    // A failed launch returns null here, and callers must stop before they touch any band.
    CEffectPrim* p = e.LaunchKindPrim(kind, {texture});
    if (p) p->renderFlags = renderFlags;
    return p;
}

// Callers switch all bands off first and then enable just the ones they fill, so no band draws
// with values left unset.
void AimedLayersOff(CEffectPrim& p) {
    for (RingBand& band : p.bands) band.enabled = 0;
}

// An angle brought into 0..359 (one turn either way is enough here).
float AimedWrap(float degrees) {
    // With an aim of 350, a spread of 45 gives 395 and comes back as 35; an aim of 10 less 45
    // gives -35 and comes back as 325.
    if (degrees < 0.0f) return degrees + 360.0f;
    if (degrees >= 360.0f) return degrees - 360.0f;
    return degrees;
}

// How long and how fast one bundle's lines fly; null: the primitive's own.
struct AimedLineLook {
    // Each spread is a count handed to AimedR, so the top value is one less: base 0.5 with spread
    // 6 gives 0.5 to 1.0. The reach and done values have bases only, because AimedLines adds 0 to
    // 30 and 0 to 2 itself.
    float heightBase;
    int heightSpread;
    int reachBase;
    int doneBase;
    float speedBase;
    int speedSpread;
};

constexpr AimedLineLook kAimedThrowLook{0.5f, 6, 40, 10, 1.0f, 11};
constexpr AimedLineLook kAimedYellowLook{0.3f, 4, 20, 0, 1.5f, 21};
constexpr AimedLineLook kAimedLine3Look{0.3f, 4, 20, 30, 1.5f, 21};

// A bundle of four lines thrown toward the target, to one side by the
// argument's last digit (0: left, 1: right).
void AimedLines(CTalEffect& e, int argument, int32_t renderFlags, const char* texture, const AimedLineLook* look) {
    // Runs before the frame test so the effect keeps following its owner on later frames, though
    // the lines are launched on frame 0 alone.
    e.FollowOwner();
    if (e.frameCounter != 0) return;
    CEffectPrim* p = AimedLaunch(e, 56, renderFlags, texture);
    if (!p) return;
    const int aim = AimedAngle(e);
    // Callers may use the tens digit for something else: 11 still means right. Any last digit but
    // 0 or 1 leaves heights[0] as the launch set it.
    const int side = argument % 10;
    AimedLayersOff(*p);
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.ticks = 0;
        band.size = 100.0f;
        // The sideways offset is drawn per line, -15 to -25 on the left and 15 to 25 on the right,
        // so the four lines do not lie on top of each other.
        if (side == 0) band.heights[0] = -15.0f - AimedRf(11);
        if (side == 1) band.heights[0] = 15.0f + AimedRf(11);
        band.heights[1] = AimedRf(200);
        // Without a look these four fields keep what the launch gave them. With kAimedThrowLook
        // they become 0.5 to 1.0, 40 to 70, 10 to 12 and 1.0 to 2.0.
        if (look) {
            band.amplitude = look->heightBase + 0.1f * AimedRf(look->heightSpread);
            band.heights[2] = static_cast<float>(look->reachBase + AimedR(31));
            band.reached[0] = static_cast<uint8_t>(look->doneBase + AimedR(3));
            band.heights[3] = look->speedBase + 0.1f * AimedRf(look->speedSpread);
        }
        band.tilt = static_cast<int16_t>(aim);
        band.alpha = 0;
    }
}

// Three launches, ten frames apart; any other frame launches nothing.
bool AimedMelodyFrame(int frame) { return frame == 0 || frame == 10 || frame == 20; }

// One note layer: the aim and five more angles spread about it.
void AimedNote(RingBand& band, int aim, float height, float radius, int spreadBase, int spreadCount, int style) {
    band.enabled = 1;
    band.amplitude = height;
    band.size = radius;
    band.ticks = 0;
    band.tilt = static_cast<int16_t>(aim);
    band.points[2] = {0.0f, -5.0f, 0.0f};
    band.points[0] = {0.0f, -5.0f, 0.0f};
    // Each call draws a new random number. A base of -45 with a count of 91 stays within 45
    // degrees of the aim, while 0 with 360 covers the whole circle.
    const auto spread = [&] { return static_cast<float>(aim + spreadBase + AimedR(spreadCount)); };
    band.heights[0] = static_cast<float>(aim);
    band.heights[1] = spread();
    band.heights[2] = spread();
    band.heights[5] = static_cast<float>(aim);
    band.heights[6] = spread();
    band.heights[7] = spread();
    for (int i : {3, 4, 8, 9}) band.heights[i] = 180.0f;
    band.heights[12] = 0.0f;
    band.heights[13] = 0.0f;
    // Wrapping comes last and covers entries 0 to 9 only, the ones that hold angles. The 180s pass
    // through unchanged.
    for (int i = 0; i <= 9; ++i) band.heights[i] = AimedWrap(band.heights[i]);
    band.reached[0] = static_cast<uint8_t>(style);
}

}  // namespace

void CTalEffect::ProcessLine3Burst(int argument) {
    // The tens digit picks the texture and the last digit the side: 11 gives yellow lines on the
    // right, with the primitive's own lengths and speeds.
    const bool yellow = argument > 9;
    AimedLines(*this, argument, 5, yellow ? "effect\\line3y.tga" : "effect\\line3.tga",
               yellow ? nullptr : &kAimedLine3Look);
}

void CTalEffect::ProcessThrowLines(int argument, const char* texture) {
    AimedLines(*this, argument, 513, texture, &kAimedThrowLook);
}

void CTalEffect::ProcessYellowLines(int argument) {
    AimedLines(*this, argument, 513, "effect\\line3y.tga", &kAimedYellowLook);
}

void CTalEffect::ProcessLineBeam(int style, const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = AimedLaunch(*this, 154, 5, texture);
    if (!p) return;
    AimedLayersOff(*p);
    // A single band makes the beam; the others stay off.
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 100.0f;
    band.heights[0] = 50.0f;
    band.amplitude = 5.0f;
    band.heights[2] = 80.0f;
    band.tilt = static_cast<int16_t>(AimedAngle(*this));
    band.alpha = 0;
    band.reached[0] = static_cast<uint8_t>(style);
}

void CTalEffect::ProcessMelodyFan(const char* texture, int style) {
    FollowOwner();
    if (!AimedMelodyFrame(frameCounter)) return;
    CEffectPrim* p = AimedLaunch(*this, 155, 5, texture);
    if (!p) return;
    p->scale = 0.0f;
    AimedLayersOff(*p);
    // Drawn once per launch, height 0.8 to 1.0 and radius 3.0 to 5.0, so the three notes differ
    // slightly.
    const float height = 0.8f + 0.01f * AimedRf(21);
    const float radius = 3.0f + 0.1f * AimedRf(21);
    AimedNote(p->bands[0], AimedAngle(*this), height, radius, -45, 91, style);
}

void CTalEffect::ProcessMelodyNotes(const char* texture, int style) {
    FollowOwner();
    if (!AimedMelodyFrame(frameCounter)) return;
    CEffectPrim* p = AimedLaunch(*this, 170, 5, texture);
    if (!p) return;
    p->scale = 0.0f;
    AimedLayersOff(*p);
    // The aim is worked out once, so all notes of a launch share it, while height, radius and
    // spread are drawn anew for each band.
    const int aim = AimedAngle(*this);
    for (RingBand& band : p->bands) {
        const float height = 0.4f + 0.001f * AimedRf(21);
        // Style 3 may start closer in, at 1.0 to 5.0 instead of 3.0 to 5.0.
        const float radius = style == 3 ? 1.0f + 0.1f * AimedRf(41) : 3.0f + 0.1f * AimedRf(21);
        AimedNote(band, aim, height, radius, 0, 360, style);
    }
}

void CTalEffect::ProcessMelodyRise(const char* texture, int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = AimedLaunch(*this, 156, 5, texture);
    if (!p) return;
    p->scale = 0.0f;
    AimedLayersOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 6.0f;
    band.heights[8] = 0.0f;
    band.alpha = 120;
    // This one is not aimed. The place is copied once on frame 0, and this method does not move it
    // afterwards even if the owner walks on.
    band.points[0].x = pos[0];
    band.points[0].z = pos[2];
    band.points[2].y = pos[1] - 6.0f;
    band.startAngle = static_cast<int16_t>(AimedR(360));
    band.arc = 45;
    band.reached[0] = 0;
    // The style goes in the second slot here, and the first is zero; the other launches in this
    // group that take a style put it in the first.
    band.reached[1] = static_cast<uint8_t>(style);
}

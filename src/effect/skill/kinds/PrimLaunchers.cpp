// The shared launchers: each makes one child primitive of a fixed layered
// kind and writes its programme from a texture name, a style byte and
// sometimes a number. The primitive then moves, fades and draws itself.
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "resource/CActRes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace {

// Starts child primitives for an effect and fills in their four RingBand layers. A launcher
// follows the owner, tests frameCounter (LaunchTexturePrim23 does not), launches a child, gives up
// on null and then writes the bands. LaunchKindPrim copies the effect's lifeTime into the child,
// so a launcher that lengthens the effect must do so before that call. The slots in heights,
// reached and tag carry different values from one kind to the next, so a slot number means
// something only together with its kind. SetNumberedTextures stands apart: it replaces the texture
// list of a primitive that already exists.
constexpr int kLauncherLayers = 4;
constexpr int kLauncherPoints = 21;
// A handler that wants its glow effect started over sets the frame to this.
constexpr int kLauncherRestartFrame = 99999998;

// Zeroes heights and reached only; points, size, alpha and the rest stay as they were. A value
// meant for either array has to be written after this call.
void LauncherClearPoints(RingBand& band) {
    std::fill_n(band.heights, kLauncherPoints, 0.0f);
    std::fill_n(band.reached, kLauncherPoints, uint8_t{0});
}

// Yields whole numbers only: a modulus of 8 gives 0 to 7 for a non-negative draw. The modulus must
// not be zero.
float LauncherRand(int modulus) { return static_cast<float>(CTalEffect::Rand() % modulus); }

// One row per layer, copied field by field in LaunchTexturePrim23, where height becomes the band's
// amplitude and radius its size.
struct LauncherWallLayer {
    int16_t arc;
    float height;
    int16_t startAngle;
    int16_t alpha;
    float radius;
    int16_t tilt;
};

// Three open walls leaning out at different angles inside a tall column.
constexpr LauncherWallLayer kLauncherWalls[kLauncherLayers] = {
    {315, 25.0f, 0, 180, 4.5f, 70},
    {315, 22.0f, 90, 180, 5.0f, 57},
    {315, 19.0f, 180, 180, 5.5f, 45},
    {360, 250.0f, 0, 70, 4.0f, 89},
};

// Gives LaunchTexturePrim30 its primitive scale. The sizes follow no formula, and styles without a
// case, 0 and 2 among them, get 5.
float LauncherRingSize(int style) {
    switch (style) {
        case 1: return 8.0f;
        case 3: return 10.0f;
        case 4: return 11.0f;
        case 5: return 4.0f;
        case 6: return 12.0f;
        case 15: return 7.0f;
        case 20: return 24.0f;
        case 21: return 25.0f;
        case 22: return 26.0f;
        case 23: return 27.0f;
        case 31: return 31.0f;
        case 42: return 42.0f;
        case 43: return 43.0f;
        default: return 5.0f;
    }
}

// How high a ground picture of style 22 sits: by the height of the owner's
// first sprite image, or 30 units up without one.
float LauncherSpriteLift(const CTalEffect& e) {
    // Each lookup depends on the one before it, so a null anywhere along the chain ends in h = 0
    // and the fixed lift.
    const CRenderObject* object = e.OwnerObject();
    const CActRes* act = object ? object->GetActRes() : nullptr;
    const CActMotion* motion = act ? act->GetMotion(0, 0) : nullptr;
    const CActClip* clip = motion ? motion->GetClip(0) : nullptr;
    const float h = clip ? static_cast<float>(clip->y) * 0.29f : 0.0f;
    // Negative is up. An image y of -100 gives about -29 and so a lift of about -33, while a y of
    // exactly 0 is treated like a missing image and gives -30.
    return h != 0.0f ? h - 4.0f : -30.0f;
}

// LaunchPrim82 copies this into band 0: mode goes to reached[2], rate to heights[10], and
// baseHeight is added to the effect's y. A negative arc is replaced there by a random angle.
struct LauncherPicture {
    float radius;
    float baseHeight;  // relative to the effect's y
    uint8_t mode;
    float rate;
    int16_t arc;  // -1: random
};

// P is the effect's first parameter read as a float (used when above 0).
LauncherPicture LauncherPictureOf(int style, float p, float spriteLift) {
    // Zero, negative numbers and NaN all fail this comparison, so they select the fixed radius of
    // the style instead of a scaled one.
    const bool given = p > 0.0f;
    switch (style) {
        case 1: return {8.0f, -30.0f, 0, 1.0f, 120};
        case 2: return {10.0f, -10.0f, 2, 0.0f, 135};
        case 3: return {8.0f, -30.0f, 3, 2.0f, 155};
        case 4: return {6.0f, -30.0f, 0, 0.0f, 135};
        case 31: return {2.0f, -30.0f, 0, 0.0f, 135};
        case 10:
        case 11: return {given ? p * 0.7f : 70.0f, 0.0f, 10, 0.0f, -1};
        case 12: return {given ? p * 1.2f : 120.0f, 0.0f, 12, 0.0f, -1};
        case 13: return {given ? p * 3.0f : 300.0f, 0.0f, 12, 0.0f, -1};
        case 14: return {given ? p : 30.0f, 0.0f, 4, 0.0f, -1};
        case 15: return {given ? p : 30.0f, 0.0f, 15, 0.0f, -1};
        case 16: return {given ? p * 0.9f : 9.5f, 0.0f, 5, 0.0f, -1};
        // The same radius as style 16 reduced to 85 percent: p = 10 gives 9 and then 7.65, and
        // without p it is 9.5 and then 8.075.
        case 17: return {(given ? p * 0.9f : 9.5f) * 0.85f, 0.0f, 5, 0.0f, -1};
        case 18: return {given ? p * 0.9f : 9.0f, 0.0f, 5, 0.0f, -1};
        case 19: return {8.0f, -30.0f, 15, 0.0f, -1};
        case 20: return {2.4f, -27.0f, 0, 0.0f, 135};
        case 21: return {24.0f, -10.0f, 4, 0.0f, 90};
        // The one style that uses spriteLift; the others ignore the argument.
        case 22: return {4.0f, spriteLift, 16, 0.0f, 135};
        case 30: return {24.0f, -30.0f, 19, 0.0f, 135};
        case 32: return {8.0f, -30.0f, 32, 0.0f, -1};
        default: return {5.0f, -10.0f, 2, 0.0f, 135};
    }
}

// One glow point and its two current/target angle pairs; the sideways
// offsets are drawn only for the styles that spread their points.
void LauncherGlowPoint(RingBand& band, int point, int firstAngle, int style) {
    Vector3& at = band.points[point];
    // Style 3 spreads x and z over -8 to 6, and style 6 spreads x alone over -17 to 17. The other
    // styles keep their points on the axis.
    at.x = style == 3 ? LauncherRand(15) - 8.0f : style == 6 ? LauncherRand(35) - 17.0f : 0.0f;
    at.y = LauncherRand(100);
    at.z = style == 3 ? LauncherRand(15) - 8.0f : 0.0f;
    // Fills four neighbouring slots. Callers pass 0, 4, 8 and 12, so the four points together use
    // heights[0] to heights[15] without overlap.
    for (int k = 0; k < 4; ++k) band.heights[firstAngle + k] = LauncherRand(360);
}

}  // namespace

// Has no frame test, so every call tries to launch another primitive; the caller has to choose the
// frame.
void CTalEffect::LaunchTexturePrim23(const char* texture, int8_t style) {
    // Raised ahead of the launch because the child takes its lifetime from this field at that
    // moment. A longer lifetime is kept.
    lifeTime = std::max(lifeTime, 70);
    FollowOwner();
    int kind = 23;
    // This one style value picks a different kind. It is then reset to 0, because style is also
    // used as the scale below and the character code would otherwise become the size.
    if (style == '!') {
        kind = 25;
        style = 0;
    }
    CEffectPrim* p = LaunchKindPrim(kind, {texture});
    if (!p) return;
    p->scale = static_cast<float>(style);
    for (int i = 0; i < kLauncherLayers; ++i) {
        RingBand& band = p->bands[i];
        const LauncherWallLayer& wall = kLauncherWalls[i];
        band.enabled = 1;
        band.ticks = 0;
        LauncherClearPoints(band);
        band.points[0].y = 0.0f;
        band.arc = wall.arc;
        band.amplitude = wall.height;
        band.startAngle = wall.startAngle;
        band.alpha = wall.alpha;
        band.size = wall.radius;
        band.tilt = wall.tilt;
    }
}

// Builds four closed rings whose opacity steps down from layer 0 to layer 3, or, for a short
// effect, four transparent rings with staggered starts.
void CTalEffect::LaunchTexturePrim30(int alphaBase, const char* texture, int8_t style) {
    FollowOwner();
    // The owner is followed on every call, but the rings are made on frame 0 only.
    if (frameCounter != 0) return;
    // The floor of 56 lies below the stagger limit of 60, so an effect that arrives with a shorter
    // lifetime takes the staggered path.
    lifeTime = std::max(lifeTime, 56);
    CEffectPrim* p = LaunchKindPrim(30, {texture});
    if (!p) return;
    p->scale = LauncherRingSize(style);
    static constexpr int16_t kStart[kLauncherLayers] = {180, 270, 0, 90};
    // Short effects start the rings one after another, invisible.
    const bool staggered = lifeTime <= 60;
    for (int i = 0; i < kLauncherLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.arc = 360;
        band.size = 4.1f;
        band.tilt = 80;
        band.tag = style;
        band.points[0].y = 0.0f;
        LauncherClearPoints(band);
        const float top = style == 2 ? 25.0f : style == 22 ? 15.0f : 20.0f;
        // Each ring is one unit lower than the one before, so style 2 gives heights of 25, 24, 23
        // and 22.
        band.amplitude = top - static_cast<float>(i);
        band.startAngle = kStart[i];
        // With alphaBase 45 the layers get 180, 135, 90 and 45.
        band.alpha = static_cast<int16_t>(alphaBase + 45 * (3 - i));
        // Must follow the normal alpha and ticks, since it overwrites both. The layers then start
        // at ticks 0, -5, -10 and -15, the negative count being the wait.
        if (staggered) {
            band.alpha = 0;
            band.ticks = -5 * i;
        }
    }
}

void CTalEffect::LaunchTexturePrim89(const char* texture, int index, int8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(89, {texture});
    if (!p) return;
    // These styles start at once; the others begin 24 ticks below zero.
    const bool early = style == 2 || style == 3 || style == 6;
    for (int i = 0; i < kLauncherLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.heights[4] = static_cast<float>(style);
        band.ticks = early ? 0 : -24;
        band.size = 2.0f;
        // Spreads the layers a quarter turn apart and turns the whole set by index. Index 2 gives
        // 44, 134, 224 and 314, or 14, 104, 194 and 284 with style 3. The sum is not wrapped, so
        // index 5 reaches 380 on the last layer.
        band.tilt = static_cast<int16_t>(index * (style == 3 ? 7 : 22) + 90 * i);
        band.startAngle = static_cast<int16_t>(Rand() % 360);
        band.alpha = 0;
        band.heights[0] = -12.0f;
    }
}

// Uses layer 0 alone as a flat disc. Style selects its size, its opacity and its fade frame, and
// is also stored in heights[3] for the primitive.
void CTalEffect::LaunchPrim64(const char* texture, int8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(64, {texture});
    if (!p) return;
    p->scale = 1.0f;
    RingBand& disc = p->bands[0];
    disc.enabled = 1;
    disc.ticks = 0;
    disc.arc = static_cast<int16_t>(Rand() % 360);
    disc.startAngle = 0;
    switch (style) {
        // Style 0 is the widest disc, and it drops to a fifth of its size when MinimalEffects()
        // holds.
        case 0: disc.amplitude = MinimalEffects() ? 10.0f : 50.0f; break;
        case 1:
        case 3:
        case 4: disc.amplitude = 16.0f; break;
        case 2: disc.amplitude = 32.0f; break;
        default: break;
    }
    // The style word is the frame after which the disc fades.
    switch (style) {
        // The tag is a 16-bit field, so a fade frame has to stay at or below 32767.
        case 0: disc.alpha = 30, disc.tag = 864; break;
        case 2: disc.alpha = 30, disc.tag = 29999; break;
        case 1:
        case 4: disc.alpha = 120, disc.tag = 1880; break;
        default: break;
    }
    disc.heights[0] = disc.heights[1] = style == 0 ? 5.0f : 2.5f;
    disc.heights[2] = 0.0f;
    disc.heights[3] = static_cast<float>(style);
    if (style == 4) disc.heights[4] = LauncherRand(50);
    disc.heights[5] = disc.heights[6] = 0.0f;
    for (int i = 1; i < kLauncherLayers; ++i) p->bands[i].enabled = 0;
}

// Repeats the steps of LaunchKindPrim by hand, with the texture name picked in between. Only band
// 0 is described in full.
void CTalEffect::LaunchNotePrim47(const char* texture, int8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    // A hex escape takes in every hex digit that follows it. Here each one is ended by another
    // backslash or by the dot, and an edited name must keep to that.
    static constexpr const char* kGems[] = {"effect\\\xb7\xb9\xb5\xe5\xc1\xaa\xbd\xba\xc5\xe6.bmp", "effect\\\xba\xed\xb7\xe7\xc1\xaa\xbd\xba\xc5\xe6.bmp",  // effect\레드젬스톤.bmp, effect\블루젬스톤.bmp
                                            "effect\\\xbf\xbb\xb7\xce\xbf\xec\xc1\xaa\xbd\xba\xc5\xe6.bmp"};  // effect\옐로우젬스톤.bmp
    static constexpr const char* kMelodies[] = {"effect\\melody_a.bmp", "effect\\melody_b.bmp"};
    static constexpr const char* kSpells[] = {"effect\\spell_01.bmp", "effect\\spell_02.bmp", "effect\\spell_03.bmp",
                                              "effect\\spell_04.bmp", "effect\\spell_05.bmp", "effect\\spell_06.bmp",
                                              "effect\\spell_07.bmp", "effect\\spell_08.bmp"};
    CEffectPrim* p = LaunchPrim(47);
    if (!p) return;
    p->renderFlags = 5;
    p->lifeTime = lifeTime;
    const char* name = texture;
    // Styles 5, 2 and 8 ignore the texture argument and draw a name at random. Each modulus equals
    // the length of its table and has to change along with it.
    if (style == 5) name = kGems[Rand() % 3];
    else if (style == 2) name = kMelodies[Rand() % 2];
    else if (style == 8) name = kSpells[Rand() % 8];
    SetPrimTextures(p, {name});
    p->scale = 0.0f;
    for (RingBand& band : p->bands) band.enabled = 0;
    RingBand& note = p->bands[0];
    note.enabled = 1;
    note.ticks = 0;
    switch (style) {
        case 1: note.size = 5.0f; break;
        case 4: note.size = 15.0f; break;
        case 6: note.size = 8.0f; break;
        case 9: note.size = 1.5f; break;
        default: note.size = 3.0f; break;
    }
    note.heights[8] = 0.0f;
    note.alpha = 200;
    note.points[0].x = pos[0];
    note.points[0].z = pos[2];
    // The height is kept in points[2].y, apart from the x and z in points[0], and starts 6 units
    // above the effect because negative is up.
    note.points[2].y = pos[1] - 6.0f;
    note.startAngle = static_cast<int16_t>(Rand() % 360);
    note.arc = 45;
    note.reached[0] = 0;
    // This is the default; the switch below replaces it for styles 3, 5, 6, 7 and 9, so it has to
    // be set first.
    note.reached[2] = 2;
    note.heights[7] = 0.0f;
    switch (style) {
        case 4: note.heights[9] = 10.0f; break;
        case 2:
            // Style 2 also switches on layers 1 to 3, at alpha 0 and with nothing else set here.
            for (int i = 1; i < kLauncherLayers; ++i) {
                p->bands[i].enabled = 1;
                p->bands[i].alpha = 0;
            }
            break;
        case 3: note.reached[2] = 3; break;
        case 5:
        case 6: note.reached[2] = 4; break;
        case 7: note.reached[2] = 7; break;
        case 9:
            note.reached[2] = 9;
            note.reached[3] = 6;
            break;
        default: break;
    }
}

// Takes the look of one picture from LauncherPictureOf, places it at the effect and starts it
// transparent.
void CTalEffect::LaunchPrim82(const char* texture, int8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(82, {texture});
    if (!p) return;
    p->scale = 0.0f;
    for (RingBand& band : p->bands) band.enabled = 0;
    RingBand& picture = p->bands[0];
    picture.enabled = 1;
    picture.ticks = 0;
    // Reinterprets the bits and does not convert the number, so the parameter must hold a float's
    // bit pattern. An integer 5 stored there would read as a tiny positive float and count as
    // given.
    const float given = std::bit_cast<float>(param[0]);
    const LauncherPicture look = LauncherPictureOf(style, given, style == 22 ? LauncherSpriteLift(*this) : 0.0f);
    picture.size = look.radius;
    picture.points[2].y = pos[1] + look.baseHeight;
    picture.reached[2] = look.mode;
    picture.heights[10] = look.rate;
    // Table arcs are used as they stand, and -1 becomes an angle from 0 to 359.
    picture.arc = look.arc >= 0 ? look.arc : static_cast<int16_t>(Rand() % 360);
    picture.heights[8] = 0.0f;
    picture.alpha = 0;
    picture.points[0].x = pos[0];
    picture.points[0].z = pos[2];
    picture.startAngle = static_cast<int16_t>(Rand() % 360);
    picture.reached[0] = 0;
    // Style 4 runs the alpha programme of style 1.
    picture.reached[4] = static_cast<uint8_t>(style == 4 ? 1 : style);
}

void CTalEffect::LaunchTexturePrim53(const char* texture, int8_t style) {
    FollowOwner();
    // The frame must match exactly: styles 10 and 11 launch on frames 5 and 10, the others on
    // frame 0.
    const int launchFrame = style == 10 ? 5 : style == 11 ? 10 : 0;
    if (frameCounter != launchFrame) return;
    const float dx = targetPoint.x - pos[0];
    const float dz = targetPoint.z - pos[2];
    // Measured on the ground only. The height difference is shared out separately in heights[2].
    const float distance = std::sqrt(dx * dx + dz * dz);
    // A target on the effect's own ground point gives no flight to share out.
    if (!(distance > 0.0f) || !std::isfinite(distance)) return;
    CEffectPrim* p = LaunchKindPrim(53, {texture});
    if (!p) return;
    p->scale = 0.0f;
    p->offset = targetPoint;
    RingBand& flight = p->bands[0];
    flight.enabled = 1;
    flight.ticks = 0;
    flight.amplitude = distance;
    flight.size = style == 2 ? 2.0f : style == 3 ? 4.0f : 3.0f;
    flight.heights[8] = 0.0f;
    flight.alpha = 255;
    flight.points[0] = {pos[0], 0.0f, pos[2]};
    flight.points[2].y = pos[1] - 8.0f;
    flight.startAngle = 0;
    // By default the flight is cut into 25 equal steps whatever its length, while styles 2 and 3
    // move a fixed 2 or 3 units per step.
    const float step = style == 2 ? 2.0f : style == 3 ? 3.0f : distance / 25.0f;
    flight.heights[1] = step;
    // Height change per step, so that height and ground distance finish together: a distance of
    // 100 with steps of 4 and a target 50 lower gives 2. It relies on the zero-distance return
    // above.
    flight.heights[2] = step / distance * (targetPoint.y - pos[1]);
    flight.arc = style == 3 ? 330 : 0;
    flight.reached[0] = 0;
    flight.heights[7] = 0.0f;
    if (style == 0) {
        flight.reached[2] = 8;
    } else if (style == 1) {
        flight.reached[2] = 9;
        flight.reached[3] = static_cast<uint8_t>(level);
    } else if (style >= 10) {
        flight.reached[2] = 9;
        flight.reached[3] = 4;
    } else if (style == 2) {
        flight.reached[2] = 0;
    } else if (style == 3) {
        flight.reached[2] = 15;
    }
    // Finds the first step count that goes past the target. For a distance of 100, style 2 stops
    // at 51, since 50 steps land exactly on it, and style 3 stops at 34. The limit of 100 keeps n
    // within a byte.
    for (int n = 0; n < 100; ++n) {
        if (static_cast<float>(n) * step > distance) {
            flight.reached[1] = static_cast<uint8_t>(n);
            break;
        }
    }
    for (int i = 1; i < kLauncherLayers; ++i) {
        p->bands[i].enabled = 1;
        p->bands[i].alpha = 0;
    }
}

void CTalEffect::LaunchRayPrim70(int8_t style) {
    FollowOwner();
    // Launches on each of frames 0 to 3, so four calls on successive frames make sixteen rays.
    if (frameCounter < 0 || frameCounter > 3) return;
    CEffectPrim* p = LaunchKindPrim(70, {"effect\\white02.bmp"});
    if (!p) return;
    p->scale = 0.0f;
    for (RingBand& band : p->bands) band.enabled = 0;
    for (RingBand& ray : p->bands) {
        ray.enabled = 1;
        // A start between -25 and 0 keeps the rays from appearing all together.
        ray.ticks = -(Rand() % 26);
        ray.amplitude = 0.1f;
        ray.alpha = static_cast<int16_t>(125 + Rand() % 51);
        ray.tilt = static_cast<int16_t>(Rand() % 360);
        ray.size = 6.0f + LauncherRand(8);
        ray.reached[0] = 0;
        ray.heights[0] = 0.0f;
        ray.points[0] = {pos[0], pos[1], pos[2]};
        // Slot 0 is set by hand above, so the clearing starts at slot 1 and covers the remaining
        // 20.
        std::fill_n(ray.heights + 1, kLauncherPoints - 1, 0.0f);
        std::fill_n(ray.reached + 1, kLauncherPoints - 1, uint8_t{0});
        ray.tag = style;
    }
}

void CTalEffect::LaunchGlowPrim29(int8_t style) {
    FollowOwner();
    // The restart value is turned into frame 0 and the code goes on to launch at once. Without the
    // reset the next test would return.
    if (frameCounter == kLauncherRestartFrame) {
        frameCounter = 0;
        lifeTime = kEndless;
    } else if (frameCounter != 0) {
        return;
    }
    // Style 3 has to be tested first, because style >= 1 would also match it.
    const char* texture = style == 3   ? "effect\\ghost.bmp"
                          : style >= 1 ? "effect\\whitelight.tga"
                                       : "effect\\freezing_circle.bmp";
    CEffectPrim* p = LaunchKindPrim(29, {texture});
    if (!p) return;
    p->scale = style == 2 ? 7.0f : 0.0f;
    const int activeLayers = style == 3 ? 1 : (style == 7 || style == 8) ? 2 : kLauncherLayers;
    // extra[] groups in draw order, with the first of their four angles.
    static constexpr int kPointOrder[4][2] = {{2, 0}, {0, 4}, {3, 8}, {1, 12}};
    for (int i = 0; i < kLauncherLayers; ++i) {
        RingBand& band = p->bands[i];
        // Layers beyond the active count are switched off but still filled in below.
        band.enabled = i < activeLayers ? 1 : 0;
        band.amplitude = 0.15f;
        if (style == 1 || style == 4 || style == 5 || style == 6 || style >= 8) {
            band.size = 2.4f;
        } else if (style == 3) {
            band.size = 3.2f;
            band.amplitude = 0.6f;
        } else {
            band.size = 0.8f;
        }
        for (const auto& [point, firstAngle] : kPointOrder) LauncherGlowPoint(band, point, firstAngle, style);
        // A second pass, because LauncherGlowPoint has just given every point a random y. Style 4
        // replaces it with -40, -50, -60 and -70 for points 2, 0, 3 and 1, and style 6 with -40 to
        // -79.
        for (const auto& [point, firstAngle] : kPointOrder) {
            float& y = band.points[point].y;
            if (style == 4) y = -40.0f - 10.0f * static_cast<float>(firstAngle / 4);
            else if (style == 6) y = -40.0f - LauncherRand(40);
            else if (style == 5 || style == 7 || style == 8) y = 0.0f;
        }
        switch (style) {
            case 1: band.reached[0] = 1; break;
            case 3: band.reached[0] = 11; break;
            case 4: band.reached[0] = 14; break;
            case 6: band.reached[0] = 16; break;
            case 5:
            case 7:
            case 8:
                band.reached[0] = 15;
                std::fill_n(band.reached + 1, 4, uint8_t{0});
                // Styles 5, 7 and 8 share programme 15, so the style itself is passed on here to
                // tell them apart.
                band.reached[5] = static_cast<uint8_t>(style);
                break;
            default: band.reached[0] = 0; break;
        }
    }
}

// Sets defaults that a caller may replace after the return, such as renderFlags. The lifetime is
// copied once, so a later change to the effect's lifeTime does not reach the child.
CEffectPrim* CTalEffect::LaunchKindPrim(int kind, std::initializer_list<const char*> textures) {
    CEffectPrim* p = LaunchPrim(kind);
    if (!p) return nullptr;
    p->renderFlags = 5;
    p->lifeTime = lifeTime;
    SetPrimTextures(p, textures);
    return p;
}

namespace {

int LauncherNumberedCount(const CTalEffect::NumberedTextures& r) {
    // Also guards the division below against a zero step. A range that fails the test adds no
    // textures.
    if (!r.pattern || r.step <= 0 || r.last < r.first) return 0;
    // Both ends count: 1 to 27 by 1 gives 27 names, and 1 to 6 by 2 gives 3, namely 1, 3 and 5.
    return (r.last - r.first) / r.step + 1;
}

}  // namespace

// Counts first and fills afterwards, using the same helper both times so that the array size and
// the writes agree.
void CTalEffect::SetNumberedTextures(CEffectPrim* prim, std::initializer_list<NumberedTextures> ranges) {
    if (!prim) return;
    int count = 0;
    for (const NumberedTextures& r : ranges) count += LauncherNumberedCount(r);
    // The primitive owns this array, which must come from new[]. Only the pointers are released
    // here, not the textures they point to.
    delete[] prim->textures;
    prim->textures = nullptr;
    prim->textureCount = 0;
    // With no valid range the primitive is left with a null list and a count of 0.
    if (count == 0) return;
    prim->textures = new CTexture*[count];
    int i = 0;
    for (const NumberedTextures& r : ranges) {
        const int n = LauncherNumberedCount(r);
        for (int k = 0; k < n; ++k) {
            char name[160];
            // The pattern needs exactly one integer conversion. A name longer than 159 characters
            // is cut short.
            std::snprintf(name, sizeof name, r.pattern, r.first + k * r.step);
            prim->textures[i++] = GetEffectTexture(name);
        }
    }
    prim->textureCount = count;
}

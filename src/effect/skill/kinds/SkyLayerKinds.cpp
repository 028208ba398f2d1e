// Sky layers, snow, torches and waterfalls: scenery drawn by layered
// primitives whose layers are scattered at random around the player or the
// effect.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "resource/C3dAttr.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace {

// Counter value that makes ProcessCloudsAndStars start over: it resets the counter to 0, makes the
// lifetime endless and builds a fresh set of layers.
constexpr int kSkyRestartFrame = 99999998;
// The one map whose stars spread twice as far.
constexpr const char* kSkyWideStarMap = "lum_fild01.rsw";

constexpr const char* kSkyFogTextures[] = {"effect\\fog1.tga", "effect\\fog2.tga", "effect\\fog3.tga"};
constexpr const char* kSkyCloudTextures[] = {"effect\\cloud4.tga", "effect\\cloud1.tga", "effect\\cloud2.tga"};

// Whole steps only, with count itself left out: SkyRand(10) gives 0 to 9 for a non-negative Rand.
// A count of zero would divide by zero.
float SkyRand(int count) { return static_cast<float>(CTalEffect::Rand() % count); }

// A texture array of `count` entries of which only the named ones are
// loaded; the others stay empty, and the kinds skip an empty entry.
void SkyTextures(CEffectPrim* p, int count, std::initializer_list<const char*> names) {
    // Frees only the old pointer array, not the textures it pointed at. The trailing () on the new
    // array nulls its entries, which is what marks a slot as empty.
    delete[] p->textures;
    p->textures = new CTexture*[count]();
    int i = 0;
    for (const char* name : names) {
        if (i >= count) break;
        // A null name still uses up its slot, because i advances either way; names beyond count
        // are dropped.
        if (name) p->textures[i] = CTalEffect::GetEffectTexture(name);
        ++i;
    }
    // Counts the empty slots too, so a loop up to textureCount has to test each entry for null.
    p->textureCount = count;
}

bool SkyOnWideStarMap() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host && host->GetMapName() == kSkyWideStarMap;
}

float SkyGroundHeight(float x, float z) {
    const CWorld* world = tal::CurrentWorld();
    // Without a world or its attribute data the ground counts as height 0.
    return world && world->attr ? world->attr->GetHeight(x, z) : 0.0f;
}

// 25 more than a random spread, pointing either way.
float SkySignedSpread(int count) {
    // SkySignedSpread(200) yields 25 to 224 or -224 to -25, so nothing lands within 25 units of
    // zero on that axis.
    float v = 25.0f + SkyRand(count);
    if (CTalEffect::Rand() % 2 == 0) v = -v;
    return v;
}

// Where a layer of the variant sits, relative to the player; y grows downward.
Vector3 SkyLayerOffset(int variant, const Vector3& player) {
    Vector3 at;
    switch (variant) {
        case 0:
        case 2:
        case 5:
            // The variants share the x and z scatter and differ in height: 0 gives -125 to -116, 2
            // gives 0 to 9, and 5 gives 20 to 29.
            at.y = variant == 0 ? SkyRand(10) - 125.0f : variant == 2 ? SkyRand(10) : 20.0f + SkyRand(10);
            at.x = SkyRand(300) - 150.0f;
            at.z = SkyRand(300) - 150.0f;
            break;
        case 3:
            // Fog hangs just above the ground where it lies.
            at.x = SkyRand(300) - 150.0f;
            at.z = SkyRand(300) - 150.0f;
            // x and z must be drawn first, because the ground is sampled at the scattered point
            // and not under the player. With y growing downward, subtracting lifts the fog: ground
            // at 10 puts it between -10 and -14.
            at.y = SkyGroundHeight(player.x + at.x, player.z + at.z) - 20.0f - SkyRand(5);
            break;
        case 9:
        case 15:
            at.y = 80.0f + SkyRand(10);
            at.x = 25.0f + SkyRand(200);
            at.z = 25.0f + SkyRand(200);
            // The wide map draws x and z again and discards the first pair, stretching each
            // distance from 25..224 to 25..424. The signs are chosen afterwards, so they apply to
            // whichever pair was kept.
            if (SkyOnWideStarMap()) {
                at.x = 25.0f + SkyRand(400);
                at.z = 25.0f + SkyRand(400);
            }
            if (CTalEffect::Rand() % 2 == 0) at.x = -at.x;
            if (CTalEffect::Rand() % 2 == 0) at.z = -at.z;
            break;
        default:
            at.y = 40.0f + SkyRand(10);
            at.x = SkySignedSpread(200);
            at.z = SkySignedSpread(200);
            break;
    }
    // Only x and z are moved to the player's place; y stays as the case set it and takes nothing
    // from player.y.
    at.x += player.x;
    at.z += player.z;
    return at;
}

// Value stored in each band's reached[2]. Some variants share one, such as 5 and 11 with 14, while
// those without a case, 0 and 2 among them, get 0.
uint8_t SkyLook(int variant) {
    switch (variant) {
        case 3: return 12;
        case 5: return 14;
        case 7: return 16;
        case 8: return 17;
        case 9: return 23;
        case 11: return 14;
        case 12: return 16;
        case 13: return 17;
        case 14: return 24;
        case 15: return 25;
        default: return 0;
    }
}

// The heading from the target point to the effect, turned by `turn`, 0..359.
int16_t SkyHeadingFromTarget(const CTalEffect& e, int turn) {
    uint16_t heading = 180;
    FloatVectorAngle(e.pos[0] - e.targetPoint.x, e.pos[2] - e.targetPoint.z, heading);
    int tilt = heading + turn;
    // One subtraction is enough as long as heading is below 360 and turn is at most 360: 300 + 200
    // = 500 becomes 140.
    if (tilt >= 360) tilt -= 360;
    return static_cast<int16_t>(tilt);
}

}  // namespace

void CTalEffect::ProcessCloudsAndStars(int variant) {
    const Vector3 player = PlayerPos();
    // Runs on each call, ahead of the early return, so the effect keeps to the player even on
    // frames that build nothing. The layers take their places from the player's position at build
    // time only.
    pos[0] = player.x;
    pos[1] = player.y;
    pos[2] = player.z;
    if (frameCounter == kSkyRestartFrame) {
        frameCounter = 0;
        lifeTime = kEndless;
    } else if (frameCounter != 0) {
        return;
    }
    CEffectPrim* p = LaunchKindPrim(33);
    if (!p) return;
    if (variant == 3) {
        // One picture is picked per launch and put in entry 0; the other two entries stay null.
        SkyTextures(p, 3, {kSkyFogTextures[Rand() % 3]});
    } else if (variant == 9 || variant == 15) {
        SetNumberedTextures(p, {{"effect\\star%02d.bmp", 1, 6}});
    } else {
        SkyTextures(p, 3, {kSkyCloudTextures[Rand() % 3]});
    }
    for (RingBand& b : p->bands) {
        b.enabled = 1;
        b.ticks = 0;
        // The variant number travels with the band as a float.
        b.heights[7] = static_cast<float>(variant);
        b.arc = 45;
        if (variant == 0) {
            b.heights[6] = -152.0f;
            // Below the cloud floor the layers wait before they show.
            if (pos[1] > -152.0f) b.ticks = 300;
        }
        b.alpha = 0;
        b.reached[0] = 0;
        b.startAngle = static_cast<int16_t>(300 + Rand() % 200);
        b.points[0] = SkyLayerOffset(variant, player);
        for (int k = 0; k < 4; ++k) b.heights[k] = SkyRand(360);
        // Fog bands come out 35 to 44 in size, the others 30 to 49.
        b.size = variant == 3 ? 35.0f + SkyRand(10) : 30.0f + SkyRand(20);
        b.heights[8] = SkyRand(360);
        b.reached[2] = SkyLook(variant);
    }
}

// Following the owner happens on each call, but the primitive is launched and its bands are filled
// on frame 0 alone.
void CTalEffect::ProcessSnowLayers(uint8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(
        134, {"effect\\E9_snow.tga", "effect\\E9_snow01.tga", "effect\\E9_snow02.tga", "effect\\E9_snow03.tga"});
    if (!p) return;
    p->scale = 0.0f;
    for (RingBand& b : p->bands) {
        b.enabled = 1;
        b.ticks = 0;
        // Ranges from 2.5 to 4.1 in steps of 0.08.
        b.size = 2.5f + 0.08f * SkyRand(21);
        // Must be set before points[0], which copies this y. Subtracting 12 raises the band above
        // the effect, since y grows downward.
        b.points[2].y = pos[1] - 12.0f;
        b.reached[2] = static_cast<uint8_t>(Rand() % 4);
        b.heights[10] = 0.0f;
        b.arc = static_cast<int16_t>(Rand() % 360);
        b.heights[8] = 0.0f;
        b.alpha = 0;
        p->offset = targetPoint;
        // A turn of 160 to 200 reverses the heading with up to 20 degrees of scatter, so the bands
        // point roughly from the effect to the target: a heading of 90 gives 250 to 290.
        b.tilt = SkyHeadingFromTarget(*this, 160 + Rand() % 41);
        b.points[0] = {targetPoint.x, b.points[2].y, targetPoint.z};
        b.startAngle = static_cast<int16_t>(Rand() % 360);
        b.reached[0] = 3;
        b.reached[4] = style;
        b.reached[5] = static_cast<uint8_t>(60 - Rand() % 21);
    }
}

// Variants 0 to 3 choose the picture series; another value loads none here but still sets up the
// band.
void CTalEffect::ProcessTorchFlames(int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(128);
    if (!p) return;
    switch (variant) {
        case 0: SetNumberedTextures(p, {{"effect\\dust%02d.bmp", 1, 9}}); break;
        case 1: SetNumberedTextures(p, {{"effect\\torch_red%02d.bmp", 1, 13}}); break;
        case 2: SetNumberedTextures(p, {{"effect\\torch_green%02d.bmp", 1, 13}}); break;
        case 3: SetNumberedTextures(p, {{"effect\\torch_violet%02d.bmp", 1, 13}}); break;
        default: break;
    }
    p->scale = 0.0f;
    // Switch off the whole set first, then bring back band 0, so a single flame is drawn however
    // many bands the primitive has.
    for (RingBand& b : p->bands) b.enabled = 0;
    RingBand& b = p->bands[0];
    b.ticks = 0;
    b.enabled = 1;
    // A size handed over by message 46 wins over the standard flame.
    const float given = std::bit_cast<float>(param[0]);
    // param[0] holds the bits of a float, not an integer amount: 0x41200000 reads as 10.0. Zero
    // bits read as 0.0, which fails the test, as a negative or NaN does, and leaves 20.
    b.size = given > 0.0f ? given : 20.0f;
    b.points[2].y = pos[1] - 10.0f;
    b.reached[2] = 4;
    b.arc = 135;
    b.heights[10] = 0.0f;
    b.heights[8] = 0.0f;
    b.alpha = variant == 0 ? 100 : 130;
    b.points[0].x = pos[0];
    b.points[0].z = pos[2];
    b.startAngle = static_cast<int16_t>(Rand() % 360);
    b.reached[0] = 0;
    b.reached[4] = static_cast<uint8_t>(variant);
}

void CTalEffect::ProcessRedTorch(uint8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(133);
    if (!p) return;
    SetNumberedTextures(p, {{"effect\\torch_red%02d.bmp", 1, 13}});
    p->scale = 0.0f;
    for (RingBand& b : p->bands) b.enabled = 0;
    RingBand& b = p->bands[0];
    b.ticks = 0;
    b.enabled = 1;
    b.size = 12.0f;
    b.points[2].y = pos[1] - 12.0f;
    b.reached[2] = 4;
    b.heights[10] = 0.0f;
    b.arc = 135;
    b.heights[8] = 0.0f;
    b.alpha = 0;
    p->offset = targetPoint;
    // A fixed half turn with no scatter, unlike the snow: the tilt points from the effect straight
    // to the target.
    b.tilt = SkyHeadingFromTarget(*this, 180);
    b.points[0] = {targetPoint.x, b.points[2].y, targetPoint.z};
    b.startAngle = static_cast<int16_t>(Rand() % 360);
    b.reached[0] = 0;
    b.reached[4] = style;
}

void CTalEffect::ProcessWaterfallCurtain(uint8_t style, int heightMode, int textureSet) {
    // The frame test comes before FollowOwner here, so the owner's position is taken once, on
    // frame 0, and the curtain does not move along later.
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(79);
    if (!p) return;
    if (textureSet == 0) {
        SkyTextures(p, 3, {"effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga"});
    } else if (textureSet == 10) {
        SkyTextures(p, 3, {"effect\\alpha_down.tga", "effect\\alpha_down.tga", "effect\\alpha_down.tga"});
    } else {
        // No pictures of its own: the curtain stays invisible.
        SkyTextures(p, 3, {});
    }
    // Sets up four bands as nested sheets, each one unit larger than the last (36 to 39) and 0.25
    // further along z, from -1.0 to -0.25.
    for (int k = 0; k < 4; ++k) {
        RingBand& b = p->bands[k];
        b.enabled = 1;
        b.ticks = 0;
        b.alpha = 120;
        b.reached[0] = style;
        b.size = 36.0f + static_cast<float>(k);
        b.reached[2] = 10;
        // Evenly spaced values from 0 to 760; heights needs room for at least 20 entries.
        for (int i = 0; i < 20; ++i) b.heights[i] = 40.0f * static_cast<float>(i);
        b.points[0].z = 0.25f * static_cast<float>(k) - 1.0f;
        if (heightMode == 0) {
            // Each further band is lower: 80, 67, 54, 41 in this mode and 30, 24, 18, 12 in mode
            // 1. A mode other than 0, 1 or 10 leaves amplitude as the launch set it.
            b.amplitude = 80.0f - 13.0f * static_cast<float>(k);
        } else if (heightMode == 1) {
            b.amplitude = 30.0f - 6.0f * static_cast<float>(k);
        } else if (heightMode == 10) {
            b.amplitude = 0.0f;
            b.alpha = 70;
        }
        b.reached[1] = heightMode == 10 ? 10 : 1;
    }
}

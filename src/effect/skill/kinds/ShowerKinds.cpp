// Small glowing things scattered around the caster or the target: rising
// "pok" sparks, thunder sparks, confetti, falling and raining item pictures,
// orbiting lights and bursts of light specks. Each layer of the primitive is
// one particle; the primitive kind moves and draws it.
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cstdint>

namespace {

constexpr const char* kShowerPok1 = "effect\\pok1.tga";
constexpr const char* kShowerPok2 = "effect\\pok2.tga";
constexpr const char* kShowerPok3 = "effect\\pok3.tga";
// A macro and not a constant, because the compiler joins it to the file name as adjacent string
// literals; it is undefined again at the end.
#define kShowerItemFolder "\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\"  // 유저인터페이스\item\.

float ShowerRand(int low, int high) { return static_cast<float>(CTalEffect::RandRange(low, high)); }
int16_t ShowerRandAngle() { return static_cast<int16_t>(CTalEffect::RandRange(0, 359)); }

void ShowerAllOff(CEffectPrim& p) {
    for (RingBand& band : p.bands) band.enabled = 0;
}

// A rising spark's values that every spark kind leaves at rest.
void ShowerSparkRest(RingBand& band) {
    // The helper clears heights[1], so a kind that wants its own value there has to write it after
    // the call; reached[1] and reached[2] are left alone.
    band.alpha = 0;
    band.startAngle = 0;
    band.arc = 0;
    band.heights[1] = band.heights[7] = band.heights[8] = 0.0f;
    band.reached[0] = 0;
}

// Launch frame of the light bursts: 35 for flag 0, 0 for flag 1, else the flag.
int ShowerBurstFrame(int flag) { return flag == 0 ? 35 : flag == 1 ? 0 : flag; }

// Four random angles into pointHeight[first..first+3].
void ShowerRandomAngles(RingBand& band, int first) {
    // Writes heights[first] to heights[first + 3], so first must leave room for three more.
    for (int k = first; k < first + 4; ++k) band.heights[k] = ShowerRand(0, 359);
}

}  // namespace

void CTalEffect::ProcessPokSparkShower(const char*, int mode) {
    FollowOwner();
    const int first = mode == 2 ? 40 : 0;
    // Launches on each fourth frame of an 81 frame window: 0, 4 and so on up to 80, or 40 to 120
    // for mode 2. That makes 21 launches.
    if (frameCounter < first || frameCounter > first + 80 || frameCounter % 4 != 0) return;
    CEffectPrim* p = LaunchKindPrim(59, {kShowerPok1, kShowerPok3});
    if (!p) return;
    p->scale = 0.0f;
    p->SetPos({pos[0], pos[1], pos[2]});
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.ticks = 0;
        band.size = 2.0f + 0.1f * ShowerRand(0, 9);
        const float x = pos[0] - 5.0f + ShowerRand(0, 10);
        const float z = pos[2] - 5.0f + ShowerRand(0, 10);
        band.points[0] = {x, pos[1] - 6.0f, z};
        band.heights[2] = 0.1f + 0.01f * ShowerRand(0, 19);
        band.reached[1] = 1;
        // Modes other than 0 to 3 keep the value the launch gave.
        if (mode == 0) band.reached[2] = 11;
        else if (mode == 1 || mode == 2) band.reached[2] = 1;
        else if (mode == 3) band.reached[2] = 13;
        ShowerSparkRest(band);
    }
}

// Unlike the shower this has no last frame: it launches on each fourth frame for as long as it is
// called. Variant 2 is the wide form, with two sparks spread over 9 units to either side, where
// the others use four over 3.
void CTalEffect::ProcessPokSparkStream(const char*, int variant) {
    FollowOwner();
    if (frameCounter % 4 != 0) return;
    CEffectPrim* p = LaunchKindPrim(59, {kShowerPok1, kShowerPok3});
    if (!p) return;
    p->scale = 0.0f;
    p->SetPos({pos[0], pos[1], pos[2]});
    const bool wide = variant == 2;
    const int sparks = wide ? 2 : 4;
    // Variants 0 and 2 give 11, variant 3 gives 18 and any other gives 1.
    const uint8_t look = variant == 0 || variant == 2 ? 11 : variant == 3 ? 18 : 1;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        if (i >= sparks) {
            band.enabled = 0;
            continue;
        }
        band.enabled = 1;
        band.ticks = 0;
        band.size = wide ? 2.0f + 0.1f * ShowerRand(0, 10) : 1.5f + 0.1f * ShowerRand(0, 9);
        const int spread = wide ? 9 : 3;
        const float x = pos[0] - static_cast<float>(spread) + ShowerRand(0, 2 * spread);
        const float z = pos[2] - static_cast<float>(spread) + ShowerRand(0, 2 * spread);
        band.points[0] = {x, pos[1] - 6.0f, z};
        band.heights[2] = 0.2f + 0.01f * ShowerRand(0, 19);
        band.reached[1] = 1;
        band.reached[2] = look;
        ShowerSparkRest(band);
    }
}

void CTalEffect::ProcessThunderSparks() {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(59, {"effect\\thunder_center.bmp"});
    if (!p) return;
    p->scale = 0.0f;
    p->SetPos({pos[0], pos[1], pos[2]});
    for (RingBand& band : p->bands) {
        // Has to come before the values below: it sets heights[1] to 0, and a later line puts a
        // random 0 to 0.09 there.
        ShowerSparkRest(band);
        band.enabled = 1;
        // Gives -10 to -1, so the sparks start at different counts.
        band.ticks = RandRange(0, 9) - 10;
        band.size = 0.1f + 0.03f * ShowerRand(0, 15);
        const float x = pos[0] - 4.0f + ShowerRand(0, 8);
        const float z = pos[2] - 4.0f + ShowerRand(0, 8);
        band.points[0] = {x, pos[1], z};
        band.heights[1] = 0.01f * ShowerRand(0, 9);
        band.heights[2] = 0.2f + 0.01f * ShowerRand(0, 39);
        band.reached[2] = 10;
    }
}

void CTalEffect::ProcessThunderBall(const char*, int mode) {
    if (frameCounter != 0) return;
    // Launched without textures, which are then chosen by mode; modes other than 1 and 2 share one
    // pair.
    CEffectPrim* p = LaunchKindPrim(59);
    if (!p) return;
    if (mode == 1) SetPrimTextures(p, {"effect\\thunder_ball_0002.bmp", "effect\\thunder_ball_0003.bmp"});
    else if (mode == 2) SetPrimTextures(p, {"effect\\meteo_comet_b.bmp", "effect\\meteo_comet_c.bmp"});
    else SetPrimTextures(p, {kShowerPok1, kShowerPok3});
    p->scale = 0.0f;
    // The primitive is set at pos, while its sparks start around targetPoint, within 4 units to
    // each side and 6 above it.
    p->SetPos({pos[0], pos[1], pos[2]});
    for (RingBand& band : p->bands) {
        ShowerSparkRest(band);
        band.enabled = 1;
        band.ticks = 0;
        band.size = 1.2f + 0.08f * ShowerRand(0, 9);
        const float x = targetPoint.x - 4.0f + ShowerRand(0, 8);
        const float z = targetPoint.z - 4.0f + ShowerRand(0, 8);
        band.points[0] = {x, targetPoint.y - 6.0f, z};
        band.heights[2] = 0.1f + 0.01f * ShowerRand(0, 19);
        band.reached[1] = 1;
        if (mode == 0) band.reached[2] = 11;
        else if (mode == 1) band.reached[2] = 1;
        else if (mode == 2) band.reached[2] = 7;
    }
}

// Follows the player and not the owner. The shift of 15 on frame 0 changes pos for that frame
// alone, since the next call writes the player's position again; the points copied from it keep
// the shift.
void CTalEffect::ProcessPokConfetti() {
    const Vector3 player = PlayerPos();
    pos[0] = player.x;
    pos[1] = player.y;
    pos[2] = player.z;
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(52, {kShowerPok1, kShowerPok3, kShowerPok2});
    if (!p) return;
    pos[0] -= 15.0f;
    const Vector3 at{pos[0], pos[1], pos[2]};
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        // Counts from -349 to -300 give a long lead before 0 and keep the pieces out of step.
        band.ticks = -300 - RandRange(0, 49);
        band.startAngle = ShowerRandAngle();
        band.arc = ShowerRandAngle();
        band.tilt = ShowerRandAngle();
        for (Vector3& point : band.points) point = at;
        band.alpha = 0;
        band.amplitude = 2.0f;
        band.reached[0] = static_cast<uint8_t>(RandRange(0, 4));
        band.reached[2] = static_cast<uint8_t>(20 * RandRange(0, 3));
        band.reached[1] = band.reached[3] = 0;
        band.size = 0.4f + 0.004f * ShowerRand(0, 99);
    }
}

// Layer 0 gets the full set of values; the variant decides its size, points[2].y and the entries
// in reached. It is stored in a single byte, so it has to fit one.
void CTalEffect::ProcessFallingItem(const char* texture, int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(87, {texture});
    if (!p) return;
    p->scale = 0.0f;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.alpha = 0;
    band.startAngle = 0;
    band.heights[1] = 3.0f;
    band.arc = ShowerRandAngle();
    band.reached[0] = 0;
    band.reached[4] = static_cast<uint8_t>(variant);
    band.points[2].x = band.points[2].z = 0.0f;
    switch (variant) {
        case 0:
            band.size = 12.0f;
            band.points[2].y = -115.0f;
            band.reached[2] = 7;
            break;
        case 1:
        case 2:
        case 3:
            band.size = 8.0f;
            band.points[2].y = -80.0f;
            band.reached[2] = 9;
            band.reached[3] = static_cast<uint8_t>(variant == 1 ? 1 : variant == 2 ? 3 : 4);
            break;
        case 4:
            band.size = 14.0f;
            // Gives -115 to -170, so pictures of this variant do not share one height.
            band.points[2].y = -115.0f - ShowerRand(0, 55);
            band.reached[2] = 7;
            break;
        default:
            band.size = 8.0f;
            band.points[2].y = -80.0f;
            band.reached[2] = 7;
            break;
    }
    // Layers 1 to 3 are switched on with alpha 0 and otherwise keep their launched values.
    for (int i = 1; i < 4; ++i) {
        p->bands[i].enabled = 1;
        p->bands[i].alpha = 0;
    }
}

void CTalEffect::ProcessOrbitLights(const char* texture, uint8_t) {
    FollowOwner();
    // Launches on frame 30 alone, so an effect that ends earlier shows no lights.
    if (frameCounter != 30) return;
    CEffectPrim* p = LaunchKindPrim(115, {texture});
    if (!p) return;
    p->scale = 0.0f;
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.ticks = 0;
        band.amplitude = 1.0f;
        band.size = 2.5f + 0.1f * ShowerRand(0, 5);
        // Three orbits: (turn, tilt, reach) each.
        static constexpr int kShowerOrbits[3][3] = {{0, 2, 12}, {4, 6, 13}, {8, 10, 14}};
        // The table holds indices into heights: the first row puts a turn of 0 to 359 in
        // heights[0], a tilt of 0 to 179 in heights[2] and a reach of 230 in heights[12]. Rows
        // must not share an index, nor use 15, which is written below.
        for (const auto& orbit : kShowerOrbits) {
            band.heights[orbit[0]] = ShowerRand(0, 359);
            band.heights[orbit[1]] = ShowerRand(0, 179);
            band.heights[orbit[2]] = 230.0f;
        }
        band.heights[15] = 1.0f + ShowerRand(0, 2);
        band.points[0] = band.points[2] = band.points[3] = {};
    }
}

// The member pos tracks the player on each call; the rain itself is launched on frame 0. The
// picture is chosen before the launch, so an unknown variant returns without creating a primitive.
void CTalEffect::ProcessItemRain(int variant) {
    const Vector3 player = PlayerPos();
    pos[0] = player.x;
    pos[1] = player.y;
    pos[2] = player.z;
    if (frameCounter != 0) return;
    // An unknown variant has no picture: nothing to rain.
    const char* texture = nullptr;
    switch (variant) {
        case 0: texture = kShowerItemFolder "\xc7\xcf\xbe\xe1\xc7\xe3\xba\xea.bmp"; break;  // 하얀허브
        case 1: texture = kShowerItemFolder "\xc8\xad\xc0\xcc\xc6\xae\xbd\xbd\xb8\xb2\xc6\xf7\xbc\xc7.bmp"; break;  // 화이트슬림포션
        case 2: {
            static constexpr const char* kShowerBottles[3] = {
                kShowerItemFolder "\xc8\xad\xbf\xb0\xba\xb4.bmp",  // 화염병
                kShowerItemFolder "\xbf\xb0\xbb\xea\xba\xb4.bmp",  // 염산병
                kShowerItemFolder "\xbe\xcb\xc4\xda\xbf\xc3.bmp",  // 알코올
            };
            // Drawn once per launch, so the layers share one bottle picture.
            texture = kShowerBottles[RandRange(0, 2)];
            break;
        }
        default: return;
    }
    CEffectPrim* p = LaunchKindPrim(123, {texture});
    if (!p) return;
    CWorld* world = tal::CurrentWorld();
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.ticks = 0;
        band.heights[7] = 3.0f;
        band.arc = ShowerRandAngle();
        band.alpha = 0;
        band.reached[0] = 0;
        // The frame from which the picture fades.
        band.startAngle = static_cast<int16_t>(lifeTime - 50);
        // Gives -80 to 79; with dz this makes a square around the player.
        const float dx = ShowerRand(0, 159) - 80.0f;
        const float dz = ShowerRand(0, 159) - 80.0f;
        const float x = pos[0] + dx, z = pos[2] + dz;
        // Without a world the ground counts as height 0. The height is read at the item's own
        // shifted x and z, so the start heights follow uneven ground.
        const float ground = world ? world->GetHeight(x, z) : 0.0f;
        // Between 5 and 70 above the ground, as smaller y is higher: ground 0 with a draw of 65
        // gives -70.
        band.points[0] = {x, ground - 5.0f - ShowerRand(0, 65), z};
        ShowerRandomAngles(band, 0);
        band.size = 3.0f + 0.1f * ShowerRand(0, 10);
        band.heights[8] = ShowerRand(0, 359);
        band.reached[2] = 7;
    }
}

// The specks of one call fall within a quarter turn from baseAngle, so calls with base angles 90
// apart cover a full circle.
void CTalEffect::ProcessPeongBurst(const char* texture, int baseAngle, int launchFlag) {
    if (frameCounter != ShowerBurstFrame(launchFlag)) return;
    CEffectPrim* p = LaunchKindPrim(94, {texture});
    if (!p) return;
    p->scale = 0.0f;
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.size = 2.5f + 0.2f * ShowerRand(0, 10);
        band.alpha = 0;
        int a = baseAngle + RandRange(0, 89);
        // Taking off one turn is enough for base angles below 360: 300 + 80 = 380 becomes 20.
        if (a >= 360) a -= 360;
        band.ticks = -RandRange(0, 10);
        band.tilt = static_cast<int16_t>(a);
        band.amplitude = 0.03f;
        // A point 4 units out in direction a, on the horizontal plane: a = 0 gives (4, 0, 0).
        band.points[2] = {4.0f * GetCos(a), 0.0f, 4.0f * GetSin(a)};
        band.points[0].y = -4.0f;
        ShowerRandomAngles(band, 0);
    }
}

void CTalEffect::ProcessWhitelightSwirl(const char* texture) {
    if (frameCounter != 35) return;
    // Comes after the frame test, so this method brings pos up to date just on the frame that uses
    // it.
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(95, {texture});
    if (!p) return;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 22.0f;
    band.alpha = 0;
    band.points[0].x = pos[0];
    band.points[0].z = pos[2];
    band.points[2].y = pos[1] - 8.0f;
    band.startAngle = ShowerRandAngle();
    band.arc = 135;
    band.reached[0] = 0;
    band.reached[2] = 2;
    band.heights[8] = band.heights[10] = 0.0f;
}

void CTalEffect::ProcessWhitelightSparks(const char* texture, int launchFlag) {
    if (frameCounter != ShowerBurstFrame(launchFlag)) return;
    CEffectPrim* p = LaunchKindPrim(96, {texture});
    if (!p) return;
    p->scale = 0.0f;
    ShowerAllOff(*p);
    if (launchFlag != 0 && launchFlag != 1) return;
    // Flag 0 gives one larger speck on frame 35, flag 1 gives four smaller ones on frame 0.
    const bool single = launchFlag == 0;
    const int specks = single ? 1 : 4;
    const float reach = single ? 2.5f : 3.5f;
    for (int i = 0; i < specks; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.amplitude = single ? 0.1f + 0.01f * ShowerRand(0, 15) : 0.08f + 0.005f * ShowerRand(0, 10);
        band.size = single ? 3.0f + 0.1f * ShowerRand(0, 10) : 2.0f + 0.05f * ShowerRand(0, 10);
        band.ticks = -RandRange(0, 25);
        band.alpha = 0;
        band.points[2].y = -ShowerRand(0, 7);
        const int r = RandRange(0, 359);
        // The same angle r feeds both coordinates, which keeps the speck on a circle of radius
        // reach.
        band.points[2].x = reach * GetCos(r);
        band.points[2].z = reach * GetSin(r);
        ShowerRandomAngles(band, 0);
        band.reached[0] = single ? 1 : 2;
    }
}

// One layer carries the whole effect and the rest are switched off. It is set up once, on frame 0,
// so the target height stored in heights[10] is the one of that moment.
void CTalEffect::ProcessSoulCasting(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(109, {texture});
    if (!p) return;
    p->scale = 0.0f;
    ShowerAllOff(*p);
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 2.5f;
    band.heights[10] = targetPoint.y;
    band.heights[13] = band.heights[14] = band.heights[15] = 0.0f;
    ShowerRandomAngles(band, 0);
    band.points[1].x = 0.0f;
    // With angles in degrees, sin 90 is 1 and sin 0 is 0, so the point is (-30, -40, 0).
    band.points[2] = {-30.0f * GetSin(90), -20.0f * GetSin(0) - 40.0f, 0.0f};
}

void CTalEffect::ProcessWhitelightOrbits(const char* texture, int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(111, {texture});
    if (!p) return;
    p->scale = 0.0f;
    ShowerAllOff(*p);
    for (int i = 0; i < 2; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.amplitude = 0.07f;
        band.size = 1.0f + 0.1f * ShowerRand(0, 10);
        band.ticks = 0;
        band.points[2] = band.points[0] = band.points[3] = targetPoint;
        // Fills heights[0] to heights[11]; the entries from 12 to 15 are set separately below.
        for (int k = 0; k < 12; ++k) band.heights[k] = ShowerRand(0, 359);
        band.heights[12] = band.heights[13] = band.heights[14] = 0.0f;
        // Gives 4 for variant 2, a whole number from 1 to 3 for variant 3 and 0 for the rest.
        band.heights[15] = variant == 2 ? 4.0f : variant == 3 ? 1.0f + ShowerRand(0, 2) : 0.0f;
    }
}

#undef kShowerItemFolder

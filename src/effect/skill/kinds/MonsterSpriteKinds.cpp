// Monster-sprite and sprite-primitive effects: a ring of monster sprites
// appearing one per frame around the owner, the mavka swarm, the m_ef sprite
// circle and the endlessly looping digital space.
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <string>

namespace {

// Game paths are code-page bytes: "몬스터\" and "이팩트\".
#define MONSTER_SPRITE_DIR "\xb8\xf3\xbd\xba\xc5\xcd\\"
#define MONSTER_EFFECT_DIR "\xc0\xcc\xc6\xd1\xc6\xae\\"

constexpr const char* kMonsterSpriteMavka = MONSTER_SPRITE_DIR "mavka";
constexpr const char* kMonsterSpriteEf03 = MONSTER_EFFECT_DIR "m_ef03";
constexpr const char* kMonsterSpriteEf05 = MONSTER_EFFECT_DIR "m_ef05";
constexpr const char* kMonsterSpriteDigital = MONSTER_EFFECT_DIR "digital_space\\digital_space";
constexpr int kMonsterSpriteDigitalId = 1240;

void MonsterSpriteNames(CEffectPrim* prim, const char* stem) {
    prim->SetSprName(std::string(stem) + ".spr");
    prim->SetActName(std::string(stem) + ".act");
}

float MonsterSpriteGround(float x, float z) {
    const CWorld* world = tal::CurrentWorld();
    return world ? world->GetHeight(x, z) : 0.0f;
}

int MonsterSpriteWrap(int degrees) { return (degrees % 360 + 360) % 360; }

float MonsterSpriteRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

// How many frames a variant keeps adding sprites.
int MonsterSpriteLimit(int variant) {
    if (variant == 13 || variant == 14) return 30;
    if (variant >= 9) return 20;
    if (variant >= 2) return 10;
    return 50;
}

struct MonsterSpritePlace {
    int angle;
    float distance;
    float size;
};

// Angle, distance and size of the sprite a variant adds on frame f; the
// random draws come in this order.
MonsterSpritePlace MonsterSpriteWhere(int variant, int f) {
    const bool even = f % 2 == 0;
    const int third = (f % 3 + 3) % 3;
    switch (variant) {
        case 0:
        case 1: {
            const int a = CTalEffect::RandRange(0, 359);
            const float r = MonsterSpriteRand(5, 49);
            return {a, r, 0.7f};
        }
        case 2: return {36 * f, 40.0f, 0.6f};
        case 3: case 4: case 5: case 6: case 7: case 8: return {36 * f, 40.0f, 1.0f};
        case 9: return {18 * f, even ? 12.0f : 24.0f, even ? 0.85f : 0.95f};
        case 13: {
            constexpr float kDistance[3] = {8.0f, 15.0f, 22.0f};
            constexpr float kSize[3] = {0.9f, 1.0f, 1.1f};
            return {12 * f, kDistance[third], kSize[third]};
        }
        case 14: {
            constexpr float kDistance[3] = {8.0f, 14.0f, 20.0f};
            constexpr float kSize[3] = {0.5f, 0.65f, 0.8f};
            return {12 * f, kDistance[third], kSize[third]};
        }
        case 15:
            return {18 * f, even ? 4.0f : 10.0f, (even ? 1.5f : 2.0f) + 0.05f * MonsterSpriteRand(0, 10)};
        default:  // 10 to 12 and anything from 16 up
            return {18 * f, even ? 6.0f : 12.0f, (even ? 0.4f : 0.5f) + 0.03f * MonsterSpriteRand(0, 10)};
    }
}

uint8_t MonsterSpriteStyle(int variant) {
    switch (variant) {
        case 5: case 10: return 4;
        case 11: return 6;
        case 12: case 14: case 15: return 8;
        default: return static_cast<uint8_t>(variant);
    }
}

struct MonsterSpriteLook {
    const char* stem;
    int animDelay;
    int action;
};

// The sprite of a variant with its frame delay and action, drawn in that order.
MonsterSpriteLook MonsterSpriteLookOf(int variant) {
    auto walker = [](const char* stem) {
        const int delay = CTalEffect::RandRange(6, 8);
        return MonsterSpriteLook{stem, delay, CTalEffect::RandRange(0, 7)};
    };
    switch (variant) {
        case 2: return walker(MONSTER_SPRITE_DIR "\xbf\xf6\xb1\xd7");  // 몬스터\워그
        case 3: return walker(MONSTER_SPRITE_DIR "lutelady");
        case 4: {
            const int delay = CTalEffect::RandRange(6, 8);
            constexpr int kFirst[3] = {56, 48, 40};
            const int range = CTalEffect::RandRange(0, 2);
            return {MONSTER_SPRITE_DIR "succubus", delay, kFirst[range] + CTalEffect::RandRange(0, 7)};
        }
        case 5: return walker(MONSTER_SPRITE_DIR "mineral");
        case 6: return walker(MONSTER_SPRITE_DIR "frostlurk");
        case 7: return walker(MONSTER_SPRITE_DIR "garm");
        case 8: {
            const int delay = CTalEffect::RandRange(6, 8);
            return {MONSTER_SPRITE_DIR "miyabi_ningyo", delay, 48 + CTalEffect::RandRange(0, 7)};
        }
        case 9: return {MONSTER_SPRITE_DIR "garden_keeper", 4, 16 + CTalEffect::RandRange(0, 7)};
        case 13: return {MONSTER_SPRITE_DIR "ginseng_bullet", 3, CTalEffect::RandRange(0, 7)};
        case 14: return {MONSTER_SPRITE_DIR "nepenthes2_bullet", 4, 0};
        case 15: return {MONSTER_SPRITE_DIR "imp", 4, CTalEffect::RandRange(0, 7)};
        case 0:
        case 1: return {MONSTER_SPRITE_DIR "geographer", 4, 0};
        default: return {MONSTER_SPRITE_DIR "ifrit", 4, 32 + CTalEffect::RandRange(0, 7)};
    }
}

#undef MONSTER_SPRITE_DIR
#undef MONSTER_EFFECT_DIR

}  // namespace

void CTalEffect::ProcessMonsterSprites(uint8_t variant) {
    FollowOwner();
    const int f = frameCounter;
    if (f >= MonsterSpriteLimit(variant)) return;
    CEffectPrim* p = LaunchPrim(153);
    if (!p) return;
    p->lifeTime = lifeTime - f;
    for (int i = 1; i < 4; ++i) p->bands[i].enabled = 0;
    p->bands[0].ticks = 0;
    p->bands[0].enabled = 1;

    const MonsterSpritePlace at = MonsterSpriteWhere(variant, f);
    const int a = MonsterSpriteWrap(at.angle);
    p->scale = at.size;
    const float x = pos[0] + GetSin(a) * at.distance;
    const float z = pos[2] + GetCos(a) * at.distance;
    // Each sprite stands on the ground under itself.
    p->SetPos({x, MonsterSpriteGround(x, z), z});

    p->bands[0].reached[0] = MonsterSpriteStyle(variant);
    p->bands[0].reached[2] = variant == 15 ? 1 : 0;
    p->alpha = 0.0f;
    p->bands[1].reached[1] = static_cast<uint8_t>(RandRange(0, 2));

    const MonsterSpriteLook look = MonsterSpriteLookOf(variant);
    MonsterSpriteNames(p, look.stem);
    p->animDelay = look.animDelay;
    p->SetAction(look.action, 16, 1);
    p->CopyToSegments();
}

void CTalEffect::ProcessMavka(uint8_t variant) {
    FollowOwner();
    if (frameCounter < 0 || frameCounter > 9) return;
    CEffectPrim* p = LaunchPrim(152);
    if (!p) return;
    p->lifeTime = lifeTime;
    p->scale = 0.3f;
    for (RingBand& band : p->bands) {
        band.ticks = 0;
        band.enabled = 1;
        band.points[0].x = band.points[0].y = 0.0f;
        band.points[2].x = band.points[2].y = 0.0f;
        band.points[3].x = band.points[3].y = 0.0f;
        band.startAngle = 0;
        band.tilt = 0;
        band.size = 2.0f;
        for (int k = 0; k < 12; ++k) band.heights[k] = MonsterSpriteRand(0, 359);
        band.reached[0] = variant;
    }
    p->alpha = 0.0f;
    MonsterSpriteNames(p, kMonsterSpriteMavka);
    p->animDelay = 8;
    p->renderFlags |= 0x200;
    p->SetAction(0, 16, 1);
    p->CopyToSegments();
}

void CTalEffect::ProcessMEfSprites(uint8_t variant) {
    FollowOwner();
    const int f = frameCounter;
    if (f != 0 && f != 1) return;
    CEffectPrim* p = LaunchPrim(167);
    if (!p) return;
    p->lifeTime = lifeTime;
    p->base.y = 0.0f;
    p->renderFlags = 5;
    p->motionFlags |= 0x200;
    p->animDelay = 4;
    p->loopAnim = 0;
    MonsterSpriteNames(p, variant == 20 ? kMonsterSpriteEf05 : kMonsterSpriteEf03);
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.startAngle = static_cast<int16_t>((4 * f + i) * 45);
        band.heights[0] = 0.3f;
        band.points[0] = {GetCos(band.startAngle) * 5.0f, -5.0f, GetSin(band.startAngle) * 5.0f};
        if (variant == 9) band.reached[0] = 0;
        else if (variant == 10) band.reached[0] = 1;
        else if (variant == 20) band.reached[0] = 4;
    }
    p->CopyToSegments();
}

void CTalEffect::ProcessDigitalSpace(int id) {
    FollowOwner();
    if (frameCounter == 0) {
        if (CEffectPrim* p = LaunchPrim(168)) {
            p->lifeTime = lifeTime;
            if (id == kMonsterSpriteDigitalId) {
                MonsterSpriteNames(p, kMonsterSpriteDigital);
                p->curAction = 0;
                p->loopAnim = 1;
                p->animDelay = 8;
                p->renderFlags = 0x209;
                p->motionFlags |= 0x200;
            }
        }
    }
    // The space and its sprite start over one frame before they would end.
    if (frameCounter == lifeTime - 1) {
        frameCounter = 0;
        if (lastPrim) lastPrim->counter = 0;
    }
}

/*
 * Turns one seeded engine into a stream of mostly plausible, sometimes hostile values and writes
 * them into a launcher and its owner. Both fill functions take the generator by reference, so each
 * draw moves on the state that the later draws see. Adding, removing or moving a draw therefore
 * changes the values that follow it for the same seed. Fields that size an array or must stay in
 * bounds come from Int, which keeps to its range; most others come from helpers that now and then
 * ignore theirs.
 */
#pragma once
// Launcher and owner fields of a primitive drawn at random (a fixed seed),
// NaN, huge and negative values among them: the sweep and the end-rule test
// run every kind on them.
#include "3dlib/CTexture.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace tal::test {

// The ticks a random primitive's lifetime covers, most of the time.
constexpr int kPrimFieldTicks = 300;

class PrimFieldRandom {
public:
    // The engine's sequence is fixed by the standard, but the distributions' mapping is not, so a
    // seed can give different fields under another standard library.
    explicit PrimFieldRandom(uint32_t seed) : engine_(seed) {}

    // Both ends are included and lo must not exceed hi. The distribution is built per call, so the
    // engine is the state carried between draws.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    // Int gives 0 to 99, so Chance(8) holds for 0 to 7; 0 never holds and 100 always does.
    bool Chance(int percent) { return Int(0, 99) < percent; }

    // About 8 calls in 100 ignore lo and hi and pick from the table, so even alphaMax, asked for
    // in 0 to 300, can come out as NaN or -3e38.
    float Float(float lo = -600.0f, float hi = 600.0f) {
        if (Chance(8)) {
            static constexpr float kOdd[] = {std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(),
                                             3e38f,
                                             -3e38f,
                                             1e9f,
                                             -1e9f,
                                             0.0f,
                                             -0.0f,
                                             0.0001f,
                                             1e-30f};
            return kOdd[Int(0, static_cast<int>(std::size(kOdd)) - 1)];
        }
        return std::uniform_real_distribution<float>(lo, hi)(engine_);
    }

    // About 6 calls in 100 leave the given range: stage, asked for in -2 to 8, can still become
    // the smallest int32. Use Int where a caller cannot bear that.
    int32_t Int32(int lo = -400, int hi = 400) {
        if (Chance(6)) {
            static constexpr int32_t kOdd[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                               0, -1, 1, 360, 361, 100000};
            return kOdd[Int(0, static_cast<int>(std::size(kOdd)) - 1)];
        }
        return Int(lo, hi);
    }

    // Both ranges fit in 16 bits, so the cast never changes the value.
    int16_t Int16() { return static_cast<int16_t>(Chance(10) ? Int(-32768, 32767) : Int(-400, 400)); }
    // Braces fix the order of evaluation, so x, y and z are drawn in that order; each can be an
    // odd value on its own.
    Vector3 Vec(float lo = -300.0f, float hi = 300.0f) { return {Float(lo, hi), Float(lo, hi), Float(lo, hi)}; }

    // The list may be empty, unsorted or hold duplicates. About 70% of the keys are whole numbers
    // from 0 to 300, the span of kPrimFieldTicks.
    std::vector<float> Keys() {
        std::vector<float> keys(static_cast<size_t>(Int(0, 4)));
        for (float& key : keys) key = Chance(70) ? static_cast<float>(Int(0, 300)) : Float();
        return keys;
    }

private:
    std::mt19937 engine_;
};

// Launcher fields drawn at random; the textures come from the two given
// (some entries missing).
inline void RandomisePrimFields(CEffectPrim& p, PrimFieldRandom& r, CTexture* texture1x1, CTexture* texture8x8) {
    // The launcher's textures: 0 to 4 entries, some of them missing.
    delete[] p.textures;
    // Drawn with Int because it sizes the array below; zero gives an empty array that delete[]
    // still accepts.
    p.textureCount = r.Int(0, 4);
    // Allocated with new[] to match the delete[] above. Replacing the array frees the pointers,
    // not the textures they point to.
    p.textures = new CTexture*[static_cast<size_t>(p.textureCount)];
    for (int i = 0; i < p.textureCount; ++i)
        p.textures[i] = r.Chance(10) ? nullptr : (r.Chance(50) ? texture1x1 : texture8x8);

    p.switched = r.Int32(-2, 2);
    p.stage = r.Int32(-2, 8);
    p.arrived = r.Int32(-1, 1);
    // Int keeps these three switches at exactly 0 or 1; Int32 could return an odd value.
    p.alphaSpeedKeysOn = r.Int(0, 1);
    p.alphaKeysOn = r.Int(0, 1);
    p.radiusKeysOn = r.Int(0, 1);
    p.renderFlags = r.Int32(0, 0x1FFF);
    p.useRenderFlags = static_cast<uint8_t>(r.Int(0, 1));
    p.period = r.Int32();
    p.stopFrame = r.Int32();
    p.keyIndex = r.Int32(-3, 5);
    // One draw in twenty also sets the upper 16 bits, which the usual range leaves clear.
    p.motionFlags = static_cast<uint32_t>(r.Int32(0, 0xFFFF)) | (r.Chance(5) ? 0xFFFF0000u : 0u);
    // Mostly 310, so the primitive outlasts the 300 ticks by ten; the rest may be zero, negative
    // or extreme.
    p.lifeTime = r.Chance(90) ? kPrimFieldTicks + 10 : r.Int32();
    p.animDelay = r.Int32(-2, 12);
    p.paramInt1 = r.Int32();
    p.fadeOutFrame = r.Int32(-1, 320);
    // Kept between 1 and kSegmentCount without odd values, so the count never exceeds that
    // constant.
    p.segmentCount = r.Int(1, CEffectPrim::kSegmentCount);
    p.paramInt2 = r.Int32();
    p.switchFrame = r.Int32(-1, 320);
    p.paramInt3 = r.Int32();
    p.paramInt4 = r.Int32();
    // The ranges overshoot a colour byte at both ends, so values below 0 and above 255 occur.
    p.red = r.Int32(-10, 300), p.green = r.Int32(-10, 300), p.blue = r.Int32(-10, 300);
    p.redSpeed = r.Int32(-20, 20), p.greenSpeed = r.Int32(-20, 20), p.blueSpeed = r.Int32(-20, 20);
    p.loopAnim = static_cast<uint8_t>(r.Int(0, 1));
    // The four lists are drawn separately, so their lengths can differ: four frames may meet no
    // values at all.
    p.keyFrames = r.Keys();
    p.keyValues = r.Keys();
    p.keyAlphaMax = r.Keys();
    p.keyExtra = r.Keys();
    // The list order is also the draw order, so a new field placed in the middle shifts the values
    // of those after it.
    for (float* f : {&p.paramFloat1, &p.switchSpeed, &p.switchSpeedAccel, &p.speed, &p.speedAccel,
                     &p.switchWidthAccel, &p.switchWidthSpeed, &p.switchHeightSpeed, &p.switchHeightAccel,
                     &p.paramFloat2, &p.paramFloat3, &p.paramFloat4, &p.paramFloat5, &p.paramFloat6,
                     &p.paramFloat7, &p.paramFloat8, &p.paramFloat9, &p.direction, &p.pitch, &p.spin,
                     &p.paramFloat10, &p.paramFloat11, &p.alphaSpeed, &p.fadeOutFactor, &p.paramFloat12,
                     &p.pitchSpeed, &p.spinSpeed, &p.paramFloat13, &p.pitchAccel, &p.spinAccel, &p.paramFloat14,
                     &p.paramFloat15, &p.paramFloat16, &p.width, &p.widthSpeed, &p.widthAccel, &p.height,
                     &p.heightSpeed, &p.heightAccel, &p.maxHeight, &p.liftFactor})
        *f = r.Float();
    for (float& f : p.segParams) f = r.Float();
    // The usual case is a positive half step, from 0.5 to 110.5; the rest may be negative, zero or
    // NaN.
    p.scale = r.Chance(60) ? static_cast<float>(r.Int(0, 110)) + 0.5f : r.Float();
    p.alpha = r.Float(-10.0f, 300.0f);
    p.alphaMax = r.Float(0.0f, 300.0f);
    p.alphaMin = r.Float(-10.0f, 100.0f);
    p.v0 = r.Float(-2.0f, 2.0f), p.v1 = r.Float(-2.0f, 2.0f);
    p.axis = r.Vec(-1.0f, 1.0f);
    p.switchVelocity = r.Vec(-20.0f, 20.0f);
    p.switchExtra = r.Vec(-5.0f, 5.0f);
    p.velocity = r.Vec(-20.0f, 20.0f);
    p.offset = r.Vec();
    p.base = r.Vec();
    p.paramVec = r.Vec();
    p.acceleration = r.Vec(-5.0f, 5.0f);
    p.curMotion = r.Int32(-2, 40);
    p.curAction = r.Int32(-2, 16);
    p.angle = r.Float(-720.0f, 720.0f);
    for (RingBand& band : p.bands) {
        band.enabled = static_cast<uint8_t>(r.Chance(20) ? r.Int(0, 255) : r.Int(0, 1));
        band.alpha = r.Int16();
        band.tag = r.Int16();
        band.arc = r.Int16();
        band.amplitude = r.Float();
        band.ticks = r.Int32();
        band.startAngle = r.Int16();
        for (float& h : band.heights) h = r.Float();
        for (uint8_t& reached : band.reached) reached = static_cast<uint8_t>(r.Int(0, 1));
        band.tilt = r.Int16();
        band.size = r.Float();
        for (Vector3& point : band.points) point = r.Vec();
    }
    // Has to follow the loop, which would overwrite it. Band 0 gets 98 or 99 in about 15% of the
    // draws each.
    if (r.Chance(30)) p.bands[0].enabled = static_cast<uint8_t>(r.Chance(50) ? 98 : 99);
}

// The owner's fields drawn at random.
inline void RandomisePrimOwner(CTalEffectBase& o, PrimFieldRandom& r) {
    o.pos[0] = r.Float(), o.pos[1] = r.Float(), o.pos[2] = r.Float();
    // The usual range runs past kPrimFieldTicks, so owners with shorter and with longer lifetimes
    // both occur.
    o.lifeTime = r.Chance(80) ? r.Int(0, 400) : r.Int32();
    o.frameCounter = r.Chance(80) ? 0 : r.Int32();
    o.screenPointX = r.Float(), o.screenPointY = r.Float();
    o.targetPoint = r.Vec();
    o.parameter = r.Int32();
    // The three colours are drawn separately, so a set value can stand beside a -1. The range
    // itself includes -1, which makes it slightly commoner than 70%.
    o.primRedOverride = r.Chance(70) ? -1 : r.Int32(-5, 300);
    o.primGreenOverride = r.Chance(70) ? -1 : r.Int32(-5, 300);
    o.primBlueOverride = r.Chance(70) ? -1 : r.Int32(-5, 300);
    o.primDestBlendOverride = r.Chance(70) ? -1 : r.Int32(0, 8);
}

}  // namespace tal::test

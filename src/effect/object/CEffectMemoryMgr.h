#pragma once
// The particle pools: one first-freed, first-reused free list per particle
// class, so that no particle is deleted while a map is played, and a budget
// of the bytes in use across them. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CParticle;
class CSpriteParticle;
class CEZ2STRParticle;
class CMultiTexParticle;

class IEffectMemoryPool {
public:
    virtual ~IEffectMemoryPool() = default;
    // The longest-freed object, reset; a new one when none is free; null
    // when none could be made.
    virtual CParticle* Allocate() = 0;
    // Refuses a null, an object already waiting here and one that is not of
    // the pool's class.
    virtual void Free(CParticle* particle) = 0;
    virtual std::size_t FreeCount() const = 0;
    // Handed out and not given back, in bytes (a pool that does not count: 0).
    virtual std::size_t LiveBytes() const { return 0; }
    // The bytes one more particle takes.
    virtual std::size_t ObjectBytes() const { return 0; }
};

class CEffectMemoryMgr {
public:
    // The pool indexes every particle records in poolIndex.
    enum : int32_t { kParticlePool = 0, kSpritePool = 1, kStrPool = 2, kMultiTexPool = 3, kPoolCount = 4 };

    static bool CreateInstance();
    static void DestroyInstance();
    static CEffectMemoryMgr* GetInstance();

    virtual ~CEffectMemoryMgr();

    // Particles of all pools in use at once, in bytes, at most: a few
    // kilobytes of effect packets could otherwise ask for hundreds of
    // thousands, and every pool keeps what it once handed out.
    static constexpr std::size_t kMaxLiveBytes = std::size_t{24} << 20;

    // Null also when the particle would take the pools past kMaxLiveBytes.
    CParticle* Allocate(int32_t poolIndex);
    void Free(int32_t poolIndex, CParticle* particle);
    // Objects waiting in a pool's free list.
    std::size_t FreeCount(int32_t poolIndex) const;
    // Particles handed out and not given back, of every pool, in bytes.
    std::size_t LiveBytes() const;

    bool ok = false;
    std::vector<IEffectMemoryPool*> pools;
};

// From the pool of each class, with position and render flags set; null when
// the pool cannot supply one (or no pools exist).
CParticle* NewParticle(float x, float y, float z, int32_t renderFlags);
CSpriteParticle* NewSpriteParticle(float x, float y, float z, int32_t renderFlags);
CEZ2STRParticle* NewEZ2STRParticle(float x, float y, float z, int32_t renderFlags);
CMultiTexParticle* NewMultiTexParticle(float x, float y, float z, int32_t renderFlags);
// Back to the pool its poolIndex names; a null, a second free and an index
// outside the pools are ignored. Without pools (after shut-down) the particle
// is deleted.
void FreeParticle(CParticle* particle);

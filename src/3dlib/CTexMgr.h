#pragma once
// The texture cache: file names to loaded textures, each stamped with its
// last use and deleted once unlocked and idle when the world changes. Used by
// the main thread and by the model-loading thread, so every walk of the map
// holds the cache's lock; loading runs outside it, since the resource manager
// takes its own lock and the loader thread may already hold that one.
#include "3dlib/CTexture.h"
#include "platform/CriticalSection.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

// Returned when no texture object could be made; never cached, never unloaded.
extern CTexture DefaultTexture;

class CTexMgr {
public:
    static constexpr uint32_t TexturePurgeAge = 15000;

    // Answers the frame size of the playing video of that name in the
    // current world, or false. The world installs it; until then ".bik"
    // names get the placeholder.
    using VideoSizeHook = bool (*)(const char* name, uint32_t& width, uint32_t& height);
    static void SetVideoSizeHook(VideoSizeHook hook);

    static CTexMgr& GetInstance();

    CTexMgr() = default;
    ~CTexMgr();
    CTexMgr(const CTexMgr&) = delete;
    CTexMgr& operator=(const CTexMgr&) = delete;

    // Never null: the cached texture, a new one, the cached placeholder of a
    // missing file, or DefaultTexture for a name that cannot be kept.
    CTexture* GetTexture(const char* name, uint8_t keyFlag, uint8_t fullSize);
    // GetTexture and Lock as one step under the cache's lock, so that the
    // other thread cannot unload the texture before it is held. Holders on
    // the model-loading thread take their textures this way.
    CTexture* GetAndLockTexture(const char* name, uint8_t keyFlag, uint8_t fullSize);
    // No load and no time stamp.
    CTexture* FindTexture(const char* name);
    // Not cached; the caller owns the result.
    CTexture* CreateTextureFromPixels(uint32_t width, uint32_t height, const uint32_t* pixels, int format,
                                      uint8_t keyFlag, uint8_t fullSize);
    CTexture* CreateTexture(uint32_t width, uint32_t height, int format,
                            tal::platform::gpu::Texture* surface = nullptr);
    // Only a cached, unlocked texture goes; a pointer the cache no longer
    // holds (unloaded by the other thread) is ignored.
    void UnloadTexture(CTexture* texture);
    void PurgeTextures();
    void ReloadAllTextures();
    void UnloadAll();

    size_t Count() const;

private:
    struct NameLess {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    using Map = std::map<const char*, CTexture*, NameLess>;

    CTexture* Fetch(const char* name, uint8_t keyFlag, uint8_t fullSize, bool lock);
    CTexture* LoadTexture(const char* name, uint8_t keyFlag, uint8_t fullSize);
    void ReportRefusedName(const char* name);

    Map textures_;
    std::set<const CTexture*> members_;  // the textures of textures_, by address
    std::set<std::string> refused_;
    mutable tal::platform::CriticalSection lock_;
};

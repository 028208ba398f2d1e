#include "3dlib/CTexMgr.h"

#include "foundation/CSyncObject.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "resource/SprTextureMaker.h"

#include <algorithm>
#include <atomic>
#include <vector>

CTexture DefaultTexture;

namespace {

std::atomic<CTexMgr::VideoSizeHook> g_videoSize{nullptr};

// True-colour sprite images get their textures here: the sprite
// reader sits below this library and reaches it through the maker it owns.
CTexture* MakeSprTexture(uint32_t width, uint32_t height, int format, const uint32_t* pixels, uint32_t srcWidth,
                         uint32_t srcHeight) {
    CTexture* texture = CTexMgr::GetInstance().CreateTexture(width, height, format);
    if (texture) texture->Update(0, 0, static_cast<int>(srcWidth), static_cast<int>(srcHeight), pixels, 0, 0);
    return texture;
}
void FreeSprTexture(CTexture* texture) { delete texture; }
const tal::SprTextureMaker kSprTextureMaker{MakeSprTexture, FreeSprTexture};
const bool g_sprTextureMakerInstalled = (tal::SetSprTextureMaker(&kSprTextureMaker), true);

// Larger pictures are refused before anything is made: no image of the client
// comes near it, and the pixels are read on the caller's word.
constexpr uint32_t kMaxPictureSide = 16384;

}  // namespace

void CTexMgr::SetVideoSizeHook(VideoSizeHook hook) { g_videoSize.store(hook); }

CTexMgr& CTexMgr::GetInstance() {
    // Never destroyed: the resource manager is made before it, so it goes
    // after it at exit, and its unload still unlocks the textures here.
    static CTexMgr* instance = new CTexMgr;
    return *instance;
}

CTexMgr::~CTexMgr() { UnloadAll(); }

CTexture* CTexMgr::GetTexture(const char* name, uint8_t keyFlag, uint8_t fullSize) {
    return Fetch(name, keyFlag, fullSize, false);
}

CTexture* CTexMgr::GetAndLockTexture(const char* name, uint8_t keyFlag, uint8_t fullSize) {
    return Fetch(name, keyFlag, fullSize, true);
}

CTexture* CTexMgr::Fetch(const char* name, uint8_t keyFlag, uint8_t fullSize, bool lock) {
    auto hand = [lock](CTexture* texture) {
        if (lock) texture->Lock();
        return texture;
    };
    if (!name) return hand(&DefaultTexture);
    // A longer name cannot be kept whole, and a cut one could stand for another file.
    if (std::strlen(name) > CTexture::kMaxName) {
        ReportRefusedName(name);
        return hand(&DefaultTexture);
    }
    {
        CSyncObject sync(&lock_);
        if (auto it = textures_.find(name); it != textures_.end()) {
            it->second->lastUse = tal::platform::TimeGetTime();
            return hand(it->second);
        }
    }
    CTexture* texture = LoadTexture(name, keyFlag, fullSize);
    if (!texture) return hand(&DefaultTexture);
    CSyncObject sync(&lock_);
    // The other thread may have loaded the same name meanwhile; its texture wins.
    if (auto it = textures_.find(name); it != textures_.end()) {
        delete texture;
        it->second->lastUse = tal::platform::TimeGetTime();
        return hand(it->second);
    }
    std::strcpy(texture->name, name);
    texture->lastUse = tal::platform::TimeGetTime();
    textures_.emplace(texture->name, texture);
    members_.insert(texture);
    return hand(texture);
}

CTexture* CTexMgr::FindTexture(const char* name) {
    if (!name) return nullptr;
    CSyncObject sync(&lock_);
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

CTexture* CTexMgr::LoadTexture(const char* name, uint8_t keyFlag, uint8_t fullSize) {
    if (std::strstr(name, ".bik")) {
        uint32_t w = 0, h = 0;
        VideoSizeHook hook = g_videoSize.load();
        if (hook && hook(name, w, h) && w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide)
            return new CTexture(w, h, kTexARGB8888);
    } else if (CRes* res = CResMgr::GetInstance().Get(name)) {
        // A name of another resource type gives no picture; that resource stays cached.
        if (auto* bitmap = dynamic_cast<CBitmapRes*>(res)) {
            CTexture* texture = nullptr;
            if (bitmap->width > 0 && bitmap->height > 0 &&
                bitmap->pixels.size() >= static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height))
                texture = CreateTextureFromPixels(static_cast<uint32_t>(bitmap->width),
                                                  static_cast<uint32_t>(bitmap->height), bitmap->pixels.data(),
                                                  bitmap->hasAlpha ? kTexARGB4444 : kTexARGB1555, keyFlag, fullSize);
            // Decoded pixels are not kept: the texture holds the picture now.
            CResMgr::GetInstance().Unload(bitmap);
            if (texture) return texture;
        }
    }
    // The placeholder: one transparent texel, cached under the name so that a
    // missing file is looked for once.
    uint32_t side = 1 / static_cast<uint32_t>(std::max(TextureReductionDivisor, 1));
    auto* placeholder = new CTexture(side, side, kTexARGB1555);
    const uint32_t clear = 0;
    placeholder->Update(0, 0, 1, 1, &clear, keyFlag, 0);
    placeholder->fullSize = 0;
    return placeholder;
}

CTexture* CTexMgr::CreateTextureFromPixels(uint32_t width, uint32_t height, const uint32_t* pixels, int format,
                                           uint8_t keyFlag, uint8_t fullSize) {
    if (width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
    uint32_t divisor = fullSize == 1 ? 1 : static_cast<uint32_t>(std::max(TextureReductionDivisor, 1));
    auto* texture = new CTexture(width / divisor, height / divisor, format);
    texture->Update(0, 0, static_cast<int>(width), static_cast<int>(height), pixels, keyFlag, 0);
    texture->fullSize = fullSize;
    return texture;
}

CTexture* CTexMgr::CreateTexture(uint32_t width, uint32_t height, int format, tal::platform::gpu::Texture* surface) {
    if (width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
    return surface ? new CTexture(width, height, format, surface) : new CTexture(width, height, format);
}

void CTexMgr::UnloadTexture(CTexture* texture) {
    if (!texture || texture == &DefaultTexture) return;
    CSyncObject sync(&lock_);
    // Known by address first: the pointer may be one the other thread has
    // already unloaded, or a texture of the same name the cache does not own.
    if (!members_.count(texture) || texture->lockCount != 0) return;
    textures_.erase(texture->name);
    members_.erase(texture);
    delete texture;
}

void CTexMgr::PurgeTextures() {
    CSyncObject sync(&lock_);
    const uint32_t cutoff = tal::platform::TimeGetTime() - TexturePurgeAge;
    for (auto it = textures_.begin(); it != textures_.end();) {
        CTexture* texture = it->second;
        if (texture->lockCount == 0 && texture->lastUse < cutoff) {
            it = textures_.erase(it);
            members_.erase(texture);
            delete texture;
        } else {
            ++it;
        }
    }
}

void CTexMgr::ReloadAllTextures() {
    std::vector<std::string> names;
    {
        CSyncObject sync(&lock_);
        for (const auto& entry : textures_) names.emplace_back(entry.first);
    }
    // Bitmaps are loaded outside the cache's lock (the resource manager takes
    // its own); each texture is found again before it is touched.
    for (const std::string& name : names) {
        auto* bitmap = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(name.c_str()));
        if (!bitmap) continue;
        if (bitmap->width > 0 && bitmap->height > 0 &&
            static_cast<uint32_t>(bitmap->width) <= kMaxPictureSide &&
            static_cast<uint32_t>(bitmap->height) <= kMaxPictureSide &&
            bitmap->pixels.size() >= static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height)) {
            CSyncObject sync(&lock_);
            if (auto it = textures_.find(name.c_str()); it != textures_.end()) {
                CTexture* texture = it->second;
                uint32_t divisor =
                    texture->fullSize == 1 ? 1 : static_cast<uint32_t>(std::max(TextureReductionDivisor, 1));
                texture->Recreate(static_cast<uint32_t>(bitmap->width) / divisor,
                                  static_cast<uint32_t>(bitmap->height) / divisor, texture->format);
                texture->Update(0, 0, bitmap->width, bitmap->height, bitmap->pixels.data(), 0, 0);
            }
        }
        CResMgr::GetInstance().Unload(bitmap);
    }
}

void CTexMgr::UnloadAll() {
    CSyncObject sync(&lock_);
    for (auto& entry : textures_) delete entry.second;
    textures_.clear();
    members_.clear();
}

size_t CTexMgr::Count() const {
    CSyncObject sync(&lock_);
    return textures_.size();
}

void CTexMgr::ReportRefusedName(const char* name) {
    std::string text(name);
    {
        CSyncObject sync(&lock_);
        // Each name is reported once; a flood of new ones stops being listed.
        if (refused_.size() >= 64 || !refused_.insert(text).second) return;
    }
    tal::Logf("Texture name of %zu characters refused: %.64s...", text.size(), text.c_str());
}

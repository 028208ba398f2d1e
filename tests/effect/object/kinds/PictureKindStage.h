#pragma once
// The stage for kinds that draw pictures by name: small grey pictures written
// under the names a test lists, so that each particle's texture tells which
// picture it took, and a view for the kinds that face the camera.
#include "KindLifeStage.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "world/CView.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tal::test {

inline std::string TextureName(const CParticle* p) {
    return p && p->texture ? std::string(p->texture->name) : std::string();
}

inline bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Each name under data/texture/: a 4 x 4 grey picture, 32-bit TGA or 24-bit
// BMP by its ending. Caches are emptied so the new files are read.
inline void WriteGreyPictures(const TempDir& dir, std::span<const char* const> names) {
    const std::vector<uint32_t> pixels(16, 0xFF808080u);
    for (const char* name : names) {
        const std::string file = std::string("data/texture/") + name;
        if (file.compare(file.size() - 4, 4, ".tga") == 0)
            dir.Write(file, WriteTga(4, 4, pixels, 32, false));
        else
            dir.Write(file, WriteBmp24(4, 4, pixels));
    }
    CResMgr::GetInstance().UnloadAll();
    CTexMgr::GetInstance().UnloadAll();
}

class PictureKindStage : public KindLifeStage {
protected:
    explicit PictureKindStage(std::span<const char* const> pictures) : pictures_(pictures) {}

    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        host.view = &view;
        WriteGreyPictures(dir, pictures_);
    }
    void TearDown() override {
        host.view = nullptr;
        KindLifeStage::TearDown();
        // Later tests must not find these pictures cached.
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
    }
    template <class Kind>
    Kind* LaunchKind(int32_t id, uint32_t ownerId = kOwner) {
        return dynamic_cast<Kind*>(Launch(id, ownerId));
    }

    TempDir dir{true};
    CView view;

private:
    std::span<const char* const> pictures_;
};

}  // namespace tal::test

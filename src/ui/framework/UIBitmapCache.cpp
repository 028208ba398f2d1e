/*
 * Answers picture names from a map and asks the resource manager on a miss. The manager's unload
 * count is compared before each lookup, because a deletion there can leave the kept pointers
 * dangling.
 */
#include "ui/framework/UIBitmapCache.h"

#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"

#include <cstdint>
#include <unordered_map>

namespace tal::ui {

namespace {

struct Cache {
    std::unordered_map<std::string, CBitmapRes*> pictures;
    uint64_t unloadCount = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

CBitmapRes* GetUiBitmap(const std::string& name) {
    if (name.empty()) return nullptr;
    Cache& cache = TheCache();
    CResMgr& res = CResMgr::GetInstance();
    const uint64_t unloads = res.UnloadCount();
    if (unloads != cache.unloadCount) {
        cache.pictures.clear();
        cache.unloadCount = unloads;
    }
    if (auto it = cache.pictures.find(name); it != cache.pictures.end()) return it->second;
    CBitmapRes* picture = dynamic_cast<CBitmapRes*>(res.GetByName(ResolveUiPath(name)));
    // A null result is kept too, so a failed name is not fetched again until the map is cleared.
    cache.pictures.emplace(name, picture);
    return picture;
}

void PurgeUiBitmaps() { TheCache().pictures.clear(); }

}  // namespace tal::ui

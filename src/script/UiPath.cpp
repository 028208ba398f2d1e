/*
 * Resolves an image path by trying the skin folder, then, for nonzero service types, the localized
 * path and "UI\", and returns the first that exists.
 */
#include "script/UiPath.h"

#include "resource/CResMgr.h"

namespace {

constexpr size_t kPrefixLength = 15;

UiPathSources g_sources;

bool Exists(const std::string& name) { return CResMgr::GetInstance().Exists(name.c_str()); }

}  // namespace

void SetUiPathSources(UiPathSources sources) { g_sources = std::move(sources); }

std::string ResolveUiPath(const std::string& path) {
    if (path.empty()) return path;
    // A path of 15 bytes or fewer has nothing after the prefix, so only localizing can change it.
    const bool hasRest = path.size() > kPrefixLength;
    const std::string rest = hasRest ? path.substr(kPrefixLength) : std::string();

    if (hasRest && g_sources.skinFolder) {
        std::string folder = g_sources.skinFolder();
        if (!folder.empty() && Exists(folder + rest)) return folder + rest;
    }
    if (g_sources.serviceType != 0) {
        if (g_sources.localizePath) {
            std::string localized = g_sources.localizePath(path);
            if (Exists(localized)) return localized;
        }
        if (hasRest && Exists("UI\\" + rest)) return "UI\\" + rest;
    }
    // The fallback is returned without an existence check.
    return path;
}

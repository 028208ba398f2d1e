/*
 * Holds the replaceable list of font files and ties their faces to the life of the CEmbedFont
 * instance. Start-up creates the instance and loads list entry i into handle slot i; release
 * deletes the faces and then the instance. A replaced list counts only from the next start, since
 * loaded faces are not revisited.
 */
#include "3dlib/CEmbedFont.h"
#include "gamestate/CGameState.h"
#include "gamestate/EmbeddedFontList.h"
#include "foundation/Log.h"
#include "resource/CFileMgr.h"

#include <algorithm>

namespace {

std::vector<std::string>& FontFiles() {
    // Built on first use, so the list is ready even for a caller that runs during static
    // initialisation.
    static std::vector<std::string> files = {
        "RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot", "RixDiary_10.eot", "RixMiniHeart_10.eot",
        "RixFreshman_10.eot", "RixKid_10.eot",       "RixMagic_10.eot",   "RixJJangu_10.eot",
    };
    return files;
}

}  // namespace

const std::vector<std::string>& GetEmbeddedFontFiles() { return FontFiles(); }
void SetEmbeddedFontFiles(std::vector<std::string> files) { FontFiles() = std::move(files); }

// Missing font files are named in one log line and their faces fall back to
// the default face; start-up goes on.
void CGameState::StartEmbeddedFonts() {
    CEmbedFont::CreateInstance();
    m_fontsStarted = true;
    // Only as many faces as there are face slots.
    const std::vector<std::string>& files = GetEmbeddedFontFiles();
    const size_t count = std::min(files.size(), m_fontHandles.size());
    std::string missing;
    for (size_t i = 0; i < count; ++i) {
        // Zeroed before the file test, so a missing font leaves a handle that the release loop
        // skips.
        m_fontHandles[i] = 0;
        if (!CFileMgr::GetInstance().Exists("System\\Font\\" + files[i], false)) {
            missing += (missing.empty() ? "" : ", ") + files[i];
            continue;
        }
        LoadEmbeddedFontFile(&m_fontHandles[i], files[i]);
    }
    if (!missing.empty())
        tal::Logf("Embedded fonts not found under System\\Font: %s; their faces fall back to the default face",
                  missing.c_str());
}

void CGameState::ReleaseEmbeddedFonts() {
    if (!m_fontsStarted) return;
    // Faces are deleted through the instance, so this has to come before DestroyInstance.
    if (CEmbedFont* fonts = CEmbedFont::GetInstance())
        for (uint32_t& handle : m_fontHandles)
            if (handle) fonts->DeleteEmbeddedFont(handle);
    m_fontHandles = {};
    CEmbedFont::DestroyInstance();
    m_fontsStarted = false;
}

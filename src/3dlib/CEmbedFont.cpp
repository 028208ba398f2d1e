/*
 * Turns a font file into a face that text can use. The free function at the end checks that the
 * file exists and passes it to the single instance, which reads it, takes off the wrapper if there
 * is one and registers the bytes. CreateInstance has to come first: it makes the object and sets
 * the flag that every load tests.
 */
#include "3dlib/CEmbedFont.h"

#include "foundation/Log.h"
#include "platform/EmbeddedOpenType.h"
#include "platform/TextRasterizer.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"

#include <vector>

namespace {

CEmbedFont* g_instance = nullptr;

}  // namespace

CEmbedFont::~CEmbedFont() { FreeLibrary(); }

CEmbedFont* CEmbedFont::CreateInstance() {
    if (!g_instance) {
        g_instance = new CEmbedFont();
        g_instance->LoadLibrary();
    }
    return g_instance;
}

int CEmbedFont::DestroyInstance() {
    if (!g_instance) return 0;
    delete g_instance;
    g_instance = nullptr;
    return 1;
}

CEmbedFont* CEmbedFont::GetInstance() { return g_instance; }

bool CEmbedFont::LoadLibrary() {
    if (library_) return false;
    library_ = tal::platform::FontEngineAvailable();
    return library_;
}

int32_t CEmbedFont::FreeLibrary() {
    library_ = false;
    return 1;
}

void CEmbedFont::DeleteEmbeddedFont(uint32_t) {}

int32_t CEmbedFont::LoadEmbeddedFont(uint32_t* outHandle, const std::string& faceName, const std::string& path) {
    uint32_t ignored = 0;
    // A null outHandle binds the reference to a local, so the handle can be written without
    // further tests; it is zeroed before the first early return.
    uint32_t& handle = outHandle ? *outHandle : ignored;
    handle = 0;
    if (!library_) return -2;
    CFile file;
    if (!file.Open(path, 0, false)) return -2;
    std::vector<uint8_t> bytes;
    if (tal::platform::IsEmbeddedFontWrapper(file.Data(), file.Size())) {
        if (!tal::platform::UnwrapEmbeddedFont(file.Data(), file.Size(), bytes)) {
            tal::Logf("Embedded font %s: the wrapper is damaged", path.c_str());
            return -1;
        }
    } else {
        // Copied out, because the file is closed before the bytes are handed on.
        bytes.assign(file.Data(), file.Data() + file.Size());
    }
    file.Close();
    return tal::platform::AddPrivateFontMemory(faceName, std::move(bytes), handle) ? 1 : -1;
}

int32_t LoadEmbeddedFontFile(uint32_t* outHandle, const std::string& fileName) {
    if (outHandle) *outHandle = 0;
    std::string path = "System\\Font\\" + fileName;
    if (!CFileMgr::GetInstance().Exists(path, false)) {
        // The decorative faces are optional here: their text falls back to
        // the default face instead of the client stopping.
        tal::Logf("Embedded font %s not found; its face falls back to the default face", path.c_str());
        return -2;
    }
    CEmbedFont* instance = CEmbedFont::GetInstance();
    // Reached only for an existing file, so a missing one answers -2 even when there is no
    // instance.
    return instance ? instance->LoadEmbeddedFont(outHandle, fileName, path) : 0;
}

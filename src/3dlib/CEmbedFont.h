#pragma once
// Decorative fonts shipped with the client and loaded into the process at
// start-up, so that text can use them as faces 20 to 28 (kEmbeddedFaceNames).
// The files are read through the archive set and the working folder
// ("System\Font\<name>"); the embedded-font wrapper is taken off (libeot)
// and the font data handed to the font engine (FreeType), which also reads
// bare TrueType and OpenType data whatever the file is called. Data it cannot
// read is refused and the face falls back to the default face. Main thread
// only.
#include <cstdint>
#include <string>

class CEmbedFont {
public:
    virtual ~CEmbedFont();

    // Makes the one instance and starts the font engine.
    static CEmbedFont* CreateInstance();
    // 0 when there was no instance.
    static int DestroyInstance();
    static CEmbedFont* GetInstance();

    // Loads one font under faceName from a game path. Results: 1 loaded;
    // -2 no font engine or the file cannot be read; -1 a damaged wrapper, or
    // data that is no font the engine reads. outHandle gets the font's
    // reference (0 unless loaded).
    int32_t LoadEmbeddedFont(uint32_t* outHandle, const std::string& faceName, const std::string& path);
    // Loaded fonts stay with the process; nothing to undo per handle.
    void DeleteEmbeddedFont(uint32_t handle);
    // True only when this call started the engine.
    bool LoadLibrary();
    int32_t FreeLibrary();
    bool LibraryLoaded() const { return library_; }

private:
    CEmbedFont() = default;
    bool library_ = false;
};

// Loads "System\Font\" + fileName under the file name as face name. A missing
// file is logged (once per name) and answers -2; the client goes on and the
// face falls back. 0 when there is no instance.
int32_t LoadEmbeddedFontFile(uint32_t* outHandle, const std::string& fileName);

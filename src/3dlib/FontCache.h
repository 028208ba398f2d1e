#pragma once
// Fonts by face number: system faces per language (0 to 11), the embedded
// faces (20 to 28, loaded by CEmbedFont) and one private OpenType face (29).
// Each distinct (face, size, charset, bold, italic) is made once on first
// request and kept until exit. Main thread only.
#include "platform/TextRasterizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kSystemFaceCount = 12;
inline constexpr int kCharsetTableSize = 20;
inline constexpr int kFirstEmbeddedFace = 20;
inline constexpr int kEmbeddedFaceCount = 9;
inline constexpr int kPrivateFace = 29;

struct FaceName {
    const char* native;   // bytes in the code page of the face's charset
    const char* english;
};
extern const FaceName kFaceNames[kSystemFaceCount];
// Charset of each face; entries 12 to 19 are 0.
extern const int32_t kFaceCharsets[kCharsetTableSize];
// Faces 20 to 28: the names of the embedded font files, which are also the
// faces' names once loaded; in the order the game state loads them.
extern const char* const kEmbeddedFaceNames[kEmbeddedFaceCount];
// The private face's files, game paths relative to the working folder.
inline constexpr const char* kPrivateFaceBoldFile = "system\\font\\SCDream6.otf";
inline constexpr const char* kPrivateFaceRegularFile = "system\\font\\SCDream4.otf";

struct FontEntry {
    int32_t face = 0;
    int32_t size = 0;  // pixels
    int32_t charset = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    std::unique_ptr<tal::platform::Font> font;  // null when it could not be made
    int32_t addedCount = 0;  // faces added from the private file (face 29 only)

    // A system face by the face table (also the fallback of every other face).
    bool CreateFromTable();
    // Face 29: true when the private file added at least one face.
    bool CreateFromPrivateFile();
    // Takes face 29's private file away again when it added faces.
    void RemovePrivateFont();
    // The native name when installed, else the English name when installed,
    // else "" (the default face of the charset); UTF-8.
    std::string GetFaceName() const;
};

class FontCache {
public:
    static FontCache& Instance();
    ~FontCache();

    // The cached font, made on first request; null when it could not be made
    // (that is not retried).
    tal::platform::Font* GetFont(int face, int size, int charset, bool bold, bool italic);
    size_t EntryCount() const { return entries_.size(); }

private:
    FontCache();
    // Kept sorted by face, then size, then charset.
    std::vector<FontEntry> entries_;
};

// The family name stored in a font file (game path), cut to 31 bytes; "" when
// the file is missing or no font.
std::string GetPrivateFontFamilyName(const std::string& path);

// The font of an embedded face as the cache makes it (13-pixel, regular).
std::unique_ptr<tal::platform::Font> CreateEmbeddedFaceFont(int face);

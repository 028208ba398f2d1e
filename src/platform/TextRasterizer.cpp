#include "platform/TextRasterizer.h"

#include "platform/FontCatalog.h"
#include "platform/Fs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>

namespace tal::platform {
// The types a font's state holds have names of their own: that state has
// linkage, and a member of an unnamed type would give each including unit
// its own copy.
namespace text_raster {

// The FreeType library, shared by every font so that it outlives the fonts
// that static caches still hold at exit.
struct Engine {
    FT_Library library = nullptr;
    Engine() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~Engine() {
        if (library) FT_Done_FreeType(library);
    }
};

struct Glyph {
    int advance = 0;
    int left = 0;  // ink origin relative to the pen and the baseline
    int top = 0;
    int width = 0;
    int rows = 0;
    int inkRight = 0;            // left + width, or the advance without ink
    std::vector<uint8_t> bits;  // width x rows, 1 = ink
};

}  // namespace text_raster

using text_raster::Engine;
using text_raster::Glyph;

namespace {

std::atomic<TextLogSink> g_logSink{nullptr};

void TextLog(const std::string& line) {
    if (TextLogSink sink = g_logSink.load()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::shared_ptr<Engine> TheEngine() {
    static std::shared_ptr<Engine> engine = std::make_shared<Engine>();
    return engine;
}

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// Where a face comes from: a file on the disk or font data in memory.
struct FaceSource {
    std::string path;
    Bytes memory;
    int index = 0;
    std::string family;
};

struct PrivateFont {
    std::string key;     // lowered face name
    FaceSource source;
    bool bold = false;    // the face's own style
    bool italic = false;
    std::string origin;  // lowered game path of AddPrivateFontFile; "" for memory fonts
    uint32_t id = 0;
};

struct PrivateFonts {
    std::vector<PrivateFont> fonts;  // newest last; the newest of a name wins
    uint32_t lastId = 0;
    std::set<std::string> reportedFaces;
};

// Never destroyed: caches that are themselves static remove their fonts
// from it while the program ends.
PrivateFonts& ThePrivateFonts() {
    static PrivateFonts* fonts = new PrivateFonts;
    return *fonts;
}

// The newest private font of that name, preferring one of the asked style.
const PrivateFont* FindPrivate(const std::string& face, int weight = 400, bool italic = false) {
    std::string key = FontNameKey(face);
    const auto& fonts = ThePrivateFonts().fonts;
    const PrivateFont* best = nullptr;
    int bestScore = -1;
    for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) {
        if (it->key != key) continue;
        int score = (it->bold == (weight >= 600)) + (it->italic == italic);
        if (score > bestScore) {
            best = &*it;
            bestScore = score;
        }
    }
    return best;
}

PrivateFont MakePrivate(const std::string& name, const FaceSource& source, FT_Face face, const std::string& origin,
                        uint32_t id) {
    PrivateFont font;
    font.key = FontNameKey(name);
    font.source = source;
    font.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    font.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    font.origin = origin;
    font.id = id;
    return font;
}

FT_Face OpenFace(FT_Library library, const FaceSource& source) {
    FT_Face face = nullptr;
    FT_Error error = source.memory
                         ? FT_New_Memory_Face(library, source.memory->data(),
                                              static_cast<FT_Long>(source.memory->size()), source.index, &face)
                         : FT_New_Face(library, source.path.c_str(), source.index, &face);
    if (error != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return face;
}

FaceSource FromFontFile(const FontFile& file) {
    FaceSource source;
    source.path = file.path;
    source.index = file.index;
    source.family = file.family;
    return source;
}

// Vertical extent of a face in font units, ascender and descender both
// counted upwards from zero.
struct Extent {
    double ascender = 0;
    double descender = 0;
    double Sum() const { return ascender + descender; }
};

// The horizontal header's extent, else a plain 0.8 + 0.2 em.
Extent HeaderExtent(FT_Face face) {
    if (face->ascender - face->descender > 0)
        return {static_cast<double>(face->ascender), -static_cast<double>(face->descender)};
    return {face->units_per_EM * 0.8, face->units_per_EM * 0.2};
}

TT_OS2* Os2Table(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 && os2->version != 0xFFFF ? os2 : nullptr;  // 0xFFFF: FreeType's "no table"
}

// What the system's text interface measures a font of a character height
// by: the Windows ascent and descent (usWinAscent, usWinDescent), else the
// horizontal header's.
Extent WindowsExtent(FT_Face face) {
    if (TT_OS2* os2 = Os2Table(face); os2 && os2->usWinAscent + os2->usWinDescent > 0)
        return {static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent)};
    return HeaderExtent(face);
}

// True for a face made for an East Asian code page (932, 936, 949, 950 or
// 1361 in its OS/2 code-page ranges).
bool IsEastAsianFace(const TT_OS2* os2) {
    constexpr FT_ULong kEastAsianPages = 0x1Fu << 17;
    return os2 && os2->version >= 1 && (os2->ulCodePageRange1 & kEastAsianPages) != 0;
}

// How a face fills a cell height. As the system's text interface does, by its
// Windows ascent and descent; but an East Asian face by its typographic
// ascender and descender, whose sum is the em on the free CJK faces: their
// Windows metrics (1.45 em on Noto CJK) would shrink the letters of a
// 12-pixel cell to 8 pixels, where the faces they stand in for have one em in
// a cell. The measured height is the cell either way.
Extent CellExtent(FT_Face face) {
    TT_OS2* os2 = Os2Table(face);
    if (!IsEastAsianFace(os2)) return WindowsExtent(face);
    if (os2->sTypoAscender - os2->sTypoDescender > 0)
        return {static_cast<double>(os2->sTypoAscender), -static_cast<double>(os2->sTypoDescender)};
    return HeaderExtent(face);
}

// A font's glyph cache is dropped whole past this many characters or bytes.
constexpr size_t kGlyphCacheLimit = 8192;
constexpr size_t kGlyphCacheBytes = 8u << 20;
// Faces a font borrows for characters its own face lacks, at most.
constexpr size_t kMaxBorrowedFaces = 8;
// Fonts larger than this are drawn at this size.
constexpr double kMaxEm = 512.0;

}  // namespace

struct Font::Impl {
    struct LoadedFace {
        FT_Face face = nullptr;
        Bytes memory;  // keeps memory font data alive as long as the face
        std::string path;
        int index = 0;
        bool embolden = false;
        bool oblique = false;
    };

    std::shared_ptr<Engine> engine;
    std::vector<LoadedFace> faces;  // [0] the font's face, then faces borrowed for missing glyphs
    FT_F26Dot6 em = 0;              // 26.6 pixels
    int ascent = 0;
    int descent = 0;
    int weight = 400;
    bool italic = false;
    std::string family;
    std::unordered_map<char32_t, Glyph> glyphs;
    size_t glyphBytes = 0;
    std::set<char32_t> uncovered;  // characters no installed font has

    ~Impl() {
        for (LoadedFace& f : faces)
            if (f.face) FT_Done_Face(f.face);
    }

    bool AddFace(const FaceSource& source) {
        FT_Face face = OpenFace(engine->library, source);
        if (!face) return false;
        if (FT_Set_Char_Size(face, 0, em, 72, 72) != 0) {
            FT_Done_Face(face);
            return false;
        }
        LoadedFace loaded;
        loaded.face = face;
        loaded.memory = source.memory;
        loaded.path = source.path;
        loaded.index = source.index;
        // Styles the face lacks are made up, as GDI does. The face's own flags
        // decide: fontconfig reports a style it would synthesise as present.
        loaded.embolden = weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
        loaded.oblique = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
        faces.push_back(std::move(loaded));
        return true;
    }

    // The face holding a glyph for ch, borrowing one from the installed fonts
    // when none of the font's faces has it; index 0 of faces[0] (the missing
    // glyph box) when no font has it.
    std::pair<LoadedFace*, FT_UInt> Locate(char32_t ch) {
        for (LoadedFace& f : faces) {
            if (FT_UInt index = FT_Get_Char_Index(f.face, ch)) return {&f, index};
        }
        if (ch >= 0x20 && faces.size() <= kMaxBorrowedFaces && !uncovered.count(ch)) {
            FontFile file;
            if (FindFontFileForChar(ch, weight, italic, file)) {
                bool known = std::any_of(faces.begin(), faces.end(), [&](const LoadedFace& f) {
                    return f.path == file.path && f.index == file.index;
                });
                if (!known && AddFace(FromFontFile(file))) {
                    LoadedFace& added = faces.back();
                    if (FT_UInt index = FT_Get_Char_Index(added.face, ch)) return {&added, index};
                }
            }
            uncovered.insert(ch);
        }
        return {&faces[0], 0};
    }

    const Glyph& GetGlyph(char32_t ch) {
        auto found = glyphs.find(ch);
        if (found != glyphs.end()) return found->second;
        if (glyphs.size() >= kGlyphCacheLimit || glyphBytes >= kGlyphCacheBytes) {
            glyphs.clear();
            glyphBytes = 0;
        }
        Glyph& glyph = glyphs[ch];
        auto [loaded, index] = Locate(ch);
        FT_Face face = loaded->face;
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return glyph;
        FT_GlyphSlot slot = face->glyph;
        FT_Pos advance = slot->advance.x;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (loaded->embolden) {
                FT_Outline_EmboldenXY(&slot->outline, 64, 0);
                advance += 64;
            }
            if (loaded->oblique) FT_GlyphSlot_Oblique(slot);
        }
        glyph.advance = static_cast<int>((advance + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            glyph.inkRight = glyph.advance;
            return glyph;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.bits.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
        glyphBytes += glyph.bits.size();
        bool any = false;
        for (int r = 0; r < glyph.rows; ++r) {
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
            for (int c = 0; c < glyph.width; ++c) {
                bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1
                                                                    : row[c] >= 128;
                glyph.bits[static_cast<size_t>(r) * glyph.width + c] = ink ? 1 : 0;
                any = any || ink;
            }
        }
        glyph.inkRight = any ? glyph.left + glyph.width : glyph.advance;
        return glyph;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;
int Font::Height() const { return impl_->ascent + impl_->descent; }
int Font::Ascent() const { return impl_->ascent; }
const std::string& Font::Family() const { return impl_->family; }

bool FontEngineAvailable() { return TheEngine()->library != nullptr; }

std::unique_ptr<Font> CreateFont(const FontSpec& spec) {
    std::shared_ptr<Engine> engine = TheEngine();
    if (!engine->library) return nullptr;

    // The face: a private font, the family the name stands for, a family of
    // that very name, else the charset's default face.
    FaceSource source;
    bool found = false;
    if (!spec.face.empty()) {
        if (const PrivateFont* font = FindPrivate(spec.face, spec.weight, spec.italic)) {
            source = font->source;
            found = true;
        }
        FontFile file;
        if (!found) {
            std::string substitute = FontSubstitute(spec.face);
            found = (!substitute.empty() && FindFontFile(substitute, spec.weight, spec.italic, file)) ||
                    FindFontFile(spec.face, spec.weight, spec.italic, file);
            if (found) source = FromFontFile(file);
        }
        if (!found && ThePrivateFonts().reportedFaces.insert(FontNameKey(spec.face)).second)
            TextLog("Font \"" + spec.face + "\" is not installed; the default face is used");
    }
    if (!found) {
        FontFile file;
        if (!FindDefaultFontFile(spec.charset, spec.weight, spec.italic, file)) return nullptr;
        source = FromFontFile(file);
    }

    auto impl = std::make_unique<Font::Impl>();
    impl->engine = engine;
    impl->weight = spec.weight;
    impl->italic = spec.italic;
    impl->family = source.family;

    FT_Face probe = OpenFace(engine->library, source);
    if (!probe) {
        // A font file that cannot be read after all: the default face.
        FontFile file;
        if (!FindDefaultFontFile(spec.charset, spec.weight, spec.italic, file)) return nullptr;
        source = FromFontFile(file);
        impl->family = source.family;
        probe = OpenFace(engine->library, source);
        if (!probe) return nullptr;
    }
    const Extent cellExtent = CellExtent(probe), windowsExtent = WindowsExtent(probe);
    double unitsPerEm = probe->units_per_EM > 0 ? probe->units_per_EM : 1000.0;
    FT_Done_Face(probe);

    int cell = spec.height == 0 ? 16 : spec.height;
    double em;
    if (cell > 0) {
        em = cell * unitsPerEm / cellExtent.Sum();
        impl->ascent = static_cast<int>(std::lround(cell * cellExtent.ascender / cellExtent.Sum()));
        impl->descent = cell - impl->ascent;
    } else {
        // Ascent and descent are rounded each, as the system's interface does.
        em = -static_cast<double>(cell);
        impl->ascent = static_cast<int>(std::lround(em * windowsExtent.ascender / unitsPerEm));
        impl->descent = static_cast<int>(std::lround(em * windowsExtent.descender / unitsPerEm));
    }
    if (em > kMaxEm) {
        impl->ascent = static_cast<int>(impl->ascent * kMaxEm / em);
        impl->descent = static_cast<int>(impl->descent * kMaxEm / em);
        em = kMaxEm;
    }
    impl->em = std::max<FT_F26Dot6>(64, static_cast<FT_F26Dot6>(std::lround(em * 64)));
    if (!impl->AddFace(source)) return nullptr;
    return std::make_unique<Font>(std::move(impl));
}

bool IsFontFaceAvailable(const std::string& face) {
    if (face.empty()) return false;
    if (FindPrivate(face)) return true;
    std::string substitute = FontSubstitute(face);
    return (!substitute.empty() && HasFontFamily(substitute)) || HasFontFamily(face);
}

std::string GetFontFamilyName(const std::string& gamePath) {
    std::shared_ptr<Engine> engine = TheEngine();
    if (!engine->library) return {};
    FaceSource source;
    source.path = ResolveGamePath(gamePath);
    FT_Face face = OpenFace(engine->library, source);
    if (!face) return {};
    std::string name = face->family_name ? face->family_name : "";
    FT_Done_Face(face);
    return name;
}

int AddPrivateFontFile(const std::string& gamePath) {
    std::shared_ptr<Engine> engine = TheEngine();
    if (!engine->library) return 0;
    std::vector<uint8_t> data;
    if (!ReadWholeFile(gamePath, data) || data.empty()) return 0;
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data));
    PrivateFonts& registry = ThePrivateFonts();
    int added = 0;
    long count = 1;
    for (long index = 0; index < count; ++index) {
        FaceSource source;
        source.memory = bytes;
        source.index = static_cast<int>(index);
        FT_Face face = OpenFace(engine->library, source);
        if (!face) continue;
        count = face->num_faces;
        source.family = face->family_name ? face->family_name : "";
        if (!source.family.empty()) {
            registry.fonts.push_back(MakePrivate(source.family, source, face, FontNameKey(gamePath), ++registry.lastId));
            ++added;
        }
        FT_Done_Face(face);
    }
    return added;
}

bool RemovePrivateFontFile(const std::string& gamePath) {
    auto& fonts = ThePrivateFonts().fonts;
    std::string origin = FontNameKey(gamePath);
    auto end = std::remove_if(fonts.begin(), fonts.end(),
                              [&](const PrivateFont& f) { return !origin.empty() && f.origin == origin; });
    bool removed = end != fonts.end();
    fonts.erase(end, fonts.end());
    return removed;
}

bool AddPrivateFontMemory(const std::string& faceName, std::vector<uint8_t> bytes, uint32_t& outId) {
    outId = 0;
    std::shared_ptr<Engine> engine = TheEngine();
    if (!engine->library || faceName.empty() || bytes.empty()) return false;
    FaceSource source;
    source.memory = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    FT_Face face = OpenFace(engine->library, source);
    if (!face) return false;
    source.family = faceName;
    PrivateFonts& registry = ThePrivateFonts();
    outId = ++registry.lastId;
    registry.fonts.push_back(MakePrivate(faceName, source, face, std::string(), outId));
    FT_Done_Face(face);
    return true;
}

Font* StockFont() {
    static std::unique_ptr<Font> stock = [] {
        FontSpec spec;
        spec.height = 16;
        return CreateFont(spec);
    }();
    return stock.get();
}

void SetTextLogSink(TextLogSink sink) { g_logSink.store(sink); }

DeviceContext::DeviceContext(const PixelCanvas& canvas) : canvas_(canvas) {}

Font* DeviceContext::Current() const { return font_ ? font_ : StockFont(); }

Font* DeviceContext::SelectFont(Font* font) {
    if (!font) return nullptr;
    Font* previous = Current();
    font_ = font;
    return previous;
}

uint32_t DeviceContext::SetTextColor(uint32_t colour) {
    if (colour == kInvalidColour) return kInvalidColour;
    uint32_t previous = textColour_;
    textColour_ = colour & 0xFFFFFF;
    return previous;
}

uint32_t DeviceContext::SetBkColor(uint32_t colour) {
    if (colour == kInvalidColour) return kInvalidColour;
    uint32_t previous = bkColour_;
    bkColour_ = colour & 0xFFFFFF;
    return previous;
}

int DeviceContext::SetBkMode(int mode) {
    if (mode != kBkTransparent && mode != kBkOpaque) return 0;
    int previous = bkMode_;
    bkMode_ = mode;
    return previous;
}

namespace {

// 0x00BBGGRR -> a canvas pixel with the alpha byte 0.
uint32_t CanvasColour(uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

bool Usable(const PixelCanvas& c) { return c.pixels && c.width > 0 && c.height > 0 && c.pitch >= c.width; }

}  // namespace

TextSize DeviceContext::GetTextExtent(const char32_t* text, size_t length) {
    TextSize size;
    Font* font = Current();
    if (!font) return size;
    size.height = font->Height();
    for (size_t i = 0; text && i < length; ++i) size.width += font->Internals().GetGlyph(text[i]).advance;
    return size;
}

int DeviceContext::GetInkWidthSum(const char32_t* text, size_t length) {
    Font* font = Current();
    if (!font) return 0;
    int sum = 0;
    for (size_t i = 0; text && i < length; ++i) sum += font->Internals().GetGlyph(text[i]).inkRight;
    return sum;
}

void DeviceContext::TextOut(int x, int y, const char32_t* text, size_t length) {
    Font* font = Current();
    if (!font || !text || !Usable(canvas_)) return;
    Font::Impl& impl = font->Internals();
    if (bkMode_ == kBkOpaque) {
        TextSize size = GetTextExtent(text, length);
        uint32_t fill = CanvasColour(bkColour_);
        int left = std::max(x, 0), right = std::min<int64_t>(int64_t{x} + size.width, canvas_.width);
        int top = std::max(y, 0), bottom = std::min<int64_t>(int64_t{y} + size.height, canvas_.height);
        for (int row = top; row < bottom; ++row)
            std::fill(canvas_.pixels + static_cast<ptrdiff_t>(row) * canvas_.pitch + left,
                      canvas_.pixels + static_cast<ptrdiff_t>(row) * canvas_.pitch + std::max(left, right), fill);
    }
    uint32_t ink = CanvasColour(textColour_);
    int64_t pen = x;
    int64_t baseline = int64_t{y} + impl.ascent;
    for (size_t i = 0; i < length; ++i) {
        const Glyph& glyph = impl.GetGlyph(text[i]);
        int64_t left = pen + glyph.left, top = baseline - glyph.top;
        for (int r = 0; r < glyph.rows; ++r) {
            int64_t py = top + r;
            if (py < 0 || py >= canvas_.height) continue;
            uint32_t* row = canvas_.pixels + py * canvas_.pitch;
            const uint8_t* bits = glyph.bits.data() + static_cast<size_t>(r) * glyph.width;
            for (int c = 0; c < glyph.width; ++c) {
                int64_t px = left + c;
                if (bits[c] && px >= 0 && px < canvas_.width) row[px] = ink;
            }
        }
        pen += glyph.advance;
    }
}

}  // namespace tal::platform

#pragma once
// Text drawn into 32-bit canvases the way the game's windows expect of GDI,
// on FreeType:
// - glyphs are not anti-aliased: a pixel is either the text colour or left
//   alone, so no colour-key fringes appear around letters;
// - a glyph pixel gets the text colour's red, green and blue with the alpha
//   byte 0 (canvas code tells drawn text from the colour key that way);
// - the background stays untouched unless the background mode is opaque;
// - the text's cell has its top-left corner at the point given;
// - the measured width is exactly how far drawing moves: glyph advances are
//   whole pixels and no kerning is applied, so pieces drawn one after the
//   other at measured offsets look like one text.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal::platform {

// A top-down 32-bit canvas of 0xAARRGGBB values, rows `pitch` pixels apart.
struct PixelCanvas {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

struct FontSpec {
    std::string face;   // UTF-8; empty picks the default face of the charset
    // > 0: cell height in pixels, the font's height; < 0: character height (the
    // em), the font then as high as the face's Windows ascent + descent at that
    // em; 0: 16
    int height = 0;
    int weight = 400;   // 600 and above draws bold
    bool italic = false;
    int charset = 1;    // Windows character-set number; picks the default face's language
};

// One font: a face at one size and style. A face the system lacks falls back
// to the default face of the charset (logged once per face name); characters
// the face has no glyph for are taken from an installed font that has one.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Font height (ascent + descent), the height every measurement reports.
    int Height() const;
    int Ascent() const;
    // The family actually drawn with.
    const std::string& Family() const;

    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    Impl& Internals() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// True when the font engine started (it is started once, on first use).
bool FontEngineAvailable();

// Null only when no face at all can be loaded (no fonts installed).
std::unique_ptr<Font> CreateFont(const FontSpec& spec);

// True when a face of this name can be drawn without falling back: a private
// font, a family named so, or the family the face name stands for
// (platform/FontCatalog.h).
bool IsFontFaceAvailable(const std::string& face);

// The family name stored in a font file on the disk (game path), UTF-8;
// "" when the file is missing or is no font FreeType reads.
std::string GetFontFamilyName(const std::string& gamePath);

// Fonts private to the process, found by face name before the installed
// ones. FreeType reads TrueType and OpenType (also collections); other
// formats are refused.
//
// Adds every face of a font file on the disk (game path) under its own family
// name; answers how many were added (0 when the file is missing or refused).
int AddPrivateFontFile(const std::string& gamePath);
// Removes the faces a file added; false when it added none.
bool RemovePrivateFontFile(const std::string& gamePath);
// Adds the font in `bytes` under `faceName`; `outId` (never 0) names it.
// False, with outId 0, when FreeType cannot read the data.
bool AddPrivateFontMemory(const std::string& faceName, std::vector<uint8_t> bytes, uint32_t& outId);

// Background modes.
inline constexpr int kBkTransparent = 1;
inline constexpr int kBkOpaque = 2;
// The answer of a colour setter that failed.
inline constexpr uint32_t kInvalidColour = 0xFFFFFFFF;

// Drawing state over one canvas: selected font, colours (0x00BBGGRR, the
// game's colour values) and background mode. A fresh context has the stock
// font, black text, a white background and the opaque mode.
class DeviceContext {
public:
    explicit DeviceContext(const PixelCanvas& canvas);
    // For a canvas whose buffer was replaced.
    void SetCanvas(const PixelCanvas& canvas) { canvas_ = canvas; }
    const PixelCanvas& Canvas() const { return canvas_; }

    // Answers the font selected before; a null font changes nothing and
    // answers null.
    Font* SelectFont(Font* font);
    Font* SelectedFont() const { return font_; }
    // Each answers the value before; the invalid colour (-1, "no colour" to
    // the windows) is refused, answered with itself and changes nothing.
    uint32_t SetTextColor(uint32_t colour);
    uint32_t SetBkColor(uint32_t colour);
    // 0 (nothing changed) for a mode other than the two above.
    int SetBkMode(int mode);

    void TextOut(int x, int y, const char32_t* text, size_t length);
    // Width of the advances, height of the font.
    TextSize GetTextExtent(const char32_t* text, size_t length);
    // Sum over the characters of how far their ink reaches right of the pen
    // (the advance for a character without ink): the advances without the
    // space each character leaves after its ink, with what slanted letters
    // reach beyond it.
    int GetInkWidthSum(const char32_t* text, size_t length);

private:
    Font* Current() const;

    PixelCanvas canvas_;
    Font* font_ = nullptr;  // null: the stock font
    uint32_t textColour_ = 0;
    uint32_t bkColour_ = 0xFFFFFF;
    int bkMode_ = kBkOpaque;
};

// The font of a fresh context (default face, 16-pixel cell); may be null.
Font* StockFont();

// Where the text layer's notices go (standard error until set; null restores).
using TextLogSink = void (*)(const std::string& line);
void SetTextLogSink(TextLogSink sink);

}  // namespace tal::platform

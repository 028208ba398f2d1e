/*
 * Draws and measures byte texts by cutting them at charset escapes, converting a piece to UTF-32
 * through its charset's code page and giving it to a device context with a font chosen for that
 * charset. SetFont fixes the face, size and starting charset; the three text calls then cut with
 * FindCodePageEscape and work through DrawWide and MeasureWide. The language settings are shared
 * by all contexts and read when SetFont runs, so a context keeps its resolved face after
 * SetTextLanguage until SetFont is called again, while the escape search follows the new mode at
 * once.
 */
#include "3dlib/CTextDC.h"

#include "3dlib/CDC.h"
#include "3dlib/FontCache.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

TextLanguage g_language;
// Counts SetTextLanguage calls. It fills the upper half of TextMeasureKey, so sizes stored under
// an earlier setting stop matching.
uint32_t g_languageGeneration = 0;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

uint16_t InputLanguageId() { return g_language.inputLanguageId ? g_language.inputLanguageId() : 0; }

constexpr uint16_t kTurkish = 31;

// The face and size that face 0 stands for under the font kind.
void DefaultFace(int& face, int& size) {
    // The size is adjusted in place, not replaced: font kind 1 with service 6 turns size 12 into
    // face 8, size 14.
    const int service = g_language.serviceType;
    switch (g_language.fontKind) {
        case 1:
            if (service == 6) {
                face = 8;
                size += 2;
            } else {
                face = service == 14 ? 9 : (InputLanguageId() == kTurkish ? 6 : 1);
                size += 3;
            }
            break;
        case 2: case 3: case 4:
            face = g_language.fontKind;
            break;
        case 5:
            face = 5;
            size += 3;
            break;
        case 6: {
            // Service 18 gets face 6 and +3 for Turkish input, otherwise face 7 and +1. Service 12
            // gets face 7 and +1, the other services face 7 and +3.
            bool turkish = InputLanguageId() == kTurkish;
            face = service == 18 && turkish ? 6 : 7;
            size += service == 12 || (service == 18 && !turkish) ? 1 : 3;
            break;
        }
        case 7:
            face = 10;
            size += 3;
            break;
        case 11:
            face = 11;
            size += 3;
            break;
        default:  // 0, 8, 9, 10 and kinds the shell never sets
            face = 0;
            break;
    }
}

// The charset-table entry of a face.
int FaceCharset(int face) {
    if (face >= 0 && face < kCharsetTableSize) return kFaceCharsets[face];
    if (face >= kCharsetTableSize && g_language.fontKind == 0) return kFaceCharsets[0];
    // Faces past the table under another font kind: the charset of the
    // service's own default face, so its texts still convert.
    int defaultFace = 0, size = 0;
    DefaultFace(defaultFace, size);
    return kFaceCharsets[defaultFace];
}

}  // namespace

void SetTextLanguage(const TextLanguage& language) {
    g_language = language;
    ++g_languageGeneration;
}
const TextLanguage& GetTextLanguage() { return g_language; }

uint64_t TextMeasureKey(int size) {
    // The input language can change without a new language setting, so the face is resolved again
    // on each call. Generation 1, font kind 2 and size 12 give 0x000000010002000C.
    int face = 0;
    DefaultFace(face, size);
    return static_cast<uint64_t>(g_languageGeneration) << 32 | static_cast<uint64_t>(face & 0xFFFF) << 16 |
           static_cast<uint64_t>(size & 0xFFFF);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The digits are not checked, and HexValue reads any other character as 0, so call this only at a
// position FindCodePageEscape has found.
int32_t EscapeCharset(const char* p) { return 16 * HexValue(p[1]) + HexValue(p[2]); }

int FindCodePageEscape(const char* text, int n) {
    if (!g_language.multiLanguage || !text || n <= 0) return n;
    int m = static_cast<int>(strnlen(text, static_cast<size_t>(n)));
    // All three bytes of an escape must lie inside the range: "ab|81" gives 2 with n = 5, but 4,
    // meaning none, with n = 4.
    for (int i = 0; i < m - 2; ++i) {
        if (text[i] == '|' && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) return i;
    }
    return n;
}

bool StartsWithEscape(const char* text) {
    if (g_language.multiLanguage || !text || strnlen(text, 3) < 3) return false;
    return text[0] == '|' && IsHexDigit(text[1]) && IsHexDigit(text[2]);
}

bool IsColourCode(const char* p, const char* end) {
    if (!p || !end || end - p < 7 || p[0] != '^') return false;
    for (int i = 1; i <= 6; ++i)
        if (!IsHexDigit(p[i])) return false;
    return true;
}

CTextDC::CTextDC(CDC* canvas) {
    if (!canvas || !canvas->GetDC(&pixels_)) return;
    // Set only after the borrow succeeded, so the destructor gives back nothing it did not get. On
    // failure dc_ stays null, which the drawing and measuring calls test.
    canvas_ = canvas;
    dc_ = std::make_unique<tal::platform::DeviceContext>(pixels_);
    dc_->SetBkMode(tal::platform::kBkTransparent);
}

CTextDC::CTextDC(const tal::platform::PixelCanvas& canvas)
    : pixels_(canvas), dc_(std::make_unique<tal::platform::DeviceContext>(canvas)) {
    dc_->SetBkMode(tal::platform::kBkTransparent);
}

CTextDC::~CTextDC() {
    if (canvas_) canvas_->ReleaseDC(pixels_);
}

void CTextDC::SetFont(int face, int size, bool bold, bool italic) {
    // Face() and Size() answer the resolved values afterwards: under font kind 5, face 0 at size
    // 12 becomes face 5 at size 15. A face other than 0 keeps its size as given.
    if (face == 0) DefaultFace(face, size);
    face_ = face;
    size_ = size;
    charset_ = FaceCharset(face);
    bold_ = bold;
    italic_ = italic;
}

uint32_t CTextDC::SetTextColor(uint32_t colour) {
    return dc_ ? dc_->SetTextColor(colour) : tal::platform::kInvalidColour;
}

uint32_t CTextDC::SetBkColor(uint32_t colour) {
    return dc_ ? dc_->SetBkColor(colour) : tal::platform::kInvalidColour;
}

int CTextDC::SetBkMode(int mode) { return dc_ ? dc_->SetBkMode(mode) : 0; }

void CTextDC::DrawWide(int x, int y, const char* text, int length, int charset) {
    if (!dc_ || !text || length < 1) return;
    std::u32string wide =
        tal::platform::ToUtf32(tal::platform::CharsetToCodePage(charset), std::string(text, static_cast<size_t>(length)));
    dc_->SelectFont(FontCache::Instance().GetFont(face_, size_, charset, bold_, italic_));
    dc_->TextOut(x, y, wide.data(), wide.size());
}

tal::platform::TextSize* CTextDC::MeasureWide(tal::platform::TextSize* outSize, const char* text, int length,
                                              int charset) {
    *outSize = {};
    if (!dc_ || !text || length < 1) return outSize;
    std::u32string wide =
        tal::platform::ToUtf32(tal::platform::CharsetToCodePage(charset), std::string(text, static_cast<size_t>(length)));
    dc_->SelectFont(FontCache::Instance().GetFont(face_, size_, charset, bold_, italic_));
    *outSize = dc_->GetTextExtent(wide.data(), wide.size());
    // For italics only the width is replaced; the height stays that of the text extent.
    if (italic_) outSize->width = dc_->GetInkWidthSum(wide.data(), wide.size());
    return outSize;
}

void CTextDC::TextOut(int x, int y, const char* text, int length) {
    if (!text || length < 1) return;
    // The piece before the first escape is in the context's charset; every
    // later one runs from an escape to the next (or the end) in the escape's
    // charset, drawn where the pieces before it end.
    int start = 0, charset = charset_;
    tal::platform::TextSize size;
    for (;;) {
        // "ab|81cd" draws "ab", moves x by its width, then draws "cd" in charset 129. An escape at
        // the very start leaves an empty piece, which draws nothing and measures 0.
        int next = start + FindCodePageEscape(text + start, length - start);
        DrawWide(x, y, text + start, next - start, charset);
        if (next >= length) return;
        x += MeasureWide(&size, text + start, next - start, charset)->width;
        charset = EscapeCharset(text + next);
        start = next + 3;
    }
}

void CTextDC::GetTextExtent(const char* text, int length, tal::platform::TextSize* outSize) {
    // Without an escape this equals length, so the first measurement covers the whole text and the
    // function returns after it.
    int first = FindCodePageEscape(text, length);
    MeasureWide(outSize, text, first, charset_);
    if (!text || first >= length) return;
    tal::platform::TextSize rest;
    MeasureWide(&rest, text + first + 3, length - first - 3, EscapeCharset(text + first));
    outSize->width += rest.width;
    outSize->height = std::max(outSize->height, rest.height);
}

void CTextDC::TextOutFirstEscape(int x, int y, const char* text, int length) {
    int first = FindCodePageEscape(text, length);
    DrawWide(x, y, text, first, charset_);
    if (!text || first >= length) return;
    tal::platform::TextSize size;
    // The second piece starts where the first ends, the same sum of widths that GetTextExtent
    // reports.
    MeasureWide(&size, text, first, charset_);
    DrawWide(x + size.width, y, text + first + 3, length - first - 3, EscapeCharset(text + first));
}

#pragma once
// The scoped text context through which windows draw and measure text on a
// canvas. Texts are bytes in the code page of the context's charset; in the
// multi-language mode a text switches charsets with '|' and two hexadecimal
// digits naming the new charset ("|81" = 129, Korean).
#include "platform/TextRasterizer.h"

#include <cstdint>
#include <memory>

class CDC;

// What the language selection decides at start-up. The application shell
// sets it; until then a single-language client with font kind 0.
struct TextLanguage {
    bool multiLanguage = false;  // code-page escapes are honoured only when set
    int fontKind = 0;            // 0 to 11
    int serviceType = 0;
    // The current input language identifier (31 = Turkish); null reads 0.
    uint16_t (*inputLanguageId)() = nullptr;
};
void SetTextLanguage(const TextLanguage& language);
const TextLanguage& GetTextLanguage();
// Equal while texts of face 0 at this size measure the same: it changes with
// every language setting and with the face the input language picks.
uint64_t TextMeasureKey(int size);

bool IsHexDigit(char c);
// The charset an escape at p names: 16 x value(p[1]) + value(p[2]).
int32_t EscapeCharset(const char* p);
// Position of the first escape within the first n bytes (not past a zero
// byte), or n when there is none or the multi-language mode is off.
int FindCodePageEscape(const char* text, int n);
// True only when the multi-language mode is off and the zero-terminated text
// is at least 3 bytes long and begins with an escape.
bool StartsWithEscape(const char* text);
// True when p holds '^' and six hexadecimal digits, all before end.
bool IsColourCode(const char* p, const char* end);

class CTextDC {
public:
    // Borrows the canvas's pixels (CDC::GetDC) until the context ends; a
    // canvas that lends none (or null) gives a context that draws and
    // measures nothing.
    explicit CTextDC(CDC* canvas);
    // Over a plain pixel buffer.
    explicit CTextDC(const tal::platform::PixelCanvas& canvas);
    ~CTextDC();
    CTextDC(const CTextDC&) = delete;
    CTextDC& operator=(const CTextDC&) = delete;

    // Face 0 stands for the service's default face (by the font kind).
    void SetFont(int face, int size, bool bold, bool italic);
    // Colours are 0x00BBGGRR. Each answers the value before, or
    // tal::platform::kInvalidColour / 0 without a drawing context.
    uint32_t SetTextColor(uint32_t colour);
    uint32_t SetBkColor(uint32_t colour);
    int SetBkMode(int mode);

    // Draws length bytes with the cell's top-left corner at (x, y); in the
    // multi-language mode every escape switches the charset of what follows.
    void TextOut(int x, int y, const char* text, int length);
    // Width and height as drawn, honouring the first escape only.
    void GetTextExtent(const char* text, int length, tal::platform::TextSize* outSize);
    // Draws honouring the first escape only; later ones are drawn as text.
    void TextOutFirstEscape(int x, int y, const char* text, int length);
    // One piece of text in one charset.
    void DrawWide(int x, int y, const char* text, int length, int charset);
    tal::platform::TextSize* MeasureWide(tal::platform::TextSize* outSize, const char* text, int length, int charset);

    int Face() const { return face_; }
    int Size() const { return size_; }
    int Charset() const { return charset_; }

private:
    CDC* canvas_ = nullptr;  // set while its pixels are borrowed
    tal::platform::PixelCanvas pixels_;
    // Made fresh over the borrowed pixels, so no font choice outlives the
    // context; null without pixels.
    std::unique_ptr<tal::platform::DeviceContext> dc_;
    int face_ = 0;
    int size_ = 0;
    int charset_ = 0;
    bool bold_ = false;
    bool italic_ = false;
};

/*
 * Compares text drawing pixel for pixel: the same bytes go once through the calls that understand
 * escapes and once, cut up by hand, through DrawWide with the charset named outright, and both
 * canvases must match. Smaller table tests cover the escape scanners and the choice of font. The
 * text language is state outside any context, so a test sets it before making the context that
 * depends on it, and the fixture resets it before and after each test.
 */
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTextDC.h"
#include "3dlib/FontCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using tal::platform::PixelCanvas;
using tal::platform::TextSize;

// Opaque magenta fills a new canvas, so a pixel that was never drawn differs from black text,
// whose pixel is 0.
constexpr uint32_t kKey = 0xFFFF00FF;

class TextDCTest : public ::testing::Test {
protected:
    void SetUp() override { SetTextLanguage({}); }
    void TearDown() override { SetTextLanguage({}); }

    // Replaces the whole language, so an argument left out falls back to its default:
    // SetMode(true) also clears an earlier font kind, service type and input function.
    static void SetMode(bool multiLanguage, int fontKind = 0, int serviceType = 0,
                        uint16_t (*input)() = nullptr) {
        TextLanguage language;
        language.multiLanguage = multiLanguage;
        language.fontKind = fontKind;
        language.serviceType = serviceType;
        language.inputLanguageId = input;
        SetTextLanguage(language);
    }
};

// View only points into pixels, so the Canvas has to outlive each context made on it. The last
// value repeats the width because the rows follow each other without gaps.
struct Canvas {
    static constexpr int kWidth = 240, kHeight = 32;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, kKey);
    PixelCanvas View() { return {pixels.data(), kWidth, kHeight, kWidth}; }
};

// Draws with a fresh context (face 0, size 14, black) and answers the pixels.
template <typename DrawFn>
std::vector<uint32_t> Drawn(DrawFn draw) {
    Canvas canvas;
    CTextDC dc(canvas.View());
    dc.SetFont(0, 14, false, false);
    dc.SetTextColor(0);
    draw(dc);
    // The copy is made while dc still exists, so the text must be in the buffer as soon as draw
    // returns.
    return canvas.pixels;
}

// expected is the byte index of the first escape, or n itself when there is none. "ab|CCx" with n
// = 6 gives 2; "||81" gives 1, because the first bar has no digit after it and the scan moves on.
struct EscapeCase {
    bool multiLanguage;
    std::string text;
    int n;
    int expected;
};

TEST_F(TextDCTest, FindCodePageEscapeTable) {
    const EscapeCase cases[] = {
        {true, "|81\xB0\xA1", 5, 0},
        {true, "ab|CCx", 6, 2},
        {true, "ab|cc", 5, 2},
        {true, "ab|fF", 5, 2},
        {true, "ab|8", 4, 4},              // one digit: no escape
        {true, "ab|G1", 5, 5},              // not a hexadecimal digit
        {true, "abcd|81", 5, 5},            // the escape lies beyond n
        {true, "abcd|81", 7, 4},
        {true, std::string("ab\0|81", 6), 6, 6},  // not past the zero byte
        {true, "||81", 4, 1},
        {true, "", 0, 0},
        {false, "|81\xB0\xA1", 5, 5},       // mode off: never an escape
        {false, "ab|cc", 5, 5},
    };
    for (const auto& c : cases) {
        SetMode(c.multiLanguage);
        EXPECT_EQ(FindCodePageEscape(c.text.data(), c.n), c.expected) << c.text << " n=" << c.n;
    }
}

TEST_F(TextDCTest, EscapeHelpers) {
    // The two digits are read as one hexadecimal number in either letter case: cc is 12 * 16 + 12
    // = 204.
    EXPECT_EQ(EscapeCharset("|cc"), 204);
    EXPECT_EQ(EscapeCharset("|CC"), 204);
    EXPECT_EQ(EscapeCharset("|81"), 129);
    EXPECT_EQ(EscapeCharset("|de"), 222);
    for (char c : std::string("0123456789ABCDEFabcdef")) EXPECT_TRUE(IsHexDigit(c)) << c;
    // Includes the characters just outside the three digit ranges, such as / and : around 0 to 9,
    // or @ and G around A to F.
    for (char c : std::string("gG/:@`| \x80")) EXPECT_FALSE(IsHexDigit(c)) << c;

    SetMode(false);
    // StartsWithEscape works the opposite way round from FindCodePageEscape: it reports an escape
    // only while multi-language mode is off.
    EXPECT_TRUE(StartsWithEscape("|81"));
    EXPECT_TRUE(StartsWithEscape("|cc text"));
    EXPECT_FALSE(StartsWithEscape("|8"));
    EXPECT_FALSE(StartsWithEscape("x|81"));
    SetMode(true);
    EXPECT_FALSE(StartsWithEscape("|81 text"));

    const char colour[] = "^FF00aaText";
    // The second argument is one past the last readable character. A code is the caret and six
    // digits, so colour + 7 just fits.
    EXPECT_TRUE(IsColourCode(colour, colour + 7));
    EXPECT_TRUE(IsColourCode(colour, colour + 11));
    EXPECT_FALSE(IsColourCode(colour, colour + 6));  // the last digit lies at the end
    const char notHex[] = "^FF00G0";
    EXPECT_FALSE(IsColourCode(notHex, notHex + 7));
    const char notCaret[] = "#FF00aa";
    EXPECT_FALSE(IsColourCode(notCaret, notCaret + 7));
}

uint16_t Turkish() { return 31; }
uint16_t English() { return 9; }

// face and size are what the caller asks for, the want fields what the context settles on. Only
// face 0 is exchanged in these rows: kind 1 with service 6 turns it from size 12 into face 8 at
// size 14, while face 9 under kind 5 keeps its face and size.
struct SetFontCase {
    int fontKind;
    int serviceType;
    uint16_t (*input)();
    int face, size;
    int wantFace, wantSize, wantCharset;
};

TEST_F(TextDCTest, SetFontTable) {
    // The input language counts only for some services: under kind 6, Turkish gives charset 162
    // with service 18 but not with service 3.
    const SetFontCase cases[] = {
        {0, 0, nullptr, 0, 12, 0, 12, 129},
        {0, 0, nullptr, 20, 12, 20, 12, 129},   // embedded faces take entry 0
        {0, 0, nullptr, 29, 12, 29, 12, 129},
        {0, 0, nullptr, 15, 12, 15, 12, 0},     // entries 12 to 19 are 0
        {1, 6, nullptr, 0, 12, 8, 14, 0},
        {1, 14, nullptr, 0, 12, 9, 15, 204},
        {1, 1, nullptr, 0, 12, 1, 15, 0},
        {1, 1, Turkish, 0, 12, 6, 15, 162},
        {1, 1, nullptr, 20, 12, 20, 12, 0},     // past the table: the default face's charset
        {2, 0, nullptr, 0, 12, 2, 12, 128},
        {3, 0, nullptr, 0, 12, 3, 12, 134},
        {4, 0, nullptr, 0, 12, 4, 12, 136},
        {5, 0, nullptr, 0, 12, 5, 15, 222},
        {6, 12, nullptr, 0, 12, 7, 13, 0},
        {6, 18, Turkish, 0, 12, 6, 15, 162},
        {6, 18, English, 0, 12, 7, 13, 0},
        {6, 3, Turkish, 0, 12, 7, 15, 0},
        {7, 0, nullptr, 0, 12, 10, 15, 163},
        {8, 0, nullptr, 0, 12, 0, 12, 129},
        {10, 0, nullptr, 0, 12, 0, 12, 129},
        {11, 0, nullptr, 0, 12, 11, 15, 178},
        {5, 0, nullptr, 9, 12, 9, 12, 204},     // other faces stay as asked
    };
    for (const auto& c : cases) {
        SetMode(false, c.fontKind, c.serviceType, c.input);
        // Face, size and charset are settled without any pixels, so an empty canvas is enough.
        CTextDC dc(PixelCanvas{});
        dc.SetFont(c.face, c.size, false, false);
        EXPECT_EQ(dc.Face(), c.wantFace) << "kind " << c.fontKind << " service " << c.serviceType;
        EXPECT_EQ(dc.Size(), c.wantSize) << "kind " << c.fontKind << " service " << c.serviceType;
        EXPECT_EQ(dc.Charset(), c.wantCharset) << "kind " << c.fontKind << " service " << c.serviceType;
    }
}

TEST_F(TextDCTest, KoreanEscapeSwitchesTheConversionOnlyInMultiLanguageMode) {
    const std::string text = "|81\xB0\xA1\xB3\xAA";
    auto korean = Drawn([](CTextDC& dc) { dc.DrawWide(2, 2, "\xB0\xA1\xB3\xAA", 4, 129); });
    SetMode(true);
    auto on = Drawn([&](CTextDC& dc) { dc.TextOut(2, 2, text.data(), static_cast<int>(text.size())); });
    EXPECT_EQ(on, korean);

    SetMode(false);
    auto off = Drawn([&](CTextDC& dc) { dc.TextOut(2, 2, text.data(), static_cast<int>(text.size())); });
    auto literal = Drawn([&](CTextDC& dc) { dc.DrawWide(2, 2, text.data(), static_cast<int>(text.size()), 129); });
    EXPECT_EQ(off, literal);
    // Without this, blank canvases all round would pass both comparisons.
    EXPECT_NE(off, korean);
}

TEST_F(TextDCTest, CyrillicEscapeInEitherLetterCase) {
    SetMode(true);
    auto lower = Drawn([](CTextDC& dc) { dc.TextOut(2, 2, "|cc\xC0\xC1", 5); });
    auto upper = Drawn([](CTextDC& dc) { dc.TextOut(2, 2, "|CC\xC0\xC1", 5); });
    auto cyrillic = Drawn([](CTextDC& dc) { dc.DrawWide(2, 2, "\xC0\xC1", 2, 204); });
    auto western = Drawn([](CTextDC& dc) { dc.DrawWide(2, 2, "\xC0\xC1", 2, 0); });
    EXPECT_EQ(lower, cyrillic);
    EXPECT_EQ(upper, cyrillic);
    // The charset has to change the glyphs of these bytes, otherwise the two matches above would
    // prove nothing.
    EXPECT_NE(cyrillic, western);
}

TEST_F(TextDCTest, PiecesFollowEachOtherAtTheirMeasuredWidths) {
    SetMode(true);
    const std::string text = "Lv|81\xB0\xA1 x|cc\xC0\xC1|80\x82\xA0";
    auto whole = Drawn([&](CTextDC& dc) { dc.TextOut(3, 4, text.data(), static_cast<int>(text.size())); });
    auto pieces = Drawn([](CTextDC& dc) {
        // Each escape holds until the next one. "Lv" comes before the first and takes 129, the
        // charset of face 0 in this language.
        struct Piece {
            const char* bytes;
            int charset;
        } parts[] = {{"Lv", 129}, {"\xB0\xA1 x", 129}, {"\xC0\xC1", 204}, {"\x82\xA0", 128}};
        int x = 3;
        for (const Piece& p : parts) {
            int n = static_cast<int>(std::strlen(p.bytes));
            dc.DrawWide(x, 4, p.bytes, n, p.charset);
            TextSize size;
            // The next piece starts where the measured width of this one ends; the escapes
            // themselves take no room.
            x += dc.MeasureWide(&size, p.bytes, n, p.charset)->width;
        }
    });
    EXPECT_EQ(whole, pieces);
    EXPECT_NE(std::count(whole.begin(), whole.end(), 0u), 0);
}

TEST_F(TextDCTest, ExtentAndFirstEscapeDrawingHonourOnlyTheFirstEscape) {
    SetMode(true);
    const std::string text = "ab|81\xB0\xA1|cc\xC0";
    const int n = static_cast<int>(text.size());
    Canvas canvas;
    CTextDC dc(canvas.View());
    dc.SetFont(0, 14, false, false);
    TextSize whole, first, rest;
    dc.GetTextExtent(text.data(), n, &whole);
    dc.MeasureWide(&first, "ab", 2, 129);
    // The second escape's three bytes are characters of the second piece.
    dc.MeasureWide(&rest, "\xB0\xA1|cc\xC0", 6, 129);
    // The first escape adds no width: of the 11 bytes, 2 are measured as the first piece and 6 as
    // the second.
    EXPECT_EQ(whole.width, first.width + rest.width);
    EXPECT_EQ(whole.height, 14);

    auto drawn = Drawn([&](CTextDC& d) { d.TextOutFirstEscape(2, 2, text.data(), n); });
    auto expected = Drawn([&](CTextDC& d) {
        d.DrawWide(2, 2, "ab", 2, 129);
        d.DrawWide(2 + first.width, 2, "\xB0\xA1|cc\xC0", 6, 129);
    });
    EXPECT_EQ(drawn, expected);

    // Starts at 5 so that the zeros must have been written by the call.
    TextSize none{5, 5};
    dc.GetTextExtent("", 0, &none);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST_F(TextDCTest, TextColourAndItalicMeasure) {
    Canvas canvas;
    {
        CTextDC dc(canvas.View());
        dc.SetFont(0, 14, false, false);
        // The setter answers the colour it replaces, which is black on a new context.
        EXPECT_EQ(dc.SetTextColor(0x0000FF), 0u);  // red
        dc.TextOut(2, 2, "AB", 2);
        EXPECT_EQ(dc.SetTextColor(0xFF0000), 0x0000FFu);  // blue
        dc.TextOut(40, 2, "AB", 2);
    }
    // 0x00BBGGRR becomes an RGB pixel with the alpha byte 0.
    EXPECT_GT(std::count(canvas.pixels.begin(), canvas.pixels.end(), 0x00FF0000u), 0);
    EXPECT_GT(std::count(canvas.pixels.begin(), canvas.pixels.end(), 0x000000FFu), 0);
    // Text is drawn in its full colour only, so neither a blended edge nor a filled background may
    // appear.
    for (uint32_t p : canvas.pixels) EXPECT_TRUE(p == kKey || p == 0x00FF0000u || p == 0x000000FFu);

    // Slanted text measures the ink of each character, not its advance.
    CTextDC dc(canvas.View());
    dc.SetFont(1, 15, false, true);
    TextSize italic;
    dc.MeasureWide(&italic, "Vf", 2, 0);
    // A bare device context with the same cached font gives the reference width without going
    // through CTextDC.
    tal::platform::DeviceContext raw(canvas.View());
    raw.SelectFont(FontCache::Instance().GetFont(1, 15, 0, false, true));
    EXPECT_EQ(italic.width, raw.GetInkWidthSum(U"Vf", 2));
    EXPECT_EQ(italic.height, 15);
}

TEST_F(TextDCTest, ACanvasWithoutPixelsDrawsAndMeasuresNothing) {
    // One past the largest side leaves the bitmap without pixels, and a null canvas must behave
    // alike. The casts give both entries the one type the braced list needs.
    CDCBitmap refused(CDCBitmap::kMaxSide + 1, 10);
    for (CDC* canvas : {static_cast<CDC*>(&refused), static_cast<CDC*>(nullptr)}) {
        CTextDC dc(canvas);
        dc.SetFont(0, 12, false, false);
        EXPECT_EQ(dc.SetTextColor(0x123456), tal::platform::kInvalidColour);
        EXPECT_EQ(dc.SetBkColor(0x123456), tal::platform::kInvalidColour);
        EXPECT_EQ(dc.SetBkMode(tal::platform::kBkOpaque), 0);
        dc.TextOut(0, 0, "text", 4);
        TextSize size{7, 7};
        dc.GetTextExtent("text", 4, &size);
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
}

TEST_F(TextDCTest, DrawsIntoACanvasBitmap) {
    std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(120, 20));
    // Cleared first, so the 1 checked below can come only from the drawing.
    canvas->changed = 0;
    {
        CTextDC dc(canvas.get());
        dc.SetFont(0, 12, false, false);
        dc.SetTextColor(0x00FFFFFF);
        dc.TextOut(1, 1, "\xB0\xA1 ok", 5);
    }
    EXPECT_EQ(canvas->changed, 1);
    const uint32_t* p = canvas->pixels;
    size_t white = std::count(p, p + 120 * 20, 0x00FFFFFFu);
    size_t key = std::count(p, p + 120 * 20, kKey);
    EXPECT_GT(white, 0u);
    // The two counts cover all 2400 pixels, so nothing but text and untouched background is
    // present.
    EXPECT_EQ(white + key, 120u * 20u);
}

}  // namespace

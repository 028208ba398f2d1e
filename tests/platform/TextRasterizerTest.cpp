#include "platform/CodePage.h"
#include "platform/FontCatalog.h"
#include "platform/TextRasterizer.h"
#include "support/FreeFonts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace tal::platform {
namespace {

constexpr uint32_t kKey = 0xFFFF00FF;

// A canvas inside a larger buffer: one guard pixel on each side of every row
// (pitch > width) and a guard row above and below, to catch writes outside.
struct Canvas {
    int width, height;
    std::vector<uint32_t> buffer;
    explicit Canvas(int w = 200, int h = 40, uint32_t fill = kKey)
        : width(w), height(h), buffer(static_cast<size_t>(w + 2) * (h + 2), 0x12345678) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(x, y) = fill;
    }
    uint32_t& At(int x, int y) { return buffer[static_cast<size_t>(y + 1) * (width + 2) + x + 1]; }
    PixelCanvas View() { return {&At(0, 0), width, height, width + 2}; }
    bool GuardsIntact() {
        for (int y = -1; y <= height; ++y)
            for (int x = -1; x <= width; ++x)
                if ((y < 0 || y >= height || x < 0 || x >= width) && At(x, y) != 0x12345678) return false;
        return true;
    }
    std::set<uint32_t> Values() {
        std::set<uint32_t> values;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) values.insert(At(x, y));
        return values;
    }
    // Leftmost and rightmost column holding `value`; {-1, -1} when none.
    std::pair<int, int> Columns(uint32_t value) {
        int left = -1, right = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) == value) {
                    if (left < 0 || x < left) left = x;
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

std::unique_ptr<Font> MakeFont(const std::string& face, int height, bool bold = false, bool italic = false,
                               int charset = 1) {
    FontSpec spec;
    spec.face = face;
    spec.height = height;
    spec.weight = bold ? 700 : 400;
    spec.italic = italic;
    spec.charset = charset;
    return CreateFont(spec);
}

void Draw(Canvas& canvas, Font* font, const std::u32string& text, int x = 4, int y = 4,
          uint32_t colour = 0x00336699) {
    DeviceContext dc(canvas.View());
    dc.SelectFont(font);
    dc.SetBkMode(kBkTransparent);
    dc.SetTextColor(colour);
    dc.TextOut(x, y, text.data(), text.size());
}

struct TextCase {
    const char* name;
    const char* face;
    int codePage;
    const char* bytes;
    bool bold;
    bool italic;
};

const TextCase kTexts[] = {
    {"Korean", "Gulim", 949, "\xC7\xD1\xB1\xB9\xBE\xEE \xC5\xD8\xBD\xBA\xC6\xAE", false, false},
    {"KoreanMixedAscii", "Gulim", 949, "Lv 99 \xB0\xA1\xB3\xAA\xB4\xD9 (HP 100%)", false, false},
    {"KoreanBold", "Gulim", 949, "\xB0\xA1\xB3\xAA\xB4\xD9 abc", true, false},
    {"Japanese", "MS Gothic", 932, "\x82\xA0\x82\xA2\x93\xFA\x96\x7B ABC", false, false},
    {"Latin1252", "Arial", 1252, "caf\xE9 na\xEFve \x80 42", false, false},
    {"LatinBold", "Arial", 1252, "Bold words here", true, false},
    {"LatinItalic", "Arial", 1252, "Slanted words", false, true},
    {"KoreanItalic", "Gulim", 949, "\xB0\xA1\xB3\xAA italic", false, true},
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextTable, GlyphPixelsAreTheTextColourWithAlphaZeroAndNothingElse) {
    const TextCase& c = GetParam();
    auto font = MakeFont(c.face, 15, c.bold, c.italic);
    ASSERT_TRUE(font);
    Canvas canvas;
    Draw(canvas, font.get(), ToUtf32(c.codePage, c.bytes));
    // 0x00BBGGRR 0x00336699 -> red 0x99, green 0x66, blue 0x33, alpha 0.
    EXPECT_EQ(canvas.Values(), (std::set<uint32_t>{0x00996633, kKey}));
    EXPECT_TRUE(canvas.GuardsIntact());
}

TEST_P(TextTable, DrawingMovesExactlyTheMeasuredWidth) {
    // Drawing the text in two pieces, the second at the first's measured
    // width, gives the same pixels as drawing it whole: at every cut.
    const TextCase& c = GetParam();
    auto font = MakeFont(c.face, 15, c.bold, c.italic);
    ASSERT_TRUE(font);
    std::u32string text = ToUtf32(c.codePage, c.bytes);
    Canvas whole;
    Draw(whole, font.get(), text);
    DeviceContext measure(whole.View());
    measure.SelectFont(font.get());
    TextSize size = measure.GetTextExtent(text.data(), text.size());
    EXPECT_EQ(size.height, 15);
    EXPECT_GT(size.width, 0);
    for (size_t cut = 1; cut < text.size(); ++cut) {
        Canvas pieces;
        std::u32string first = text.substr(0, cut), rest = text.substr(cut);
        Draw(pieces, font.get(), first);
        Draw(pieces, font.get(), rest, 4 + measure.GetTextExtent(first.data(), first.size()).width);
        ASSERT_EQ(pieces.buffer, whole.buffer) << "cut at " << cut;
        EXPECT_EQ(measure.GetTextExtent(first.data(), first.size()).width +
                      measure.GetTextExtent(rest.data(), rest.size()).width,
                  size.width);
    }
    if (!c.italic) {
        // Upright ink stays within the measured cell.
        auto [left, right] = whole.Columns(0x00996633);
        EXPECT_GE(left, 4 - 1);
        EXPECT_LT(right, 4 + size.width);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextTable, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextRasterizer, BoldAndItalicChangeTheGlyphs) {
    std::u32string text = U"Hello World";
    auto regular = MakeFont("Arial", 15), bold = MakeFont("Arial", 15, true),
         italic = MakeFont("Arial", 15, false, true);
    ASSERT_TRUE(regular && bold && italic);
    Canvas a, b, i;
    Draw(a, regular.get(), text);
    Draw(b, bold.get(), text);
    Draw(i, italic.get(), text);
    auto ink = [](Canvas& c) { return std::count(c.buffer.begin(), c.buffer.end(), 0x00996633u); };
    EXPECT_GT(ink(b), ink(a) * 5 / 4);
    EXPECT_NE(i.buffer, a.buffer);

    // A face without a bold or slanted member is made bold or slanted.
    std::u32string korean = U"\uAC00\uB098\uB2E4";
    auto kRegular = MakeFont("Gulim", 15), kItalic = MakeFont("Gulim", 15, false, true);
    Canvas kr, ki;
    Draw(kr, kRegular.get(), korean);
    Draw(ki, kItalic.get(), korean);
    EXPECT_NE(kr.buffer, ki.buffer);
}

TEST(TextRasterizer, CellHeightAndCharacterHeight) {
    for (int height : {9, 12, 13, 15, 20, 32}) {
        for (const char* face : {"Gulim", "Arial"}) {
            auto cell = MakeFont(face, height);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->Height(), height) << face;
            EXPECT_GT(cell->Ascent(), height / 2) << face;
            // A character height of h has an em of h: never a smaller font.
            auto character = MakeFont(face, -height);
            ASSERT_TRUE(character);
            EXPECT_GE(character->Height(), height) << face;
        }
    }
}

// Fonts are as high as the system's text interface measures them. One made
// by its character height: the face's Windows ascent and descent at that em,
// each rounded. One made by its cell height: the cell, filled as the system
// fills it (the em is the cell over the Windows ascent + descent), but an
// East Asian face's typographic em fills the cell, as in the faces it stands
// in for.
TEST(TextRasterizer, HeightsAreWhatTheSystemsTextInterfaceMeasures) {
    struct Case {
        const char* family;
        int size;
        int ascent;      // made by character height
        int height;
        int cellAscent;  // made by cell height
        bool cellIsEm;   // the cell's letters are those of a character height of the cell
    };
    const Case cases[] = {
        // usWinAscent 1160, usWinDescent 288, typographic 880 and -120 of 1000 units
        {"Noto Sans CJK KR", 10, 12, 15, 9, true},
        {"Noto Sans CJK KR", 12, 14, 17, 11, true},
        {"Noto Sans CJK KR", 16, 19, 24, 14, true},
        // usWinAscent 1901, usWinDescent 483 of 2048 units
        {"DejaVu Sans", 10, 9, 11, 8, false},
        {"DejaVu Sans", 12, 11, 14, 10, false},
        {"DejaVu Sans", 16, 15, 19, 13, false},
        // 1854 and 434 of 2048 units, as Arial has them
        {"Liberation Sans", 10, 9, 11, 8, false},
        {"Liberation Sans", 12, 11, 14, 10, false},
        {"Liberation Sans", 16, 14, 17, 13, false},
    };
    const std::u32string text = U"Hg\u00C9";
    for (const Case& c : cases) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.size) + (bold ? " bold" : ""));
            auto character = MakeFont(c.family, -c.size, bold);
            auto cell = MakeFont(c.family, c.size, bold);
            ASSERT_TRUE(character && cell);
            EXPECT_EQ(character->Family(), c.family);
            EXPECT_EQ(character->Ascent(), c.ascent);
            EXPECT_EQ(character->Height(), c.height);
            EXPECT_EQ(cell->Ascent(), c.cellAscent);
            EXPECT_EQ(cell->Height(), c.size);
            Canvas canvas;
            DeviceContext dc(canvas.View());
            dc.SelectFont(character.get());
            EXPECT_EQ(dc.GetTextExtent(text.data(), text.size()).height, c.height);
            dc.SelectFont(cell.get());
            EXPECT_EQ(dc.GetTextExtent(text.data(), text.size()).height, c.size);
            const std::u32string words = U"Lanterns over the ferry";
            const int cellWidth = dc.GetTextExtent(words.data(), words.size()).width;
            dc.SelectFont(character.get());
            const int characterWidth = dc.GetTextExtent(words.data(), words.size()).width;
            if (c.cellIsEm)
                EXPECT_EQ(cellWidth, characterWidth);
            else
                EXPECT_LT(cellWidth, characterWidth);  // an em of 0.86 of the cell
        }
    }
}

// Big-endian fields of a font file's tables, for fixtures made from a free font.
size_t BigEndian(const std::vector<uint8_t>& font, size_t at, size_t bytes) {
    size_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = value << 8 | font[at + i];
    return value;
}

// Where a table starts (0 when the font has none) and where its record is.
size_t FindTable(const std::vector<uint8_t>& font, const char* tag, size_t& record) {
    const size_t count = BigEndian(font, 4, 2);
    for (size_t i = 0; i < count; ++i) {
        record = 12 + 16 * i;
        if (std::equal(tag, tag + 4, font.begin() + static_cast<ptrdiff_t>(record)))
            return BigEndian(font, record + 8, 4);
    }
    return 0;
}

void PutU16(std::vector<uint8_t>& font, size_t at, int value) {
    font[at] = static_cast<uint8_t>(value >> 8);
    font[at + 1] = static_cast<uint8_t>(value);
}

// Without Windows metrics the height comes from the horizontal header.
TEST(TextRasterizer, AFaceWithoutWindowsMetricsIsMeasuredByItsHeader) {
    const std::vector<uint8_t> free = test::InstalledFontBytes("DejaVu Sans");
    ASSERT_GT(free.size(), 1024u);
    size_t os2Record = 0, hheaRecord = 0;
    const size_t os2 = FindTable(free, "OS/2", os2Record), hhea = FindTable(free, "hhea", hheaRecord);
    ASSERT_TRUE(os2 && hhea);
    std::vector<uint8_t> noTable = free, noWinMetrics = free;
    noTable[os2Record + 3] = '_';  // the table is no longer found
    PutU16(noWinMetrics, os2 + 74, 0);  // usWinAscent
    PutU16(noWinMetrics, os2 + 76, 0);  // usWinDescent
    const struct {
        const char* name;
        std::vector<uint8_t>* bytes;
    } cases[] = {{"Headed No OS2", &noTable}, {"Headed No Win Metrics", &noWinMetrics}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutU16(*c.bytes, hhea + 4, 2048);  // ascender one em; the descender stays 483
        uint32_t id = 0;
        ASSERT_TRUE(AddPrivateFontMemory(c.name, *c.bytes, id));
        auto font = MakeFont(c.name, -12);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->Family(), c.name);
        EXPECT_EQ(font->Ascent(), 12);
        EXPECT_EQ(font->Height(), 15);
        EXPECT_EQ(MakeFont(c.name, 12)->Height(), 12);
    }
}

TEST(TextRasterizer, TextCellTopLeftIsTheDrawingPoint) {
    auto font = MakeFont("Arial", 16);
    Canvas canvas(100, 60);
    DeviceContext dc(canvas.View());
    dc.SelectFont(font.get());
    dc.SetBkColor(0x00FF0000);  // blue
    EXPECT_EQ(dc.SetBkMode(kBkOpaque), kBkOpaque);
    std::u32string text = U"Ag";
    dc.TextOut(10, 20, text.data(), text.size());
    TextSize size = dc.GetTextExtent(text.data(), text.size());
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            bool inCell = x >= 10 && x < 10 + size.width && y >= 20 && y < 20 + size.height;
            uint32_t v = canvas.At(x, y);
            if (inCell)
                ASSERT_TRUE(v == 0x000000FF || v == 0x00000000) << x << "," << y;  // background or black ink
            else
                ASSERT_EQ(v, kKey) << x << "," << y;
        }
}

TEST(TextRasterizer, ContextSettersAnswerThePreviousValues) {
    Canvas canvas;
    DeviceContext dc(canvas.View());
    EXPECT_EQ(dc.SetTextColor(0x112233), 0u);
    EXPECT_EQ(dc.SetTextColor(0x445566), 0x112233u);
    EXPECT_EQ(dc.SetBkColor(0x010203), 0xFFFFFFu);
    // The invalid colour is refused: a hint without a colour of its own
    // draws black, not white on a light field.
    EXPECT_EQ(dc.SetTextColor(kInvalidColour), kInvalidColour);
    EXPECT_EQ(dc.SetBkColor(kInvalidColour), kInvalidColour);
    EXPECT_EQ(dc.SetTextColor(0x000001), 0x445566u);
    EXPECT_EQ(dc.SetBkColor(0x000002), 0x010203u);
    EXPECT_EQ(dc.SetBkMode(kBkTransparent), kBkOpaque);
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.SetBkMode(kBkOpaque), kBkTransparent);

    auto font = MakeFont("Arial", 12);
    EXPECT_EQ(dc.SelectFont(font.get()), StockFont());
    EXPECT_EQ(dc.SelectFont(nullptr), nullptr);  // refused: the font stays
    EXPECT_EQ(dc.SelectedFont(), font.get());
    EXPECT_EQ(dc.SelectFont(StockFont()), font.get());
}

TEST(TextRasterizer, DrawingIsClippedToTheCanvas) {
    auto font = MakeFont("Gulim", 20);
    std::u32string text = U"\uAC00\uB098\uB2E4 clipped WWW";
    for (auto [x, y] : {std::pair{-15, -10}, {-500, 5}, {150, 30}, {5, -19}, {190, 35}, {-2147483000, 0}}) {
        Canvas canvas(160, 30);
        DeviceContext dc(canvas.View());
        dc.SelectFont(font.get());
        dc.SetBkMode(kBkOpaque);
        dc.TextOut(x, y, text.data(), text.size());
        EXPECT_TRUE(canvas.GuardsIntact()) << x << "," << y;
    }
    // A font far larger than any screen is drawn at a bounded size.
    auto huge = MakeFont("Arial", 100000);
    ASSERT_TRUE(huge);
    EXPECT_LE(huge->Height(), 1024);
    Canvas canvas(160, 30);
    Draw(canvas, huge.get(), U"W", -100, -300);
    EXPECT_TRUE(canvas.GuardsIntact());
    // No canvas, no text: nothing happens.
    DeviceContext none(PixelCanvas{});
    none.TextOut(0, 0, text.data(), text.size());
    none.TextOut(0, 0, nullptr, 5);
}

TEST(TextRasterizer, CharactersTheFaceLacksComeFromAnotherFont) {
    // The Latin face has no Hangul: the glyph comes from an installed CJK font.
    auto font = MakeFont("Arial", 15);
    Canvas canvas;
    Draw(canvas, font.get(), U"\uAC00");
    EXPECT_NE(canvas.Columns(0x00996633).first, -1);
}

std::vector<std::string> g_lines;

TEST(TextRasterizer, AMissingFaceFallsBackAndIsLoggedOnce) {
    SetTextLogSink([](const std::string& line) { g_lines.push_back(line); });
    auto first = MakeFont("No Such Face Anywhere", 12, false, false, 0);
    auto second = MakeFont("no such face anywhere", 15, true, false, 0);
    SetTextLogSink(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->Family().empty());
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("No Such Face Anywhere"), std::string::npos);
    Canvas canvas;
    Draw(canvas, second.get(), U"still drawn");
    EXPECT_NE(canvas.Columns(0x00996633).first, -1);
    EXPECT_FALSE(IsFontFaceAvailable("No Such Face Anywhere"));
}

TEST(FontCatalog, FaceNamesStandForFreeFamilies) {
    EXPECT_EQ(FontSubstitute("gulim"), "Noto Sans CJK KR");
    EXPECT_EQ(FontSubstitute("\xEA\xB5\xB4\xEB\xA6\xBC"), "Noto Sans CJK KR");
    EXPECT_EQ(FontSubstitute("ARIAL"), "Liberation Sans");
    EXPECT_EQ(FontSubstitute("Tahoma"), "DejaVu Sans");
    EXPECT_EQ(FontSubstitute("Comic"), "");
    EXPECT_TRUE(IsFontFaceAvailable("Gulim"));
    EXPECT_TRUE(IsFontFaceAvailable("DejaVu Sans"));  // an installed family by its own name

    ReadFontSubstitutes("Comic=DejaVu Serif;broken;=x;y=;Arial=DejaVu Sans Mono;Gulim=DejaVu Serif");
    EXPECT_EQ(FontSubstitute("comic"), "DejaVu Serif");
    EXPECT_EQ(FontSubstitute("Arial"), "DejaVu Sans Mono");
    EXPECT_EQ(FontSubstitute("broken"), "");
    EXPECT_EQ(MakeFont("Comic", 12)->Family(), "DejaVu Serif");
    // The native name follows its English name.
    EXPECT_EQ(FontSubstitute("\xEA\xB5\xB4\xEB\xA6\xBC"), "DejaVu Serif");
    // Names standing for each other in a circle end after a few steps.
    ReadFontSubstitutes("LoopA=LoopB;LoopB=LoopA");
    EXPECT_FALSE(FontSubstitute("LoopA").empty());
    EXPECT_FALSE(IsFontFaceAvailable("LoopA"));
    ReadFontSubstitutes("Arial=Liberation Sans;Gulim=Noto Sans CJK KR");
}

using test::InstalledFontBytes;

TEST(PrivateFonts, FontDataLoadsUnderTheGivenName) {
    std::vector<uint8_t> bytes = InstalledFontBytes("DejaVu Sans");
    ASSERT_FALSE(bytes.empty());
    uint32_t id = 0;
    ASSERT_TRUE(AddPrivateFontMemory("Private Face One", bytes, id));
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(IsFontFaceAvailable("private face one"));
    auto font = MakeFont("Private Face One", -13);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Family(), "Private Face One");
    Canvas canvas;
    Draw(canvas, font.get(), U"private");
    EXPECT_NE(canvas.Columns(0x00996633).first, -1);
}

TEST(PrivateFonts, DataFreeTypeCannotReadIsRefused) {
    std::vector<uint8_t> ttf = InstalledFontBytes("DejaVu Sans");
    ASSERT_GT(ttf.size(), 64u);
    // An embedded-font wrapper header in front of the font is not a font either.
    std::vector<uint8_t> wrapped;
    wrapped.reserve(120 + ttf.size());  // no reallocation in the insert (GCC 12 warns falsely on one)
    wrapped.resize(120, 0);
    wrapped[34] = 0x4C;
    wrapped[35] = 0x50;
    wrapped.insert(wrapped.end(), ttf.begin(), ttf.end());
    const std::vector<std::vector<uint8_t>> refused = {
        {},
        {0x00, 0x01, 0x00, 0x00},
        std::vector<uint8_t>(ttf.begin(), ttf.begin() + 64),
        std::vector<uint8_t>(4096, 0xAB),
        wrapped,
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        uint32_t id = 77;
        EXPECT_FALSE(AddPrivateFontMemory("Refused Face", refused[i], id)) << i;
        EXPECT_EQ(id, 0u) << i;
    }
    EXPECT_FALSE(IsFontFaceAvailable("Refused Face"));
}

TEST(PrivateFonts, FilesAddTheirFamiliesUntilRemoved) {
    test::TempDir dir(true);
    std::vector<uint8_t> bytes = InstalledFontBytes("DejaVu Sans");
    dir.Write("system/font/Free.otf", bytes);
    dir.Write("system/font/junk.otf", std::string(300, 'x'));

    EXPECT_EQ(GetFontFamilyName("System\\Font\\Free.otf"), "DejaVu Sans");
    EXPECT_EQ(GetFontFamilyName("System\\Font\\junk.otf"), "");
    EXPECT_EQ(GetFontFamilyName("System\\Font\\missing.otf"), "");
    EXPECT_EQ(AddPrivateFontFile("System\\Font\\junk.otf"), 0);
    EXPECT_EQ(AddPrivateFontFile("System\\Font\\missing.otf"), 0);
    EXPECT_FALSE(RemovePrivateFontFile("System\\Font\\missing.otf"));

    ASSERT_EQ(AddPrivateFontFile("System\\Font\\Free.otf"), 1);
    auto font = MakeFont("DejaVu Sans", 12);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Family(), "DejaVu Sans");
    EXPECT_TRUE(RemovePrivateFontFile("System\\Font\\Free.otf"));
    EXPECT_FALSE(RemovePrivateFontFile("System\\Font\\Free.otf"));
}

}  // namespace
}  // namespace tal::platform

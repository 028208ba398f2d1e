/*
 * Checks how the font cache and its entries turn a face number, size and style into a font, and
 * which face they fall back to when a name or file is absent. The cache is a single instance that
 * keeps its fonts between tests, so the tests use requests of their own and compare entry counts
 * with a starting value. Font substitutes and the log sink are shared as well, and are put back
 * after a test changes them.
 */
#include "3dlib/FontCache.h"
#include "foundation/Log.h"
#include "platform/FontCatalog.h"
#include "support/FreeFonts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_cacheLog;
void CollectCacheLog(const std::string& line) { g_cacheLog.push_back(line); }

TEST(FontCache, OneFontPerDistinctRequest) {
    FontCache& cache = FontCache::Instance();
    // Other tests may have filled the cache already, so only the growth from here on is checked.
    size_t before = cache.EntryCount();
    // Sizes no other test asks for.
    tal::platform::Font* font = cache.GetFont(0, 41, 129, false, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.GetFont(0, 41, 129, false, false), font);
    EXPECT_EQ(font->Height(), 41);
    // Every one of the five values tells fonts apart.
    tal::platform::Font* others[] = {
        cache.GetFont(1, 41, 129, false, false), cache.GetFont(0, 42, 129, false, false),
        cache.GetFont(0, 41, 0, false, false),   cache.GetFont(0, 41, 129, true, false),
        cache.GetFont(0, 41, 129, false, true),
    };
    for (tal::platform::Font* other : others) {
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, font);
    }
    // The first font plus five variants. The repeated requests below must find their entries and
    // leave this count alone.
    EXPECT_EQ(cache.EntryCount(), before + 6);
    EXPECT_EQ(cache.GetFont(0, 41, 129, true, false), others[3]);
    EXPECT_EQ(cache.GetFont(0, 41, 129, false, true), others[4]);
    EXPECT_EQ(cache.EntryCount(), before + 6);
}

TEST(FontCache, EmbeddedFacesAreThirteenPixelsWhateverTheSize) {
    tal::platform::Font* font = FontCache::Instance().GetFont(23, 20, 129, true, false);
    ASSERT_NE(font, nullptr);
    // A 13-pixel em; the face's file is missing, so of the default face, DejaVu
    // Sans, as high as its Windows ascent (12) and descent (3) at that em.
    EXPECT_EQ(font->Family(), "DejaVu Sans");
    EXPECT_EQ(font->Height(), 15);
    EXPECT_EQ(FontCache::Instance().GetFont(23, 9, 129, false, false)->Height(), 15);
    EXPECT_EQ(CreateEmbeddedFaceFont(23)->Height(), 15);
    // Faces 19 and 29 are not embedded ones, so the result is null and not a fallback font.
    EXPECT_EQ(CreateEmbeddedFaceFont(19), nullptr);
    EXPECT_EQ(CreateEmbeddedFaceFont(29), nullptr);
}

TEST(FontEntry, FaceNamesPreferTheNativeName) {
    struct Case {
        int face;
        std::string name;
    } cases[] = {
        {0, "\xEA\xB5\xB4\xEB\xA6\xBC"},  // the Korean native name, as UTF-8
        {2, "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"},
        {3, "\xE5\xAE\x8B\xE4\xBD\x93"},
        {1, "Arial"},
        {12, ""},  // no name: the default face
        {29, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        FontEntry entry;
        entry.face = c.face;
        EXPECT_EQ(entry.GetFaceName(), c.name) << c.face;
    }
    // Only the English name installed.
    tal::platform::SetFontSubstitute("\xEA\xB5\xB4\xEB\xA6\xBC", "No Such Family");
    FontEntry gulim;
    EXPECT_EQ(gulim.GetFaceName(), "Gulim");
    // The substitute outlives this test, so it is set back for the tests that follow.
    tal::platform::SetFontSubstitute("\xEA\xB5\xB4\xEB\xA6\xBC", "Noto Sans CJK KR");
}

TEST(FontEntry, AFaceWithNeitherNameInstalledGetsTheDefaultFaceAndOneLogLine) {
    tal::platform::SetFontSubstitute("Tahoma", "No Such Family");
    tal::SetLogSink(CollectCacheLog);
    FontCache& cache = FontCache::Instance();
    tal::platform::Font* a = cache.GetFont(5, 12, 222, false, false);
    // A second size is a new cache entry for the same face, yet it must not log the missing name
    // again.
    tal::platform::Font* b = cache.GetFont(5, 16, 222, false, false);
    // Detached before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the sink installed.
    tal::SetLogSink(nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Height(), 16);
    ASSERT_EQ(g_cacheLog.size(), 1u);
    EXPECT_NE(g_cacheLog[0].find("Tahoma"), std::string::npos);
    FontEntry entry;
    entry.face = 5;
    EXPECT_EQ(entry.GetFaceName(), "");
    tal::platform::SetFontSubstitute("Tahoma", "DejaVu Sans");
}

TEST(FontCache, PrivateFaceComesFromItsFilesOrFallsBack) {
    tal::test::TempDir dir(true);
    // Without the files: the default face.
    FontEntry missing;
    missing.face = kPrivateFace;
    missing.size = 14;
    EXPECT_FALSE(missing.CreateFromPrivateFile());
    EXPECT_EQ(missing.addedCount, 0);
    // Size 15 on purpose: the cache keeps the fallback font for this request, so asking for size
    // 14 here would hand that font back below, after the files exist.
    ASSERT_NE(FontCache::Instance().GetFont(kPrivateFace, 15, 129, false, false), nullptr);

    dir.Write("system/font/SCDream4.otf", tal::test::InstalledFontBytes("DejaVu Serif"));
    dir.Write("system/font/SCDream6.otf", tal::test::InstalledFontBytes("DejaVu Serif", true));
    EXPECT_EQ(GetPrivateFontFamilyName(kPrivateFaceRegularFile), "DejaVu Serif");
    tal::platform::Font* regular = FontCache::Instance().GetFont(kPrivateFace, 14, 129, false, false);
    tal::platform::Font* bold = FontCache::Instance().GetFont(kPrivateFace, 14, 129, true, false);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(regular->Family(), "DejaVu Serif");
    EXPECT_EQ(bold->Family(), "DejaVu Serif");
    EXPECT_EQ(regular->Height(), 16);  // a 14-pixel em: Windows ascent 13 + descent 3

    FontEntry entry;
    entry.face = kPrivateFace;
    entry.size = 12;
    ASSERT_TRUE(entry.CreateFromPrivateFile());
    // The count of added fonts goes from 0 to 1 on loading, and RemovePrivateFont must bring it
    // back to 0.
    EXPECT_EQ(entry.addedCount, 1);
    ASSERT_NE(entry.font, nullptr);
    entry.RemovePrivateFont();
    EXPECT_EQ(entry.addedCount, 0);
}

}  // namespace

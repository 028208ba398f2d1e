/*
 * Checks how font files become platform font faces named after the file, through
 * LoadEmbeddedFontFile and the CEmbedFont singleton behind it. The tests write DejaVu Sans bytes,
 * bare, wrapped, archived or damaged, then look at the result code, the handle and whether the
 * face can be used. The handle is non-zero exactly when the result is 1. Log lines go to
 * g_embedLog through a sink, so a test can require silence or a line for a refused file. Faces
 * stay registered for the process, so tests that check that a face is unavailable use names of
 * their own.
 */
#include "3dlib/CEmbedFont.h"
#include "3dlib/FontCache.h"
#include "DvxWriter.h"
#include "EotWriter.h"
#include "foundation/Log.h"
#include "resource/CFileMgr.h"
#include "support/FreeFonts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_embedLog;
void CollectEmbedLog(const std::string& line) { g_embedLog.push_back(line); }

class EmbedFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ttf_ = tal::test::InstalledFontBytes("DejaVu Sans");
        ASSERT_FALSE(ttf_.empty());
        // The instance is made before the sink is set, so anything logged while it starts is not
        // counted against the test.
        ASSERT_NE(CEmbedFont::CreateInstance(), nullptr);
        g_embedLog.clear();
        tal::SetLogSink(CollectEmbedLog);
    }
    void TearDown() override {
        // The sink goes first, so that destroying the instance adds no line. DestroyInstance may
        // find nothing left to do, as after InstanceAndLibrary.
        tal::SetLogSink(nullptr);
        CEmbedFont::DestroyInstance();
    }

    tal::test::TempDir dir_{true};
    std::vector<uint8_t> ttf_;
};

TEST_F(EmbedFontTest, FontFilesFromTheFontFolderBecomeTheirFaces) {
    // Free TrueType data under the name the client loads; the file's own
    // family name does not matter, the face is named after the file.
    dir_.Write("System/Font/RixKid_10.eot", ttf_);
    uint32_t handle = 0;
    EXPECT_EQ(LoadEmbeddedFontFile(&handle, "RixKid_10.eot"), 1);
    EXPECT_NE(handle, 0u);
    tal::platform::Font* font = FontCache::Instance().GetFont(26, 20, 129, false, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Family(), "RixKid_10.eot");
    EXPECT_EQ(font->Height(), 15);  // a 13-pixel em: DejaVu Sans's Windows ascent 12 + descent 3
    EXPECT_TRUE(g_embedLog.empty());
}

// The client's font files are embedded-font wrappers: the font inside one,
// plain or obfuscated, becomes the face, and draws as the bare font does.
TEST_F(EmbedFontTest, EmbeddedFontWrappersBecomeTheirFaces) {
    // Draws a word in the given face on a magenta canvas and returns the rightmost column that
    // changed, from 0 to 199, or -1 if none did. Equal widths stand for equal glyphs without
    // comparing pixels one by one.
    auto widthOf = [](const std::string& face) {
        tal::platform::FontSpec spec;
        spec.face = face;
        spec.height = 16;
        std::unique_ptr<tal::platform::Font> font = tal::platform::CreateFont(spec);
        std::vector<uint32_t> pixels(200 * 24, 0xFFFF00FF);
        tal::platform::DeviceContext dc({pixels.data(), 200, 24, 200});
        dc.SelectFont(font.get());
        dc.SetTextColor(0x000000);
        dc.TextOut(0, 0, U"Wrapped", 7);
        int right = -1;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x)
                if (pixels[size_t(y) * 200 + size_t(x)] != 0xFFFF00FF) right = std::max(right, x);
        return right;
    };
    dir_.Write("System/Font/Bare_10.ttf", ttf_);
    ASSERT_EQ(LoadEmbeddedFontFile(nullptr, "Bare_10.ttf"), 1);
    const int bareWidth = widthOf("Bare_10.ttf");
    // Needed because -1 on both sides would make the width comparisons below pass with nothing
    // drawn.
    ASSERT_GT(bareWidth, 0);

    for (const bool obfuscate : {false, true}) {
        SCOPED_TRACE(obfuscate);
        std::string error;
        const std::vector<uint8_t> eot = tal::tools::WriteEot(ttf_, {obfuscate}, error);
        ASSERT_FALSE(eot.empty()) << error;
        // One name for each variant: with a shared name, the face left by the plain wrapper would
        // hide a failure of the other.
        const std::string name = obfuscate ? "RixMagic_10.eot" : "RixDiary_10.eot";
        dir_.Write("System/Font/" + name, eot);
        uint32_t handle = 0;
        EXPECT_EQ(LoadEmbeddedFontFile(&handle, name), 1);
        EXPECT_NE(handle, 0u);
        // An unavailable face still draws with a fallback, so the width alone would not prove that
        // this one was added.
        EXPECT_TRUE(tal::platform::IsFontFaceAvailable(name));
        EXPECT_EQ(widthOf(name), bareWidth);
    }
    EXPECT_TRUE(g_embedLog.empty());

    // A damaged wrapper is refused and logged; its face falls back. (A face
    // of its own: faces added by other tests stay for the process.)
    std::string error;
    std::vector<uint8_t> damaged = tal::tools::WriteEot(ttf_, {}, error);
    damaged.resize(damaged.size() / 2);
    dir_.Write("System/Font/RixTorn_10.eot", damaged);
    // The 99 is a marker: a refused load has to overwrite the handle with 0, not leave it alone.
    uint32_t handle = 99;
    EXPECT_EQ(LoadEmbeddedFontFile(&handle, "RixTorn_10.eot"), -1);
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(tal::platform::IsFontFaceAvailable("RixTorn_10.eot"));
    ASSERT_EQ(g_embedLog.size(), 1u);
    EXPECT_NE(g_embedLog[0].find("RixTorn_10.eot"), std::string::npos);
}

TEST_F(EmbedFontTest, FontFilesComeFromTheArchivesToo) {
    std::string error;
    // The font exists only inside the archive, under a path with backslashes, so a result of 1
    // means that it was read from there.
    ASSERT_TRUE(tal::tools::WriteDvx(dir_.Path() + "/fonts.dvx", {{"System\\Font\\Archived_10.eot", ttf_, 0x01}},
                                     0x200, error))
        << error;
    ASSERT_TRUE(CFileMgr::GetInstance().AddArchive(dir_.Path() + "/fonts.dvx"));
    uint32_t handle = 0;
    EXPECT_EQ(LoadEmbeddedFontFile(&handle, "Archived_10.eot"), 1);
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(tal::platform::IsFontFaceAvailable("Archived_10.eot"));
}

TEST_F(EmbedFontTest, AMissingFileIsLoggedAndTheClientGoesOn) {
    // The first six files exist; the load goes on past the missing ones.
    for (int i = 0; i < 6; ++i) dir_.Write(std::string("System/Font/") + kEmbeddedFaceNames[i], ttf_);
    std::vector<int> results;
    for (const char* name : kEmbeddedFaceNames) {
        uint32_t handle = 99;
        results.push_back(LoadEmbeddedFontFile(&handle, name));
        EXPECT_EQ(handle != 0, results.back() == 1) << name;
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 1, -2, -2, -2}));
    ASSERT_EQ(g_embedLog.size(), 3u);
    EXPECT_NE(g_embedLog[0].find("System\\Font\\RixKid_10.eot"), std::string::npos);
    // The face of a missing file still draws, with the default face.
    EXPECT_NE(FontCache::Instance().GetFont(26, 12, 129, false, false), nullptr);
}

TEST_F(EmbedFontTest, DamagedFontFilesAreRefused) {
    std::vector<uint8_t> eotLike;  // a wrapper header before the font data
    eotLike.reserve(120 + ttf_.size());  // no reallocation in the insert (GCC 12 warns falsely on one)
    // Only two of these 120 bytes are set below, so the header's sizes are zero although a whole
    // font follows.
    eotLike.resize(120, 0);
    eotLike[34] = 0x4C;
    eotLike[35] = 0x50;
    eotLike.insert(eotLike.end(), ttf_.begin(), ttf_.end());
    std::vector<uint8_t> cutHeader(ttf_.begin(), ttf_.begin() + 12);
    // A TrueType file starts with a 12-byte header and 16 bytes per table, so 200 bytes hold 11
    // whole directory entries and part of a twelfth.
    std::vector<uint8_t> cutTables(ttf_.begin(), ttf_.begin() + 200);
    // The table count is a big-endian 16-bit value at offset 4: bytes 00 13 would give 19 tables
    // and a directory ending at 12 + 16 * 19 = 316.
    const size_t tableCount = static_cast<size_t>(ttf_[4]) << 8 | ttf_[5];
    std::vector<uint8_t> directoryOnly(ttf_.begin(), ttf_.begin() + 12 + 16 * tableCount);
    std::vector<uint8_t> scrambled = ttf_;  // table contents damaged, directory intact
    for (size_t i = 12 + 16 * tableCount; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    std::vector<uint8_t> hugeCount = ttf_;
    hugeCount[4] = 0xFF;  // a table count far beyond the data
    hugeCount[5] = 0xFF;
    const int kEither = 0;  // refused, or loaded and drawn without harm
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"empty", {}, -2},
        {"garbage", std::vector<uint8_t>(4096, 0x5A), -1},
        {"embedded-font wrapper", eotLike, -1},
        {"cut in the header", cutHeader, -1},
        {"cut in the table directory", cutTables, -1},
        {"table directory only", directoryOnly, -1},
        {"table count beyond the data", hugeCount, kEither},
        {"scrambled tables", scrambled, kEither},
    };
    int face = 0;
    for (const auto& c : cases) {
        // A fresh name per case, since a face that did load would stay and make a later case look
        // available.
        std::string name = "Damaged" + std::to_string(face++) + ".ttf";
        dir_.Write("System/Font/" + name, c.bytes);
        uint32_t handle = 99;
        int result = LoadEmbeddedFontFile(&handle, name);
        EXPECT_EQ(handle != 0, result == 1) << c.name;
        if (c.result != kEither) {
            EXPECT_EQ(result, c.result) << c.name;
            EXPECT_FALSE(tal::platform::IsFontFaceAvailable(name)) << c.name;
            continue;
        }
        EXPECT_TRUE(result == 1 || result == -1) << c.name;
        tal::platform::FontSpec spec;
        spec.face = name;
        spec.height = 14;
        std::unique_ptr<tal::platform::Font> font = tal::platform::CreateFont(spec);
        ASSERT_NE(font, nullptr) << c.name;
        std::vector<uint32_t> pixels(64 * 20, 0xFFFF00FF);
        tal::platform::DeviceContext dc({pixels.data(), 64, 20, 64});
        dc.SelectFont(font.get());
        // The picture is not checked; the point is that a face made from damaged tables, or its
        // fallback, can be drawn at all.
        dc.TextOut(0, 0, U"Damaged", 7);
    }
}

TEST_F(EmbedFontTest, InstanceAndLibrary) {
    dir_.Write("System/Font/RixKid_10.eot", ttf_);
    CEmbedFont* instance = CEmbedFont::GetInstance();
    EXPECT_EQ(CEmbedFont::CreateInstance(), instance);
    EXPECT_TRUE(instance->LibraryLoaded());
    EXPECT_FALSE(instance->LoadLibrary());  // already loaded

    uint32_t handle = 99;
    // Without the library a load gives -2 although the file exists, the same code as for the
    // absent file further down, and the old handle is cleared.
    EXPECT_EQ(instance->FreeLibrary(), 1);
    EXPECT_EQ(instance->LoadEmbeddedFont(&handle, "RixKid_10.eot", "System\\Font\\RixKid_10.eot"), -2);
    EXPECT_EQ(handle, 0u);
    EXPECT_TRUE(instance->LoadLibrary());
    EXPECT_EQ(instance->LoadEmbeddedFont(&handle, "RixKid_10.eot", "System\\Font\\missing.eot"), -2);
    EXPECT_EQ(instance->LoadEmbeddedFont(&handle, "RixKid_10.eot", "System\\Font\\RixKid_10.eot"), 1);
    instance->DeleteEmbeddedFont(handle);

    // The result tells whether there was an instance to destroy: 1 for the live one, 0 when it is
    // already gone.
    EXPECT_EQ(CEmbedFont::DestroyInstance(), 1);
    EXPECT_EQ(CEmbedFont::DestroyInstance(), 0);
    EXPECT_EQ(CEmbedFont::GetInstance(), nullptr);
    EXPECT_EQ(LoadEmbeddedFontFile(&handle, "RixKid_10.eot"), 0);  // no instance
}

}  // namespace

// The effect textures efftool writes, read back by the client's picture reader.
#include "RunTool.h"
#include "TextureWriter.h"
#include "resource/CBitmapRes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tal::test::RunTool;

// A file that cannot be opened gives an empty vector, not an error; the load check in the test
// then has to catch it.
std::vector<uint8_t> ReadTexture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EffTool, SampleTexturesReadBackWithTheirPixelsAndAlpha) {
    tal::test::TempDir dir(true);
    const auto result = RunTool("efftool make-sample out");
    ASSERT_EQ(result.status, 0) << result.out;
    // The expected pictures come straight from the sample builder, not from the files, so the
    // comparison covers both the writing and the reading.
    const std::vector<tal::tools::NamedEffectTexture> textures = tal::tools::SampleEffectTextures();
    ASSERT_EQ(textures.size(), 5u);
    for (const tal::tools::NamedEffectTexture& t : textures) {
        SCOPED_TRACE(t.file);
        const std::vector<uint8_t> bytes = ReadTexture("out/" + t.file);
        CBitmapRes bitmap;
        ASSERT_TRUE(bitmap.LoadByExt(t.file.c_str(), bytes.data(), bytes.size(), false));
        EXPECT_EQ(bitmap.width, t.texture.width);
        EXPECT_EQ(bitmap.height, t.texture.height);
        EXPECT_EQ(bitmap.hasAlpha, 1);
        // Every pixel must match exactly, alpha included.
        EXPECT_EQ(bitmap.pixels, t.texture.argb);
    }
    // Top row first: the checker's blue corner is the top left one.
    EXPECT_EQ(tal::tools::SampleEffectTexture("fx_checker.tga").argb[0], 0xFF2060C0u);
}

TEST(EffTool, TextureThatDoesNotFitTheFileIsNotWritten) {
    struct Case {
        int width, height;
        size_t pixels;
        bool written;
    };
    // A 4 x 4 picture needs 16 pixels, so 15 is one short. The 0 x 4 and 70000 x 1 cases have a
    // matching pixel count and must be refused for their size alone: a TGA header keeps each side
    // in 16 bits, at most 65535.
    const Case cases[] = {{4, 4, 16, true}, {4, 4, 15, false}, {0, 4, 0, false},
                          {-1, 4, 16, false}, {70000, 1, 70000, false}};
    for (const Case& c : cases)
        EXPECT_EQ(!tal::tools::BuildEffectTga({c.width, c.height, std::vector<uint32_t>(c.pixels)}).empty(), c.written)
            << c.width << " x " << c.height << ", " << c.pixels << " pixels";
    // An unknown name gives a texture without pixels.
    EXPECT_TRUE(tal::tools::SampleEffectTexture("fx_unknown.tga").argb.empty());
}

}  // namespace

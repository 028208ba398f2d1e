/*
 * Wraps an installed font with fonttool, unwraps the result with the client's own reader and
 * compares the bytes with the source font. It then checks that bad input and a missing argument
 * end with different exit codes.
 */
#include "RunTool.h"
#include "platform/EmbeddedOpenType.h"
#include "platform/FontCatalog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tal::test::RunTool;

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The wrapper fonttool writes around a free font holds that font whole.
TEST(FontTool, WrapsAFreeFontForTheFontFolder) {
    tal::platform::FontFile free;
    // The test needs DejaVu Sans on the machine and stops here without it.
    ASSERT_TRUE(tal::platform::FindFontFile("DejaVu Sans", 400, false, free));
    const std::vector<uint8_t> ttf = ReadFile(free.path);
    tal::test::TempDir dir(true);
    for (const char* option : {"", "--obfuscate "}) {
        SCOPED_TRACE(option);
        const auto result = RunTool(std::string("fonttool eot ") + option + free.path + " out.eot");
        // Both passes write out.eot, so a failed second run must stop the test before it reads the
        // first run's file.
        ASSERT_EQ(result.status, 0) << result.out;
        const std::vector<uint8_t> eot = ReadFile("out.eot");
        std::vector<uint8_t> font;
        ASSERT_TRUE(tal::platform::UnwrapEmbeddedFont(eot.data(), eot.size(), font));
        EXPECT_EQ(font, ttf);
    }
    dir.Write("not-a-font.ttf", std::string(500, 'x'));
    const auto refused = RunTool("fonttool eot not-a-font.ttf out2.eot");
    // Status 1 is a refused file, 2 a wrong command line.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("not-a-font.ttf"), std::string::npos) << refused.out;
    EXPECT_EQ(RunTool("fonttool eot").status, 2);
}

}  // namespace

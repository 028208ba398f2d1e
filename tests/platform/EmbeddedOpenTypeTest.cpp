/*
 * Wraps a free font with the project's own writer and checks that the reader gives back the same
 * font bytes, then damages the wrapper in many ways and expects a refusal. The fixture builds one
 * good wrapper before each test, and every damage works on a copy of it. A refusal must also leave
 * the output empty, not just return false.
 */
#include "platform/EmbeddedOpenType.h"

#include "EotWriter.h"
#include "support/FreeFonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tal::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites a field in place, low byte first: 0x00030000 at offset 8 becomes 00 00 03 00. The
// buffer must already reach past the field, since nothing is checked or grown.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

class EmbeddedOpenTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ttf = test::InstalledFontBytes("DejaVu Sans");
        // The font has to be installed. A failed ASSERT here keeps the test body from running on
        // an empty font.
        ASSERT_GT(ttf.size(), 1000u);
        std::string error;
        eot = tools::WriteEot(ttf, {}, error);
        ASSERT_FALSE(eot.empty()) << error;
    }
    Bytes ttf, eot;
};

TEST_F(EmbeddedOpenTypeTest, TheWrapperOfAFreeFontGivesBackItsData) {
    // With or without the option, the unwrapped data must equal the original, so the reader has to
    // undo what the writer did to it.
    for (const bool obfuscate : {false, true}) {
        SCOPED_TRACE(obfuscate);
        std::string error;
        const Bytes wrapped = tools::WriteEot(ttf, {obfuscate}, error);
        EXPECT_TRUE(IsEmbeddedFontWrapper(wrapped.data(), wrapped.size()));
        Bytes font;
        ASSERT_TRUE(UnwrapEmbeddedFont(wrapped.data(), wrapped.size(), font));
        EXPECT_EQ(font, ttf);
    }
    // Bare font data is no wrapper.
    EXPECT_FALSE(IsEmbeddedFontWrapper(ttf.data(), ttf.size()));
    // Bytes after the wrapper's structure are not its business.
    Bytes padded = eot;
    // The total size field still gives the old length, so the reader has to go by that field and
    // not by the buffer's size.
    padded.resize(padded.size() + 16, 0xEE);
    Bytes font;
    EXPECT_TRUE(UnwrapEmbeddedFont(padded.data(), padded.size(), font));
}

TEST_F(EmbeddedOpenTypeTest, DamagedWrappersAreRefused) {
    // Offsets: total size 0, font data size 4, version 8, flags 12, magic 34,
    // first name size 82.
    const struct {
        const char* name;
        // Edits a copy of the good wrapper, so each case has just its own damage. Raising the
        // first name's size by 64, for example, moves everything after it and so eats into the
        // font data.
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut in the fixed header", [](Bytes& b) { b.resize(60); }},
        {"cut after the magic", [](Bytes& b) { b.resize(40); }},
        {"cut in the names", [](Bytes& b) { b.resize(100); }},
        {"cut in the font data", [](Bytes& b) { b.resize(b.size() / 2); }},
        {"cut, total patched", [](Bytes& b) { b.resize(b.size() / 2), Put32(b, 0, uint32_t(b.size())); }},
        {"wrong magic", [](Bytes& b) { b[34] = 0x4D; }},
        {"unknown version", [](Bytes& b) { Put32(b, 8, 0x00030000); }},
        {"total beyond the file", [](Bytes& b) { Put32(b, 0, uint32_t(b.size() + 1)); }},
        {"total below the header", [](Bytes& b) { Put32(b, 0, 20); }},
        {"total absurd", [](Bytes& b) { Put32(b, 0, 0xFFFFFFFF); }},
        {"no font data", [](Bytes& b) { Put32(b, 4, 0); }},
        {"font data beyond the total", [](Bytes& b) { Put32(b, 4, uint32_t(b.size())); }},
        {"font data absurd", [](Bytes& b) { Put32(b, 4, 0xFFFFFFF0); }},
        {"family name beyond the data", [](Bytes& b) { Put16(b, 82, 0xFFFF); }},
        {"font data cut by a name", [](Bytes& b) { Put16(b, 82, uint16_t(b[82] | b[83] << 8) + 64); }},
        // The compressed form's decoder runs in a child process: damage there
        // ends the child, not the caller.
        {"not compressed but flagged so", [](Bytes& b) { b[12] |= 0x4; }},
        {"garbage flagged compressed", [](Bytes& b) {
             b[12] |= 0x4;
             // Every third byte from offset 300 on is overwritten with a pattern, the same on each
             // run: at 300 it is the low byte of 39300, 0x84.
             for (size_t i = 300; i < b.size(); i += 3) b[i] = static_cast<uint8_t>(i * 131);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = eot;
        c.damage(b);
        // The output starts with old content, so the check below proves that a refusal clears it.
        Bytes font = {1, 2, 3};
        EXPECT_FALSE(UnwrapEmbeddedFont(b.data(), b.size(), font));
        EXPECT_TRUE(font.empty());
    }
    // Every cut of the header and the names is refused.
    for (size_t cut = 0; cut < 400; ++cut) {
        Bytes font;
        // Only the size passed in shrinks while the buffer stays whole, so a reader that trusts
        // the size fields inside would go past the cut and succeed.
        EXPECT_FALSE(UnwrapEmbeddedFont(eot.data(), cut, font)) << cut;
    }
}

}  // namespace
}  // namespace tal::platform

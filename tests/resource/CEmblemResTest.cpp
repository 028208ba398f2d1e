/*
 * Checks that CEmblemRes unpacks emblem files holding a BMP or GIF picture, and that a file it
 * cannot use becomes a white 24 x 24 blank whose name is recorded as bad. The fixture writes files
 * into a temporary folder, and the tests load them directly or by way of CResMgr. EmblemRecords
 * and CResMgr are reached through global accessors, so their state carries over from one test to
 * the next. A manual clock drives the animation, and the captured notices show how many log lines
 * the loads cause.
 */
#include "resource/CEmblemRes.h"

#include "GifWriter.h"
#include "resource/CResMgr.h"
#include "resource/EmblemRecords.h"
#include "support/ImageWriters.h"
#include "support/ManualClock.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::tools::PackEmblem;
using tal::tools::WriteGif;
using Bytes = std::vector<uint8_t>;

std::vector<uint32_t> SquarePattern(int side) {
    std::vector<uint32_t> p;
    // The product wraps at 32 bits and its upper 24 bits become the colour under an opaque alpha:
    // i = 1 gives 0x9E3779B1 and so the pixel 0xFF9E3779.
    for (int i = 0; i < side * side; ++i) p.push_back(0xFF000000u | uint32_t(i * 2654435761u) >> 8);
    return p;
}

class EmblemTest : public ::testing::Test {
protected:
    // Each case uses its own file name: the bad-name set lives as long as the program.
    std::string Write(const std::string& name, const Bytes& bytes) {
        dir.Write("data/.keep", "");  // the emblem folder is reached through "data\.."
        dir.Write("_tmpEmblem/" + name, bytes);
        return "..\\_tmpEmblem\\" + name;
    }
    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
    tal::test::ManualMillisecondClock clock{1000};
};

TEST_F(EmblemTest, ReadsPackedGifAndBmp) {
    const std::vector<uint32_t> pattern = SquarePattern(24);
    CEmblemRes bmp;
    ASSERT_TRUE(bmp.Load(Write("bmp_1.ebm", PackEmblem(tal::test::WriteBmp24(24, 24, pattern))).c_str()));
    EXPECT_EQ(bmp.image.pixels, pattern);
    EXPECT_FALSE(bmp.IsAnimated());
    EXPECT_FALSE(tal::EmblemRecords::Get().IsBad("bmp_1.ebm"));

    CEmblemRes gif;
    ASSERT_TRUE(gif.Load(Write("gif_1.ebm", PackEmblem(WriteGif(tal::tools::SampleGif()))).c_str()));
    EXPECT_EQ(gif.image.frames.size(), 3u);
    EXPECT_TRUE(gif.IsAnimated());
    // The first frame lasts 10 hundredths of a second, so 100 ms is the smallest step that reaches
    // frame 1.
    clock.Advance(100);
    gif.Update();
    EXPECT_EQ(gif.image.current, 1);
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(EmblemTest, UnreadableEmblemsAreBlankAndMarkedBad) {
    const Bytes gif = WriteGif(tal::tools::SampleGif());
    Bytes oversize = tal::test::WriteBmp24(24, 24, SquarePattern(24));
    oversize.resize(61441, 0);  // a valid BMP, but longer than an emblem may be
    Bytes fits = tal::test::WriteBmp24(24, 24, SquarePattern(24));
    // The length is set before packing, so the limit concerns the unpacked picture, and 61440
    // itself is still accepted.
    fits.resize(61440, 0);
    Bytes cut = PackEmblem(gif);
    cut.resize(cut.size() / 2);
    struct Case {
        const char* name;
        Bytes file;
        // True when the emblem must come out as the white blank and its name must be marked bad.
        bool blank;
    };
    const std::vector<Case> cases = {
        {"fits.ebm", PackEmblem(fits), false},
        {"bmp32.ebm", PackEmblem(tal::test::WriteBmp24(32, 32, SquarePattern(32))), true},
        {"gif25.ebm", PackEmblem(WriteGif([] {
             auto s = tal::tools::SampleGif();
             // One pixel over 24 in the screen width alone is enough to refuse the GIF.
             s.width = 25;
             return s;
         }())), true},
        {"oversize.ebm", PackEmblem(oversize), true},
        {"bomb.ebm", PackEmblem(Bytes(50u << 20, 0)), true},
        {"raw.ebm", gif, true},
        {"cut.ebm", cut, true},
        {"garbage.ebm", PackEmblem(Bytes(100, 0x5A)), true},
    };
    for (const Case& c : cases) {
        CEmblemRes emblem;
        const std::string path = Write(c.name, c.file);
        // Load reports success for a bad emblem too, because the caller still gets a usable
        // picture; the bad-name record tells the two apart.
        ASSERT_TRUE(emblem.Load(path.c_str())) << c.name;
        EXPECT_EQ(tal::EmblemRecords::Get().IsBad(c.name), c.blank) << c.name;
        if (!c.blank) continue;
        EXPECT_EQ(emblem.image.width, 24) << c.name;
        EXPECT_EQ(emblem.image.pixels, std::vector<uint32_t>(24 * 24, 0xFFFFFFFF)) << c.name;
        EXPECT_EQ(emblem.image.frames.size(), 1u) << c.name;
    }
    EXPECT_EQ(notices.log.size(), cases.size() - 1);  // one line for each bad emblem
    EXPECT_TRUE(notices.boxes.empty());
}

TEST_F(EmblemTest, ABadNameIsNotReadAgain) {
    const std::string path = Write("again.ebm", PackEmblem(tal::test::WriteBmp24(32, 32, SquarePattern(32))));
    CEmblemRes first;
    ASSERT_TRUE(first.Load(path.c_str()));
    // The full path finds the mark because records go by the file name part, and the second load
    // below depends on that mark.
    ASSERT_TRUE(tal::EmblemRecords::Get().IsBad(path));
    // Now a good picture under the bad name: it is not read.
    Write("again.ebm", PackEmblem(tal::test::WriteBmp24(24, 24, SquarePattern(24))));
    CEmblemRes second;
    ASSERT_TRUE(second.Load(path.c_str()));
    EXPECT_EQ(second.image.pixels, std::vector<uint32_t>(24 * 24, 0xFFFFFFFF));
    EXPECT_EQ(notices.log.size(), 1u);
}

// An empty file cannot be opened either: the emblem is taken as not there yet.
TEST_F(EmblemTest, MissingFilesFailQuietly) {
    CEmblemRes emblem;
    EXPECT_FALSE(emblem.Load("..\\_tmpEmblem\\missing.ebm"));
    EXPECT_FALSE(emblem.Load(Write("empty.ebm", {}).c_str()));
    // A mark here would keep the emblem blank even after the real file has arrived.
    EXPECT_FALSE(tal::EmblemRecords::Get().IsBad("empty.ebm"));
    EXPECT_FALSE(emblem.Load(nullptr));
    EXPECT_FALSE(tal::EmblemRecords::Get().IsBad("missing.ebm"));
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(EmblemTest, ThroughTheResourceManager) {
    CResMgr& mgr = CResMgr::GetInstance();
    Write("guild_7_2.ebm", PackEmblem(WriteGif(tal::tools::SampleGif())));
    // dynamic_cast passes a null result through, so the assertion below covers both a failed load
    // and a wrong resource type.
    auto* emblem = dynamic_cast<CEmblemRes*>(mgr.Get("guild_7_2.ebm"));
    ASSERT_NE(emblem, nullptr);
    clock.Advance(100);
    mgr.UpdateAnimated();
    EXPECT_EQ(emblem->image.current, 1);
    EXPECT_EQ(mgr.Get("guild_7_3.ebm"), nullptr);  // not downloaded yet
    EXPECT_TRUE(notices.chat.empty());
    // The manager owns the emblem, so the pointer must not be used after this call.
    mgr.UnloadAll();
}

TEST(EmblemRecords, BadNamesByTheirFileNamePart) {
    tal::EmblemRecords& records = tal::EmblemRecords::Get();
    // Marks last for the rest of the run, so the seam names must not be used by other cases.
    records.MarkBad("..\\_tmpemblem\\x\\seam_1.ebm");
    records.MarkBad("seam_1.ebm");
    EXPECT_TRUE(records.IsBad("seam_1.ebm"));
    EXPECT_TRUE(records.IsBad("other\\seam_1.ebm"));
    // With a trailing backslash nothing is left after the last separator, so no name matches.
    EXPECT_FALSE(records.IsBad("seam_1.ebm\\"));
    EXPECT_FALSE(records.IsBad("seam_2.ebm"));
    EXPECT_EQ(records.emblemSize, 51200);
}

}  // namespace

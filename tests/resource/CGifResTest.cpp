/*
 * Checks that CGifRes decodes GIF data into full-screen composed frames and steps through them by
 * the clock. Most tests describe a file as a GifFile layout, turn it into bytes with WriteGif,
 * sometimes damage those bytes, and pass them from memory to LoadByExt. FrameCanvas gives the
 * composed picture of a frame, and pixels holds the picture of the current one, which Update
 * replaces when a delay has run out. Refused data must leave no frames and no pixels behind,
 * whereas a file with some broken images still loads with the others.
 */
#include "resource/CGifRes.h"

#include "GifWriter.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"
#include "support/ManualClock.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using tal::tools::GifFile;
using tal::tools::GifFrame;
using tal::tools::WriteGif;
using Bytes = std::vector<uint8_t>;

// Opaque forms of the colours in the test tables: table entry 0xD02020 comes out as the pixel
// 0xFFD02020.
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFD02020, kBlue = 0xFF2060D0;

class GifTest : public ::testing::Test {
protected:
    // Goes straight to the decoder, so path matters only for its extension and no file has to
    // exist.
    bool Read(CGifRes& gif, const Bytes& data, const char* path = "a.gif", bool iconOnly = false) {
        return gif.LoadByExt(path, data.data(), data.size(), iconOnly);
    }
    tal::test::NoticeCapture notices;
    // The start time is not zero, so a stored switch time of 50000 proves that loading read the
    // clock.
    tal::test::ManualMillisecondClock clock{50000};
};

// Makes an image filled with one table index, placed at the top left. It carries no control
// extension, hence no delay and no transparent index unless a test sets them.
GifFrame Solid(uint16_t w, uint16_t h, uint8_t index) {
    GifFrame frame;
    frame.width = w;
    frame.height = h;
    // Widening first keeps the product from overflowing int, which 65535 x 65535 would do.
    frame.indices.assign(size_t{w} * h, index);
    return frame;
}

// A 4 x 4 screen with a four-colour table.
GifFile Small() {
    GifFile gif;
    gif.width = gif.height = 4;
    // The tests refer to these entries by index: 0 is white, 1 black, 2 red and 3 blue.
    gif.globalTable = {0xFFFFFF, 0x000000, 0xD02020, 0x2060D0};
    return gif;
}

TEST_F(GifTest, SampleAnimationComposesItsFrames) {
    CGifRes gif;
    ASSERT_TRUE(Read(gif, WriteGif(tal::tools::SampleGif())));
    EXPECT_EQ(gif.width, 24);
    EXPECT_EQ(gif.height, 24);
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(gif.frames[0].delay, 10);  // 0 and 5 are raised to 10
    EXPECT_EQ(gif.frames[1].delay, 10);
    // Delays are in hundredths of a second, so this frame stays for 250 ms.
    EXPECT_EQ(gif.frames[2].delay, 25);
    EXPECT_EQ(gif.loopCount, 4);
    EXPECT_EQ(gif.animated, 1);
    EXPECT_TRUE(gif.IsAnimated());
    EXPECT_EQ(gif.current, 0);
    EXPECT_EQ(gif.lastSwitch, 50000u);
    EXPECT_EQ(gif.pixels, gif.FrameCanvas(0));
    EXPECT_EQ(gif.GetPixel(0, 0), kBlue);
    EXPECT_EQ(gif.GetPixel(6, 0), kRed);
    // Frame 1: a black ring at (4,4)+16; its inside and outside are the
    // transparent index and show frame 0.
    const std::vector<uint32_t>& second = gif.FrameCanvas(1);
    const std::vector<uint32_t>& first = gif.FrameCanvas(0);
    EXPECT_EQ(second[(4 + 8) * 24 + 4 + 8], first[(4 + 8) * 24 + 4 + 8]);  // centre
    // Canvases are stored row by row, so a pixel sits at y * 24 + x: the centre (12,12) is 300 and
    // this point, six columns to the right, is 306.
    EXPECT_EQ(second[(4 + 8) * 24 + 4 + 8 + 6], kBlack);                   // on the ring
    EXPECT_EQ(second[4 * 24 + 4], first[4 * 24 + 4]);                      // corner of the rectangle
    EXPECT_EQ(gif.LastError(), nullptr);
}

TEST_F(GifTest, UpdateStepsByTheFrameDelays) {
    CGifRes gif;
    ASSERT_TRUE(Read(gif, WriteGif(tal::tools::SampleGif())));
    // The clock moves by advance milliseconds, then one Update must give this frame number and
    // change flag.
    struct Step {
        uint32_t advance;
        uint16_t current;
        uint8_t changed;
    };
    // The delays are 100, 100 and 250 ms. At 99 nothing happens and one more millisecond switches;
    // an Update with no time passed clears the flag; 249 + 1 ends the last frame and wraps to
    // frame 0.
    const Step steps[] = {{99, 0, 0}, {1, 1, 1}, {0, 1, 0}, {100, 2, 1}, {249, 2, 0}, {1, 0, 1}, {100, 1, 1}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        clock.Advance(steps[i].advance);
        gif.Update();
        EXPECT_EQ(gif.current, steps[i].current) << "step " << i;
        EXPECT_EQ(gif.frameChanged, steps[i].changed) << "step " << i;
        EXPECT_EQ(gif.pixels, gif.FrameCanvas(gif.current)) << "step " << i;
        EXPECT_EQ(gif.pixels.size(), 24u * 24u) << "step " << i;
    }
}

TEST_F(GifTest, FramesWithoutControlAndSingleFrames) {
    GifFile layout = Small();
    layout.frames = {Solid(4, 4, 1), Solid(2, 2, 2)};
    CGifRes gif;
    ASSERT_TRUE(Read(gif, WriteGif(layout)));
    EXPECT_EQ(gif.frames[0].delay, 0);  // no control extension: passed over at once
    // No time has passed since loading, yet a zero delay has already run out.
    gif.Update();
    EXPECT_EQ(gif.current, 1);
    EXPECT_EQ(gif.GetPixel(0, 0), kRed);
    EXPECT_EQ(gif.GetPixel(3, 3), kBlack);  // the first frame shows around the second

    layout.frames.resize(1);
    CGifRes still;
    ASSERT_TRUE(Read(still, WriteGif(layout)));
    // A single image still counts as animated, so this field does not tell whether there is a
    // second frame to switch to.
    EXPECT_EQ(still.animated, 1);
    clock.Advance(100000);
    still.Update();
    EXPECT_EQ(still.current, 0);
    EXPECT_EQ(still.frameChanged, 0);
}

TEST_F(GifTest, LoopCountAndBackground) {
    struct Case {
        std::optional<uint16_t> stored;
        uint16_t loopCount;
        uint32_t background;  // table entry of index 0
        // Expected value of a pixel that no image covers.
        uint32_t fill;
    };
    // A stored loop count n is read as n + 1, so 3 gives 4 and 65535 gives 0 as a 16-bit sum
    // would, while a stored 0 stays 0 like a missing one. The fill is opaque white when the low
    // byte of the background colour is 0xFF and fully clear when it is 0.
    const Case cases[] = {
        {std::nullopt, 0, 0xFFFFFF, 0xFFFFFFFF},
        {0, 0, 0x000000, 0x00000000},
        {3, 4, 0x0000FF, 0xFFFFFFFF},  // only the low byte of the colour counts
        {65535, 0, 0x123400, 0x00000000},
    };
    for (const Case& c : cases) {
        GifFile layout = Small();
        layout.globalTable[0] = c.background;
        layout.loopCount = c.stored;
        GifFrame frame = Solid(1, 1, 2);
        // The one-pixel image sits at (2,2), which leaves (0,0) to show the fill.
        frame.left = frame.top = 2;
        layout.frames = {frame};
        CGifRes gif;
        ASSERT_TRUE(Read(gif, WriteGif(layout)));
        EXPECT_EQ(gif.loopCount, c.loopCount) << c.background;
        EXPECT_EQ(gif.GetPixel(0, 0), c.fill) << c.background;
        EXPECT_EQ(gif.GetPixel(2, 2), kRed) << c.background;
    }
}

TEST_F(GifTest, TransparencyComparesColoursAndSkipsTheFirstFrame) {
    GifFile layout = Small();
    layout.globalTable = {0xFFFFFF, 0x000000, 0xD02020, 0x000000};  // 1 and 3 share a colour
    GifFrame first = Solid(4, 4, 1);
    first.control = true;
    first.transparentIndex = 1;  // not applied to the first frame
    GifFrame second = Solid(4, 1, 3);
    // The row holds the indexes 2, 3, 3, 3. Only the first differs in colour from transparent
    // index 1, so the other three leave the white frame below visible.
    second.indices[0] = 2;
    second.control = true;
    second.transparentIndex = 1;
    layout.frames = {first, Solid(4, 4, 0), second};
    CGifRes gif;
    ASSERT_TRUE(Read(gif, WriteGif(layout)));
    EXPECT_EQ(gif.FrameCanvas(0)[0], kBlack);
    EXPECT_EQ(gif.FrameCanvas(2)[0], kRed);
    EXPECT_EQ(gif.FrameCanvas(2)[1], kWhite);  // index 3 is black like index 1: skipped
}

TEST_F(GifTest, LocalTableAndImagesOffTheScreen) {
    GifFile layout = Small();
    GifFrame local = Solid(4, 4, 1);
    // The local table serves its own image only: index 1 is 0x222222 here, while the next images
    // take red and blue from the global table.
    local.localTable = {0x111111, 0x222222};
    GifFrame overhang = Solid(3, 3, 2);
    // Columns and rows 2 to 4 are covered, of which 2 and 3 exist on a 4 x 4 screen, so four of
    // the nine pixels are drawn.
    overhang.left = overhang.top = 2;  // reaches a column and a row past the screen
    GifFrame outside = Solid(5, 5, 3);
    outside.left = 200;
    GifFrame huge = Solid(1, 1, 3);
    huge.width = huge.height = 65535;  // the data covers one pixel
    layout.frames = {local, overhang, outside, huge};
    CGifRes gif;
    ASSERT_TRUE(Read(gif, WriteGif(layout)));
    // An image wholly off the screen still takes its place as a frame, which keeps the numbering
    // and the delays in step with the file.
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(gif.FrameCanvas(0)[5], 0xFF222222u);
    EXPECT_EQ(gif.FrameCanvas(1)[2 * 4 + 2], kRed);
    EXPECT_EQ(gif.FrameCanvas(1)[3 * 4 + 3], kRed);
    EXPECT_EQ(gif.FrameCanvas(1)[1 * 4 + 1], 0xFF222222u);
    EXPECT_EQ(gif.FrameCanvas(2), gif.FrameCanvas(1));  // nothing of it lies on the screen
    // The image claims the full 65535 x 65535 area, but drawing stops where its data ends: pixel 0
    // is blue and pixel 1 keeps the earlier frame.
    EXPECT_EQ(gif.FrameCanvas(3)[0], kBlue);
    EXPECT_EQ(gif.FrameCanvas(3)[1], gif.FrameCanvas(2)[1]);
}

TEST_F(GifTest, TheSignatureWinsOverTheExtension) {
    GifFile layout = Small();
    layout.frames = {Solid(4, 4, 2)};
    const Bytes gifData = WriteGif(layout);
    const Bytes bmpData = tal::test::WriteBmp24(2, 2, {kRed, kRed, kBlue, kBlue});
    struct Case {
        const char* path;
        const Bytes* data;
        bool ok;
        int frames;
        size_t boxes;
    };
    const Case cases[] = {
        {"a.bmp", &gifData, true, 1, 0},
        {"a.gif", &gifData, true, 1, 0},
        {"a.bmp", &bmpData, true, 0, 0},
        {"a.gif", &bmpData, false, 0, 1},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so the boxes left after the loop are those of the last case.
        // The check on the text below needs the refused case to stay last in the table.
        notices.boxes.clear();
        CGifRes gif;
        EXPECT_EQ(Read(gif, *c.data, c.path), c.ok) << c.path;
        EXPECT_EQ(gif.frames.size(), size_t(c.frames)) << c.path;
        EXPECT_EQ(notices.boxes.size(), c.boxes) << c.path;
    }
    // With neither a GIF signature nor a usable extension handler, the user is told by a box
    // instead of a log line.
    EXPECT_EQ(notices.boxes, std::vector<std::string>{"Unsupport fileformat!"});
}

TEST_F(GifTest, IconOnlyTakes24By24) {
    for (uint16_t side : {24, 25}) {
        GifFile layout = Small();
        layout.width = layout.height = side;
        // The image itself is 2 x 2, so it is the screen size that iconOnly compares with 24.
        layout.frames = {Solid(2, 2, 1)};
        CGifRes gif;
        EXPECT_EQ(Read(gif, WriteGif(layout), "a.gif", true), side == 24) << side;
    }
}

TEST_F(GifTest, CreateBlankAndReset) {
    CGifRes gif;
    ASSERT_TRUE(Read(gif, WriteGif(tal::tools::SampleGif())));
    // The sample animation is loaded first to prove that the blank replaces its three frames and
    // its loop count and does not add to them.
    gif.CreateBlank(24, 24);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].delay, 0);
    EXPECT_EQ(gif.pixels, std::vector<uint32_t>(24 * 24, kWhite));
    // The blank has a composed frame as well as pixels, so code that reads frames works on it
    // unchanged.
    EXPECT_EQ(gif.FrameCanvas(0), gif.pixels);
    EXPECT_EQ(gif.hasAlpha, 0);
    EXPECT_EQ(gif.loopCount, 0);
    gif.Reset();
    EXPECT_TRUE(gif.frames.empty());
    EXPECT_TRUE(gif.pixels.empty());
    EXPECT_EQ(gif.width, 0);
    EXPECT_EQ(gif.animated, 1);  // left as it was
}

// Copies the first n bytes; n must not exceed the length of b.
Bytes Truncated(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<ptrdiff_t>(n)); }

TEST_F(GifTest, EveryTruncationIsRefused) {
    const Bytes whole = WriteGif(tal::tools::SampleGif());
    // The range runs from an empty buffer to a file that lacks just its final trailer byte, and
    // even that last one is refused.
    for (size_t n = 0; n < whole.size(); ++n) {
        CGifRes gif;
        EXPECT_FALSE(Read(gif, Truncated(whole, n))) << n;
        EXPECT_TRUE(gif.pixels.empty()) << n;
        EXPECT_TRUE(gif.frames.empty()) << n;
    }
}

TEST_F(GifTest, DamagedFiles) {
    // Changes the layout before it is written, so the rest of the file stays consistent with the
    // damage.
    auto with = [](auto change) {
        GifFile layout = tal::tools::SampleGif();
        change(layout);
        return WriteGif(layout);
    };
    // Works on a copy, and at() throws if a patch would fall outside the data.
    auto patched = [](Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t v : bytes) b.at(at++) = v;
        return b;
    };
    const Bytes sample = WriteGif(tal::tools::SampleGif());
    // Header, four-colour table, loop extension, then the first control block.
    constexpr size_t kFirstControl = 13 + 12 + 19;
    // Stops the test if the sample's layout changes, because the patches below would then hit
    // other bytes.
    ASSERT_EQ(sample.at(kFirstControl + 1), 0xF9);
    // Put in place of an image's compressed codes, these bytes do not decode.
    const Bytes brokenCodes = {0xFF, 0xFF, 0xFF, 0x0F};
    struct Case {
        const char* name;
        Bytes data;
        bool ok;
        size_t frames;
        // A null here means that LastError is not compared, not that it must be null. A successful
        // load can also carry a text, as when a broken image is dropped.
        const char* error;
    };
    // Broken images are dropped one by one, and the load fails once none is left. Damage to the
    // overall structure, such as a missing trailer or a refused screen size, fails the whole file
    // even when its images are good.
    const Case cases[] = {
        {"empty", {}, false, 0, nullptr},
        {"signature only", {'G', 'I', 'F'}, false, 0, "truncated screen descriptor"},
        {"not a GIF", patched(sample, 0, {'X'}), false, 0, nullptr},
        {"no trailer", with([](GifFile& s) { s.trailer = false; }), false, 0, "data ends before the trailer"},
        {"no image", with([](GifFile& s) { s.frames.clear(); }), false, 0, "no decodable image"},
        {"one image broken", with([&](GifFile& s) { s.frames[1].rawCodes = brokenCodes; }), true, 2,
         "broken image data dropped"},
        {"every image broken",
         with([&](GifFile& s) {
             for (auto& f : s.frames) f.rawCodes = brokenCodes;
         }),
         false, 0, "no decodable image"},
        {"code size 12", with([](GifFile& s) { s.frames[2].minCodeSize = 12; }), true, 2,
         "broken image data dropped"},
        {"zero screen", patched(sample, 6, {0, 0}), false, 0, "screen size refused"},
        {"huge screen", patched(sample, 6, {0xFF, 0xFF, 0xFF, 0xFF}), false, 0, "screen size refused"},
        {"extension cut inside a sub-block", Bytes(sample.begin(), sample.begin() + 13 + 12 + 5), false, 0,
         "data ends before the trailer"},
        {"empty control block", patched(sample, kFirstControl + 2, {0}), true, 3, nullptr},
        {"many broken images on the largest screen",
         [&] {
             GifFile s = Small();
             s.width = 8192;
             s.height = 4096;
             GifFrame frame;
             frame.width = 8192;
             frame.height = 4096;
             frame.rawCodes = brokenCodes;
             // One such screen has 8192 x 4096 = 33554432 pixels, so composing 3000 of them would
             // be ruinous. The expected text is the one for no decodable image, not the one for
             // the pixel budget.
             s.frames.assign(3000, frame);
             return WriteGif(s);
         }(),
         false, 0, "no decodable image"},
        {"stray bytes before the trailer",
         [&] {
             Bytes b = sample;
             // None of these bytes starts an extension, an image or the trailer, so the reader has
             // to step over them.
             b.insert(b.end() - 1, {0x00, 0x07, 0x99});
             return b;
         }(),
         true, 3, nullptr},
    };
    for (const Case& c : cases) {
        CGifRes gif;
        EXPECT_EQ(Read(gif, c.data), c.ok) << c.name;
        EXPECT_EQ(gif.frames.size(), c.frames) << c.name;
        if (c.error) { EXPECT_STREQ(gif.LastError(), c.error) << c.name; }
        if (!c.ok) { EXPECT_TRUE(gif.pixels.empty()) << c.name; }
    }
}

TEST_F(GifTest, ComposedFramesHaveABudget) {
    // 4096 x 2048 pixels a frame: four fit in the budget, a fifth does not.
    for (size_t count : {4u, 5u}) {
        GifFile layout = Small();
        layout.width = 4096;
        layout.height = 2048;
        // The stored images are one pixel in size, but a composed frame costs the whole screen:
        // 8388608 pixels, hence 33554432 for four and 41943040 for five.
        layout.frames.assign(count, Solid(1, 1, 2));
        CGifRes gif;
        // Going over the budget refuses the file as a whole; it does not keep the first four
        // frames.
        EXPECT_EQ(Read(gif, WriteGif(layout)), count == 4) << count;
        if (count == 5) { EXPECT_STREQ(gif.LastError(), "frames beyond the pixel budget"); }
    }
}

// Random bytes changed after the signature: a file that loads is whole (every
// frame a full canvas), one that is refused leaves nothing behind and says
// why; damage to the colour table alone keeps the animation.
TEST_F(GifTest, GarbageAfterAValidHeader) {
    // The fixed seed gives the same files on each run, so a failing index i can be repeated. An
    // added or removed rng() call changes the files made after it.
    std::mt19937 rng(11);
    const Bytes sample = WriteGif(tal::tools::SampleGif());
    CGifRes reference;
    ASSERT_TRUE(Read(reference, sample));
    int loaded = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        Bytes b = sample;
        const int flips = 1 + static_cast<int>(rng() % 8);
        // The six signature bytes are left alone, so the data still goes to the GIF decoder and a
        // refusal must come from there.
        for (int k = 0; k < flips; ++k) b[6 + rng() % (b.size() - 6)] = static_cast<uint8_t>(rng());
        CGifRes gif;
        if (Read(gif, b)) {
            ++loaded;
            ASSERT_FALSE(gif.frames.empty()) << i;
            const size_t area = size_t(gif.width) * size_t(gif.height);
            EXPECT_EQ(gif.pixels.size(), area) << i;
            for (size_t f = 0; f < gif.frames.size(); ++f) EXPECT_EQ(gif.FrameCanvas(f).size(), area) << i << " " << f;
        } else {
            ++refused;
            EXPECT_NE(gif.LastError(), nullptr) << i;
            EXPECT_TRUE(gif.frames.empty()) << i;
            EXPECT_TRUE(gif.pixels.empty()) << i;
        }
    }
    // Both outcomes have to occur, or the checks in one of the branches would have proved nothing.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);

    ASSERT_TRUE(sample[10] & 0x80);  // a global colour table follows the screen descriptor
    // The low three bits n stand for 2^(n+1) colours of three bytes each: n = 1 gives 3 << 2 = 12
    // bytes for four colours.
    const size_t tableBytes = size_t{3} << ((sample[10] & 7) + 1);
    for (int i = 0; i < 20; ++i) {
        Bytes b = sample;
        // The table starts at byte 13, right after the screen descriptor. Its bytes are pure
        // colour values, so size, frame count and delays must match the reference.
        b[13 + rng() % tableBytes] = static_cast<uint8_t>(rng());
        CGifRes gif;
        ASSERT_TRUE(Read(gif, b)) << i;
        EXPECT_EQ(gif.width, reference.width);
        ASSERT_EQ(gif.frames.size(), reference.frames.size()) << i;
        for (size_t f = 0; f < gif.frames.size(); ++f) EXPECT_EQ(gif.frames[f].delay, reference.frames[f].delay);
    }
}

TEST_F(GifTest, ThroughTheResourceManager) {
    tal::test::TempDir dir(true);
    dir.Write("data/texture/anim.gif", WriteGif(tal::tools::SampleGif()));
    dir.Write("data/texture/broken.gif", WriteGif([] {
                  GifFile s = tal::tools::SampleGif();
                  // Without its trailer the file is refused, which gives the manager a failing
                  // load to report.
                  s.trailer = false;
                  return s;
              }()));
    CResMgr& mgr = CResMgr::GetInstance();
    auto* gif = dynamic_cast<CGifRes*>(mgr.Get("anim.gif"));
    ASSERT_NE(gif, nullptr);
    clock.Advance(100);
    mgr.UpdateAnimated();
    EXPECT_EQ(gif->current, 1);
    EXPECT_EQ(gif->frameChanged, 1);

    EXPECT_EQ(mgr.Get("broken.gif"), nullptr);
    // The second request must fail again without adding a second log line.
    EXPECT_EQ(mgr.Get("broken.gif"), nullptr);
    int reports = 0;
    // Counts the lines that name this file, so other log lines do not disturb the result.
    for (const std::string& line : notices.log) reports += line.find("texture\\broken.gif") != std::string::npos;
    EXPECT_EQ(reports, 1);  // once per file, however often it is asked for
    mgr.UnloadAll();
}

}  // namespace

// Screenshots of the back buffer of the CPU fake device: the files are read
// back and compared with the frame that was in the back buffer.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/Screenshot.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/Log.h"
#include "platform/Fs.h"
#include "platform/Jpeg.h"
#include "resource/CBitmapRes.h"
#include "support/FakeGpuDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tal::platform::gpu::Rect;

// The log sink is a plain function with no access to the fixture, so the lines are gathered in a
// global. Tests that count lines empty it just before the calls they count, and TearDown empties
// it for the next test.
std::vector<std::string> g_screenshotLog;
void CollectScreenshotLog(const std::string& line) { g_screenshotLog.push_back(line); }

// A file that cannot be opened gives an empty vector, so a shot that was never written shows up as
// a mismatch with the expected bytes and not as a crash.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first, as BMP headers store their numbers whatever the byte order of the host: 54
// becomes 36 00 00 00 in hex.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The 24-bit BMP a frame of 0x00RRGGBB pixels must give, header field by field.
std::vector<uint8_t> ExpectedBmp(int width, int height, const std::vector<uint32_t>& frame) {
    // Row bytes rounded up to a multiple of four by integer division: width 13 gives (39 + 3) / 4
    // * 4 = 40, width 4 gives (12 + 3) / 4 * 4 = 12.
    const uint32_t stride = static_cast<uint32_t>(width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b = {'B', 'M'};
    // File size: 14 bytes of file header, 40 of info header and the padded rows. A 4 x 5 frame
    // gives 54 + 12 * 5 = 114.
    Put32(b, 54 + stride * static_cast<uint32_t>(height));
    Put16(b, 0);
    Put16(b, 0);
    // Offset of the first pixel byte, which follows both headers directly because a 24-bit image
    // has no colour table. The 40 after it is the size of the info header.
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    // A positive height means that the rows are stored bottom up, which is why the pixel loop
    // below starts at the last row.
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);
    Put16(b, 24);
    // Compression, image size, two resolutions and two colour counts. The image size may be zero
    // in an uncompressed BMP, and the comparison demands that the writer leaves it so.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = frame[static_cast<size_t>(y) * width + x];
            // Blue, green, red: the low byte of the pixel goes first and the high byte is dropped.
            b.insert(b.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16)});
        }
        // Pad bytes must be zero, since the files are compared byte for byte. A width of 13 adds
        // 40 - 39 = 1 of them.
        b.resize(b.size() + (stride - static_cast<uint32_t>(width) * 3), 0);
    }
    return b;
}

class ScreenshotTest : public ::testing::Test {
protected:
    // The sink is state of the whole program, so it is put in for each test and taken out again in
    // TearDown.
    void SetUp() override { tal::SetLogSink(CollectScreenshotLog); }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the global holds no pointer
        // to a renderer that is about to go.
        g_renderer = nullptr;
        tal::SetLogSink(nullptr);
        g_screenshotLog.clear();
    }

    // A fake device of that size whose back buffer holds frame (0x00RRGGBB).
    void Open(int width, int height, const std::vector<uint32_t>& pixels) {
        // The device must exist before the renderer, which is built on a plain pointer to it.
        device = std::make_unique<tal::test::FakeGpuDevice>(width, height);
        renderer = std::make_unique<CRenderer>(device.get(), nullptr);
        renderer->SetSize(width, height);
        frame = pixels;
        // Writes each pixel as four bytes, low byte first and with no gap between rows: 0xA5112233
        // is stored as 33 22 11 A5.
        for (size_t i = 0; i < frame.size(); ++i)
            for (int k = 0; k < 4; ++k) device->backBuffer[i * 4 + k] = static_cast<uint8_t>(frame[i] >> (8 * k));
        // Drops the calls made while setting up, so that a test sees only the locks and unlocks of
        // its own shots.
        device->log.clear();
    }
    // Every pixel a different colour, with a high byte that must not matter.
    void OpenPattern(int width, int height) {
        std::vector<uint32_t> pixels;
        // The three terms are not cut to a byte. At x = 20 the middle one is 260, or 0x104, whose
        // top bit lands in the red byte. That does no harm, because the back buffer and the
        // reference are built from the same value.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(0xA5000000 | static_cast<uint32_t>(x * 7 + y * 3) << 16 |
                                 static_cast<uint32_t>(x * 13) << 8 | static_cast<uint32_t>(y * 29 + x));
        Open(width, height, pixels);
        // Only the reference loses its high byte. The back buffer keeps 0xA5 there, so the tests
        // can compare plain 24-bit colours with what the shot made of it.
        for (uint32_t& p : frame) p &= 0xFFFFFF;
    }
    std::string Path(const std::string& name) const { return dir.Path() + "/" + name; }

    tal::test::TempDir dir;
    // Declared before the renderer, so at the end of a test the renderer is destroyed first, while
    // its device still exists.
    std::unique_ptr<tal::test::FakeGpuDevice> device;
    std::unique_ptr<CRenderer> renderer;
    std::vector<uint32_t> frame;  // 0x00RRGGBB, top row first
};

TEST_F(ScreenshotTest, BmpHoldsTheFrameBottomUpWithRowsPaddedToFourBytes) {
    // Row bytes 12 (no pad), 39 (pad 1), 4,098 (pad 2: the 1,366-wide screen), 6 (pad 2).
    const int widths[] = {4, 13, 1366, 2};
    for (int width : widths) {
        SCOPED_TRACE(width);
        // Five rows of differing content make a file with its rows in the wrong order fail the
        // comparison. The same path is used for every width, so each shot must replace the file of
        // the one before.
        OpenPattern(width, 5);
        const std::string path = Path("shot.bmp");
        ASSERT_TRUE(renderer->SaveScreenBmp(path.c_str(), nullptr));
        const std::vector<uint8_t> bytes = ReadFile(path);
        EXPECT_EQ(bytes, ExpectedBmp(width, 5, frame));

        // The image reader of the client takes it back as the frame.
        CBitmapRes bitmap;
        ASSERT_TRUE(bitmap.LoadBmp(bytes.data(), bytes.size(), false));
        ASSERT_EQ(bitmap.width, width);
        ASSERT_EQ(bitmap.height, 5);
        // Only the low 24 bits are compared; what the loader puts into the high byte is left open.
        for (size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(bitmap.pixels[i] & 0xFFFFFF, frame[i]) << i;
        // The frame is read once and let go.
        EXPECT_EQ(device->log, (std::vector<std::string>{"LockBackBuffer", "UnlockBackBuffer"}));
    }
}

TEST_F(ScreenshotTest, JpegDecodesToTheFrame) {
    // Flat 16 x 16 blocks (one colour each) survive the encoder nearly as
    // they are, but for their outer pixels, where the decoder blends the
    // colour of the next block; 1,366 columns give rows with two pad bytes.
    const int width = 1366, height = 32;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The first row of blocks has numbers 0 to 85 and the second 97 to 182, so no number
            // occurs twice. Multiplying by an odd number modulo 256 keeps numbers below 256
            // distinct, so the blocks all differ in colour. Block 1 gives red 37, green 91, blue
            // 53.
            const uint32_t block = static_cast<uint32_t>(x / 16 + (y / 16) * 97);
            pixels.push_back((block * 37 % 256) << 16 | (block * 91 % 256) << 8 | (block * 53 % 256));
        }
    Open(width, height, pixels);
    const std::string path = Path("shot.jpg");
    ASSERT_TRUE(renderer->SaveScreenJpeg(path.c_str(), nullptr));
    const std::vector<uint8_t> bytes = ReadFile(path);
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(tal::platform::DecodeJpeg(bytes.data(), bytes.size(), w, h, bgr));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    // The largest error of any channel is kept and checked once at the end, so a bad picture gives
    // one failure and not thousands.
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width - 6; ++x) {  // the last, partial block is not flat
            // Leaves out the outer ring of each block, where neighbouring colours blend, and
            // compares the 14 x 14 pixels inside it.
            if (x % 16 == 0 || x % 16 == 15 || y % 16 == 0 || y % 16 == 15) continue;
            const uint32_t p = frame[static_cast<size_t>(y) * width + x];
            // The decoder gives blue, green, red with the top row first and no row padding, so the
            // channel c of q matches bits 8 * c and up of the pixel.
            const uint8_t* q = &bgr[(static_cast<size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(q[c]) - int((p >> (8 * c)) & 0xFF)));
        }
    EXPECT_LE(worst, 6);
}

TEST_F(ScreenshotTest, StampCoversTheLowerRightCornerExceptWhereMagenta) {
    OpenPattern(8, 6);
    CBitmapRes stamp;
    stamp.width = 3;
    stamp.height = 2;
    // The alpha values 00, 80 and FF are mixed on purpose: a stamp pixel is copied whole or not at
    // all, never blended.
    stamp.pixels = {0xFF112233, 0xFFFF00FF, 0xFF445566,  // magenta (any alpha) shows the screen
                    0x00778899, 0x80AABBCC, 0xFFDDEEF0};
    const std::string path = Path("stamped.bmp");
    ASSERT_TRUE(renderer->SaveScreenBmp(path.c_str(), &stamp));
    std::vector<uint32_t> expected = frame;
    // The stamp starts at column 8 - 3 = 5 and row 6 - 2 = 4, which is index 37. Index 38 is
    // missing from this list because the stamp is magenta there and the screen pixel stays.
    expected[4 * 8 + 5] = 0x112233;
    expected[4 * 8 + 7] = 0x445566;
    expected[5 * 8 + 5] = 0x778899;
    expected[5 * 8 + 6] = 0xAABBCC;
    expected[5 * 8 + 7] = 0xDDEEF0;
    EXPECT_EQ(ReadFile(path), ExpectedBmp(8, 6, expected));
}

TEST_F(ScreenshotTest, StampLargerThanTheScreenCoversOnlyTheScreen) {
    OpenPattern(3, 2);
    CBitmapRes stamp;
    stamp.width = 5;
    stamp.height = 4;
    // Gives the 20 stamp pixels 20 different colours, so a wrong offset cannot pass unseen. The
    // pixel at index 12 would be 13 * 0x010203 = 0x0D1A27.
    for (uint32_t i = 0; i < 20; ++i) stamp.pixels.push_back(0xFF000000 | (i + 1) * 0x010203);
    // The stamp hangs over by 5 - 3 = 2 columns and 4 - 2 = 2 rows, so stamp pixel (2, 2) lies on
    // screen pixel (0, 0). Made magenta, it must let the frame show through there.
    stamp.pixels[2 * 5 + 2] = 0xFFFF00FF;
    const std::string path = Path("big.bmp");
    ASSERT_TRUE(renderer->SaveScreenBmp(path.c_str(), &stamp));
    // Screen (x, y) shows stamp (x + 2, y + 2).
    std::vector<uint32_t> expected;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) expected.push_back(stamp.pixels[(y + 2) * 5 + x + 2] & 0xFFFFFF);
    expected[0] = frame[0];
    EXPECT_EQ(ReadFile(path), ExpectedBmp(3, 2, expected));

    // A stamp whose pixels do not fill its size is left out.
    stamp.pixels.resize(19);
    // The shot itself still succeeds. It goes to the same path as the stamped one, so finding the
    // plain frame there also proves that the file was written anew.
    ASSERT_TRUE(renderer->SaveScreenBmp(path.c_str(), &stamp));
    EXPECT_EQ(ReadFile(path), ExpectedBmp(3, 2, frame));
}

TEST_F(ScreenshotTest, RectangleCaptureStartsAtItsTopRow) {
    // Each 16-pixel-wide band of a row has one colour, and rows differ.
    std::vector<uint32_t> pixels;
    // Red is six times the row number, at most 39 * 6 = 234, so it fits its byte and tells which
    // screen row a pixel came from. Green is 0x40 and blue 0x80 throughout.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) pixels.push_back(static_cast<uint32_t>(y * 6) << 16 | 0x4080);
    Open(40, 40, pixels);
    // The braces describe the locked buffer: bytes, width, height, a pitch of 40 * 4 = 160 and 32
    // bits a pixel. After them come left, top, width and height of the part to take.
    const std::vector<uint8_t> rows = tal::CaptureScreen({device->backBuffer.data(), 40, 40, 160, 32}, 10, 10, 10,
                                                         10, nullptr, CDisplayDevice::GetInstance());
    ASSERT_EQ(rows.size(), 32u * 10);  // 30 bytes padded to 32
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint8_t* p = &rows[static_cast<size_t>(y) * 32 + x * 3];
            // The captured rows run from the top down, unlike those in a BMP file: row 0 must be
            // screen row 10, with red 60.
            ASSERT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{0x80, 0x40, (y + 10) * 6})) << x << "," << y;
        }

    // Right and bottom are not part of the area, so this is 20 - 10 = 10 pixels each way, the same
    // part as above.
    const Rect area{10, 10, 20, 20};
    const std::string path = Path("area.jpg");
    ASSERT_TRUE(renderer->SaveScreenRectJpeg(path.c_str(), &area));
    const std::vector<uint8_t> bytes = ReadFile(path);
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(tal::platform::DecodeJpeg(bytes.data(), bytes.size(), w, h, bgr));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    // Index 2 is the red byte of the first pixel, expected at 10 * 6 = 60. The last row is screen
    // row 19 with 19 * 6 = 114, so a picture turned upside down would swap the two. The margin of
    // 8 allows for the losses of the encoder.
    EXPECT_NEAR(bgr[2], 60, 8);  // first row is screen row 10
    EXPECT_NEAR(bgr[(9 * 10) * 3 + 2], 114, 8);
}

TEST_F(ScreenshotTest, RectanglesNotInsideTheScreenAreRefused) {
    OpenPattern(40, 30);
    // Outside by one pixel on each side in turn (41 of 40 columns, 31 of 30 rows), then no width,
    // no height, and left and right swapped.
    const Rect bad[] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 41, 10}, {0, 0, 10, 31},
                        {10, 10, 10, 20}, {10, 10, 20, 10}, {20, 10, 10, 20}};
    for (const Rect& r : bad) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        const std::string path = Path("bad.jpg");
        g_screenshotLog.clear();
        EXPECT_FALSE(renderer->SaveScreenRectJpeg(path.c_str(), &r));
        EXPECT_FALSE(fs::exists(path));
        // Each refusal leaves exactly one log line and no file.
        EXPECT_EQ(g_screenshotLog.size(), 1u);
    }
    // A missing rectangle is refused too; it does not stand for the whole screen.
    EXPECT_FALSE(renderer->SaveScreenRectJpeg(Path("null.jpg").c_str(), nullptr));
    // Every refused lock was let go again.
    EXPECT_EQ(std::count(device->log.begin(), device->log.end(), "LockBackBuffer"),
              std::count(device->log.begin(), device->log.end(), "UnlockBackBuffer"));
}

TEST_F(ScreenshotTest, SixteenBitFramesAreWidenedThroughTheDisplayMasks) {
    CDisplayDevice display;  // a layout of its own, not the program's
    display.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    // Pure red, green and blue at full and low intensity, white.
    const uint16_t pixels[5] = {0xF800, 0x07E0, 0x001F, 0x0821, 0xFFFF};
    std::vector<uint8_t> bytes;
    // The buffer holds 16-bit pixels low byte first: 0xF800 is stored as 00 F8.
    for (uint16_t p : pixels) bytes.insert(bytes.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8)});
    bytes.resize(12, 0xEE);  // pitch of 12 bytes: 2 pad bytes are not pixels
    const std::vector<uint8_t> rows =
        tal::CaptureScreen({bytes.data(), 5, 1, 12, 16}, 0, 0, 5, 1, nullptr, display);
    // Five pixels make 15 bytes, and one zero pads the row to 16. An EE in the result would mean
    // that the source's pad bytes were read as pixels.
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 0, 0xF8, 0, 0xFC, 0, 0xF8, 0, 0, 8, 4, 8, 0xF8, 0xFC, 0xF8, 0}));
}

// A device whose back buffer cannot be locked, or reports a layout that
// does not fit its size.
class BadLockDevice : public tal::test::FakeGpuDevice {
public:
    BadLockDevice(uint32_t w, uint32_t h, bool lockWorks, uint32_t pitch, uint32_t bits)
        : FakeGpuDevice(w, h), lockWorks_(lockWorks), pitch_(pitch), bits_(bits) {}
    // A refused lock returns before the fake's own method is reached. Otherwise the fake is really
    // locked and only the reported pitch and bit count are replaced, so the caller owes an unlock.
    bool LockBackBuffer(tal::platform::gpu::BackBufferLock& out) override {
        if (!lockWorks_) return false;
        FakeGpuDevice::LockBackBuffer(out);
        out.pitch = pitch_;
        out.bitCount = bits_;
        return true;
    }

private:
    bool lockWorks_;
    uint32_t pitch_, bits_;
};

TEST_F(ScreenshotTest, UnreadableBackBuffersFailTheShot) {
    struct Case {
        const char* what;
        uint32_t width, height;
        bool lockWorks;
        uint32_t pitch, bits;
    };
    // Each layout is wrong in one respect. A pitch of 28 is below 8 * 4 = 32; 32 bytes would hold
    // a row of 24-bit pixels, so there the depth alone is refused; 80,000 is the right pitch for
    // 20,000 pixels, so there the size is.
    const Case cases[] = {
        {"lock refused", 8, 8, false, 32, 32},
        {"pitch shorter than a row", 8, 8, true, 28, 32},
        {"24 bits a pixel", 8, 8, true, 32, 24},
        {"no pixels", 0, 8, true, 0, 32},
        {"absurd size", 20000, 1, true, 80000, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BadLockDevice bad(c.width, c.height, c.lockWorks, c.pitch, c.bits);
        CRenderer r(&bad, nullptr);
        const std::string path = Path("never.bmp");
        g_screenshotLog.clear();
        EXPECT_FALSE(r.SaveScreenBmp(path.c_str(), nullptr));
        EXPECT_FALSE(r.SaveScreenJpeg(path.c_str(), nullptr));
        EXPECT_FALSE(fs::exists(path));
        // One line for the BMP and one for the JPEG.
        EXPECT_EQ(g_screenshotLog.size(), 2u);
        // A lock that was granted is given back even though its layout is refused, and a refused
        // one must not be unlocked.
        EXPECT_EQ(std::count(bad.log.begin(), bad.log.end(), "LockBackBuffer"),
                  std::count(bad.log.begin(), bad.log.end(), "UnlockBackBuffer"));
    }
}

TEST_F(ScreenshotTest, FilesThatCannotBeWrittenAreReportedNotSaved) {
    OpenPattern(8, 4);
    fs::create_directory(Path("taken.bmp"));  // a folder in the file's place
    // A folder that does not exist, a path occupied by a folder, and no path at all.
    const std::string cases[] = {Path("missing/shot.bmp"), Path("taken.bmp"), ""};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        g_screenshotLog.clear();
        EXPECT_FALSE(renderer->SaveScreenBmp(path.c_str(), nullptr));
        EXPECT_FALSE(renderer->SaveScreenJpeg(path.c_str(), nullptr));
        EXPECT_EQ(g_screenshotLog.size(), 2u);
    }
    EXPECT_FALSE(fs::exists(Path("missing")));
    // The folder in the way must survive, and it is the single entry that the count below allows.
    EXPECT_TRUE(fs::is_directory(Path("taken.bmp")));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(ScreenShotNames, SanitizeFileNameReplacesEveryPathCharacter) {
    struct Case {
        std::string in, out;
    };
    // Each of the nine characters becomes one underscore, so the length stays the same. Dots are
    // kept.
    const Case cases[] = {
        {"plain", "plain"},
        {"a\"b*c/d:e<f>g?h\\i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..\\..\\etc", ".._.._etc"},
        // Double-byte characters of code page 949 keep their bytes.
        {"\xC0\xCC\xB8\xA7/x", "\xC0\xCC\xB8\xA7_x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        tal::SanitizeFileName(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(ScreenShotNames, CountsUpPastFilesThatExist) {
    tal::test::TempDir dir;
    const std::string folder = dir.Path();
    int counter = 0;
    // No file is made between these two calls, so the second number comes from the counter alone.
    // The counter is left one past the number that was handed out.
    EXPECT_EQ(tal::NextScreenShotPath(folder, "", "Iris", counter), folder + "\\screenIris000.jpg");
    EXPECT_EQ(tal::NextScreenShotPath(folder, "", "Iris", counter), folder + "\\screenIris001.jpg");
    EXPECT_EQ(counter, 2);

    // A file left from an earlier run (any letter case) is skipped.
    dir.Write("SCREENiris002.jpg", "x");
    dir.Write("screenIris003.jpg", "x");
    // The prefix is part of the name that is looked up, so the files without it do not stand in
    // the way and 002 is given out.
    EXPECT_EQ(tal::NextScreenShotPath(folder, "pre", "Iris", counter), folder + "\\prescreenIris002.jpg");
    // The last call moved the counter on, so it is set back to meet the two files on disk: 002 and
    // 003 are passed over, 004 is handed out and the counter ends at 5.
    counter = 2;
    EXPECT_EQ(tal::NextScreenShotPath(folder, "", "Iris", counter), folder + "\\screenIris004.jpg");
    EXPECT_EQ(counter, 5);
    // Three digits are the least, not the most: 1000 is written in full and numbering goes on.
    counter = 1000;
    EXPECT_EQ(tal::NextScreenShotPath(folder, "", "", counter), folder + "\\screen1000.jpg");
}

TEST_F(ScreenshotTest, NamesFromGameTextStayInTheScreenShotFolder) {
    // A folder named in code page 949 ("스크린샷") made through the platform layer.
    const std::string korean = "\xBD\xBA\xC5\xA9\xB8\xB0\xBC\xA6";
    const std::string current = dir.Path() + "\\" + korean;
    ASSERT_TRUE(tal::platform::MakeDirectory(current));
    const std::string folder = tal::ScreenShotFolder(current);
    ASSERT_EQ(folder, current + "\\ScreenShot");
    // The same four characters in UTF-8, twelve bytes instead of eight. Finding the folder under
    // this name shows that the platform layer converted both the text and the backslashes.
    const fs::path diskFolder = fs::path(dir.Path()) / "\xEC\x8A\xA4\xED\x81\xAC\xEB\xA6\xB0\xEC\x83\xB7" / "ScreenShot";
    ASSERT_TRUE(fs::is_directory(diskFolder));
    EXPECT_EQ(tal::ScreenShotFolder(current), folder);  // found the second time

    OpenPattern(4, 2);
    // Pairs of the two text parts of the file name, with parent steps, absolute paths, a drive
    // letter and a separator behind a double-byte character.
    const std::string hostile[][2] = {
        {"..\\..\\", "..\\"},
        {"../../x/", "/etc/"},
        {"\xC0\xCC\\..\\", "C:\\x|y"},
    };
    int counter = 0;
    for (const auto& names : hostile) {
        const std::string path = tal::NextScreenShotPath(folder, names[0], names[1], counter);
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(renderer->SaveScreenJpeg(path.c_str(), nullptr)) << path;
    }
    // Three files, all directly in the folder; nothing anywhere else.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(entry.path().parent_path(), diskFolder) << entry.path();
        ++files;
    }
    // A file that got out of the temporary folder altogether would not be met by the walk above;
    // the count catches that.
    EXPECT_EQ(files, 3);
}

TEST(ScreenShotNames, FolderBlockedByAFileIsNotMade) {
    tal::test::TempDir dir;
    dir.Write("ScreenShot", "x");
    // An empty string is the sign of failure. It is given when a file occupies the name, and below
    // when the parent folder is absent, as missing parents are not made.
    EXPECT_EQ(tal::ScreenShotFolder(dir.Path()), "");
    EXPECT_EQ(tal::ScreenShotFolder(dir.Path() + "\\missing\\deeper"), "");
}

}  // namespace

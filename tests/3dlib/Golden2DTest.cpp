// The 2D pieces together on the real drawing device, headless, compared with
// golden PNGs: an animated sprite whose .spr and .act files are written at
// test time and loaded through the resource manager, three of its frames
// drawn from the sprite-sheet cache both as screen quads and blitted into a
// canvas; a canvas of Korean, Japanese and Latin text with code-page escapes
// and colour changes; and screenshots of a shown frame decoded again.
// Canvases reach the screen through their texture upload.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTextDC.h"
#include "3dlib/CTexture.h"
#include "3dlib/FontCache.h"
#include "3dlib/ModeDrawing.h"
#include "3dlib/Screenshot.h"
#include "ActWriter.h"
#include "SprWriter.h"
#include "platform/CodePage.h"
#include "platform/FontCatalog.h"
#include "platform/Jpeg.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "support/HeadlessFrame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using tal::test::RgbImage;
using namespace tal::tools;

constexpr int kFrameWidth = 256;
// Every canvas is shown at (kCanvasX, kCanvasY).
constexpr int kCanvasX = 8;
constexpr int kCanvasY = 8;
constexpr int kTextCanvasWidth = 240;
constexpr int kTextCanvasHeight = 96;
constexpr uint32_t kScreenBackground = 0xFF383038;

// The rectangle of an image as a new image.
RgbImage Crop(const RgbImage& image, int left, int top, int width, int height) {
    RgbImage out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.pixels.push_back(image.At(left + x, top + y));
    return out;
}

RgbImage MirroredLeftToRight(const RgbImage& image) {
    RgbImage out = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out.pixels[static_cast<size_t>(y * image.width + x)] = image.At(image.width - 1 - x, y);
    return out;
}

// ---- The sprite ---------------------------------------------------------------

// Palette indices of the figure; 0 is the transparent colour key.
enum : uint8_t { kClear = 0, kOutline, kSkin, kTunic, kBelt, kLegs, kSteel, kHair, kArrow, kArrowTip };

Palette FigurePalette() {
    Palette p{};
    const uint8_t colours[][3] = {{255, 0, 255},   {24, 24, 32},   {240, 200, 160}, {48, 96, 216}, {128, 72, 32},
                                  {96, 96, 112},   {216, 224, 232}, {96, 56, 24},   {224, 40, 40}, {255, 208, 64}};
    for (size_t i = 0; i < std::size(colours); ++i)
        for (int c = 0; c < 3; ++c) p[i * 4 + c] = colours[i][c];
    return p;
}

struct IndexPainter {
    SprIndexedImage image;
    IndexPainter(int width, int height) {
        image.width = static_cast<uint16_t>(width);
        image.height = static_cast<uint16_t>(height);
        image.indices.assign(static_cast<size_t>(width * height), kClear);
    }
    // [x0, x1) x [y0, y1)
    void Box(int x0, int y0, int x1, int y1, uint8_t index) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) image.indices[static_cast<size_t>(y * image.width + x)] = index;
    }
};

constexpr int kFigureWidth = 24;
constexpr int kFigureHeight = 32;

// A figure facing right, sword held forward or raised; transparent around it.
SprIndexedImage Figure(bool raised) {
    IndexPainter p(kFigureWidth, kFigureHeight);
    p.Box(8, 0, 16, 3, kHair);
    p.Box(8, 3, 16, 10, kSkin);
    p.Box(13, 5, 14, 7, kOutline);  // the eye, on the side it faces
    p.Box(6, 10, 18, 21, kTunic);
    p.Box(6, 17, 18, 19, kBelt);
    p.Box(7, 21, 11, 32, kLegs);
    p.Box(13, 21, 17, 32, kLegs);
    if (raised) {
        p.Box(18, 6, 20, 12, kSkin);
        p.Box(18, 0, 20, 6, kSteel);
    } else {
        p.Box(18, 12, 20, 14, kSkin);
        p.Box(20, 12, 24, 14, kSteel);
    }
    return p.image;
}

// An arrow pointing right with a bright tip.
SprIndexedImage Pointer() {
    IndexPainter p(12, 8);
    p.Box(0, 3, 7, 5, kArrow);
    for (int x = 7; x < 12; ++x) {
        const int half = 11 - x;  // 4 .. 0
        p.Box(x, std::max(0, 3 - half), x + 1, std::min(8, 5 + half), x == 11 ? kArrowTip : kArrow);
    }
    return p.image;
}

// An orange wisp with a dark rim and a pale core; transparent around it.
SprTrueColourImage Wisp() {
    SprTrueColourImage image;
    image.width = image.height = 12;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 5.5f, static_cast<float>(y) - 5.5f);
            image.argb.push_back(d > 6.0f ? 0x00000000 : d > 4.5f ? 0xFFB04010 : d > 2.0f ? 0xFFFFA020 : 0xFFFFF0B0);
        }
    return image;
}

// Images: indexed 0 figure, 1 figure with the sword raised, 2 pointer;
// true-colour 0 wisp.
SprFile HeroSprite() {
    SprFile file;
    file.version = 0x201;
    file.indexed = {Figure(false), Figure(true), Pointer()};
    file.trueColour = {Wisp()};
    file.palette = FigurePalette();
    return file;
}

// Clip positions are the images' centres relative to the anchor (the
// figure's feet); the reader turns them into top-left corners. The wisp is
// drawn see-through by its clip colour's alpha.
ActClipSpec Clip(int32_t index, int32_t x, int32_t y, uint32_t flags = 0, int32_t type = 0) {
    ActClipSpec clip;
    clip.spriteIndex = index;
    clip.x = x;
    clip.y = y;
    clip.flags = flags;
    clip.spriteType = type;
    if (type == CSprRes::kTrueColour) clip.colour[3] = 208;
    return clip;
}

// One action of four frames: sword forward; sword raised with the pointer
// twice as large; the first frame mirrored; the second mirrored. Each
// frame's attach point lies just beyond the sword's tip.
ActFile HeroAction() {
    ActFile file;
    file.version = 0x204;
    ActMotionSpec forward;
    forward.clips = {Clip(0, 20, -26, 0, CSprRes::kTrueColour), Clip(0, 0, -16), Clip(2, 0, -40)};
    forward.attachPoints = {{13, -19, 0}};
    ActMotionSpec raised;
    ActClipSpec bigPointer = Clip(2, 0, -48);
    bigPointer.scaleX = bigPointer.scaleY = 2.0f;
    raised.clips = {Clip(0, 20, -30, 0, CSprRes::kTrueColour), Clip(1, 0, -16), bigPointer};
    raised.attachPoints = {{7, -33, 0}};
    raised.eventId = 0;
    ActMotionSpec mirrored;
    mirrored.clips = {Clip(0, -20, -26, 1, CSprRes::kTrueColour), Clip(0, 0, -16, 1), Clip(2, 0, -40, 1)};
    mirrored.attachPoints = {{-13, -19, 0}};
    ActMotionSpec raisedMirrored;
    raisedMirrored.clips = {Clip(0, -20, -30, 1, CSprRes::kTrueColour), Clip(1, 0, -16, 1)};
    raisedMirrored.attachPoints = {{-7, -33, 0}};
    file.actions = {{forward, raised, mirrored, raisedMirrored}};
    file.events = {"atk"};
    file.delays = {3.0f};
    return file;
}

class Golden2DTest : public tal::test::HeadlessFrameTest {
protected:
    explicit Golden2DTest(int frameHeight) : HeadlessFrameTest(kFrameWidth, frameHeight) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        renderer->backgroundColour = kScreenBackground;
    }

    void TearDown() override {
        // Canvas tiles and sprite textures belong to the device: gone before it.
        canvas.reset();
        CResMgr::GetInstance().UnloadAll();
        SetTextLanguage({});
        HeadlessFrameTest::TearDown();
    }

    // Draws the canvas on a cleared screen with what queueOver queues on top
    // of it, and answers the back buffer before it is presented.
    RgbImage DrawCanvasFrame(const std::function<void()>& queueOver = {}) {
        renderer->ClearToBackgroundColour();
        canvas->Draw(kCanvasX, kCanvasY, static_cast<int>(canvas->width), static_cast<int>(canvas->height),
                     0xFFFFFFFF);
        if (queueOver) queueOver();
        if (!renderer->DrawScene()) {
            ADD_FAILURE() << display.device3D->LastError();
            return {};
        }
        RgbImage frame = ReadBack();
        EXPECT_EQ(display.device3D->LastError(), "");
        return frame;
    }

    tal::test::TempDir dir{true};
    std::unique_ptr<CDCBitmap> canvas;
};

// ---- An animated sprite ---------------------------------------------------------

constexpr int kPanelWidth = 80;
constexpr int kPanelHeight = 72;
constexpr int kAnchorX = 40;  // within a panel
constexpr int kAnchorY = 66;

class SpriteFramesTest : public Golden2DTest {
protected:
    SpriteFramesTest() : Golden2DTest(2 * kPanelHeight + 2 * kCanvasY) {}

    // Writes the sprite and its action and loads them through the resource
    // manager, as the game asks for an actor's sprite.
    void Load() {
        dir.Write("data/sprite/hero.spr", BuildSpr(HeroSprite()));
        dir.Write("data/sprite/hero.act", BuildAct(HeroAction()));
        CResMgr& resources = CResMgr::GetInstance();
        act = dynamic_cast<CActRes*>(resources.Get("hero.act"));
        ASSERT_NE(act, nullptr);
        // The action reader fetched its sister sprite to place the clips.
        ASSERT_NE(resources.FindCached(resources.FindSlot("spr"), "sprite\\hero.spr"), nullptr);
        sprite = dynamic_cast<CSprRes*>(resources.Get("hero.spr"));
        ASSERT_NE(sprite, nullptr);
    }

    // The first three frames of the action side by side, twice, over a
    // backdrop that is symmetric left to right: the top row as screen quads
    // from the sprite sheets, the bottom row blitted into the canvas from the
    // same sheets. Each frame's attach point is marked in green.
    RgbImage DrawFrames() {
        canvas.reset(CreateDCBitmap(3 * kPanelWidth, 2 * kPanelHeight));
        if (!canvas || !canvas->pixels) {
            ADD_FAILURE() << "no canvas";
            return {};
        }
        for (int y = 0; y < kPanelHeight; ++y) {
            const auto shade = static_cast<uint32_t>(y);
            const uint32_t colour = 0xFF000000 | (72 + shade) << 16 | (40 + shade / 2) << 8 | 24;  // 0xAABBGGRR
            for (int row : {0, 1}) {
                const tal::platform::gpu::Rect line{0, row * kPanelHeight + y, 3 * kPanelWidth,
                                                    row * kPanelHeight + y + 1};
                canvas->Fill(&line, colour);
            }
        }
        for (int frame = 0; frame < 3; ++frame) {
            const CActMotion* motion = act->GetMotion(0, frame);
            canvas->DrawMotionTextured(frame * kPanelWidth, kPanelHeight, kPanelWidth, kPanelHeight, sprite, motion,
                                       kAnchorX, kAnchorY, 1.0f, nullptr);
            for (const CActAttach& attach : motion->attachPoints)
                for (int row : {0, 1}) {
                    const int x = frame * kPanelWidth + kAnchorX + attach.x;
                    const int y = row * kPanelHeight + kAnchorY + attach.y;
                    const tal::platform::gpu::Rect mark{x - 1, y - 1, x + 1, y + 1};
                    canvas->Fill(&mark, 0xFF40FF40);
                }
        }
        return DrawCanvasFrame([this] {
            for (int frame = 0; frame < 3; ++frame)
                tal::DrawActSprite(kCanvasX + frame * kPanelWidth + kAnchorX, kCanvasY + kAnchorY, act, sprite, 0,
                                   frame, 1.0f, 0.0f, 0xFFFFFFFF, RP_BLEND | RP_NOZTEST);
        });
    }

    // One frame's panel of the shown frame (row 0: quads, row 1: canvas).
    static RgbImage Panel(const RgbImage& frame, int row, int index) {
        return Crop(frame, kCanvasX + index * kPanelWidth, kCanvasY + row * kPanelHeight, kPanelWidth, kPanelHeight);
    }

    CActRes* act = nullptr;
    CSprRes* sprite = nullptr;
};

TEST_F(SpriteFramesTest, FramesDrawAsTheActionSays) {
    Load();
    if (HasFatalFailure()) return;
    ASSERT_EQ(sprite->GetImageCount(CSprRes::kIndexed), 3);
    ASSERT_EQ(sprite->GetImageCount(CSprRes::kTrueColour), 1);
    ASSERT_NE(sprite->GetImage(CSprRes::kTrueColour, 0)->texture, nullptr);
    EXPECT_EQ(sprite->GetImage(CSprRes::kTrueColour, 0)->texture->format, kTexARGB4444);
    ASSERT_EQ(act->GetMotionCount(0), 4);
    EXPECT_EQ(act->GetDelay(0), 3.0f);
    EXPECT_EQ(act->GetEventName(act->GetMotion(0, 1)->eventId), "atk");
    // Centres became top-left corners: the figure stands on the anchor.
    const CActClip* body = act->GetMotion(0, 0)->GetClip(1);
    EXPECT_EQ(body->x, -kFigureWidth / 2);
    EXPECT_EQ(body->y, -kFigureHeight);
    EXPECT_EQ(act->GetMotion(0, 2)->GetClip(1)->flags & 1, 1u);
    EXPECT_EQ(act->GetMotion(0, 2)->attachCount, 1);

    const RgbImage frame = DrawFrames();
    ASSERT_EQ(frame.width, kFrameWidth);
    // Both paths placed the indexed images in the sheets, in the sprite's own palette.
    SprCell cell;
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(renderer->GetSprTexture(sprite->GetImage(CSprRes::kIndexed, i), sprite->palette, &cell), nullptr)
            << "image " << i;
    for (int row : {0, 1}) {
        SCOPED_TRACE(row == 0 ? "screen quads" : "canvas");
        EXPECT_FALSE(tal::test::ImagesMatch(Panel(frame, row, 1), Panel(frame, row, 0), 0, 200))
            << "the second frame is another pose";
    }
    // The third frame is the first one mirrored about the anchor, exactly on
    // both paths (the quads land one texel per pixel).
    EXPECT_TRUE(tal::test::ImagesMatch(MirroredLeftToRight(Panel(frame, 1, 0)), Panel(frame, 1, 2), 0, 0));
    EXPECT_TRUE(tal::test::ImagesMatch(MirroredLeftToRight(Panel(frame, 0, 0)), Panel(frame, 0, 2), 0, 0));
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "sprite_frames", 3, 16));
}

// A picture file decoded by the client's own readers.
RgbImage Decoded(const std::string& bytes, bool bmp) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    CBitmapRes picture;
    RgbImage image;
    if (!(bmp ? picture.LoadBmp(data, bytes.size(), false) : picture.LoadJpg(data, bytes.size()))) {
        ADD_FAILURE() << (bmp ? "the BMP" : "the JPEG") << " does not decode";
        return image;
    }
    image.width = picture.width;
    image.height = picture.height;
    for (uint32_t pixel : picture.pixels) image.pixels.push_back(pixel & 0xFFFFFF);
    return image;
}

TEST_F(SpriteFramesTest, ScreenshotsDecodeToTheShownFrame) {
    Load();
    if (HasFatalFailure()) return;
    const RgbImage shown = DrawFrames();
    ASSERT_EQ(shown.width, kFrameWidth);
    ASSERT_TRUE(renderer->SaveScreenBmp("shot.bmp", nullptr));
    ASSERT_TRUE(renderer->SaveScreenJpeg("shot.jpg", nullptr));
    EXPECT_EQ(renderer->Flip(false), 0);

    EXPECT_TRUE(tal::test::ImagesMatch(Decoded(dir.Read("shot.bmp"), true), shown, 0, 0));
    // The JPEG is what the encoder makes of the shown frame itself; its
    // compression blurs the sprites' sharp coloured edges, and little else.
    const RgbImage jpeg = Decoded(dir.Read("shot.jpg"), false);
    std::vector<uint8_t> bgr, reference;
    for (uint32_t pixel : shown.pixels)
        bgr.insert(bgr.end(), {static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel >> 16)});
    ASSERT_TRUE(tal::platform::EncodeJpeg(bgr.data(), shown.width, shown.height, shown.width * 3,
                                          tal::kScreenshotJpegQuality, reference));
    EXPECT_TRUE(tal::test::ImagesMatch(jpeg, Decoded(std::string(reference.begin(), reference.end()), false), 0, 0));
    EXPECT_TRUE(tal::test::ImagesMatch(jpeg, shown, 64, shown.pixels.size() / 50));
}

// ---- Text in three code pages ------------------------------------------------

// A UTF-8 text with code-page escapes in the bytes the text drawing takes:
// each piece in the code page of the charset in effect, which starts as given.
std::string Encoded(const std::string& utf8, int charset) {
    std::string out, piece;
    auto flush = [&] {
        out += tal::platform::FromUtf8(tal::platform::CharsetToCodePage(charset), piece);
        piece.clear();
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '|' && i + 2 < utf8.size() && IsHexDigit(utf8[i + 1]) && IsHexDigit(utf8[i + 2])) {
            flush();
            charset = EscapeCharset(utf8.data() + i);
            out.append(utf8, i, 3);
            i += 2;
        } else {
            piece += utf8[i];
        }
    }
    flush();
    return out;
}

int HexByte(const char* p) { return std::stoi(std::string(p, 2), nullptr, 16); }

// Draws a line whose '^RRGGBB' codes change the text colour; each piece
// starts where the measured pieces before it end.
void DrawColouredLine(CTextDC& dc, int x, int y, const std::string& text, uint32_t colour) {
    dc.SetTextColor(colour);
    const char* end = text.data() + text.size();
    const char* piece = text.data();
    auto draw = [&](const char* to) {
        const int length = static_cast<int>(to - piece);
        if (length <= 0) return;
        dc.TextOut(x, y, piece, length);
        tal::platform::TextSize size;
        dc.GetTextExtent(piece, length, &size);
        x += size.width;
    };
    for (const char* p = piece; p < end;) {
        if (!IsColourCode(p, end)) {
            ++p;
            continue;
        }
        draw(p);
        // GDI colours are 0x00BBGGRR.
        dc.SetTextColor(static_cast<uint32_t>(HexByte(p + 5) << 16 | HexByte(p + 3) << 8 | HexByte(p + 1)));
        p += 7;
        piece = p;
    }
    draw(end);
}

// An opaque 0x00RRGGBB colour as the screen shows it after the canvas's
// ARGB1555 tiles: five bits per channel, widened by repeating the top bits.
uint32_t ThroughTiles(uint32_t rgb) {
    auto channel = [](uint32_t c) {
        const uint32_t five = c >> 3;
        return five << 3 | five >> 2;
    };
    return channel(rgb >> 16 & 0xFF) << 16 | channel(rgb >> 8 & 0xFF) << 8 | channel(rgb & 0xFF);
}

class CanvasTextTest : public Golden2DTest {
protected:
    CanvasTextTest() : Golden2DTest(kTextCanvasHeight + 2 * kCanvasY) {}
};

TEST_F(CanvasTextTest, ThreeCodePagesWithColourChangesDrawAsTheGolden) {
    // The faces of the table stand for these installed families; another
    // family would draw other glyphs than the golden holds.
    const struct {
        int face, charset;
        const char* family;
    } faces[] = {{0, 129, "Noto Sans CJK KR"}, {2, 128, "Noto Sans CJK JP"}, {1, 0, "Liberation Sans"}};
    for (const auto& f : faces) {
        ASSERT_TRUE(tal::platform::HasFontFamily(f.family)) << f.family << " is not installed";
        tal::platform::Font* font = FontCache::Instance().GetFont(f.face, 16, f.charset, false, false);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Family(), f.family) << "face " << f.face;
    }

    TextLanguage language;
    language.multiLanguage = true;
    SetTextLanguage(language);
    constexpr uint32_t kPanel = 0x182430;  // 0x00RRGGBB
    canvas.reset(CreateDCBitmap(kTextCanvasWidth, kTextCanvasHeight));
    ASSERT_TRUE(canvas && canvas->pixels);
    // A panel with a border of the colour key, through which the screen shows.
    const tal::platform::gpu::Rect inner{3, 3, kTextCanvasWidth - 3, kTextCanvasHeight - 3};
    canvas->Fill(&inner, 0xFF000000 | (kPanel & 0xFF) << 16 | (kPanel & 0xFF00) | kPanel >> 16);
    {
        CTextDC dc(canvas.get());
        dc.SetFont(0, 16, false, false);
        DrawColouredLine(dc, 8, 6, Encoded("|81안녕하세요, ^FFD040용사^FFFFFF님!", 129), 0xFFFFFF);
        dc.SetFont(2, 16, false, false);
        DrawColouredLine(dc, 8, 28, Encoded("|80ようこそ、^60C0FF冒険者^FFFFFFさん。", 128), 0xFFFFFF);
        dc.SetFont(1, 16, false, false);
        DrawColouredLine(dc, 8, 50, Encoded("|00Ça va? ^FF7070Crème brûlée^FFFFFF à 5€", 0), 0xFFFFFF);
        // One piece switching code pages twice.
        dc.SetFont(0, 16, false, false);
        DrawColouredLine(dc, 8, 72, Encoded("^80FFC0|00Café · |81한국어 · |80日本語", 129), 0xFFFFFF);
    }

    const RgbImage frame = DrawCanvasFrame();
    ASSERT_EQ(frame.width, kFrameWidth);
    // Glyphs are not anti-aliased: the canvas shows its panel, the screen
    // through the border and the five text colours, and nothing between.
    const std::set<uint32_t> expected = {kScreenBackground & 0xFFFFFF, ThroughTiles(kPanel),
                                         ThroughTiles(0xFFFFFF),         ThroughTiles(0xFFD040),
                                         ThroughTiles(0x60C0FF),         ThroughTiles(0xFF7070),
                                         ThroughTiles(0x80FFC0)};
    std::set<uint32_t> shown;
    const RgbImage shownCanvas = Crop(frame, kCanvasX, kCanvasY, kTextCanvasWidth, kTextCanvasHeight);
    shown.insert(shownCanvas.pixels.begin(), shownCanvas.pixels.end());
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "canvas_text", 3, 16));
}

}  // namespace

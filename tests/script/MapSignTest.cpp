/*
 * Drives the map sign of CMapInfoMgr against a fake 800 x 600 device and a clock set by hand.
 * ShowMapSign builds the sign and stamps its start time; ProcessMapSign then queues its quads at
 * the alpha due for the elapsed time, or ends it, and TakeQuads reads and empties the renderer's
 * lists. The fixture works through process-wide state (g_renderer, the display device, the texture
 * and resource caches), so what SetUp installs TearDown has to undo. The last test checks the
 * alpha function alone, without the fixture.
 */
#include "3dlib/CDCBitmap.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/UserNotice.h"
#include "resource/CResMgr.h"
#include "script/CMapInfoMgr.h"
#include "script/TableMgrTestSupport.h"
#include "support/FakeGpuDevice.h"
#include "support/ImageWriters.h"
#include "support/ManualClock.h"

#include <png.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The folder name in code page 949, the form the sign's imagePath carries.
const std::string kUiFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA";
// The same name in UTF-8, the form WritePicture uses for the file on disk. The two must spell the
// same syllables, or the picture would not be found.
const std::string kUiOnDisk = "\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4";

class MapSignTest : public tal::test::TableMgrTest {
protected:
    // The order matters: the display takes the device before its caps are read, and the renderer
    // is built on that device. Of the maps, "vdm.rsw" gets everything a sign can have: the flag
    // that asks for one, two texts and a picture name.
    void SetUp() override {
        tal::SetChatLineHandler([](const std::string&, uint32_t) {});
        auto fake = std::make_unique<tal::test::FakeGpuDevice>(800, 600);
        // The raw pointer is taken before the move; from then on the display owns the device, and
        // the pointer holds only until Release.
        device = fake.get();
        ASSERT_EQ(display.Attach(std::move(fake)), 0);
        display.ReadCaps(false);
        renderer = std::make_unique<CRenderer>(device, nullptr);
        renderer->SetSize(800, 600);
        g_renderer = renderer.get();
        mgr.SetDisplayName("vdm.rsw", "Capital", true);
        mgr.SetSignName("vdm.rsw", "Welcome to", "Capital");
        mgr.SetBackgroundBmp("vdm.rsw", "castle");
    }
    void TearDown() override {
        // The manager goes first, so that a sign still showing at the end of a test does not
        // outlive the renderer, the textures or the display. The reference mgr dangles from here
        // on.
        mgrHolder.reset();
        g_renderer = nullptr;
        CTexMgr::GetInstance().UnloadAll();
        // A picture missing in this test's folder must not stand for the
        // next test's file of the same name.
        CResMgr::GetInstance().UnloadAll();
        display.Release();
        tal::SetChatLineHandler(nullptr);
    }

    // A plain picture of the sign images' folder, 100 x 150.
    void WritePicture(const std::string& name) {
        // Three bytes a pixel and no alpha channel, all mid grey. The sides 100 and 150 are what
        // the expected proportions and usedHeight are worked out from.
        tal::test::PngImage image;
        image.width = 100;
        image.height = 150;
        image.colorType = PNG_COLOR_TYPE_RGB;
        image.rows.assign(100 * 150 * 3, 0x80);
        dir_.Write("data/texture/" + kUiOnDisk + "/display_mapname/" + name + ".png", tal::test::WritePng(image));
    }

    // Every quad queued this frame; the lists are emptied.
    std::vector<RPQuad> TakeQuads() {
        // Quads are copied by value because clearing the lists would leave pointers behind. The
        // casts hold only as long as nothing but RPQuad is queued. Lists are read by rising
        // number, plain faces before keyed ones.
        std::vector<RPQuad> out;
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            for (const RPFace* rp : renderer->FaceList(list)) out.push_back(*static_cast<const RPQuad*>(rp));
            for (const KeyedRP& k : renderer->KeyedList(list)) out.push_back(*static_cast<const RPQuad*>(k.rp));
        }
        renderer->ClearRenderLists();
        return out;
    }

    // A start far from zero, so that a sign which ignored the clock would fail the startTime
    // checks.
    tal::test::ManualMillisecondClock clock{100000};
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    tal::test::FakeGpuDevice* device = nullptr;
    std::unique_ptr<CRenderer> renderer;
    std::unique_ptr<CMapInfoMgr> mgrHolder = std::make_unique<CMapInfoMgr>();
    // Bound to what mgrHolder points at, so it must be declared after it.
    CMapInfoMgr& mgr = *mgrHolder;
};

TEST_F(MapSignTest, TheSignShowsThenFadesAndEnds) {
    WritePicture("castle");
    mgr.ShowMapSign("vdm.rsw");
    const CMapInfoMgr::lcMapSign* sign = mgr.GetMapSign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->width, 800);
    EXPECT_EQ(sign->height, 120);
    EXPECT_EQ(sign->startTime, 100000u);
    EXPECT_EQ(sign->imagePath, kUiFolder + "\\display_mapname\\castle.png");
    ASSERT_NE(sign->canvas, nullptr);
    // White text turned opaque; the cleared background stays transparent.
    size_t opaque = 0;
    // Alpha is the top byte of a pixel. Any fully opaque pixel must come from the text, and pixel
    // 0, the corner, must still be background.
    for (uint32_t i = 0; i < sign->canvas->width * sign->canvas->height; ++i)
        if (sign->canvas->pixels[i] >> 24 == 0xFF) ++opaque;
    EXPECT_GT(opaque, 0u);
    EXPECT_EQ(sign->canvas->pixels[0] >> 24, 0u);

    struct Case {
        uint32_t elapsed;
        uint32_t alpha;  // 0: ended
    };
    // Full for 5000 ms, then one step less each millisecond: 5100 gives 255 - 100 = 155, and 5255
    // gives 0, which ends the sign. Times must rise and the ending case stay last, since an ended
    // sign does not come back.
    const Case cases[] = {{0, 255}, {5000, 255}, {5001, 254}, {5100, 155}, {5254, 1}, {5255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        clock.Set(100000 + c.elapsed);
        mgr.ProcessMapSign();
        std::vector<RPQuad> quads = TakeQuads();
        if (c.alpha == 0) {
            EXPECT_EQ(mgr.GetMapSign(), nullptr);
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_NE(mgr.GetMapSign(), nullptr);
        ASSERT_GE(quads.size(), 2u);  // the picture, then the text canvas
        // White with the alpha on top, the same for picture and text: 155 gives 0x9BFFFFFF.
        for (const RPQuad& q : quads)
            for (const TLVertex& v : q.quadVertices) EXPECT_EQ(v.diffuse, c.alpha << 24 | 0x00FFFFFFu);
        // The picture keeps its proportions at the sign's height: 80 x 120,
        // centred, 12% down the screen.
        const TLVertex* p = quads[0].quadVertices;
        // The name and the height of 150 show that the texture is the file WritePicture made.
        // Corners 0 and 3 are top left and bottom right: the width is 100 * 120 / 150 = 80, the
        // left edge (800 - 80) / 2 = 360, the top 0.12 * 600 = 72.
        ASSERT_NE(quads[0].texture, nullptr);
        EXPECT_EQ(std::string(quads[0].texture->name), sign->imagePath);
        EXPECT_EQ(quads[0].texture->usedHeight, 150u);
        EXPECT_FLOAT_EQ(p[0].x, 360.0f);
        EXPECT_FLOAT_EQ(p[0].y, 72.0f);
        EXPECT_FLOAT_EQ(p[3].x, 440.0f);
        EXPECT_FLOAT_EQ(p[3].y, 192.0f);
    }
    mgr.ProcessMapSign();  // nothing left to draw
    EXPECT_TRUE(TakeQuads().empty());
}

TEST_F(MapSignTest, AMapWithoutSignLeavesTheShownSignFading) {
    mgr.SetDisplayName("trn.rsw", "Port", false);
    mgr.ShowMapSign("vdm.rsw");
    const CMapInfoMgr::lcMapSign* shown = mgr.GetMapSign();
    ASSERT_NE(shown, nullptr);
    // 5100 ms after the start, so the shown sign is at alpha 155 if nothing restarted it.
    clock.Set(105100);
    // A map whose flag is off, a map never registered and an empty name: each must leave the very
    // same sign object in place.
    for (const char* map : {"trn.rsw", "unknown.rsw", ""}) {
        mgr.ShowMapSign(map);
        EXPECT_EQ(mgr.GetMapSign(), shown) << map;
    }
    mgr.ProcessMapSign();
    std::vector<RPQuad> quads = TakeQuads();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].quadVertices[0].diffuse, 155u << 24 | 0x00FFFFFFu);

    // A new sign replaces the old one at once and starts its own time.
    mgr.ShowMapSign("vdm.rsw");
    // The start time tells the new sign from the old; comparing pointers would not, as a new
    // object may land on the freed address.
    ASSERT_NE(mgr.GetMapSign(), nullptr);
    EXPECT_EQ(mgr.GetMapSign()->startTime, 105100u);
}

TEST_F(MapSignTest, AMissingPictureFallsBackAndTheTextStillShows) {
    mgr.SetDisplayName("hln.rsw", "", true);  // no image name, no sign texts
    mgr.ShowMapSign("hln.rsw");
    const CMapInfoMgr::lcMapSign* sign = mgr.GetMapSign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->imagePath, kUiFolder + "\\display_mapname\\noname.png");
    ASSERT_NE(sign->canvas, nullptr);
    EXPECT_EQ(sign->canvas->width, 800u);
    EXPECT_EQ(sign->canvas->height, 120u);
    mgr.ProcessMapSign();
    EXPECT_FALSE(TakeQuads().empty());
}

// The cache may drop every texture (a device reset) while a sign fades; the
// sign finds its picture again by name.
TEST_F(MapSignTest, TheSignOutlivesTheTextureCache) {
    WritePicture("castle");
    mgr.ShowMapSign("vdm.rsw");
    // Dropped between showing and drawing, so a texture pointer kept from ShowMapSign would dangle
    // here.
    CTexMgr::GetInstance().UnloadAll();
    mgr.ProcessMapSign();
    std::vector<RPQuad> quads = TakeQuads();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(std::string(quads[0].texture->name), mgr.GetMapSign()->imagePath);
    EXPECT_EQ(quads[0].texture->usedHeight, 150u);
}

TEST_F(MapSignTest, NoRendererNoSign) {
    // Both calls must cope with a null renderer: the first makes no sign, the second returns
    // without drawing.
    g_renderer = nullptr;
    mgr.ShowMapSign("vdm.rsw");
    EXPECT_EQ(mgr.GetMapSign(), nullptr);
    mgr.ProcessMapSign();
}

TEST(MapSignAlpha, FadesOverTheLast255Milliseconds) {
    // The largest elapsed time must give 0; an unsigned 255 - (elapsed - 5000) without a bound
    // would wrap to a huge alpha.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 255}, {5000, 255}, {5100, 155}, {5254, 1}, {5255, 0}, {0xFFFFFFFF, 0}};
    for (auto [elapsed, alpha] : cases) EXPECT_EQ(MapSignAlpha(elapsed), alpha) << elapsed;
}

}  // namespace

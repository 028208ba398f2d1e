// The sky box, its haze and the lens flare: the flare's defaults and
// placement, the faces the camera's yaw and pitch choose, the box's slow
// turn, and a frame drawn headless.
#include "3dlib/FakeDisplay.h"
#include "3dlib/TrigTables.h"
#include "resource/CResMgr.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFrame.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "world/SkyBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(LensFlare, DefaultColoursAndPlacementAlongTheSunLine) {
    LensFlare flare;
    flare.Reset();
    flare.SetDefaults();
    EXPECT_EQ(flare.colours[0], 0xFF0000FFu);
    EXPECT_EQ(flare.colours[1], 0xFF00FF00u);
    EXPECT_EQ(flare.colours[3], 0xFF990000u);  // 0.6 x 255
    EXPECT_EQ(flare.elements[11].texture, 4);
    EXPECT_FLOAT_EQ(flare.elements[11].axisPosition, -90.0f);

    // Looking along +x from (10, 0, 20): the sun hangs 1000 up over the eye.
    flare.Place({10, 0, 20}, {20, 0, 20});
    EXPECT_FLOAT_EQ(flare.sun.x, 10.0f);
    EXPECT_FLOAT_EQ(flare.sun.y, -1000.0f);
    EXPECT_FLOAT_EQ(flare.sun.z, 20.0f);
    const float k = std::sqrt(2.0f);
    const float sx = -10.0f / std::sqrt(100.0f + 1000000.0f), sy = -1000.0f / std::sqrt(100.0f + 1000000.0f);
    const LensFlare::Element& first = flare.elements[0];
    EXPECT_NEAR(first.position.x, 10.0f + 1.01f + 181.8f * sx, 1e-3f);
    EXPECT_NEAR(first.position.y, 181.8f * sy, 1e-3f);
    EXPECT_NEAR(first.position.z, 20.0f, 1e-4f);
    EXPECT_NEAR(first.computedSize, 0.45f * k, 1e-5f);
}

class SkyBoxTest : public FakeRendererTest {
protected:
    // Textures asked for here belong to the fake device, and the pictures
    // missing here would stay known as missing.
    void TearDown() override {
        CTexMgr::GetInstance().UnloadAll();
        CResMgr::GetInstance().UnloadAll();
        FakeRendererTest::TearDown();
    }
};

// The yaw relative to the box picks back or front and left or right; the
// top shows while the pitch is above -11.
TEST_F(SkyBoxTest, TheCameraAnglesChooseTheFaces) {
    const struct {
        float yaw, pitch;
        std::vector<std::string> faces;
    } cases[] = {
        {0.1f, -30.0f, {"back", "right"}},
        {89.0f, 0.0f, {"back", "right", "top"}},
        {120.1f, -12.0f, {"front", "right"}},
        {200.1f, -10.0f, {"front", "left", "top"}},
        {300.1f, -11.0f, {"back", "left"}},
    };
    for (const auto& c : cases) {
        SkyBox sky;  // turns to 0.1 in its first draw
        renderer->ClearRenderLists();
        sky.Render(Matrix{}, {0, 0, 0}, c.yaw, c.pitch, {0, 0, -1}, {0, 0, 0});
        std::vector<std::string> faces;
        for (int i = 0; i < sky.facesQueued; ++i) {
            std::string name = sky.faceTextures[static_cast<size_t>(i)];
            faces.push_back(name.substr(std::string("effect\\skybox_").size(), name.find('.') - 14));
        }
        EXPECT_EQ(faces, c.faces) << c.yaw << " " << c.pitch;
    }
}

TEST_F(SkyBoxTest, TheBoxTurnsATenthOfADegreeEachFrame) {
    SkyBox sky;
    for (int i = 0; i < 10; ++i) sky.Render(Matrix{}, {0, 0, 0}, 0, 0, {0, 0, -1}, {0, 0, 0});
    EXPECT_NEAR(sky.rotation, 1.0f, 1e-4f);
    sky.rotation = 359.95f;
    sky.Render(Matrix{}, {0, 0, 0}, 0, 0, {0, 0, -1}, {0, 0, 0});
    EXPECT_NEAR(sky.rotation, 0.05f, 1e-3f) << "reduced after the drawing";
}

// The haze band fades from clear at its top edge to white at its bottom.
TEST(SkyHaze, ClearAboveWhiteBelow) {
    RPQuad quad;
    const float p0[4] = {10, 20, 0.5f, 0.01f}, p1[4] = {300, 90, 0.4f, 0.02f};
    MakeHazeQuad(quad, p0, p1);
    EXPECT_EQ(quad.quadVertices[0].diffuse, 0x00FFFFFFu);
    EXPECT_EQ(quad.quadVertices[3].diffuse, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(quad.quadVertices[1].x, 300.0f);
    EXPECT_FLOAT_EQ(quad.quadVertices[1].y, 20.0f);
    EXPECT_FLOAT_EQ(quad.quadVertices[2].y, 90.0f);
    EXPECT_FLOAT_EQ(quad.quadVertices[3].rhw, 0.01f) << "all at the first point's depth";
    EXPECT_EQ(quad.srcBlend, 5);
    EXPECT_EQ(quad.destBlend, 6);
}

class SkyBoxFrameTest : public tal::test::HeadlessFrameTest {
protected:
    SkyBoxFrameTest() : HeadlessFrameTest(320, 240) {}
    void TearDown() override {
        CTexMgr::GetInstance().UnloadAll();
        CResMgr::GetInstance().UnloadAll();
        HeadlessFrameTest::TearDown();
    }
};

// Faces in five plain colours with a lighter frame, so that the edges of
// the box read in the picture.
std::vector<uint8_t> FaceImage(uint32_t colour) {
    std::vector<uint32_t> pixels(32 * 32, colour);
    for (int i = 0; i < 32; ++i)
        pixels[static_cast<size_t>(i)] = pixels[static_cast<size_t>(31 * 32 + i)] =
            pixels[static_cast<size_t>(i * 32)] = pixels[static_cast<size_t>(i * 32 + 31)] = 0xFF909090u;
    return tal::test::WriteBmp24(32, 32, pixels);
}

TEST_F(SkyBoxFrameTest, TheBoxAndItsHazeDrawAsTheGolden) {
    tal::test::TempDir dir(true);
    const std::pair<const char*, uint32_t> faces[] = {{"back", 0xFF183050u},  {"front", 0xFF183020u},
                                                      {"left", 0xFF302040u},  {"right", 0xFF104050u},
                                                      {"top", 0xFF284060u}};
    for (const auto& [name, colour] : faces)
        dir.Write(std::string("data/texture/effect/skybox_") + name + ".bmp", FaceImage(colour));
    InitTrigTables();

    // Standing at the box's centre, looking along +z and up to where the top
    // meets the back.
    Matrix view;
    const Vector3 eye{0, 0, 0}, target{-150, -110, 400};
    view.LookAt(eye, target, {0, 1, 0});
    SkyBox sky;
    sky.rotation = -0.1f;
    renderer->backgroundColour = 0xFF000000;
    renderer->ClearToBackgroundColour();
    ++renderer->framesTotal;
    sky.Render(view, eye, 30.0f, 5.0f, eye, target);
    ASSERT_TRUE(renderer->DrawScene());
    const tal::test::RgbImage frame = ReadBack();
    EXPECT_EQ(renderer->Flip(false), 0);
    EXPECT_EQ(display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "sky_box_frame", 3, 24));
}

}  // namespace

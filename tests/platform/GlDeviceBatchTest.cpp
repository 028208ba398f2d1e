// Consecutive screen draws in one whole state are drawn as one draw: the
// picture is the same, byte for byte, and only changes that reach the
// picture split the draws.
#include "support/GlTestDevice.h"

#include <cstring>
#include <functional>
#include <vector>

namespace tal::test {
namespace {

using namespace platform::gpu;

// Copies the back buffer row by row, since its pitch need not equal the width in bytes. Locking
// also makes the device draw what it still holds, which the test below uses to keep draws apart.
// On a failed lock it records a failure and returns no pixels.
std::vector<uint32_t> Frame(Device& device) {
    BackBufferLock lock;
    if (!device.LockBackBuffer(lock)) {
        ADD_FAILURE() << device.LastError();
        return {};
    }
    std::vector<uint32_t> pixels(device.Width() * device.Height());
    for (uint32_t y = 0; y < device.Height(); ++y)
        std::memcpy(&pixels[y * device.Width()], lock.pixels + y * lock.pitch, device.Width() * 4);
    device.UnlockBackBuffer();
    return pixels;
}

// Frames of different size count as wholly different, so a failed read of one frame cannot pass as
// equal. Two empty frames would compare equal, but Frame has then already reported the failure.
size_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = a.size() == b.size() ? 0 : a.size() + b.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count;
}

TEST_F(GlDeviceTest, CallsInOneStateDrawAsOneAndLookAsDrawnApart) {
    // Overlapping translucent primitives with depth and a filtered texture:
    // a wrong order, winding or vertex would show.
    std::vector<uint32_t> texels(16);
    // The factor keeps the channels from carrying into each other: texel 15 is 225, 150 and 75.
    // The sixteen texels all differ, so a wrong texture coordinate shows.
    for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000 | (i * 0x0F0A05u);
    auto texture = MakeTexture(4, 4, TexFormat::ARGB8888, texels);
    device->SetTexture(0, texture.get());
    device->SetRenderState(RS::AlphaBlendEnable, 1);
    device->SetRenderState(RS::CullMode, CULL_CCW);  // drops strips' triangles if their winding turned
    device->SetRenderState(RS::ZFunc, CMP_LESSEQUAL);

    using V = ScreenVertex;
    // Six strip vertices make four triangles, and every second one is wound the other way and
    // turned back by the strip rule. Joining the strip to other draws must keep that turn, or
    // culling drops half of it. Coordinates up to 2 bring the address mode into play.
    const std::vector<V> strip = {
        {3, 2, 0.2f, 1.0f, 0xC0FF4020, 0, 0, 0},     {40, 5, 0.4f, 0.5f, 0x8020FF40, 0, 1, 0},
        {1, 30, 0.6f, 0.8f, 0xFF4020FF, 0, 0, 1},    {37, 36, 0.3f, 0.3f, 0x60FFFFFF, 0, 1, 1},
        {10, 60, 0.5f, 0.6f, 0xA0808080, 0, 0.3f, 2}, {50, 58, 0.1f, 0.9f, 0x90FF0000, 0, 2, 2}};
    const std::vector<V> list = {
        {20, 10, 0.25f, 1, 0x7000FF00, 0, 0.1f, 0.2f}, {60, 20, 0.25f, 1, 0x7000FF00, 0, 1, 0},
        {30, 50, 0.25f, 1, 0x70FF00FF, 0, 0.5f, 1},    {5, 40, 0.7f, 1, 0xB00000FF, 0, 0, 0},
        {25, 63, 0.1f, 1, 0xB000FFFF, 0, 1, 1},        {62, 45, 0.7f, 1, 0xB0FFFF00, 0, 0, 1}};
    const std::vector<V> shared = {{33, 3, 0.5f, 1, 0x80FFFFFF, 0, 0, 0}, {63, 3, 0.5f, 1, 0x80FF8000, 0, 1, 0},
                                   {33, 33, 0.5f, 1, 0x800080FF, 0, 0, 1}, {63, 33, 0.5f, 1, 0x8000FF80, 0, 1, 1}};
    const uint16_t sharedList[6] = {0, 1, 2, 2, 1, 3};
    // The strip starts at the top right so that its first triangle, 1 3 0, is clockwise like those
    // of the list; a counter-clockwise start would be culled.
    const uint16_t sharedStrip[4] = {1, 3, 0, 2};
    // Makes the same five calls both times, with a hook between them. The last call starts two
    // vertices into the strip, an even step, so its triangles keep the winding they had in the
    // whole strip.
    auto draw = [&](const std::function<void()>& between) {
        EXPECT_TRUE(device->DrawPrimitive(PT_TRIANGLESTRIP, kFvfScreen, strip.data(), 6));
        between();
        EXPECT_TRUE(device->DrawPrimitive(PT_TRIANGLELIST, kFvfScreen, list.data(), 6));
        between();
        EXPECT_TRUE(device->DrawIndexedPrimitive(PT_TRIANGLELIST, kFvfScreen, shared.data(), 4, sharedList, 6));
        between();
        EXPECT_TRUE(device->DrawIndexedPrimitive(PT_TRIANGLESTRIP, kFvfScreen, shared.data(), 4, sharedStrip, 4));
        between();
        EXPECT_TRUE(device->DrawPrimitive(PT_TRIANGLESTRIP, kFvfScreen, strip.data() + 2, 4));
    };

    device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF203040, 1.0f);
    // Counters run on over the device's life, so differences are compared. A call is what the test
    // asks for; a draw is what the device makes of it.
    const DrawCounters before = device->Counters();
    draw([] {});
    device->EndScene();
    const DrawCounters after = device->Counters();
    EXPECT_EQ(after.calls - before.calls, 5u);
    EXPECT_EQ(after.draws - before.draws, 1u);
    const std::vector<uint32_t> together = Frame(*device);

    device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF203040, 1.0f);
    const DrawCounters apartBefore = device->Counters();
    draw([&] { Frame(*device); });  // reading the frame draws what was given so far
    const std::vector<uint32_t> apart = Frame(*device);
    EXPECT_EQ(device->Counters().draws - apartBefore.draws, 5u);
    // Splitting the draws must not count as changing state: the total is still the one noted after
    // the joined draws, although five frames were read and the target was cleared.
    EXPECT_EQ(device->Counters().stateChanges, after.stateChanges);

    EXPECT_EQ(DifferingPixels(together, apart), 0u);
    // Two blank frames would also be equal, so one pixel is checked against the clear colour,
    // without its top byte.
    EXPECT_NE(together[10 * kSize + 10], 0x203040u);  // something was drawn
}

TEST_F(GlDeviceTest, OnlyChangesThatReachThePictureSplitDraws) {
    auto red = MakeTexture(1, 1, TexFormat::ARGB8888, {0xFFFF0000});
    auto blue = MakeTexture(1, 1, TexFormat::ARGB8888, {0xFF0000FF});
    // Scales by 2 and moves by 1, 2, 3, so it differs from an identity matrix in every axis.
    const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    struct Row {
        const char* name;
        std::function<void()> change;
        uint64_t draws, stateChanges;
        uint32_t second;  // the second quad's colour
    };
    // The changes capture the textures by reference. That matters for red, which is made anew for
    // each row: the row that locks it must reach the current texture.
    const Row rows[] = {
        {"nothing", [] {}, 1, 0, 0xFF0000},
        {"a value set again", [&] { device->SetRenderState(RS::SrcBlend, BLEND_SRCALPHA); }, 1, 0, 0xFF0000},
        {"ambient light, unlit screen vertices", [&] { device->SetRenderState(RS::Ambient, 0xFF808080); }, 1, 0,
         0xFF0000},
        {"transforms, screen vertices", [&] { device->SetTransform(TS_WORLD, world); }, 1, 0, 0xFF0000},
        {"blend factors with blending off", [&] { device->SetRenderState(RS::DestBlend, BLEND_ONE); }, 1, 0,
         0xFF0000},
        {"alpha reference with the test off", [&] { device->SetRenderState(RS::AlphaRef, 3); }, 1, 0, 0xFF0000},
        {"vertex fog range, screen vertices", [&] { device->SetRenderState(RS::FogEnd, FloatBits(9.0f)); }, 1, 0,
         0xFF0000},
        {"texture of a disabled stage", [&] { device->SetTexture(1, blue.get()); }, 1, 0, 0xFF0000},
        {"address mode of a stage without texture", [&] { device->SetTextureStageState(1, TSS::Address, 2); }, 1,
         0, 0xFF0000},
        {"another texture", [&] { device->SetTexture(0, blue.get()); }, 2, 1, 0x0000FF},
        {"the stage operation",
         [&] { SetStage(0, TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE); }, 2, 1,
         0xFFFFFF},
        {"address mode of the textured stage", [&] { device->SetTextureStageState(0, TSS::Address, 2); }, 2, 1,
         0xFF0000},
        {"blending on", [&] { device->SetRenderState(RS::AlphaBlendEnable, 1); }, 2, 1, 0xFF0000},
        {"depth test off", [&] { device->SetRenderState(RS::ZEnable, 0); }, 2, 1, 0xFF0000},
        {"the same texture's texels", [&] {
             // New texels are no change of state, yet they split the draws: the first quad must be
             // drawn with the red texel before the blue one replaces it. Bytes run blue, green,
             // red, and the untouched fourth keeps alpha at 255.
             uint32_t pitch = 0;
             uint8_t* p = red->Lock(nullptr, pitch);
             p[0] = 0xFF, p[1] = 0, p[2] = 0;  // 0xFF0000FF: blue
             red->Unlock();
         },
         2, 0, 0x0000FF},
        {"the frame read", [&] { Pixel(0, 0); }, 2, 0, 0xFF0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f);
        // A row may have overwritten the texel or changed any state below, so the texture and the
        // states are set again before each row.
        red = MakeTexture(1, 1, TexFormat::ARGB8888, {0xFFFF0000});
        SetStage(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
        device->SetTextureStageState(1, TSS::ColorOp, TOP_DISABLE);
        device->SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);
        device->SetTextureStageState(1, TSS::Address, TADDRESS_BORDER);
        device->SetTexture(0, red.get());
        device->SetTexture(1, nullptr);
        for (auto [state, value] : {std::pair{RS::AlphaBlendEnable, 0u}, {RS::ZEnable, 1u}, {RS::DestBlend, 6u},
                                    {RS::AlphaRef, 240u}, {RS::Ambient, 0u}, {RS::FogEnd, FloatBits(1.0f)}})
            device->SetRenderState(state, value);
        ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, 0xFFFFFFFF));  // the state of the first quad drawn before
        // Reading a pixel draws the first quad now, so neither that draw nor its state changes
        // fall into the counts taken next.
        Pixel(0, 0);

        const DrawCounters before = device->Counters();
        ASSERT_TRUE(DrawQuad({0, 0, 4, 4}, 0xFFFFFFFF));
        row.change();
        // The second quad lies apart from the first, so each can be read alone: the first must
        // show the state before the change, the second the state after it.
        ASSERT_TRUE(DrawQuad({8, 0, 12, 4}, 0xFFFFFFFF));
        device->EndScene();
        const DrawCounters after = device->Counters();
        EXPECT_EQ(after.calls - before.calls, 2u);
        EXPECT_EQ(after.draws - before.draws, row.draws);
        EXPECT_EQ(after.stateChanges - before.stateChanges, row.stateChanges);
        EXPECT_EQ(Pixel(1, 1), 0xFF0000u);  // drawn as it was when it was given
        EXPECT_EQ(Pixel(9, 1), row.second);
    }
}

}  // namespace
}  // namespace tal::test

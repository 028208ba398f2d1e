/*
 * Checks the message boxes a mode puts up and the icon it draws for the shortcut key mode. The box
 * tests swap in a handler that records what it is given, so no real box appears, and they take it
 * out again afterwards. The icon test reads the quads left in the fake renderer's list. Handler,
 * display device and game state are all shared, so each test puts back what it changed there.
 */
#include "3dlib/CDisplayDevice.h"
#include "3dlib/FakeDisplay.h"
#include "app/CMode.h"
#include "gamestate/CGameState.h"
#include "platform/MessageBox.h"
#include "support/FakeGpuDevice.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CharsetToCodePage, ForwardsToThePlatformTable) {
    EXPECT_EQ(CharsetToCodePage(129), 949);
    EXPECT_EQ(CharsetToCodePage(255), 1252);
}

// The handler captures nothing, so it passes what it saw to the test through these.
std::string g_caption, g_text;
// Starts at -1 because 0 is the expected type: a handler that never ran would otherwise pass.
int g_type = -1;

TEST(CMode, ErrorMsgShowsAnErrorBoxInUtf8) {
    tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int type) {
        g_caption = caption;
        g_text = text;
        g_type = type;
        return 1;
    });
    // Must be set before the box goes up. In code page 949 the bytes B0 A1 are one Hangul
    // syllable, which is EA B0 80 in UTF-8.
    SetServiceCodePage(949);
    EXPECT_EQ(CMode::ErrorMsg("\xB0\xA1 fail", 0), 1);
    tal::platform::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(g_caption, "Error");
    EXPECT_EQ(g_text, "\xEA\xB0\x80 fail");
    EXPECT_EQ(g_type, 0);
}

// What the window showed when each box came up: the device's calls so far.
std::vector<std::vector<std::string>> g_logAtBox;
// The display owns the device once it is attached, so this pointer is good only until Release.
tal::test::FakeGpuDevice* g_gpu = nullptr;

// A box stands over the window: one box after another must each find the
// frame there, not the pixels an earlier box left behind.
TEST(CMode, EveryBoxComesUpOverAFreshlyShownFrame) {
    auto device = std::make_unique<tal::test::FakeGpuDevice>(64, 48);
    g_gpu = device.get();
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    ASSERT_EQ(display.Attach(std::move(device)), 0);
    g_logAtBox.clear();
    tal::platform::SetMessageBoxHandler([](const std::string&, const std::string&, int) {
        // Copying the log and then clearing it gives each box only the calls made since the one
        // before. A box without its own present would record an empty log.
        g_logAtBox.push_back(g_gpu->log);
        g_gpu->log.clear();
        return 1;
    });
    // Drops whatever attaching the device logged, so the first box is judged like the others.
    g_gpu->log.clear();
    CMode::ErrorMsg("first", 0);
    CMode::ErrorMsg("second", 0);
    CMode::NoticeBox("GetSomething", "third", 0);
    // A loading thread has no window to draw on: its box goes up as it is.
    std::thread([] { CMode::ErrorMsg("from a worker", 0); }).join();
    tal::platform::SetMessageBoxHandler(nullptr);
    display.Release();
    const std::vector<std::string> shown{"Present 0"};
    ASSERT_EQ(g_logAtBox.size(), 4u);
    EXPECT_EQ(g_logAtBox[0], shown);
    EXPECT_EQ(g_logAtBox[1], shown);
    EXPECT_EQ(g_logAtBox[2], shown);
    EXPECT_TRUE(g_logAtBox[3].empty());
}

class ShortcutModeIconTest : public FakeRendererTest {};

TEST_F(ShortcutModeIconTest, DrawnWhileTheKeyShortcutModeIsOnAndNotPaused) {
    ShortcutKeyMode& mode = GetGameState().m_shortcutKeyMode;
    const struct {
        int on, suspended;
        size_t quads;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}};
    // The icon needs the mode on and not suspended. That case comes last so that its quad is still
    // in the list for the checks below.
    for (const auto& c : cases) {
        renderer->ClearRenderLists();
        mode.on = c.on;
        mode.suspended = c.suspended;
        CMode::DrawShortcutModeIcon();
        EXPECT_EQ(renderer->KeyedList(5).size(), c.quads) << c.on << c.suspended;
    }
    // The game state is shared, so it is reset here. The quad is already queued and is not
    // affected.
    mode = {};
    ASSERT_EQ(renderer->KeyedList(5).size(), 1u);
    // Corner 0 is the top left and corner 3 the bottom right, which makes the icon 23 pixels
    // square.
    const auto* quad = static_cast<const RPQuad*>(renderer->KeyedList(5)[0].rp);
    // Bottom-left on an 800 x 600 screen: (113, 576) to (136, 599).
    EXPECT_FLOAT_EQ(quad->quadVertices[0].x, 113.0f);
    EXPECT_FLOAT_EQ(quad->quadVertices[0].y, 576.0f);
    EXPECT_FLOAT_EQ(quad->quadVertices[3].x, 136.0f);
    EXPECT_FLOAT_EQ(quad->quadVertices[3].y, 599.0f);
    EXPECT_EQ(quad->quadVertices[0].diffuse, 0xEEFFFFFFu);
    EXPECT_FLOAT_EQ(quad->quadVertices[0].rhw, 0.0999f);
    EXPECT_NE(quad->texture, nullptr);
}

}  // namespace

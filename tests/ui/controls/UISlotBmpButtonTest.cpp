// The character slot: what it tells its window, its two bitmap layouts, the
// selection animation, the job icon and the marks of the character record.
#include "ui/controls/UISlotBmpButton.h"

#include "3dlib/CDCBitmap.h"
#include "ControlTestSupport.h"
#include "resource/CResMgr.h"
#include "resource/CTime32.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using tal::test::RecordingParent;
using Sent = RecordingParent::Sent;

// Swaps red and blue and drops the alpha, giving GDI order: a canvas pixel 0xFF203040 comes back
// as 0x403020. Colours expected below are in that order, while the pictures are written as ARGB.
uint32_t CanvasRgb(const UIWindow& w, int x, int y) {
    const uint32_t p = w.canvas->pixels[y * w.canvas->width + x];
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

int CountColour(const UIWindow& w, uint32_t colour) {
    int n = 0;
    // Marks such as the time are looked for by colour anywhere in the window, so the tests don't
    // depend on their exact place.
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) n += CanvasRgb(w, x, y) == colour;
    return n;
}

// Builds a character record with just the fields the slot reads here, low byte first: the job in
// bytes 64 and 65, the time in 138..141 and the first counter in 146..149. The rest stays 0. Job 7
// gives 7 and 0.
std::array<uint8_t, 155> Record(int16_t job, int32_t time, int32_t firstCounter) {
    std::array<uint8_t, 155> r{};
    r[64] = static_cast<uint8_t>(job), r[65] = static_cast<uint8_t>(job >> 8);
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned makes the shift plain for negative values too.
        r[138 + i] = static_cast<uint8_t>(static_cast<uint32_t>(time) >> (8 * i));
        r[146 + i] = static_cast<uint8_t>(static_cast<uint32_t>(firstCounter) >> (8 * i));
    }
    return r;
}

class UISlotBmpButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        // Both caches outlive a test, so they are emptied before the pictures are written;
        // otherwise a picture found, or found missing, earlier could be used again.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        const auto flat = [](int w, int h, uint32_t argb) {
            return tal::test::WriteBmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb));
        };
        for (const char* look : {"normal", "over", "press"}) {
            // Layout 0 uses the img_slot2 pictures and layout 1 the img_slot ones, with different
            // sizes and colours so that a mix-up shows.
            dir.Write(ui + "select_character_ver3/img_slot2_" + look + ".bmp", flat(160, 90, 0xFF203040));
            dir.Write(ui + "select_character_ver3/img_slot_" + look + ".bmp", flat(150, 80, 0xFF402020));
        }
        dir.Write(ui + "select_character_ver3/img_slot2_select.bmp", flat(4, 4, 0xFF00C000));
        dir.Write(ui + "renewalparty/icon_jobs_0.bmp", flat(16, 16, 0xFF101010));
        // The size differs from the icon for job 0, so the icon's width tells which picture was
        // loaded.
        dir.Write(ui + "renewalparty/icon_jobs_7.bmp", flat(20, 18, 0xFF707070));
        dir.Write(ui + "Add_Ons.bmp", flat(6, 6, 0xFFC0C000));
        parent.Create(300, 200);
        button = new UISlotBmpButton(0);
        // This id comes back in the messages to the parent as the 141 in {6, 141, ...}.
        button->windowId = 141;
        button->SendMsg(nullptr, UISlotBmpButton::kMsgLayout, 0);
        button->Create(160, 90);
        parent.AddChild(button);
    }
    void TearDown() override {
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        UIWindowMgr::ResetInstance();
    }

    tal::test::TempDir dir{true};
    RecordingParent parent;
    UISlotBmpButton* button = nullptr;
};

TEST_F(UISlotBmpButtonTest, PressesReportTheSlotToTheWindow) {
    const struct {
        const char* what;
        std::function<void(UISlotBmpButton&)> act;
        std::vector<Sent> sent;
    } cases[] = {
        {"left press", [](UISlotBmpButton& b) { b.OnLBtnDown(5, 5); }, {{13, 0, 0}, {6, 141, 0}}},
        {"double click", [](UISlotBmpButton& b) { b.OnLBtnDblClk(5, 5); }, {{13, 0, 0}, {6, 141, 0}, {6, 169, 0}}},
        {"right press", [](UISlotBmpButton& b) { b.OnRBtnDown(5, 5); }, {{6, 141, 211}}},
        {"press and release inside",
         [](UISlotBmpButton& b) {
             b.OnLBtnDown(5, 5);
             b.OnLBtnUp(5, 5);
         },
         {{13, 0, 0}, {6, 141, 0}, {6, 141, 0}}},
    };
    for (const auto& c : cases) {
        // Starts every case with an empty record, since the parent is shared by them all.
        parent.sent.clear();
        c.act(*button);
        // Some cases press without releasing, so any capture left behind is given up before the
        // next one.
        UIWindowMgr::GetInstance().ReleaseCapture();
        EXPECT_EQ(parent.sent, c.sent) << c.what;
    }
}

TEST_F(UISlotBmpButtonTest, LayoutsSelectionAndAnimation) {
    const std::string folder = std::string(TAL_UI_FOLDER) + "select_character_ver3\\";
    EXPECT_EQ(button->bitmapNames[0], folder + "img_slot2_normal.bmp");
    EXPECT_EQ(button->bitmapNames[2], folder + "img_slot2_press.bmp");
    button->SendMsg(nullptr, UISlotBmpButton::kMsgLayout, 1);
    EXPECT_EQ(button->layout, 1);
    EXPECT_EQ(button->bitmapNames[1], folder + "img_slot_over.bmp");
    button->SendMsg(nullptr, UISlotBmpButton::kMsgLayout, 0);

    button->OnDraw();
    // The file holds 0xFF203040, read back here with red and blue swapped.
    EXPECT_EQ(CanvasRgb(*button, 2, 2), 0x403020u) << "the normal picture of layout 0";
    button->SendMsg(nullptr, UISlotBmpButton::kMsgSelect, 1);
    EXPECT_TRUE(button->selected);
    button->OnDraw();
    // The selection picture is 4 x 4, so (2, 2) lies inside it.
    EXPECT_EQ(CanvasRgb(*button, 2, 2), 0x00C000u) << "the selection over it";
    button->SendMsg(nullptr, UISlotBmpButton::kMsgSelect, 0);
    EXPECT_FALSE(button->selected);

    std::vector<int> frames;
    // Entry i is the frame after i + 1 ticks. Frame 1 comes after the fifth tick, at entry 4;
    // after 39 ticks 39 / 5 = 7, and the fortieth wraps 8 back to 0.
    for (int tick = 0; tick < 41; ++tick) {
        button->OnProcess();
        frames.push_back(button->AnimationFrame());
    }
    EXPECT_EQ(frames[3], 0);
    EXPECT_EQ(frames[4], 1) << "five ticks a frame";
    EXPECT_EQ(frames[38], 7);
    EXPECT_EQ(frames[39], 0) << "eight frames, then again";
}

TEST_F(UISlotBmpButtonTest, TheCharacterRecordGivesIconAndMarks) {
    // This time lies 255 seconds below the largest signed 32-bit value, so it is still to come on
    // an ordinary clock. The other is 400 days in seconds, long gone.
    const auto future = Record(7, 0x7FFFFF00, 1);
    const auto past = Record(7, 86400 * 400, 0);
    // The answering function below captures this by reference, so changing it switches the record
    // between calls; null stands for an empty slot.
    const std::array<uint8_t, 155>* answered = nullptr;
    tal::test::RunInGameMode(
        [&] {
            button->SetCharacterSlot(4);
            EXPECT_FALSE(button->jobIcon->shown) << "no record in the slot";
            answered = &future;
            button->SetCharacterSlot(4);
            EXPECT_TRUE(button->jobIcon->shown);
            EXPECT_EQ(button->jobIcon->bitmapName, std::string(TAL_UI_FOLDER) + "renewalparty\\icon_jobs_7.bmp");
            EXPECT_EQ(button->jobIcon->width, 20);
            button->OnDraw();
            EXPECT_EQ(CanvasRgb(*button, 20, 26), 0x00C0C0u) << "an add-on counter is positive";
            EXPECT_GT(CountColour(*button, 0x0000FF), 0) << "a time still to come";
            answered = &past;
            // The slot is not set again, so the changed marks show that drawing asks for the
            // record anew.
            button->OnDraw();
            EXPECT_EQ(CanvasRgb(*button, 20, 26), 0x403020u) << "no add-ons";
            EXPECT_EQ(CountColour(*button, 0x0000FF), 0);
            EXPECT_GT(CountColour(*button, 0xFF0000), 0) << "a time gone by";
            button->SetCharacterSlot(-1);
            EXPECT_FALSE(button->jobIcon->shown);
        },
        [&](int msg, intptr_t slot, intptr_t out) {
            if (msg != 8 || slot != 4 || !answered) return 0;
            // Hands out a pointer into the array and not a copy, so the records have to live as
            // long as the button may read them. Without an out address the answer just says that
            // the slot is filled.
            if (out) *reinterpret_cast<const uint8_t**>(out) = answered->data();
            return 1;
        });
}

}  // namespace

// The social posting window on the real device: its look with a preview,
// its layout around a capture, the hot key, and a dragged area that goes
// from the screen into a JPEG under "ScreenShot" and out to the practice
// web service as the post's file part once the account counts as linked.
#include "PracticeWeb.h"
#include "SampleInterface.h"
#include "SampleSocialAssets.h"
#include "SampleWhisperAssets.h"
#include "3dlib/Screenshot.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/twitter/CTwitterDataMgr.h"
#include "contents/twitter/SnsWindowLink.h"
#include "foundation/NMessageMgr.h"
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "platform/Jpeg.h"
#include "platform/OpenUrl.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/social/CConnectSnsMgr.h"
#include "ui/windows/progress_events_options/events/social/SnsCapture.h"
#include "ui/windows/progress_events_options/events/social/SocialWindows.h"
#include "ui/windows/progress_events_options/events/social/UIConnectTwitterWnd.h"
#include "ui/windows/progress_events_options/events/social/UIControlRectWnd.h"
#include "ui/windows/progress_events_options/events/social/UITwitterEditCtrl3.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace social_window_test {

using tal::test::FrameInput;

// The tests play mouse input frame by frame against a posting window on a 1024x768 device, and
// read back its fields, the waiting chat lines and the files written. A capture passes through
// three windows' states: the posting window hides, an overlay takes the area, and the posting
// window returns with the path of the saved JPEG. The last test carries that file on through
// background work to a local web service. Link state, token, capture counter and managers are
// global, so the fixture sets a known start before each test.
constexpr uint32_t kAccountId = 4000000000u;
// The second byte is zero on purpose for the checks: code that treated the token as a C string
// would stop after one byte.
const std::array<uint8_t, 16> kToken = {0x11, 0x00, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                        0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01};

// A landscape of our own as a JPEG: sky, two hills and a sun.
std::vector<uint8_t> LandscapeJpeg(int w, int h) {
    // A row may be longer than w * 3 bytes because of padding, so the same stride has to be used
    // for the buffer size, the pixel offset and the encoder.
    const int stride = tal::PaddedBgrRowBytes(w);
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            // Each half of the picture is a parabola with its top at a quarter or three quarters
            // of the width. For 640x360 the tops lie at y = 216, and at x = 0 the edge is 160 *
            // 160 * 360 / 409600 = 22 lines lower, at 238. A larger y is lower on the picture.
            const int hill = h * 3 / 5 + (x < w / 2 ? (x - w / 4) * (x - w / 4) : (x - 3 * w / 4) * (x - 3 * w / 4)) * h / (w * w);
            const int dx = x - w * 3 / 4, dy = y - h / 5;
            // The sky's blue grows downwards by up to 39. From 32 on it would carry into the green
            // byte, at four fifths of the height, but the hills already cover the sky from about
            // two thirds down.
            uint32_t rgb = 0x78A8E0 + static_cast<uint32_t>(y * 40 / h);
            if (dx * dx + dy * dy < (h / 10) * (h / 10)) rgb = 0xF8D848;
            // The hill is tested after the sun, so where the two overlap the hill stands in front.
            if (y > hill) rgb = 0x3C8A3A;
            // Pixels are stored blue, green, red, which is the colour number from its lowest byte
            // up: 0xF8D848 becomes 48, D8, F8.
            p[0] = static_cast<uint8_t>(rgb), p[1] = static_cast<uint8_t>(rgb >> 8), p[2] = static_cast<uint8_t>(rgb >> 16);
        }
    std::vector<uint8_t> jpeg;
    // EXPECT is used because a fatal ASSERT cannot be used in a function that returns a value;
    // after a failure the caller still gets whatever is in the vector.
    EXPECT_TRUE(tal::platform::EncodeJpeg(rows.data(), w, h, stride, 90, jpeg));
    return jpeg;
}

// Prepares the sample files, message table and an unlinked account for each test, and offers
// helpers to find the posting window, click a control and read the newest chat line. Cached
// pictures are dropped before and after, so tests do not see each other's files.
class SocialWindowTest : public tal::test::UIHarnessTest {
protected:
    SocialWindowTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // An ASSERT in the base SetUp does not stop this function, so the failure has to be asked
        // for.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleMiscWindows(files);
        tal::tools::AddSampleSocialAssets(files);
        tal::tools::AddSampleWhisperAssets(files);  // the frame's close button
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{2845, "Post a screenshot"},
                                               {2901, "Write something."},
                                               {2961, "No picture yet"},
                                               {3038, "Meadow"},
                                               {3039, "Posts go to the linked account. Link it below."}}));
        LoadMsgStringTable(0);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CGameState& state = GetGameState();
        // Tests start unlinked; the one that posts sets this flag itself once it has seen the
        // refusal.
        state.m_snsConnected = 0;
        state.m_identity.accountId = kAccountId;
        state.SetAuthToken(kToken);
        // CaptureCounter returns a reference to a number that outlives the test. Without the reset
        // the names would go on from an earlier test's captures, and the fixed names
        // ForSnsscreen000 and 001 expected below would not match.
        tal::sns::CaptureCounter() = 0;
    }
    void TearDown() override {
        // The windows are destroyed before the bitmaps, resources and control kit they use are
        // released.
        UIWindowMgr::ResetInstance();
        GetGameState().m_snsConnected = 0;
        GetGameState().SetAuthToken({});
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    static UIConnectTwitterWnd* Posting() {
        // The manager is asked afresh on each call, so a closed window gives null. Tests use this
        // after a close, when a pointer they kept would no longer be valid.
        return dynamic_cast<UIConnectTwitterWnd*>(UIWindowMgr::GetInstance().GetWindow(UIConnectTwitterWnd::kWindowId));
    }
    // A click in the middle of a control, in screen pixels.
    static std::vector<FrameInput> ClickOn(UIWindow* control) {
        // The point starts as the control's own middle and ToScreen changes both numbers in place.
        // This must happen before the click that moves or closes the window.
        int px = control->width / 2, py = control->height / 2;
        control->ToScreen(px, py);
        // Move, press and release are three separate frames, so the control sees the pointer
        // arrive before the button goes down.
        return {FrameInput::At(px, py), FrameInput::At(px, py).Press(), FrameInput::At(px, py).Release()};
    }
    static std::string LastChatText() {
        // The lines are read from the manager's waiting list. An empty list gives an empty string,
        // so a comparison fails cleanly where back() would be undefined.
        const auto lines = UIWindowMgr::GetInstance().PendingChatLines();
        return lines.empty() ? std::string() : lines.back().text;
    }

    tal::test::TempDir dir{true};
};

TEST_F(SocialWindowTest, ThePostingWindowWithAPreviewMatchesItsGolden) {
    // The picture is put in place by hand, so this test depends on reading and drawing a JPEG but
    // not on capturing one.
    dir.Write("ScreenShot/ForSnsscreen000.jpg", LandscapeJpeg(640, 360));
    Play([&] {
        UIConnectTwitterWnd* posting =
            dynamic_cast<UIConnectTwitterWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIConnectTwitterWnd::kWindowId));
        ASSERT_NE(posting, nullptr);
        ASSERT_NE(posting->edit, nullptr);
        // Laid out around the preview, fitted and clamped, and centred.
        struct Case {
            // 1920x1080 is cut to 582x327, so the window is 582 + 18 = 600 wide and the text
            // starts at 327 + 32 = 359. 640x360 ends at the same size, since 360 * 582 / 640 is
            // 327 in whole numbers. 400x200 keeps its width, but its height is raised to the
            // minimum of 226.
            int w, h, windowWidth, editTop;
        } cases[] = {{1920, 1080, 600, 327 + 32}, {400, 200, 418, 226 + 32}, {640, 360, 600, 327 + 32}};
        for (const Case& c : cases) {
            posting->Resize(c.w, c.h);
            EXPECT_EQ(posting->width, c.windowWidth) << c.w;
            EXPECT_EQ(posting->edit->y, c.editTop) << c.w;
            EXPECT_EQ(posting->edit->width, c.windowWidth - 22) << c.w;
            EXPECT_EQ(posting->x, (1024 - posting->width) / 2) << c.w;
        }
        // The rectangle gives the preview its proportions and the path its content; a real capture
        // sets both, here they are written directly.
        posting->SetCaptureRect(0, 0, 640, 360);
        posting->imagePath = "ScreenShot\\ForSnsscreen000.jpg";
        Frames(2);
        Frame(true);
        // The first draw wrote the post's starting text.
        EXPECT_EQ(posting->edit->GetText(), "   #Meadow#Talvenor");
        EXPECT_EQ(posting->imagePath, "ScreenShot\\ForSnsscreen000.jpg");
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "social_posting", 8, 600));
}

TEST_F(SocialWindowTest, AnEmptiedTextGetsThePromptAndNoAreaLeavesNoPicture) {
    Play([&] {
        UIConnectTwitterWnd* posting =
            dynamic_cast<UIConnectTwitterWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIConnectTwitterWnd::kWindowId));
        ASSERT_NE(posting, nullptr);
        Frames(2);
        // The text was filled in by the first draw, so it is emptied after those frames.
        // Invalidate asks for another draw, and it is that draw which puts message 2901 into the
        // empty field.
        posting->edit->SetText("");
        posting->Invalidate();
        Frames(2);
        EXPECT_EQ(posting->edit->GetText(), "Write something.");
        // An area without width only shows the window again.
        posting->SetShow(0);
        // Left and right are both 40, so the area is 0 wide although it is 50 high. CaptureScreen
        // must still bring the window back, or a careless click would leave it hidden.
        posting->SetCaptureRect(40, 40, 40, 90);
        posting->CaptureScreen();
        EXPECT_TRUE(posting->shown);
        EXPECT_TRUE(posting->imagePath.empty());
        EXPECT_FALSE(tal::platform::PathExists("ScreenShot/ForSnsscreen000.jpg"));
        // A picture file that is not a whole JPEG (cut, or not one at all) draws as no picture.
        const std::vector<uint8_t> whole = LandscapeJpeg(64, 48);
        // The four cases are an empty file, the first 20 bytes, the first half, and 300 bytes that
        // never were a JPEG.
        const std::vector<std::vector<uint8_t>> damaged = {
            {}, std::vector<uint8_t>(whole.begin(), whole.begin() + 20),
            std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
            std::vector<uint8_t>(300, 0x5A)};
        for (size_t i = 0; i < damaged.size(); ++i) {
            const std::string name = "ScreenShot/bad" + std::to_string(i) + ".jpg";
            dir.Write(name, damaged[i]);
            posting->SetCaptureRect(0, 0, 64, 48);
            posting->imagePath = name;
            posting->Invalidate();
            // No expectation follows: a case passes by getting through the draw with the damaged
            // file as the current picture.
            Frame();
        }
    });
}

TEST_F(SocialWindowTest, TheWholeScreenIsTakenAtTheFirstMoveAfterTheOverlayWasDrawn) {
    // The name with number 000 is taken before the test starts, so the capture has to skip it and
    // must not write over it.
    dir.Write("ScreenShot/ForSnsscreen000.jpg", std::string("an older picture"));
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIConnectTwitterWnd* posting =
            dynamic_cast<UIConnectTwitterWnd*>(windows.MakeWindow(UIConnectTwitterWnd::kWindowId));
        ASSERT_NE(posting, nullptr);
        Frames(2);
        Script(ClickOn(posting->wholeScreenButton));
        RunScript();
        auto* overlay = dynamic_cast<UIControlRectWnd*>(windows.GetWindow(UIControlRectWnd::kWindowId));
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->mode, UIControlRectWnd::kWholeScreen);
        // Two moves are played without a press: in this mode a movement is enough to take the
        // picture, and no drag is needed.
        Script({FrameInput::At(500, 400), FrameInput::At(520, 410)});
        RunScript();
        // One more frame lets the overlay's closing and the posting window's return finish before
        // they are checked.
        Frame();
        EXPECT_EQ(windows.GetWindow(UIControlRectWnd::kWindowId), nullptr);
        EXPECT_TRUE(posting->shown);
        EXPECT_EQ(posting->right - posting->left, 1024);
        EXPECT_EQ(posting->bottom - posting->top, 768);
        // The older picture stays; the capture took the next name.
        EXPECT_EQ(dir.Read("ScreenShot/ForSnsscreen000.jpg"), "an older picture");
        EXPECT_EQ(posting->imagePath, tal::sns::CaptureFolder() + "\\ForSnsscreen001.jpg");
        // 1024x768 is fitted to 582 wide, and 768 * 582 / 1024 = 436 just meets the largest
        // height, so the window is 582 + 18 = 600 wide.
        EXPECT_EQ(posting->width, 582 + 18);
    });
}

TEST_F(SocialWindowTest, TheHotKeyClosesThePostingWindowOnlyWhileTheFeatureExists) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The window is made directly through the manager, which works without the feature's
        // instance. The hot key does depend on that instance, so the first press leaves the window
        // open.
        ASSERT_NE(windows.MakeWindow(UIConnectTwitterWnd::kWindowId), nullptr);
        ToggleSocialPostingWindow();
        // A frame is played after each press before the manager is asked, so a close that waits
        // for the end of a frame is also seen.
        Frame();
        EXPECT_NE(Posting(), nullptr) << "no feature, no key";
        ASSERT_TRUE(CConnectSnsMgr::CreateInstance());
        ToggleSocialPostingWindow();
        Frame();
        EXPECT_EQ(Posting(), nullptr);
        // Outside the game (no basic window) the key opens nothing.
        ToggleSocialPostingWindow();
        Frame();
        EXPECT_EQ(Posting(), nullptr);
        CConnectSnsMgr::DestroyInstance();
    });
}

TEST_F(SocialWindowTest, ADraggedAreaReachesTheWebServiceOnceTheAccountIsLinked) {
    // The token file is named after the account id and holds the 16 raw bytes. Building the string
    // from iterators keeps the zero byte, where a char pointer would end at it.
    dir.Write("tokens/" + std::to_string(kAccountId), std::string(kToken.begin(), kToken.end()));
    tal::practiceweb::Options options;
    options.dataDir = dir.Path() + "/webdata";
    options.tokenDir = dir.Path() + "/tokens";
    auto web = std::make_unique<tal::practiceweb::PracticeWeb>(options);
    tal::practiceweb::AddTwitterRoutes(*web);
    // Start has to succeed before BaseUrl is used to build the two addresses below.
    ASSERT_NE(web->Start(), 0);
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    CTwitterDataMgr::GetInstance()->SetUrls(web->BaseUrl() + "/twitter/upload", web->BaseUrl() + "/twitter/auth");
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
    tal::ClientAsyncWorkMgr* works = InstanceCAsyncWorkMgr();
    ASSERT_TRUE(works->Start());
    std::vector<std::string> opened;
    // The starter stands in for the desktop's browser and only notes the address. It holds a
    // reference to the local vector, so it has to be taken back before this function ends.
    tal::platform::SetWebPageStarter([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });

    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIConnectTwitterWnd* posting =
            dynamic_cast<UIConnectTwitterWnd*>(windows.MakeWindow(UIConnectTwitterWnd::kWindowId));
        ASSERT_NE(posting, nullptr);
        Frames(2);

        // The link page would take the web token to the desktop's browser,
        // which could never report back: nothing opens, the player is told
        // linking is not available, and posting stays refused.
        Script(ClickOn(posting->linkBox));
        RunScript();
        EXPECT_TRUE(opened.empty());
        EXPECT_NE(LastChatText().find("not available"), std::string::npos) << LastChatText();
        // The box is clicked but must stay unticked: a refused link may not look like a linked
        // account.
        EXPECT_EQ(posting->linkBox->state, 0);
        EXPECT_EQ(GetGameState().m_snsConnected, 0);
        // The refusal has to happen before any upload; the count of one request at the end of the
        // test confirms that this click sent nothing.
        Script(ClickOn(posting->sendButton));
        RunScript();
        EXPECT_EQ(LastChatText(), MsgStr(3234));

        // As a browser that saw the success page would have it.
        GetGameState().m_snsConnected = 1;
        tal::twitter::SetSnsWindowLinked(true);
        EXPECT_EQ(posting->linkBox->state, 1);

        // The area button: the window steps aside for the overlay, which
        // darkens the screen and takes a drag 200 wide, kept 192 wide.
        Script(ClickOn(posting->areaButton));
        RunScript();
        auto* overlay = dynamic_cast<UIControlRectWnd*>(windows.GetWindow(UIControlRectWnd::kWindowId));
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(posting->shown);
        EXPECT_EQ(overlay->mode, UIControlRectWnd::kArea);
        EXPECT_EQ(overlay->width, 1024);
        // The drag runs from (100, 120) to (300, 270). Its width of 200 is cut to whole steps of
        // 12, 16 * 12 = 192, while the height stays 270 - 120 = 150, which is no multiple of 12.
        Script({FrameInput::At(100, 120), FrameInput::At(100, 120).Press(), FrameInput::At(200, 200),
                FrameInput::At(300, 270), FrameInput::At(300, 270).Release()});
        RunScript();
        Frame();
        EXPECT_EQ(windows.GetWindow(UIControlRectWnd::kWindowId), nullptr);
        // The same pointer comes back, so the window was hidden during the drag and not destroyed;
        // its text and controls are kept.
        ASSERT_EQ(Posting(), posting);
        EXPECT_TRUE(posting->shown);
        EXPECT_EQ(posting->right - posting->left, 192);
        EXPECT_EQ(posting->bottom - posting->top, 150);
        const std::string saved = tal::sns::CaptureFolder() + "\\ForSnsscreen000.jpg";
        EXPECT_EQ(posting->imagePath, saved);
        EXPECT_EQ(LastChatText(), saved + " is Saved.");
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(tal::platform::ReadWholeFile(saved, jpeg));
        // The saved file is decoded again, so the size is checked in the JPEG itself and not just
        // in the window's fields.
        CBitmapRes picture;
        ASSERT_TRUE(picture.LoadJpg(jpeg.data(), jpeg.size()));
        EXPECT_EQ(picture.width, 192);
        EXPECT_EQ(picture.height, 150);
        // The capture of 192x150 is below the smallest layout of 300x226, so the window is 300 +
        // 18 = 318 wide while the file keeps its real size.
        EXPECT_EQ(posting->width, 300 + 18) << "laid out for the smallest preview";

        Script(ClickOn(posting->sendButton));
        RunScript();
        Frame();
        // From here on the posting pointer is stale, which is why the window is looked up again
        // and the rest works on the file's bytes read earlier.
        EXPECT_EQ(Posting(), nullptr) << "a post that went out closes the window";
        // The upload runs in the background and its result reaches the chat through Poll on this
        // thread, so the loop has to keep polling. The steady clock is not moved by changes of the
        // system time, and ten seconds keep a lost answer from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (LastChatText() != MsgStr(3240) && std::chrono::steady_clock::now() < deadline) {
            works->Poll(1000);
            std::this_thread::yield();
        }
        // The loop also ends at the deadline, so the text is checked once more to turn a timeout
        // into a failure.
        EXPECT_EQ(LastChatText(), MsgStr(3240));
        const auto requests = web->Requests();
        ASSERT_EQ(requests.size(), 1u);
        const tal::practiceweb::FormPart* image = requests[0].Find("image");
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->fileName.empty());
        // Comparing the whole content, zero bytes included, shows that the saved file went out
        // unchanged and was not encoded a second time.
        EXPECT_EQ(image->value, std::string(jpeg.begin(), jpeg.end()));
        ASSERT_NE(requests[0].Find("AID"), nullptr);
        // The id is above the signed 32-bit limit of 2147483647; printed as a signed number it
        // would arrive as -294967296.
        EXPECT_EQ(requests[0].Find("AID")->value, "4000000000");
    });

    // These lines also run when an ASSERT in the lambda failed, since that leaves only the lambda.
    // Background work is stopped before the message and address managers it may use are destroyed,
    // and the web service goes last so that a late request still finds it.
    tal::platform::SetWebPageStarter(nullptr);
    tal::ShutDownAsyncWork();
    NMessageMgr::DestroyInstance();
    CTwitterDataMgr::DestroyInstance();
    web->Stop();
}

}  // namespace social_window_test

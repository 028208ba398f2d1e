// The social posting window's arithmetic and files: preview sizes, the
// dragged width in steps of 12, capture names that never overwrite, the
// feature's singleton and the link page's address.
#include "contents/twitter/CTwitterDataMgr.h"
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "ui/windows/progress_events_options/events/social/CConnectSnsMgr.h"
#include "ui/windows/progress_events_options/events/social/SnsCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace social_posting_test {

TEST(SnsPreview, SizesFitTheWindowAndKeepTheirShape) {
    struct Case {
        int w, h;          // the capture
        int fitW, fitH;    // the preview drawn
        int laidW, laidH;  // the size the window is laid out for
    } cases[] = {
        {1920, 1080, 582, 327, 582, 327},  // width cut, height scaled
        {400, 200, 400, 200, 400, 226},    // the minimum height
        {582, 436, 582, 436, 582, 436},    // exactly the largest
        {1000, 2000, 218, 436, 300, 436},  // height cut, width scaled
        {3000, 2000, 582, 388, 582, 388},  // width first, then the height fits
        {100, 50, 100, 50, 300, 226},      // a small area in the smallest window
        {0, 0, 0, 0, 300, 226},            // nothing captured
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        tal::sns::FitPreview(w, h);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h;
        tal::sns::ClampPreview(w, h);
        EXPECT_EQ(w, c.laidW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.laidH) << c.w << "x" << c.h;
    }
}

TEST(SnsPreview, TheDraggedWidthGoesInStepsOf12TowardsTheStart) {
    struct Case {
        int start, end, cut;
    } cases[] = {{50, 150, 146}, {150, 50, 54}, {10, 21, 10}, {10, 22, 22}, {7, 7, 7}};
    for (const Case& c : cases) EXPECT_EQ(tal::sns::CutToStep(c.start, c.end), c.cut) << c.start << " " << c.end;
}

TEST(SnsCapture, NamesSkipEveryFileThatExistsAndNeverComeBack) {
    tal::test::TempDir dir(true);
    const std::string folder = tal::sns::CaptureFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(tal::platform::IsDirectory("ScreenShot"));
    dir.Write("ScreenShot/ForSnsscreen000.jpg", std::string("kept"));
    dir.Write("ScreenShot/ForSnsscreen002.jpg", std::string("kept too"));
    int counter = 0;
    const std::string first = tal::sns::NextCapturePath(folder, counter);
    EXPECT_EQ(first, folder + "\\ForSnsscreen001.jpg");
    EXPECT_EQ(counter, 2);
    // The next name is tried from the counter on, even when 001 was never written.
    const std::string second = tal::sns::NextCapturePath(folder, counter);
    EXPECT_EQ(second, folder + "\\ForSnsscreen003.jpg");
    EXPECT_EQ(dir.Read("ScreenShot/ForSnsscreen000.jpg"), "kept");
}

TEST(SnsCapture, AFileWhereTheFolderShouldBeGivesNoFolder) {
    tal::test::TempDir dir(true);
    dir.Write("ScreenShot", std::string("not a folder"));
    EXPECT_EQ(tal::sns::CaptureFolder(), "");
}

TEST(CConnectSnsMgr, OneInstanceAtATime) {
    ASSERT_TRUE(CConnectSnsMgr::CreateInstance());
    CConnectSnsMgr* first = CConnectSnsMgr::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->valid, 1);
    EXPECT_FALSE(CConnectSnsMgr::CreateInstance());
    EXPECT_EQ(CConnectSnsMgr::GetInstance(), first);
    CConnectSnsMgr::DestroyInstance();
    EXPECT_EQ(CConnectSnsMgr::GetInstance(), nullptr);
}

TEST(SnsLinkAddress, TheWholeTokenIsPercentEncodedAndTheIdUnsigned) {
    CGameState& state = GetGameState();
    const uint32_t oldAccount = state.m_identity.accountId;
    const std::array<uint8_t, 16> oldToken = state.GetAuthToken();
    state.m_identity.accountId = 4000000000u;  // above the signed range
    state.SetAuthToken({0x00, 'A', 'z', '9', '-', '.', '_', '~', ' ', '+', '&', '=', '%', '/', 0x80, 0xFF});
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    CTwitterDataMgr::GetInstance()->SetUrls("http://link.example:3000/up", "http://link.example:3000/auth");
    const std::string address = CTwitterDataMgr::GetInstance()->MakeAuthAddress();
    EXPECT_EQ(address,
              "http://link.example:3000/auth?AID=4000000000&AuthToken=%00Az9-._~%20%2B%26%3D%25%2F%80%FF");
    // An address too long for the link page is refused whole, never cut inside the token.
    const std::string fixed = "http://link.example:3000/auth?AID=4000000000&AuthToken=";
    const size_t encoded = address.size() - fixed.size();
    for (const size_t total : {size_t{1023}, size_t{1024}}) {
        const std::string auth = "http://link.example:3000/" + std::string(total - fixed.size() - encoded + 4, 'a');
        CTwitterDataMgr::GetInstance()->SetUrls("http://link.example:3000/up", auth);
        const std::string made = CTwitterDataMgr::GetInstance()->MakeAuthAddress();
        EXPECT_EQ(made.size(), total == 1023 ? 1023u : 0u) << total;
    }
    CTwitterDataMgr::DestroyInstance();
    state.m_identity.accountId = oldAccount;
    state.SetAuthToken(oldToken);
}

}  // namespace social_posting_test

/*
 * Exercises browser windows from opening to destruction against a fake engine that records sizes,
 * addresses and visibility. The fixture installs that engine's maker and a fake host, and the
 * tests then act through the shared registry or on browsers they own themselves. Each engine
 * leaves a state in FakeBrowserEngine::made that can still be read after its browser is gone.
 * Order matters for queued closes: a frame pass may ask for a close, but the browser goes only in
 * ProcessCloseQueue. The last test leaves the fixture aside and checks the desktop engine, which
 * hands addresses to a replaceable starter.
 */
#include <gtest/gtest.h>

#include "support/FakeBrowserEngine.h"
#include "contents/browser/BrowserRegistry.h"
#include "contents/browser/CWebBrowser.h"
#include "contents/twitter/CTwitterDataMgr.h"
#include "contents/twitter/SnsWindowActions.h"
#include "contents/twitter/SnsWindowLink.h"
#include "platform/OpenUrl.h"
#include "script/MsgStr.h"

namespace {

using tal::browser::BrowserRegistry;
using tal::browser::GetBrowserRegistry;
using tal::test::FakeBrowserEngine;
using tal::test::FakeBrowserHost;

class BrowserTest : public ::testing::Test {
protected:
    // The fake's settings are static and the registry is shared, so values left by an earlier test
    // would leak in here. Maker and host have to be set before the first browser is made.
    void SetUp() override {
        FakeBrowserEngine::made.clear();
        FakeBrowserEngine::failCreate = false;
        FakeBrowserEngine::withBar = true;
        tal::browser::SetEngineMaker([] { return std::make_unique<FakeBrowserEngine>(); });
        tal::browser::SetBrowserHost(&host);
        CWebBrowser::SetAuthenticationPage("auth.example/oauth/authenticate");
    }
    // Browsers go first, while the host is still set, because destroying one can give the mouse
    // lock back to the host and activate the main window. Only then are host and maker withdrawn.
    void TearDown() override {
        GetBrowserRegistry().RemoveAll();
        tal::browser::SetBrowserHost(nullptr);
        tal::browser::SetEngineMaker(nullptr);
        CWebBrowser::SetAuthenticationPage("");
    }
    // Counts engines, not registry entries, so it also notices browsers that never were
    // registered.
    size_t Destroyed() const {
        size_t n = 0;
        for (const auto& state : FakeBrowserEngine::made) n += state->destroyed ? 1 : 0;
        return n;
    }

    FakeBrowserHost host;
    // A reference to the one shared registry, not a registry per test; TearDown has to empty it.
    BrowserRegistry& registry = GetBrowserRegistry();
};

TEST_F(BrowserTest, AtMostFiveWindowsThenMessage1578) {
    for (int i = 0; i < 5; ++i) ASSERT_NE(registry.OpenWebBrowserWindow(300, 200), nullptr);
    // The sixth request is refused with a null result, and the chat is shown with one line of
    // text.
    EXPECT_EQ(registry.OpenWebBrowserWindow(300, 200), nullptr);
    EXPECT_EQ(registry.Count(), 5u);
    EXPECT_EQ(host.chatShown, 1);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].text, MsgStr(1578));
    EXPECT_EQ(host.lines[0].colour, 255u);
    // A page's new window is refused the same way, and nothing is navigated.
    EXPECT_EQ(registry.OnNewWindowRequest("http://pages.example/next"), nullptr);
    EXPECT_EQ(host.lines.size(), 2u);
    // Still five engines after two refusals: the limit is checked before an engine is made.
    EXPECT_EQ(FakeBrowserEngine::made.size(), 5u);
}

TEST_F(BrowserTest, PopupIsMadeOnceAndAFailedOneStaysUnregistered) {
    CWebBrowser* popup = registry.OpenWebBrowser(800, 600);
    // While a popup exists it is handed back, even when another size is asked for.
    EXPECT_EQ(registry.OpenWebBrowser(640, 480), popup);
    EXPECT_EQ(registry.FindWebBrowser(popup->GetWindow()), popup);
    // This close takes effect at once, without a pass over the close queue.
    registry.CloseWebBrowser(popup->GetWindow());
    EXPECT_EQ(registry.GetPopup(), nullptr);
    EXPECT_EQ(Destroyed(), 1u);

    FakeBrowserEngine::failCreate = true;
    CWebBrowser* failed = registry.OpenWebBrowser(800, 600);
    // A popup whose engine could not create a window is still returned and kept, only not
    // registered. Callers therefore get a non-null pointer, and the next call returns the same
    // object instead of trying again.
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(registry.Count(), 0u);
    EXPECT_EQ(registry.OpenWebBrowser(800, 600), failed);
    // Its window is none: closing that closes the popup.
    registry.CloseWebBrowser(0);
    EXPECT_EQ(registry.GetPopup(), nullptr);
    EXPECT_EQ(Destroyed(), 2u);
    // A window that failed is no registered browser either.
    EXPECT_EQ(registry.OpenWebBrowserWindow(300, 200), nullptr);
    // Unlike the popup, an ordinary window that fails is destroyed immediately and the caller gets
    // null. The three destroyed engines are the closed popup, the failed popup and this one.
    EXPECT_EQ(Destroyed(), 3u);
}

TEST_F(BrowserTest, QueuedClosesWaitForTheInputPassAndEveryBrowserGoesOnce) {
    CWebBrowser* popup = registry.OpenWebBrowser(800, 600);
    CWebBrowser* page = registry.OpenWebBrowserWindow(300, 200);
    // Registering passes ownership to the registry, which deletes the browser later, so nothing is
    // deleted here. CreateChild has to come first because the window it makes is the key for
    // registration.
    auto* child = new CWebBrowser;
    child->CreateChild(host.MainWindow(), 300, 200);
    registry.RegisterWebBrowser(child->GetWindow(), child);
    // The search goes by the parent window, not by the child's own window.
    EXPECT_EQ(registry.FindChildWebBrowser(host.MainWindow()), child);
    EXPECT_EQ(registry.FindChildWebBrowser(12345), nullptr);

    registry.OnBrowserWindowTouched(page->GetWindow());
    EXPECT_EQ(registry.GetCurrentWebBrowser(), page);
    // Queued twice on purpose: the page must be closed and destroyed once, so the count falls from
    // 3 to 2 and one engine is gone.
    registry.QueueCloseWebBrowser(page->GetWindow());
    registry.QueueCloseWebBrowser(page->GetWindow());
    registry.QueueCloseWebBrowser(999);  // not registered: nothing
    registry.ProcessFrame();
    // The frame pass leaves the queue alone, so all three browsers are still there.
    EXPECT_EQ(registry.Count(), 3u);
    registry.ProcessCloseQueue();
    EXPECT_EQ(registry.Count(), 2u);
    // The closed page was the current browser, and the registry forgets it so that no pointer to a
    // deleted object stays behind.
    EXPECT_EQ(registry.GetCurrentWebBrowser(), nullptr);
    EXPECT_EQ(Destroyed(), 1u);

    EXPECT_TRUE(registry.IsBrowserWindow(popup->GetWindow()));
    EXPECT_FALSE(registry.IsBrowserWindow(host.MainWindow()));
    registry.RemoveAll();
    EXPECT_EQ(registry.Count(), 0u);
    EXPECT_EQ(registry.GetPopup(), nullptr);
    EXPECT_EQ(Destroyed(), 3u);  // the registered popup once, not twice
}

TEST_F(BrowserTest, SizeRules) {
    // Width and height are judged separately against the host's 1024 x 768 screen: 620 x 768 loses
    // a pixel in height only. The bar comes off after that, so 768 becomes 767 and then 767 - 26 =
    // 741.
    struct Case {
        int width, height;
        bool bar;
        int controlWidth, controlHeight;
    } cases[] = {
        {1024, 768, false, 1023, 767},  // never the screen's exact size
        {620, 768, false, 620, 767},
        {800, 600, false, 800, 600},
        {800, 600, true, 800, 574},  // the bar's 22 + 4 pixels
        {1024, 768, true, 1023, 741},
    };
    for (const Case& c : cases) {
        CWebBrowser browser;
        ASSERT_TRUE(browser.Create(host.MainWindow(), c.width, c.height));
        browser.ShowAddressBar(c.bar);
        EXPECT_EQ(browser.GetControlWidth(), c.controlWidth) << c.width << "x" << c.height << " bar " << c.bar;
        EXPECT_EQ(browser.GetControlHeight(), c.controlHeight) << c.width << "x" << c.height << " bar " << c.bar;
        // The engine has to be given the reduced height as well, not just the browser's own record
        // of it.
        EXPECT_EQ(FakeBrowserEngine::made.back()->height, c.controlHeight);
    }
    // Without a bar the flag is kept and nothing else changes.
    FakeBrowserEngine::withBar = false;
    CWebBrowser plain;
    plain.Create(host.MainWindow(), 800, 600);
    plain.ShowAddressBar(true);
    EXPECT_TRUE(plain.IsAddressBarShown());
    EXPECT_EQ(plain.GetControlHeight(), 600);

    // The SNS browser is capped at 620 x 850 and otherwise takes the screen's size, so 1920 x 1080
    // gives 620 x 850 and 600 x 400 stays whole. A new window takes seven tenths of each side,
    // rounded down: 1024 gives 716 from 716.8, and 768 gives 537 from 537.6.
    struct SizeCase {
        int screenWidth, screenHeight;
        tal::browser::BrowserSize sns, page;
    } sizes[] = {
        {1024, 768, {620, 768}, {716, 537}},
        {1920, 1080, {620, 850}, {1344, 756}},
        {600, 400, {600, 400}, {420, 280}},
    };
    for (const SizeCase& s : sizes) {
        const auto sns = tal::browser::SnsBrowserSize(s.screenWidth, s.screenHeight);
        const auto page = tal::browser::NewWindowSize(s.screenWidth, s.screenHeight);
        EXPECT_EQ(sns.width, s.sns.width);
        EXPECT_EQ(sns.height, s.sns.height);
        EXPECT_EQ(page.width, s.page.width);
        EXPECT_EQ(page.height, s.page.height);
    }
    // A size the engine lost is given back in the next frame.
    CWebBrowser browser;
    browser.Create(host.MainWindow(), 800, 600);
    browser.Navigate("http://pages.example/");
    // Changes the engine's width behind the browser's back; OnFrame has to notice the difference
    // from its own width and set 800 again.
    FakeBrowserEngine::made.back()->width = 5;
    browser.OnFrame();
    EXPECT_EQ(FakeBrowserEngine::made.back()->width, 800);
}

TEST_F(BrowserTest, WebCommandTakesOnlyWebAddresses) {
    // The list covers other schemes, a missing scheme, an empty address, a scheme without a host
    // and a space inside the address. Refusal comes before a browser is made, so the registry
    // stays empty.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "www.example.com", "", "http://",
                                "ftp://files.example/x", "http://pages.example/a b"}) {
        EXPECT_FALSE(tal::browser::RunWebCommand(refused)) << refused;
        EXPECT_EQ(registry.Count(), 0u) << refused;
    }
    // The scheme is matched without regard to case, and the address reaches the engine exactly as
    // typed.
    EXPECT_TRUE(tal::browser::RunWebCommand("HTTPS://pages.example/guide"));
    ASSERT_EQ(FakeBrowserEngine::made.size(), 1u);
    const auto& page = *FakeBrowserEngine::made[0];
    EXPECT_EQ(page.navigated, std::vector<std::string>{"HTTPS://pages.example/guide"});
    EXPECT_TRUE(page.visible);
    // The popup at the screen's size, one pixel short each way.
    EXPECT_EQ(page.width, 1023);
    EXPECT_EQ(page.height, 767);
    // The next "/web" reuses it.
    EXPECT_TRUE(tal::browser::RunWebCommand("http://pages.example/other"));
    EXPECT_EQ(FakeBrowserEngine::made.size(), 1u);
    // "/show_addressbar" only with a current browser.
    tal::browser::ToggleAddressBar();
    // The browser is open but has not been touched, so there is no current browser and the toggle
    // does nothing.
    EXPECT_FALSE(page.barShown);
    registry.OnBrowserWindowTouched(page.window);
    tal::browser::ToggleAddressBar();
    EXPECT_TRUE(page.barShown);
}

// The watch is armed by the address that was navigated to: it needs a host with port 3000 exactly,
// so 30001, no port and a bare ":3000" leave it off. While armed, the success and fail pages end
// it, an empty address or the authentication page keeps it waiting, and any other address closes
// the browser with a chat line.
TEST_F(BrowserTest, ResultPageWatchComparesWholeAddresses) {
    // Scheme, host, port and whole path must agree with the expected page. Case in scheme and host
    // is ignored and a query is dropped, so "/success?x=1" links, while "/successful" or a success
    // address inside another page's query does not.
    struct Case {
        const char* name;
        const char* navigated;
        const char* current;
        int connected;  // -1: untouched
        bool closes;
        bool failBox;
        bool chat3233;
    } cases[] = {
        {"success", "http://link.example:3000/start?AID=1", "http://link.example:3000/success", 1, true, false, false},
        {"success_case_query", "http://link.example:3000/start", "HTTP://Link.Example:3000/success?x=1", 1, true,
         false, false},
        {"fail", "http://link.example:3000/start", "http://link.example:3000/fail", 0, true, true, false},
        {"auth_page", "http://link.example:3000/start", "https://auth.example/oauth/authenticate?t=1", -1, false,
         false, false},
        {"empty_address", "http://link.example:3000/start", "", -1, false, false, false},
        {"success_in_query", "http://link.example:3000/start",
         "http://elsewhere.example/?next=http://link.example:3000/success", -1, true, false, true},
        {"longer_path", "http://link.example:3000/start", "http://link.example:3000/successful", -1, true, false,
         true},
        {"other_host", "http://link.example:3000/start", "http://link.example.other:3000/success", -1, true, false,
         true},
        {"other_scheme", "http://link.example:3000/start", "https://link.example:3000/success", -1, true, false,
         true},
        {"port_30001_no_watch", "http://link.example:30001/start", "http://link.example:30001/success", -1, false,
         false, false},
        {"no_port_no_watch", "http://link.example/start", "http://elsewhere.example/", -1, false, false, false},
        {"short_no_watch", ":3000", "http://link.example:3000/success", -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Results of the previous case are wiped; without this its chat lines and boxes would be
        // counted again.
        host = {};
        CWebBrowser* browser = registry.OpenWebBrowserWindow(300, 200);
        ASSERT_NE(browser, nullptr);
        browser->Navigate(c.navigated);
        // Moves the page on without a new Navigate, as a redirect would; the next frame pass reads
        // this address.
        FakeBrowserEngine::made.back()->address = c.current;
        registry.ProcessFrame();
        EXPECT_EQ(host.snsConnected, c.connected);
        EXPECT_EQ(host.boxes.size(), c.failBox ? 1u : 0u);
        if (c.failBox) EXPECT_EQ(host.boxes[0], "sns auth failed|message");
        EXPECT_EQ(host.lines.size(), c.chat3233 ? 1u : 0u);
        if (c.chat3233) EXPECT_EQ(host.lines[0].colour, 255u);
        // Never closed inside the frame pass; at the next input pass.
        EXPECT_EQ(registry.Count(), 1u);
        registry.ProcessCloseQueue();
        EXPECT_EQ(registry.Count(), c.closes ? 0u : 1u);
        // Cases that leave the browser open would otherwise carry it into the next case and upset
        // the count of one.
        registry.RemoveAll();
    }
}

TEST_F(BrowserTest, MouseLockAndCursorHandOver) {
    host.lock = true;
    host.mouseX = 40;
    host.mouseY = 50;
    // Owned by the test and never registered, so the moment of destruction can be chosen.
    auto first = std::make_unique<CWebBrowser>();
    // The constructor itself releases the lock, before any window exists, and leaves the mouse
    // position alone.
    EXPECT_FALSE(host.lock);
    EXPECT_EQ(host.mouseX, 40);
    first->Create(host.MainWindow(), 300, 200);
    first->Navigate("http://pages.example/");
    auto second = std::make_unique<CWebBrowser>();  // the lock was off: nothing to give back later
    second.reset();
    EXPECT_FALSE(host.lock);
    EXPECT_EQ(host.activations, 0);

    host.pointerOverMain = false;
    first->OnFrame();
    EXPECT_TRUE(host.cursorShown);
    // With the pointer off the main window, the system cursor appears and the host's mouse is
    // parked outside the visible area.
    EXPECT_EQ(host.mouseX, -100);
    EXPECT_EQ(host.mouseY, -100);
    host.pointerOverMain = true;
    first->OnFrame();
    EXPECT_FALSE(host.cursorShown);
    host.pointerOverMain = false;
    first->OnFrame();
    // A hidden browser takes no part.
    first->Show(false);
    host.pointerOverMain = true;
    first->OnFrame();
    // The pointer is back over the main window, yet the cursor stays shown: a hidden browser's
    // OnFrame does not switch it.
    EXPECT_TRUE(host.cursorShown);

    host.mouseX = 12;
    first.reset();
    // This browser found the lock on when it was made, so its destruction restores the lock,
    // activates the main window and hides the cursor. The second browser had found it off and did
    // none of this.
    EXPECT_TRUE(host.lock);
    EXPECT_EQ(host.activations, 1);
    EXPECT_FALSE(host.cursorShown);
}

TEST_F(BrowserTest, TheLinkBoxOpensTheLinkPageInTheSnsBrowser) {
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    CTwitterDataMgr::GetInstance()->SetUrls("http://link.example:3000/upload", "http://link.example:3000/auth");
    const std::string address = CTwitterDataMgr::GetInstance()->MakeAuthAddress();
    std::vector<bool> checks;
    // The setter holds a reference to the local list, so it is removed again before the test ends.
    tal::twitter::SetLinkedSetter([&](bool linked) { checks.push_back(linked); });

    // Windowed: a child of the main window, at most 620 x 850, centred; reused.
    tal::twitter::OnConnectCheckClicked(true);
    ASSERT_EQ(FakeBrowserEngine::made.size(), 1u);
    const auto& child = *FakeBrowserEngine::made[0];
    EXPECT_TRUE(child.child);
    EXPECT_EQ(child.parent, host.MainWindow());
    EXPECT_EQ(child.width, 620);
    // SnsBrowserSize gives 620 x 768 here, and the rule against the screen's exact size takes one
    // pixel off the height.
    EXPECT_EQ(child.height, 767);
    EXPECT_EQ(child.navigated, std::vector<std::string>{address});
    // A click does not check the box by itself: it is set back to unchecked until the service
    // reports success.
    EXPECT_EQ(checks, std::vector<bool>{false});
    tal::twitter::OnConnectCheckClicked(true);
    EXPECT_EQ(FakeBrowserEngine::made.size(), 1u);

    // The service's success page links, checks the box and closes the browser.
    FakeBrowserEngine::made[0]->address = "http://link.example:3000/success";
    // The link address has port 3000, so navigating to it armed the result page watch. This pass
    // sees the success page and queues the close, and the next call carries it out.
    registry.ProcessFrame();
    registry.ProcessCloseQueue();
    EXPECT_EQ(host.snsConnected, 1);
    EXPECT_EQ(registry.Count(), 0u);

    // Unchecking visits the page and closes its browser at once.
    tal::twitter::OnConnectCheckClicked(false);
    ASSERT_EQ(FakeBrowserEngine::made.size(), 2u);
    EXPECT_EQ(FakeBrowserEngine::made[1]->navigated, std::vector<std::string>{address});
    // No queue pass has run since the click, so the browser was closed directly.
    EXPECT_TRUE(FakeBrowserEngine::made[1]->destroyed);
    EXPECT_EQ(registry.Count(), 0u);

    // Full screen: the popup.
    host.fullScreen = true;
    tal::twitter::OnConnectCheckClicked(true);
    ASSERT_NE(registry.GetPopup(), nullptr);
    EXPECT_FALSE(FakeBrowserEngine::made.back()->child);
    tal::twitter::SetLinkedSetter(nullptr);
    CTwitterDataMgr::DestroyInstance();
}

TEST(DesktopBrowserEngine, OpensWebPagesOnTheDesktopAndReportsNoAddress) {
    std::vector<std::string> opened;
    // Replaces the function that would start a real desktop browser, so the test opens nothing. It
    // refers to the local list and is therefore reset at the end.
    tal::platform::SetWebPageStarter([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    auto engine = tal::browser::MakeDesktopEngine();
    const tal::browser::BrowserWindow window = engine->Create(7, 640, 480, false);
    EXPECT_NE(window, 0u);
    EXPECT_TRUE(engine->IsOwnWindow(window));
    // 7 is the parent window passed to Create and must not be taken for the engine's own.
    EXPECT_FALSE(engine->IsOwnWindow(7));
    EXPECT_TRUE(engine->Navigate("https://pages.example/a"));
    // Refused before the starter is called, as the list of opened pages shows by holding one
    // address.
    EXPECT_FALSE(engine->Navigate("file:///etc/passwd"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://pages.example/a"});
    // The desktop's browser does not report where it is. The result page watch treats an empty
    // address as still waiting, so it cannot link or close anything with this engine.
    EXPECT_EQ(engine->Address(), "");
    EXPECT_FALSE(engine->HasAddressBar());
    tal::platform::SetWebPageStarter(nullptr);
}

}  // namespace

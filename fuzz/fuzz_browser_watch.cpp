// Feeds each input as two addresses (the one navigated to, then the one the
// page reports, split at the first newline) to a browser over a recording
// engine and runs its per-frame check, which must close, link or complain
// only as whole-address comparisons allow; also checks the address reader's
// invariants.
#include "contents/browser/BrowserRegistry.h"
#include "contents/browser/CWebBrowser.h"
#include "contents/browser/WebAddress.h"
#include "support/FakeBrowserEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const std::string navigated = input.substr(0, split);
    const std::string current = split == std::string::npos ? std::string() : input.substr(split + 1);

    for (const std::string& text : {navigated, current}) {
        const tal::browser::WebAddress address = tal::browser::ParseWebAddress(text);
        if (address.valid &&
            (address.host.empty() || address.port <= 0 || address.port > 65535 || address.path.empty() ||
             address.path[0] != '/'))
            std::abort();
        const std::string encoded = tal::browser::PercentEncode(text);
        if (encoded.size() < text.size() || encoded.size() > text.size() * 3) std::abort();
    }

    static tal::test::FakeBrowserHost host;
    tal::test::FakeBrowserEngine::made.clear();
    tal::browser::SetEngineMaker([] { return std::make_unique<tal::test::FakeBrowserEngine>(); });
    tal::browser::SetBrowserHost(&host);
    CWebBrowser::SetAuthenticationPage("auth.example/oauth/authenticate");
    host.snsConnected = -1;
    tal::browser::BrowserRegistry& registry = tal::browser::GetBrowserRegistry();
    CWebBrowser* browser = registry.OpenWebBrowserWindow(640, 480);
    if (!browser) std::abort();
    browser->Navigate(navigated);
    tal::test::FakeBrowserEngine::made.back()->address = current;
    registry.ProcessFrame();
    // Linked only on the watched site's own success page.
    if (host.snsConnected == 1) {
        const tal::browser::WebAddress site = tal::browser::ParseWebAddress(navigated);
        if (!tal::browser::IsPageOf(tal::browser::ParseWebAddress(current), site, "/success") || site.port != 3000)
            std::abort();
    }
    registry.ProcessCloseQueue();
    registry.RemoveAll();
    return 0;
}

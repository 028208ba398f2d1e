/*
 * Checks that only complete http or https addresses, in either letter case, count as web
 * addresses, and that the opening call itself refuses others.
 */
#include "platform/OpenUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OpenUrl, OnlyPlainWebAddressesAreOpened) {
    const struct {
        std::string address;
        bool web;
    } cases[] = {
        {"https://example.test/board", true},
        {"HTTP://example.test", true},
        {"http://", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"\\\\host\\share\\run.exe", false},
        {"javascript:alert(1)", false},
        {"ftp://example.test", false},
        {"https://a b.test", false},
        {"https://example.test/\x7F", false},
        {"https://example.test/\n", false},
        {" https://example.test", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tal::platform::IsWebAddress(c.address), c.web) << c.address;
    // Only a refused address is passed here, so a passing run opens nothing on the machine.
    EXPECT_FALSE(tal::platform::OpenWebPage("file:///etc/passwd"));
}

}  // namespace

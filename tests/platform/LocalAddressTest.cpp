/*
 * Checks that the address query reports real system addresses, and that a registered source
 * replaces it until a null one is set.
 */
#include "platform/LocalAddress.h"

#include <gtest/gtest.h>

namespace tal::platform {
namespace {

TEST(LocalAddress, TheSystemListsUsableAddresses) {
    std::vector<uint32_t> addresses{1, 2, 3};
    ASSERT_TRUE(LocalIPv4Addresses(addresses));
    EXPECT_FALSE(addresses.empty());  // at least loopback
    for (uint32_t address : addresses) EXPECT_NE(address, 0u);
}

TEST(LocalAddress, ASourceStandsInUntilCleared) {
    SetLocalAddressSource([](std::vector<uint32_t>& out) {
        out.push_back(42);
        return false;
    });
    // The old entries must go: the source only appends 42, yet the result is exactly {42}.
    std::vector<uint32_t> addresses{1, 2, 3};
    EXPECT_FALSE(LocalIPv4Addresses(addresses));
    EXPECT_EQ(addresses, std::vector<uint32_t>{42});
    SetLocalAddressSource(nullptr);
    EXPECT_TRUE(LocalIPv4Addresses(addresses));
    EXPECT_NE(addresses, std::vector<uint32_t>{42});
}

}  // namespace
}  // namespace tal::platform

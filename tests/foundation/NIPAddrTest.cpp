/*
 * Checks how IPv4 addresses are parsed, printed and sorted into private and public, and how one of
 * the machine's own is picked. An address travels as a 32-bit integer whose bytes in memory are in
 * network order, so expected values are built from text or compared byte by byte, not written as
 * integers. The tests on local addresses put a list of their own in place of the platform's for
 * one case at a time.
 */
#include "foundation/NIPAddr.h"

#include "foundation/ThreadSafeBuffer.h"
#include "platform/LocalAddress.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// The address's bytes in memory order.
std::array<uint8_t, 4> Octets(uint32_t address) {
    std::array<uint8_t, 4> bytes;
    // Copying the bytes keeps the check the same on little- and big-endian machines, where the
    // integer itself has different values.
    std::memcpy(bytes.data(), &address, 4);
    return bytes;
}

uint32_t Addr(const char* text) { return NIPAddr(text).address; }

TEST(NIPAddr, ParsesDottedQuadsIntoNetworkOrder) {
    EXPECT_EQ(Octets(Addr("10.1.2.3")), (std::array<uint8_t, 4>{10, 1, 2, 3}));
    EXPECT_EQ(NIPAddr().address, 0u);
    EXPECT_EQ(NIPAddr(0).address, 0u);

    // In "10.1.258" the last part fills two bytes, and 258 is 1 * 256 + 2, hence 10.1.1.2. The
    // last part's limit follows from that: 65536 no longer fits two bytes, nor 16777216 three, nor
    // 4294967296 four. "08" fails because 8 is not an octal digit.
    const struct {
        const char* text;
        const char* parsedAs;  // null: refused
    } cases[] = {
        {"0.0.0.0", "0.0.0.0"},
        {"192.168.0.1", "192.168.0.1"},
        {"255.255.255.254", "255.255.255.254"},
        // Shorter forms: the last part fills the bytes that are left.
        {"10.1", "10.0.0.1"},
        {"10.1.258", "10.1.1.2"},
        {"167772161", "10.0.0.1"},
        {"1.16777215", "1.255.255.255"},
        // A leading 0 reads octal, 0x hexadecimal.
        {"012.0.0.1", "10.0.0.1"},
        {"0x0A.0XfF.0.00", "10.255.0.0"},
        {"0", "0.0.0.0"},
        // Refused.
        {"", nullptr},
        {".", nullptr},
        {"1.2.3.", nullptr},
        {".1.2.3", nullptr},
        {"1..2.3", nullptr},
        {"1.2.3.4.5", nullptr},
        {"256.0.0.1", nullptr},
        {"1.2.3.256", nullptr},
        {"1.2.65536", nullptr},
        {"1.16777216", nullptr},
        {"4294967296", nullptr},
        {"99999999999999999999999999999", nullptr},
        {"08.1.2.3", nullptr},
        {"1.2.3.09", nullptr},
        {"0x", nullptr},
        {"0x.1.2.3", nullptr},
        {"0xg", nullptr},
        {"-1.2.3.4", nullptr},
        {"+1.2.3.4", nullptr},
        {" 1.2.3.4", nullptr},
        {"1.2.3.4 ", nullptr},
        {"1.2.3.4 trailing", nullptr},
        {"1.2.3.4x", nullptr},
        {"a.b.c.d", nullptr},
        {"localhost", nullptr},
        {"1.2.3.4\n", nullptr},
    };
    for (const auto& c : cases) {
        const uint32_t parsed = Addr(c.text);
        if (c.parsedAs) {
            EXPECT_STREQ(NIPAddr(parsed).ToText(), c.parsedAs) << c.text;
        } else {
            EXPECT_EQ(parsed, NIPAddr::kNone) << c.text;
        }
    }
    const std::string embeddedZero("1.2.3.4\0junk", 12);
    EXPECT_EQ(NIPAddr(embeddedZero).address, NIPAddr::kNone);

    NIPAddr value("1.2.3.4");
    value.SetAddress("nonsense");
    EXPECT_EQ(value.address, NIPAddr::kNone);
    value.SetAddress("4.3.2.1");
    EXPECT_STREQ(value.ToText(), "4.3.2.1");
}

TEST(NIPAddr, TextsComeFromBuffersOfTheirOwn) {
    const char* formatted = FormatThreadSafe("formatted");
    // The NIPAddr is a temporary that is gone after this line, so the text must not live inside
    // the object. The pointers are compared only after all three calls, when any sharing would
    // show.
    const char* text = NIPAddr(Addr("172.16.254.1")).ToText();
    const char* shortText = NIPAddr::ToShortText(Addr("255.255.255.255"));
    EXPECT_STREQ(formatted, "formatted");
    EXPECT_STREQ(text, "172.16.254.1");
    EXPECT_STREQ(shortText, "255.255.255.255");
    // The longest text fills the short buffer exactly.
    EXPECT_EQ(std::strlen(shortText), 15u);
    // The short text reuses one buffer: the second call returns the same pointer and overwrites
    // the first result, so a caller must use or copy it before calling again.
    EXPECT_EQ(NIPAddr::ToShortText(0), shortText);
    EXPECT_STREQ(shortText, "0.0.0.0");
}

TEST(NIPAddr, PrivateBlocksIncludeTheirBounds) {
    const struct {
        const char* text;
        bool isPrivate;
    } cases[] = {
        {"10.0.0.0", true},         {"10.255.255.255", true},   {"172.16.0.0", true},
        {"172.31.255.255", true},   {"192.168.0.0", true},      {"192.168.255.255", true},
        {"10.20.30.40", true},      {"172.20.1.1", true},       {"9.255.255.255", false},
        {"11.0.0.0", false},        {"172.15.255.255", false},  {"172.32.0.0", false},
        {"192.167.255.255", false}, {"192.169.0.0", false},     {"8.8.8.8", false},
        {"127.0.0.1", false},       {"0.0.0.0", false},         {"255.255.255.255", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NIPAddr::IsPrivateAddress(Addr(c.text)), c.isPrivate) << c.text;
}

// Replaces the machine's address list for as long as the object lives. The lambda captures nothing
// and reads static members, so two objects alive together would share one list; keep one at a
// time.
class LocalAddresses {
public:
    explicit LocalAddresses(std::vector<uint32_t> list, bool ok = true) {
        list_ = std::move(list);
        ok_ = ok;
        tal::platform::SetLocalAddressSource([](std::vector<uint32_t>& out) {
            out = list_;
            return ok_;
        });
    }
    ~LocalAddresses() { tal::platform::SetLocalAddressSource(nullptr); }

private:
    static inline std::vector<uint32_t> list_;
    static inline bool ok_ = true;
};

TEST(NIPAddr, LocalAddressIsTheFirstOfTheWantedKind) {
    const struct {
        std::vector<const char*> machine;
        // False makes the source report failure. Its list is then ignored even though it was
        // filled, and both answers are 0.
        bool ok;
        const char* privateOne;  // null: 0
        const char* publicOne;
    } cases[] = {
        {{"127.0.0.1"}, true, nullptr, "127.0.0.1"},
        {{"192.168.1.5", "8.8.4.4", "10.0.0.2", "1.1.1.1"}, true, "192.168.1.5", "8.8.4.4"},
        {{"10.0.0.2", "172.16.0.9"}, true, "10.0.0.2", nullptr},
        {{}, true, nullptr, nullptr},
        {{"10.0.0.2", "1.1.1.1"}, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> list;
        for (const char* text : c.machine) list.push_back(Addr(text));
        // Destroyed at the end of each pass, which removes the source before the next case
        // installs its own.
        LocalAddresses machine(list, c.ok);
        // The argument chooses the kind, false for private and true for public. Loopback falls
        // under public because it lies in no private block.
        EXPECT_EQ(NIPAddr::GetLocalAddress(false), c.privateOne ? Addr(c.privateOne) : 0u) << &c - cases;
        EXPECT_EQ(NIPAddr::GetLocalAddress(true), c.publicOne ? Addr(c.publicOne) : 0u) << &c - cases;
    }
}

}  // namespace

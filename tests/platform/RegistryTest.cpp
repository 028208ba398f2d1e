/*
 * Runs the registry calls against a text store in a temporary folder, covering both the calls and
 * the file format behind them. Tests either write through the calls, reload and read back, or
 * plant file text with WriteStore and check what the parser kept. The loaded store is shared by
 * the whole process, so the fixture redirects the configuration folder and reloads before each
 * test. Handles come from create or open calls and are closed by the test; the Get helper opens
 * and closes its own.
 */
#include "platform/Registry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

namespace tal::platform {
namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        // Comes after the variable is set, so that the reload looks in this test's folder and not
        // in the user's own settings.
        ReloadRegistry();
    }

    void WriteStore(const std::string& text) {
        dir_.Write("talvenor/registry.txt", text);
        // The file was changed behind the registry's back, so without a reload the calls would
        // still answer from memory.
        ReloadRegistry();
    }

    // The value as bytes, or "<none>".
    static std::string Get(RegKey root, const std::string& subkey, const std::string& name, uint32_t* type = nullptr) {
        RegKey key = 0;
        // A missing key and a missing value give the same marker, so a test that must tell them
        // apart has to open the key itself.
        if (!OpenRegistryKey(root, subkey, key)) return "<none>";
        uint32_t t = 0;
        std::vector<uint8_t> data;
        bool ok = QueryRegistryValue(key, name, t, data);
        // Closed before the result is looked at, so a failed query leaves no handle open.
        CloseRegistryKey(key);
        if (!ok) return "<none>";
        if (type) *type = t;
        return std::string(data.begin(), data.end());
    }

    static bool Set(RegKey key, const std::string& name, uint32_t type, const std::string& bytes) {
        // The length comes from the string object, so embedded zeros are stored and no terminator
        // is added to text.
        return SetRegistryValue(key, name, type, bytes.data(), bytes.size());
    }

    test::TempDir dir_;
};

TEST_F(Registry, ValuesPersistWithTheirTypesAndIgnoreNameCase) {
    RegKey key = 0;
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, "Software\\Game\\Setup", key));
    // The explicit length keeps the zero bytes, which would otherwise end the literal. The bytes
    // are little-endian: 20 03 00 00 is 0x320, or 800.
    EXPECT_TRUE(Set(key, "Width", REG_DWORD, std::string("\x20\x03\0\0", 4)));
    // Holds characters that the store's own syntax uses (=, [, ], %, #) and bytes outside ASCII.
    // Length 14 covers 12 visible bytes, the written zero and the literal's own terminator.
    EXPECT_TRUE(Set(key, "Title", REG_SZ, std::string("Tal \xB0\xA1=[x]%#\0", 14)));
    EXPECT_TRUE(Set(key, "Guid", REG_BINARY, std::string("\0\xFF\x10", 3)));
    EXPECT_TRUE(Set(key, "Odd", REG_DWORD, "123456"));  // a DWORD of six bytes is kept as given
    EXPECT_TRUE(Set(key, "", 7, "default"));
    // Replaces 800 with 0x258, or 600. If names were compared by case, this would add a second
    // value and the read of "WIDTH" below could find the old one.
    EXPECT_TRUE(Set(key, "width", REG_DWORD, std::string("\x58\x02\0\0", 4)));  // same value, other case
    CloseRegistryKey(key);
    EXPECT_EQ(dir_.Read("talvenor/registry.txt").rfind("#", 0), 0u);

    ReloadRegistry();  // everything below comes from the file
    uint32_t type = 0;
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "SOFTWARE\\game\\SETUP", "WIDTH", &type), std::string("\x58\x02\0\0", 4));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "software\\game\\setup", "title", &type), std::string("Tal \xB0\xA1=[x]%#\0", 14));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "software\\game\\setup", "Guid", &type), std::string("\0\xFF\x10", 3));
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "software\\game\\setup", "Odd", &type), "123456");
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "software\\game\\setup", "", &type), "default");
    EXPECT_EQ(type, 7u);
    // The same path under another root is a different key.
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "software\\game\\setup", "Width"), "<none>");
}

TEST_F(Registry, EmptyKeysAndEveryByteSurviveAReload) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    RegKey key = 0;
    // Key names take every byte from 0x20 up except 0x5C, the backslash that separates the parts.
    // Value names and data have no such limit, so the next call uses all 256 bytes, zero and line
    // breaks included.
    ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, "A\\" + all.substr(0x20, 0x5C - 0x20) + all.substr(0x5D), key));
    EXPECT_TRUE(Set(key, all, REG_SZ, all));
    RegKey empty = 0;
    // A key without values must still be written to the file. One trailing backslash is accepted
    // and adds no part: the key is found below without it.
    ASSERT_TRUE(CreateRegistryKey(HKEY_USERS, "Nothing\\Here\\", empty));
    CloseRegistryKey(key);
    CloseRegistryKey(empty);
    ReloadRegistry();
    EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "a\\" + all.substr(0x20, 0x5C - 0x20) + all.substr(0x5D), all), all);
    RegKey reopened = 0;
    EXPECT_TRUE(OpenRegistryKey(HKEY_USERS, "nothing\\here", reopened));
    CloseRegistryKey(reopened);
}

TEST_F(Registry, RefusedKeysAndHandles) {
    RegKey key = 0;
    EXPECT_FALSE(OpenRegistryKey(HKEY_CURRENT_USER, "Missing", key));
    EXPECT_EQ(key, 0u);
    // An empty part at the start or in the middle is refused, and so are a control character and a
    // lone backslash.
    for (const char* bad : {"\\Lead", "a\\\\b", "tab\there", "\\"}) {
        EXPECT_FALSE(CreateRegistryKey(HKEY_CURRENT_USER, bad, key)) << bad;
    }
    // Neither 12345 nor 0 is a root or an open handle, so there is no parent to create under.
    EXPECT_FALSE(CreateRegistryKey(12345, "x", key));
    EXPECT_FALSE(CreateRegistryKey(0, "x", key));

    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, "Parent", key));
    RegKey child = 0;
    ASSERT_TRUE(CreateRegistryKey(key, "Child", child));
    RegKey same = 0;
    ASSERT_TRUE(OpenRegistryKey(key, "", same));  // an empty subkey opens the key again
    // Each open gives a handle of its own, so both need closing.
    EXPECT_NE(same, key);
    EXPECT_TRUE(Set(child, "v", REG_SZ, "1"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "parent\\child", "v"), "1");
    CloseRegistryKey(child);
    EXPECT_FALSE(Set(child, "v", REG_SZ, "2"));  // closed
    EXPECT_FALSE(SetRegistryValue(key, "v", REG_SZ, nullptr, 3));
    CloseRegistryKey(HKEY_CURRENT_USER);  // roots stay open
    EXPECT_TRUE(Set(HKEY_CURRENT_USER, "root", REG_SZ, "r"));
    CloseRegistryKey(key);
    CloseRegistryKey(same);
}

TEST_F(Registry, AFailedSaveChangesNothing) {
    // A plain file stands where the configuration folder should be. Creating a folder below it
    // fails even for root, which a mere permission change would not ensure.
    dir_.Write("file", "x");
    ::setenv("XDG_CONFIG_HOME", (dir_.Path() + "/file").c_str(), 1);  // the folder cannot be made
    ReloadRegistry();
    RegKey key = 0;
    EXPECT_FALSE(CreateRegistryKey(HKEY_CURRENT_USER, "New", key));
    // The failed create must be undone in memory too, or the key would be visible until the next
    // reload.
    EXPECT_FALSE(OpenRegistryKey(HKEY_CURRENT_USER, "New", key));
    EXPECT_FALSE(Set(HKEY_CURRENT_USER, "v", REG_SZ, "x"));
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "", "v"), "<none>");
}

TEST_F(Registry, ThreadsWriteWithoutLosingValues) {
    RegKey key = 0;
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, "T", key));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // All four threads share one handle, and t is copied because the loop goes on changing it.
        // The 80 names differ, so no write may replace another.
        threads.emplace_back([key, t] {
            for (int i = 0; i < 20; ++i) Set(key, std::to_string(t) + "-" + std::to_string(i), REG_SZ, "v");
        });
    }
    for (auto& thread : threads) thread.join();
    CloseRegistryKey(key);
    // Reads back from the file: a save that overwrote a newer one with older contents shows up as
    // a missing value.
    ReloadRegistry();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(Get(HKEY_CURRENT_USER, "T", std::to_string(t) + "-" + std::to_string(i)), "v");
    }
}

struct DamagedStore {
    const char* what;
    std::string text;
    std::map<std::string, std::string> expect;  // value name under HKCU\K -> bytes or "<none>"
};

// Found by gtest when it prints a parameter, so a failure shows the case's label instead of raw
// bytes.
void PrintTo(const DamagedStore& c, std::ostream* os) { *os << c.what; }

class RegistryDamaged : public Registry, public ::testing::WithParamInterface<DamagedStore> {};

TEST_P(RegistryDamaged, LoadsWhatParsesAndSkipsTheRest) {
    const DamagedStore& c = GetParam();
    // Every case ends with an intact key that must load whatever came before.
    WriteStore(c.text + "\n[HKEY_CURRENT_USER\\Good]\nok=sz:\"yes\"\n");
    // Damage must not spread: the line break added after the case text ends a cut header or
    // string, and the next header starts afresh.
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Good", "ok"), "yes");
    for (const auto& [name, bytes] : c.expect) EXPECT_EQ(Get(HKEY_CURRENT_USER, "K", name), bytes) << name;
    // The next change writes a store that loads cleanly.
    EXPECT_TRUE(Set(HKEY_CURRENT_USER, "after", REG_SZ, "1"));
    // The change above rewrote the store, so this load shows that the intact key survived the
    // rewrite.
    ReloadRegistry();
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Good", "ok"), "yes");
}

// Numbers need all eight hex digits: 0000002 is dropped, while 0000002a is 42 and reads as 2A 00
// 00 00. A broken header also ends the key before it, so the b that follows does not land in K. A
// bad escape drops its whole value, while "ok%41" gives "okA". When a key and value are repeated
// in another case, the later one wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryDamaged,
    ::testing::Values(
        DamagedStore{"empty", "", {{"a", "<none>"}}},
        DamagedStore{"garbage", std::string("\x00\xFF\x89PNG\r\n\x1A\n\x00\x00[[[]]]===%%%", 24), {}},
        DamagedStore{"value before any key", "a=sz:\"x\"\n[HKEY_CURRENT_USER\\K]\nb=sz:\"y\"", {{"a", "<none>"}, {"b", "y"}}},
        DamagedStore{"unknown root", "[HKEY_NOWHERE\\K]\na=sz:\"x\"", {{"a", "<none>"}}},
        DamagedStore{"header cut short", "[HKEY_CURRENT_USER\\K]\na=sz:\"x\"\n[HKEY_CURRENT_USER\\K\nb=sz:\"y\"",
                     {{"a", "x"}, {"b", "<none>"}}},
        DamagedStore{"empty key name", "[HKEY_CURRENT_USER\\\\K]\na=sz:\"x\"", {{"a", "<none>"}}},
        DamagedStore{"dword cut short", "[HKEY_CURRENT_USER\\K]\na=dword:0000002\nb=dword:0000002a",
                     {{"a", "<none>"}, {"b", std::string("\x2A\0\0\0", 4)}}},
        DamagedStore{"dword not hex", "[HKEY_CURRENT_USER\\K]\na=dword:0000zz2a", {{"a", "<none>"}}},
        DamagedStore{"odd hex digits", "[HKEY_CURRENT_USER\\K]\na=hex(3):0a0", {{"a", "<none>"}}},
        DamagedStore{"absurd type", "[HKEY_CURRENT_USER\\K]\na=hex(99999999999):00\nb=hex():00\nc=hex(3:00",
                     {{"a", "<none>"}, {"b", "<none>"}, {"c", "<none>"}}},
        DamagedStore{"broken escapes", "[HKEY_CURRENT_USER\\K]\na=sz:\"%4\"\nb=sz:\"%zz\"\nc=sz:\"\x01\"\nd=sz:\"ok%41\"\ne=sz:\"cut\nf=sz:\"",
                     {{"a", "<none>"}, {"b", "<none>"}, {"c", "<none>"}, {"d", "okA"}, {"e", "<none>"}, {"f", "<none>"}}},
        DamagedStore{"unknown kind", "[HKEY_CURRENT_USER\\K]\na=qword:1\nb\n=", {{"a", "<none>"}, {"b", "<none>"}}},
        DamagedStore{"windows line ends", "[HKEY_CURRENT_USER\\K]\r\na=sz:\"x\"\r\n", {{"a", "x"}}},
        DamagedStore{"repeated key and value", "[HKEY_CURRENT_USER\\K]\na=sz:\"1\"\n[hkey_current_user\\k]\nA=sz:\"2\"",
                     {{"a", "2"}}}),
    [](const auto& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so the spaces in the labels
        // are replaced. Labels must stay distinct after that.
        for (char c : std::string(info.param.what)) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
        return name;
    });

TEST_F(Registry, EveryTruncationOfAStoreLoadsSafely) {
    RegKey key = 0;
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, "K\\Deeper", key));
    Set(key, "d", REG_DWORD, std::string("\x01\x02\x03\x04", 4));
    Set(key, "s", REG_SZ, "text\xB0\xA1");
    Set(key, "b", REG_BINARY, "\x7F\x80");
    CloseRegistryKey(key);
    const std::string full = dir_.Read("talvenor/registry.txt");
    // Runs from the empty file up to and including the whole one, so each possible cut inside a
    // header, name or value is loaded once.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        WriteStore(full.substr(0, cut));
        // A value is either whole or missing, never a shorter reading of itself.
        std::string d = Get(HKEY_CURRENT_USER, "K\\Deeper", "d");
        std::string s = Get(HKEY_CURRENT_USER, "K\\Deeper", "s");
        std::string b = Get(HKEY_CURRENT_USER, "K\\Deeper", "b");
        EXPECT_TRUE(d == "<none>" || d == std::string("\x01\x02\x03\x04", 4)) << cut;
        EXPECT_TRUE(s == "<none>" || s == "text\xB0\xA1") << cut;
        EXPECT_TRUE(b == "<none>" || b == "\x7F\x80") << cut;
    }
}

}  // namespace
}  // namespace tal::platform

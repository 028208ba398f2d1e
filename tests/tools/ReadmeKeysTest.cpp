// The README's table of keys calls each key what the game's hot-key window
// calls it. Checked against the sample key scripts the player starts with,
// so that a key moved there is moved in the README too.
#include "SampleScripts.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "support/DocumentSection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace readme_keys_test {

constexpr const char* kKeysHeading = "## Keys";
// The window manager's own key: it closes windows and opens the menu, no hot key.
constexpr const char* kWindowManagerKey = "Esc";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The parts of text between the separators, trimmed.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    auto trimmed = [](const std::string& part) {
        const size_t first = part.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : part.substr(first, part.find_last_not_of(' ') - first + 1);
    };
    size_t from = 0;
    for (size_t at = text.find(by); at != std::string::npos; at = text.find(by, from)) {
        parts.push_back(trimmed(text.substr(from, at - from)));
        from = at + by.size();
    }
    parts.push_back(trimmed(text.substr(from)));
    return parts;
}

struct KeyRow {
    std::string keys, does;
};

std::vector<KeyRow> ReadmeKeyRows() {
    std::vector<KeyRow> rows;
    std::vector<tal::test::DocumentLine> lines;
    if (!tal::test::ReadDocumentSection("README.md", kKeysHeading, lines)) return rows;
    for (const tal::test::DocumentLine& line : lines) {
        // The Markdown escapes the backquote of Ctrl+` with a backslash.
        std::string unescaped;
        for (size_t i = 0; i < line.text.size(); ++i)
            if (line.text.compare(i, 2, "\\`") != 0) unescaped += line.text[i];
        const std::vector<std::string> cells = tal::test::TableCells(unescaped);
        if (cells.size() == 2 && cells[0] != "Key" && cells[0].rfind("---", 0) != 0)
            rows.push_back({cells[0], cells[1]});
    }
    return rows;
}

TEST(ReadmeKeys, EveryKeyOfTheTableDoesWhatTheHotKeyWindowSays) {
    const tal::test::TempDir dir(true);
    for (const auto& [name, text] : tal::tools::BuildSampleScripts())
        if (name.find("HotKey_v2") != std::string::npos) dir.Write(name, text);
    CLuaMgr lua;
    lua.Init();
    ASSERT_TRUE(lua.LoadFile("Lua Files\\HotKey_v2", true, false));
    // Key text ("Alt+E") -> what the hot-key window calls it.
    std::map<std::string, std::string> bound;
    for (int list = 1; list <= 4; ++list) {
        int size = 0;
        ASSERT_TRUE(CallLuaFunction(&lua, "GetOriginalHotKeyListSize", "d>d", list, &size));
        for (int index = 0; index < size; ++index) {
            int key = 0, modifier = 0;
            std::string text, description;
            ASSERT_TRUE(CallLuaFunction(&lua, "GetOriginalHotKeyInfo", "dd>ddss", list, index, &key, &modifier,
                                        &text, &description));
            if (!text.empty()) bound.emplace(text, description);
        }
    }
    ASSERT_FALSE(bound.empty());

    const std::vector<KeyRow> rows = ReadmeKeyRows();
    ASSERT_GT(rows.size(), 10u) << "the README's key table under \"" << kKeysHeading << "\"";
    for (const KeyRow& row : rows) {
        const std::vector<std::string> keys = Split(row.keys, " / ");
        const std::vector<std::string> does = Split(row.does, " / ");
        if (keys.size() != does.size()) {
            ADD_FAILURE() << row.keys << ": as many meanings as keys, parted by \" / \"";
            continue;
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == kWindowManagerKey) continue;
            // "F1 ... F9, Ctrl+1 ... Ctrl+9": every key named must be bound.
            std::vector<std::string> named;
            for (const std::string& run : Split(keys[i], ", "))
                for (const std::string& key : Split(run, " ... ")) named.push_back(key);
            for (const std::string& key : named)
                EXPECT_TRUE(bound.count(key) != 0) << key << " is in the README's keys, but bound to nothing";
            if (named.size() != 1 || bound.count(keys[i]) == 0) continue;
            const std::string name = Lower(bound.at(keys[i]));
            EXPECT_EQ(does[i].compare(0, name.size(), name), 0)
                << keys[i] << " is \"" << bound.at(keys[i]) << "\" in the hot-key window; the README says \""
                << does[i] << "\"";
        }
    }
}

}  // namespace readme_keys_test

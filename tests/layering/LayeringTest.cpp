// Every project include in src/ points down: a folder includes its own floor
// and the floors below it, never one above. A lower folder that must reach a
// higher one owns a *Host.h interface that the higher one implements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Floor {
    std::string_view folder;  // under src/; its subfolders stand on the same floor
    int level;                // 0 is the ground; a folder includes levels up to its own
    std::string_view why;     // where the floor departs from the plain build order
};

// The floors in the subsystems' build order, lowest first. Two groups stand
// elsewhere than their place in that order, each row saying why.
constexpr Floor kFloors[] = {
    {"platform", 0, "operating-system services only: the ground floor, under every subsystem"},
    {"foundation", 1, ""},
    {"resource", 2, ""},
    {"3dlib", 3, ""},
    {"network", 4, ""},
    {"script", 5, ""},
    {"gamestate", 6, ""},
    {"app", 7, ""},
    {"ui/framework", 8, ""},
    {"ui/controls", 9, ""},
    {"contents", 10,
     "built late, yet stands below every window: windows show what its managers hold, and a manager "
     "reaches a window only by its id, through ui/framework's window manager"},
    {"spreadsheet", 11, "reads workbooks into the records of contents, so it stands right above it"},
    {"world", 12, ""},
    {"actor", 13, ""},
    {"effect/prim", 14, ""},
    {"effect/object", 15, ""},
    {"effect/skill", 16, ""},
    // The windows stand above actor: those that draw a character call its renderer.
    {"ui/windows/chat", 17, ""},
    {"ui/windows/worldmap", 17, ""},
    {"ui/windows/navigation", 17, ""},
    {"ui/windows/shortcut", 17, ""},
    {"ui/windows/booking", 17, ""},
    {"ui/windows/occasions", 17, ""},
    {"ui/windows/common", 18, ""},
    {"ui/windows/items", 19, ""},
    {"ui/windows/guild_party_mail", 20, ""},
    {"ui/windows/progress_events_options", 20, ""},
    {"mode/login", 21,
     "the modes stand on top, above the windows, effects and managers they create; those reach a mode "
     "only through the *Host.h interfaces it implements"},
    {"mode/game", 22, "with its packet handlers, one library: the mode installs the table they fill"},
};

// The floor of a path under src/ ("ui/windows/items/x/Y.h"): the row of its
// longest folder prefix; none for a file at the top of src/ or an unknown folder.
std::optional<Floor> FloorOf(std::string_view path) {
    std::optional<Floor> best;
    for (const Floor& floor : kFloors) {
        const bool inside = path.size() > floor.folder.size() && path.starts_with(floor.folder) &&
                            path[floor.folder.size()] == '/';
        if (inside && (!best || floor.folder.size() > best->folder.size())) best = floor;
    }
    return best;
}

// Why `from` may not include `included`, or nothing when it may.
std::optional<std::string> Refusal(std::string_view from, std::string_view included) {
    const std::optional<Floor> a = FloorOf(from);
    const std::optional<Floor> b = FloorOf(included);
    if (!a) return std::string(from) + " lies in no floor of the table";
    if (!b) return std::string(included) + " lies in no floor of the table";
    if (b->level <= a->level) return std::nullopt;
    std::string why = std::string(a->folder) + " (floor " + std::to_string(a->level) + ") must not include " +
                      std::string(b->folder) + " (floor " + std::to_string(b->level) + ")";
    if (!b->why.empty()) why += "; " + std::string(b->folder) + ": " + std::string(b->why);
    return why;
}

const fs::path& SourceRoot() {
    static const fs::path root = TAL_SOURCE_ROOT;
    return root;
}

// The path of a line's `#include "folder/File.h"`, or nothing for another line.
std::optional<std::string> ProjectInclude(std::string_view line) {
    auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#')) return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return std::nullopt;
    line.remove_prefix(7);
    skipBlanks();
    if (!line.starts_with('"')) return std::nullopt;
    line.remove_prefix(1);
    const size_t end = line.find('"');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view path = line.substr(0, end);
    // A project header is included by its path under src/.
    if (path.find('/') == std::string_view::npos) return std::nullopt;
    return std::string(path);
}

bool IsSourceFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c" || ext == ".inc";
}

TEST(Layering, RuleRefusesOnlyIncludesUpTheFloors) {
    struct Case {
        std::string_view from;
        std::string_view included;
        bool allowed;
    };
    const Case cases[] = {
        {"script/ItemInfoOps.cpp", "foundation/ByteReader.h", true},
        {"script/ItemInfoOps.cpp", "ui/controls/UIListBox.h", false},
        {"platform/Model.cpp", "foundation/ByteReader.h", false},
        {"gamestate/InventoryState.h", "script/ItemInfo.h", true},
        {"ui/framework/UIFrameWnd.cpp", "ui/controls/UIButton.h", false},
        {"contents/emblem/CEmblemDataMgr.cpp", "ui/framework/UIWindowMgr.h", true},
        {"contents/barter/Offers.cpp", "ui/windows/items/barter/UIBarterWnd.h", false},
        {"contents/quest/Quests.cpp", "mode/game/CGameMode.h", false},
        {"ui/windows/items/equipment/UIPreviewEquipWnd.cpp", "actor/CCharacterRender.h", true},
        {"ui/windows/worldmap/CWorldViewMgr.cpp", "ui/windows/navigation/CNaviMgr.h", true},
        {"ui/windows/common/UIMenuIconWnd.cpp", "ui/windows/items/UIItemWnd.h", false},
        {"ui/windows/chat/UINewChatWnd.cpp", "mode/game/CGameMode.h", false},
        {"effect/skill/CTalEffect.cpp", "effect/prim/CPrim.h", true},
        {"effect/prim/CPrim.cpp", "effect/skill/CTalEffect.h", false},
        {"mode/game/CGameMode.cpp", "mode/game/packets/PacketTable.h", true},
        {"mode/game/packets/ChatPackets.cpp", "mode/game/CGameMode.h", true},
        {"mode/login/CLoginMode.cpp", "mode/game/CGameMode.h", false},
        {"mode/game/CGameMode.cpp", "mode/login/CLoginMode.h", true},
        {"spreadsheet/TableText.cpp", "contents/entryqueue/EntryQueueInfo.h", true},
        {"newfolder/X.cpp", "foundation/ByteReader.h", false},
        {"foundation/X.cpp", "newfolder/Y.h", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!Refusal(c.from, c.included).has_value(), c.allowed) << c.from << " -> " << c.included;
    }
}

TEST(Layering, ReadsTheProjectIncludesOfALine) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"#include \"script/ItemInfo.h\"", "script/ItemInfo.h"},
        {"  #  include   \"ui/framework/UIWindow.h\"  // why", "ui/framework/UIWindow.h"},
        {"#include <gtest/gtest.h>", std::nullopt},
        {"#include \"tiny_gltf.h\"", std::nullopt},
        {"// #include \"ui/controls/ItemInfo.h\"", std::nullopt},
        {"#include \"script/ItemInfo.h", std::nullopt},
        {"#define X 1", std::nullopt},
    };
    for (const auto& [line, path] : cases) EXPECT_EQ(ProjectInclude(line), path) << line;
}

TEST(Layering, EveryFolderOfSrcHasAFloor) {
    ASSERT_TRUE(fs::is_directory(SourceRoot())) << SourceRoot();
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot())) {
        if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
        const std::string rel = entry.path().lexically_relative(SourceRoot()).generic_string();
        // The program's own main stands above every floor.
        if (rel.find('/') == std::string::npos) continue;
        EXPECT_TRUE(FloorOf(rel).has_value()) << rel << ": give its folder a row in kFloors";
    }
}

TEST(Layering, EveryIncludeOfSrcPointsDown) {
    int includes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot())) {
        if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
        const std::string rel = entry.path().lexically_relative(SourceRoot()).generic_string();
        if (rel.find('/') == std::string::npos) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::optional<std::string> included = ProjectInclude(line);
            if (!included) continue;
            ++includes;
            if (const auto refusal = Refusal(rel, *included)) {
                ADD_FAILURE() << "src/" << rel << ":" << number << " includes \"" << *included << "\": " << *refusal;
            }
        }
    }
    // Guards against a reader that finds nothing to check.
    EXPECT_GT(includes, 1000);
}

}  // namespace

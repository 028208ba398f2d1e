// Feeds each input to the item-link decoder and the rebuild of a record
// from it, against a small item table of the target's own, and checks that
// the rebuilt record stays within its four cards and five options.
#include "FuzzQuiet.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "ui/controls/text/ItemLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path g_dir;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("tal_fuzz_item_link_" + std::to_string(std::random_device{}()));
    Write(g_dir / "System" / "iteminfo_true.lub",
          "AddItem(1201, 'Blade?', 'r', 'Knife', 'r', 4, 1) AddItem(0, 'Zero?', 'r', 'Zero', 'r', 9, 1) "
          "AddItem(501, 'Flask?', 'r', 'Amber Flask', 'r', 0, 0) function main() return true, 'good' end");
    for (const char* name : {"CardItemNameTable.txt", "CardPrefixNameTable.txt", "CardPostfixNameTable.txt",
                             "itemSlotTable.txt", "ItemMoveInfoV5.txt"})
        Write(g_dir / "data" / name, "");
    const fs::path previous = fs::current_path();
    fs::current_path(g_dir);
    CItemInfoMgr::CreateInstance();
    CItemInfoMgr::GetInstance()->Load();
    LoadItemTables();
    fs::current_path(previous);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string payload(reinterpret_cast<const char*>(data), size);
    ItemLinkTable table;
    DecodeItemLink(payload, table);
    ItemInfo item;
    if (MakeItemFromLink(table, item)) {
        if (item.optionCount < 0 || item.optionCount > ItemInfo::kMaxOptions) __builtin_trap();
        // What is rebuilt writes a link that reads back to the same record,
        // for every location mask the five-digit field can hold.
        if (item.location < 0 || item.location > 916132831) return 0;
        ItemInfo again;
        if (!ItemFromLinkPayload(BuildItemLink(item), again)) __builtin_trap();
        for (int i = 0; i < ItemInfo::kCardSlots; ++i)
            if (again.cards[i] != item.cards[i]) __builtin_trap();
    }
    return 0;
}

// The crafting table "MetalProcessItemList.txt" is a data file beside the
// client: each input is that file, read by the item-table loader; every line
// kept under an item id is a non-empty text, never an id line itself, and an
// id without lines answers an empty list.
#include "FuzzQuiet.h"
#include "script/ItemTables.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

bool AllDigits(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fuzz_metal_process_list";
    std::filesystem::create_directories(dir / "data");
    std::filesystem::current_path(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out("data/MetalProcessItemList.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LoadItemTables();
    // The ids a short input can name, and the ends of the range.
    for (int32_t id : {0, 1, 7, 12, 994, 1201, 2147483647, -1}) {
        for (const char* line : GetMetalProcessItems(id)) {
            if (!line || !*line || AllDigits(line)) __builtin_trap();
            (void)std::strlen(line);
        }
    }
    return 0;
}

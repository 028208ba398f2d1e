#pragma once
// The item boxes' Lua tables: what a box needs, read through the table's
// functions of the box item id. The tables are data: values outside their
// bounds are refused and read as a failed query.
#include <cstdint>
#include <string>

class CLuaMgr;

namespace tal::itembox {

struct SynthesisBoxTable {
    int32_t minRefine = 0;
    int32_t maxRefine = 0;
    int32_t needCount = 0;
    std::string description;
};

struct UpgradeBoxTable {
    int32_t minRefine = 0;
    int32_t maxRefine = 0;
    int32_t minOptions = 0;
    std::string description;
};

// set_resource_item_list runs first: its add_ingredient calls reach the
// open synthesis box (window 290).
SynthesisBoxTable ReadSynthesisBoxTable(CLuaMgr* lua, uint32_t boxItemId);
// The bounds first, then set_resource_item_list (whose calls reach window
// 302); the description is read by ReadUpgradeBoxDescription after the list
// is filled.
UpgradeBoxTable ReadUpgradeBoxBounds(CLuaMgr* lua, uint32_t boxItemId);
void FillUpgradeBoxIngredients(CLuaMgr* lua, uint32_t boxItemId);
std::string ReadBoxDescription(CLuaMgr* lua, const char* table, uint32_t boxItemId);

// Puts add_ingredient and add_ingredient_lepore_upgrade_box in the main Lua
// state (and in every main state made later).
void InstallBoxLuaFunctions();

}  // namespace tal::itembox

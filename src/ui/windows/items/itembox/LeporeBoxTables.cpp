/*
 * Asks the boxes' Lua tables what a box item needs and turns the answers into bounded C++ values.
 * Numbers and strings return through the call itself, while the ingredients arrive through C
 * functions that Lua calls back, which look up the open box window and add to it. So the window
 * has to be registered with the window manager, and the functions installed, before a table's
 * ingredient list is run. A failed or refused number reads as 0, a failed description as an empty
 * string.
 */
#include "ui/windows/items/itembox/LeporeBoxTables.h"

#include "script/LuaCFunctions.h"
#include "script/LuaCall.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"

#include <lua.hpp>

namespace tal::itembox {
namespace {

constexpr const char* kSynthesisTable = UILeporeBoxWnd::kTable;
constexpr const char* kUpgradeTable = UILeporeUpgradeBoxWnd::kTable;

// A number query; the bounded value, or `fallback` when the call failed or
// the value was refused.
int32_t QueryBounded(CLuaMgr* lua, const char* table, const char* key, uint32_t boxItemId, int low, int high) {
    double value = 0;
    if (!CallLuaTableFunction(lua, table, key, "d>l", static_cast<int>(boxItemId), &value)) return 0;
    int32_t out = 0;
    // A refused value is not clamped: with a high bound of 20, a table value of 25 comes back as
    // 0, the same as a failed call or a real 0, so callers cannot tell these apart.
    return AcceptTableValue(table, key, value, low, high, out) ? out : 0;
}

// Lua raises argument errors with longjmp: the numbers are fetched before
// any C++ object is made.
int AddIngredient(lua_State* L) {
    const double id = luaL_checknumber(L, 1);
    const double amount = luaL_checknumber(L, 2);
    // The cast gives null for no window and for a window of another type; the ingredient is then
    // dropped and the script carries on.
    auto* box = dynamic_cast<UILeporeBoxWnd*>(UIWindowMgr::GetInstance().GetWindow(UILeporeBoxWnd::kWindowId));
    if (!box) return 0;
    int32_t itemId = 0, count = 0;
    // The low bound keeps id 0 out and the high one is the largest int32_t. The amount starts at 1
    // as well, so taking an ingredient from a stack always lowers its count.
    if (!AcceptTableValue(kSynthesisTable, "add_ingredient id", id, 1, 0x7FFFFFFF, itemId)) return 0;
    if (!AcceptTableValue(kSynthesisTable, "add_ingredient amount", amount, 1, kMaxAmount, count)) return 0;
    box->AddIngredient(itemId, count);
    return 0;
}

int AddUpgradeIngredient(lua_State* L) {
    const double id = luaL_checknumber(L, 1);
    auto* box =
        dynamic_cast<UILeporeUpgradeBoxWnd*>(UIWindowMgr::GetInstance().GetWindow(UILeporeUpgradeBoxWnd::kWindowId));
    if (!box) return 0;
    int32_t itemId = 0;
    if (!AcceptTableValue(kUpgradeTable, "add_ingredient_lepore_upgrade_box id", id, 1, 0x7FFFFFFF, itemId)) return 0;
    box->AddIngredient(itemId);
    return 0;
}

}  // namespace

std::string ReadBoxDescription(CLuaMgr* lua, const char* table, uint32_t boxItemId) {
    std::string text;
    if (!CallLuaTableFunction(lua, table, "get_need_source_string", "d>s", static_cast<int>(boxItemId), &text))
        return {};
    return text;
}

SynthesisBoxTable ReadSynthesisBoxTable(CLuaMgr* lua, uint32_t boxItemId) {
    SynthesisBoxTable table;
    // The ingredients go into the window, not into the returned struct, and the result is not
    // checked: the bounds are read either way.
    CallLuaTableFunction(lua, kSynthesisTable, "set_resource_item_list", "d", static_cast<int>(boxItemId));
    table.minRefine = QueryBounded(lua, kSynthesisTable, "get_min_need_refine", boxItemId, 0, kMaxRefine);
    table.maxRefine = QueryBounded(lua, kSynthesisTable, "get_max_need_refine", boxItemId, 0, kMaxRefine);
    table.needCount = QueryBounded(lua, kSynthesisTable, "get_need_item_count", boxItemId, 0, kMaxNeedCount);
    table.description = ReadBoxDescription(lua, kSynthesisTable, boxItemId);
    return table;
}

UpgradeBoxTable ReadUpgradeBoxBounds(CLuaMgr* lua, uint32_t boxItemId) {
    UpgradeBoxTable table;
    table.minRefine = QueryBounded(lua, kUpgradeTable, "get_min_need_refine", boxItemId, 0, kMaxRefine);
    table.maxRefine = QueryBounded(lua, kUpgradeTable, "get_max_need_refine", boxItemId, 0, kMaxRefine);
    table.minOptions = QueryBounded(lua, kUpgradeTable, "get_min_need_option_num", boxItemId, 0, kMaxOptionCount);
    return table;
}

void FillUpgradeBoxIngredients(CLuaMgr* lua, uint32_t boxItemId) {
    CallLuaTableFunction(lua, kUpgradeTable, "set_resource_item_list", "d", static_cast<int>(boxItemId));
}

void InstallBoxLuaFunctions() {
    tal::lua::SetMainStateFunction("add_ingredient", AddIngredient);
    tal::lua::SetMainStateFunction("add_ingredient_lepore_upgrade_box", AddUpgradeIngredient);
}

}  // namespace tal::itembox

/*
 * Runs the item data script and collects what it says in one record per item id, then lends those
 * texts to the item table. Load points g_loading at the manager, the script calls the C functions
 * in the unnamed namespace, and these write into Record(id). SetItemInfo comes after Load and
 * hands out pointers into the records, so neither the texts nor the manager may change or go while
 * the table is in use.
 */
#include "script/CItemInfoMgr.h"

#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The manager whose Load runs; the C functions exist only in the state of
// that load, so it is always set when they run.
CItemInfoMgr* g_loading = nullptr;

// The stack position of the k-th of n arguments counted back from the top.
// 0 when the call passed fewer values: a missing argument reads as none
// instead of reaching below the function's own stack.
int Arg(lua_State* L, int n, int k) {
    // With n = 7 and seven values on the stack, k = 1 gives 1; with eight it gives 2, so extra
    // leading values are skipped. With five values k = 1 gives -1, hence 0, while k = 3 gives 1: a
    // short call lacks its first arguments, not its last.
    const int index = lua_gettop(L) - n + k;
    return index >= 1 ? index : 0;
}

// These wrappers keep index 0 away from Lua, for which it is not a valid stack position. Lua's own
// tests are lenient: numeric text passes as a number, and a number passes as a string.
bool IsNumber(lua_State* L, int index) { return index != 0 && lua_isnumber(L, index); }
bool IsString(lua_State* L, int index) { return index != 0 && lua_isstring(L, index); }
bool IsBoolean(lua_State* L, int index) { return index != 0 && lua_type(L, index) == LUA_TBOOLEAN; }

int32_t Number(lua_State* L, int index) { return index != 0 ? tal::lua::ToInt(lua_tonumber(L, index)) : 0; }

// The length comes from Lua, so a text with a zero byte inside is kept whole. There is no test for
// index 0 here: callers check the argument with IsString first.
std::string Text(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

// Each registered function returns these two values to the script: whether the row was taken, and
// a text.
int Answer(lua_State* L, bool ok, const char* text) {
    lua_pushboolean(L, ok);
    lua_pushstring(L, text);
    return 2;
}

int Good(lua_State* L) { return Answer(L, true, "good"); }

__attribute__((format(printf, 2, 3))) int Refuse(lua_State* L, const char* format, ...) {
    char text[2049];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 2048 bytes and its terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return Answer(L, false, text);
}

int AddItem(lua_State* L) {
    const int id = Arg(L, 7, 1);
    // Read before any check so that the refusals can name the item; it is 0 when the first
    // argument is missing or no number.
    const int32_t itemId = Number(L, id);
    if (!IsNumber(L, Arg(L, 7, 7))) return Refuse(L, "7th argment is must number");
    if (!IsNumber(L, Arg(L, 7, 6))) return Refuse(L, "6th argment is must number [itemID:%d]", itemId);
    if (!IsString(L, Arg(L, 7, 5))) return Refuse(L, "5th argment is must string [itemID:%d]", itemId);
    if (!IsString(L, Arg(L, 7, 4))) return Refuse(L, "4th argment is must string [itemID:%d]", itemId);
    if (!IsString(L, Arg(L, 7, 3))) return Refuse(L, "3th argment is must string [itemID:%d]", itemId);
    if (!IsString(L, Arg(L, 7, 2))) return Refuse(L, "2nd argment is must string [itemID:%d]", itemId);
    if (!IsNumber(L, id)) return Refuse(L, "1st argment is must number [itemID:%d]", itemId);

    // The record is made only now, after all seven checks, so a refused row adds no empty item. A
    // second row for the same id overwrites these six fields and leaves descriptions, effect id
    // and costume flag alone.
    CItemInfoMgr::lcData& record = g_loading->Record(itemId);
    record.unidentifiedName = Text(L, Arg(L, 7, 2));
    record.unidentifiedResName = Text(L, Arg(L, 7, 3));
    record.identifiedName = Text(L, Arg(L, 7, 4));
    record.identifiedResName = Text(L, Arg(L, 7, 5));
    record.slotCount = Number(L, Arg(L, 7, 6));
    record.classNum = Number(L, Arg(L, 7, 7));
    return Good(L);
}

int AddDescLine(lua_State* L, bool identified) {
    if (!IsString(L, Arg(L, 2, 2))) return Refuse(L, "2nd argment is must string");
    if (!IsNumber(L, Arg(L, 2, 1))) return Refuse(L, "1st argment is must number");
    // Record makes a missing entry, so description lines may come before the item's AddItem row.
    // Each call appends one line, and call order is line order.
    CItemInfoMgr::lcData& record = g_loading->Record(Number(L, Arg(L, 2, 1)));
    (identified ? record.identifiedDesc : record.unidentifiedDesc).push_back(Text(L, Arg(L, 2, 2)));
    return Good(L);
}

int AddItemUnidentifiedDesc(lua_State* L) { return AddDescLine(L, false); }
int AddItemIdentifiedDesc(lua_State* L) { return AddDescLine(L, true); }

int AddItemEffectInfo(lua_State* L) {
    if (!IsNumber(L, Arg(L, 2, 2))) return Refuse(L, "2nd argment is must number");
    if (!IsNumber(L, Arg(L, 2, 1))) return Refuse(L, "1st argment is must number");
    g_loading->Record(Number(L, Arg(L, 2, 1))).effectId = Number(L, Arg(L, 2, 2));
    return Good(L);
}

int AddItemIsCostume(lua_State* L) {
    if (!IsBoolean(L, Arg(L, 2, 2))) return Refuse(L, "2nd argment is must boolean");
    if (!IsNumber(L, Arg(L, 2, 1))) return Refuse(L, "1st argment is must number");
    g_loading->Record(Number(L, Arg(L, 2, 1))).costume = lua_toboolean(L, Arg(L, 2, 2)) ? 1 : 0;
    return Good(L);
}

const luaL_Reg kFunctions[] = {
    {"AddItem", AddItem},
    {"AddItemUnidentifiedDesc", AddItemUnidentifiedDesc},
    {"AddItemIdentifiedDesc", AddItemIdentifiedDesc},
    {"AddItemEffectInfo", AddItemEffectInfo},
    {"AddItemIsCostume", AddItemIsCostume},
    {nullptr, nullptr},
};

}  // namespace

bool CItemInfoMgr::CreateInstance() {
    if (instance_) return false;
    instance_ = new CItemInfoMgr();
    return instance_->ready_;
}

void CItemInfoMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

bool CItemInfoMgr::Load() {
    const tal::lua::FeatureTable table{"System/iteminfo_true.lub", nullptr, "CItemInfoMgr",
                                       tal::lua::FeatureTable::Verdict::ErrorFound, kFunctions};
    // The previous pointer is put back afterwards, so a load started inside another one leaves the
    // outer load with its own manager.
    CItemInfoMgr* outer = g_loading;
    g_loading = this;
    const bool ok = tal::lua::LoadFeatureTable(table);
    g_loading = outer;
    return ok;
}

void CItemInfoMgr::SetItemInfo(std::map<int32_t, ITEM_DESC>& table) const {
    for (const auto& [id, record] : records_) {
        // Entries already in the table are updated in place. Description lines are appended, not
        // replaced, so a second run on the same table would list each line twice.
        ITEM_DESC& entry = table[id];
        entry.identifiedName = record.identifiedName.c_str();
        entry.identifiedResName = record.identifiedResName.c_str();
        entry.unidentifiedName = record.unidentifiedName.c_str();
        entry.unidentifiedResName = record.unidentifiedResName.c_str();
        for (const std::string& line : record.identifiedDesc) entry.identifiedDesc.push_back(line.c_str());
        for (const std::string& line : record.unidentifiedDesc) entry.unidentifiedDesc.push_back(line.c_str());
        entry.slotCount = record.slotCount;
        entry.classNum = record.classNum;
    }
}

int32_t CItemInfoMgr::GetItemFlag(int32_t itemId) const {
    auto it = records_.find(itemId);
    // 0 stands both for an unknown id and for a known item that is no costume.
    return it == records_.end() ? 0 : it->second.costume;
}

int32_t CItemInfoMgr::GetEffectId(int32_t itemId) const {
    auto it = records_.find(itemId);
    // An item with a record but no AddItemEffectInfo row gives 0, the field's default, so -1 and 0
    // mean different things unless the data itself stores -1.
    return it == records_.end() ? -1 : it->second.effectId;
}

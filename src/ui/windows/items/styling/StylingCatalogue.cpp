/*
 * Answers the styling windows' questions about goods by calling Lua functions of the game data and
 * keeping each answer in a map keyed by the question. A lookup tries its map first; on a miss it
 * counts a Lua call, checks numeric answers against their limits and stores the result, refused
 * ones included, so a bad table costs one call and not one per frame. GoodsAt and SeqNumberOf lean
 * on SizeInTable for their upper bound. Kept answers last until Clear or SetLua.
 */
#include "ui/windows/items/styling/StylingCatalogue.h"

#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"

// Answers kept from the former Lua state may not hold for the new one, so changing the state drops
// them.
void StylingCatalogue::SetLua(CLuaMgr* lua) {
    lua_ = lua;
    Clear();
}

// The refusal texts and the call counter stay, so a refusal already logged is not logged again
// after a reload.
void StylingCatalogue::Clear() {
    sizes_.clear();
    goods_.clear();
    positions_.clear();
    felyn_.clear();
    colouring_.clear();
    payments_.clear();
}

CLuaMgr* StylingCatalogue::Lua() const { return lua_ ? lua_ : GetGameState().GetLuaMgr(); }

// The insert succeeds only for a text not seen before. The text carries the refused value, so
// another bad value for the same table still gets its own log line.
void StylingCatalogue::Refuse(const std::string& what) {
    if (refused_.insert(what).second) tal::Logf("styling shop: refused %s", what.c_str());
}

int StylingCatalogue::SizeInTable(const std::string& table) {
    if (auto it = sizes_.find(table); it != sizes_.end()) return it->second;
    int size = 0;
    ++luaCalls_;
    CallLuaFunction(Lua(), "StylingShop_GetSizeInTable", "s>d", table, &size);
    // A size of 1000 passes and 1001 is refused. The refused size is kept as 0, which makes the
    // table read as empty everywhere.
    if (size < 0 || size > kMaxGoods) {
        Refuse("size " + std::to_string(size) + " of table " + table);
        size = 0;
    }
    sizes_[table] = size;
    return size;
}

int32_t StylingCatalogue::GoodsAt(const std::string& table, int position, int32_t fallback) {
    const int size = SizeInTable(table);
    // Checked before the map is touched, so positions outside the table add no entries: with size
    // 3, positions 0 and 4 give the fallback at once.
    if (position < 1 || position > size) return fallback;
    const auto key = std::make_pair(table, position);
    auto it = goods_.find(key);
    if (it == goods_.end()) {
        // -1 keeps a failed or refused answer.
        int goods = -1;
        ++luaCalls_;
        if (!CallLuaFunction(Lua(), "StylingShop_GetGoods", "sd>d", table, position, &goods)) goods = -1;
        else if (goods < 0) Refuse("goods " + std::to_string(goods) + " in table " + table);
        // The map holds -1 and not the fallback, because the fallback belongs to the caller: two
        // callers passing 0 and 7 for the same failed position each get their own value back.
        it = goods_.emplace(key, goods < 0 ? -1 : goods).first;
    }
    return it->second < 0 ? fallback : it->second;
}

int StylingCatalogue::SeqNumberOf(const std::string& table, int32_t goods) {
    const auto key = std::make_pair(table, goods);
    if (auto it = positions_.find(key); it != positions_.end()) return it->second;
    int position = 0;
    ++luaCalls_;
    CallLuaFunction(Lua(), "StylingShop_GetSeqnumber_by_goods", "sd>d", table, static_cast<int>(goods), &position);
    // A position must name a goods of the table: the request carries it in 16 bits.
    if (position < 0 || position > SizeInTable(table)) {
        Refuse("position " + std::to_string(position) + " in table " + table);
        position = 0;
    }
    positions_[key] = position;
    return position;
}

bool StylingCatalogue::IsFelynGoods(const std::string& table, int32_t goods) {
    const auto key = std::make_pair(table, goods);
    if (auto it = felyn_.find(key); it != felyn_.end()) return it->second;
    bool felyn = false;
    ++luaCalls_;
    CallLuaFunction(Lua(), "StylingShop_GetIsFelyn_by_goods", "sd>b", table, static_cast<int>(goods), &felyn);
    felyn_[key] = felyn;
    return felyn;
}

bool StylingCatalogue::IsColouringAllowed(int32_t headStyle) {
    if (auto it = colouring_.find(headStyle); it != colouring_.end()) return it->second;
    bool colouring = true;
    ++luaCalls_;
    CallLuaFunction(Lua(), "StylingShop_GetIsColoring_by_goods", "d>b", static_cast<int>(headStyle), &colouring);
    colouring_[headStyle] = colouring;
    return colouring;
}

StylingPayment StylingCatalogue::Payment(const std::string& table, int32_t goods) {
    const auto key = std::make_pair(table, goods);
    if (auto it = payments_.find(key); it != payments_.end()) return it->second;
    StylingPayment pay;
    ++luaCalls_;
    CallLuaFunction(Lua(), "StylingShop_GetPayment_by_goods", "sd>ddd", table, static_cast<int>(goods), &pay.price,
                    &pay.item, &pay.alternative);
    if (pay.price < 0 || pay.price > kMaxPrice || pay.item < 0 || pay.alternative < 0) {
        Refuse("payment " + std::to_string(pay.price) + "/" + std::to_string(pay.item) + "/" +
               std::to_string(pay.alternative) + " of goods " + std::to_string(goods) + " in table " + table);
        // One bad number drops all three, so a good price is not paired with a refused coupon id.
        pay = {};
    }
    payments_[key] = pay;
    return pay;
}

StylingCatalogue& GetStylingCatalogue() {
    // Built at the first call and shared from then on, so an answer one window fetched serves the
    // others.
    static StylingCatalogue catalogue;
    return catalogue;
}

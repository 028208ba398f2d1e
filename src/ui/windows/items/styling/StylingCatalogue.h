#pragma once
// The styling shop's goods as the game data's Lua functions list them. The
// answers are data, so each is checked (sizes, positions, prices and item
// ids out of range are refused and logged once) and kept: a steady frame of
// the shop asks Lua nothing until a new question comes.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

class CLuaMgr;

struct StylingPayment {
    int32_t price = 0;        // florin
    int32_t item = 0;         // coupon item id
    int32_t alternative = 0;  // coupon box item id
};

class StylingCatalogue {
public:
    // The most goods one table may list, and the highest florin price.
    static constexpr int kMaxGoods = 1000;
    static constexpr int32_t kMaxPrice = 1000000000;

    // null: the game state's Lua state at each call.
    void SetLua(CLuaMgr* lua);
    // Forgets every kept answer (the data may have been reloaded).
    void Clear();

    // 0 when the table is missing, empty or refused.
    int SizeInTable(const std::string& table);
    // The goods at a position 1..size; fallback when there is none or the
    // call fails.
    int32_t GoodsAt(const std::string& table, int position, int32_t fallback = 0);
    // The position of the goods, 0 when it is not listed.
    int SeqNumberOf(const std::string& table, int32_t goods);
    bool IsFelynGoods(const std::string& table, int32_t goods);
    // Whether the hair style may be coloured; true when the call fails.
    bool IsColouringAllowed(int32_t headStyle);
    // No payment (all 0) when the call fails or the answer is refused.
    StylingPayment Payment(const std::string& table, int32_t goods);

    // Lua calls made so far (the frame bench reads it).
    uint64_t LuaCalls() const { return luaCalls_; }

private:
    CLuaMgr* Lua() const;
    void Refuse(const std::string& what);

    CLuaMgr* lua_ = nullptr;
    uint64_t luaCalls_ = 0;
    std::map<std::string, int> sizes_;
    std::map<std::pair<std::string, int>, int32_t> goods_;
    std::map<std::pair<std::string, int32_t>, int> positions_;
    std::map<std::pair<std::string, int32_t>, bool> felyn_;
    std::map<int32_t, bool> colouring_;
    std::map<std::pair<std::string, int32_t>, StylingPayment> payments_;
    std::set<std::string> refused_;
};

// The one catalogue the styling windows ask.
StylingCatalogue& GetStylingCatalogue();

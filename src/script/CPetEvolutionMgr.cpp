/*
 * Builds the pet evolution recipes and the auto-feed list from rows that a Lua script inserts, and
 * answers queries on them. A recipe row carries a single material: the C function checks and
 * converts it, and AddRecipe merges rows with the same pair of eggs into one recipe. The queries
 * return copies with a found flag, so changing a result does not touch the tables.
 */
#include "script/CPetEvolutionMgr.h"

#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

#include <algorithm>
#include <cstdio>

namespace {

// The format must hold exactly one %d. Longer texts are cut to 2047 characters, still terminated.
std::string FormatRefusal(const char* format, int32_t value) {
    char text[2048];
    std::snprintf(text, sizeof(text), format, static_cast<int>(value));
    return text;
}

}  // namespace

bool CPetEvolutionMgr::Init() {
    static const luaL_Reg functions[] = {{"InsertEvolutionRecipeLGU", InsertEvolutionRecipeLGU},
                                         {"InsertPetAutoFeeding", InsertPetAutoFeeding},
                                         {nullptr, nullptr}};
    const tal::lua::FeatureTable table{"system\\PetEvolutionCln_true.lub", nullptr, "CPetEvolutionMgr",
                                       tal::lua::FeatureTable::Verdict::ErrorColon, functions};
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

// Rows (9001, 9002, 700, 3) and (9001, 9002, 701, 1) give one recipe with two materials; a further
// (9001, 9002, 700, 5) is refused and the count of 700 stays 3. Ids and counts are not checked
// here, that is the script function's part.
std::pair<bool, std::string> CPetEvolutionMgr::AddRecipe(int32_t egg, int32_t evolvedEgg, int32_t material,
                                                         int32_t count) {
    // This creates the list for a new egg, but no empty list is left behind: a refusal needs an
    // existing recipe, and in the other cases something is stored.
    std::vector<lcRecipe>& evolutions = m_recipes[egg];
    for (lcRecipe& recipe : evolutions) {
        if (recipe.evolvedEgg != evolvedEgg) continue;
        for (const Material& m : recipe.materials)
            if (m.first == material) return {false, "duplicate material ITID"};
        recipe.materials.emplace_back(material, count);
        return {true, "good"};
    }
    evolutions.push_back({evolvedEgg, {{material, count}}});
    return {true, "good"};
}

// Duplicates are dropped, so a pet listed twice in the script is harmless and the first position
// counts.
void CPetEvolutionMgr::AddAutoFeedPet(int32_t egg) {
    if (!IsAutoFeedPet(egg)) m_autoFeed.push_back(egg);
}

std::pair<bool, std::vector<int32_t>> CPetEvolutionMgr::GetEvolutions(int32_t egg) const {
    auto it = m_recipes.find(egg);
    if (it == m_recipes.end()) return {false, {}};
    std::vector<int32_t> ids;
    for (const lcRecipe& recipe : it->second) ids.push_back(recipe.evolvedEgg);
    return {true, ids};
}

// An unknown egg and a known egg without this evolution give the same answer, false with an empty
// list.
std::pair<bool, std::vector<CPetEvolutionMgr::Material>> CPetEvolutionMgr::GetMaterials(int32_t egg,
                                                                                       int32_t evolvedEgg) const {
    auto it = m_recipes.find(egg);
    if (it == m_recipes.end()) return {false, {}};
    for (const lcRecipe& recipe : it->second)
        if (recipe.evolvedEgg == evolvedEgg) return {true, recipe.materials};
    return {false, {}};
}

bool CPetEvolutionMgr::IsAutoFeedPet(int32_t egg) const {
    return std::find(m_autoFeed.begin(), m_autoFeed.end(), egg) != m_autoFeed.end();
}

// From the bottom up the arguments are egg, evolved egg, material and count. lua_isnumber also
// accepts a text that reads as a number. The type tests come first because lua_tonumber would turn
// a wrong type into 0 and hide the mistake behind a later message.
int CPetEvolutionMgr::InsertEvolutionRecipeLGU(lua_State* L) {
    tal::lua::PadArguments(L, 4);
    if (!lua_isnumber(L, -4)) return tal::lua::RowRefused(L, "argment 1st is must number");
    if (!lua_isnumber(L, -3)) return tal::lua::RowRefused(L, "argment 2nd is must number");
    if (!lua_isnumber(L, -2)) return tal::lua::RowRefused(L, "argment 3th is must number");
    if (!lua_isnumber(L, -1)) return tal::lua::RowRefused(L, "argment 4th is must number");
    const int32_t egg = tal::lua::ToInt(lua_tonumber(L, -4));
    const int32_t evolvedEgg = tal::lua::ToInt(lua_tonumber(L, -3));
    const int32_t material = tal::lua::ToInt(lua_tonumber(L, -2));
    const int32_t count = tal::lua::ToInt(lua_tonumber(L, -1));
    // The ranges are tested on the converted integers, so what is checked is exactly what gets
    // stored. The material id has no range test.
    if (!IsPetEgg(egg)) return tal::lua::RowRefused(L, FormatRefusal("PetEgg Item %d not found or not petegg", egg));
    if (!IsPetEgg(evolvedEgg))
        return tal::lua::RowRefused(L, FormatRefusal("Revolutuion PetEgg Item %d not found or not petegg", evolvedEgg));
    if (count < 1) return tal::lua::RowRefused(L, FormatRefusal("Material Item Cnt %d Error", count));
    // The only refusal left at this point is a repeated material; the recipe then keeps what
    // earlier rows gave it.
    auto [ok, reason] = Loading()->AddRecipe(egg, evolvedEgg, material, count);
    if (!ok) return tal::lua::RowRefused(L, "InsertRecipe : " + reason);
    return tal::lua::RowGood(L);
}

int CPetEvolutionMgr::InsertPetAutoFeeding(lua_State* L) {
    tal::lua::PadArguments(L, 1);
    if (!lua_isnumber(L, -1)) return tal::lua::RowRefused(L, "argment 1st is must number");
    const int32_t egg = tal::lua::ToInt(lua_tonumber(L, -1));
    // Keeps ids outside 9001..9499 out of the list: 9499 passes, 9500 is refused.
    if (!IsPetEgg(egg)) return tal::lua::RowRefused(L, FormatRefusal("PetEgg Item %d not found or not petegg", egg));
    Loading()->AddAutoFeedPet(egg);
    return tal::lua::RowGood(L);
}

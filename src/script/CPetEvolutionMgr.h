#pragma once
// Pet evolution recipes (which pet egg may evolve into which, for which
// materials) and the pets that may be fed automatically. Read from
// "system\\PetEvolutionCln_true.lub" while the game state is constructed.
// Pet egg ids, here, are item ids 9001..9499.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CPetEvolutionMgr : public tal::TableMgrFrame<CPetEvolutionMgr> {
public:
    using Material = std::pair<int32_t, int32_t>;  // item id, count

    struct lcRecipe {
        int32_t evolvedEgg = 0;
        std::vector<Material> materials;
    };

    // Loads; no instance remains when the load fails.
    static bool CreateInstance() { return MakeInstance(&CPetEvolutionMgr::Init); }

    static bool IsPetEgg(int32_t itemId) { return itemId >= 9001 && itemId <= 9499; }

    CPetEvolutionMgr() = default;

    bool Init();

    // (success, reason): a material listed twice for one evolution is refused.
    std::pair<bool, std::string> AddRecipe(int32_t egg, int32_t evolvedEgg, int32_t material, int32_t count);
    void AddAutoFeedPet(int32_t egg);

    // (found, evolved pet egg ids in stored order).
    std::pair<bool, std::vector<int32_t>> GetEvolutions(int32_t egg) const;
    // (found, materials in stored order); found only when the egg has that evolution.
    std::pair<bool, std::vector<Material>> GetMaterials(int32_t egg, int32_t evolvedEgg) const;
    bool IsAutoFeedPet(int32_t egg) const;

    std::map<int32_t, std::vector<lcRecipe>> m_recipes;
    std::vector<int32_t> m_autoFeed;

private:
    static int InsertEvolutionRecipeLGU(lua_State* L);
    static int InsertPetAutoFeeding(lua_State* L);
};

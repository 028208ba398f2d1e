/*
 * Feeds pet evolution and auto-feeding rows to CPetEvolutionMgr from Lua and checks the replies,
 * what is stored and how it is looked up. The first test runs single calls on a new manager and
 * compares the "ok:message" reply; the second loads a whole script through Init and then queries
 * recipes by egg and target.
 */
#include "script/CPetEvolutionMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tal::test::TableMgrTest;
using Material = CPetEvolutionMgr::Material;

constexpr const char* kEvolutionPath = "system/PetEvolutionCln_true.lub";

TEST_F(TableMgrTest, PetEvolutionRowChecks) {
    struct Case {
        const char* call;
        const char* reply;
    };
    // Eggs 9001 and 9499 are accepted while 9000 and 9500 are refused, which pins both ends of the
    // range. Arguments are checked from left to right, so a call with none complains about the
    // 1st. The numeric string '9001' passes as a number, and 1e300 is clamped to 2147483647 before
    // the egg check.
    const Case cases[] = {
        {"InsertEvolutionRecipeLGU(9001, 9499, 7001, 3)", "true:good"},
        {"InsertEvolutionRecipeLGU('x', 9002, 7001, 3)", "false:argment 1st is must number"},
        {"InsertEvolutionRecipeLGU(9001, 'x', 7001, 3)", "false:argment 2nd is must number"},
        {"InsertEvolutionRecipeLGU(9001, 9002, {}, 3)", "false:argment 3th is must number"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 7001)", "false:argment 4th is must number"},
        {"InsertEvolutionRecipeLGU()", "false:argment 1st is must number"},
        {"InsertEvolutionRecipeLGU(9500, 9002, 7001, 3)", "false:PetEgg Item 9500 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9000, 9002, 7001, 3)", "false:PetEgg Item 9000 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(10001, 9002, 7001, 3)", "false:PetEgg Item 10001 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9001, 9500, 7001, 3)",
         "false:Revolutuion PetEgg Item 9500 not found or not petegg"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 7001, 0)", "false:Material Item Cnt 0 Error"},
        {"InsertEvolutionRecipeLGU(9001, 9002, 7001, -2)", "false:Material Item Cnt -2 Error"},
        {"InsertPetAutoFeeding(9001)", "true:good"},
        {"InsertPetAutoFeeding('9001')", "true:good"},
        {"InsertPetAutoFeeding('x')", "false:argment 1st is must number"},
        {"InsertPetAutoFeeding()", "false:argment 1st is must number"},
        {"InsertPetAutoFeeding(1e300)", "false:PetEgg Item 2147483647 not found or not petegg"},
    };
    for (const Case& c : cases) {
        CPetEvolutionMgr mgr;
        EXPECT_EQ(RunRow(mgr, kEvolutionPath, c.call), c.reply) << c.call;
        // What should be stored follows from the row itself: a good recipe call fills m_recipes, a
        // good feeding call fills m_autoFeed, and a refused call leaves both empty.
        const bool good = std::string(c.reply) == "true:good";
        const bool recipe = std::string(c.call).find("Recipe") != std::string::npos;
        EXPECT_EQ(mgr.m_recipes.size(), good && recipe ? 1u : 0u) << c.call;
        EXPECT_EQ(mgr.m_autoFeed.size(), good && !recipe ? 1u : 0u) << c.call;
    }
}

TEST_F(TableMgrTest, PetEvolutionRecipesAndFeeding) {
    // The rows run while the file loads, and main then hands on the result of the last one. That
    // row repeats material 7001 for the pair 9001 and 9002, so main returns false and Init fails
    // with its message.
    dir_.Write(kEvolutionPath,
               "InsertEvolutionRecipeLGU(9001, 9002, 7001, 3)\n"
               "InsertEvolutionRecipeLGU(9001, 9002, 7002, 1)\n"
               "InsertEvolutionRecipeLGU(9001, 9003, 7001, 5)\n"
               "InsertPetAutoFeeding(9001) InsertPetAutoFeeding(9001) InsertPetAutoFeeding(9002)\n"
               "local ok, msg = InsertEvolutionRecipeLGU(9001, 9002, 7001, 9)\n"
               "function main() return ok, msg end");
    CPetEvolutionMgr mgr;
    EXPECT_FALSE(mgr.Init());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "error : InsertRecipe : duplicate material ITID");

    // The rows before the refused one stay. Two materials for 9002 make one evolution, not two,
    // and material 7001 keeps its count of 3 instead of the refused 9.
    auto [found, evolutions] = mgr.GetEvolutions(9001);
    EXPECT_TRUE(found);
    EXPECT_THAT(evolutions, ElementsAre(9002, 9003));
    EXPECT_THAT(mgr.GetMaterials(9001, 9002).second, ElementsAre(Material{7001, 3}, Material{7002, 1}));
    EXPECT_THAT(mgr.GetMaterials(9001, 9003).second, ElementsAre(Material{7001, 5}));

    // An unknown target and an unknown egg both answer false. 9002 occurs just as a target, so it
    // has no evolutions of its own.
    EXPECT_FALSE(mgr.GetMaterials(9001, 9004).first);
    EXPECT_THAT(mgr.GetMaterials(9001, 9004).second, IsEmpty());
    EXPECT_FALSE(mgr.GetMaterials(9005, 9002).first);
    EXPECT_FALSE(mgr.GetEvolutions(9002).first);

    // 9001 was inserted twice but is held once.
    EXPECT_THAT(mgr.m_autoFeed, ElementsAre(9001, 9002));
    EXPECT_TRUE(mgr.IsAutoFeedPet(9002));
    EXPECT_FALSE(mgr.IsAutoFeedPet(9003));
    EXPECT_FALSE(CPetEvolutionMgr::Get().IsAutoFeedPet(9001));  // no instance: empty
}

}  // namespace

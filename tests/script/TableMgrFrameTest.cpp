/*
 * Checks how the table managers come to life, load their Lua file and end. Four managers that load
 * inside CreateInstance share one typed suite, each described by a small struct that gives its
 * file, the caption of its error box, one good row and a test for that row. For them a failed load
 * leaves no instance, and Get() then answers an empty table. The start-up managers load in a
 * separate Init() and keep both instance and rows on failure. Instances are process-wide, so the
 * tests destroy them.
 */
#include "script/CAchievementMgr.h"
#include "script/CCheckAttendanceMgr.h"
#include "script/CChampionMonsterMgr.h"
#include "script/CPetEvolutionMgr.h"
#include "script/CPrivateAirplaneMgr.h"
#include "script/CTownInfoMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::TableMgrTest;

// The managers that load inside CreateInstance, each with its file, one good
// row and a way to see whether that row was stored.
struct PetEvolution {
    using Mgr = CPetEvolutionMgr;
    static constexpr const char* path = "system/PetEvolutionCln_true.lub";
    static constexpr const char* caption = "CPetEvolutionMgr";
    static constexpr const char* row = "InsertPetAutoFeeding(9001)";
    static bool Stored(const Mgr& m) { return m.IsAutoFeedPet(9001); }
};
struct PrivateAirplane {
    using Mgr = CPrivateAirplaneMgr;
    static constexpr const char* path = "System/PrivateAirplane_True.lub";
    static constexpr const char* caption = "CPrivateAirplaneMgr";
    static constexpr const char* row = "InsertStartableMap('seaholm')";
    // The row names the map without an extension, yet the lookup with ".gat" must find it.
    static bool Stored(const Mgr& m) { return m.IsStartableMap("seaholm.gat"); }
};
struct CheckAttendance {
    using Mgr = CCheckAttendanceMgr;
    static constexpr const char* path = "System/CheckAttendance.lub";
    static constexpr const char* caption = "CCheckAttendanceMgr";
    static constexpr const char* row = "InsertCheckAttendanceReward(1, 501, 2)";
    // The row's first argument is the key asked for, its second comes back as the first of the
    // pair.
    static bool Stored(const Mgr& m) { return m.GetReward(1).first == 501; }
};

struct Achievement {
    using Mgr = CAchievementMgr;
    static constexpr const char* path = "system/Achievement_list.lub";
    static constexpr const char* caption = "CAchievementMgr";
    static constexpr const char* row = "InsertAchieveInfo(7, 'a', 'b', 'c', 10)";
    // The score is the row's last argument.
    static bool Stored(const Mgr& m) { return m.GetScore(7) == 10; }
};

template <class T>
class LoadingMgrTest : public TableMgrTest {
protected:
    // Run even when a test stopped at a failed assertion, so no instance reaches the next test;
    // destroying none is allowed.
    void TearDown() override { T::Mgr::DestroyInstance(); }
};
using LoadingMgrs = ::testing::Types<PetEvolution, PrivateAirplane, CheckAttendance, Achievement>;
TYPED_TEST_SUITE(LoadingMgrTest, LoadingMgrs);

TYPED_TEST(LoadingMgrTest, AGoodFileMakesTheInstanceOnce) {
    using Mgr = typename TypeParam::Mgr;
    this->WriteRows(TypeParam::path, TypeParam::row);
    ASSERT_TRUE(Mgr::CreateInstance());
    ASSERT_NE(Mgr::GetInstance(), nullptr);
    EXPECT_TRUE(TypeParam::Stored(*Mgr::GetInstance()));
    EXPECT_EQ(&Mgr::Get(), Mgr::GetInstance());

    Mgr* first = Mgr::GetInstance();
    // A second call answers false, but not as an error: it keeps the first instance and shows no
    // box.
    EXPECT_FALSE(Mgr::CreateInstance());
    EXPECT_EQ(Mgr::GetInstance(), first);
    EXPECT_TRUE(this->boxes_.boxes.empty());

    Mgr::DestroyInstance();
    EXPECT_EQ(Mgr::GetInstance(), nullptr);
    Mgr::DestroyInstance();  // nothing to end
}

// Every broken file ends with no instance; readers then see an empty table,
// even of rows the file stored before it failed.
TYPED_TEST(LoadingMgrTest, ABrokenFileLeavesNoInstanceAndAnEmptyTable) {
    using Mgr = typename TypeParam::Mgr;
    const std::string row = TypeParam::row;
    struct Case {
        const char* name;
        std::string file;  // empty: no file
    };
    // The cases that fail in or for want of main() run the row first, so they show that stored
    // rows are dropped; the syntax error and the damaged chunks fail before any row runs. The
    // garbage string is given its length because it holds a zero byte, which would otherwise end
    // it early.
    const Case cases[] = {
        {"missing file", ""},
        {"main answers false", row + "\nfunction main() return false, 'bad' end"},
        {"main raises", row + "\nfunction main() error('x') end"},
        {"no main", row},
        {"syntax error", "function main("},
        {"binary garbage", std::string("\x1bLua\x51\x00\x01\x04\xff\xff\xff", 12)},
        {"truncated chunk", tal::test::CompileLua(row + " function main() return true, 'good' end").substr(0, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that "missing file" or a later case cannot pick up an
        // earlier file.
        tal::test::TempDir dir(true);
        if (!c.file.empty()) dir.Write(TypeParam::path, c.file);
        // Emptied so that the count below means exactly one box for this case.
        this->boxes_.boxes.clear();
        EXPECT_FALSE(Mgr::CreateInstance());
        EXPECT_EQ(Mgr::GetInstance(), nullptr);
        // Get() must work without an instance.
        EXPECT_FALSE(TypeParam::Stored(Mgr::Get()));
        ASSERT_EQ(this->boxes_.boxes.size(), 1u);
        EXPECT_EQ(this->boxes_.boxes[0].caption, TypeParam::caption);
    }
}

TYPED_TEST(LoadingMgrTest, AFailedCheckDoesNotFailTheLoad) {
    using Mgr = typename TypeParam::Mgr;
    // A row function called with nothing at all is refused by its first check.
    const std::string bare = std::string(TypeParam::row).substr(0, std::string(TypeParam::row).find('(')) + "()";
    // "InsertPetAutoFeeding(9001)" becomes "InsertPetAutoFeeding()". The refused call raises no
    // Lua error, so the chunk goes on to the good row and main() still answers true.
    this->WriteRows(TypeParam::path, bare + "\n" + TypeParam::row);
    ASSERT_TRUE(Mgr::CreateInstance());
    EXPECT_TRUE(TypeParam::Stored(Mgr::Get()));
}

// The two start-up managers keep their instance whatever the load does, and
// what the file stored before failing is used.
TEST_F(TableMgrTest, StartUpManagersKeepTheirInstanceAndTheRowsBeforeAFailure) {
    ASSERT_TRUE(CChampionMonsterMgr::CreateInstance());
    EXPECT_FALSE(CChampionMonsterMgr::CreateInstance());
    // Written after CreateInstance, which does not read it; the load happens in Init(). The row
    // runs with the chunk, before main() answers false, and the second result 'x' ends up in the
    // box.
    dir_.Write("System/monster_size_effect_new.lub", "AddItem(1002, 1.5)\nfunction main() return false, 'x' end");
    EXPECT_FALSE(CChampionMonsterMgr::GetInstance()->Init());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "ChampionMonsterMgr");
    EXPECT_EQ(boxes_.boxes[0].text, "error found :x");
    EXPECT_TRUE(CChampionMonsterMgr::Get().HasEntry(1002));
    CChampionMonsterMgr::DestroyInstance();
    // Once the instance is gone its rows are gone too, and Get() answers from an empty table.
    EXPECT_FALSE(CChampionMonsterMgr::Get().HasEntry(1002));

    ASSERT_TRUE(CTownInfoMgr::CreateInstance());
    // Drops the first manager's box. No file was written for this one, so its Init() fails for
    // want of a file.
    boxes_.boxes.clear();
    EXPECT_FALSE(CTownInfoMgr::GetInstance()->Init());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "CTownInfoMgr");
    EXPECT_NE(CTownInfoMgr::GetInstance(), nullptr);
    CTownInfoMgr::DestroyInstance();
}

// A second load adds its rows again to what is stored.
TEST_F(TableMgrTest, ReloadAddsToWhatIsStored) {
    WriteRows("System/PrivateAirplane_True.lub", "InsertNeedItem(500, 'a')");
    ASSERT_TRUE(CPrivateAirplaneMgr::CreateInstance());
    // Replaces the file on disk, so the second load sees only item 600; a count of 2 means 500 was
    // kept from the first.
    WriteRows("System/PrivateAirplane_True.lub", "InsertNeedItem(600, 'b')");
    EXPECT_TRUE(CPrivateAirplaneMgr::GetInstance()->Init());
    EXPECT_EQ(CPrivateAirplaneMgr::Get().GetNeedItemCount(), 2);
    CPrivateAirplaneMgr::DestroyInstance();
}

}  // namespace
